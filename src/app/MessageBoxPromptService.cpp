#include "app/MessageBoxPromptService.h"

#include "core/FocusRestorer.h"

namespace {

// Messages quote what the user typed or named (formulas, file names,
// titles): shown as plain text, so "<b>" or "&lt;" appear as typed and no
// caller has to escape anything.
void setMessageText(QMessageBox &box, const QString &text)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

} // namespace

void MessageBoxPromptService::showMessage(int errorId, const QString &text, QWidget *parent)
{
    Q_UNUSED(errorId);
    FocusRestorer restorer;
    // No icon and no title of its own; Qt supplies the OK button. A box
    // without a parent still belongs to the window in front, so that a
    // window manager keeps it above and gives that window back its focus.
    QMessageBox box(parent ? parent : restorer.window());
    setMessageText(box, text);
    box.exec();
}

bool MessageBoxPromptService::confirmOkCancel(const QString &text, QWidget *parent)
{
    return askQuestion(text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, parent)
        == QMessageBox::Ok;
}

bool MessageBoxPromptService::askYesNo(const QString &text, QWidget *parent)
{
    return askQuestion(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, parent)
        == QMessageBox::Yes;
}

QMessageBox::StandardButton MessageBoxPromptService::askSaveDiscardCancel(int textId,
                                                                          const QString &text,
                                                                          QWidget *parent)
{
    Q_UNUSED(textId);
    return askQuestion(text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                       QMessageBox::Save, parent);
}

QMessageBox::StandardButton MessageBoxPromptService::askQuestion(const QString &text,
                                                                 QMessageBox::StandardButtons buttons,
                                                                 QMessageBox::StandardButton defaultButton,
                                                                 QWidget *parent)
{
    FocusRestorer restorer;
    QMessageBox box(parent ? parent : restorer.window());
    setMessageText(box, text);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    const int result = box.exec();
    // exec answers the standard button clicked; -1 when the box was closed
    // another way (then the escape button, if any, is what was clicked).
    if (QAbstractButton *clicked = box.clickedButton())
        return box.standardButton(clicked);
    return result < 0 ? QMessageBox::NoButton : QMessageBox::StandardButton(result);
}
