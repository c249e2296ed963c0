#pragma once

#include <QColor>
#include <QVector>

// Look-ups in the 72-colour palette (entries 0-7 basic, 8-71 extended).
// The palette is only read.

// The entry at index; a negative index gives the entry at defaultIndex
// (0-71), an index above 71 gives entry 71.
QColor paletteColor(const QVector<QColor> &palette, int index, int defaultIndex);

// For a basic index 0-7, the first extended entry that lies within 8 of it
// in each of red, green and blue, nearest first (largest channel
// difference); the basic index itself when none does. Other indices come
// back unchanged.
int paletteIndexForBasicColor(const QVector<QColor> &palette, int index);

// Whether the entry at index equals entry 0 (white); a negative index
// counts as 7, one above 71 as 71.
bool isFirstPaletteColor(const QVector<QColor> &palette, int index);
// The same test against entry 7 (black).
bool isLastBasicPaletteColor(const QVector<QColor> &palette, int index);

// The first extended index holding the colour, else the first basic one,
// else defaultIndex. Colours are compared with QColor equality.
int findPaletteIndex(const QVector<QColor> &palette, const QColor &color, int defaultIndex);
