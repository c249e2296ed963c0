#pragma once

#include "plot/DisplayBytes.h"
#include "plot/DisplayOp.h"

// Walks the commands of display-list bytes without ever reading past the
// given size: a command whose operands (or polygon points) would run past
// it ends the walk as damaged.
class DisplayCommandCursor
{
public:
    DisplayCommandCursor(const char *data, qint64 size) : m_data(data), m_size(size < 0 ? 0 : size) {}

    // Steps onto the next command; false at the end or on damage.
    bool next()
    {
        m_offset = m_next;
        if (m_offset >= m_size)
            return false;
        m_opcode = quint8(m_data[m_offset]);
        m_operands = displayOperands(m_opcode);
        const qint64 left = m_size - m_offset - 1;
        qint64 length = displayFixedOperandBytes(m_operands);
        m_pointCount = 0;
        if (length > left)
            return fail();
        if (m_operands == DisplayOperands::Polygon || m_operands == DisplayOperands::PolygonInt16) {
            m_pointCount = DisplayBytes::int32At(m_data + m_offset + 1);
            if (m_pointCount < 0)
                return fail();
            length += qint64(m_pointCount) * DisplayPointBytes + displayTrailingOperandBytes(m_operands);
            if (length > left)
                return fail();
        }
        m_next = m_offset + 1 + length;
        return true;
    }

    int opcode() const { return m_opcode; }
    DisplayOperands operandLayout() const { return m_operands; }
    // The first operand byte of the current command.
    const char *operands() const { return m_data + m_offset + 1; }
    // Polygons: the count and the first point.
    qint32 pointCount() const { return m_pointCount; }
    const char *points() const { return operands() + 4; }
    // Polygon commands with a pattern: the int16 after the points.
    const char *trailing() const { return points() + qint64(m_pointCount) * DisplayPointBytes; }

    qint64 offset() const { return m_offset; }
    // Offset just after the current command.
    qint64 end() const { return m_next; }
    bool damaged() const { return m_damaged; }

private:
    bool fail()
    {
        m_damaged = true;
        m_next = m_size;
        return false;
    }

    const char *m_data;
    qint64 m_size;
    qint64 m_offset = 0;
    qint64 m_next = 0;
    int m_opcode = 0;
    DisplayOperands m_operands = DisplayOperands::None;
    qint32 m_pointCount = 0;
    bool m_damaged = false;
};
