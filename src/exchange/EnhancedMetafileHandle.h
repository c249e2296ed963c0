#pragma once

#include <QByteArray>

// An enhanced metafile held by the clipboard layer, as the platform's
// clipboard would hold a metafile handle: made from metafile bytes only
// when they begin with a sound header record, and giving back exactly the
// bytes the header says the metafile has. A null handle stands for a
// metafile that could not be made.
class EnhancedMetafileHandle
{
public:
    EnhancedMetafileHandle() = default;

    // The metafile of the bytes; a null handle when they do not begin
    // with a header record (type 1 of at least 88 bytes, the " EMF"
    // signature) whose own size and the metafile's size lie within them.
    // Bytes past the metafile's size are not part of it.
    static EnhancedMetafileHandle fromBytes(const QByteArray &bytes);

    bool isNull() const { return m_bytes.isEmpty(); }
    // The metafile's size in bytes (0 for a null handle), then its bytes.
    int byteCount() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
