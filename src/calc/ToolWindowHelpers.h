#pragma once

#include <QString>

#include <functional>

class CProgramData;
class QPrinter;
class QWidget;
class WindowBase;
class editor_area;

// What the tool windows share: their first placement, the printing of
// their text and the compiling of a program typed into an editor.

enum class ToolWindowCorner { LowerLeft, LowerRight };

// The first placement of a tool window's frame: at the place the start-up
// record remembers under rememberedIndex when the frame fits there, else in
// a lower corner of the available area, the cascade margins from its edges
// (the vertical one three times when a main window exists), aboveBottom
// pixels higher.
void placeToolWindow(WindowBase *window, int rememberedIndex, ToolWindowCorner corner, int aboveBottom = 0);
// The placement of the tool windows that centre (undo history, clipboard):
// at the remembered place when the frame lies inside the area available
// there, else centred in that area; without a remembered place centred in
// the available area. The window still takes its first user move as a
// placement (positionPending stays as it is).
void placeToolWindowCentred(WindowBase *window, int rememberedIndex);

// Shows the print dialog on the printer; true to print.
using TextPrintDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
// Prints text in the general font at 10 points on the shared text page
// settings, once the print dialog titled dialogTitle (or the hook a test
// gives in its place) accepts.
void printToolWindowText(const QString &text, const QString &dialogTitle, QWidget *parent,
                         const TextPrintDialog &hook);

// Compiles source into program; true when it compiled. On an error the
// failing line is found backwards from the caret and selected, and the
// editor takes the focus, so the user lands on what to mend.
bool compileMacroInEditor(editor_area *area, const QString &source, CProgramData &program);
