#include "exchange/XlsxTextBuffer.h"

void XlsxTextBuffer::append(const char *text, int length)
{
    m_seen = true;
    const int room = MaxBytes - m_bytes.size();
    if (room > 0 && length > 0)
        m_bytes.append(text, qMin(room, length));
}

QString XlsxTextBuffer::text(bool utf8) const
{
    QString s = utf8 ? QString::fromUtf8(m_bytes) : QString::fromLatin1(m_bytes);
    if (s.size() > MaxCharacters) {
        int cut = MaxCharacters;
        // A pair of surrogates is one character.
        if (s.at(cut - 1).isHighSurrogate())
            --cut;
        s.truncate(cut);
    }
    return s;
}
