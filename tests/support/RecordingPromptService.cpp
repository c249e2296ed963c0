/*
 * Answers prompts without showing them. Each of the prompt methods passes its buttons and default
 * button to record(), which settles the answer, stores the prompt and returns the answer for the
 * method to translate. Scripted answers are used first in, first out, one for each prompt, so a
 * test queues them before it runs the code that asks.
 */
#include "support/RecordingPromptService.h"

#include "core/AppServices.h"

#include <QTest>

void RecordingPromptService::answerWith(QMessageBox::StandardButton button)
{
    // The button is checked only when a prompt takes it.
    m_script.append({button, false});
}

void RecordingPromptService::answerByClosing()
{
    // NoButton is only a filler: record() looks at the close flag first.
    m_script.append({QMessageBox::NoButton, true});
}

QVector<int> RecordingPromptService::numbers() const
{
    QVector<int> out;
    out.reserve(m_prompts.size());
    for (const Prompt &p : m_prompts)
        out.append(p.number);
    return out;
}

void RecordingPromptService::clear()
{
    // Unused scripted answers go as well, so none leaks into the next test.
    m_prompts.clear();
    m_script.clear();
}

RecordingPromptService *RecordingPromptService::installed()
{
    return dynamic_cast<RecordingPromptService *>(promptService());
}

QMessageBox::StandardButton RecordingPromptService::record(Kind kind, int number, const QString &text,
                                                           QMessageBox::StandardButtons buttons,
                                                           QMessageBox::StandardButton defaultButton,
                                                           QWidget *parent)
{
    Prompt p;
    p.kind = kind;
    p.number = number;
    p.text = text;
    p.buttons = buttons;
    p.defaultButton = defaultButton;
    p.parent = parent;
    // Stands when nothing is scripted or the scripted button does not fit.
    p.answer = defaultButton;
    if (!m_script.isEmpty()) {
        // Taken off even when it turns out not to fit, so later prompts still get their own
        // answers.
        const Scripted s = m_script.takeFirst();
        if (s.close) {
            p.answer = escapeButton(buttons);
        } else if (buttons.testFlag(s.button)) {
            p.answer = s.button;
        } else {
            // Marks the running test as failed but does not stop it: the code under test goes on
            // with the default button.
            QTest::qFail("a scripted answer is not a button of the prompt", __FILE__, __LINE__);
        }
    }
    m_prompts.append(p);
    return p.answer;
}

void RecordingPromptService::showMessage(int errorId, const QString &text, QWidget *parent)
{
    // A message uses up a scripted answer too, so queue one for it when it comes before a scripted
    // question.
    record(Kind::Message, errorId, text, QMessageBox::Ok, QMessageBox::Ok, parent);
}

bool RecordingPromptService::confirmOkCancel(const QString &text, QWidget *parent)
{
    // True when nothing is scripted, as Ok is the default; a test of the refusal must script
    // Cancel.
    return record(Kind::OkCancel, -1, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, parent)
        == QMessageBox::Ok;
}

bool RecordingPromptService::askYesNo(const QString &text, QWidget *parent)
{
    return record(Kind::YesNo, -1, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, parent)
        == QMessageBox::Yes;
}

QMessageBox::StandardButton RecordingPromptService::askSaveDiscardCancel(int textId, const QString &text,
                                                                         QWidget *parent)
{
    // Unscripted, this answers Save, so the caller goes on to save.
    return record(Kind::SaveDiscardCancel, textId, text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save, parent);
}

QMessageBox::StandardButton RecordingPromptService::askQuestion(const QString &text,
                                                                QMessageBox::StandardButtons buttons,
                                                                QMessageBox::StandardButton defaultButton,
                                                                QWidget *parent)
{
    return record(Kind::Question, -1, text, buttons, defaultButton, parent);
}
