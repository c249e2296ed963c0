#include "support/ScriptedExitPrompt.h"

#include "app/ZPApplication.h"

void ScriptedExitPrompt::answerWith(Answer answer, const QVector<bool> &boxes)
{
    m_script.append(Scripted{answer, boxes});
}

bool ScriptedExitPrompt::askWhatToSave(bool *saveKinds, QWidget *)
{
    m_shown.append(QVector<bool>(saveKinds, saveKinds + 6));
    const Scripted next = m_script.isEmpty() ? Scripted{Answer::Cancel, {}} : m_script.takeFirst();
    switch (next.answer) {
    case Answer::Cancel: return false;
    case Answer::None:
        std::fill(saveKinds, saveKinds + 6, false);
        return true;
    case Answer::Ok:
        if (next.boxes.size() == 6)
            std::copy(next.boxes.cbegin(), next.boxes.cend(), saveKinds);
        return true;
    }
    return false;
}

ScriptedExitPrompt *ScriptedExitPrompt::install()
{
    auto prompt = std::make_unique<ScriptedExitPrompt>();
    ScriptedExitPrompt *raw = prompt.get();
    ZPApplication::instance()->setExitPrompt(std::move(prompt));
    return raw;
}
