#pragma once

#include <QString>
#include <QtGlobal>

// The value encodings of the binary workbooks.

// An RK number: with bit 1 the word shifted right by 2 as a signed
// integer, else the high half of a double whose low half is 0 (the two
// low bits cleared); bit 0 divides by 100. Returns whether the word held
// an integer.
bool decodeRkValue(quint32 rk, double &value);

// count characters: UTF-16LE code units when bit 0 of the option byte is
// set, else single bytes read as Latin-1. The caller makes sure that the
// bytes are there.
QString biffString(const uchar *bytes, quint8 option, int count);

// Characters a body can hold from at on: count, limited to what the
// remaining bytes carry at one or two bytes each.
int biffCharactersWithin(int count, int bytesLeft, bool wide);
