#include "calc/ToolWindowHelpers.h"

#include "calc/MacroCompiler.h"

#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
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
bool movedToRememberedPlace(WindowBase *window, QWidget *frame, int rememberedIndex, QRect &area)
{
    const AppShell *shell = appShell();
    const QPoint remembered = AppRecord<ToolWindowLayout>::get().positions[rememberedIndex];
    if (remembered == QPoint(-1, -1)) {
        area = shell ? shell->availableGeometry() : availableScreenGeometry(window);
        return false;
    }
    area = shell ? shell->availableGeometryAt(remembered) : availableScreenGeometry(window);
    if (!frameFitsArea(remembered, frame->frameGeometry().size(), area))
        return false;
    frame->move(remembered);
    return true;
}

} // namespace

void placeToolWindow(WindowBase *window, int rememberedIndex, ToolWindowCorner corner, int aboveBottom)
{
    QWidget *frame = windowFrameWidget(window);
    if (!frame)
        return;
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
    frame->move(x, area.bottom() - aboveBottom - margins.y() - size.height());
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
    frame->move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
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
    scratch.setCurrentCharFormat(format);
    scratch.appendPlainText(text);
    bool accepted;
    if (hook) {
        accepted = hook(printer, parent);
    } else {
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
    find.findText = errorLine.trimmed();
    find.caseSensitive = false;
    find.wholeWords = false;
    find.searchBackward = true;
    find.wrapSearch = true;
    area->findText(find);
    area->setEditorFocus();
    return false;
}
