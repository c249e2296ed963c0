#pragma once

#include "core/MacRGBColor.h"

#include <QVector>

class QDataStream;

// One entry of a QuickDraw colour table (8 bytes): int16 value, then the
// colour.
struct MacColorSpec
{
    qint16 value = 0;
    MacRGBColor rgb;

    bool operator==(const MacColorSpec &o) const { return value == o.value && rgb == o.rgb; }
};

// A QuickDraw colour table: int32 seed, int16 flags, int16 size, then
// size + 1 entries. The empty table has seed, flags and size 0 and no
// entries.
struct MacColorTable
{
    static constexpr int HeaderBytes = 8;
    static constexpr int EntryBytes = 8;

    qint32 seed = 0;
    qint16 flags = 0;
    qint16 size = 0;
    QVector<MacColorSpec> entries;

    // The stream's size + 1 entries (none for a size below 0); false, with
    // the stream marked ReadCorruptData and no entries, when they cannot all
    // be on the stream. Nothing is allocated before that check.
    bool read(QDataStream &in);
    // The header and the entries held (size written as entries - 1).
    void write(QDataStream &out) const;
};
