/*
 * Turns a byte stream into a style and back. readStyleStream takes the version number, hands the
 * rest to the reader for that version and folds the outcome, damaged records and exhausted memory
 * included, into one answer. Both readers start from the built-in defaults, fill a local copy and
 * assign it to the caller's only at the end, so a document that breaks off halfway leaves the
 * caller's style alone. The writer puts out the fields in the order the version 7 reader takes
 * them; the two must change together.
 */
#include "files/StyleDocument.h"

#include "core/ColorPalette.h"
#include "core/DocumentHeader.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "files/CheckedColor.h"
#include "files/LegacyStyleReader.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Layouts are in page points; anything this far out is damage, and
// every coordinate stays far inside the int range the drawing rounds to.
constexpr double LargestCoordinate = 1.0e6;

// The bytes of one layout record: it has no field of varying length.
qint64 frameGeometryBytes()
{
    // A default layout is written to memory once and its size kept, so the figure follows the
    // stream operator when the record gains a field.
    static const qint64 bytes = [] {
        QByteArray record;
        QDataStream out(&record, QIODevice::WriteOnly);
        out << PlotFrameGeometry();
        return qint64(record.size());
    }();
    return bytes;
}

bool isSoundCoordinate(double v)
{
    return std::isfinite(v) && std::abs(v) <= LargestCoordinate;
}

bool isSoundRect(const QRectF &r)
{
    return isSoundCoordinate(r.x()) && isSoundCoordinate(r.y()) && isSoundCoordinate(r.width())
        && isSoundCoordinate(r.height());
}

bool isSoundPoint(const QPointF &p)
{
    return isSoundCoordinate(p.x()) && isSoundCoordinate(p.y());
}

// A layout whose rectangles, places or widths lie outside any page.
void checkFrameGeometry(const PlotFrameGeometry &g)
{
    const bool sound = isSoundRect(g.innerRect) && isSoundRect(g.pageRect) && isSoundRect(g.canvasRect)
        && isSoundPoint(g.titlePosition) && isSoundPoint(g.xTitlePosition) && isSoundPoint(g.x2TitlePosition)
        && isSoundPoint(g.yTitlePosition) && isSoundPoint(g.y2TitlePosition) && isSoundPoint(g.legendPosition)
        && isSoundPoint(g.secondLegendPosition) && isSoundCoordinate(g.legendWidth)
        && isSoundCoordinate(g.secondLegendWidth);
    if (!sound)
        throwDamagedStream();
}

// The stream's status is tested first, because a count cut off by the end of the file means
// nothing. The size per element then lets the count be held against the bytes left before a loop
// runs on it.
qint32 readCount(QDataStream &in, qint64 bytesPerElement)
{
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    checkStreamCount(in, count, bytesPerElement);
    return count;
}

} // namespace

namespace StyleDocument {

Read readStyleStream(QIODevice *device, StyleContents &contents)
{
    if (!device)
        return Read::Failed;
    QDataStream in(device);
    qint16 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok)
        return Read::Failed;
    if (version == RefusedVersion)
        return Read::Refused;
    try {
        StyleContents read;
        // Versions that no reader takes, such as 2, 3 or 8, leave this true and end as Failed.
        bool failed = true;
        if (version == CurrentVersion)
            failed = readStyleDocument(in, read);
        else if (version >= FirstLegacyVersion && version <= LastLegacyVersion)
            failed = readLegacyStyleDocument(in, read);
        if (failed)
            return Read::Failed;
        contents = read;
        return Read::Ok;
    } catch (const ZPException &) {
        return Read::Failed;
    } catch (const std::bad_alloc &) {
        return Read::Failed;
    }
}

bool readStyleDocument(QDataStream &in, StyleContents &contents)
{
    DocumentHeader header(DocumentKind::Style);
    if (!checkDocumentHeader(in, header))
        return true;
    StyleContents r = StyleContents::defaults();

    // Colours and layouts beyond the application's are read and dropped,
    // so that the settings after them are read where they stand.
    const qint32 colors = readCount(in, CheckedColorBytes);
    for (qint32 i = 0; i < colors; ++i) {
        const QColor c = readCheckedColor(in);
        if (i < r.palette.size())
            r.palette[i] = c;
    }
    const qint32 layouts = readCount(in, frameGeometryBytes());
    PlotFrameDefaults read;
    for (qint32 i = 0; i < layouts; ++i) {
        PlotFrameGeometry g;
        in >> g;
        checkFrameGeometry(g);
        // Files of the first releases stored the canvas 15 points short.
        if (!header.frameFlag)
            g.canvasRect.adjust(0, 0, 15, 15);
        if (i < r.frameGeometries.size())
            read.append(g);
    }
    // Layouts the document lacks keep their built-in form: with 3 read and 5 built in, entries 0
    // to 2 come from the file and 3 and 4 from the defaults. The list thus keeps its built-in
    // length whatever the count in the file was.
    r.frameGeometries = read + r.frameGeometries.mid(read.size());
    in >> r.plotSettings;
    if (header.hasDrawingDefaults) {
        in >> r.drawingAttributes >> r.arrowStyle;
        r.hasDrawingDefaults = true;
        // A number outside the known arrow heads is pulled to the nearest valid one instead of
        // failing the document.
        r.arrowStyle = std::clamp(r.arrowStyle, qint32(0), qint32(PlotSettings::ArrowHeadCount - 1));
    }
    // QDataStream keeps its first error until it is reset, so this one test covers the settings
    // and drawing defaults read above.
    if (in.status() != QDataStream::Ok)
        return true;
    contents = r;
    return false;
}

bool readLegacyStyleDocument(QDataStream &in, StyleContents &contents)
{
    StyleContents r = StyleContents::defaults();
    LegacyStyleReader reader(in, r);
    if (reader.read())
        return true;
    contents = r;
    return false;
}

bool writeStyleDocument(QDataStream &out, const StyleContents &contents)
{
    DocumentHeader header(DocumentKind::Style);
    // The reader takes the attributes and the arrow style only when this flag is set, so it has to
    // agree with the block written at the end.
    header.hasDrawingDefaults = contents.hasDrawingDefaults;
    if (writeDocumentHeader(out, header) != DocumentResult::Ok)
        return true;
    out << qint32(contents.palette.size());
    for (const QColor &c : contents.palette)
        out << c;
    out << qint32(contents.frameGeometries.size());
    for (const PlotFrameGeometry &g : contents.frameGeometries)
        out << g;
    out << contents.plotSettings;
    if (contents.hasDrawingDefaults)
        out << contents.drawingAttributes << contents.arrowStyle;
    return out.status() != QDataStream::Ok;
}

} // namespace StyleDocument
