/*
 * Declares the modal prompts; the OK/Cancel, yes/no and save/discard questions are fixed button
 * sets put through askQuestion.
 */
#pragma once

#include "core/PromptService.h"

// The program's prompt service: each call runs a modal QMessageBox.
class MessageBoxPromptService : public PromptService
{
public:
    void showMessage(int errorId, const QString &text, QWidget *parent) override;
    // Any answer other than OK gives false.
    bool confirmOkCancel(const QString &text, QWidget *parent) override;
    bool askYesNo(const QString &text, QWidget *parent) override;
    // Returns the button itself, so the caller can tell Discard from Cancel.
    QMessageBox::StandardButton askSaveDiscardCancel(int textId, const QString &text,
                                                     QWidget *parent) override;
    // Answers NoButton when no button was clicked and the box ended with a negative result.
    QMessageBox::StandardButton askQuestion(const QString &text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton,
                                            QWidget *parent) override;
};
