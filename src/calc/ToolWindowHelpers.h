#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;
class WindowBase;

// What the formula entry window and the macro calculator share: their
// first placement and the printing of their text.

enum class ToolWindowCorner { LowerLeft, LowerRight };

// The first placement of a tool window's frame: at the place the start-up
// record remembers under rememberedIndex when the frame fits there, else in
// a lower corner of the available area, the cascade margins from its edges
// (the vertical one three times when a main window exists).
void placeToolWindow(WindowBase *window, int rememberedIndex, ToolWindowCorner corner);

// Shows the print dialog on the printer; true to print.
using TextPrintDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
// Prints text in the general font at 10 points on the shared text page
// settings, once the print dialog titled dialogTitle (or the hook a test
// gives in its place) accepts.
void printToolWindowText(const QString &text, const QString &dialogTitle, QWidget *parent,
                         const TextPrintDialog &hook);
