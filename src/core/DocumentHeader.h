#pragma once

#include "core/ImageExportOptions.h"

#include <QByteArray>
#include <QString>

class QDataStream;

// The kinds of native document that start with the common 512-byte block.
enum class DocumentKind {
    Data,
    Plot,
    Layout,
    MacroLibrary,
    PlotScript,
    Style,
    Preferences,
    ColorPalette
};

// The results of document readers and writers, by ErrorStrings number.
namespace DocumentResult {
enum : int {
    Ok = 0,
    Unreadable = 12,
    WriteFailed = 13,
    CannotOpen = 14,
    VersionOutOfRange = 16,
    AlreadyReported = 18
};
}

// The 512-byte block every current native document begins with: the int16
// file version, the magic, the kind's MIME text, the stream version, the
// kind's own fields and zero bytes up to byte 512, where the body starts.
// Only the fields of the header's kind are written or read.
struct DocumentHeader
{
    static constexpr int BlockSize = 512;
    // The longest MIME text that leaves room for the fixed fields.
    static constexpr int MaxMimeLength = BlockSize - 2 - 4 - 4 - 4;
    static constexpr qint8 OwnPlatformCode = 3;

    explicit DocumentHeader(DocumentKind kind = DocumentKind::Data);

    static QByteArray mimeText(DocumentKind kind);
    // The file version this program writes for the kind.
    static int currentVersion(DocumentKind kind);
    // The bytes the kind's fields take with the header's flags.
    int kindFieldBytes() const;

    DocumentKind kind;
    qint16 fileVersion;
    // Data, macro library and colour palette.
    qint8 platformCode = OwnPlatformCode;
    // Data: the posted note's length in characters; 0 means no note follows.
    qint32 noteLength = 0;
    // Plot.
    bool hasScale = true;
    double scale = 72.0;
    bool hasToolAttributes = true;
    bool hasExportOptions = true;
    ImageExportOptions exportOptions;
    // Plot script: a plot document follows the script record.
    bool hasPlot = false;
    // Macro library: which parts follow the header, in this order (a text
    // import format that is read and dropped, the calculator's program, the
    // macros, the formula library text, the Formula Entry lines, the fits).
    bool hasTextFormat = false;
    bool hasProgram = true;
    bool hasMacros = true;
    bool hasLibraryText = true;
    bool hasFormulaLines = true;
    bool hasFitLibrary = true;
    // Style: the drawing defaults follow the body; frame geometries whose
    // third rectangle is already the grown one (a 0 makes the reader grow
    // it by 15 at its right and bottom).
    bool hasDrawingDefaults = true;
    bool frameFlag = true;
    // Preferences: the "Data Only" setting of the macro results view.
    bool dataOnly = false;
    // What a reader found; not written.
    qint32 streamVersion = 0;
};

// Writes the header's file version, then (when the stream is still sound)
// sets the stream to the written stream version and writes the rest of the
// block. Answers DocumentResult::WriteFailed when the file version could not
// be written (nothing further is written), else Ok; a later failure shows
// in the stream's status.
int writeDocumentHeader(QDataStream &out, const DocumentHeader &header);

// Reads the block after the file version, which the caller has read and
// range-checked: magic, MIME text, stream version (adopted when it is not
// above the highest a reader takes), the kind's fields into header, then
// the pad up to byte 512. Answers whether the magic and the MIME text
// match; a MIME length outside 0 .. MaxMimeLength, or longer than what the
// stream holds, does not match and reads no text. Throws ZPException when
// a kind record inside the block cannot be read.
bool checkDocumentHeader(QDataStream &in, DocumentHeader &header);

// The two MIME texts compared as the header compares them: each up to its
// first zero byte, then byte for byte.
bool sameMimeText(const QByteArray &a, const QByteArray &b);
