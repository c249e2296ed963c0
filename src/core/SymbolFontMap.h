#pragma once

#include <QChar>
#include <QHash>

// Text written in the Symbol font's 8-bit encoding, turned into Unicode:
// one entry for each code 0x20-0x7E and 0xA0-0xFE (190 in all).
using SymbolFontMap = QHash<QChar, QChar>;

SymbolFontMap buildSymbolFontMap();
// The mapped character, or the character itself when the map has none.
QChar symbolFontChar(const SymbolFontMap &map, QChar c);
