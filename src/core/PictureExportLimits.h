#pragma once

#include <QSizeF>
#include <QString>

// The largest picture an export makes. A poster printed at 1200 dots per
// inch is the largest real use: a figure of 16 x 12 inches on it is
// 19200 x 14400 pixels, about 276 million, which takes 1.1 GB at four bytes
// a pixel (and as much again while a grey or transparent copy is made).
// Beyond these a request is refused before anything is drawn.
struct PictureExportLimits
{
    // Twice the poster's resolution, so that every choice of the export
    // settings (up to 1400 dots per inch, or 8 times the screen) fits.
    static constexpr double MaxDpi = 2400;
    // A side the raster painter and every image writer handle.
    static constexpr int MaxSide = 32767;
    static constexpr qint64 MaxPixels = 400000000;

    enum class Fit { Fits, ResolutionTooHigh, TooManyPixels };

    // Whether a picture at dpi dots per inch whose raster is pixels large
    // fits; raster false checks only the resolution (a vector format
    // allocates nothing per pixel).
    static Fit fit(double dpi, const QSizeF &pixels, bool raster);
    // The message of a refusal (empty for Fits), with the request and the
    // bound in it.
    static QString refusalText(Fit fit, double dpi, const QSizeF &pixels);
};
