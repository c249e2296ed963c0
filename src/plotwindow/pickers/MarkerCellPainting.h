#pragma once

class QPainter;
class QRect;

// The marker menu's 60 entries as the marker pop-ups show them: entry 59,
// the bar marker, as its name.
constexpr int MarkerMenuCount = 60;
constexpr int BarMenuIndex = 59;

// Paints a marker menu entry in a cell: the entry's symbol centred (size
// code 15 at 100 %, black outline and fill, white inside, small circles
// smoothed), or the "Bar" text in the painter's font. No outline.
void paintMarkerMenuCell(QPainter &painter, int menuIndex, const QRect &rect);
