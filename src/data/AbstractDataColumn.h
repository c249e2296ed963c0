#pragma once

#include "data/ColumnCurveFit.h"
#include "data/ColumnInfo.h"

#include <QSharedPointer>
#include <QString>
#include <QVector>

class QDataStream;
class AbstractDataColumn;

using DataColumnPtr = QSharedPointer<AbstractDataColumn>;

// One column of a data window. A cell is a 16-bit status word and a value;
// the status word says whether the cell holds a value (bit 0) and whether it
// is masked (bit 1), and its other bits are carried as stored. Numbers pass
// through this interface as doubles whatever the column stores.
//
// Cell operations take rows inside the column (the caller checks); range
// operations clamp their rows as each one states. Values and status words
// are implicitly shared vectors, so a clone handed to an undo command or a
// plot is unaffected by later writes to the original.
class AbstractDataColumn
{
public:
    enum Type : qint32 { FloatType = 0, TextType = 1, TimeType = 2, DoubleType = 3, LongType = 4 };
    enum StatusBit : quint16 { HasValueBit = 1, MaskedBit = 2 };

    static constexpr int maxRows = 1000000;
    static constexpr int maxColumns = 1000;
    // Stored in place of values that are not finite.
    static constexpr double bigDouble = 1.79e308;
    static constexpr float bigFloat = 3.4e38f;
    // What minMax answers for a range without a valid row.
    static constexpr double noMinimum = 1.79e308;
    static constexpr double noMaximum = -1.79e308;

    virtual ~AbstractDataColumn();

    // A copy of everything, curve fits included.
    virtual DataColumnPtr clone() const = 0;
    // A column of the same class with the info, the rows start .. start +
    // count - 1 and no curve fits. start is clamped; a negative count, or
    // one past the end, takes the rows up to the last one.
    virtual DataColumnPtr copyRange(int start, int count) const = 0;
    virtual int rowCount() const = 0;
    // Answers true when the column could not be grown (it is then left at
    // its old size); a size outside 0 .. maxRows, or the current size,
    // changes nothing and answers false. New rows are empty and zero.
    virtual bool resize(int n) = 0;
    virtual double value(int row) const = 0;
    // Narrows x to the element type; values that are not finite (or that
    // the element type cannot hold) are replaced as each class states.
    virtual void setValue(int row, double x) = 0;
    // As setValue without the replacement of non-finite values.
    virtual void setValueRaw(int row, double x) = 0;
    virtual QString text(int row) const = 0;
    virtual void setText(int row, const QString &text) = 0;
    // Zeroes the value and leaves the status word.
    virtual void clearCell(int row) = 0;
    virtual const void *constData() const = 0;
    // Detaches a shared copy first; writes through the pointer then reach
    // this column alone.
    virtual void *data() = 0;
    // -1, 1 or 0 (equal or unordered); status words are not consulted.
    virtual int compare(int rowA, int rowB) const = 0;
    // Smallest and largest value of the valid rows (has a value, not
    // masked) of a range clamped as copyRange's; noMinimum and noMaximum
    // when there is none. Not-a-number values are passed over.
    virtual void minMax(int start, int count, double &min, double &max, bool absolute) const = 0;
    // Copies a column of the same type into rows row, row + 1, ... as far as
    // both columns reach. Answers true, copying nothing, when the types
    // differ (or there is no source).
    virtual bool copyFrom(const DataColumnPtr &source, int row) = 0;
    // Empties rows first .. last; last -1 or past the end means the last row.
    virtual void clearRows(int first, int last) = 0;
    // Copies rows first .. last (clamped) distance rows towards row 0 (up)
    // or away from it, as memmove would; nothing moves when the target
    // would leave the column. Source rows not overwritten keep their cells.
    virtual void moveRows(int first, int last, int distance, bool up) = 0;
    // The column record of rows start .. start + count - 1, clamped as
    // copyRange's. The trailing argument is not used.
    virtual void write(QDataStream &out, int start, int count, int unused) const = 0;
    virtual void writeAll(QDataStream &out, int unused) const = 0;
    // Reads a column record of exactly count rows into rows 0 .. count - 1.
    // Throws ZPException and leaves the column unchanged when the record
    // does not match, does not fit or is cut short.
    virtual void read(QDataStream &in, int count) = 0;
    virtual void writeRawAll(QDataStream &out) const = 0;
    // The values and status words of the rows without the record frame, as
    // older data documents hold them.
    virtual void writeRaw(QDataStream &out, int start, int count) const = 0;
    // Reads what writeRaw wrote, in the layout of the given document version.
    virtual void readRaw(QDataStream &in, int count, int version) = 0;
    // Overwrites the type code; the class stays.
    virtual void setType(int code);

    int type() const { return m_type; }

    quint16 statusWord(int row) const { return quint16(m_status.at(row)); }
    void setStatusWord(int row, quint16 word) { m_status[row] = qint16(word); }
    bool hasValue(int row) const { return statusWord(row) & HasValueBit; }
    bool isMasked(int row) const { return statusWord(row) & MaskedBit; }
    bool isValidValue(int row) const { return (statusWord(row) & (HasValueBit | MaskedBit)) == HasValueBit; }
    void setHasValue(int row) { setStatusWord(row, statusWord(row) | HasValueBit); }
    void clearHasValue(int row) { setStatusWord(row, statusWord(row) & ~quint16(HasValueBit)); }
    void setMasked(int row) { setStatusWord(row, statusWord(row) | MaskedBit); }
    void clearMasked(int row) { setStatusWord(row, statusWord(row) & ~quint16(MaskedBit)); }
    void setValidUnmasked(int row) { setStatusWord(row, (statusWord(row) | HasValueBit) & ~quint16(MaskedBit)); }
    void clearStatus(int row) { setStatusWord(row, statusWord(row) & ~quint16(HasValueBit | MaskedBit)); }

    // The status words of a range clamped as copyRange's.
    QVector<qint16> statusWordsRange(int start, int count) const;
    // Copies words into the status words from row on, as many as fit.
    void setStatusWords(const QVector<qint16> &words, int row);
    // All status words, for loops over the whole column.
    const QVector<qint16> &statusWords() const { return m_status; }
    // The status words to write, for loops over a block of rows.
    qint16 *statusData() { return m_status.data(); }

    void setColumnInfo(const ColumnInfo &newInfo) { info = newInfo; }

    int indexOfCurveFit(int kind) const;
    // The first fit of the kind (any kind for -1) without results, or -1.
    int firstUncomputedCurveFit(int kind) const;
    bool hasCurveFit(int kind) const { return indexOfCurveFit(kind) >= 0; }
    // index is clamped into the list, which must not be empty.
    ColumnCurveFit &curveFitAt(int index);
    void removeCurveFitAt(int index);
    void removeAllCurveFits() { curveFits.clear(); }

    ColumnInfo info;
    QVector<ColumnCurveFit> curveFits;

protected:
    AbstractDataColumn(int type, const ColumnInfo &info);
    AbstractDataColumn(const AbstractDataColumn &) = default;
    AbstractDataColumn &operator=(const AbstractDataColumn &) = delete;

    // Clamps a range as copyRange states into rows first .. first + n - 1.
    void clampRange(int start, int count, int &first, int &n) const;
    // Clamps clearRows' arguments; false when nothing is to be cleared.
    bool clampClear(int first, int last, int &from, int &n) const;
    // Works out moveRows' source and target; false when nothing moves.
    bool moveTarget(int first, int last, int distance, bool up, int &from, int &to, int &n) const;
    // The storage growth policy shared by every class.
    static int capacityFor(int rows, int capacity);

    // The resize of every column class: values and status words grow or
    // shrink together to n rows (0 .. maxRows), all or nothing; true when
    // memory ran out, which leaves both at their old size. A column that
    // shrinks to a small part of itself gives the memory back.
    template <class Values>
    static bool resizeStorage(Values &values, QVector<qint16> &status, int n);

    qint32 m_type;
    QVector<qint16> m_status;
};

// A new column of the class of the type code with rows clamped into
// 0 .. maxRows, all cells empty and zero; null for an unknown code.
DataColumnPtr createColumn(int type, const ColumnInfo &info, int rows);
DataColumnPtr createUntitledColumn(int type, int rows);

// Marks the row valid and unmasked, then stores the value or text.
void setCellValue(AbstractDataColumn &column, int row, double x);
void setCellText(AbstractDataColumn &column, int row, const QString &text);

// An estimate of the bytes the column's ColumnInfo record and its column
// record take for rows start .. end (end -1 for the last row).
qint64 estimateStreamSize(const AbstractDataColumn &column, int start, int end);

template <class Values>
bool AbstractDataColumn::resizeStorage(Values &values, QVector<qint16> &status, int n)
{
    const int old = qMin(values.size(), status.size());
    if (n == old || n < 0 || n > maxRows)
        return false;
    // A vector still at its old size is left alone when restoring: resizing
    // it to that size would detach it, which can fail again.
    auto restore = [&] {
        if (values.size() != old)
            values.resize(old);
        if (status.size() != old)
            status.resize(old);
    };
    try {
        if (n > values.capacity())
            values.reserve(capacityFor(n, values.capacity()));
        if (n > status.capacity())
            status.reserve(capacityFor(n, status.capacity()));
        values.resize(n);
        status.resize(n);
    } catch (const std::bad_alloc &) {
        restore();
        return true;
    }
    if (values.size() < n || status.size() < n) {
        restore();
        return true;
    }
    if (n < old && values.capacity() > 2 * n + 4096) {
        values.squeeze();
        status.squeeze();
    }
    return false;
}
