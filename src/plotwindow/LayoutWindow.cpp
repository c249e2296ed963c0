#include "plotwindow/LayoutWindow.h"

#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/CascadePlacement.h"
#include "core/PageSettings.h"
#include "core/ToolWindowLayout.h"
#include "core/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace {

constexpr int kUntitledLayoutText = 2;   // MiscStrings "Untitled Layout"
constexpr int kSaveChangesText = 153;    // MiscStrings "Save changes in \"%1\" before closing?"
// The layout window's remembered place among the tool windows' positions.
constexpr int kRememberedPosition = 2 + 5;
// Margins of the first document window, and the step kept from the right.
constexpr QPoint kFirstWindowMargins(20, 10);
constexpr int kCascadeStepX = 20;

} // namespace

LayoutWindow::LayoutWindow(QWidget *parent)
    : PlotWindow(true, parent)
    , m_arrangement(2, 1, 25, 25, true)
{
    setWindowName(appText(kUntitledLayoutText));
    paperSizeChanged();
    // The application's notice of a changed page set-up (not in the tests
    // of the libraries below it).
    QObject *app = QCoreApplication::instance();
    const QMetaObject *meta = app ? app->metaObject() : nullptr;
    if (meta && meta->indexOfSignal("sendPlotUpdate()") >= 0)
        connect(app, SIGNAL(sendPlotUpdate()), this, SLOT(paperSizeChanged()));
}

LayoutWindow::~LayoutWindow() = default;

bool LayoutWindow::confirmDiscardChanges()
{
    if (!modified)
        return true;
    bool save = closeOption != WinSaveOption::CloseWithoutSaving;
    if (closeOption == WinSaveOption::AskWhenModified) {
        QWidget *frame = windowFrameWidget(this);
        const int answer = askSaveDiscardCancel(kSaveChangesText, name, frame ? frame : this);
        if (answer == 1)
            return false;
        save = answer == 0;
    }
    // doSave answers true when nothing was saved.
    if (save && doSave())
        return false;
    showWindowNormal(this);
    return true;
}

void LayoutWindow::resetLayout()
{
    Plot *page = plot();
    page->deselectAllItems(PlotItemList::kRoot, false);
    page->resetItemLists();
    initLayoutObjectAttributes(layoutBackground);
    setRulersVisible(page->showRulers);
    setPlotToolVisible(true, true);
    clearUndoStack();
    page->clearDeferredWarnings();
    savePlotsWithLayout = false;
    setModifiedFlag(false);
    setWindowName(appText(kUntitledLayoutText));
    forgetFilePath();
    paperSizeChanged();
}

bool LayoutWindow::okToClose()
{
    hideTheWindow();
    return false;
}

bool LayoutWindow::doClose(bool)
{
    hideTheWindow();
    return true;
}

void LayoutWindow::paperSizeChanged()
{
    AppShell *shell = appShell();
    const QRect printer = shell ? shell->plotPageSetup().pageRect() : PageSettings().pageRect();
    const QRectF page(0, 0, printer.width(), printer.height());
    PlotDimensions dimensions = plot()->settings.dimensions;
    dimensions.canvasRect = page;
    dimensions.pageRect = page;
    dimensions.innerRect = page;
    plot()->settings.dimensions.canvasRect = page;
    plot()->setPageGeometry(dimensions, false);
    resetWindowSize(false);
}

QPoint LayoutWindow::framePosition(const QPoint &remembered, const QSize &frame, const QRect &area,
                                   const QRect &areaAt, bool onScreen)
{
    if (remembered.x() < 0 || remembered.y() < 0)
        return area.topLeft() + kFirstWindowMargins;
    if (onScreen)
        return remembered;
    QPoint p = remembered;
    if (p.y() + frame.height() > areaAt.bottom() || p.y() < areaAt.top())
        p.setY(areaAt.top() + kFirstWindowMargins.y());
    if (!(p.x() > areaAt.left() && p.x() + frame.width() <= areaAt.right() - kCascadeStepX))
        p.setX(areaAt.right() - kCascadeStepX - frame.width());
    if (p.x() < areaAt.left())
        p.setX(areaAt.left());
    return p;
}

void LayoutWindow::adjustWindowPosition(bool)
{
    QWidget *frame = windowFrameWidget(this);
    if (!frame)
        return;
    const QSize size = frame->frameGeometry().size();
    positionPending = false;
    const AppShell *shell = appShell();
    const QPoint remembered = AppRecord<ToolWindowLayout>::get().positions[kRememberedPosition];
    // The areas in the terms the frame moves in, as far as the screen shows
    // them; the frame ends wholly inside.
    const QRect area = shell ? CascadePlacement::areaForFrame(frame, shell->availableGeometry())
                             : availableScreenGeometry(this);
    const QRect areaAt = shell ? CascadePlacement::areaForFrame(frame, shell->availableGeometryAt(remembered)) : area;
    const bool onScreen = remembered.x() >= 0 && remembered.y() >= 0 && frameFitsArea(remembered, size, areaAt);
    const QRect kept = rectKeptInside(QRect(framePosition(remembered, size, area, areaAt, onScreen), size), areaAt);
    if (kept.size() != size)
        resizeWindowFrame(this, kept.size());
    frame->move(kept.topLeft());
}

void LayoutWindow::receiveWindowPositionMove() {}

void LayoutWindow::closeEvent(QCloseEvent *event)
{
    // Never counted among the plot windows and never unregistered.
    WindowBase::closeEvent(event);
}
