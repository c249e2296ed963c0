#pragma once

#include "core/PromptService.h"

#include <QString>
#include <QVector>

// A prompt service for tests: records every message and question and
// answers from a queue of scripted answers, never showing a box. Without a
// scripted answer a question gets its default button, as if the user had
// pressed Return.
class RecordingPromptService : public PromptService
{
public:
    enum class Kind { Message, OkCancel, YesNo, SaveDiscardCancel, Question };

    struct Prompt
    {
        Kind kind = Kind::Message;
        int number = -1;   // ErrorStrings number of a message, MiscStrings number of a save question
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        QWidget *parent = nullptr;
    };

    // The next question is answered with this button.
    void answerWith(QMessageBox::StandardButton button);
    // The next question is closed with Escape (or its close button).
    void answerByClosing();
    int pendingAnswers() const { return m_script.size(); }

    const QVector<Prompt> &prompts() const { return m_prompts; }
    int count() const { return m_prompts.size(); }
    // The last prompt; a default one when there was none.
    Prompt last() const { return m_prompts.value(m_prompts.size() - 1); }
    // The numbers of the prompts in order (-1 for free texts).
    QVector<int> numbers() const;
    void clear();

    // The service ZP_TEST_MAIN installed on the running application; null
    // when another one is in place.
    static RecordingPromptService *installed();

    void showMessage(int errorId, const QString &text, QWidget *parent) override;
    bool confirmOkCancel(const QString &text, QWidget *parent) override;
    bool askYesNo(const QString &text, QWidget *parent) override;
    QMessageBox::StandardButton askSaveDiscardCancel(int textId, const QString &text,
                                                     QWidget *parent) override;
    QMessageBox::StandardButton askQuestion(const QString &text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton,
                                            QWidget *parent) override;

private:
    struct Scripted
    {
        QMessageBox::StandardButton button;
        bool close;
    };

    QMessageBox::StandardButton record(Kind kind, int number, const QString &text,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton, QWidget *parent);

    QVector<Scripted> m_script;
    QVector<Prompt> m_prompts;
};
