#pragma once

#include <QtGlobal>

// PackBits, the run-length code of QuickDraw bit and pixel map rows. A
// signed count byte n < 0 repeats the next unit 1 - n times (-128 repeats
// it 129 times); n >= 0 copies the next n + 1 units. The output is exactly
// outSize bytes: each run stops there, bytes still missing stay 0, and a
// run whose units are not all in the input ends the row.
namespace PictPackBits {
// Units of one byte.
void unpackBytes(const uchar *in, int inSize, uchar *out, int outSize);
// Units of a 16-bit word (the count still one byte).
void unpackWords(const uchar *in, int inSize, uchar *out, int outSize);
} // namespace PictPackBits
