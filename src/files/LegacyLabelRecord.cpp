/*
 * Converts text labels between PlotLabel and the stream layouts of the plot documents. Two readers
 * handle the differing headers and share readTextAndRuns for the tail, while the one writer
 * produces the layout that readLegacyTextLabel takes. Bit 0 of the flags decides in both
 * directions whether the tail exists, so flags must be read before the text. Both readers fill a
 * local record and hand it over last.
 */
#include "files/LegacyLabelRecord.h"

#include "core/StreamPrimitives.h"
#include "core/TextHelpers.h"
#include "files/LegacyTextFields.h"
#include "objects/MacTableConversion.h"
#include "plot/PlotLabel.h"
#include "plot/PlotLabelHost.h"

#include <QDataStream>

namespace {

// Switches the stream to little-endian until the guard goes.
class LittleEndianScope
{
public:
    // Takes the order from the stream itself, so whatever the caller had set comes back at the end
    // of the scope.
    explicit LittleEndianScope(QDataStream &stream) : m_stream(stream), m_order(stream.byteOrder())
    {
        m_stream.setByteOrder(QDataStream::LittleEndian);
    }
    ~LittleEndianScope() { m_stream.setByteOrder(m_order); }
    // A copy would put the old order back a second time, perhaps in the middle of another scope.
    LittleEndianScope(const LittleEndianScope &) = delete;
    LittleEndianScope &operator=(const LittleEndianScope &) = delete;

private:
    QDataStream &m_stream;
    QDataStream::ByteOrder m_order;
};

void readTextAndRuns(QDataStream &in, LegacyLabelRecord &r)
{
    r.text.clear();
    r.runs.clear();
    if (!r.hasText())
        return;
    qint32 n = 0;
    in >> n;
    // A failed read leaves n at 0, which without this check would pass for an empty text.
    checkLegacyStream(in);
    r.text = readLegacyBytes(in, n);
    qint32 m = 0;
    in >> m;
    checkLegacyStream(in);
    // m counts bytes, hence the unit of 1; with 10 bytes a run, m = 30 gives three runs.
    checkStreamCount(in, m, 1);
    // One run at a time: a device that cannot tell its size allocates no
    // more than arrives.
    for (int i = 0, count = m / LegacyStyleRun::Bytes; i < count; ++i) {
        LegacyStyleRun run;
        readLegacyStyleRun(in, run);
        r.runs.append(run);
    }
}

} // namespace

LegacyLabelRecord LegacyLabelRecord::fromLabel(const PlotLabel &label, const PlotLabelHost &plot,
                                               const MacFontTable &fonts)
{
    LegacyLabelRecord r;
    r.text = MacTableConversion::encodeCut(label.text.text(), MaxTextBytes);
    // Counts encoded bytes after the cut, not characters; the 2000-byte limit keeps it within
    // qint16.
    r.textLength = qint16(r.text.size());
    for (const ZPStyleRun &run : label.text.runs())
        r.runs.append(LegacyStyleRun::fromStyleRun(run, fonts));
    r.runCount = qint16(qMin(r.runs.size(), 32767));
    r.rotation = label.rotation;
    r.alignment = label.alignment;
    r.kind = label.kind;
    // The writer stores this in a single signed byte, where 200 would wrap to -56; here it becomes
    // 127.
    r.variable = qint16(qBound(-128, int(label.variable), 127));
    r.eraseBackground = label.eraseBackground ? 1 : 0;
    r.flags = label.flags;
    r.position = MacPoint::fromPointF(label.position);
    r.pagePosition = MacPoint::fromPointF(plot.mapPlotToPagePoint(label.position));
    return r;
}

PlotLabel LegacyLabelRecord::toLabel(const MacFontTable &fonts) const
{
    PlotLabel label;
    QString t = decodeWithAppCodec(text);
    normalizeLineEnds(t);
    label.text.clear();
    for (const LegacyStyleRun &legacy : runs) {
        ZPStyleRun run = convertLegacyStyleRun(legacy, fonts);
        // Measured against the decoded and normalised text, so both steps must come first. In a
        // text of 10 characters a start of 12 becomes 10.
        run.start = qBound(0, int(run.start), t.size());
        label.text.appendRun(run);
    }
    label.text.setText(t);
    label.flags = flags;
    label.rotation = rotation;
    label.alignment = alignment;
    label.kind = kind;
    label.variable = variable;
    label.position = position.toPointF();
    label.eraseBackground = eraseBackground != 0;
    return label;
}

QDataStream &readLegacyTextLabel(QDataStream &in, LegacyLabelRecord &record)
{
    LegacyLabelRecord r;
    skipBytes(in, LegacyLabelRecord::ReservedBytes);
    // Read as a signed byte and then widened, so that negative values keep their sign.
    qint8 variable = 0;
    in >> r.textLength >> r.runCount >> r.rotation >> r.alignment >> r.kind >> variable;
    r.variable = variable;
    skipBytes(in, 1);
    in >> r.constant >> r.eraseBackground >> r.flags >> r.position >> r.pagePosition;
    checkLegacyStream(in);
    readTextAndRuns(in, r);
    record = r;
    return in;
}

QDataStream &readLegacyTextLabelLE(QDataStream &in, LegacyLabelRecord &record)
{
    LegacyLabelRecord r;
    skipBytes(in, LegacyLabelRecord::ReservedBytes);
    in >> r.leadWord;
    {
        // Covers just these four words: the lead word before them and the five words after them
        // are in the stream's own order.
        LittleEndianScope little(in);
        in >> r.textLength >> r.runCount >> r.rotation >> r.alignment;
    }
    in >> r.kind >> r.variable >> r.constant >> r.flags >> r.eraseBackground;
    {
        LittleEndianScope little(in);
        in >> r.position >> r.pagePosition;
    }
    checkLegacyStream(in);
    // Both guards are gone by now, so the text length and run bytes are read in the caller's byte
    // order.
    readTextAndRuns(in, r);
    record = r;
    return in;
}

QDataStream &writeLegacyTextLabel(QDataStream &out, const LegacyLabelRecord &record)
{
    writeZeroBytes(out, LegacyLabelRecord::ReservedBytes);
    const bool text = record.hasText();
    // With a text, the counts come from what is written below, whatever the record's own words
    // say; without one, those words pass through unchanged.
    out << (text ? qint16(record.text.size()) : record.textLength)
        << (text ? qint16(record.runs.size()) : record.runCount) << record.rotation << record.alignment
        << record.kind << qint8(record.variable) << qint8(0) << record.constant << record.eraseBackground
        << record.flags << record.position << record.pagePosition;
    if (!text)
        return out;
    out << qint32(record.text.size());
    // Raw bytes, because streaming the QByteArray itself would put a second length in front.
    out.writeRawData(record.text.constData(), record.text.size());
    out << qint32(record.runs.size() * LegacyStyleRun::Bytes);
    for (const LegacyStyleRun &run : record.runs)
        writeLegacyStyleRun(out, run);
    return out;
}
