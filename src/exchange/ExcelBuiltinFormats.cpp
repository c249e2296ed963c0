/*
 * Maps built-in format ids to the column kind, code, digits and flags that an import applies. The
 * table is constant and is handed out by reference.
 */
#include "exchange/ExcelBuiltinFormats.h"

namespace {

constexpr qint32 Text = AbstractDataColumn::TextType;
constexpr qint32 Date = AbstractDataColumn::TimeType;
constexpr qint32 Double = AbstractDataColumn::DoubleType;
constexpr qint16 Scientific = NumberFormat::Scientific;
constexpr qint16 Fixed = NumberFormat::Fixed;
constexpr qint16 General = NumberFormat::General;
constexpr qint16 Thousands = NumberFormat::Thousands;
// This flag tells the two meanings of a code apart: ids 14 and 18 both carry code 1, a date code
// in the first and a time code in the second.
constexpr qint16 Time = NumberFormat::UseTimeFormat;
// Used as digits, this becomes 7 when applied, as for id 0.
constexpr qint16 Any = ExcelFormatEntry::NotGiven;
// Time code 1: H:M:S.S.
constexpr qint16 HMS = 1;

} // namespace

// id, {kind, code, digits, flags}, xlsx only. Date codes: 0 month/day/y,
// 1 m/d/y, 2 d-month-y, 5 m/d/y H:M:S.
const QVector<ExcelBuiltinFormat> &excelBuiltinFormats()
{
    // Built at the first call and kept until the program ends, so the reference stays valid. Ids
    // have gaps, so an entry must be found by its id and not by its position: id 9 is at index 5.
    static const QVector<ExcelBuiltinFormat> table = {
        {0, {Double, General, Any, 0}, false},
        {1, {Double, Fixed, 0, 0}, false},
        {2, {Double, Fixed, 2, 0}, false},
        {3, {Double, Fixed, 0, Thousands}, false},
        {4, {Double, Fixed, 2, Thousands}, false},
        {9, {Double, Fixed, 2, 0}, false},
        {10, {Double, Fixed, 4, 0}, false},
        {11, {Double, Scientific, 3, 0}, false},
        {14, {Date, 1, Any, 0}, false},
        {15, {Date, 2, Any, 0}, false},
        {16, {Date, 2, Any, 0}, false},
        {17, {Date, 0, Any, 0}, false},
        {18, {Date, HMS, Any, Time}, false},
        {19, {Date, HMS, Any, Time}, false},
        {20, {Date, HMS, Any, Time}, false},
        {21, {Date, HMS, Any, Time}, false},
        {22, {Date, 5, Any, 0}, false},
        {37, {Double, Fixed, 0, Thousands}, true},
        {38, {Double, Fixed, 0, Thousands}, true},
        {39, {Double, Fixed, 2, Thousands}, true},
        {40, {Double, Fixed, 2, Thousands}, true},
        {45, {Date, HMS, Any, Time}, false},
        {46, {Date, HMS, Any, Time}, false},
        {47, {Date, HMS, Any, Time}, false},
        {48, {Double, Scientific, 2, 0}, true},
        {49, {Text, 0, Any, 0}, true},
    };
    return table;
}
