#include "datawindow/StagedColumns.h"

#include "data/DateTimeRecogniser.h"
#include "data/NumberFormatting.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"

#include <cmath>

namespace {

// True when every value of the column is a whole number that an integer
// column holds. Values that are not numbers are left out: an integer column
// shows them as empty cells, as a double one does.
bool holdsOnlyIntegers(const AbstractDataColumn &column)
{
    for (int r = 0; r < column.rowCount(); ++r) {
        if (!column.hasValue(r))
            continue;
        const double v = column.value(r);
        if (std::isnan(v))
            continue;
        if (!(v > -2147483648.0 && v <= 2147483647.0) || std::trunc(v) != v)
            return false;
    }
    return true;
}

} // namespace

StagedColumns::~StagedColumns()
{
    giveBackAll();
}

bool StagedColumns::create(int count, int rows, const QVector<DataColumnPtr> &lenders)
{
    giveBackAll();
    m_columns.clear();
    m_columns.resize(count);
    m_rows = rows;
    for (int k = 0; k < count; ++k) {
        Column &s = m_columns[size_t(k)];
        const DataColumnPtr lender = lenders.value(k);
        if (lender && lender->rowCount() >= rows) {
            const DataColumnPtr cells = createUntitledColumn(lender->type(), 0);
            if (cells && !cells->takeCells(*lender)) {
                s.column = cells;
                s.lender = lender;
                continue;
            }
        }
        s.column = createUntitledColumn(AbstractDataColumn::FloatType, rows);
        if (!s.column || s.column->rowCount() != rows) {
            giveBackAll();
            m_columns.clear();
            return true;
        }
    }
    return false;
}

void StagedColumns::giveBack(Column &s)
{
    if (!s.lender)
        return;
    (void)s.lender->takeCells(*s.column);
    s.lender.reset();
    s.doubles = nullptr;
    s.floats = nullptr;
    s.status = nullptr;
    s.givenBack = true;
}

void StagedColumns::giveBackAll()
{
    for (Column &s : m_columns)
        giveBack(s);
}

void StagedColumns::cutFieldText(QString &text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (text.size() > MaxFieldText) {
        int n = MaxFieldText;
        // Half a character would be no character at all.
        if (text.at(n - 1).isHighSurrogate())
            --n;
        text.truncate(n);
    }
}

bool StagedColumns::setColumnType(int k, int type, int code, bool isTime)
{
    Column &s = m_columns[k];
    if (s.lender && type != s.column->type()) {
        // Cells of its own, as a column that never borrowed has.
        const DataColumnPtr lender = s.lender;
        DataColumnPtr own = s.decided ? s.column->clone() : createUntitledColumn(AbstractDataColumn::FloatType, m_rows);
        if (own)
            own->info = s.column->info;
        giveBack(s);
        s.givenBack = false;
        if (s.decided)
            lender->clearRows(0, -1);
        if (!own || own->rowCount() < m_rows)
            return true;
        s.column = own;
    }
    if (Worksheet::convertColumn(s.column, type))
        return true;
    if (type == AbstractDataColumn::TimeType) {
        if (isTime) {
            s.column->info.setTimeFormat(code);
            s.column->info.setFlags(NumberFormat::UseTimeFormat);
        } else {
            s.column->info.setDateFormat(code);
            s.column->info.clearFlags(NumberFormat::UseTimeFormat);
        }
    }
    s.decided = true;
    s.type = type;
    s.format = s.column->info;
    // The types parseColumnValue reads as general numbers.
    const NumberChars c = numberChars();
    s.asciiNumbers = type != AbstractDataColumn::TextType && type != AbstractDataColumn::TimeType
                     && type != AbstractDataColumn::LongType && !c.useComma && standardAsciiNumbers(c);
    s.doubles = nullptr;
    s.floats = nullptr;
    s.status = nullptr;
    if (s.asciiNumbers) {
        if (auto *d = dynamic_cast<DoubleDataColumn *>(s.column.data()))
            s.doubles = d->values();
        else if (auto *f = dynamic_cast<FloatDataColumn *>(s.column.data()))
            s.floats = f->values();
        if (s.doubles || s.floats)
            s.status = s.column->statusData();
    }
    return false;
}

bool StagedColumns::store(int k, int row, QString field, int targetType)
{
    Column &s = m_columns[k];
    if (!s.decided) {
        int code = 0;
        bool isTime = false;
        int type = recognizeDateText(field, code, isTime);
        if (targetType == AbstractDataColumn::TextType)
            type = AbstractDataColumn::TextType;
        else if (type == AbstractDataColumn::FloatType
                 && (targetType == AbstractDataColumn::DoubleType || targetType == AbstractDataColumn::LongType))
            type = AbstractDataColumn::DoubleType;   // a float would round what the target keeps
        if (setColumnType(k, type, code, isTime))
            return true;
    }
    if (s.type == AbstractDataColumn::TextType) {
        // A deep copy: the field may be raw data over the caller's line.
        QString text(field.constData(), field.size());
        if (m_cutTexts)
            cutFieldText(text);
        s.column->setText(row, text);
    } else {
        s.column->setValue(row, parseColumnValue(std::move(field), s.format, s.type));
    }
    s.column->setHasValue(row);
    return false;
}

bool StagedColumns::storeAsciiField(int k, int row, const char *field, int size, int targetType)
{
    Column &s = m_columns[size_t(k)];
    double value = 0;
    if (s.asciiNumbers && parsePlainAsciiNumber(field, size, value)) {
        s.column->setValue(row, value);
        s.column->setHasValue(row);
        return false;
    }
    return store(k, row, QString::fromLatin1(field, size), targetType);
}

bool StagedColumns::place(DataWindow &window, int startRow, int startColumn, bool withTitles)
{
    // The borrowed cells go back first: every column of the window is
    // whole again before any of them changes. They need no copy.
    giveBackAll();
    const Worksheet &sheet = *window.worksheet();
    for (int k = 0; k < count() && sheet.isValidColumn(startColumn + k); ++k) {
        const int j = startColumn + k;
        const Column &s = m_columns.at(size_t(k));
        // A column no value typed is a float one, whatever cells it borrowed.
        const int stagedType = s.decided ? s.column->type() : int(AbstractDataColumn::FloatType);
        const int targetType = sheet.columnType(j);
        // Numbers for an integer column are read as doubles; whole ones keep
        // the column integer, any fraction widens it.
        const bool whole = stagedType == AbstractDataColumn::DoubleType && targetType == AbstractDataColumn::LongType
                           && holdsOnlyIntegers(*s.column);
        const int combined = combineColumnTypes(whole ? int(AbstractDataColumn::LongType) : stagedType, targetType);
        if (window.changeColumnType(j, combined, true))
            return true;
        if (withTitles)
            window.pushSetColumnName(j, s.column->info.name);
        NumberFormat format = sheet.columnNumberFormat(j);
        if (stagedType == AbstractDataColumn::TimeType) {
            if (s.column->info.flags & NumberFormat::UseTimeFormat) {
                format.setTimeFormat(s.column->info.timeFormat);
                if (combined == AbstractDataColumn::TimeType)
                    format.setFlags(NumberFormat::UseTimeFormat);
            } else {
                format.setDateFormat(s.column->info.dateFormat);
                if (combined == AbstractDataColumn::TimeType)
                    format.clearFlags(NumberFormat::UseTimeFormat);
            }
        }
        window.pushSetColumnNumberFormat(j, format);
        if (!s.givenBack)
            window.pushReplaceColumnData(j, startRow, s.column);
    }
    return false;
}
