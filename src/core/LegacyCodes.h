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
