#pragma once

#include "core/MacFontTable.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>

// What a QuickDraw picture's opcodes set while it is played: colours, pen,
// the three brushes, text and geometry. Every rendering starts from
// reset().
struct PictDrawingState
{
    // Black on white, a solid one-unit pen (flat caps, miter joins), solid
    // black pen pattern and fill, solid white background, the application's
    // default font, source-over modes, the palette's highlighted-text
    // colour, everything else 0 or empty.
    void reset();

    QColor foreground;
    QColor background;
    QColor highlight;
    QColor defaultHighlight;
    QPen pen;
    QPainter::CompositionMode penMode = QPainter::CompositionMode_SourceOver;
    QPainter::CompositionMode textMode = QPainter::CompositionMode_SourceOver;
    QBrush penPattern;
    QBrush fill;
    QBrush backgroundBrush;

    QFont font;
    double textScale = 1.0;
    // The baseline start of the next text.
    QPointF textLocation;
    qint16 lastTextWidth = 0;
    // Set by HiliteMode, cleared after the next text.
    bool highlightNext = false;

    // The end of the last line.
    QPointF penLocation;
    // Half the oval width and height of rounded rectangles.
    double ovalRadiusX = 0;
    double ovalRadiusY = 0;
    // The shape of the "same" opcodes.
    QRectF lastRect;
    QPointF originOffset;
    // Old font numbers and their families, filled by the fontName opcode.
    MacFontTable fontNames;
};
