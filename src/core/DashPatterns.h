#pragma once

#include <QVector>

// Dash patterns of the line styles, for QPen::setDashPattern. Qt measures
// dashes in pen widths; these patterns are laid out in points at the given
// resolution (dots per inch), whatever the pen width (device units).
//
// Styles: 1-7, 9 and 10 dashed; -1 and -2 dotted, with dots and gaps whole
// multiples of the pen width; anything else (0, 8, ...) a fine 1-point
// dotting. Style 0 is normally drawn with a solid pen instead.

// The pattern of the style; scale receives the factor applied to the
// lengths in points ((dpi / 72) / penWidth, or the whole multiple used for
// the dotted styles).
QVector<qreal> lineStyleDashes(int style, double dpi, double penWidth, double &scale);
// The same without the scale.
QVector<qreal> makeDashPattern(int style, double dpi, double penWidth);
