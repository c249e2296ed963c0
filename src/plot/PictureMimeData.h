#pragma once

#include "plot/PictureOffer.h"

#include <QByteArray>
#include <QHash>
#include <QMimeData>
#include <QPicture>
#include <QVariant>

#include <functional>

// Clipboard data holding a picture of a plot, whose picture formats (the
// picture record, metafile, TIFF and PDF bytes, the image) are made from
// the picture the first time a program asks for each, and kept.
//
// The picture is recorded when the copy is made, so what is pasted is what
// was copied; only its conversions wait. A million-point plot's picture
// record and image each cost as much as painting the plot, which no one
// should wait for who only copies, or pastes into a program that takes
// another format. Other data (the plot-objects stream) is set as usual.
class PictureMimeData : public QMimeData
{
    Q_OBJECT

public:
    using MetafileConverter = std::function<QByteArray(const QPicture &picture, double resolution)>;

    struct Offer
    {
        PictureOffer platform = PictureOffer::Plain;
        // The Windows offer holds back picture records of this size or more.
        qint64 sizeLimit = 0;
        // Enhanced-metafile bytes for the Windows offer; none without one.
        MetafileConverter metafile;
    };

    // The picture was recorded at the resolution (dots per inch).
    PictureMimeData(const QPicture &picture, double resolution, Offer offer);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

    // The picture formats this data makes, in the order they are offered;
    // the image is offered as Qt's image format.
    QStringList pictureFormats() const { return m_formats; }

protected:
    QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override;

private:
    QVariant convert(const QString &mimeType) const;

    QPicture m_picture;
    double m_resolution;
    Offer m_offer;
    QStringList m_formats;
    mutable QHash<QString, QVariant> m_made;
};
