/*
 * Carries enhanced-metafile bytes between QMimeData, under one MIME type, and a platform medium
 * that holds a metafile handle. Each convert method starts with its matching can-convert test, so
 * a caller may convert without asking first. The only state is the MIME type string, fixed at
 * construction and compared exactly.
 */
#include "exchange/ZPWinEmf.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"

#include <QMimeData>

// The setting is read once here; a later change to it does not reach a converter already made.
ZPWinEmf::ZPWinEmf()
    : ZPWinEmf(appSettings().streamFormats.emfMime)
{
}

ZPWinEmf::ZPWinEmf(const QString &emfMime)
    : m_emfMime(emfMime)
{
}

ZPWinEmf::~ZPWinEmf() = default;

bool ZPWinEmf::canConvertFromMime(const PlatformFormat &format, const QMimeData *mimeData) const
{
    return format.format == PlatformClipboardFormat::EnhancedMetafile && mimeData
           && mimeData->hasFormat(m_emfMime);
}

bool ZPWinEmf::convertFromMime(const PlatformFormat &format, const QMimeData *mimeData,
                               PlatformMedium &medium) const
{
    if (!canConvertFromMime(format, mimeData))
        return false;
    const QByteArray bytes = mimeData->data(m_emfMime);
    if (bytes.isEmpty())
        return false;
    // The handle is made and tested before the medium is touched, which is what leaves the medium
    // as it was on failure.
    EnhancedMetafileHandle handle = EnhancedMetafileHandle::fromBytes(bytes);
    if (handle.isNull())
        return false;
    medium.kind = PlatformMediumKind::EnhancedMetafile;
    // Moved, so the medium takes over the metafile and the local handle gives it up.
    medium.metafile = std::move(handle);
    medium.hasReleaseObject = false;
    return true;
}

QVector<PlatformFormat> ZPWinEmf::formatsForMime(const QString &mimeType, const QMimeData *mimeData) const
{
    if (mimeType != m_emfMime || !mimeData || !mimeData->hasFormat(m_emfMime))
        return {};
    return {enhancedMetafileFormat()};
}

bool ZPWinEmf::canConvertToMime(const QString &mimeType, PlatformDataObject *dataObject) const
{
    return mimeType == m_emfMime && dataObject && dataObject->queryGetData(enhancedMetafileFormat());
}

QVariant ZPWinEmf::convertToMime(const QString &mimeType, PlatformDataObject *dataObject,
                                 QVariant::Type preferredType) const
{
    Q_UNUSED(preferredType);
    if (!canConvertToMime(mimeType, dataObject))
        return QVariant();
    PlatformMedium medium;
    // The kind is tested even after a successful getData, because only a metafile medium has bytes
    // to read below. The medium is released on this path too, whatever it was filled with.
    if (!dataObject->getData(enhancedMetafileFormat(), medium)
        || medium.kind != PlatformMediumKind::EnhancedMetafile) {
        releasePlatformMedium(medium);
        return QVariant();
    }
    // A copy of its own: the medium's metafile goes with the medium.
    const QByteArray bytes(medium.metafile.bytes().constData(), medium.metafile.byteCount());
    releasePlatformMedium(medium);
    return bytes;
}

QString ZPWinEmf::mimeForFormat(const PlatformFormat &format) const
{
    return format.format == PlatformClipboardFormat::EnhancedMetafile ? m_emfMime : QString();
}
