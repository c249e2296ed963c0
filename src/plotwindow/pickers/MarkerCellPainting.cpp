#include "plotwindow/pickers/MarkerCellPainting.h"

#include "core/AppServices.h"
#include "plot/MarkerSymbols.h"
#include "plotwindow/pickers/PickerTables.h"

#include <QPainter>
#include <QRect>

namespace {

constexpr int CellMarkerSize = 15;
constexpr int CellResolution = 100;

} // namespace

void paintMarkerMenuCell(QPainter &painter, int menuIndex, const QRect &rect)
{
    if (menuIndex < 0 || menuIndex >= MarkerMenuCount)
        return;
    if (menuIndex == BarMenuIndex) {
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter, appMenuText(PickerText::BarMarker));
        return;
    }
    painter.setPen(QPen(Qt::black, 1));
    drawMarkerSymbol(painter, markerTypeFromMenuIndex(menuIndex), CellMarkerSize, QRectF(rect).center(),
                     CellResolution, Qt::black, Qt::black, Qt::white, true);
}
