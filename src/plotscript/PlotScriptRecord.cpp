/*
 * Resets, compares and streams the record of a plot script: its settings, texts and data
 * selections. write() and read() handle the fields in the same order, so a change to one needs the
 * same change in the other. Lists are stored as a 32-bit count followed by their elements, and
 * each count is checked on reading before any element is. read() fills a separate record and hands
 * it over only at the end, so a damaged stream leaves the target unchanged.
 */
#include "plotscript/PlotScriptRecord.h"

#include "core/AppServices.h"
#include "core/PictureFileExport.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"

#include <QDataStream>

namespace ScriptSaveFormat {

// Both document formats give the same kind, so the result no longer tells whether data is
// included. An unknown format gives -1.
int fileKindOf(int saveFormat)
{
    switch (saveFormat) {
    case WithData:
    case WithoutData: return PlotDocumentKind;
    case Bmp: return BmpPictureCode;
    case Jpeg: return JpegPictureCode;
    case Tiff: return TiffPictureCode;
    case Png: return PngPictureCode;
    case Wmf: return WmfPictureCode;
    case Emf: return EmfPictureCode;
    case Svg: return SvgPictureCode;
    case Pdf: return PdfPictureCode;
    default: return -1;
    }
}

} // namespace ScriptSaveFormat

namespace {

// The fewest bytes one element of a list can take on the stream: a
// string's length word, a selection's tag, version and count.
constexpr qint64 StringBytes = 4;
constexpr qint64 SelectionBytes = PlotDataSelection::HeaderBytes;

// ErrorStrings of a script grown beyond what its document holds.
constexpr int TooManyGroupsMessage = 171;
constexpr int TooManyTextsMessage = 172;

bool sameSelection(const PlotDataSelection &a, const PlotDataSelection &b)
{
    // Equal counts are required first, since the loop indexes both lists by the same number.
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i) {
        const PlotDataSelectionEntry &x = a.entries[i];
        const PlotDataSelectionEntry &y = b.entries[i];
        if (x.dataWindowId != y.dataWindowId || x.columnCount != y.columnCount || x.columns != y.columns
            || x.firstRow != y.firstRow || x.lastRow != y.lastRow || x.firstColumn != y.firstColumn
            || x.lastColumn != y.lastColumn || x.rangeFromSelection != y.rangeFromSelection
            || x.secondWindowId != y.secondWindowId || x.groupWord != y.groupWord
            || x.columnFlags != y.columnFlags)
            return false;
    }
    return true;
}

qint32 readCount(QDataStream &in, qint64 bytesPerElement, qint64 limit)
{
    qint32 n = 0;
    in >> n;
    // The status is tested before the count is used: a failed read leaves 0, which would otherwise
    // pass for an empty list.
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    // The smallest element size relates the count to the stream's length: ten strings take at
    // least 40 bytes.
    checkStreamCount(in, n, bytesPerElement, limit);
    return n;
}

void readStrings(QDataStream &in, QVector<QString> &list)
{
    const qint32 n = readCount(in, StringBytes, PlotScriptRecord::MaxTexts);
    // Reserving by a number from the stream relies on readCount() having checked it.
    list.reserve(n);
    for (qint32 i = 0; i < n; ++i) {
        list.append(ColumnStream::readString(in));
        if (in.status() != QDataStream::Ok)
            throwDamagedStream();
    }
}

// An empty text is written as length 0, never as the null form, so that a
// cleared and a never-set text give the same bytes.
void writeString(QDataStream &out, const QString &text)
{
    // QDataStream writes a null QString with the length word 0xFFFFFFFF, an empty one with 0.
    if (text.isEmpty())
        out << quint32(0);
    else
        out << text;
}

void writeStrings(QDataStream &out, const QVector<QString> &list)
{
    out << qint32(list.size());
    for (const QString &s : list)
        writeString(out, s);
}

} // namespace

// These are the limits read() applies to its counts, so a record that fits can pass them when read
// back. write() does not test them itself.
bool PlotScriptRecord::fitsDocument() const
{
    return groups.size() <= MaxGroups && titles.size() <= MaxTexts && legends.size() <= MaxTexts;
}

// The constant true lets a caller show the message and refuse in a single return statement.
// refuseTextBeyondLimit() works the same way for titles and legends.
bool PlotScriptRecord::refuseGroupBeyondLimit()
{
    showErrorMessageArg(TooManyGroupsMessage, QString::number(MaxGroups));
    return true;
}

bool PlotScriptRecord::refuseTextBeyondLimit()
{
    showErrorMessageArg(TooManyTextsMessage, QString::number(MaxTexts));
    return true;
}

// The two -1 values differ from the 0 of printOption; the parser replaces templateValue with 1 for
// a script statement.
void PlotScriptRecord::resetToDefaults()
{
    autoPrint = false;
    autoSave = false;
    templateIsPlot = false;
    saveFormat = ScriptSaveFormat::WithData;
    printOption = 0;
    templateValue = -1;
    templateWindowId = -1;
    prefix.clear();
    titles.clear();
    legends.clear();
    groups.clear();
}

bool PlotScriptRecord::operator==(const PlotScriptRecord &o) const
{
    // The cheap fields and the number of groups come first; the equal group count is also what
    // makes the indexing below valid. The order of titles, legends and groups counts.
    if (autoPrint != o.autoPrint || autoSave != o.autoSave || templateIsPlot != o.templateIsPlot
        || saveFormat != o.saveFormat || printOption != o.printOption || templateValue != o.templateValue
        || templateWindowId != o.templateWindowId || prefix != o.prefix || titles != o.titles
        || legends != o.legends || groups.size() != o.groups.size())
        return false;
    for (int i = 0; i < groups.size(); ++i) {
        if (!sameSelection(groups.at(i), o.groups.at(i)))
            return false;
    }
    return true;
}

QDataStream &PlotScriptRecord::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotScriptRecord);
    out << autoPrint << autoSave << templateIsPlot << saveFormat << printOption << templateValue
        << templateWindowId;
    writeString(out, prefix);
    writeStrings(out, titles);
    writeStrings(out, legends);
    out << qint32(groups.size());
    for (const PlotDataSelection &g : groups)
        g.write(out);
    return out;
}

QDataStream &PlotScriptRecord::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PlotScriptRecord);
    // Everything is read into this local record, so an exception on the way leaves the object as
    // it was.
    PlotScriptRecord r;
    in >> r.autoPrint >> r.autoSave >> r.templateIsPlot >> r.saveFormat >> r.printOption >> r.templateValue
        >> r.templateWindowId;
    // Stops before the texts and lists if the fixed part was cut short.
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    r.prefix = ColumnStream::readString(in);
    readStrings(in, r.titles);
    readStrings(in, r.legends);
    const qint32 n = readCount(in, SelectionBytes, MaxGroups);
    for (qint32 i = 0; i < n; ++i) {
        PlotDataSelection group;
        group.read(in);
        r.groups.append(group);
    }
    // The last check has to precede the assignment, as the groups are read without a status test
    // of their own in the loop.
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const PlotScriptRecord &record)
{
    return record.write(out);
}

QDataStream &operator>>(QDataStream &in, PlotScriptRecord &record)
{
    return record.read(in);
}
