/*
 * Translates between column properties and the entries of the type and format lists, and stores a
 * display format as a tagged record. The two directions of each translation are separate switches
 * that have to stay inverse to each other. The record is a plain sequence of fields, so write and
 * read depend on the same order, and a new stored field belongs in sameValues as well.
 */
#include "data/ColumnDisplayFormat.h"

#include "core/AppFonts.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "core/AppServices.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnStream.h"
#include "data/NumberFormat.h"

#include <QDataStream>

namespace {

QString generalFontFamily()
{
    return appFont(0).family();
}

} // namespace

// The family is looked up at each construction and kept as a string, so an existing format does
// not follow a later change of the application font.
ColumnDisplayFormat::ColumnDisplayFormat() : family(generalFontFamily()) {}

void ColumnDisplayFormat::setAllDefined(bool value)
{
    familyDefined = value;
    sizeDefined = value;
    textColorDefined = value;
    boldDefined = value;
    underlineDefined = value;
    italicDefined = value;
    widthDefined = value;
    alignmentDefined = value;
    backgroundDefined = value;
    typeDefined = value;
    decimalFormatsApply = value;
    formatDefined = value;
    dateDefined = value;
    timeDefined = value;
    digitsDefined = value;
    thousandsDefined = value;
    trailingZerosDefined = value;
}

int ColumnDisplayFormat::typeIndexFor(int columnType, bool shownAsTime)
{
    switch (columnType) {
    case AbstractDataColumn::FloatType: return FloatIndex;
    case AbstractDataColumn::TextType: return TextIndex;
    // One column type has two list entries, so the flag is needed to choose. Going back takes both
    // columnTypeForIndex and shownAsTimeForIndex: entries 3 and 4 both give TimeType, and only
    // entry 4 sets the flag.
    case AbstractDataColumn::TimeType: return shownAsTime ? TimeIndex : DateIndex;
    case AbstractDataColumn::LongType: return IntegerIndex;
    default: return DoubleIndex;
    }
}

int ColumnDisplayFormat::columnTypeForIndex(int typeIndex)
{
    switch (typeIndex) {
    case FloatIndex: return AbstractDataColumn::FloatType;
    case IntegerIndex: return AbstractDataColumn::LongType;
    case DateIndex:
    case TimeIndex: return AbstractDataColumn::TimeType;
    case TextIndex: return AbstractDataColumn::TextType;
    default: return AbstractDataColumn::DoubleType;
    }
}

bool ColumnDisplayFormat::shownAsTimeForIndex(int typeIndex)
{
    return typeIndex == TimeIndex;
}

// List order differs from the notation codes: Scientific is code 0 but entry 2, and General is
// code 2 but entry 0, while Fixed and Engineering have equal numbers. Passing one for the other
// would therefore swap just those two.
int ColumnDisplayFormat::formatIndexFor(int notation)
{
    switch (notation) {
    case NumberFormat::Scientific: return 2;
    case NumberFormat::Fixed: return 1;
    case NumberFormat::Engineering: return 3;
    default: return 0;
    }
}

int ColumnDisplayFormat::notationForIndex(int formatIndex)
{
    switch (formatIndex) {
    case 1: return NumberFormat::Fixed;
    case 2: return NumberFormat::Scientific;
    case 3: return NumberFormat::Engineering;
    default: return NumberFormat::General;
    }
}

bool ColumnDisplayFormat::sameValues(const ColumnDisplayFormat &o) const
{
    // QColor equality also compares the colour model, so the same shade held as RGB and as HSV
    // counts as different.
    return family == o.family && pointSize == o.pointSize && textColor == o.textColor && bold == o.bold
        && underline == o.underline && italic == o.italic && width == o.width && alignLeft == o.alignLeft
        && alignCenter == o.alignCenter && alignRight == o.alignRight && backgroundColor == o.backgroundColor
        && typeIndex == o.typeIndex && formatIndex == o.formatIndex && dateIndex == o.dateIndex
        && timeIndex == o.timeIndex && digits == o.digits && showThousands == o.showThousands
        && showTrailingZeros == o.showTrailingZeros;
}

QDataStream &ColumnDisplayFormat::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::ColumnDisplayFormat);
    out << family << pointSize << textColor << bold << underline << italic << width << alignLeft << alignCenter
        << alignRight << backgroundColor << typeIndex << formatIndex << dateIndex << timeIndex << digits
        << showThousands << showTrailingZeros;
    return out;
}

QDataStream &ColumnDisplayFormat::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ColumnDisplayFormat);
    // Starting from a copy of this format carries changeMask and the defined flags through the
    // final assignment, as the record does not hold them.
    ColumnDisplayFormat r = *this;
    r.family = ColumnStream::readString(in);
    in >> r.pointSize;
    r.textColor = readColor(in);
    in >> r.bold >> r.underline >> r.italic >> r.width >> r.alignLeft >> r.alignCenter >> r.alignRight;
    r.backgroundColor = readColor(in);
    in >> r.typeIndex >> r.formatIndex >> r.dateIndex
        >> r.timeIndex >> r.digits >> r.showThousands >> r.showTrailingZeros;
    // Checked before the assignment, so a record cut short throws while only the copy has been
    // altered.
    guard.check();
    *this = r;
    return in;
}
