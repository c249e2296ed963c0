#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QPicture>

class QMimeData;
struct ImageExportOptions;

// Background of a rendered picture.
enum PictureBackground {
    TransparentBackground = 1,   // white at alpha 0
    WhiteBackground = 2          // opaque white
};

// The clipboard picture record (under the picture MIME type): the magic,
// the format name, the stream version, the bounding rectangle and the
// picture, big-endian at stream version 18. A null picture gives no bytes.
QByteArray pictureToClipboardBytes(const QPicture &picture);
// The size of that record, without making it.
qint64 pictureClipboardBytesSize(const QPicture &picture);
// The picture of such a record; a null picture for anything else: another
// magic or format name, a stream version below 1, or a record that ends
// early. A version above the newest one read is read at the newest.
QPicture pictureFromClipboardBytes(const QByteArray &bytes);

// The image of clipboard data, given as an image or as a pixmap; a null
// image for none.
QImage imageFromMimeData(const QMimeData &data);

// A one-page PDF/A-1b document whose page is exactly the picture, which was
// recorded at dpi dots per inch, under the title (MiscStrings 865 when
// empty); empty for a resolution that is not positive or a failed write.
QByteArray pictureToPdfBytes(const QPicture &picture, double dpi, const QString &title = QString());

// The picture on an image one pixel larger than its bounding rectangle, its
// top-left corner at (0, 0), with the dots per metre of dpi.
QImage pictureToImage(const QPicture &picture, double dpi, int background);
// The same at the export scale of the options, in grey when they ask for no
// colour (a transparent background then becomes white).
QImage pictureToExportImage(const QPicture &picture, const ImageExportOptions &options, int background);

// TIFF file bytes of the image; empty for a null image. A missing TIFF
// writer or a failed write beeps and gives what was written.
QByteArray imageToTiffBytes(const QImage &image, bool compress);
QByteArray pictureToTiffBytes(const QPicture &picture, double dpi, int background);
