#pragma once

#include <QColor>
#include <QVector>

// The plot colour palette: 8 basic colours (0 white, 1 blue, 2 red,
// 3 magenta, 4 green, 5 cyan, 6 yellow, 7 black) and 64 more.
constexpr int ColorPaletteSize = 72;
constexpr int BlackColorIndex = 7;

// Makes the vector exactly 72 entries long and sets every entry.
void initColorPalette(QVector<QColor> &palette);

// The palette the application lends while it lives (new tables start with
// it); the built-in one without it, or while the lent one is not 72 long.
const QVector<QColor> &appColorPalette();
// Null takes it back.
void lendColorPalette(const QVector<QColor> *palette);
