#include "core/PictureExportLimits.h"

#include <QCoreApplication>

#include <cmath>

PictureExportLimits::Fit PictureExportLimits::fit(double dpi, const QSizeF &pixels, bool raster)
{
    if (!std::isfinite(dpi) || dpi > MaxDpi)
        return Fit::ResolutionTooHigh;
    if (!raster)
        return Fit::Fits;
    const double w = std::ceil(pixels.width()) + 1;
    const double h = std::ceil(pixels.height()) + 1;
    if (!std::isfinite(w) || !std::isfinite(h) || w > MaxSide || h > MaxSide || w * h > double(MaxPixels))
        return Fit::TooManyPixels;
    return Fit::Fits;
}

QString PictureExportLimits::refusalText(Fit fit, double dpi, const QSizeF &pixels)
{
    switch (fit) {
    case Fit::ResolutionTooHigh:
        return QCoreApplication::translate(
                   "PictureExportLimits",
                   "A picture of %1 dots per inch is beyond the largest resolution a picture is exported at, "
                   "%2 dots per inch. Choose a lower resolution.")
            .arg(std::isfinite(dpi) ? QString::number(std::round(dpi), 'f', 0) : QStringLiteral("?"))
            .arg(MaxDpi, 0, 'f', 0);
    case Fit::TooManyPixels:
        return QCoreApplication::translate(
                   "PictureExportLimits",
                   "A picture of %1 x %2 pixels is beyond the largest that is exported, %3 million pixels and "
                   "%4 pixels a side. Choose a lower resolution or a smaller size.")
            .arg(std::ceil(pixels.width()) + 1, 0, 'f', 0)
            .arg(std::ceil(pixels.height()) + 1, 0, 'f', 0)
            .arg(MaxPixels / 1000000)
            .arg(MaxSide);
    case Fit::Fits:
        break;
    }
    return QString();
}
