// Layout objects placed on a plot page: the items of the layout window
// that show other plot windows.

#include "plot/Plot.h"

#include "core/GeometryHelpers.h"
#include "objects/LayoutObject.h"
#include "objects/LayoutPlotWindow.h"

namespace {

constexpr int kRoot = PlotItemList::kRoot;
// Page rectangles are in points, 72 to the inch, while the layout geometry below is filled in
// hundredths of an inch: a left edge at 36 points is stored as 50.
constexpr double kHundredthsPerPoint = 100.0 / 72.0;

// A 3-inch page with a 1.5-inch frame in its middle, for an item that
// shows no window.
const QRectF kPlaceholderPage(0, 0, 216, 216);
const QRectF kPlaceholderFrame(54, 54, 108, 108);

// The layout items under the group, depth first in item order.
void collectLayoutObjects(const Plot &plot, int group, QVector<LayoutObject *> &out, int depth)
{
    // Groups cannot nest deeper than the list has entries unless their links form a loop, so this
    // bound ends the recursion on such a list.
    if (depth > plot.items.order.size())
        return;
    for (int c : plot.items.children(group)) {
        const int kind = plot.items.itemKind(c);
        if (kind == AbstractPObject::Layout) {
            const int slot = plot.items.order.at(c).itemIndex;
            out.append(static_cast<LayoutObject *>(plot.items.objects.at(slot).object()));
        } else if (kind == AbstractPObject::Group) {
            collectLayoutObjects(plot, c, out, depth + 1);
        }
    }
}

// Pictures and layout objects put on a page draw no frame line.
ObjectAttributes placedObjectAttributes()
{
    ObjectAttributes a;
    a.fillPattern = 0;
    a.penPattern = 1;
    a.foreColor = 7;
    a.backColor = 0;
    a.lineWidth = 1;
    a.lineStyle = ObjectAttributes::NoLine;
    return a;
}

} // namespace

int Plot::makeLayoutObject(int plotWindow, int group, bool select)
{
    QRectF page = kPlaceholderPage;
    QRectF frame = kPlaceholderFrame;
    if (const LayoutPlotWindow *w = LayoutPlotWindow::at(plotWindow)) {
        page = w->layoutPageRect();
        frame = w->layoutFrameRect();
    }
    const QRectF placed = placeRectOnPage(page, true);
    // The frame keeps its relative place when its page is put elsewhere or at another size. The
    // placeholder's frame, 108 of 216 points wide, comes out half as wide as the placed page.
    const QRectF placedFrame = mapRectBetweenRects(frame, page, placed);

    LayoutGeometry g;
    g.naturalSize = true;
    g.anchorIsPage = true;
    g.offset = QSizeF(placed.left(), placed.top()) * kHundredthsPerPoint;
    g.frameSize = QSizeF(placedFrame.width() * kHundredthsPerPoint, 0);
    g.pageSize = QSizeF(placed.width() * kHundredthsPerPoint, 0);

    // This runs before the add, so the new item does not lose its own selection.
    if (select)
        deselectAllItems(kRoot, true);
    const PlotObject holder(new LayoutObject(mapPageToPlotRect(placed), plotWindow, g, placedObjectAttributes()));
    return editRecorder().pushAddObject(holder, group, -1, select, true);
}

// A negative window adds a selected item that shows the placeholder, and with nothing selected an
// unselected item is added for the window. Otherwise a selected layout item is switched to the
// window, and a selection without one gives -1 and changes nothing.
int Plot::addLayoutObject(int plotWindow)
{
    if (plotWindow < 0)
        return makeLayoutObject(plotWindow, kRoot, true);
    if (!hasSelectedItems(1))
        return makeLayoutObject(plotWindow, kRoot, false);

    const int item = findSelectedItemOfKind(kRoot, AbstractPObject::Layout, -1);
    if (item < 0)
        return -1;
    const int slot = items.order.at(item).itemIndex;
    auto *layout = static_cast<LayoutObject *>(items.objects.at(slot).object());
    // The area is updated before and after the switch because the item may cover a different part
    // of the page with its new window.
    items.updateObjectArea(slot);
    const PlotObject old = items.objects.at(slot);
    layout->setPlotWindow(items, plotWindow);
    editRecorder().pushEditObject(item, old, items.objects.at(slot));
    items.updateObjectArea(slot);
    markWindowModified(true);
    return item;
}

// One id for each layout item, nested groups included, so a window shown twice is listed twice and
// an item without a window adds its negative id.
QVector<int> Plot::layoutPlotWindowIds() const
{
    QVector<LayoutObject *> layouts;
    collectLayoutObjects(*this, kRoot, layouts, 0);
    QVector<int> ids;
    ids.reserve(layouts.size());
    for (const LayoutObject *layout : qAsConst(layouts))
        ids.append(layout->plotWindowId);
    return ids;
}

// The map is called for each layout item, so it has to accept negative ids and repeated ones. No
// edit is recorded here.
void Plot::mapLayoutPlotWindows(const std::function<int(int)> &map)
{
    QVector<LayoutObject *> layouts;
    collectLayoutObjects(*this, kRoot, layouts, 0);
    for (LayoutObject *layout : qAsConst(layouts))
        layout->setPlotWindowId(map(layout->plotWindowId));
}
