#pragma once

#include <QRect>
#include <QSize>

class QColor;
class QIcon;
class QPainter;

// The picture of a colour well: the frame of icon 46 (48 x 26), with the
// colour painted inside it. Both kinds of well paint themselves this way.
constexpr int ColorWellIcon = 46;
constexpr int ColorWellPressedIcon = 48;
constexpr QSize ColorWellPictureSize(48, 26);

// Where the colour goes: the picture's rectangle as the icon is painted,
// centred in the button (the picture's own size when no icon is set yet),
// less 7 pixels at the left and right and 8 at the top and bottom. A button
// larger than its picture keeps the colour inside the drawn well.
QRect colorWellSwatchRect(const QIcon &icon, const QRect &buttonRect);

// Paints the icon centred over the button and, for a valid colour and a
// valid update rectangle, fills the part of the swatch that the update
// rectangle meets with the colour.
void paintColorWell(QPainter &painter, const QIcon &icon, const QRect &buttonRect, const QRect &updateRect,
                    const QColor &color);
