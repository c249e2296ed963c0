#include "core/ResultTable.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"

#include <QBrush>
#include <QTextCursor>
#include <QTextTable>
#include <QTextTableFormat>

namespace {

struct TableShape
{
    int rowCount = 0;
    int columnCount = 0;
};

TableShape shapeOf(const CellTable &cells, bool rows)
{
    if (cells.isEmpty() || cells.first().isEmpty())
        return {};
    const int outer = cells.size();
    const int inner = cells.first().size();
    return rows ? TableShape{outer, inner} : TableShape{inner, outer};
}

// The cell's text; a cell past the end of a short inner list is empty.
const QString &cellText(const CellTable &cells, bool rows, int row, int column)
{
    static const QString empty;
    const QVector<QString> &inner = cells.at(rows ? row : column);
    const int index = rows ? column : row;
    return index < inner.size() ? inner.at(index) : empty;
}

constexpr int HorizontalAlignmentBits = 0x1F;

} // namespace

QString joinTableText(const CellTable &cells, bool rows)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    QString text;
    const TableShape shape = shapeOf(cells, rows);
    for (int r = 0; r < shape.rowCount; ++r) {
        for (int c = 0; c < shape.columnCount; ++c) {
            const QString &cell = cellText(cells, rows, r, c);
            if (!cell.isEmpty())
                text.append(cell);
            if (c + 1 < shape.columnCount)
                text.append(chars.tab);
        }
        text.append(chars.lineFeed);
    }
    return text;
}

QTextTable *insertResultTable(QTextCursor &cursor, const CellTable &cells, bool rows,
                              const QVector<int> &alignments, Qt::Alignment tableAlignment,
                              double borderWidth, double cellPadding, const QVector<bool> &richText)
{
    const TableShape shape = shapeOf(cells, rows);
    if (shape.rowCount == 0 || shape.columnCount == 0)
        return nullptr;

    const QTextCharFormat charFormat = cursor.charFormat();
    QTextTable *table = cursor.insertTable(shape.rowCount, shape.columnCount);

    QTextTableFormat tableFormat = table->format();
    tableFormat.setBorder(borderWidth);
    tableFormat.setAlignment(tableAlignment);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tableFormat.setBorderBrush(QBrush(Qt::darkGray));
    tableFormat.setCellPadding(cellPadding);
    table->setFormat(tableFormat);

    for (int r = 0; r < shape.rowCount; ++r) {
        int alignment = Qt::AlignHCenter;
        for (int c = 0; c < shape.columnCount; ++c) {
            if (c < alignments.size())
                alignment = alignments.at(c);
            const bool rich = c < richText.size() && richText.at(c);
            const QString &text = cellText(cells, rows, r, c);
            if (text.isEmpty())
                continue;
            QTextCursor cellCursor = table->cellAt(r, c).firstCursorPosition();
            QTextBlockFormat blockFormat = cellCursor.blockFormat();
            blockFormat.setAlignment(Qt::Alignment(alignment & HorizontalAlignmentBits));
            cellCursor.setBlockFormat(blockFormat);
            cellCursor.setCharFormat(charFormat);
            if (rich)
                cellCursor.insertHtml(text);
            else
                cellCursor.insertText(text);
        }
    }
    return table;
}

void setTableCellCharFormat(QTextTable *table, const QTextCharFormat &format, int row, int column)
{
    if (!table)
        return;
    const QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid())
        return;
    // The cell's own text only: selecting the block with its separator
    // reaches into the cell before it, and a selection across cells takes
    // in the whole rectangle of cells between them.
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
}

QString documentTextToHtml(const QString &text)
{
    QString html = text.toHtmlEscaped();
    html.replace(textSyntaxChars()->lineFeed, QStringLiteral("<br>"));
    // Runs of spaces stay as they are in the document.
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + html + QStringLiteral("</span>");
}
