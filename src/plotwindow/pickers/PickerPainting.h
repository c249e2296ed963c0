#pragma once

#include <QBrush>
#include <QFont>
#include <QPen>

// Small pieces of painting the pickers and tools share.

// The dotted outline: one pixel of the 50 % dot pattern in black, square
// caps, bevel joins.
QPen dottedOutlinePen();

// The application's interface font at a size in points.
QFont interfaceFont(int points);
