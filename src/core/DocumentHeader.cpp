/*
 * Writes and reads the fixed block at the front of a native document, with a switch over the kind
 * on either side. The order of fields in writeDocumentHeader and checkDocumentHeader must match,
 * and kindFieldBytes must give the same total, because both take the length of their padding from
 * it. The reader's caller has already taken the int16 file version off the stream, which is why
 * the two sides start from different counts. A new field has to be entered in all three places, or
 * the body is no longer found at byte 512.
 */
#include "core/DocumentHeader.h"

#include "core/StreamFormatInfo.h"
#include "core/StreamPrimitives.h"

#include <QDataStream>
#include <QIODevice>

namespace {

const StreamFormatInfo &formats()
{
    static const StreamFormatInfo info;
    return info;
}

constexpr int ExportOptionsBytes = 59;
constexpr int ExportOptionsVersion1Bytes = 43;
constexpr int ExportOptionsVersion = 2;

// Cuts at the first zero byte, so a text stored with a terminator compares equal to one without.
QByteArray leadingText(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

} // namespace

DocumentHeader::DocumentHeader(DocumentKind kind) : kind(kind), fileVersion(qint16(currentVersion(kind))) {}

QByteArray DocumentHeader::mimeText(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Data:
        return QByteArrayLiteral("corvalumetry/data-file-binary");
    case DocumentKind::Plot:
        return QByteArrayLiteral("corvalumetry/plot-file-binary");
    case DocumentKind::Layout:
        return QByteArrayLiteral("corvalumetry/layout-file-binary");
    case DocumentKind::MacroLibrary:
        return QByteArrayLiteral("corvalumetry/macro-file-binary");
    case DocumentKind::PlotScript:
        return QByteArrayLiteral("corvalumetry/plotscript-file-binary");
    case DocumentKind::Style:
        return QByteArrayLiteral("corvalumetry/style-file-binary");
    case DocumentKind::Preferences:
        return QByteArrayLiteral("corvalumetry/preferences-file-binary");
    case DocumentKind::ColorPalette:
        return QByteArrayLiteral("corvalumetry/plotcolorpalette-file-binary");
    }
    return QByteArray();
}

int DocumentHeader::currentVersion(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Data:
        return 14;
    case DocumentKind::Plot:
        return 23;
    case DocumentKind::Layout:
        return 20;
    case DocumentKind::MacroLibrary:
        return 16;
    case DocumentKind::PlotScript:
        return 4;
    case DocumentKind::Style:
        return 7;
    case DocumentKind::Preferences:
        return 2;
    case DocumentKind::ColorPalette:
        return 1;
    }
    return 0;
}

// Counts from the current flags, so the answer is only right once hasScale and hasExportOptions
// are set. A plot with both takes 1 + 8 + 1 + 1 + 59 = 70 bytes, one with neither takes 3.
int DocumentHeader::kindFieldBytes() const
{
    switch (kind) {
    case DocumentKind::Data:
        return 1 + 4 + 1;
    case DocumentKind::Plot:
        return 1 + (hasScale ? 8 : 0) + 1 + 1 + (hasExportOptions ? ExportOptionsBytes : 0);
    case DocumentKind::Layout:
        return 0;
    case DocumentKind::MacroLibrary:
        return 8;
    case DocumentKind::PlotScript:
        return 1;
    case DocumentKind::Style:
        return 2;
    case DocumentKind::Preferences:
        return 4;
    case DocumentKind::ColorPalette:
        return 1;
    }
    return 0;
}

int writeDocumentHeader(QDataStream &out, const DocumentHeader &header)
{
    out << header.fileVersion;
    if (out.status() != QDataStream::Ok)
        return DocumentResult::WriteFailed;
    const StreamFormatInfo &info = formats();
    out.setVersion(info.writtenStreamVersion);
    const QByteArray mime = DocumentHeader::mimeText(header.kind);
    out << info.magic << qint32(mime.size());
    // Raw bytes, because the length went out just before; streaming the QByteArray would add a
    // second length.
    out.writeRawData(mime.constData(), mime.size());
    out << info.writtenStreamVersion;
    switch (header.kind) {
    case DocumentKind::Data:
        out << header.platformCode << header.noteLength << qint8(0);
        break;
    case DocumentKind::Plot:
        out << qint8(header.hasScale ? 1 : 0);
        if (header.hasScale)
            writeDouble(out, header.scale);
        out << qint8(header.hasToolAttributes ? 1 : 0) << qint8(header.hasExportOptions ? 1 : 0);
        if (header.hasExportOptions)
            writeImageExportOptions(out, header.exportOptions, ExportOptionsVersion);
        break;
    case DocumentKind::Layout:
        break;
    case DocumentKind::MacroLibrary:
        out << header.platformCode;
        // The order of this list is the order in the file and must equal the pointer list in
        // checkDocumentHeader.
        for (bool flag : {header.hasTextFormat, header.hasProgram, header.hasMacros, header.hasLibraryText,
                          header.hasFormulaLines, header.hasFitLibrary})
            out << qint8(flag ? 1 : 0);
        out << qint8(0);
        break;
    case DocumentKind::PlotScript:
        out << qint8(header.hasPlot ? 1 : 0);
        break;
    case DocumentKind::Style:
        out << qint8(header.hasDrawingDefaults ? 1 : 0) << qint8(header.frameFlag ? 1 : 0);
        break;
    case DocumentKind::Preferences:
        out << qint8(1) << qint8(header.dataOnly ? 1 : 0) << qint8(1) << qint8(1);
        break;
    case DocumentKind::ColorPalette:
        out << header.platformCode;
        break;
    }
    // The 14 bytes are file version, magic, text length and stream version, 2 + 4 + 4 + 4. A data
    // document has 6 field bytes and a 29-byte text, so 512 - 14 - 6 - 29 = 463 zeros follow.
    const int pad = DocumentHeader::BlockSize - 14 - header.kindFieldBytes() - mime.size();
    writeZeroBytes(out, pad);
    return DocumentResult::Ok;
}

bool sameMimeText(const QByteArray &a, const QByteArray &b)
{
    return leadingText(a) == leadingText(b);
}

bool checkDocumentHeader(QDataStream &in, DocumentHeader &header)
{
    const StreamFormatInfo &info = formats();
    qint32 magic = 0, length = 0;
    in >> magic >> length;
    // The length is checked before the buffer is allocated, so a damaged value cannot ask for a
    // huge or negative size.
    if (in.status() != QDataStream::Ok || length < 0 || length > DocumentHeader::MaxMimeLength)
        return false;
    const qint64 left = streamBytesLeft(in);
    if (left >= 0 && length > left)
        return false;
    QByteArray mime(length, '\0');
    if (in.readRawData(mime.data(), length) != length)
        return false;
    qint32 streamVersion = 0;
    in >> streamVersion;
    if (in.status() != QDataStream::Ok)
        return false;
    // Compared only after the common fields are read; on a mismatch header is still as the caller
    // gave it.
    if (magic != info.magic || !sameMimeText(mime, DocumentHeader::mimeText(header.kind)))
        return false;
    header.streamVersion = streamVersion;
    // Versions below the first Qt stream format are not formats at all.
    if (streamVersion != in.version() && streamVersion <= info.highestStreamVersion && streamVersion >= 1)
        in.setVersion(streamVersion);

    qint8 b = 0;
    // The export options are taken by their own record's length: version 1
    // is 16 bytes shorter than the version 2 that the field count assumes.
    int exportLengthChange = 0;
    switch (header.kind) {
    case DocumentKind::Data:
        in >> header.platformCode >> header.noteLength >> b;
        break;
    case DocumentKind::Plot:
        in >> b;
        // Only 1 means that a scale follows; for another value no eight bytes are read and the
        // scale becomes 72.
        header.hasScale = b == 1;
        if (header.hasScale)
            header.scale = readDouble(in);
        else
            header.scale = 72.0;
        in >> b;
        header.hasToolAttributes = b == 1;
        in >> b;
        header.hasExportOptions = b == 1;
        if (header.hasExportOptions) {
            // peek leaves the two version bytes in place for readImageExportOptions. They are
            // joined high byte first, so 00 01 gives 1; fewer than two bytes give 0 and leave the
            // pad unchanged.
            const QByteArray head = in.device() ? in.device()->peek(2) : QByteArray();
            const int recordVersion = head.size() == 2 ? (quint8(head[0]) << 8 | quint8(head[1])) : 0;
            if (recordVersion == 1)
                exportLengthChange = ExportOptionsVersion1Bytes - ExportOptionsBytes;
            readImageExportOptions(header.exportOptions, in, ExportOptionsVersion);
        }
        break;
    case DocumentKind::Layout:
        break;
    case DocumentKind::MacroLibrary:
        in >> header.platformCode;
        for (bool *flag : {&header.hasTextFormat, &header.hasProgram, &header.hasMacros, &header.hasLibraryText,
                           &header.hasFormulaLines, &header.hasFitLibrary}) {
            in >> b;
            *flag = b != 0;
        }
        skipBytes(in, 1);
        break;
    case DocumentKind::PlotScript:
        in >> b;
        header.hasPlot = b == 1;
        break;
    case DocumentKind::Style:
        in >> b;
        header.hasDrawingDefaults = b != 0;
        in >> b;
        header.frameFlag = b != 0;
        break;
    case DocumentKind::Preferences:
        in >> b >> b;
        // The second byte is the one kept; the first was overwritten in b, and the last two are
        // skipped.
        header.dataOnly = b != 0;
        skipBytes(in, 2);
        break;
    case DocumentKind::ColorPalette:
        in >> header.platformCode;
        break;
    }
    // 510 is the block without the file version, 12 the magic, length and stream version. The
    // flags just read decide kindFieldBytes, so this must follow the switch. A plot with a scale,
    // a version 1 options record and a 29-byte text skips 510 - 29 - 12 - 70 + 16 = 415 bytes.
    const int pad = 510 - length - 12 - header.kindFieldBytes() - exportLengthChange;
    if (pad > 0)
        skipBytes(in, pad);
    return in.status() == QDataStream::Ok;
}
