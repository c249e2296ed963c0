#pragma once

#include <QChar>
#include <QString>
#include <QVector>

struct TextImportFormat;

// The little language of the special text format: the title and data format
// strings say item by item how to read a line and which pieces become
// columns. Its characters are the slots of TextImportFormat::formatCodes;
// every comparison goes through them, so the slots are named here.
namespace FormatCodeSlot {
enum : int {
    // Letters in pairs: the lower case one makes a column, the upper case
    // one reads the same piece and drops it.
    Fixed = 0,          // f, F: a fixed number of characters
    Float = 2,          // v
    Double = 4,         // b
    Long = 6,           // l
    Text = 8,           // a
    BlankText = 10,     // t: text that may hold blanks
    DateMdy = 12,       // y
    DateDmy = 14,       // d
    DateYMonthD = 16,   // e
    TimeHms = 18,       // h
    DateTimeYMonthD = 20, // i
    TimeMs = 22,        // m
    DateTimeMdy = 24,   // k
    DateTimeDmy = 26,   // p
    DateYmd = 28,       // q
    DateTimeYmd = 30,   // r
    LastLetterPair = 31,
    SkipDelimiters = 32,  // w
    NextLine = 33,        // c
    SkipCharacter = 34,   // s
    SetDelimiter = 35,    // u followed by the delimiter
    Blank = 36,
    Backslash = 37,
    OpenGroup = 38,
    CloseGroup = 39,
};
}

// One item of an expanded format, as the reader applies it.
struct SpecialFormatItem
{
    enum Kind : quint8 {
        FixedWidth,   // f, F: width characters
        Delimited,    // v b l a y d e h m q and their drops
        DateTime,     // i k p r and their drops: keeps one blank inside
        BlankText,    // t, T
        SkipDelimiters,
        SkipCharacter,
        SetDelimiter,
        NextLine,
        Backslash,
    };
    Kind kind = Delimited;
    bool variable = false;
    // The letter's slot in formatCodes; -1 for items without one.
    qint8 slot = -1;
    // The width of f and F (0..99).
    quint8 width = 0;
    // The delimiter that u sets.
    QChar argument;
};

// What a variable's letter makes of its column.
struct SpecialFormatColumn
{
    qint32 type = 0;       // AbstractDataColumn::Type, float by default
    qint32 code = 1;       // the date code, or the time code when isTime
    bool isTime = false;
};

// The title and data formats, checked and turned into items.
struct CompiledImportFormat
{
    // The per-variable tables hold this many entries; further variables are
    // read and dropped.
    static constexpr int MaxVariables = 1000;

    QVector<SpecialFormatItem> titleItems;
    QVector<SpecialFormatItem> dataItems;
    int titleVariables = 0;
    int dataVariables = 0;
    // The data format's variables, at most MaxVariables of them.
    QVector<SpecialFormatColumn> columns;
    bool titleHasBackslash = false;
    bool dataHasBackslash = false;
};

namespace SpecialTextFormat {
// Expanded formats keep at most this many characters.
constexpr int MaxExpandedLength = 16384;
// A count before a group is 1..MaxCount.
constexpr int MaxCount = 10000;
constexpr int MaxWidth = 99;
// Messages of the format checks (ErrorStrings).
constexpr int TitleFormatMessage = 24;
constexpr int DataFormatMessage = 25;
constexpr int VariableCountsMessage = 26;
}

// The slot of ch in the format's codes, -1 when it is none.
int formatCodeSlot(QChar ch, const TextImportFormat &format);

// The next item of text from position into token; at the end an empty token
// and no error. kind 1 for a variable, 0 for another item, minus the count
// for a group, whose token is the text between its parentheses. True on an
// unknown character, a count before anything but a group, a group that is
// never closed or a u without its character.
bool nextFormatToken(QString &token, int &position, int end, const QString &text, int &kind,
                     const TextImportFormat &format);

// Unfolds the groups of a format, one nesting level a pass, into at most
// MaxExpandedLength characters (whole items and whole group copies; what
// would go past the limit is dropped). True after message 24 (title) or 25
// (data) on a bad format; the string is left as it was then.
bool expandFormatString(QString &text, bool isTitle, const TextImportFormat &format);

// Turns expanded formats into items (the title format only when titles are
// read). The number of data variables, or -1 after message 24, 25 or 26.
int compileImportFormats(const QString &titleFormat, const QString &dataFormat, CompiledImportFormat &compiled,
                         const TextImportFormat &format);
