#include "plotwindow/pickers/PickerPainting.h"

#include "core/AppServices.h"

QPen dottedOutlinePen()
{
    return QPen(QBrush(Qt::black, Qt::Dense4Pattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QFont interfaceFont(int points)
{
    QFont font = appFont(0);
    font.setPointSize(points);
    return font;
}
