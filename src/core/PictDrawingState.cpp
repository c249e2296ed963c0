/*
 * Puts the whole drawing state back to its starting values, so nothing that one picture's opcodes
 * set reaches the next rendering.
 */
#include "core/PictDrawingState.h"

#include "core/AppServices.h"

#include <QGuiApplication>
#include <QPalette>

void PictDrawingState::reset()
{
    foreground = Qt::black;
    background = Qt::white;
    // Kept apart from highlight, so that DefHilite can bring it back after HiliteColor has
    // replaced the current one.
    defaultHighlight = QGuiApplication::palette().color(QPalette::HighlightedText);
    highlight = defaultHighlight;
    pen = QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    penMode = QPainter::CompositionMode_SourceOver;
    textMode = QPainter::CompositionMode_SourceOver;
    penPattern = QBrush(Qt::black);
    fill = QBrush(Qt::black);
    backgroundBrush = QBrush(Qt::white);
    font = appFont(0);
    textScale = 1.0;
    textLocation = QPointF();
    lastTextWidth = 0;
    highlightNext = false;
    penLocation = QPointF();
    ovalRadiusX = 0;
    ovalRadiusY = 0;
    lastRect = QRectF();
    originOffset = QPointF();
    fontNames.clear();
}
