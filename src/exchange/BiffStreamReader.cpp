#include "exchange/BiffStreamReader.h"

#include "exchange/BiffValues.h"
#include "exchange/CompoundStream.h"

#include <cstring>

BiffStreamReader::BiffStreamReader(CompoundStream *stream)
    : m_stream(stream),
      m_window(WindowSize, 0),
      m_length(stream ? stream->size() : 0),
      m_body(RecordBufferSize, 0)
{
    m_record.body = m_body.data();
}

bool BiffStreamReader::fill(int n)
{
    if (!m_stream)
        return true;
    qint64 got = 0;
    if (m_offset < 0) {
        if (!m_stream->read(m_window.data(), WindowSize - 1, got) || got <= 0)
            return true;
        m_offset = 0;
        m_filled = int(got);
        return false;
    }
    if (m_offset > Half || m_filled - m_offset < n) {
        if (m_offset > Half) {
            std::memmove(m_window.data(), m_window.data() + Half, size_t(m_filled - Half));
            m_filled -= Half;
            m_offset -= Half;
        }
        const int room = WindowSize - 1 - m_filled;
        if (room > 0 && m_stream->position() < m_stream->size()) {
            if (!m_stream->read(m_window.data() + m_filled, room, got))
                return true;
            m_filled += int(got);
        }
    }
    return false;
}

bool BiffStreamReader::readStreamBytes(char *destination, int count)
{
    if (count < 0 || fill(count) || m_filled - m_offset < count)
        return true;
    if (destination)
        std::memcpy(destination, m_window.data() + m_offset, size_t(count));
    m_offset += count;
    return false;
}

bool BiffStreamReader::readBiffRecord()
{
    m_record.type = -1;
    m_record.length = 0;
    if (m_length - m_position < 4) {
        m_position = m_length;
        return false;
    }
    uchar header[4];
    if (readStreamBytes(reinterpret_cast<char *>(header), 4))
        return true;
    m_position += 4;
    const int type = qFromLittleEndian<quint16>(header);
    const int length = qFromLittleEndian<quint16>(header + 2);
    if (length > MaxBody || readStreamBytes(reinterpret_cast<char *>(m_body.data()), length))
        return true;
    m_position += length;
    m_record.type = type;
    m_record.length = length;
    return false;
}

bool BiffStreamReader::peekNextType(int &type)
{
    if (m_length - m_position < 4 || fill(4) || m_filled - m_offset < 4)
        return false;
    type = qFromLittleEndian<quint16>(m_window.data() + m_offset);
    return true;
}

bool BiffStreamReader::findNextBof(int &version, int &substreamType)
{
    version = -1;
    substreamType = -1;
    while (!atEnd()) {
        if (readBiffRecord())
            return true;
        if (m_record.type == BofType && m_record.has(4)) {
            version = m_record.u16(0);
            substreamType = m_record.u16(2);
            return false;
        }
    }
    return false;
}

bool BiffStreamReader::nextContinue(Cursor &cursor)
{
    int type = -1;
    if (!peekNextType(type) || type != ContinueType || readBiffRecord())
        return true;
    cursor.offset = 0;
    return false;
}

bool BiffStreamReader::readContinuedBytes(char *destination, qint64 count, Cursor &cursor)
{
    while (count > 0) {
        const int here = int(qMin<qint64>(count, m_record.bytesFrom(cursor.offset)));
        if (here > 0) {
            if (destination) {
                std::memcpy(destination, m_record.body + cursor.offset, size_t(here));
                destination += here;
            }
            cursor.offset += here;
            count -= here;
        }
        if (count > 0 && nextContinue(cursor))
            return true;
    }
    return false;
}

bool BiffStreamReader::readContinuedChars(int count, bool wide, QString &text, Cursor &cursor)
{
    text.clear();
    while (count > 0) {
        const int here = biffCharactersWithin(count, m_record.bytesFrom(cursor.offset), wide);
        if (here > 0) {
            text += biffString(m_record.body + cursor.offset, wide ? 1 : 0, here);
            cursor.offset += here * (wide ? 2 : 1);
            count -= here;
        }
        if (count == 0)
            break;
        // An odd byte left of a 16-bit character belongs to no character.
        if (nextContinue(cursor) || !m_record.has(1))
            return true;
        wide = m_record.u8(0) & 0x1;
        cursor.offset = 1;
    }
    return false;
}

BiffStreamReader::State BiffStreamReader::save() const
{
    State s;
    s.window = m_window;
    s.offset = m_offset;
    s.filled = m_filled;
    s.position = m_position;
    s.streamPosition = m_stream ? m_stream->position() : 0;
    return s;
}

bool BiffStreamReader::restore(const State &state)
{
    qint64 at = 0;
    if (!m_stream || !m_stream->seek(state.streamPosition, CompoundStream::FromStart, at)
        || at != state.streamPosition)
        return true;
    m_window = state.window;
    m_offset = state.offset;
    m_filled = state.filled;
    m_position = state.position;
    return false;
}
