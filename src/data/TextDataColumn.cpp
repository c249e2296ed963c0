/*
 * Keeps a column of texts as two parallel vectors, the strings and their status words, and copies,
 * moves, clears and streams both together. Row arguments first go through the clamping helpers of
 * the base class, so the loops work on a start and a length inside the column. There are two
 * stream forms: write and read use a tagged record with strings of any length, writeRaw and
 * readRaw use blocks with fixed-width text fields. Both readers fill local vectors first and
 * change the column only once the input has been checked.
 */
#include "data/TextDataColumn.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "data/ColumnStream.h"

#include <QDataStream>

#include <algorithm>
#include <cstring>
#include <new>

TextDataColumn::TextDataColumn(const ColumnInfo &info, int rows) : AbstractDataColumn(TextType, info)
{
    // A negative count becomes 0 and a large one is cut to maxRows, so the column can have fewer
    // rows than asked for; a caller that needs the exact number has to compare rowCount. Both
    // vectors get the same length.
    rows = qBound(0, rows, int(maxRows));
    m_values.reserve(rows);
    m_status.reserve(rows);
    m_values.resize(rows);
    m_status.resize(rows);
}

TextDataColumn::~TextDataColumn() = default;

DataColumnPtr TextDataColumn::clone() const
{
    return QSharedPointer<TextDataColumn>::create(*this);
}

// Starts from an empty column with the same info and gives it the cut-out parts of both vectors,
// so the copy's row 0 is the clamped start row.
DataColumnPtr TextDataColumn::copyRange(int start, int count) const
{
    int first = 0, n = 0;
    clampRange(start, count, first, n);
    QSharedPointer<TextDataColumn> copy = QSharedPointer<TextDataColumn>::create(info, 0);
    copy->m_status = m_status.mid(first, n);
    copy->m_values = m_values.mid(first, n);
    return copy;
}

bool TextDataColumn::resize(int n)
{
    return resizeStorage(m_values, m_status, n);
}

// Compares by character code, not by locale, and reduces the result of QString::compare, which can
// be any integer, to -1, 0 or 1.
int TextDataColumn::compare(int rowA, int rowB) const
{
    const int c = QString::compare(m_values.at(rowA), m_values.at(rowB), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Works on row positions, not on the texts: with usable cells in rows 2, 3 and 5 the result is 3
// and 6. Masked cells and cells without a value are passed over, and if no cell is left the two
// start values come back unchanged.
void TextDataColumn::minMax(int start, int count, double &min, double &max, bool) const
{
    int first = 0, n = 0;
    clampRange(start, count, first, n);
    min = noMinimum;
    max = noMaximum;
    const qint16 *s = m_status.constData();
    for (int row = first; row < first + n; ++row) {
        if ((s[row] & (HasValueBit | MaskedBit)) != HasValueBit)
            continue;
        const double x = double(row) + 1;
        if (!(x > min))
            min = x;
        if (x > max)
            max = x;
    }
}

// True means refused: the source is of another kind or is this very column, which would lose its
// cells when the source is emptied below.
bool TextDataColumn::takeCells(AbstractDataColumn &source)
{
    TextDataColumn *src = dynamic_cast<TextDataColumn *>(&source);
    if (!src || src == this || src->type() != type())
        return true;
    m_values = std::move(src->m_values);
    m_status = std::move(src->m_status);
    // A moved-from vector has no promised content, so both are set to empty ones and the source
    // ends with 0 rows.
    src->m_values = QVector<QString>();
    src->m_status = QVector<qint16>();
    return false;
}

// True is returned just for a source of another type; a start row outside the column copies
// nothing and still gives false. Source rows that do not fit are dropped: 8 rows put at row 7 of a
// 10-row column copy 3.
bool TextDataColumn::copyFrom(const DataColumnPtr &source, int row)
{
    const TextDataColumn *src = dynamic_cast<const TextDataColumn *>(source.data());
    if (!src || src->type() != type())
        return true;
    const int rows = rowCount();
    if (row < 0 || row >= rows)
        return false;
    const int n = qMin(src->rowCount(), rows - row);
    if (n <= 0)
        return false;
    // Copies of the source vectors keep the source intact while this column
    // is written, also when the source is this column.
    const QVector<QString> values = src->m_values;
    const QVector<qint16> status = src->m_status;
    std::copy(values.constBegin(), values.constBegin() + n, m_values.begin() + row);
    std::memcpy(m_status.data() + row, status.constData(), size_t(n) * sizeof(qint16));
    return false;
}

void TextDataColumn::clearRows(int first, int last)
{
    int from = 0, n = 0;
    if (!clampClear(first, last, from, n))
        return;
    std::fill(m_values.begin() + from, m_values.begin() + from + n, QString());
    std::memset(m_status.data() + from, 0, size_t(n) * sizeof(qint16));
}

void TextDataColumn::moveRows(int first, int last, int distance, bool up)
{
    int from = 0, to = 0, n = 0;
    if (!moveTarget(first, last, distance, up, from, to, n))
        return;
    // Copy assignment, not moves: the source rows the target does not cover
    // keep their strings.
    QString *v = m_values.data();
    // Source and target may overlap, so the copy runs away from the overlap. Moving rows 3 to 6 to
    // row 2 has to copy row 3 first; in the other order row 5 would be overwritten before it was
    // read. For the status words memmove takes care of this itself.
    if (to < from)
        std::copy(v + from, v + from + n, v + to);
    else
        std::copy_backward(v + from, v + from + n, v + to + n);
    qint16 *s = m_status.data();
    std::memmove(s + to, s + from, size_t(n) * sizeof(qint16));
}

// The record is the header, the number of rows, the strings and then the status words. The number
// written is the clamped one, and read insists on exactly that number.
void TextDataColumn::write(QDataStream &out, int start, int count, int) const
{
    int first = 0, n = 0;
    clampRange(start, count, first, n);
    writeRecordHeader(out, RecordTags::TextDataColumn);
    out << qint32(n);
    for (int row = first; row < first + n; ++row)
        out << m_values.at(row);
    ColumnStream::writeArray(out, m_status.constData() + first, n);
}

void TextDataColumn::read(QDataStream &in, int count)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::TextDataColumn);
    qint32 stored = 0;
    in >> stored;
    if (stored != count)
        throw ZPException(17, 16);
    if (rowCount() < count)
        throw ZPException(1, 4);
    // Each row takes at least its string's length word and its status word.
    checkStreamCount(in, count, 4 + 2, maxRows);
    QVector<QString> values(count);
    for (QString &text : values)
        text = ColumnStream::readString(in);
    QVector<qint16> status(count);
    ColumnStream::readArray(in, status.data(), count);
    guard.check();

    // With equal counts the new vectors simply replace the old ones. A longer column has its first
    // count rows overwritten and keeps the rest.
    if (count == rowCount()) {
        m_values = std::move(values);
        m_status = std::move(status);
    } else if (count > 0) {
        std::copy(values.constBegin(), values.constEnd(), m_values.begin());
        std::memcpy(m_status.data(), status.constData(), size_t(count) * sizeof(qint16));
    }
}

void TextDataColumn::writeRaw(QDataStream &out, int start, int count) const
{
    int first = 0, n = 0;
    clampRange(start, count, first, n);
    // The values block holds the 1-based row numbers.
    QVector<float> rowNumbers(n);
    // The numbers count from the start of the column, not of the written part: a part that begins
    // at row 10 starts with 11.
    for (int i = 0; i < n; ++i)
        rowNumbers[i] = float(first + i + 1);
    ColumnStream::writeArray(out, rowNumbers.constData(), n);
    ColumnStream::writeArray(out, m_status.constData() + first, n);
    for (int row = first; row < first + n; ++row) {
        const QByteArray field = toFixedCString(m_values.at(row), rawFieldWidth);
        out.writeRawData(field.constData(), field.size());
    }
}

void TextDataColumn::readRaw(QDataStream &in, int count, int version)
{
    const ColumnStream::StatusGuard guard(in);
    if (rowCount() < count)
        throw ZPException(1, 4);
    // A row takes 4 bytes of row number, 2 of status and the text field: 27 bytes with the old
    // width of 21, 57 with the width of 51.
    const int width = version < firstWideFieldVersion ? oldRawFieldWidth : rawFieldWidth;
    checkStreamCount(in, count, 4 + 2 + width, maxRows);

    // The row numbers are read just to move the stream past them; value computes them from the
    // row.
    QVector<float> rowNumbers(count);
    ColumnStream::readArray(in, rowNumbers.data(), count);
    QVector<qint16> status(count);
    ColumnStream::readArray(in, status.data(), count);

    QVector<QString> values(rowCount());
    QByteArray field(width, 0);
    for (int row = 0; row < count; ++row) {
        if (in.readRawData(field.data(), width) != width)
            throwDamagedStream();
        // Ends the text inside the field even if the stored bytes fill it completely, so that
        // strlen cannot run past the buffer.
        field[width - 1] = 0;
        const int length = int(std::strlen(field.constData()));
        values[row] = decodeWithAppCodec(QByteArray(field.constData(), length));
    }
    guard.check();

    // Unlike the status words, the strings are replaced whole: rows past
    // count come back empty.
    m_values = std::move(values);
    if (count > 0)
        std::memcpy(m_status.data(), status.constData(), size_t(count) * sizeof(qint16));
}
