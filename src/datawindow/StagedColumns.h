#pragma once

#include "data/AbstractDataColumn.h"
#include "data/DoubleDataColumn.h"
#include "data/FloatDataColumn.h"
#include "data/NumberFormat.h"
#include "data/NumberFormatting.h"

#include <QString>
#include <QVector>

#include <vector>

class DataWindow;

// The columns of incoming text (a paste, an imported file) while it is
// read: one per field position, sized once, each taking the type its first
// value suggests. They then reach the window as one replace per column, so
// a large block is a handful of undo commands rather than one per cell.
class StagedColumns
{
public:
    // The longest text a cell or a title of an imported file keeps.
    static constexpr int MaxFieldText = 2000;

    StagedColumns() = default;
    StagedColumns(const StagedColumns &) = delete;
    StagedColumns &operator=(const StagedColumns &) = delete;
    ~StagedColumns();

    // count float columns of rows rows, untitled; true when one cannot be
    // made (none are kept then). Column k borrows the cells of lenders[k]
    // where one is given instead (a window's column, all of whose cells
    // are empty and zero, of at least rows rows): filled where they lie,
    // they go back to it when placed or when the staging ends. A borrowed
    // column that takes another type than its lender's first gives them
    // back and takes float cells of its own, as any other column.
    bool create(int count, int rows, const QVector<DataColumnPtr> &lenders = {});
    int count() const { return int(m_columns.size()); }
    DataColumnPtr column(int k) const { return m_columns.at(k).column; }
    void setName(int k, const QString &name) { m_columns[k].column->info.setName(name); }
    // Cut texts: tabs become blanks and the text is cut to MaxFieldText
    // characters (never inside a surrogate pair); off for a paste.
    void setCutTexts(bool on) { m_cutTexts = on; }

    // Gives column k its type before any value, with the date code (or the
    // time code when isTime) of a date/time column. True when the column
    // could not be converted.
    bool setColumnType(int k, int type, int code, bool isTime);

    // Stores the field, which must hold a value, in the row of column k.
    // The first value decides the column's type: its recognised kind, text
    // when the window's column it lands in (targetType, -1 for none) holds
    // text, double rather than float when that column keeps more digits.
    // The field may be raw data (QString::fromRawData) over the caller's
    // buffer: a text cell keeps a copy. True when the column could not be
    // converted to that type.
    bool store(int k, int row, QString field, int targetType);
    // The same for a field of ASCII characters; a number of a decided
    // number column is read from the bytes as store would read its text.
    bool storeAscii(int k, int row, const char *field, int size, int targetType)
    {
        Column &s = m_columns[size_t(k)];
        double value = 0;
        if (s.status && parsePlainAsciiNumber(field, size, value)) {
            // What setValue and setHasValue do, without a call for each.
            if (s.doubles)
                s.doubles[row] = DoubleDataColumn::narrow(value);
            else
                s.floats[row] = FloatDataColumn::narrow(value);
            s.status[row] = qint16(quint16(s.status[row]) | AbstractDataColumn::HasValueBit);
            return false;
        }
        return storeAsciiField(k, row, field, size, targetType);
    }

    // Changes the window's columns startColumn.. to hold their old and the
    // staged values, pushes the names (withTitles), the number formats and
    // the staged cells from startRow down. True when a column's type could
    // not be changed; the columns before it are placed.
    bool place(DataWindow &window, int startRow, int startColumn, bool withTitles);

    // Tabs to blanks and the cut of a title or text cell of an imported file.
    static void cutFieldText(QString &text);

private:
    struct Column
    {
        DataColumnPtr column;
        bool decided = false;
        int type = AbstractDataColumn::FloatType;
        NumberFormat format;
        // Its values are read as parseAsciiNumber reads them.
        bool asciiNumbers = false;
        // Then, for a double or float column, its values and status words.
        double *doubles = nullptr;
        float *floats = nullptr;
        qint16 *status = nullptr;
        // The window's column whose cells it holds.
        DataColumnPtr lender;
        bool givenBack = false;
    };
    bool storeAsciiField(int k, int row, const char *field, int size, int targetType);
    void giveBack(Column &s);
    void giveBackAll();
    int m_rows = 0;
    std::vector<Column> m_columns;
    bool m_cutTexts = false;
};
