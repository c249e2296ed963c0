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
}

bool ImportLineReader::readImportLine(QTextStream &in, QString &line)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    const char16_t cr = chars.carriageReturn.unicode();
    const char16_t lf = chars.lineFeed.unicode();
    // resize keeps the buffer where clear would free it: one allocation for
    // the whole file, not one per line.
    line.resize(0);
    if (line.capacity() < 16384)
        line.reserve(16384);
    bool cut = false;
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
            if (u == cr || u == lf) {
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
            while (p < end && p->unicode() != cr && p->unicode() != lf && keptCharacter(*p))
                ++p;
            if (p > run) {
                const int room = cut ? 0 : MaxLineLength - line.size();
                const int n = int(p - run);
                if (n <= room) {
                    line.append(run, n);
                } else {
                    if (room > 0)
                        line.append(run, room);
                    if (!line.isEmpty() && line.at(line.size() - 1).isHighSurrogate())
                        line.chop(1);
                    cut = true;
                    m_tooLong = true;
                }
                m_last = p[-1];
                continue;
            }
            m_last = *p;   // a dropped control character
            ++p;
        }
        m_position = m_block.size();
    }
}
