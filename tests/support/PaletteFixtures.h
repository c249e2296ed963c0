#pragma once

#include "core/ColorPalette.h"

#include <QColor>
#include <QString>
#include <QVector>

// The colour-table documents that tests/files/fixtures/color_palettes.py
// writes.
inline QString paletteFixture(const char *name)
{
    return QStringLiteral(ZP_FIXTURE_DIR "/files/") + QLatin1String(name);
}

// The 72 colours of that script's whole palettes: red 3i, green 255 - 2i,
// blue 7i mod 256, alpha 255 but 128 for entry 9.
inline QVector<QColor> paletteScriptColors()
{
    QVector<QColor> colors;
    for (int i = 0; i < ColorPaletteSize; ++i)
        colors.append(QColor((3 * i) % 256, 255 - 2 * i, (7 * i) % 256, i == 9 ? 128 : 255));
    return colors;
}
