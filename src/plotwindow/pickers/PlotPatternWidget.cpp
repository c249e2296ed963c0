#include "plotwindow/pickers/PlotPatternWidget.h"

#include "core/AppServices.h"
#include "core/Brushes.h"
#include "plotwindow/pickers/PickerTables.h"

PlotPatternWidget::PlotPatternWidget(int pattern, const QString &title, QWidget *parent)
    : PatternGridWidget(8, QSize(20, 20), QSize(161, 77), QSize(161, 61), pattern, title, parent)
{
}

PlotPatternWidget::~PlotPatternWidget() = default;

QBrush PlotPatternWidget::cellBrush(int pattern, const QRectF &rect) const
{
    return makeObjectFillBrush(pattern, Qt::black, Qt::white, ScreenDpi, rect);
}

QString PlotPatternWidget::cellText(int pattern) const
{
    return pattern == 0 ? appMenuText(PickerText::NoPattern) : QString();
}
