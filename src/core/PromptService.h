#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box and question of the program goes through the one
// prompt service of the application, so that tests can answer them
// without a modal box. The application's own implementation shows
// QMessageBoxes; a test installs one that records and answers from a script.
// Every text is plain text: the service shows it as it stands (markup and
// entities are not interpreted), so callers never escape what they quote.
class PromptService
{
public:
    virtual ~PromptService();

    // A message acknowledged with OK. errorId is the ErrorStrings number of
    // the text, -1 for a text of another origin.
    virtual void showMessage(int errorId, const QString &text, QWidget *parent) = 0;
    // OK and Cancel, OK the default; true for OK.
    virtual bool confirmOkCancel(const QString &text, QWidget *parent) = 0;
    // Yes and No, Yes the default; true for Yes.
    virtual bool askYesNo(const QString &text, QWidget *parent) = 0;
    // Save, Discard and Cancel, Save the default; answers the button chosen,
    // Cancel when the box was closed with Escape or its close button. textId
    // is the MiscStrings number of the question, -1 for another text.
    virtual QMessageBox::StandardButton askSaveDiscardCancel(int textId, const QString &text,
                                                             QWidget *parent) = 0;
    // Any set of standard buttons with one default; answers the button chosen,
    // or what closing the box gives (escapeButton).
    virtual QMessageBox::StandardButton askQuestion(const QString &text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton,
                                                    QWidget *parent) = 0;

    // The answer of a box with these buttons that is closed by Escape or by
    // its close button, as QMessageBox picks it: Cancel when present, the
    // only button of a one-button box, else the one reject-role button,
    // else the one no-role button; NoButton when none of these decides
    // (such a box cannot be closed that way).
    static QMessageBox::StandardButton escapeButton(QMessageBox::StandardButtons buttons);
};
