/*
 * Holds the text import settings: their defaults, the shared working record and its stored form.
 * Encodings come from a codec list and are not stored, so a read keeps those of the record it is
 * given. Writing and reading must name the fields in the same order, because the stream carries no
 * field names.
 */
#include "core/TextImportFormat.h"

#include "core/AppRecord.h"
#include "core/RecordTags.h"
#include "core/TextCodecList.h"

#include <QDataStream>

namespace {

constexpr char FormatCodes[] = "fFvVbBlLaAtTyYdDeEhHiImMkKpPqQrRwcsu \\()";
// One is taken off for the terminating NUL. fillFormatCodes copies exactly this many characters,
// so string and array must agree in length.
static_assert(sizeof(FormatCodes) - 1 == TextImportFormat::FormatCodeCount, "forty format codes");

void fillFormatCodes(QChar *codes)
{
    for (int i = 0; i < TextImportFormat::FormatCodeCount; ++i)
        codes[i] = QLatin1Char(FormatCodes[i]);
}

} // namespace

TextImportFormat::TextImportFormat()
{
    fillFormatCodes(formatCodes);
}

void TextImportFormat::resetToDefaults(const TextCodecList *codecs)
{
    if (!codecs)
        codecs = TextCodecList::applicationList();
    readTitles = true;
    delimiterKind = 0;
    linesSkipped = 0;
    delimiterCount = 0;
    otherDelimiter = QLatin1Char('@');
    defaultImportEncoding = codecs ? codecs->systemIndex() : -1;
    importEncoding = defaultImportEncoding;
    exportEncoding = codecs ? codecs->defaultIndex() : -1;
    titleFormat = QStringLiteral("a");
    dataFormat = QStringLiteral("v");
    fillFormatCodes(formatCodes);
}

TextImportFormat &appTextImportFormat()
{
    if (AppRecord<TextImportFormat>::isLent())
        return AppRecord<TextImportFormat>::get();
    // Set up once, on the first call that finds no lent record, with the encodings of the list
    // registered at that moment; a list registered later does not change it.
    static TextImportFormat own = [] {
        TextImportFormat format;
        format.resetToDefaults();
        return format;
    }();
    return own;
}

void writeTextImportFormat(QDataStream &out, const TextImportFormat &format)
{
    writeRecordHeader(out, RecordTags::TextImportFormat);
    out << format.readTitles << format.linesSkipped << format.delimiterKind << format.delimiterCount
        << format.otherDelimiter << format.titleFormat << format.dataFormat;
}

void readTextImportFormat(QDataStream &in, TextImportFormat &format)
{
    readRecordHeader(in, RecordTags::TextImportFormat);
    // Reading into a copy keeps the unstored members and leaves format untouched if the stream
    // fails halfway.
    TextImportFormat read = format;
    in >> read.readTitles >> read.linesSkipped >> read.delimiterKind >> read.delimiterCount
       >> read.otherDelimiter >> read.titleFormat >> read.dataFormat;
    if (in.status() == QDataStream::Ok)
        format = read;
}
