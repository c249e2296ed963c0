#include "exchange/XlsxTextBuffer.h"

void XlsxTextBuffer::append(const char *text, int length)
{
    m_seen = true;
    const int room = MaxBytes - size();
    if (room > 0 && length > 0)
        m_bytes.append(text, size_t(qMin(room, length)));
}

QString XlsxTextBuffer::text(bool utf8) const
{
    // Null, as an empty byte array gave.
    if (m_bytes.empty())
        return QString();
    QString s = utf8 ? QString::fromUtf8(data(), size()) : QString::fromLatin1(data(), size());
    if (s.size() > MaxCharacters) {
        int cut = MaxCharacters;
        // A pair of surrogates is one character.
        if (s.at(cut - 1).isHighSurrogate())
            --cut;
        s.truncate(cut);
    }
    return s;
}
