#pragma once

#include <QtGlobal>

// Codes of the legacy records and their current equivalents.

// Legacy records hold font sizes as display size x 96 / 72.
int toLegacyFontSize(int size);
int fromLegacyFontSize(int size);

// The eight QuickDraw classic colour constants; any other value (black 33
// among them) takes the last entry.
int quickDrawColorToPaletteIndex(int constant);
int quickDrawColorToFillPattern(int constant);

// Legacy colour codes 1 to 7, and the same map for codes 0 to 6.
int legacyColorToPaletteIndex(int code);
int legacyColorToPaletteIndexZeroBased(int code);
int legacyStyleCodeToCurrent(int code);

// A double narrowed into a legacy integer field: clamped into lo..hi in
// floating point first, so that no value converts out of range; NaN gives
// 0 (or the bound nearest to it when 0 lies outside lo..hi).
int legacyTruncatedInt(double value, int lo, int hi);   // towards zero
int legacyRoundedInt(double value, int lo, int hi);     // qRound: halves upwards
inline qint16 legacyTruncatedInt16(double value) { return qint16(legacyTruncatedInt(value, -32768, 32767)); }
inline qint16 legacyRoundedInt16(double value) { return qint16(legacyRoundedInt(value, -32768, 32767)); }
// A double narrowed into a single-precision field: beyond the float range
// the largest float of its sign (the conversion is undefined there); NaN
// stays NaN.
float legacyFloat(double value);
