#include "plotwindow/pickers/VarPatternWidget.h"

#include "core/AppServices.h"
#include "core/Brushes.h"
#include "plotwindow/pickers/PickerTables.h"

VarPatternWidget::VarPatternWidget(int pattern, const QString &title, QWidget *parent)
    : PatternGridWidget(3, QSize(60, 30), QSize(181, 257), QSize(181, 241), pattern, title, parent)
{
}

VarPatternWidget::~VarPatternWidget() = default;

QBrush VarPatternWidget::cellBrush(int pattern, const QRectF &rect) const
{
    return makePlotFillBrush(pattern, Qt::black, Qt::white, ScreenDpi, rect);
}

QString VarPatternWidget::cellText(int pattern) const
{
    if (pattern == FirstNoPlotFill)
        return appMenuText(PickerText::NoPlotFill);
    if (pattern == LastNoPlotFill)
        return appMenuText(PickerText::LineFill);
    return QString();
}
