#pragma once

#include "app/ExitPrompt.h"

#include <QVector>

// An exit prompt for tests: records what the quit path asked and answers
// from a script, never showing the dialog. Without a scripted answer it
// answers Cancel.
class ScriptedExitPrompt : public ExitPrompt
{
public:
    enum class Answer { Ok, None, Cancel };

    // Ok keeps the boxes as shown unless boxes gives the six states to
    // confirm.
    void answerWith(Answer answer, const QVector<bool> &boxes = QVector<bool>());

    bool askWhatToSave(bool *saveKinds, QWidget *parent) override;

    int count() const { return m_shown.size(); }
    // The six flags the prompt was shown, per question.
    const QVector<QVector<bool>> &shown() const { return m_shown; }

    // Installs a new one on the running application and answers it.
    static ScriptedExitPrompt *install();

private:
    struct Scripted
    {
        Answer answer;
        QVector<bool> boxes;
    };
    QVector<Scripted> m_script;
    QVector<QVector<bool>> m_shown;
};
