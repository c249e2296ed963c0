#include "calc/FormulaEntry.h"

#include "core/AppShell.h"

FormulaEntry::FormulaEntry(QWidget *parent)
    : WindowBase(parent, WindowKind::FormulaEntry)
{
    setWindowName(QStringLiteral("Formula Entry"));
    resize(400, 300);
}

FormulaEntry::~FormulaEntry() = default;

bool FormulaEntry::okToClose()
{
    if (AppShell *shell = appShell())
        shell->showHideToolWindow(WindowKind::FormulaEntry, false);
    return false;
}
