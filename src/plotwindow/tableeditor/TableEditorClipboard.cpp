/*
 * Moves cells between the grid and the clipboard, and reads text files into the grid. The copying
 * commands turn the first selected range, or the whole grid, into text, table bytes, style bytes
 * or a picture, and leave the clipboard as it was when there is no range or the table is empty.
 * Pasted tables, styles and text and opened files all end in pasteTable, which clips to the size
 * limits, grows the grid and writes from the current cell. Text passes through pasteText first, so
 * its cells change their texts and keep their styles.
 */
#include "plotwindow/tableeditor/TableEditor.h"

#include "plotwindow/tableeditor/TableStyleRoles.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/PictureConversion.h"
#include "core/TextFileDialogs.h"
#include "core/TextHelpers.h"
#include "core/TextSyntaxChars.h"
#include "objects/TableClipboard.h"
#include "objects/TablePicture.h"
#include "objects/TableText.h"
#include "objects/ZPTable.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTableWidget>

#include <algorithm>
#include <memory>

namespace {

// The largest text file Open reads.
constexpr int kMaxOpenCharacters = 900000000;

const StreamFormatInfo &formats() { return appSettings().streamFormats; }

// The separator is looked up at each call, with the plain tab as the fallback while there are no
// syntax characters.
QChar tabChar()
{
    const TextSyntaxChars *chars = textSyntaxChars();
    return chars ? chars->tab : QLatin1Char('\t');
}

QChar lineFeedChar()
{
    const TextSyntaxChars *chars = textSyntaxChars();
    return chars ? chars->lineFeed : QLatin1Char('\n');
}

// Leaves range as it was when nothing is selected, so callers must test the result before using
// it.
bool firstRange(const QTableWidget &grid, QTableWidgetSelectionRange &range)
{
    const QList<QTableWidgetSelectionRange> ranges = grid.selectedRanges();
    if (ranges.isEmpty())
        return false;
    range = ranges.first();
    return true;
}

} // namespace

// Separators go in before each cell but the first of a row and before each row but the first, so a
// cell without an item still holds its place: a, nothing and c in one row give a, two tabs, c.
QString TableEditor::selectionText(const QTableWidgetSelectionRange &range) const
{
    QString text;
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
        if (r > range.topRow())
            text += lineFeedChar();
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
            if (c > range.leftColumn())
                text += tabChar();
            if (const QTableWidgetItem *item = m_grid->item(r, c))
                text += item->text();
        }
    }
    return text;
}

ZPTable TableEditor::selectionTable(const QTableWidgetSelectionRange &range) const
{
    ZPTable t;
    t.setSize(range.rowCount(), range.columnCount(), true);
    t.frame.style = m_frameStyle;
    t.frame.color = m_frameColor;
    t.options = m_options;
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c)
            if (const QTableWidgetItem *item = m_grid->item(range.topRow() + r, range.leftColumn() + c))
                t.setCell(r, c, itemStyle(range.topRow() + r, range.leftColumn() + c), item->text());
    return t;
}

QByteArray TableEditor::selectionStylesBytes(const QTableWidgetSelectionRange &range) const
{
    ZPTable block;
    block.setSize(range.rowCount(), range.columnCount(), true);
    // No test for a missing item is needed here, since itemStyle answers with the default style;
    // the texts stay empty.
    for (int r = 0; r < block.rows; ++r)
        for (int c = 0; c < block.columns; ++c)
            block.setCell(r, c, itemStyle(range.topRow() + r, range.leftColumn() + c), QString());
    return tableStylesToClipboardBytes(block);
}

void TableEditor::editCopy()
{
    QTableWidgetSelectionRange range;
    if (!firstRange(*m_grid, range))
        return;
    const QString text = selectionText(range);
    const QByteArray cells = tableToClipboardBytes(selectionTable(range));
    // A single empty cell gives empty text, but two empty cells side by side give one tab, which
    // counts as text.
    if (text.isEmpty() && cells.isEmpty())
        return;
    auto data = std::make_unique<QMimeData>();
    if (!text.isEmpty())
        data->setText(text);
    if (!cells.isEmpty())
        data->setData(formats().tableCellsMime, cells);
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership of the data, hence the release.
    clipboard->setMimeData(data.release());
}

void TableEditor::editCut()
{
    editCopy();
    editClear();
}

// Only the texts go; the items and their styles stay.
void TableEditor::editClear()
{
    QTableWidgetSelectionRange range;
    if (!firstRange(*m_grid, range))
        return;
    for (int r = range.topRow(); r <= range.bottomRow(); ++r)
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
            if (QTableWidgetItem *item = m_grid->item(r, c))
                item->setText(QString());
}

void TableEditor::editCopyStyle()
{
    QTableWidgetSelectionRange range;
    if (!firstRange(*m_grid, range))
        return;
    const QByteArray bytes = selectionStylesBytes(range);
    if (bytes.isEmpty())
        return;
    auto data = std::make_unique<QMimeData>();
    data->setData(formats().tableStylesMime, bytes);
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(data.release());
}

void TableEditor::editCopyTable()
{
    const ZPTable table = tableFromGrid();
    if (table.isEmpty())
        return;
    const QPicture picture = renderTableToPicture(table, m_palette, m_labelOptions);
    const QByteArray bytes = pictureToClipboardBytes(picture);
    const QImage image = pictureToImage(picture, 72.0, WhiteBackground);
    auto data = std::make_unique<QMimeData>();
    if (!bytes.isEmpty())
        data->setData(formats().pictureMime, bytes);
    if (!image.isNull())
        data->setImageData(image);
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(data.release());
}

void TableEditor::pasteTable(const ZPTable &table, PasteMode mode)
{
    if (table.isEmpty())
        return;
    // Without a current cell the row and column are -1, which max turns into the top left cell.
    const int row = std::max(0, m_grid->currentRow());
    const int column = std::max(0, m_grid->currentColumn());
    // What would pass the limit is cut off: with current row 60, a table of 10 rows pastes min(10,
    // 64 - 60) = 4 of them.
    const int rows = std::min<int>(table.rows, kMaxRows - row);
    const int columns = std::min<int>(table.columns, kMaxColumns - column);
    if (rows <= 0 || columns <= 0)
        return;
    // setRowCount adds rows without items, and the loop below skips cells without one, so new rows
    // must be filled first. With 5 rows, current row 4 and 3 rows to paste, the grid grows to 7
    // and rows 5 and 6 are filled.
    if (m_grid->rowCount() < row + rows) {
        const int first = m_grid->rowCount();
        m_grid->setRowCount(row + rows);
        fillNewRows(first, row + rows - first);
    }
    if (m_grid->columnCount() < column + columns) {
        const int first = m_grid->columnCount();
        m_grid->setColumnCount(column + columns);
        fillNewColumns(first, column + columns - first);
    }
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            QTableWidgetItem *item = m_grid->item(row + i, column + j);
            if (!item)
                continue;
            // The accessors that answer for the nearest cell: a table
            // whose cells fall short of its size still pastes.
            if (mode != PasteMode::StylesOnly)
                item->setText(table.cellText(i, j));
            if (mode != PasteMode::TextsOnly)
                setItemStyle(item, table.cellStyle(i, j), AllStyleRoles);
        }
    moveCurrent(row, column);
}

void TableEditor::pasteText(const QString &text)
{
    if (text.isEmpty())
        return;
    pasteTable(makeTableFromTextWithDefaults(text, false), PasteMode::TextsOnly);
}

void TableEditor::editPaste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    // The richest form is tried first. editCopy offers text beside the cell bytes, so testing for
    // text first would lose the styles.
    const QStringList types = data->formats();
    if (types.contains(formats().tableCellsMime)) {
        const QByteArray bytes = data->data(formats().tableCellsMime);
        if (!bytes.isEmpty()) {
            pasteTable(tableFromClipboardBytes(bytes), PasteMode::TextsAndStyles);
            return;
        }
    }
    if (types.contains(formats().tableStylesMime)) {
        const QByteArray bytes = data->data(formats().tableStylesMime);
        if (!bytes.isEmpty()) {
            ZPTable block;
            // Style bytes that cannot be decoded end the paste; the text is not tried then.
            if (tableStylesFromClipboardBytes(bytes, block))
                pasteTable(block, PasteMode::StylesOnly);
            return;
        }
    }
    QString text = data->text();
    if (text.isEmpty())
        return;
    // The split into rows goes by line feeds, so the line ends are normalized before it.
    pasteText(normalizeLineEnds(text));
}

void TableEditor::fileOpen()
{
    QString text, name;
    // A true answer ends the command with the grid unchanged.
    if (readTextFileWithDialog(text, kMaxOpenCharacters, name))
        return;
    pasteText(text);
}
