#include "core/PictureFileExport.h"

#include "core/AppServices.h"
#include "core/ImageExportOptions.h"
#include "core/MetafileConversion.h"
#include "core/PictureConversion.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace {

constexpr int SvgDescriptionText = 865;
// A picture's units are points at the scale of 100 percent.
constexpr double PointsPerInch = 72.0;

PictureFileWriteStep &writeStep()
{
    static PictureFileWriteStep step;
    return step;
}

bool plainWrite(QSaveFile &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size();
}

// The resolution a picture is recorded at, which is the primary screen's
// logical resolution; the PDF helper undoes the same.
QPointF screenDpi(const QPicture &picture)
{
    return QPointF(picture.logicalDpiX(), picture.logicalDpiY());
}

QByteArray rasterBytes(const QPicture &picture, int code, const ImageExportOptions &options)
{
    const bool transparent = (code == TiffPictureCode || code == PngPictureCode) && options.transparent;
    QImage image = pictureToExportImage(picture, options, transparent ? TransparentBackground : WhiteBackground);
    if (image.isNull())
        return QByteArray();
    // Premultiplied, a transparent ground is transparent black; it is kept
    // transparent white for readers that ignore alpha.
    if (transparent && image.hasAlphaChannel()) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) == 0)
                    line[x] = qRgba(255, 255, 255, 0);
        }
    }
    const QByteArray format = code == BmpPictureCode    ? "bmp"
                              : code == JpegPictureCode ? "jpg"
                              : code == TiffPictureCode ? "tiff"
                                                        : "png";
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        appBeep();
        return QByteArray();
    }
    // A bitmap of grey needs its palette of greys to read back as grey.
    if (image.format() == QImage::Format_Grayscale8 && code == BmpPictureCode) {
        QVector<QRgb> greys(256);
        for (int i = 0; i < 256; ++i)
            greys[i] = qRgb(i, i, i);
        const int dpmX = image.dotsPerMeterX(), dpmY = image.dotsPerMeterY();
        image.reinterpretAsFormat(QImage::Format_Indexed8);
        image.setColorTable(greys);
        image.setDotsPerMeterX(dpmX);
        image.setDotsPerMeterY(dpmY);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (code == JpegPictureCode && writer.supportsOption(QImageIOHandler::Quality))
        writer.setQuality(jpegQualityOf(options.quality));
    if (code == TiffPictureCode && writer.supportsOption(QImageIOHandler::CompressionRatio))
        writer.setCompression(options.compression ? 1 : 0);
    if (!writer.write(image)) {
        appBeep();
        return QByteArray();
    }
    return bytes;
}

// The view box is the picture's pixels at the screen's resolution; the
// physical size the file declares is the plot's own at the export scale
// (drawingDpi: the picture's units per inch), as for the PDF.
QByteArray svgBytes(const QPicture &picture, const QString &title, double drawingDpi)
{
    if (!(drawingDpi > 0) || !std::isfinite(drawingDpi))
        return QByteArray();
    const QRectF bounds(picture.boundingRect());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    const QPointF dpi = screenDpi(picture);
    const double sx = dpi.x() / PointsPerInch;
    const double sy = dpi.y() / PointsPerInch;
    const QSize size(roundToInt(bounds.width() * sx + 1), roundToInt(bounds.height() * sy + 1));
    generator.setOutputDevice(&buffer);
    // Pixels per inch of the declared size: the width in millimetres is
    // the pixels over this, so the plot keeps its size at any scale.
    generator.setResolution(std::max(1, roundToInt(sx * drawingDpi)));
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    generator.setDescription(appText(SvgDescriptionText));
    QPainter painter;
    if (!painter.begin(&generator))
        return QByteArray();
    // Playing a picture scales it by the device's resolution over the
    // picture's own; the declared size needs the generator's resolution,
    // so that scale is taken out again and the drawing fills the view box.
    painter.translate(-bounds.left() * sx, -bounds.top() * sy);
    painter.scale(sx * dpi.x() / generator.logicalDpiX(), sy * dpi.y() / generator.logicalDpiY());
    painter.drawPicture(0, 0, picture);
    if (!painter.end())
        return QByteArray();
    return bytes;
}

} // namespace

int pictureExportDialogKind(int code)
{
    switch (code) {
    case BmpPictureCode:
        return 1;
    case JpegPictureCode:
        return 2;
    case TiffPictureCode:
        return 3;
    case PngPictureCode:
        return 4;
    case WmfPictureCode:
    case EmfPictureCode:
    case SvgPictureCode:
    case PdfPictureCode:
        return 0;
    default:
        return -1;
    }
}

int jpegQualityOf(int qualityCode)
{
    static const int qualities[] = {100, 25, 50, 75, 90};
    return qualityCode >= 0 && qualityCode <= 4 ? qualities[qualityCode] : 100;
}

QByteArray pictureFileBytes(const QPicture &picture, const QString &title, int code,
                            const ImageExportOptions &options)
{
    const QRect bounds = picture.boundingRect();
    if (pictureExportDialogKind(code) < 0 || picture.isNull() || bounds.width() <= 0 || bounds.height() <= 0)
        return QByteArray();
    // Scripts can ask for any scale; the resolution and the PDF page divide
    // by it.
    if (options.scalePercent < 1)
        return QByteArray();
    switch (code) {
    case WmfPictureCode:
        return pictureToWindowsMetafileFile(picture);
    case EmfPictureCode:
        return pictureToMetafile(picture);
    case SvgPictureCode:
        return svgBytes(picture, title, options.scalePercent * PointsPerInch / 100);
    case PdfPictureCode:
        return pictureToPdfBytes(picture, options.scalePercent * 72.0 / 100, title);
    default:
        return rasterBytes(picture, code, options);
    }
}

bool writePictureFile(const QPicture &picture, const QString &path, int code, const ImageExportOptions &options)
{
    const QByteArray bytes = pictureFileBytes(picture, QFileInfo(path).completeBaseName(), code, options);
    if (bytes.isEmpty())
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (pictureExportDialogKind(code) > 0)
            appBeep();
        return true;
    }
    const PictureFileWriteStep &step = writeStep();
    if (!(step ? step(file, bytes) : plainWrite(file, bytes))) {
        file.cancelWriting();
        if (pictureExportDialogKind(code) > 0)
            appBeep();
        return true;
    }
    return !file.commit();
}

void setPictureFileWriteStep(PictureFileWriteStep step)
{
    writeStep() = std::move(step);
}
