#pragma once

#include <QColor>
#include <QString>

class QDataStream;

// The display format of one or more data columns as one record: font,
// colours, width, alignment and number format, a mask of the attributes
// the user changed and, per attribute, whether it has one value over all
// the columns the record describes.
struct ColumnDisplayFormat
{
    // Bits of changeMask. 0x40 is never set; the width has no bit.
    enum ChangeBit : qint32 {
        FamilyChanged = 0x1,
        PointSizeChanged = 0x2,
        BoldChanged = 0x4,
        UnderlineChanged = 0x8,
        ItalicChanged = 0x10,
        AlignmentChanged = 0x20,
        TextColorChanged = 0x80,
        BackgroundChanged = 0x100,
        TypeChanged = 0x200,
        FormatChanged = 0x400,
        DateChanged = 0x800,
        TimeChanged = 0x1000,
        DigitsChanged = 0x2000,
        ThousandsChanged = 0x4000,
        TrailingZerosChanged = 0x8000,
        ApplyNumberFormat = 0x10000   // the column format window's Apply
    };

    // Entries of the type list.
    enum TypeIndex : qint32 { FloatIndex = 0, DoubleIndex = 1, IntegerIndex = 2, DateIndex = 3, TimeIndex = 4, TextIndex = 5 };
    static constexpr int TypeIndexCount = 6;
    static constexpr int FormatIndexCount = 4;
    static constexpr int FlagCount = 17;

    // The font family is the application's general font family.
    ColumnDisplayFormat();
    ColumnDisplayFormat(const ColumnDisplayFormat &) = default;
    ColumnDisplayFormat &operator=(const ColumnDisplayFormat &) = default;

    // All 17 flags, decimalFormatsApply included.
    void setAllDefined(bool value);

    // The type-list entry of a column type (0 float, 1 text, 2 date and
    // time, 3 double, 4 integer) and its shown-as-time flag.
    static int typeIndexFor(int columnType, bool shownAsTime);
    // The column type and the shown-as-time flag of a type-list entry; an
    // entry outside the list stands for Double.
    static int columnTypeForIndex(int typeIndex);
    static bool shownAsTimeForIndex(int typeIndex);
    // The format-list entry of a notation (0 scientific, 1 fixed, 2 general,
    // 3 engineering) and back; unknown values stand for General.
    static int formatIndexFor(int notation);
    static int notationForIndex(int formatIndex);

    // The stored fields only; changeMask and the flags are not compared.
    bool sameValues(const ColumnDisplayFormat &o) const;

    // The tagged record of the stored fields (changeMask and the flags are
    // not stored).
    QDataStream &write(QDataStream &out) const;
    // Reads the record over the stored fields and leaves changeMask and the
    // flags alone. A wrong tag, version or a record cut short throws
    // ZPException and leaves every field as it was.
    QDataStream &read(QDataStream &in);

    QString family;
    qint32 pointSize = 12;
    QColor textColor = Qt::black;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    qint32 width = 90;
    bool alignLeft = false;
    bool alignCenter = false;
    bool alignRight = false;
    QColor backgroundColor = Qt::white;
    qint32 typeIndex = DoubleIndex;
    qint32 formatIndex = 0;   // General
    qint32 dateIndex = 5;
    qint32 timeIndex = 0;
    qint32 digits = 5;
    bool showThousands = false;
    bool showTrailingZeros = false;
    qint32 changeMask = 0;

    // Whether each attribute has one value over the described columns.
    bool familyDefined = true;
    bool sizeDefined = true;
    bool textColorDefined = true;
    bool boldDefined = true;
    bool underlineDefined = true;
    bool italicDefined = true;
    bool widthDefined = true;
    bool alignmentDefined = true;
    bool backgroundDefined = true;
    bool typeDefined = true;
    // Every described column is Float or Double, so the format list
    // applies even when the types differ.
    bool decimalFormatsApply = true;
    bool formatDefined = true;
    bool dateDefined = true;
    bool timeDefined = true;
    bool digitsDefined = true;
    bool thousandsDefined = true;
    bool trailingZerosDefined = true;
};

inline QDataStream &operator<<(QDataStream &out, const ColumnDisplayFormat &format)
{
    return format.write(out);
}

inline QDataStream &operator>>(QDataStream &in, ColumnDisplayFormat &format)
{
    return format.read(in);
}
