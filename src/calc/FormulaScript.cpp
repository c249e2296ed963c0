#include "calc/FormulaScript.h"

#include "core/WindowBase.h"

bool runFormulaScriptText(const QString &text, int depth, bool showPosition, bool report)
{
    Q_UNUSED(text);
    Q_UNUSED(depth);
    Q_UNUSED(showPosition);
    Q_UNUSED(report);
    showNotImplementedMessage();
    return true;
}
