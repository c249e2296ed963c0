#include "calc/FormulaEntry.h"

#include "app/ZPApplication.h"

FormulaEntry::FormulaEntry(QWidget *parent)
    : WindowBase(parent, WindowKind::FormulaEntry)
{
    setWindowName(QStringLiteral("Formula Entry"));
    resize(400, 300);
}

FormulaEntry::~FormulaEntry() = default;

bool FormulaEntry::okToClose()
{
    if (ZPApplication *app = ZPApplication::instance())
        app->showHideFormulaEntry(false);
    return false;
}
