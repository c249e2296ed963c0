#pragma once

#include "datawindow/DataWindow.h"
#include "support/FakeDataGrid.h"

#include <QBuffer>
#include <QDataStream>
#include <QStringList>
#include <QUndoStack>
#include <QVector>

#include <functional>
#include <random>

// Drives a data window through random undoable edits and checks undo and
// redo against snapshots: after every edit the window (every column's
// record and attributes, the grid's selection and sizes) is written to
// bytes; then every step is undone, each state compared on the way back,
// and every step redone, compared again.
//
// Edits are registered by name; addStandardEdits() registers the cell,
// program-write, attribute, format, width and selection edits. Each edit
// must make exactly one undo step, or merge into the last one. Edits work
// on the grid's current cell and selection, as the user's edits do; the
// selection edit moves them as an undoable step.
class DataWindowUndoDriver
{
public:
    using Edit = std::function<void(DataWindowUndoDriver &)>;

    DataWindowUndoDriver(DataWindow *window, FakeDataGrid *grid, quint32 seed)
        : window(window), grid(grid), rng(seed)
    {
    }

    void addEdit(const QString &name, Edit edit, int weight = 1)
    {
        m_edits.append({name, std::move(edit), weight});
        m_totalWeight += weight;
    }

    // Random helpers for the edits.
    int randomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return randomInt(0, 99) < percent; }
    // Values that every column type stores exactly.
    double randomValue() { return randomInt(-8000, 8000) / 8.0; }
    QString randomText()
    {
        static const char *const words[] = {"", "a", "12.5", "x y", "long text here", "-3", "1/2/2003", "\u00e9t\u00e9"};
        return QString::fromUtf8(words[randomInt(0, 7)]);
    }
    int randomRow() { return randomInt(0, window->rowCount() - 1); }
    int randomColumn() { return randomInt(0, window->columnCount() - 1); }
    DataTableCellRange randomRange()
    {
        int r0 = randomRow(), r1 = randomRow(), c0 = randomColumn(), c1 = randomColumn();
        return DataTableCellRange(std::min(r0, r1), std::min(c0, c1), std::max(r0, r1), std::max(c0, c1));
    }
    DataTableCellRange selection() const { return grid->selectionRange(); }
    DataTableCell current() const { return grid->currentCell(); }

    // The window and its grid as bytes, one part per column after a part
    // for the window's shape and the grid.
    static QVector<QByteArray> snapshot(const DataWindow &w, const FakeDataGrid *g)
    {
        QVector<QByteArray> parts;
        QByteArray head;
        {
            QDataStream out(&head, QIODevice::WriteOnly);
            out << w.rowCount() << w.columnCount();
            if (g)
                g->writeState(out);
        }
        parts.append(head);
        for (int c = 0; c < w.columnCount(); ++c) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            const DataColumnPtr col = w.column(c);
            if (!col) {
                out << qint32(-1);
            } else {
                out << qint32(col->type());
                col->info.write(out);
                // What the stored record leaves out of the attributes.
                out << col->info.font.toString() << qint32(col->info.textBrush.style())
                    << qint32(col->info.backgroundBrush.style()) << col->info.textBrush.color().rgba()
                    << col->info.backgroundBrush.color().rgba();
                col->writeAll(out, 0);
            }
            parts.append(bytes);
        }
        return parts;
    }

    // Runs the edits, then undoes and redoes them all. Empty when every
    // state matched; else what differed first.
    QString run(int steps)
    {
        QUndoStack *stack = window->undoStack();
        QVector<QVector<QByteArray>> states{snapshot(*window, grid)};
        QStringList names{QStringLiteral("start")};
        for (int i = 0; i < steps; ++i) {
            const NamedEdit &edit = pick();
            const int before = stack->index();
            edit.edit(*this);
            const int after = stack->index();
            if (after == before + 1) {
                states.append(snapshot(*window, grid));
                names.append(edit.name);
            } else if (after == before && before > 0 && stack->count() == before) {
                // Merged into the last step.
                states.last() = snapshot(*window, grid);
                names.last() += QLatin1Char('+') + edit.name;
            } else {
                return QStringLiteral("edit %1 (%2) moved the stack from %3 to %4")
                    .arg(i)
                    .arg(edit.name)
                    .arg(before)
                    .arg(after);
            }
            appliedEdits.append(edit.name);
        }
        stepCount = states.size() - 1;
        for (int k = states.size() - 1; k >= 1; --k) {
            stack->undo();
            const QString diff = compare(states.at(k - 1), snapshot(*window, grid));
            if (!diff.isEmpty())
                return QStringLiteral("undo of step %1 (%2): %3").arg(k).arg(names.at(k), diff);
        }
        for (int k = 1; k < states.size(); ++k) {
            stack->redo();
            const QString diff = compare(states.at(k), snapshot(*window, grid));
            if (!diff.isEmpty())
                return QStringLiteral("redo of step %1 (%2): %3").arg(k).arg(names.at(k), diff);
        }
        return QString();
    }

    void addStandardEdits();

    DataWindow *window;
    FakeDataGrid *grid;
    std::mt19937 rng;
    QStringList appliedEdits;
    int stepCount = 0;

private:
    struct NamedEdit
    {
        QString name;
        Edit edit;
        int weight;
    };

    const NamedEdit &pick()
    {
        int k = randomInt(0, m_totalWeight - 1);
        for (const NamedEdit &e : m_edits) {
            if (k < e.weight)
                return e;
            k -= e.weight;
        }
        return m_edits.last();
    }

    static QString compare(const QVector<QByteArray> &expected, const QVector<QByteArray> &actual)
    {
        if (expected.size() != actual.size())
            return QStringLiteral("%1 columns, expected %2").arg(actual.size() - 1).arg(expected.size() - 1);
        for (int i = 0; i < expected.size(); ++i) {
            if (expected.at(i) != actual.at(i))
                return i == 0 ? QStringLiteral("shape or grid differs")
                              : QStringLiteral("column %1 differs").arg(i - 1);
        }
        return QString();
    }

    QVector<NamedEdit> m_edits;
    int m_totalWeight = 0;
};

inline void DataWindowUndoDriver::addStandardEdits()
{
    addEdit(QStringLiteral("cell value"), [](DataWindowUndoDriver &d) {
        const DataTableCell cell = d.current();
        if (d.window->isTextColumn(cell.column))
            d.window->pushCellStringChange(cell.row, cell.column, d.randomText(), d.chance(80));
        else
            d.window->pushCellDataChange(cell.row, cell.column, d.randomValue(), d.chance(80));
    }, 3);
    addEdit(QStringLiteral("cell text"), [](DataWindowUndoDriver &d) {
        const DataTableCell cell = d.current();
        d.window->pushCellStringChange(cell.row, cell.column, d.randomText(), d.chance(80));
    });
    addEdit(QStringLiteral("formula"), [](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        w->beginUndoMacro(146);
        w->pushAutoRefreshUndo();
        w->pushDataRestored(0, 0, w->rowCount() - 1, w->columnCount() - 1);
        const int runs = d.randomInt(1, 4);
        for (int run = 0; run < runs; ++run) {
            const int kind = d.randomInt(0, 3);
            const int n = d.randomInt(1, 12);
            // Runs of one kind merge; a few rows are written twice.
            for (int i = 0; i < n; ++i) {
                const int row = d.chance(30) ? 0 : d.randomRow();
                const int col = d.randomColumn();
                switch (kind) {
                case 0: w->pushPgmSetDataValue(row, col, d.randomValue()); break;
                case 1: w->pushPgmSetStringValue(row, col, d.randomText()); break;
                case 2: w->pushPgmClearCell(row, col); break;
                default: w->pushPgmSetMaskBit(row, col, d.chance(50)); break;
                }
            }
        }
        w->pushDataModified(0, 0, w->rowCount() - 1, w->columnCount() - 1);
        w->pushAutoRefresh();
        w->endUndoMacro();
    }, 3);
    addEdit(QStringLiteral("column title"), [](DataWindowUndoDriver &d) {
        d.window->pushColumnNameChange(d.randomColumn(), d.randomText());
    });
    addEdit(QStringLiteral("set column name"), [](DataWindowUndoDriver &d) {
        d.window->pushSetColumnName(d.randomColumn(), d.randomText());
    });
    addEdit(QStringLiteral("column info"), [](DataWindowUndoDriver &d) {
        const int c = d.randomColumn();
        ColumnInfo info = *d.window->columnInfo(c);
        info.font.setPointSizeF(d.randomInt(12, 40) / 2.0);
        info.font.setWeight(d.chance(50) ? 63 : 50);
        info.font.setItalic(d.chance(50));
        info.textBrush = QBrush(QColor::fromRgb(quint32(d.randomInt(0, 0xFFFFFF))), Qt::Dense4Pattern);
        info.alignment = qint16(d.randomInt(0, 2));
        info.setDigits(d.randomInt(0, 9));
        info.setFlagWord(d.randomInt(0, 7));
        d.window->pushSetColumnInfo(c, info);
    });
    addEdit(QStringLiteral("number format"), [](DataWindowUndoDriver &d) {
        d.window->pushSetColumnNumberFormat(d.randomColumn(),
                                            NumberFormat(qint16(d.randomInt(0, 3)), qint16(d.randomInt(0, 10)),
                                                         qint16(d.randomInt(0, 3)), qint16(d.randomInt(0, 9)),
                                                         qint16(d.randomInt(0, 7))));
    });
    addEdit(QStringLiteral("data type"), [](DataWindowUndoDriver &d) {
        d.window->pushChangeColumnDataType(d.randomColumn(), d.randomInt(0, 4), d.chance(50));
    });
    addEdit(QStringLiteral("format change"), [](DataWindowUndoDriver &d) {
        ColumnDisplayFormat f;
        const DataTableCellRange sel = d.selection();
        d.window->columnDisplayFormat(f, sel.startColumn);
        static const int fontBits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x80, 0x100};
        static const int numberBits[] = {0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
        if (d.chance(30)) {
            f.changeMask = ColumnDisplayFormat::PointSizeChanged;
        } else {
            f.changeMask = 0;
            for (int bit : fontBits)
                if (d.chance(30))
                    f.changeMask |= bit;
            if (d.chance(50)) {
                f.changeMask |= ColumnDisplayFormat::ApplyNumberFormat;
                for (int bit : numberBits)
                    if (d.chance(40))
                        f.changeMask |= bit;
            }
        }
        f.family = d.chance(50) ? QStringLiteral("Serif") : QStringLiteral("Sans");
        f.pointSize = d.randomInt(6, 24);
        f.bold = d.chance(50);
        f.italic = d.chance(50);
        f.underline = d.chance(50);
        f.alignLeft = d.chance(30);
        f.alignCenter = d.chance(50);
        f.textColor = QColor::fromRgb(quint32(d.randomInt(0, 0xFFFFFF)));
        f.backgroundColor = QColor::fromRgb(quint32(d.randomInt(0, 0xFFFFFF)));
        f.typeIndex = d.randomInt(0, 6);
        f.formatIndex = d.randomInt(0, 4);
        f.dateIndex = d.randomInt(0, 10);
        f.timeIndex = d.randomInt(0, 3);
        f.digits = d.randomInt(0, 9);
        f.showThousands = d.chance(50);
        f.showTrailingZeros = d.chance(50);
        d.window->pushFormatChange(f, sel, d.current());
    }, 2);
    addEdit(QStringLiteral("select"), [](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        const DataTableCellRange range = d.randomRange();
        const DataTableCell cell(d.randomInt(range.startRow, range.endRow),
                                 d.randomInt(range.startColumn, range.endColumn));
        w->beginUndoMacro(148);
        if (d.chance(50)) {
            w->pushSaveSelectionRange(d.selection(), d.current());
        } else {
            w->pushClearCurrentCell(d.current(), false, false);
            w->pushClearSelection(d.selection());
        }
        if (d.chance(70))
            w->pushSetSelectionRange(range, cell, d.chance(50));
        else
            w->pushSetCurrentCell(cell, true, true);
        w->endUndoMacro();
    }, 2);
    addEdit(QStringLiteral("column width"), [](DataWindowUndoDriver &d) {
        d.window->pushColumnWidthChange(d.randomInt(20, 200), d.selection(), d.current());
    }, 2);
    addEdit(QStringLiteral("selection column width"), [](DataWindowUndoDriver &d) {
        const DataTableCellRange sel = d.selection();
        QVector<int> old;
        for (int c = sel.startColumn; c <= sel.endColumn; ++c)
            old.append(d.grid->columnWidth(c));
        d.window->pushSelectionColumnWidthChange(d.randomInt(20, 200), old, sel, d.current());
    });
    addEdit(QStringLiteral("adjust widths"), [](DataWindowUndoDriver &d) {
        const int first = d.randomColumn();
        const int n = d.randomInt(1, d.window->columnCount() - first);
        QVector<int> old, made;
        for (int c = first; c < first + n; ++c) {
            old.append(d.grid->columnWidth(c));
            made.append(d.randomInt(20, 200));
        }
        d.window->beginUndoMacro(143);
        d.window->pushAdjustColumnWidth(old, made, first);
        d.window->endUndoMacro();
    });
    addEdit(QStringLiteral("single column width"), [](DataWindowUndoDriver &d) {
        const int c = d.randomColumn();
        d.window->pushSingleColumnWidthChange(c, d.grid->columnWidth(c), d.randomInt(20, 200), d.selection(),
                                              d.current());
    });
    addEdit(QStringLiteral("single row height"), [](DataWindowUndoDriver &d) {
        const int r = d.randomRow();
        d.window->pushSingleRowHeightChange(r, d.grid->rowHeight(r), d.randomInt(10, 60), d.selection(),
                                            d.current());
    });
    addEdit(QStringLiteral("selection row height"), [](DataWindowUndoDriver &d) {
        const DataTableCellRange sel = d.selection();
        QVector<int> old;
        for (int r = sel.startRow; r <= sel.endRow; ++r)
            old.append(d.grid->rowHeight(r));
        d.window->pushSelectionRowHeightChange(d.randomInt(10, 60), old, sel, d.current());
    });
    addEdit(QStringLiteral("vector row height"), [](DataWindowUndoDriver &d) {
        const int first = d.randomRow();
        const int n = d.randomInt(1, d.window->rowCount() - first);
        QVector<int> old, made;
        for (int r = first; r < first + n; ++r) {
            old.append(d.grid->rowHeight(r));
            made.append(d.randomInt(10, 60));
        }
        // Now and then a list that does not match its count: nothing moves.
        if (d.chance(20))
            made.removeLast();
        d.window->pushVectorRowHeightChange(first, n, old, made, d.selection(), d.current());
    });
}
