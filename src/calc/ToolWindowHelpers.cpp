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

} // namespace

void placeToolWindow(WindowBase *window, int rememberedIndex, ToolWindowCorner corner)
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
    const QPoint remembered = AppRecord<ToolWindowLayout>::get().positions[rememberedIndex];
    QRect area;
    if (remembered != QPoint(-1, -1)) {
        area = shell ? shell->availableGeometryAt(remembered) : availableScreenGeometry(window);
        if (frameFitsArea(remembered, size, area)) {
            frame->move(remembered);
            return;
        }
    } else {
        area = shell ? shell->availableGeometry() : availableScreenGeometry(window);
    }
    const int x = corner == ToolWindowCorner::LowerLeft ? area.left() + margins.x()
                                                        : area.right() - margins.x() - size.width();
    frame->move(x, area.bottom() - margins.y() - size.height());
}

void placeToolWindowCentred(WindowBase *window, int rememberedIndex)
{
    QWidget *frame = windowFrameWidget(window);
    if (!frame)
        return;
    const QSize size = frame->frameGeometry().size();
    const AppShell *shell = appShell();
    const QPoint remembered = AppRecord<ToolWindowLayout>::get().positions[rememberedIndex];
    QRect area;
    if (remembered != QPoint(-1, -1)) {
        area = shell ? shell->availableGeometryAt(remembered) : availableScreenGeometry(window);
        if (frameFitsArea(remembered, size, area)) {
            frame->move(remembered);
            return;
        }
    } else {
        area = shell ? shell->availableGeometry() : availableScreenGeometry(window);
    }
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
