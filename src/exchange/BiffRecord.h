#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <cstring>

class QIODevice;

// One record of a binary workbook as read: its type and the body bytes
// that were really there. Every field is read through the checks below,
// so a record shorter than a handler's offsets is told apart before any
// byte past its body is touched. All fields are little-endian.
struct BiffRecord
{
    int type = -1;
    int length = 0;
    const uchar *body = nullptr;

    // Whether the body holds n bytes from its start.
    bool has(int n) const { return n >= 0 && n <= length; }
    quint8 u8(int at) const { return body[at]; }
    quint16 u16(int at) const { return qFromLittleEndian<quint16>(body + at); }
    quint32 u32(int at) const { return qFromLittleEndian<quint32>(body + at); }
    double f64(int at) const
    {
        const quint64 bits = qFromLittleEndian<quint64>(body + at);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Bytes left in the body from at (0 past its end).
    int bytesFrom(int at) const { return at < length ? length - at : 0; }
};

// One record of a stand-alone worksheet file: a 16-bit type, a 16-bit
// length and the body, into buffer (bufferSize bytes, the header's four
// included). True on failure: the file ends before a header, a body does
// not fit, or the device fails. A body cut short by the end of the file is
// kept as far as it goes; record.length is what was read.
bool readLegacyBiffRecord(QIODevice *device, uchar *buffer, int bufferSize, BiffRecord &record);
