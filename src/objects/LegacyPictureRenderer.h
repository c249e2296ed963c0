#pragma once

class QByteArray;
class QPainter;
class QRectF;

// The one player of QuickDraw picture bytes (older documents' pictures):
// the plot's legacy picture layers and the legacy picture objects both
// draw through it. It plays the bytes into the target at the picture scale
// (72 / resolution when printing, else 1) and must stop quietly at damaged
// bytes.
using LegacyPictureRenderer = void (*)(QPainter &painter, const QByteArray &picture, const QRectF &target,
                                       double pictureScale);

// Null, the state before one is installed, leaves these pictures undrawn.
void setLegacyPictureRenderer(LegacyPictureRenderer renderer);
LegacyPictureRenderer legacyPictureRenderer();
