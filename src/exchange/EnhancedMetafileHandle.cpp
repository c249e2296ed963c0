/*
 * Accepts metafile bytes only if the header's own fields agree with the length given, and keeps
 * just the part the header claims.
 */
#include "exchange/EnhancedMetafileHandle.h"

#include "core/EmfRecordTypes.h"

#include <QtEndian>

namespace {

// The header record: type, size, bounds, frame, then the signature, the
// version and the metafile's size in bytes.
constexpr int LeastHeaderBytes = 88;
constexpr int SignatureOffset = 40;
constexpr int MetafileSizeOffset = 48;

// The caller makes sure that four bytes exist at offset.
quint32 wordAt(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

EnhancedMetafileHandle EnhancedMetafileHandle::fromBytes(const QByteArray &bytes)
{
    EnhancedMetafileHandle handle;
    // Must come first: the words read below, up to byte 52, lie within these 88 bytes.
    if (bytes.size() < LeastHeaderBytes)
        return handle;
    const quint32 available = quint32(bytes.size());
    const quint32 headerSize = wordAt(bytes, 4);
    const quint32 metafileSize = wordAt(bytes, MetafileSizeOffset);
    // The sizes are compared unsigned, so a huge value fails against available and does not pass
    // as negative.
    if (wordAt(bytes, 0) != Emf::Header || wordAt(bytes, SignatureOffset) != Emf::Signature
        || headerSize < quint32(LeastHeaderBytes) || headerSize > available || metafileSize < headerSize
        || metafileSize > available)
        return handle;
    // Of 1000 bytes with a metafile size of 900 the first 900 are kept; a size of 1200 has already
    // given a null handle.
    handle.m_bytes = metafileSize == available ? bytes : bytes.left(int(metafileSize));
    return handle;
}
