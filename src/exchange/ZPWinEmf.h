#pragma once

#include "exchange/PlatformDataObject.h"

#include <QString>
#include <QVariant>
#include <QVector>

class QMimeData;

// The clipboard converter between the program's metafile MIME type
// ("image/x-emf") and the standard enhanced-metafile format (14) of a
// clipboard that names formats by number, in both directions: the plot
// copy's metafile bytes leave as a metafile handle, and a metafile another
// program put on such a clipboard arrives as the MIME type's bytes.
//
// This platform's clipboard carries the MIME type itself, so the program
// makes the converter at start-up and registers it with nothing; it
// answers whoever speaks PlatformDataObject. Every operation answers false
// or an empty result when the data, the format or the handle is missing.
class ZPWinEmf
{
public:
    // The MIME type of the application's stream formats.
    ZPWinEmf();
    explicit ZPWinEmf(const QString &emfMime);
    virtual ~ZPWinEmf();

    ZPWinEmf(const ZPWinEmf &) = delete;
    ZPWinEmf &operator=(const ZPWinEmf &) = delete;

    const QString &emfMime() const { return m_emfMime; }

    // From the program: the format is the enhanced metafile and the data
    // holds the MIME type.
    virtual bool canConvertFromMime(const PlatformFormat &format, const QMimeData *mimeData) const;
    // Fills the medium with a metafile handle made of the MIME type's
    // bytes, without a release object; false (the medium untouched) for
    // empty bytes or bytes that make no metafile.
    virtual bool convertFromMime(const PlatformFormat &format, const QMimeData *mimeData,
                                 PlatformMedium &medium) const;
    // The one format the MIME type goes as, when the data holds it.
    virtual QVector<PlatformFormat> formatsForMime(const QString &mimeType, const QMimeData *mimeData) const;

    // To the program: the data object can give the enhanced metafile as a
    // metafile handle.
    virtual bool canConvertToMime(const QString &mimeType, PlatformDataObject *dataObject) const;
    // The metafile's bytes (a QByteArray), the medium released after; an
    // invalid QVariant when there is no metafile to be had, empty bytes
    // when the handle holds none.
    virtual QVariant convertToMime(const QString &mimeType, PlatformDataObject *dataObject,
                                   QVariant::Type preferredType) const;
    // The MIME type of the enhanced-metafile format, else empty.
    virtual QString mimeForFormat(const PlatformFormat &format) const;

private:
    QString m_emfMime;
};
