#include "plot/PictureMimeData.h"

#include "core/PictureConversion.h"
#include "core/StreamFormatInfo.h"

#include <QImage>
#include <QImageWriter>

#include <cmath>

namespace {

const QString &imageMime()
{
    static const QString mime = QStringLiteral("application/x-qt-image");
    return mime;
}

const StreamFormatInfo &streamFormats()
{
    static const StreamFormatInfo info;
    return info;
}

bool canWriteTiff()
{
    return QImageWriter::supportedImageFormats().contains(QByteArrayLiteral("tiff"));
}

} // namespace

PictureMimeData::PictureMimeData(const QPicture &picture, double resolution, Offer offer)
    : m_picture(picture), m_resolution(resolution), m_offer(std::move(offer))
{
    const StreamFormatInfo &f = streamFormats();
    const bool drawn = !m_picture.isNull();
    switch (m_offer.platform) {
    case PictureOffer::Windows:
        if (drawn && pictureClipboardBytesSize(m_picture) < m_offer.sizeLimit) {
            m_formats << f.pictureMime;
            if (m_offer.metafile)
                m_formats << f.emfMime;
        }
        m_formats << imageMime();
        break;
    case PictureOffer::PdfTiff:
        if (drawn) {
            m_formats << f.pictureMime;
            if (canWriteTiff())
                m_formats << f.tiffMime;
            if (m_resolution > 0 && std::isfinite(m_resolution))
                m_formats << f.pdfMime;
        }
        break;
    case PictureOffer::Plain:
        if (drawn)
            m_formats << f.pictureMime;
        m_formats << imageMime();
        break;
    }
}

QStringList PictureMimeData::formats() const
{
    QStringList all = QMimeData::formats();
    for (const QString &f : m_formats)
        if (!all.contains(f))
            all << f;
    return all;
}

bool PictureMimeData::hasFormat(const QString &mimeType) const
{
    return m_formats.contains(mimeType) || QMimeData::hasFormat(mimeType);
}

QVariant PictureMimeData::retrieveData(const QString &mimeType, QVariant::Type type) const
{
    if (!m_formats.contains(mimeType))
        return QMimeData::retrieveData(mimeType, type);
    auto made = m_made.constFind(mimeType);
    if (made == m_made.constEnd())
        made = m_made.insert(mimeType, convert(mimeType));
    return made.value();
}

QVariant PictureMimeData::convert(const QString &mimeType) const
{
    const StreamFormatInfo &f = streamFormats();
    if (mimeType == imageMime()) {
        const QImage image = pictureToImage(m_picture, m_resolution, WhiteBackground);
        return image.isNull() ? QVariant() : QVariant(image);
    }
    if (mimeType == f.pictureMime)
        return pictureToClipboardBytes(m_picture);
    if (mimeType == f.emfMime)
        return m_offer.metafile ? m_offer.metafile(m_picture, m_resolution) : QByteArray();
    if (mimeType == f.tiffMime)
        return pictureToTiffBytes(m_picture, m_resolution, WhiteBackground);
    if (mimeType == f.pdfMime)
        return pictureToPdfBytes(m_picture, m_resolution);
    return QVariant();
}
