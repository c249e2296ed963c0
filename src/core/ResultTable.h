#pragma once

#include <QString>
#include <QVector>
#include <Qt>

class QTextCharFormat;
class QTextCursor;
class QTextTable;

// Result tables of statistics and fits: a two-level list of cell texts,
// shown as a QTextTable in a rich-text result window and copied as
// tab-separated text.
//
// With rows set each inner list is a table row, otherwise a column. The
// first inner list fixes the length of the other dimension; a shorter inner
// list reads as empty cells at its end and a longer one is cut.
using CellTable = QVector<QVector<QString>>;

// Tab-separated rows, every row (the last too) ending with a line feed;
// empty cells keep their tabs. Empty when the table or its first inner list
// is empty.
QString joinTableText(const CellTable &cells, bool rows);

// Inserts the table at the cursor and returns it, or null when the table or
// its first inner list is empty. alignments gives one Qt alignment per
// column, the last carrying on to the columns beyond it (all centred when
// empty). richText marks columns whose cells are HTML; every other cell is
// inserted as plain text in the cursor's character format (HTML cells take
// their formats from their markup).
//
// A rich-text cell is markup the caller wrote: any text in it that comes
// from a document (column names, text cells, window names) must pass through
// documentTextToHtml first, or an <img> in a column name would load a local
// file and a tag would change the table.
QTextTable *insertResultTable(QTextCursor &cursor, const CellTable &cells, bool rows,
                              const QVector<int> &alignments, Qt::Alignment tableAlignment,
                              double borderWidth, double cellPadding, const QVector<bool> &richText);

// Applies the format to the text of one cell; nothing for a cell outside
// the table.
void setTableCellCharFormat(QTextTable *table, const QTextCharFormat &format, int row, int column);

// Text to put inside the markup of a rich-text cell: shown exactly as it is,
// line feeds as line breaks, never read as markup.
QString documentTextToHtml(const QString &text);
