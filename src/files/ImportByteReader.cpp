#include "files/ImportByteReader.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"

#include <QIODevice>
#include <QTextCodec>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int Utf8Mib = 106;

inline bool isLineEndByte(char b)
{
    return b == '\r' || b == '\n';
}

int lineEndChars(const QChar *p, const QChar *end)
{
    int n = 0;
    for (; p < end; ++p)
        n += p->unicode() == u'\r' || p->unicode() == u'\n';
    return n;
}

// The syntax characters the byte lines are split at are the ASCII ones.
bool asciiSyntax()
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    return chars.carriageReturn == QLatin1Char('\r') && chars.lineFeed == QLatin1Char('\n')
           && chars.quote == QLatin1Char('"');
}

} // namespace

const uchar *ImportByteReader::skipPlain(const uchar *p, const uchar *end) const
{
#if defined(__SSE2__)
    // Sixteen bytes at a time: a control byte other than tab, VT and FF, a
    // byte from 0x7f on, or a quote when quoting, ends the run.
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i del = _mm_set1_epi8(0x7f);
    const __m128i quote = _mm_set1_epi8(m_quoting ? '"' : 0x7f);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i vt = _mm_set1_epi8('\v');
    const __m128i ff = _mm_set1_epi8('\f');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Signed: bytes from 0x80 on are below 0x20 too.
        const __m128i low = _mm_cmplt_epi8(v, space);
        const __m128i white = _mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_or_si128(_mm_cmpeq_epi8(v, vt), _mm_cmpeq_epi8(v, ff)));
        const __m128i stop = _mm_or_si128(_mm_andnot_si128(white, low),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, quote)));
        const int mask = _mm_movemask_epi8(stop);
        if (mask)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && m_class[*p] == Plain)
        ++p;
    return p;
}

bool ImportByteReader::readsBytesOf(QTextCodec *codec)
{
    if (!codec || !asciiSyntax())
        return false;
    if (codec->mibEnum() == Utf8Mib)
        return true;
    // A single-byte encoding: each byte alone is one character, an ASCII
    // byte its own, and a run of bytes the characters of its bytes (no
    // escape sequence switches to another character set).
    QByteArray all(256, 0);
    QString one;
    for (int b = 0; b < 256; ++b) {
        all[b] = char(b);
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        const char byte = char(b);
        const QString c = codec->toUnicode(&byte, 1, &state);
        if (c.size() != 1 || (b < 0x80 && c.at(0).unicode() != b))
            return false;
        one += c;
    }
    const QByteArray escaped = all + "\x1b$BAB\x1b(BAB";
    for (int b = 256; b < escaped.size(); ++b) {
        const char byte = escaped.at(b);
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        one += codec->toUnicode(&byte, 1, &state);
    }
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return codec->toUnicode(escaped.constData(), escaped.size(), &state) == one;
}

ImportByteReader::ImportByteReader(QIODevice &device, QTextCodec *codec) : m_device(device), m_codec(codec)
{
    for (int b = 0; b < 256; ++b) {
        if (isLineEndByte(char(b)))
            m_class[b] = LineEnd;
        else if (b < 0x80 && ImportLineReader::keepsCharacter(QChar(b)))
            m_class[b] = Plain;
        else
            m_class[b] = Other;
    }
}

void ImportByteReader::setQuoting(QChar delimiter, int delimiterCount)
{
    m_chars.setQuoting(delimiter, delimiterCount);
    m_quoting = true;
    // A delimiter of another character never ends a field of a byte line:
    // such a line is decoded.
    m_delimiter = delimiter.unicode() < 0x80 ? char(delimiter.unicode()) : '\0';
    m_separatorRun = importSeparatorRun(delimiterCount);
    m_class[uchar('"')] = Quote;
}

void ImportByteReader::reset()
{
    m_device.seek(0);
    m_chars.reset();
    m_bufferOffset = 0;
    m_end = 0;
    m_position = 0;
    m_atEnd = false;
    m_skipLineFeed = false;
    m_lineStart = 0;
    m_lineSize = 0;
    m_decoded = false;
    m_textMade = false;
    m_lines = 0;
    m_decodedLines = 0;
    m_mostlyDecoded = false;
}

bool ImportByteReader::fill(int &keep)
{
    if (m_atEnd)
        return false;
    if (m_buffer.size() < BlockSize)
        m_buffer.resize(BlockSize);
    const int kept = m_end - keep;
    if (keep > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + keep, size_t(kept));
        m_bufferOffset += keep;
        m_position -= keep;
        keep = 0;
    }
    m_end = kept;
    const qint64 read = m_end < m_buffer.size() ? m_device.read(m_buffer.data() + m_end, m_buffer.size() - m_end) : 0;
    if (read <= 0) {
        m_atEnd = read < 0 || m_end < m_buffer.size();
        return false;
    }
    m_end += int(read);
    return true;
}

bool ImportByteReader::opensQuotedField(int start, int at) const
{
    const int n = at - start;
    if (n == 0)
        return true;
    if (n < m_separatorRun)
        return false;
    for (int k = at - m_separatorRun; k < at; ++k)
        if (m_buffer.at(k) != m_delimiter)
            return false;
    return true;
}

const QString &ImportByteReader::text()
{
    if (!m_textMade) {
        m_text = QString::fromLatin1(bytes(), m_lineSize);
        m_textMade = true;
    }
    return m_text;
}

bool ImportByteReader::readLine()
{
    if (++m_lines == SampleLines)
        m_mostlyDecoded = m_decodedLines * 2 > SampleLines;
    m_decoded = false;
    m_textMade = false;
    m_lineSize = 0;
    m_hasQuote = false;
    if (m_failed)
        return false;
    int start = m_position;
    if (m_skipLineFeed) {
        if (m_position >= m_end)
            fill(start);
        if (m_position < m_end && m_buffer.at(m_position) == '\n')
            start = ++m_position;
        m_skipLineFeed = false;
    }
    for (;;) {
        const uchar *const base = reinterpret_cast<const uchar *>(m_buffer.constData());
        const uchar *const end = base + m_end;
        const uchar *p = base + start;
        bool inQuotes = false;
        bool afterClosingQuote = false;
        bool quoted = false;
        bool lfUnread = false;
        while (p < end) {
            const unsigned char c = m_class[*p];
            if (c == Plain) {
                afterClosingQuote = false;
                p = skipPlain(p + 1, end);
                continue;
            }
            if (c == Quote) {
                // As ImportLineReader: a quote opens a field at its start,
                // closes an open one, and right after a closing one is a
                // quote of the field.
                quoted = true;
                if (inQuotes) {
                    inQuotes = false;
                    afterClosingQuote = true;
                } else if (afterClosingQuote || opensQuotedField(start, int(p - base))) {
                    inQuotes = true;
                    afterClosingQuote = false;
                }
                ++p;
                continue;
            }
            afterClosingQuote = false;
            if (c == Other)
                return readDecodedLine(start);
            if (inQuotes) {
                ++p;
                continue;
            }
            const int size = int(p - base) - start;
            if (size > ImportLineReader::MaxLineLength)
                return readDecodedLine(start);
            if (*p == '\r') {
                if (p + 1 == end && !m_atEnd) {
                    lfUnread = true; // the LF of a pair may be in the next block
                    break;
                }
                if (p + 1 < end && p[1] == '\n')
                    ++p;
            }
            m_lineStart = start;
            m_lineSize = size;
            m_hasQuote = quoted;
            m_position = int(p + 1 - base);
            return true;
        }
        if (!lfUnread && m_end - start > ImportLineReader::MaxLineLength)
            return readDecodedLine(start);
        // The line goes on past the block (its start moves to the front):
        // look at it again with the next block after it.
        if (!fill(start) && !lfUnread) {
            // The last line, without its line end.
            if (start >= m_end)
                return false;
            m_lineStart = start;
            m_lineSize = m_end - start;
            m_hasQuote = quoted;
            m_position = m_end;
            return true;
        }
    }
}

bool ImportByteReader::readDecodedLine(int start)
{
    m_decoded = true;
    m_textMade = true;
    ++m_decodedLines;
    m_position = start;
    m_chars.reset();
    // A byte-order mark is the codec's to drop only at the start of the file.
    Piece piece(m_bufferOffset + start == 0 ? QTextCodec::DefaultConversion : QTextCodec::IgnoreHeader);
    piece.start = start;
    piece.end = start;
    // Two references: held by the function without a block of its own.
    const bool read = m_chars.readImportLine([this, &piece](QString &block) { return nextPiece(piece, block); },
                                             m_text);
    if (piece.mismatch) {
        m_failed = true;
        return false;
    }
    const QString &block = m_chars.block();
    const int used = m_chars.blockPosition();
    if (block.isEmpty() || used >= block.size()) {
        m_position = piece.end;
    } else {
        // The byte after as many line end bytes as the line used.
        int ends = lineEndChars(block.constData(), block.constData() + used);
        int at = piece.start;
        while (ends > 0 && at < piece.end)
            ends -= isLineEndByte(m_buffer.at(at++));
        m_position = at;
    }
    m_skipLineFeed = used > 0 && used <= block.size() && block.at(used - 1) == QLatin1Char('\r');
    return read;
}

bool ImportByteReader::nextPiece(Piece &piece, QString &block)
{
    if (piece.end >= m_end) {
        // Everything before is read: the buffer starts over.
        int keep = m_end;
        fill(keep);
        piece.end = 0;
    }
    piece.start = piece.end;
    if (piece.start >= m_end) {
        block.clear();
        return true;
    }
    // Up to the next line end byte: where the decoded line ends as the
    // bytes say, it ends in the first piece.
    const char *const base = m_buffer.constData();
    const char *const end = base + m_end;
    const char *q = base + piece.start;
    while (q < end && !isLineEndByte(*q))
        ++q;
    int lineEnds = 0;
    if (q < end) {
        lineEnds = *q == '\r' && q + 1 < end && q[1] == '\n' ? 2 : 1;
        q += lineEnds;
    }
    piece.end = int(q - base);
    block = m_codec->toUnicode(base + piece.start, piece.end - piece.start, &piece.state);
    if (lineEndChars(block.constData(), block.constData() + block.size()) != lineEnds) {
        piece.mismatch = true;
        return false;
    }
    return true;
}
