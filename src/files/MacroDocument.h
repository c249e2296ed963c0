#pragma once

#include "files/MacroLibraryContents.h"

class QDataStream;
class QIODevice;

// The macro library document ("eqn"): versions 11 to 14 in the older
// big-endian layout with its byte code converted on reading, 15 and 16
// behind the common document header with tagged records; version 16 is
// written. The readers fill a MacroLibraryContents and answer true on
// failure; every count and length is checked against its limit and the
// bytes left before it is used. They throw ZPException for a damaged
// record, which readMacroStream turns into a failure.
namespace MacroDocument {

constexpr int FirstVersion = 11;
constexpr int FirstTaggedVersion = 15;
constexpr int CurrentVersion = 16;

// Reads a whole document from the device; true on failure (a version
// outside 11 to 16 too), contents then undefined.
bool readMacroStream(QIODevice *device, MacroLibraryContents &contents);
// Versions 15 and 16, after the file version.
bool readMacroDocument(QDataStream &in, int version, MacroLibraryContents &contents);
// Versions 11 to 14, after the file version.
bool readLegacyMacroDocument(QDataStream &in, int version, MacroLibraryContents &contents);
// Version 16 with every part; true on failure.
bool writeMacroDocument(QDataStream &out, const MacroLibraryContents &contents);

} // namespace MacroDocument
