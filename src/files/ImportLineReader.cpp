#include "files/ImportLineReader.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"

#include <QTextStream>

namespace {

// Printable or white space: kept in a line; any other control is dropped.
inline bool keptCharacter(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= 0x20 && u < 0x7f)
        return true;
    if (u < 0x80)
        return u == '\t' || u == '\v' || u == '\f';
    // The halves of a pair are no characters of their own: keep them.
    return ch.isPrint() || ch.isSpace() || ch.isSurrogate();
}

} // namespace

void ImportLineReader::reset()
{
    m_block.clear();
    m_position = 0;
    m_last = QChar();
    m_inQuotes = false;
    m_afterClosingQuote = false;
}

void ImportLineReader::setQuoting(QChar delimiter, int delimiterCount)
{
    m_quoting = true;
    m_delimiter = delimiter.unicode();
    m_separatorRun = importSeparatorRun(delimiterCount);
}

bool ImportLineReader::opensQuotedField(const QString &line) const
{
    const int n = line.size();
    if (n == 0)
        return true;
    if (n < m_separatorRun)
        return false;
    for (int k = n - m_separatorRun; k < n; ++k)
        if (line.at(k).unicode() != m_delimiter)
            return false;
    return true;
}

bool ImportLineReader::readImportLine(QTextStream &in, QString &line)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    const char16_t cr = chars.carriageReturn.unicode();
    const char16_t lf = chars.lineFeed.unicode();
    // Without quoting no character stops a run as a quote does.
    const char16_t quote = m_quoting ? chars.quote.unicode() : cr;
    // resize keeps the buffer where clear would free it: one allocation for
    // the whole file, not one per line.
    line.resize(0);
    if (line.capacity() < 16384)
        line.reserve(16384);
    m_inQuotes = false;
    m_afterClosingQuote = false;
    bool cut = false;
    // Appends n characters from run while the line has room.
    auto append = [&](const QChar *run, int n) {
        const int room = cut ? 0 : MaxLineLength - line.size();
        if (n <= room) {
            line.append(run, n);
            return;
        }
        if (room > 0)
            line.append(run, room);
        if (!line.isEmpty() && line.at(line.size() - 1).isHighSurrogate())
            line.chop(1);
        cut = true;
        m_tooLong = true;
    };
    for (;;) {
        if (m_position >= m_block.size()) {
            m_block = in.read(BlockSize);
            m_position = 0;
            if (in.status() == QTextStream::ReadCorruptData) {
                line.clear();
                m_block.clear();
                return false;
            }
            if (m_block.isEmpty())
                return !line.isEmpty() || cut;
            // The LF of a CR LF pair that the block boundary split.
            if (m_last.unicode() == cr && m_block.at(0).unicode() == lf) {
                m_position = 1;
                m_last = QChar(lf);
                continue;
            }
        }
        const QChar *const begin = m_block.constData();
        const QChar *const end = begin + m_block.size();
        const QChar *p = begin + m_position;
        while (p < end) {
            const char16_t u = p->unicode();
            if (m_quoting && u == quote) {
                // A quote opens a field at its start, closes an open one,
                // and right after a closing one is a quote of the field.
                if (m_inQuotes) {
                    m_inQuotes = false;
                    m_afterClosingQuote = true;
                } else if (m_afterClosingQuote || opensQuotedField(line)) {
                    m_inQuotes = true;
                    m_afterClosingQuote = false;
                }
                append(p, 1);
                m_last = *p++;
                continue;
            }
            m_afterClosingQuote = false;
            if (u == cr || u == lf) {
                if (m_inQuotes) {
                    append(p, 1);
                    // Not a line's CR: the LF after it is the field's too.
                    m_last = QChar();
                    ++p;
                    continue;
                }
                if (u == cr && p + 1 < end && p[1].unicode() == lf) {
                    ++p;
                    m_last = QChar(lf);
                } else {
                    m_last = QChar(u);
                }
                m_position = int(p + 1 - begin);
                return true;
            }
            // A run of kept characters goes into the line at once.
            const QChar *run = p;
            while (p < end && p->unicode() != cr && p->unicode() != lf && p->unicode() != quote && keptCharacter(*p))
                ++p;
            if (p > run) {
                append(run, int(p - run));
                m_last = p[-1];
                continue;
            }
            m_last = *p;   // a dropped control character
            ++p;
        }
        m_position = m_block.size();
    }
}
