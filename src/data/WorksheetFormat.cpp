/*
 * Reads how worksheet columns look into a ColumnDisplayFormat, merges the columns of a selection
 * into one such record, and writes changed fields back. A merge keeps the first column's values
 * and clears a Defined flag where another column differs. Writing goes by changeMask instead, so a
 * field whose bit is clear leaves the column as it is. Font, colours, alignment and number format
 * live in each column's info, while widths and heights come from the grid, or from the window
 * defaults when there is none.
 */
#include "data/Worksheet.h"

#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"
#include "data/NumberFormatting.h"
#include "data/DataGridAccess.h"

#include <QFontMetrics>

#include <algorithm>

// Column display formats and sizes: how the fields of a ColumnDisplayFormat
// map onto a column's ColumnInfo, type and width.

namespace {

using CDF = ColumnDisplayFormat;

// The column type a type-list entry writes; entries outside the list write
// Float.
int columnTypeWritten(int typeIndex)
{
    switch (typeIndex) {
    case CDF::FloatIndex: return AbstractDataColumn::FloatType;
    case CDF::DoubleIndex: return AbstractDataColumn::DoubleType;
    case CDF::IntegerIndex: return AbstractDataColumn::LongType;
    // Date and time entries share one storage type; the UseTimeFormat flag set in
    // applyDisplayFormatToColumn tells them apart afterwards.
    case CDF::DateIndex:
    case CDF::TimeIndex: return AbstractDataColumn::TimeType;
    case CDF::TextIndex: return AbstractDataColumn::TextType;
    default: return AbstractDataColumn::FloatType;
    }
}

// The notation a format-list entry writes; entries outside the list write
// Scientific.
int notationWritten(int formatIndex)
{
    switch (formatIndex) {
    case 0: return NumberFormat::General;
    case 1: return NumberFormat::Fixed;
    case 3: return NumberFormat::Engineering;
    // Index 2 ends here too, so Scientific is both a regular entry and the fallback.
    default: return NumberFormat::Scientific;
    }
}

// A ColumnInfo can be passed as the NumberFormat, so callers hand over a column's info directly.
void setFlag(NumberFormat &format, int bit, bool on)
{
    if (on)
        format.setFlags(bit);
    else
        format.clearFlags(bit);
}

// This bit gates the whole number section: without it the type, notation, date, time and digit
// bits of the mask have no effect.
bool isNumberSectionSet(const CDF &format)
{
    return format.changeMask & CDF::ApplyNumberFormat;
}

} // namespace

int Worksheet::columnWidth(int c) const
{
    // The grid gets the index unchecked; the range test below serves only a sheet without a grid.
    if (m_grid)
        return m_grid->columnWidth(c);
    return isValidColumn(c) ? dataWindowDefaults()->columnWidth : 10;
}

int Worksheet::rowHeight(int r) const
{
    if (m_grid)
        return m_grid->rowHeight(r);
    return isValidRow(r) ? dataWindowDefaults()->rowHeight : 5;
}

// Fills the caller's record and returns it. A column that does not exist leaves the record's
// defaults with every field marked defined.
ColumnDisplayFormat &Worksheet::columnDisplayFormat(ColumnDisplayFormat &out, int c) const
{
    out = ColumnDisplayFormat();
    out.setAllDefined(true);
    const DataColumnPtr col = isValidColumn(c) ? m_columns.at(c) : DataColumnPtr();
    if (!col)
        return out;
    const ColumnInfo &info = col->info;
    out.family = info.font.family();
    out.pointSize = info.font.pointSize();
    out.textColor = info.textBrush.color();
    // Writing uses weight 75 for bold and 50 for plain, so a cut at 57 reads both back as they
    // were set.
    out.bold = info.font.weight() > 57;
    // An oblique font reads as italic too, and becomes a true italic if the italic field is then
    // written.
    out.italic = info.font.style() != QFont::StyleNormal;
    out.underline = info.font.underline();
    out.width = columnWidth(c);
    out.alignLeft = info.alignment == ColumnInfo::AlignLeft;
    out.alignRight = info.alignment == ColumnInfo::AlignRight;
    out.alignCenter = info.alignment == ColumnInfo::AlignCentre;
    out.backgroundColor = info.backgroundBrush.color();
    // The type alone cannot tell a date from a time, so the time-format flag goes in with it.
    out.typeIndex = CDF::typeIndexFor(col->type(), info.usesTimeFormat());
    out.formatIndex = CDF::formatIndexFor(info.notation);
    out.dateIndex = info.dateFormat;
    out.timeIndex = info.timeFormat;
    out.digits = info.digits;
    out.showThousands = info.showsThousands();
    out.showTrailingZeros = info.keepsTrailingZeros();
    out.decimalFormatsApply = out.typeIndex == CDF::FloatIndex || out.typeIndex == CDF::DoubleIndex;
    return out;
}

// Each further column is compared with the first one, not with its neighbour. A flag once cleared
// stays cleared, so one differing column is enough.
void Worksheet::selectionDisplayFormat(ColumnDisplayFormat &out) const
{
    const DataTableCellRange selection = selectionRange();
    columnDisplayFormat(out, selection.startColumn);
    if (selection.isSingleCell() || selection.startColumn == selection.endColumn)
        return;
    ColumnDisplayFormat other;
    for (int c = selection.startColumn + 1; c <= selection.endColumn; ++c) {
        columnDisplayFormat(other, c);
        if (other.family != out.family)
            out.familyDefined = false;
        if (other.pointSize != out.pointSize)
            out.sizeDefined = false;
        if (other.textColor != out.textColor)
            out.textColorDefined = false;
        if (other.bold != out.bold)
            out.boldDefined = false;
        if (other.underline != out.underline)
            out.underlineDefined = false;
        if (other.italic != out.italic)
            out.italicDefined = false;
        if (other.width != out.width)
            out.widthDefined = false;
        // The three alignment flags stand for one choice and are therefore judged together.
        if (other.alignLeft != out.alignLeft || other.alignCenter != out.alignCenter
            || other.alignRight != out.alignRight)
            out.alignmentDefined = false;
        if (other.backgroundColor != out.backgroundColor)
            out.backgroundDefined = false;
        // Columns of equal type agree on decimalFormatsApply as well, since it follows from
        // typeIndex, so it is looked at only when the types differ.
        if (other.typeIndex != out.typeIndex) {
            out.typeDefined = false;
            if (!other.decimalFormatsApply)
                out.decimalFormatsApply = false;
        }
        if (other.formatIndex != out.formatIndex)
            out.formatDefined = false;
        if (other.dateIndex != out.dateIndex)
            out.dateDefined = false;
        if (other.timeIndex != out.timeIndex)
            out.timeDefined = false;
        if (other.digits != out.digits)
            out.digitsDefined = false;
        if (other.showThousands != out.showThousands)
            out.thousandsDefined = false;
        if (other.showTrailingZeros != out.showTrailingZeros)
            out.trailingZerosDefined = false;
    }
    // Float beside Double leaves the type undefined, but both take decimals, so digits stay
    // defined if they agree. Float beside Text has no common number format, so these fields become
    // undefined even where their values happen to match.
    if (!out.typeDefined && !out.decimalFormatsApply) {
        out.formatDefined = false;
        out.dateDefined = false;
        out.timeDefined = false;
        out.digitsDefined = false;
    }
}

// Tells beforehand whether applying the format would convert the column, using the same type
// mapping and mask bits as the write. Picking Time for a date column gives false, because both are
// stored as TimeType.
bool Worksheet::formatChangesType(const ColumnDisplayFormat &format, int c) const
{
    if (!isValidColumn(c) || !m_columns.at(c))
        return false;
    if (!isNumberSectionSet(format) || !(format.changeMask & CDF::TypeChanged))
        return false;
    return columnTypeWritten(format.typeIndex) != m_columns.at(c)->type();
}

// Returns true on failure, which only a type conversion can cause; an invalid column is skipped
// and returns false.
bool Worksheet::applyDisplayFormatToColumn(const ColumnDisplayFormat &format, int c)
{
    if (!isValidColumn(c) || !m_columns.at(c))
        return false;
    const int mask = format.changeMask;
    bool failed = false;
    if (mask & CDF::ApplyNumberFormat) {
        if (mask & CDF::TypeChanged) {
            const int type = columnTypeWritten(format.typeIndex);
            if (type != m_columns.at(c)->type()) {
                markModified();
                // A true result means the conversion failed. The remaining fields are still
                // applied to the column that is in place.
                if (convertColumn(m_columns[c], type)) {
                    emit DWinMemoryError();
                    failed = true;
                }
            }
            // The column's actual type is tested as well, so that a failed conversion does not put
            // the time flag on a column of another type.
            const bool asTime =
                format.typeIndex == CDF::TimeIndex && m_columns.at(c)->type() == AbstractDataColumn::TimeType;
            setFlag(m_columns.at(c)->info, NumberFormat::UseTimeFormat, asTime);
        }
        // Fetched only after the conversion, which receives the pointer in m_columns itself and
        // can put another column there; a reference taken earlier could then dangle.
        ColumnInfo &info = m_columns.at(c)->info;
        if (mask & CDF::FormatChanged)
            info.setNotation(notationWritten(format.formatIndex));
        if (mask & CDF::DateChanged)
            info.setDateFormat(format.dateIndex);
        if (mask & CDF::TimeChanged)
            info.setTimeFormat(format.timeIndex);
        if (mask & CDF::DigitsChanged)
            info.setDigits(format.digits);
        if (mask & CDF::ThousandsChanged)
            setFlag(info, NumberFormat::Thousands, format.showThousands);
        if (mask & CDF::TrailingZerosChanged)
            setFlag(info, NumberFormat::TrailingZeros, format.showTrailingZeros);
    }
    // From here on the fields apply whether or not the number section is set.
    ColumnInfo &info = m_columns.at(c)->info;
    if (mask & CDF::BackgroundChanged)
        info.backgroundBrush.setColor(format.backgroundColor);
    if (mask & CDF::TextColorChanged)
        info.textBrush.setColor(format.textColor);
    if (mask & CDF::AlignmentChanged) {
        // Left wins over centre, and right is what remains when neither is set.
        info.alignment = format.alignLeft     ? ColumnInfo::AlignLeft
                         : format.alignCenter ? ColumnInfo::AlignCentre
                                              : ColumnInfo::AlignRight;
    }
    QFont font = info.font;
    if (mask & CDF::ItalicChanged)
        font.setStyle(format.italic ? QFont::StyleItalic : QFont::StyleNormal);
    if (mask & CDF::UnderlineChanged)
        font.setUnderline(format.underline);
    if (mask & CDF::BoldChanged)
        font.setWeight(format.bold ? 75 : 50);
    // QFont accepts only sizes above 0, and reports -1 for a font sized in pixels, so such a value
    // must not be written back.
    if (mask & CDF::PointSizeChanged && format.pointSize > 0)
        font.setPointSize(format.pointSize);
    if (mask & CDF::FamilyChanged)
        font.setFamily(format.family);
    info.font = font;
    return failed;
}

bool Worksheet::applyDisplayFormatToRange(const ColumnDisplayFormat &format, const DataTableCellRange &range)
{
    bool failed = false;
    // The call stands before the "or", so columns after a failed one are still formatted. Swapping
    // the operands would skip them.
    for (int c = range.startColumn; c <= range.endColumn; ++c)
        failed = applyDisplayFormatToColumn(format, c) || failed;
    markModified();
    return failed;
}

// The width needed by the title or the widest shown value, whichever is larger, plus a margin of
// 20. With a title of 48 pixels and a widest value of 63 the result is 83. The flag empty stays
// true when no cell has a value, even though the title still gives a width.
int Worksheet::columnContentWidth(int c, bool &empty) const
{
    empty = true;
    const DataWindowDefaults &defaults = *dataWindowDefaults();
    if (!isValidColumn(c) || !m_columns.at(c))
        return defaults.columnWidth;
    const AbstractDataColumn &col = *m_columns.at(c);
    int widest = QFontMetrics(defaults.columnTitleFont).horizontalAdvance(col.info.name);
    const QFontMetrics metrics(col.info.font);
    const bool text = col.type() == AbstractDataColumn::TextType;
    // Every row is measured, the last one too: a value there is shown like
    // any other.
    const qint16 *status = col.statusWords().constData();
    const int rows = col.rowCount();
    for (int r = 0; r < rows; ++r) {
        // Only the value bit is tested, so masked cells count towards the width.
        if (!(status[r] & AbstractDataColumn::HasValueBit))
            continue;
        // Text is measured as stored, other types as their number format displays them, so a
        // change of digits or notation changes the result.
        const QString shown = text ? col.text(r) : formatColumnValue(col.value(r), col.info, col.type());
        widest = std::max(widest, metrics.horizontalAdvance(shown));
        empty = false;
    }
    return widest + 20;
}

// Changes the default while existing columns keep their widths: these are read first and written
// back after the default is set. Without a grid nothing happens.
void Worksheet::setDefaultColumnWidth(int w)
{
    if (!m_grid)
        return;
    const QVector<int> widths = m_grid->allColumnWidths();
    // Updates are held until the old widths are back, so the default is not shown on existing
    // columns in between.
    m_grid->setUpdatesSuspended(true);
    m_grid->setDefaultColumnWidth(w);
    m_grid->setColumnWidths(widths, 0, false);
    m_grid->setUpdatesSuspended(false);
}

// The same save, set and write back as for column widths, here for the rows.
void Worksheet::setDefaultRowHeight(int h)
{
    if (!m_grid)
        return;
    const QVector<int> heights = m_grid->allRowHeights();
    m_grid->setUpdatesSuspended(true);
    m_grid->setDefaultRowHeight(h);
    m_grid->setRowHeights(heights, 0, false);
    m_grid->setUpdatesSuspended(false);
}
