#include "calc/FormulaScript.h"

#include "core/WindowBase.h"

bool runFormulaScriptText(const QString &text, int depth, FormulaRunFlags flags)
{
    Q_UNUSED(text);
    Q_UNUSED(depth);
    Q_UNUSED(flags);
    showNotImplementedMessage();
    return true;
}
