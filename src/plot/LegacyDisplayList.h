#pragma once

#include <QByteArray>

class PlotDisplayList;

// The display list of older plot documents: the same opcodes with 16-bit
// QuickDraw geometry, big-endian. Points are int16 vertical then horizontal,
// rectangles int16 top, left, bottom, right, polygons an int16 count (at most
// 16000) and the points. PenSize has one point (vertical the height),
// PenPattern counts patterns from 1 and stands for the line patterns -1 and
// -2 with -6 and -7, RawBlock carries an int32 count and that many bytes, and
// there is no CapStyle.
struct LegacyDisplayList
{
    // Replaces the list's content by the converted commands. Returns false
    // when the block was damaged (an opcode above 48, or a command cut short
    // by the end of the block); the list then holds the commands converted
    // up to there and nothing undefined.
    static bool convertFromLegacy(PlotDisplayList &list, const QByteArray &legacy);
    // The legacy bytes of the list's commands. Coordinates are rounded to
    // whole units and limited to the int16 range; polygons keep their first
    // 16000 points; pen patterns 22 and 23 and cap styles are dropped.
    static QByteArray convertToLegacy(const PlotDisplayList &list);
};

// The same as free functions.
inline bool convertFromLegacy(PlotDisplayList &list, const QByteArray &legacy)
{
    return LegacyDisplayList::convertFromLegacy(list, legacy);
}

inline QByteArray convertToLegacy(const PlotDisplayList &list)
{
    return LegacyDisplayList::convertToLegacy(list);
}
