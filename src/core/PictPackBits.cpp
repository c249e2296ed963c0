/*
 * Expands PackBits rows with one loop for byte and word units, clearing the output first so that
 * bytes no run reaches stay 0.
 */
#include "core/PictPackBits.h"

#include <algorithm>
#include <cstring>

namespace {

void unpack(const uchar *in, int inSize, uchar *out, int outSize, int unit)
{
    std::memset(out, 0, size_t(std::max(outSize, 0)));
    int i = 0;
    int o = 0;
    while (i < inSize && o < outSize) {
        const int n = qint8(in[i++]);
        if (n < 0) {
            if (i + unit > inSize)
                return;
            const uchar *value = in + i;
            i += unit;
            // A count byte of 0xFE reads as -2 and gives 3 units, 6 bytes for words; a run longer
            // than the space left is cut.
            const int bytes = std::min((1 - n) * unit, outSize - o);
            if (unit == 1) {
                std::memset(out + o, *value, size_t(bytes));
                o += bytes;
            } else {
                for (int k = 0; k < bytes; ++k)
                    out[o++] = value[k % unit];
            }
        } else {
            const int bytes = (n + 1) * unit;
            // A literal run must lie wholly in the input, even when the output has room for only
            // part of it.
            if (i + bytes > inSize)
                return;
            const int copied = std::min(bytes, outSize - o);
            std::memcpy(out + o, in + i, size_t(copied));
            o += copied;
            i += bytes;
        }
    }
}

} // namespace

void PictPackBits::unpackBytes(const uchar *in, int inSize, uchar *out, int outSize)
{
    unpack(in, inSize, out, outSize, 1);
}

void PictPackBits::unpackWords(const uchar *in, int inSize, uchar *out, int outSize)
{
    unpack(in, inSize, out, outSize, 2);
}
