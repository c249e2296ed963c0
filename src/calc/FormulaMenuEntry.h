#pragma once

#include <QString>

// The insert menus of the formula entry window, in menu-bar order.
enum class FormulaMenu { Operators, Functions, Statistics, CurveFits, Special, Library };
constexpr int FormulaMenuCount = 6;

// One entry of an insert menu: the action's text, what choosing it inserts
// at the cursor, and where the cursor goes then, counted from the end of
// the inserted text (-1: before its last character, inside a trailing
// "()").
struct FormulaMenuEntry
{
    QString menuText;
    QString insertText;
    int cursorOffset = 0;

    bool operator==(const FormulaMenuEntry &other) const
    {
        return menuText == other.menuText && insertText == other.insertText && cursorOffset == other.cursorOffset;
    }
};
