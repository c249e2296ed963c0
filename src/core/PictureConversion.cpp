#include "core/PictureConversion.h"

#include "core/AppServices.h"
#include "core/ImageExportOptions.h"
#include "core/PictureExportLimits.h"
#include "core/StreamFormatInfo.h"
#include "core/AppSettings.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageWriter>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>

#include <cmath>

namespace {

constexpr double InchesPerMetre = 39.3700787402;
constexpr double PointsPerInch = 72.0;
constexpr int PdfTitleText = 865;

const StreamFormatInfo &streamFormats()
{
    return appSettings().streamFormats;
}

// The picture on an image one pixel larger than its bounding rectangle,
// shifted so that the rectangle's corner is the image's.
QImage renderPicture(const QPicture &picture, int background)
{
    const QRectF bounds(picture.boundingRect());
    // Every export checks its bounds first; this keeps any other caller
    // from asking for more.
    if (PictureExportLimits::fit(0, bounds.size(), true) != PictureExportLimits::Fit::Fits)
        return QImage();
    const QSize size(roundToInt(bounds.width() + 1), roundToInt(bounds.height() + 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;   // too large to allocate
    image.fill(background == TransparentBackground ? QColor(255, 255, 255, 0) : QColor(Qt::white));

    QPainter painter(&image);
    painter.setClipping(true);
    painter.setClipRect(QRect(0, 0, image.width(), image.height()), Qt::ReplaceClip);
    painter.translate(-bounds.topLeft());
    painter.drawPicture(0, 0, picture);
    painter.end();
    return image;
}

void setResolution(QImage &image, double dpi)
{
    const int dotsPerMetre = roundToInt(dpi * InchesPerMetre);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
}

} // namespace

QByteArray pictureToClipboardBytes(const QPicture &picture)
{
    const StreamFormatInfo &formats = streamFormats();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(formats.writtenStreamVersion);
    if (picture.isNull())
        return bytes;
    out << formats.magic << formats.pictureMime << formats.writtenStreamVersion << picture.boundingRect()
        << picture;
    return bytes;
}

qint64 pictureClipboardBytesSize(const QPicture &picture)
{
    if (picture.isNull())
        return 0;
    const StreamFormatInfo &formats = streamFormats();
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setVersion(formats.writtenStreamVersion);
    out << formats.magic << formats.pictureMime << formats.writtenStreamVersion << picture.boundingRect()
        << quint32(0);
    return header.size() + qint64(picture.size());
}

QPicture pictureFromClipboardBytes(const QByteArray &bytes)
{
    const StreamFormatInfo &formats = streamFormats();
    QPicture picture(-1);
    QDataStream in(bytes);

    qint32 magic = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != formats.magic)
        return QPicture(-1);
    QString name;
    in >> name;
    if (in.status() != QDataStream::Ok || name != formats.pictureMime)
        return QPicture(-1);
    qint32 version = 0;
    in >> version;
    // Below 1 is no stream version at all; the old readers it would select
    // would misread the rest.
    if (in.status() != QDataStream::Ok || version < 1)
        return QPicture(-1);
    if (version != in.version() && version <= formats.highestStreamVersion)
        in.setVersion(version);

    QRect bounds;
    quint32 length = 0;
    in >> bounds >> length;
    // The picture's own reader allocates whatever length the record claims;
    // a length beyond the bytes left, or a record cut short, is refused
    // before anything is allocated for it.
    const qint64 left = bytes.size() - in.device()->pos();
    if (in.status() != QDataStream::Ok || qint64(length) > left)
        return QPicture(-1);
    if (length > 0) {
        const QByteArray data = bytes.mid(int(in.device()->pos()), int(length));
        picture.setData(data.constData(), uint(data.size()));
    }
    picture.setBoundingRect(bounds);
    return picture;
}

QImage imageFromMimeData(const QMimeData &data)
{
    const QVariant v = data.imageData();
    QImage image = qvariant_cast<QImage>(v);
    if (image.isNull() && v.canConvert<QPixmap>())
        image = qvariant_cast<QPixmap>(v).toImage();
    return image;
}

QByteArray pictureToPdfBytes(const QPicture &picture, double dpi, const QString &title)
{
    QByteArray bytes;
    if (!(dpi > 0) || !std::isfinite(dpi))
        return bytes;

    const QRect bounds = picture.boundingRect();
    const QSizeF size(bounds.size());
    const QPageSize pageSize(QSizeF(size.width() / dpi, size.height() / dpi), QPageSize::Inch, QString(),
                             QPageSize::ExactMatch);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setTitle(title.isEmpty() ? appText(PdfTitleText) : title);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setPageSize(pageSize);
        writer.setResolution(int(PointsPerInch));

        // Replaying a picture on the writer shrinks it by the writer's
        // resolution over the picture's own, which is the screen's logical
        // resolution; scaling by the same amount undoes that exactly.
        const double pictureX = picture.logicalDpiX();
        const double pictureY = picture.logicalDpiY();

        QPainter painter;
        if (!painter.begin(&writer))
            return QByteArray();
        painter.scale(PointsPerInch / dpi, PointsPerInch / dpi);
        painter.translate(-bounds.left(), -bounds.top());
        painter.scale(pictureX / PointsPerInch, pictureY / PointsPerInch);
        painter.drawPicture(0, 0, picture);
        if (!painter.end())
            return QByteArray();
    }
    buffer.close();
    return bytes;
}

QImage pictureToImage(const QPicture &picture, double dpi, int background)
{
    QImage image = renderPicture(picture, background);
    if (!image.isNull())
        setResolution(image, dpi);
    return image;
}

QImage pictureToExportImage(const QPicture &picture, const ImageExportOptions &options, int background)
{
    QImage image = renderPicture(picture, background);
    if (image.isNull())
        return image;
    if (!options.useColor) {
        // A grey image has no alpha: transparent white would turn black, so
        // the picture is laid on white first.
        if (background == TransparentBackground) {
            QImage flat(image.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter painter(&flat);
            painter.drawImage(0, 0, image);
            painter.end();
            image = flat;
        }
        image = image.convertToFormat(QImage::Format_Grayscale8);
    }
    setResolution(image, options.scalePercent * PointsPerInch / 100.0);
    return image;
}

QByteArray imageToTiffBytes(const QImage &image, bool compress)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    const QByteArray format("tiff");
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        appBeep();
        return bytes;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (writer.supportsOption(QImageIOHandler::CompressionRatio))
        writer.setCompression(compress ? 1 : 0);
    if (!writer.write(image))
        appBeep();
    buffer.close();
    return bytes;
}

QByteArray pictureToTiffBytes(const QPicture &picture, double dpi, int background)
{
    return imageToTiffBytes(pictureToImage(picture, dpi, background), true);
}
