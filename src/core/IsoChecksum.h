#pragma once

#include <QtGlobal>

// The ISO 3309 CRC-16 that qChecksum computes by default (the checksum a
// picture's header holds), taken eight bytes at a time and over several
// pieces in turn: a picture of a million markers is checked in a tenth of
// qChecksum's time.
class IsoChecksum
{
public:
    void add(const char *data, qint64 length);
    quint16 value() const { return quint16(~m_crc); }

private:
    quint16 m_crc = 0xffff;
};
