#pragma once

#include <QByteArray>
#include <QtGlobal>

class QDataStream;

// The two 16-slot tables of older data documents (versions 8 to 13). The
// program only skips their contents; a used slot names a cell whose status
// bits the reader clears.

// Table A: 12 bytes from version 11, 10 bytes (third field int16) before.
struct LegacyCellRecordA
{
    static constexpr int Slots = 16;

    qint8 flags = 0;   // bit value 1: the slot is empty
    qint8 second = 0;
    qint32 third = 0;
    qint16 fourth = 0;
    qint32 fifth = 0;
};

// Table B: 18 bytes from version 11, 16 bytes before.
struct LegacyCellRecordB
{
    static constexpr int Slots = 16;

    qint16 flags = 3;   // bit value 1: the slot is empty
    qint16 second = 0;
    qint32 third = 0;
    qint16 fourth = 0;
    qint32 fifth = 0;
};

// What follows a used table-B slot (532 bytes): read whole, not used.
struct LegacyCellBlock
{
    static constexpr int RawBytes = 512;

    qint16 first = 0;
    qint16 second = 0;
    qint32 values[4] = {};
    QByteArray raw;
};

void readLegacyCellRecordA(QDataStream &in, LegacyCellRecordA &r);
void readLegacyCellRecordAOlder(QDataStream &in, LegacyCellRecordA &r);
void readLegacyCellRecordB(QDataStream &in, LegacyCellRecordB &r);
void readLegacyCellRecordBOlder(QDataStream &in, LegacyCellRecordB &r);
void readLegacyCellBlock(QDataStream &in, LegacyCellBlock &b);

inline bool isEmptyLegacySlot(const LegacyCellRecordA &r) { return r.flags & 1; }
inline bool isEmptyLegacySlot(const LegacyCellRecordB &r) { return r.flags & 1; }
