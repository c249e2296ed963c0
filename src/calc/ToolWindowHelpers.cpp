/*
 * Places tool windows, prints their text and compiles macro source from an editor. Both placement
 * functions first try the remembered spot through movedToRememberedPlace; when that answers false,
 * they compute a corner or centre position in the area it has filled in, and moveInside fits the
 * frame to that area. Printing and compiling stand apart from placement and from each other.
 */
#include "calc/ToolWindowHelpers.h"

#include "calc/MacroCompiler.h"

#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/CascadePlacement.h"
#include "core/FindText.h"
#include "core/FocusRestorer.h"
#include "core/TextPageSettings.h"
#include "core/ToolWindowLayout.h"
#include "core/WindowBase.h"
#include "core/WindowPlacement.h"
#include "core/editor_area.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCharFormat>

namespace {

constexpr int PrintPointSize = 10;

// Moves the frame to the place the start-up record remembers under the
// index when it fits the area available there, and answers true; else
// gives the area to place it in: the one at the remembered place, or the
// available area when none is remembered.
// The areas are those the frame moves in, and only what the screen shows
// of them.
bool movedToRememberedPlace(WindowBase *window, QWidget *frame, int rememberedIndex, QRect &area)
{
    const AppShell *shell = appShell();
    const QPoint remembered = AppRecord<ToolWindowLayout>::get().positions[rememberedIndex];
    // A top-level frame moves in screen coordinates, so the rectangle serves as it is. A child
    // frame moves in its parent's, so the area is converted and then clipped to the parent's
    // rectangle. The isWindow test also keeps parentWidget() from being used on a frame that has
    // no parent.
    auto inFrameTerms = [&](const QRect &r) {
        return frame->isWindow() ? r : CascadePlacement::areaForFrame(frame, r) & frame->parentWidget()->rect();
    };
    // (-1, -1) marks that no place is remembered.
    if (remembered == QPoint(-1, -1)) {
        area = shell ? inFrameTerms(shell->availableGeometry()) : availableScreenGeometry(window);
        return false;
    }
    // Filled in before the fit test, so that a caller answered false still has an area to place
    // the frame in.
    area = shell ? inFrameTerms(shell->availableGeometryAt(remembered)) : availableScreenGeometry(window);
    if (!frameFitsArea(remembered, frame->frameGeometry().size(), area))
        return false;
    frame->move(remembered);
    return true;
}

// The frame at p, moved and if need be shrunk to lie wholly in the area.
void moveInside(WindowBase *window, QWidget *frame, const QPoint &p, const QRect &area)
{
    const QSize size = frame->frameGeometry().size();
    const QRect kept = rectKeptInside(QRect(p, size), area);
    // The frame is resized only when the area forced a smaller size, and before the move, so the
    // final position is set last.
    if (kept.size() != size)
        resizeWindowFrame(window, kept.size());
    frame->move(kept.topLeft());
}

} // namespace

void placeToolWindow(WindowBase *window, int rememberedIndex, ToolWindowCorner corner, int aboveBottom)
{
    QWidget *frame = windowFrameWidget(window);
    if (!frame)
        return;
    // Cleared on both paths below, remembered or computed, but left alone when there is no frame
    // yet.
    window->positionPending = false;
    const QSize size = frame->frameGeometry().size();
    const AppShell *shell = appShell();
    QPoint margins = CascadeMargins;
    if (shell && shell->mainWindowWidget())
        margins.ry() *= 3;
    QRect area;
    if (movedToRememberedPlace(window, frame, rememberedIndex, area))
        return;
    const int x = corner == ToolWindowCorner::LowerLeft ? area.left() + margins.x()
                                                        : area.right() - margins.x() - size.width();
    // The frame's top is worked out upwards from the bottom edge: with bottom 1000, aboveBottom
    // 40, a vertical margin of 20 and height 300 it is 640.
    moveInside(window, frame, QPoint(x, area.bottom() - aboveBottom - margins.y() - size.height()), area);
}

void placeToolWindowCentred(WindowBase *window, int rememberedIndex)
{
    QWidget *frame = windowFrameWidget(window);
    if (!frame)
        return;
    const QSize size = frame->frameGeometry().size();
    QRect area;
    if (movedToRememberedPlace(window, frame, rememberedIndex, area))
        return;
    const QPoint centre = area.center();
    moveInside(window, frame, QPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2), area);
}

void printToolWindowText(const QString &text, const QString &dialogTitle, QWidget *parent,
                         const TextPrintDialog &hook)
{
    QPrinter printer(QPrinter::ScreenResolution);
    applyTextPageSettings(printer);
    QPlainTextEdit scratch;
    QTextCharFormat format = scratch.currentCharFormat();
    QFont font = appFont(0);
    font.setPointSize(PrintPointSize);
    format.setFont(font);
    // Has to precede appendPlainText, since the appended text takes the current format; set
    // afterwards, the font would miss it.
    scratch.setCurrentCharFormat(format);
    scratch.appendPlainText(text);
    bool accepted;
    if (hook) {
        accepted = hook(printer, parent);
    } else {
        // Declared before the dialog and so destroyed after it.
        FocusRestorer restorer;
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(dialogTitle);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        scratch.print(&printer);
}

bool compileMacroInEditor(editor_area *area, const QString &source, CProgramData &program)
{
    QString errorLine;
    if (compileMacroProgram(source, errorLine, program) == 0)
        return true;
    FindSettings find;
    // Trimmed so that the line's indentation plays no part in the match. Wrapping lets the
    // backward search also reach a line below the caret.
    find.findText = errorLine.trimmed();
    find.caseSensitive = false;
    find.wholeWords = false;
    find.searchBackward = true;
    find.wrapSearch = true;
    area->findText(find);
    area->setEditorFocus();
    return false;
}
