#pragma once

#include "calc/FormulaMenuEntry.h"

#include <QVector>

// The fixed entries of the five built-in insert menus (all but Library).
namespace FormulaMenuTable {

// The entries of a menu in menu order; empty for the Library menu, whose
// entries come from the formula macro library.
QVector<FormulaMenuEntry> entries(FormulaMenu menu);
// The MenuStrings number of a menu's title.
int titleNumber(FormulaMenu menu);
// An entry that inserts its name with parentheses, the cursor between them.
FormulaMenuEntry withParentheses(const QString &name);

} // namespace FormulaMenuTable
