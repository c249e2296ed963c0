/*
 * Keeps a table's texts and styles in one row-major list, changes and answers them by position,
 * and streams the whole. setSize fits the list to the grid; styles are then set for all cells
 * alike or, through applyDefaults, by position. Rows, columns and cells can be changed from
 * outside, so the queries clamp their indices and layout walks only what usableRows and
 * usableColumns allow. Changing a text or style leaves the old bounds in place until computeLayout
 * runs again.
 */
#include "objects/ZPTable.h"

#include "core/ColorPalette.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"

#include <QDataStream>

#include <algorithm>

ZPTable::ZPTable() : palette(appColorPalette()) {}

void ZPTable::clear()
{
    cells.clear();
    rows = 0;
    columns = 0;
    bounds = QRectF();
    linkFlags = 0;
}

void ZPTable::setSize(int newRows, int newColumns, bool clearFirst)
{
    rows = qBound(0, newRows, kMaxRows);
    columns = qBound(0, newColumns, kMaxColumns);
    if (clearFirst)
        cells.clear();
    // Cells move when the column count changes: going from 2 x 2 to 2 x 3, the cell at index 2
    // turns from (1, 0) into (0, 2).
    cells.resize(rows * columns);
    bounds = QRectF();
}

void ZPTable::setCell(int row, int column, const ZPTableCellStyle &style, const QString &text)
{
    // The whole cell is replaced, so its layout values fall back to 0 and it needs a new layout
    // before it is drawn.
    cells[row * columns + column] = ZPTableCell(style, text);
}

ZPTableCell ZPTable::cellAt(int row, int column) const
{
    return cells.at(row * columns + column);
}

// Row and column are clamped first, then the index, in case the cells are fewer than the grid. In
// a 3 x 4 table (5, -1) becomes (2, 0), index 8. Without cells the answer is 0, which is no valid
// index, so callers test for that first.
int ZPTable::cellIndex(int row, int column) const
{
    const int r = std::max(0, std::min(row, rows - 1));
    const int c = std::max(0, std::min(column, columns - 1));
    const qint64 index = qint64(r) * columns + c;
    return int(std::max<qint64>(0, std::min<qint64>(index, cells.size() - 1)));
}

ZPTableCell ZPTable::cell(int row, int column) const
{
    return cells.isEmpty() ? ZPTableCell() : cells.at(cellIndex(row, column));
}

ZPTableCellStyle ZPTable::cellStyle(int row, int column) const
{
    return cell(row, column).style;
}

QString ZPTable::cellText(int row, int column) const
{
    return cell(row, column).text;
}

namespace {

template <typename Set>
void forEachCellStyle(ZPTable &t, Set set)
{
    if (t.cells.isEmpty())
        return;
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c)
            set(t.cells[t.cellIndex(r, c)].style);
}

} // namespace

void ZPTable::setAllAlignment(int value)
{
    forEachCellStyle(*this, [value](ZPTableCellStyle &s) { s.alignment = value; });
}

void ZPTable::setAllTextColour(int value)
{
    forEachCellStyle(*this, [value](ZPTableCellStyle &s) { s.textColor = value; });
}

void ZPTable::setAllFontFamily(const QString &family)
{
    forEachCellStyle(*this, [&family](ZPTableCellStyle &s) { s.fontFamily = family; });
}

void ZPTable::setAllFontSize(int size)
{
    forEachCellStyle(*this, [size](ZPTableCellStyle &s) { s.fontSize = size; });
}

void ZPTable::setAllStyleBits(int bits)
{
    forEachCellStyle(*this, [bits](ZPTableCellStyle &s) { s.styleBits = bits; });
}

void ZPTable::applyDefaults(const ZPTableDefaults &defaults)
{
    frame = defaults.frame;
    if (cells.isEmpty())
        return;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Row 0 is tested first, so a table of one column gets the corner and left-column
            // styles and no body style.
            const ZPTableCellStyle &s = r == 0 ? (c == 0 ? defaults.corner : defaults.topRow)
                                               : (c == 0 ? defaults.leftColumn : defaults.body);
            cells[cellIndex(r, c)].style = s;
        }
    }
}

ZPTableDefaults ZPTable::deriveDefaults() const
{
    ZPTableDefaults d;
    d.frame = frame;
    if (cells.isEmpty())
        return d;
    // Four cells stand for their regions: with 3 columns and at least 2 rows these are 0, 3, 1 and
    // 4. A missing second row or column makes its offset 0, so in a single row the body takes the
    // top row's style.
    const int last = cells.size() - 1;
    const int down = rows >= 2 ? columns : 0;
    const int across = columns >= 2 ? 1 : 0;
    auto styleAt = [&](int index) { return cells.at(std::max(0, std::min(last, index))).style; };
    d.corner = styleAt(0);
    d.leftColumn = styleAt(down);
    d.topRow = styleAt(across);
    d.body = styleAt(down + across);
    return d;
}

QStringList ZPTable::usedFontFamilies() const
{
    QStringList families;
    for (const ZPTableCell &c : cells) {
        const QString family = cellFont(c).family();
        if (!families.contains(family))
            families.append(family);
    }
    return families;
}

int ZPTable::usableColumns() const
{
    return qBound(0, int(columns), kMaxColumns);
}

int ZPTable::usableRows() const
{
    const int c = usableColumns();
    if (c == 0)
        return 0;
    // Only full rows count, so row x columns + column stays inside the list: 5 rows of 4 with just
    // 10 cells give 2.
    return std::min(qBound(0, int(rows), kMaxRows), int(cells.size()) / c);
}

QDataStream &operator<<(QDataStream &out, const ZPTable &t)
{
    writeRecordHeader(out, RecordTags::ZPTable);
    ObjectStreamFields::writeRect(out, t.bounds);
    out << t.rows << t.columns;
    out << t.frame << t.options;
    out << t.linkFlags << qint32(t.cells.size());
    for (const ZPTableCell &c : t.cells)
        out << c;
    return out;
}

QDataStream &operator>>(QDataStream &in, ZPTable &t)
{
    const ColumnStream::StatusGuard guard(in);
    const qint16 version = readRecordHeader(in, RecordTags::ZPTable);
    // Reading goes into a copy that replaces t only at the end, so an exception leaves t whole.
    // The copy also supplies the link flags that version 1 lacks.
    ZPTable r = t;
    r.bounds = ObjectStreamFields::readRect(in);
    in >> r.rows >> r.columns;
    in >> r.frame >> r.options;
    if (version >= 2)
        in >> r.linkFlags;
    r.palette = appColorPalette();
    qint32 count = 0;
    in >> count;
    // A cell is at least its two record headers, an empty family, ten
    // numbers and an empty text.
    checkStreamCount(in, count, 6 + 6 + 4 + 40 + 4, ZPTable::kMaxRows * ZPTable::kMaxColumns);
    QVector<ZPTableCell> read;
    read.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        ZPTableCell c;
        in >> c;
        read.append(c);
    }
    guard.check();
    // A damaged or hand-made record may claim more rows and columns than a
    // table holds, or list fewer cells than its grid: layout and drawing
    // then still find a cell at every place.
    r.rows = qBound(0, int(r.rows), ZPTable::kMaxRows);
    r.columns = qBound(0, int(r.columns), ZPTable::kMaxColumns);
    // The list only grows here: 3 x 4 with 10 cells gains 2 default ones, while surplus cells stay
    // behind the grid.
    if (read.size() < r.rows * r.columns)
        read.resize(r.rows * r.columns);
    r.cells = read;
    t = r;
    return in;
}
