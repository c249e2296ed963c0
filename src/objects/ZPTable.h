#pragma once

#include "objects/TableLabelOptions.h"
#include "objects/ZPTableCell.h"
#include "objects/ZPTableDefaults.h"
#include "objects/ZPTableFrameStyle.h"
#include "objects/ZPTableOptions.h"

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <functional>

class QDataStream;
class QPainter;

// A table of text cells in row-major order (cell (r, c) at r x columns + c)
// inside an optional frame: at most 64 rows and 16 columns, each cell with
// its own font, colour, alignment, bottom and right lines and background.
// It lays itself out on a grid of whole points at any resolution and draws
// the same on screen, in pictures and in prints.
class ZPTable
{
public:
    static constexpr int kMaxRows = 64;
    static constexpr int kMaxColumns = 16;

    // The device units of one resolution (dots per inch): 1 to 4 points,
    // and the column padding and grid step (about 11 and 12 points).
    struct Units
    {
        explicit Units(double resolution);
        int p1;
        int p2;
        int p3;
        int p4;
        int cp;
        int cs;
    };

    // Resolutions outside any real device are laid out and drawn at the
    // nearest sane one: 72 for none or a negative one, at most 9600.
    static double saneResolution(double resolution);

    // What a cell measures, in device units, margins included. Tests put a
    // fixed one in place of the fonts; an empty function brings the
    // label's measuring back.
    using CellMeasure = std::function<QSize(const ZPTableCell &cell, double resolution)>;
    static void setCellMeasureHook(CellMeasure hook);

    // Null bounds, no cells, default frame and options, the application's
    // palette.
    ZPTable();

    // No cells, 0 rows and columns, null bounds, link flags 0; frame,
    // options and palette stay.
    void clear();
    // Clamps rows into 0..64 and columns into 0..16 and resizes the cell
    // vector to rows x columns: cells keep their vector positions (not their
    // row and column), new ones are default cells. Bounds become null.
    void setSize(int rows, int columns, bool clearFirst);

    // The caller keeps row and column inside the table.
    void setCell(int row, int column, const ZPTableCellStyle &style, const QString &text);
    ZPTableCell cellAt(int row, int column) const;
    // These answer for the nearest existing cell; a table without cells
    // answers a default cell (index 0).
    ZPTableCell cell(int row, int column) const;
    ZPTableCellStyle cellStyle(int row, int column) const;
    QString cellText(int row, int column) const;
    int cellIndex(int row, int column) const;

    void setAllAlignment(int value);
    void setAllTextColour(int value);
    void setAllFontFamily(const QString &family);
    void setAllFontSize(int size);
    void setAllStyleBits(int bits);

    static QFont cellFont(const ZPTableCell &cell) { return cell.style.font(); }

    // The frame and, by position, the corner, top-row, left-column and
    // body styles; texts stay.
    void applyDefaults(const ZPTableDefaults &defaults);
    // The defaults that would give this table its styles back.
    ZPTableDefaults deriveDefaults() const;

    bool isEmpty() const { return rows <= 0 || columns <= 0 || cells.isEmpty(); }
    bool isLinkedToFit() const { return linkFlags & 1; }
    void setLinkedToFit(bool on) { linkFlags = qint16(on ? linkFlags | 1 : linkFlags & ~1); }
    bool isLinkBit2Set() const { return linkFlags & 2; }
    void setLinkBit2(bool on) { linkFlags = qint16(on ? linkFlags | 2 : linkFlags & ~2); }

    // The families the cells' fonts resolve to, each once, in cell order.
    QStringList usedFontFamilies() const;

    // The rows and columns that layout and drawing walk: rows and columns
    // within their limits and no more rows than the cells fill.
    int usableRows() const;
    int usableColumns() const;

    // Measures every cell with the painter's device (none: the fonts alone),
    // sizes columns and rows and stores each cell's layout values; answers
    // the table's rectangle at (0, 0) in device units and keeps it as the
    // bounds.
    QRectF computeLayout(const TableLabelOptions &labelOptions, double resolution, double textScale,
                         QPainter *painter);
    // Draws the table with its top-left at position (device units), laid
    // out again first when relayout is set; keeps a copy of the palette.
    // An empty table draws nothing.
    void draw(QPainter &painter, const QVector<QColor> &palette, const QPointF &position,
              const TableLabelOptions &labelOptions, double resolution, double textScale,
              bool relayout);

    // Width and height of a cell's text with its margins; 0 x 0 when empty.
    QSize measureCell(const ZPTableCell &cell, const TableLabelOptions &labelOptions,
                      double resolution, double textScale, QPainter *painter) const;
    void fillCellBackground(QPainter &painter, int pattern, int colour, const QRectF &rect,
                            double resolution) const;
    void drawCell(QPainter &painter, const ZPTableCell &cell, const QRectF &rect,
                  const TableLabelOptions &labelOptions, double resolution, double textScale,
                  bool notLastRow, bool notLastColumn, int rightLineStyle) const;
    void drawCellBottomLine(QPainter &painter, const QRectF &rect, int style, int colour,
                            int rightLineStyle, bool notLastRow, bool notLastColumn,
                            double resolution) const;
    void drawCellRightLine(QPainter &painter, const QRectF &rect, int style, int colour,
                           bool notLastRow, bool notLastColumn, double resolution) const;
    void drawFrame(QPainter &painter, const QRectF &rect, double resolution) const;
    // The frame line's width in points: 1, 2 or 3; 0 without a line.
    int frameWidthPoints() const;

    QRectF bounds;
    qint32 rows = 0;
    qint32 columns = 0;
    ZPTableFrameStyle frame;
    ZPTableOptions options;
    qint16 linkFlags = 0;
    QVector<QColor> palette;
    QVector<ZPTableCell> cells;
};

// Version 2: bounds, rows, columns, the frame-style and options records, the
// link flags, the cell count and the cells. Version 1 (no link flags, which
// then stay as they were) is read too. The reader clamps rows and columns
// into their limits and gives default cells in place of any the record
// lacks; a table that fails to read is left as it was.
QDataStream &operator<<(QDataStream &out, const ZPTable &t);
QDataStream &operator>>(QDataStream &in, ZPTable &t);
