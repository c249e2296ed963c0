#pragma once

#include <QString>
#include <QtGlobal>

// The text style a plot's text tools hand to a selected table: the label
// alignment (0 left, 1 right, 2 centred), font family, point size, style
// bits (1 bold, 2 italic, 4 underline, 8 overline, 0x10 strike-out) and
// colour (palette index), as the tools hold them for labels.
struct TableTextAttributes
{
    qint16 alignment = 0;
    QString fontFamily;
    qint16 pointSize = 12;
    qint16 styleFlags = 0;
    qint16 color = 7;
};
