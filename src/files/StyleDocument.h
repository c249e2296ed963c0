#pragma once

#include "files/StyleContents.h"

class QDataStream;
class QIODevice;

// The style document ("yst"): version 7 behind the common document header
// with the palette, the frame layouts, the plot settings record and the
// drawing defaults; versions 4 to 6 in the older big-endian layout, a
// 512-byte flag header and legacy records converted on reading. Version 7
// is written; version 1 is known and refused. The readers fill a fresh
// StyleContents and answer true on failure; every count is checked against
// the bytes left, every skip stays inside the file. They throw ZPException
// for a damaged record, which readStyleStream turns into a failure.
namespace StyleDocument {

constexpr int RefusedVersion = 1;
constexpr int FirstLegacyVersion = 4;
constexpr int LastLegacyVersion = 6;
constexpr int CurrentVersion = 7;

enum class Read {
    Ok,
    // Not a style document, another version or a damaged one.
    Failed,
    // Version 1, which this program does not read.
    Refused
};

// Reads a whole document from the device; contents are set only when the
// answer is Ok.
Read readStyleStream(QIODevice *device, StyleContents &contents);
// Version 7, after the file version.
bool readStyleDocument(QDataStream &in, StyleContents &contents);
// Versions 4 to 6, after the file version.
bool readLegacyStyleDocument(QDataStream &in, StyleContents &contents);
// Version 7 with the drawing defaults; true on failure.
bool writeStyleDocument(QDataStream &out, const StyleContents &contents);

} // namespace StyleDocument
