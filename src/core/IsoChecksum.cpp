#include "core/IsoChecksum.h"

#include <QtEndian>

#include <cstring>

namespace {

// The reflected polynomial 0x1021; table k gives a byte's effect k bytes on.
struct Tables
{
    quint16 t[8][256];
};

constexpr Tables makeTables()
{
    Tables x{};
    for (int i = 0; i < 256; ++i) {
        quint16 c = quint16(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? quint16((c >> 1) ^ 0x8408) : quint16(c >> 1);
        x.t[0][i] = c;
    }
    for (int i = 0; i < 256; ++i)
        for (int k = 1; k < 8; ++k)
            x.t[k][i] = quint16((x.t[k - 1][i] >> 8) ^ x.t[0][x.t[k - 1][i] & 0xff]);
    return x;
}

constexpr Tables kTables = makeTables();

} // namespace

void IsoChecksum::add(const char *data, qint64 length)
{
    const auto &t = kTables.t;
    const uchar *p = reinterpret_cast<const uchar *>(data);
    quint16 c = m_crc;
    while (length >= 8) {
        quint32 lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        lo = qFromLittleEndian(lo) ^ c;
        hi = qFromLittleEndian(hi);
        c = quint16(t[7][lo & 0xff] ^ t[6][(lo >> 8) & 0xff] ^ t[5][(lo >> 16) & 0xff] ^ t[4][lo >> 24]
                    ^ t[3][hi & 0xff] ^ t[2][(hi >> 8) & 0xff] ^ t[1][(hi >> 16) & 0xff] ^ t[0][hi >> 24]);
        p += 8;
        length -= 8;
    }
    while (length-- > 0)
        c = quint16((c >> 8) ^ t[0][(c ^ *p++) & 0xff]);
    m_crc = c;
}
