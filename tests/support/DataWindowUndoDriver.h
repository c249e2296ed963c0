/*
 * Tests a data window's undo history by random editing. Edits are registered first with their
 * weights; run() then draws them one by one, and each works on the shared window, grid and random
 * generator through the driver it is handed. The movement of the undo stack's index tells whether
 * an edit made a step, merged or did nothing, and the snapshot taken after it becomes the state
 * that undo and redo must reproduce. seedForOneStep() and checkOneStep() use the same snapshots,
 * without a driver, for a single operation.
 */
#pragma once

#include "data/NumberFormatting.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowCommands.h"
#include "data/SeriesParameters.h"
#include "support/FakeDataGrid.h"

#include <QBuffer>
#include <QDataStream>
#include <QStringList>
#include <QTest>
#include <QUndoStack>
#include <QVector>

#include <algorithm>
#include <functional>
#include <numeric>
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

    // grid: a FakeDataGrid or the window's own grid.
    DataWindowUndoDriver(DataWindow *window, DataGridAccess *grid, quint32 seed)
        : window(window), grid(grid), rng(seed)
    {
    }

    // The weight is the edit's share of the draws: weight 3 comes up three times as often as
    // weight 1, and weight 0 not at all. Adding, removing or reweighting an edit changes what a
    // given seed produces.
    void addEdit(const QString &name, Edit edit, int weight = 1)
    {
        m_edits.append({name, std::move(edit), weight});
        m_totalWeight += weight;
    }

    // Random helpers for the edits.
    int randomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // The draw runs from 0 to 99, so chance(30) is true for 0 to 29, chance(0) never and
    // chance(100) always.
    bool chance(int percent) { return randomInt(0, 99) < percent; }
    // Values that every column type stores exactly.
    double randomValue() { return randomInt(-8000, 8000) / 8.0; }
    QString randomText()
    {
        // The upper bound of the draw below must follow this list's length. The words mix an empty
        // text, plain numbers, a date-like text and non-ASCII letters, so that text landing in a
        // column of another type has something to convert and something to refuse.
        static const char *const words[] = {"", "a", "12.5", "x y", "long text here", "-3", "1/2/2003", "\u00e9t\u00e9"};
        return QString::fromUtf8(words[randomInt(0, 7)]);
    }
    // Rows and columns are drawn up to count - 1, so the window needs at least one of each; with
    // none the range of the draw would be upside down.
    int randomRow() { return randomInt(0, window->worksheet()->rowCount() - 1); }
    int randomColumn() { return randomInt(0, window->worksheet()->columnCount() - 1); }
    DataTableCellRange randomRange()
    {
        // Two random corners are put in order, so the range lies inside the window and includes
        // both ends. Corners (5, 1) and (2, 3) give rows 2 to 5 and columns 1 to 3.
        int r0 = randomRow(), r1 = randomRow(), c0 = randomColumn(), c1 = randomColumn();
        return DataTableCellRange(std::min(r0, r1), std::min(c0, c1), std::max(r0, r1), std::max(c0, c1));
    }
    // A range inside the window now and then reaching past it.
    DataTableCellRange randomRangeOrBeyond()
    {
        DataTableCellRange r = randomRange();
        // The end row is at least one past the last: with 10 rows it becomes 10 to 13. The start
        // column below becomes -1 or -2. Both can happen to one range.
        if (chance(10))
            r.endRow = window->worksheet()->rowCount() + randomInt(0, 3);
        if (chance(10))
            r.startColumn = -randomInt(1, 2);
        return r;
    }
    // A new column of the type and rows, with values, empty and masked cells.
    DataColumnPtr makeRandomColumn(int type, int rows)
    {
        DataColumnPtr col = createUntitledColumn(type, rows);
        col->info.setName(randomText());
        for (int r = 0; r < rows; ++r) {
            // About a quarter of the cells stay empty. They are skipped before the mask is drawn,
            // so only cells with a value are masked here.
            if (chance(25))
                continue;
            if (type == AbstractDataColumn::TextType)
                setCellText(*col, r, randomText());
            else
                setCellValue(*col, r, randomValue());
            if (chance(15))
                col->setMasked(r);
        }
        return col;
    }
    SeriesParameters randomSeries()
    {
        // The 1 is listed twice to make a plain arithmetic series the likeliest. The increment is
        // a random value divided by 16, so it lies between -62.5 and 62.5, and the use of the
        // final value is stored as 0 or 1.
        static const double multipliers[] = {1, 1, 2, 0.5, -1, 3};
        SeriesParameters p;
        p.initialValue = randomValue();
        p.increment = randomValue() / 16;
        p.multiplier = multipliers[randomInt(0, 5)];
        p.finalValue = randomValue();
        p.useFinalValue = qint16(chance(40));
        return p;
    }
    // Both of these read the grid at the moment of the call. An edit that needs the selection or
    // the current cell as it was before its own pushes must copy it first.
    DataTableCellRange selection() const { return grid->selectionRange(); }
    DataTableCell current() const { return grid->currentCell(); }

    // The window and its grid as bytes, one part per column after a part
    // for the window's shape and the grid.
    // The start of a test that an operation on a filled window makes one
    // undo step: eight rows in columns 0 and 1, the current cell at (2, 1)
    // and an empty history. Returns the window's state before the operation.
    static QVector<QByteArray> seedForOneStep(DataWindow &w)
    {
        // Row r gets r / 2 in column 0 and -r in column 1, so row 7 holds 3.5 and -7 and no two of
        // the rows are alike; a row lost or moved by the operation shows in the bytes.
        Worksheet &sheet = *w.worksheet();
        for (int r = 0; r < 8; ++r) {
            sheet.setCellValue(r, 0, r * 0.5);
            sheet.setCellValue(r, 1, -r);
        }
        w.pushSetCurrentCell(DataTableCell(2, 1), true, true);
        // Cleared last, since the current cell above is itself pushed as a command and
        // checkOneStep() expects to find one step in all.
        w.undoStack()->clear();
        return snapshot(w, sheet.grid());
    }

    // After the operation: exactly one step named text, which undoes back to
    // before and redoes to the state the operation made.
    static void checkOneStep(DataWindow &w, const QVector<QByteArray> &before, const QString &text)
    {
        QUndoStack *stack = w.undoStack();
        const DataGridAccess *grid = w.worksheet()->grid();
        // QCOMPARE and QVERIFY return from this function only. After a failure the test function
        // that called it runs on, unless it asks QTest::currentTestFailed().
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->text(0), text);
        const auto after = snapshot(w, grid);
        // An operation that changed nothing would pass the undo and redo comparisons below without
        // proving anything.
        QVERIFY(after != before);
        stack->undo();
        QCOMPARE(snapshot(w, grid), before);
        stack->redo();
        QCOMPARE(snapshot(w, grid), after);
    }

    // Part 0 holds the shape and the grid, and part c + 1 holds column c; compare() relies on this
    // to name the column that differs. A null grid leaves only the shape in part 0.
    static QVector<QByteArray> snapshot(const DataWindow &w, const DataGridAccess *g)
    {
        QVector<QByteArray> parts;
        QByteArray head;
        {
            QDataStream out(&head, QIODevice::WriteOnly);
            out << w.worksheet()->rowCount() << w.worksheet()->columnCount();
            // The fake grid writes its own state. For any other grid the current cell, the
            // selection and the sizes are read through the access interface.
            if (const auto *fake = dynamic_cast<const FakeDataGrid *>(g)) {
                fake->writeState(out);
            } else if (g) {
                const DataTableCell cell = g->currentCell();
                const DataTableCellRange range = g->selectionRange();
                out << cell.row << cell.column << range.startRow << range.startColumn << range.endRow
                    << range.endColumn << g->allColumnWidths() << g->allRowHeights();
            }
        }
        parts.append(head);
        for (int c = 0; c < w.worksheet()->columnCount(); ++c) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            const DataColumnPtr col = w.worksheet()->column(c);
            if (!col) {
                // A missing column is written as -1 in the place of its type, so it still has its
                // part and the later columns keep their positions.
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
        // Assumes the stack keeps every step. Under a QUndoStack undo limit shorter than the run,
        // the oldest steps would be dropped and the index would stop rising, which the tests on
        // the index below cannot tell from a merge.
        QUndoStack *stack = window->undoStack();
        QVector<QVector<QByteArray>> states{snapshot(*window, grid)};
        // names runs parallel to states: names.at(k) is the edit, or the merged edits, that led
        // from state k - 1 to state k. The entry "start" fills position 0.
        QStringList names{QStringLiteral("start")};
        for (int i = 0; i < steps; ++i) {
            // This is a reference into the list of edits and is still used after the edit has run,
            // so an edit must not register further edits.
            const NamedEdit &edit = pick();
            const int before = stack->index();
            edit.edit(*this);
            const int after = stack->index();
            // The index rises by one for a single push and also for a whole macro, however many
            // commands the macro holds. A macro that changed nothing visible still counts as a
            // step here, because the stack will undo and redo it as one.
            if (after == before + 1) {
                states.append(snapshot(*window, grid));
                names.append(edit.name);
            } else if (after == before && snapshot(*window, grid) == states.last()) {
                // Refused, or undone at once by its caller: nothing changed.
                ++noOpCount;
            } else if (after == before && before > 0 && stack->count() == before) {
                // Merged into the last step.
                states.last() = snapshot(*window, grid);
                // The merged edit has no step of its own. The last state is replaced by the
                // present one and the name grows to, say, "cell value+cell text", so that a later
                // failure names all that went into the step.
                names.last() += QLatin1Char('+') + edit.name;
            } else {
                return QStringLiteral("edit %1 (%2) moved the stack from %3 to %4")
                    .arg(i)
                    .arg(edit.name)
                    .arg(before)
                    .arg(after);
            }
            // Edits that did nothing are listed here too. The list ends before an edit that broke
            // the one-step rule, since that one returns above.
            appliedEdits.append(edit.name);
        }
        // Can be less than the number of edits asked for, as merged and no-op edits add no state.
        stepCount = states.size() - 1;
        // Undoing step k must bring back state k - 1, so the walk ends at the state before the
        // first edit. A difference returns at once and leaves the stack where it stood, with that
        // step undone.
        for (int k = states.size() - 1; k >= 1; --k) {
            stack->undo();
            const QString diff = compare(states.at(k - 1), snapshot(*window, grid));
            if (!diff.isEmpty())
                return QStringLiteral("undo of step %1 (%2): %3").arg(k).arg(names.at(k), diff);
        }
        // Starts from the fully undone window. Only as many redos are made as there are recorded
        // states, so a command that an edit pushed and undid itself, still lying above the last
        // step, is not redone.
        for (int k = 1; k < states.size(); ++k) {
            stack->redo();
            const QString diff = compare(states.at(k), snapshot(*window, grid));
            if (!diff.isEmpty())
                return QStringLiteral("redo of step %1 (%2): %3").arg(k).arg(names.at(k), diff);
        }
        return QString();
    }

    void addStandardEdits();
    // Rows and columns appended, inserted, deleted and compressed, cells
    // deleted and shifted, filled series, masks, sorts, transposes, slices
    // and the other block changes; each as its command records it, or as the
    // data window's commands do in a macro. The window is kept within
    // maxRows rows and maxColumns columns (give it at least 1 row).
    void addStructureEdits(int maxRows = 500, int maxColumns = 14);

    // Neither pointer is owned; the window and the grid must outlive the driver. The generator is
    // open to the edits so that they can shuffle with it and stay on the seed's one stream of
    // draws.
    DataWindow *window;
    DataGridAccess *grid;
    std::mt19937 rng;
    QStringList appliedEdits;
    int stepCount = 0;
    // Edits that changed nothing and recorded nothing.
    int noOpCount = 0;

private:
    struct NamedEdit
    {
        QString name;
        Edit edit;
        int weight;
    };

    // Walks the list and takes each weight off the draw until it falls inside one. With weights 3,
    // 1 and 3 the draw is 0 to 6, and a 4 becomes 1, then 0, and picks the third edit. At least
    // one edit with a positive weight must be registered, or the range of the draw is empty. The
    // last line is reached only if m_totalWeight is more than the sum of the weights.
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
        // The two lists differ in length just when the column counts differ. One is taken off each
        // size for the head, so the message gives columns and not parts.
        if (expected.size() != actual.size())
            return QStringLiteral("%1 columns, expected %2").arg(actual.size() - 1).arg(expected.size() - 1);
        for (int i = 0; i < expected.size(); ++i) {
            // Stops at the first difference. The head is described in words, as it is short; of a
            // column only the number is given.
            if (expected.at(i) != actual.at(i))
                return i == 0 ? QStringLiteral("shape or grid differs: %1, expected %2")
                                    .arg(describeHead(actual.at(0)), describeHead(expected.at(0)))
                              : QStringLiteral("column %1 differs").arg(i - 1);
        }
        return QString();
    }

    // The shape and the grid's state of a snapshot, as text.
    static QString describeHead(const QByteArray &head)
    {
        QDataStream in(head);
        qint32 rows = 0, columns = 0;
        in >> rows >> columns;
        QString text = QStringLiteral("%1x%2").arg(rows).arg(columns);
        // A snapshot taken without a grid ends after the shape, and the text is then only
        // something like "8x3".
        if (in.atEnd())
            return text;
        bool hasCurrent = false;
        qint32 r = 0, c = 0, r0 = 0, c0 = 0, r1 = 0, c1 = 0;
        QVector<int> widths, heights;
        in >> hasCurrent >> r >> c >> r0 >> c0 >> r1 >> c1 >> widths >> heights;
        QStringList w, h;
        for (int x : widths)
            w << QString::number(x);
        for (int x : heights)
            h << QString::number(x);
        return text + QStringLiteral(" current %1 (%2,%3) selection (%4,%5)-(%6,%7) widths %8 heights %9")
                          .arg(hasCurrent)
                          .arg(r)
                          .arg(c)
                          .arg(r0)
                          .arg(c0)
                          .arg(r1)
                          .arg(c1)
                          .arg(w.join(QLatin1Char(' ')), h.join(QLatin1Char(' ')));
    }

    QVector<NamedEdit> m_edits;
    // Kept equal to the sum of the weights in m_edits by addEdit(); pick() draws against it.
    int m_totalWeight = 0;
};

// Registers the edits that leave the table's shape to others. An edit that pushes several commands
// wraps them in a macro, so that the stack moves by one step as run() demands. Sizes that a
// command needs for undo are read from the grid before the push.
inline void DataWindowUndoDriver::addStandardEdits()
{
    addEdit(QStringLiteral("cell value"), [](DataWindowUndoDriver &d) {
        const DataTableCell cell = d.current();
        if (d.window->worksheet()->isTextColumn(cell.column))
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
        w->worksheet()->beginUndoMacro(146);
        w->pushAutoRefreshUndo();
        // Undo takes a macro's commands backwards. The two pushed first here are therefore the
        // last to act on undo, after all cells are back, as the two at the end of the macro are
        // the last to act on redo.
        w->pushDataRestored(0, 0, w->worksheet()->rowCount() - 1, w->worksheet()->columnCount() - 1);
        const int runs = d.randomInt(1, 4);
        for (int run = 0; run < runs; ++run) {
            const int kind = d.randomInt(0, 3);
            const int n = d.randomInt(1, 12);
            // Runs of one kind merge; a few rows are written twice.
            for (int i = 0; i < n; ++i) {
                // Row 0 is taken in at least three cases of ten, which makes it likely that one
                // macro writes the same cell more than once; undo must then give back the value
                // from before the first write.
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
        w->pushDataModified(0, 0, w->worksheet()->rowCount() - 1, w->worksheet()->columnCount() - 1);
        w->pushAutoRefresh();
        w->worksheet()->endUndoMacro();
    }, 3);
    addEdit(QStringLiteral("column title"), [](DataWindowUndoDriver &d) {
        d.window->pushColumnNameChange(d.randomColumn(), d.randomText());
    });
    addEdit(QStringLiteral("set column name"), [](DataWindowUndoDriver &d) {
        d.window->pushSetColumnName(d.randomColumn(), d.randomText());
    });
    addEdit(QStringLiteral("column info"), [](DataWindowUndoDriver &d) {
        const int c = d.randomColumn();
        // A copy is changed and handed over. Changing the window's own record here would alter the
        // state before the command could see it, and undo would have nothing old to return to.
        ColumnInfo info = *d.window->worksheet()->columnInfo(c);
        info.font.setPointSizeF(d.randomInt(12, 40) / 2.0);
        info.font.setWeight(d.chance(50) ? 63 : 50);
        info.font.setItalic(d.chance(50));
        // The pattern is set on purpose beside the colour: snapshot() writes the brush style
        // separately from the stored record, so a style lost on undo is found.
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
        // Starts from the format of the first selected column, so that a field not set below has a
        // value from the window. The fields that are set get random values whether or not their
        // bits are in changeMask.
        d.window->worksheet()->columnDisplayFormat(f, sel.startColumn);
        static const int fontBits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x80, 0x100};
        static const int numberBits[] = {0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
        if (d.chance(30)) {
            f.changeMask = ColumnDisplayFormat::PointSizeChanged;
        } else {
            f.changeMask = 0;
            // Each bit is drawn by itself, so the mask can also stay 0 and the change may then
            // come to nothing, which run() accepts. The number bits are added only together with
            // ApplyNumberFormat.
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
        // The cell is drawn inside the range, so the two can be set together as a current cell
        // within its selection.
        const DataTableCell cell(d.randomInt(range.startRow, range.endRow),
                                 d.randomInt(range.startColumn, range.endColumn));
        w->worksheet()->beginUndoMacro(148);
        // Two ways to leave the old selection: saved in one command, or cleared in two. In the
        // second, the selection is read again after the current cell has been cleared.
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
        w->worksheet()->endUndoMacro();
    }, 2);
    addEdit(QStringLiteral("column width"), [](DataWindowUndoDriver &d) {
        d.window->pushColumnWidthChange(d.randomInt(20, 200), d.selection(), d.current());
    }, 2);
    addEdit(QStringLiteral("selection column width"), [](DataWindowUndoDriver &d) {
        const DataTableCellRange sel = d.selection();
        QVector<int> old;
        // One old width for each selected column, in column order: a selection over columns 2 to 4
        // gives three entries. They are passed as what undo needs to set back.
        for (int c = sel.startColumn; c <= sel.endColumn; ++c)
            old.append(d.grid->columnWidth(c));
        d.window->pushSelectionColumnWidthChange(d.randomInt(20, 200), old, sel, d.current());
    });
    addEdit(QStringLiteral("adjust widths"), [](DataWindowUndoDriver &d) {
        const int first = d.randomColumn();
        // Keeps first + n within the table. With 6 columns and first 4, n is 1 or 2. Both lists
        // get n entries, so the old and new widths stay paired.
        const int n = d.randomInt(1, d.window->worksheet()->columnCount() - first);
        QVector<int> old, made;
        for (int c = first; c < first + n; ++c) {
            old.append(d.grid->columnWidth(c));
            made.append(d.randomInt(20, 200));
        }
        d.window->worksheet()->beginUndoMacro(143);
        d.window->pushAdjustColumnWidth(old, made, first);
        d.window->worksheet()->endUndoMacro();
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
        const int n = d.randomInt(1, d.window->worksheet()->rowCount() - first);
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

// Registers the edits that change the table's shape or whole blocks. Guards that would break the
// size limits return before the macro is begun: an empty macro would still be a step, while a
// plain return is counted as a no-op. The edits capture the helpers and the limits by value,
// because they are run long after this function has returned; a capture by reference would dangle.
inline void DataWindowUndoDriver::addStructureEdits(int maxRows, int maxColumns)
{
    // The marks the data window's commands clear before a change and the
    // current cell they set after it.
    auto clearMarks = [](DataWindowUndoDriver &d) {
        d.window->pushClearCurrentCell(d.current(), false, true);
        // The selection is read after the current cell has been cleared, so the command gets what
        // the grid holds at that moment.
        d.window->pushClearSelection(d.selection());
    };
    auto setCurrent = [](DataWindowUndoDriver &d, DataTableCell cell) {
        // The cell is the helper's own copy and is cut to the table as it is now, since the change
        // before may have removed its row or column.
        d.window->worksheet()->clampCell(cell);
        d.window->pushSetCurrentCell(cell, true, true);
    };
    // A change that may cut the table, bracketed as every caller brackets
    // it: the grid's selection saved for undo, then set again inside the
    // new table (the grid does not follow the table by itself).
    auto keepingSelection = [](DataWindowUndoDriver &d, int textId, const std::function<void()> &change) {
        DataWindow *w = d.window;
        w->worksheet()->beginUndoMacro(textId);
        w->pushSaveSelectionRange(d.selection(), d.current());
        change();
        // Read again after the change, in case the change moved the selection. Clamping then works
        // on these copies, and the push puts the result into the grid. The change itself has
        // already run by now, so callers may hand in a lambda that captures by reference.
        DataTableCellRange range = d.selection();
        DataTableCell cell = d.current();
        w->worksheet()->clampRange(range);
        w->worksheet()->clampCell(cell);
        w->pushSetSelectionRange(range, cell, false);
        w->worksheet()->endUndoMacro();
    };
    // Room for a growth of up to two blocks of rows.
    auto roomForRows = [maxRows](const DataWindow *w) { return w->worksheet()->rowCount() + 200 <= maxRows; };

    // As the Data menu's commands make them ------------------------------------

    addEdit(QStringLiteral("add rows"), [=](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        // Whole hundreds only: 130 rows under a limit of 500 leave 370, which the integer division
        // makes 300. Any request up to that stays within the limit even when rounded up to a full
        // hundred. With 450 rows the room is 0 and the edit returns.
        const int room = (maxRows - w->worksheet()->rowCount()) / 100 * 100;
        if (room < 1)
            return;
        DataTableCell cell = d.current();
        const int before = w->worksheet()->rowCount();
        w->worksheet()->beginUndoMacro(94);
        clearMarks(d);
        const int result = w->appendRows(d.randomInt(1, room));
        // Rows count from 0, so the old row count is the index of the first new row. If nothing
        // was added, the current cell stays where it was.
        if (w->worksheet()->rowCount() != before)
            cell.row = before;
        setCurrent(d, cell);
        w->worksheet()->endUndoMacro();
        // Has to come after the macro is closed, because QUndoStack does not undo while a macro is
        // open. The index is then back where run() saw it before the edit, and the edit passes as
        // a no-op if the state is back as well.
        if (result == 3)
            w->undoStack()->undo();
    });
    addEdit(QStringLiteral("append columns"), [=](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        if (w->worksheet()->columnCount() >= maxColumns)
            return;
        DataTableCell cell = d.current();
        const int before = w->worksheet()->columnCount();
        w->worksheet()->beginUndoMacro(102);
        clearMarks(d);
        // The guard above leaves at least one column of room, so the range of the draw is valid,
        // and the limit can be reached but not passed.
        w->appendColumns(d.randomInt(1, maxColumns - before));
        if (w->worksheet()->columnCount() != before)
            cell.column = before;
        setCurrent(d, cell);
        w->worksheet()->endUndoMacro();
    });
    addEdit(QStringLiteral("compress rows"), [=](DataWindowUndoDriver &d) {
        // Taken before the marks are cleared. Compressing may leave fewer rows, and setCurrent()
        // then brings the cell inside the table.
        const DataTableCell cell = d.current();
        d.window->worksheet()->beginUndoMacro(96);
        clearMarks(d);
        d.window->compressRows();
        setCurrent(d, cell);
        d.window->worksheet()->endUndoMacro();
    });
    addEdit(QStringLiteral("insert row"), [=](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        if (!roomForRows(w))
            return;
        // Both are copied before clearMarks(), as they are what the insertion and the final
        // current cell are based on. Only the selected columns take part in the insertion.
        const DataTableCellRange sel = d.selection();
        const DataTableCell cell = d.current();
        w->worksheet()->beginUndoMacro(104);
        w->pushAutoRefreshUndo();
        clearMarks(d);
        w->insertRows(sel.startRow, d.chance(70) ? 1 : d.randomInt(2, 40), sel.startColumn, sel.endColumn);
        setCurrent(d, cell);
        w->pushAutoRefresh();
        w->worksheet()->endUndoMacro();
    }, 2);
    addEdit(QStringLiteral("delete row"), [=](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        const DataTableCellRange sel = d.selection();
        const DataTableCell cell = d.current();
        w->worksheet()->beginUndoMacro(107);
        w->pushAutoRefreshUndo();
        // Uses the rows of the selection but the columns of the whole table, so complete rows go.
        // No room is checked, since a deletion cannot make the table larger.
        clearMarks(d);
        (void)w->deleteRowRange(sel.startRow, sel.endRow, 0, w->worksheet()->columnCount() - 1,
                                BlockOption::ShiftUp | BlockOption::EmitSignal);
        setCurrent(d, cell);
        w->pushAutoRefresh();
        w->worksheet()->endUndoMacro();
    }, 2);
    addEdit(QStringLiteral("insert column"), [=](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        if (w->worksheet()->columnCount() >= maxColumns)
            return;
        DataTableCell cell = d.current();
        w->worksheet()->beginUndoMacro(108);
        w->pushAutoRefreshUndo();
        clearMarks(d);
        // The new column goes in at the current cell's column, and the current cell is then set to
        // row 0 of that same index.
        w->insertColumns(cell.column, 1);
        cell.row = 0;
        setCurrent(d, cell);
        w->pushAutoRefresh();
        w->worksheet()->endUndoMacro();
    });
    addEdit(QStringLiteral("delete column"), [=](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        // Now and then most of the columns, down to the floor of 2.
        DataTableCellRange sel = d.selection();
        // With 8 columns the range runs from 0 or 1 to 6 or 7, so it may ask for all of them. In a
        // table of two columns it can come out as 1 to 0, an end before its start.
        if (d.chance(30)) {
            sel.startColumn = d.randomInt(0, 1);
            sel.endColumn = w->worksheet()->columnCount() - d.randomInt(1, 2);
        }
        w->worksheet()->beginUndoMacro(110);
        w->pushAutoRefreshUndo();
        clearMarks(d);
        (void)w->deleteColumns(sel.startColumn, sel.endColumn, true);
        // The start column may itself be gone when the range reached the table's end; setCurrent()
        // clamps it to the last one left.
        setCurrent(d, DataTableCell(0, sel.startColumn));
        w->pushAutoRefresh();
        w->worksheet()->endUndoMacro();
    }, 2);
    addEdit(QStringLiteral("clear data"), [](DataWindowUndoDriver &d) { d.window->clearData(); });
    addEdit(QStringLiteral("clear cells"), [=](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        // Copied first, because the first cell of this range becomes the current cell after
        // clearMarks() has emptied the selection in the grid.
        const DataTableCellRange sel = d.selection();
        w->worksheet()->beginUndoMacro(127);
        w->pushAutoRefreshUndo();
        clearMarks(d);
        w->deleteCellRange(sel.startRow, sel.startColumn, sel.endRow, sel.endColumn);
        setCurrent(d, sel.startCell());
        w->pushAutoRefresh();
        w->worksheet()->endUndoMacro();
    });
    addEdit(QStringLiteral("value columns"), [=](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        if (w->worksheet()->columnCount() + 2 > maxColumns)
            return;
        const int n = d.randomInt(1, 2);
        int rows = d.randomInt(0, 150);
        // Up to 150 rows may be asked for. When that is more than the table has and there is no
        // room to grow, the columns are cut to the present row count.
        if (rows > w->worksheet()->rowCount() && !roomForRows(w))
            rows = w->worksheet()->rowCount();
        QVector<QString> names;
        QVector<QVector<double>> values;
        QVector<QVector<bool>> skip;
        const bool skipping = d.chance(50);
        for (int i = 0; i < n; ++i) {
            names.append(d.randomText());
            QVector<double> v;
            QVector<bool> k;
            for (int r = 0; r < rows; ++r) {
                v.append(d.randomValue());
                k.append(d.chance(20));
            }
            values.append(v);
            // The skip flags are drawn in either case but handed over only for half of the edits;
            // otherwise the outer list stays empty, unlike one filled with false.
            if (skipping)
                skip.append(k);
        }
        w->appendValueColumns(names, values, skip, 122);
    });
    addEdit(QStringLiteral("transpose"), [=](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        DataTableCellRange sel = d.selection();
        w->worksheet()->clampRange(sel);
        if (sel.isSingleCell())
            return;
        const int rows = sel.endRow - sel.startRow + 1;
        const int columns = sel.endColumn - sel.startColumn + 1;
        // A single text column in the selection calls the edit off.
        for (int c = sel.startColumn; c <= sel.endColumn; ++c)
            if (w->worksheet()->isTextColumn(c))
                return;
        // Rows and columns change places while the top left cell stays. Rows 2 to 4 by columns 1
        // to 2 are 3 by 2, so the target ends at row 2 + 2 - 1 = 3 and column 1 + 3 - 1 = 3.
        const int newEndRow = sel.startRow + columns - 1;
        const int newEndColumn = sel.startColumn + rows - 1;
        if (newEndColumn >= maxColumns || (newEndRow >= w->worksheet()->rowCount() && !roomForRows(w)))
            return;
        const DataTableCell cell = d.current();
        w->worksheet()->beginUndoMacro(120);
        w->pushAutoRefreshUndo();
        w->pushSaveSelectionRange(sel, cell);
        w->pushDataRestored(0, 0, w->worksheet()->rowCount() - 1, w->worksheet()->columnCount() - 1);
        DataTableCellRange target(sel.startRow, sel.startColumn, newEndRow, newEndColumn);
        // Only this copy is clamped, for saving the part of the target that exists already. The
        // full target is needed later as the selection, when the table has grown to hold it.
        // Source and target are both saved before anything is appended or converted.
        DataTableCellRange present = target;
        w->pushSaveRowColumnRange(sel, BlockOption::EmitSignal);
        w->pushSaveRowColumnRange(w->worksheet()->clampRange(present), BlockOption::EmitSignal);
        // Set by the first append or type change that reports a refusal, and everything after it
        // is left out. The macro is still closed in the normal way, so what was done until then
        // forms one step that can be undone.
        bool stopped = false;
        if (newEndColumn >= w->worksheet()->columnCount())
            stopped = w->appendColumns(newEndColumn - w->worksheet()->columnCount() + 1) != 0;
        if (!stopped && newEndRow >= w->worksheet()->rowCount())
            stopped = w->appendRows(newEndRow - w->worksheet()->rowCount() + 1) != 0;
        if (!stopped) {
            // Gathered before the type changes, because the target begins at the same cell as the
            // source and the columns about to be converted include source columns.
            const QVector<DataColumnPtr> copies =
                gatherColumns(w->worksheet(), sel.startRow, sel.endRow, sel.startColumn, sel.endColumn);
            // Each target column receives one cell from every source column, so a single type has
            // to suit them all. It starts as FloatType and is combined with the type of each
            // source column in turn.
            int type = AbstractDataColumn::FloatType;
            for (int c = sel.startColumn; c <= sel.endColumn; ++c)
                type = combineColumnTypes(type, w->worksheet()->columnType(c));
            for (int c = sel.startColumn; c <= newEndColumn && !stopped; ++c)
                stopped = w->changeColumnType(c, type, true);
            if (!stopped) {
                w->pushTranspose(sel.startCell(), rows, columns, copies);
                w->pushSetSelectionRange(target, target.startCell(), true);
                w->pushDataModified(0, sel.startColumn, w->worksheet()->rowCount() - 1,
                                    w->worksheet()->columnCount() - 1);
            }
        }
        w->pushAutoRefresh();
        w->worksheet()->endUndoMacro();
    });
    addEdit(QStringLiteral("slice"), [=](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        const DataTableCell at = d.current();
        // Needed before the sums below, since the grid may have no valid current cell and the
        // slice is placed from it.
        if (!w->worksheet()->isValidCell(at.row, at.column))
            return;
        const int n = d.randomInt(1, 3);
        const int rows = d.randomInt(1, 40);
        if (at.column + n > maxColumns || (at.row + rows > w->worksheet()->rowCount() && !roomForRows(w)))
            return;
        // The columns are made before the macro begins and each draws its own type, so a slice
        // usually mixes types.
        QVector<DataColumnPtr> made;
        for (int i = 0; i < n; ++i)
            made.append(d.makeRandomColumn(d.randomInt(0, 4), rows));
        const DataTableCellRange sel = d.selection();
        w->worksheet()->beginUndoMacro(121);
        w->pushSaveSelectionRange(sel, at);
        w->pushDataRestored(0, 0, w->worksheet()->rowCount() - 1, w->worksheet()->columnCount() - 1);
        w->pushHeaderRestored(0, w->worksheet()->columnCount() - 1);
        // clampRange() cuts this range in place to the part that exists now. That is why the
        // selection at the end spells out the full range again instead of using target.
        DataTableCellRange target(at.row, at.column, at.row + rows - 1, at.column + n - 1);
        w->pushSaveRowColumnRange(w->worksheet()->clampRange(target),
                                  BlockOption::EmitSignal | BlockOption::RestoreTypeAndInfo);
        // Given the new count and then the present one: a slice of 3 at column 4 in a table of 5
        // columns asks for 7.
        if (at.column + n > w->worksheet()->columnCount())
            w->pushSetMaxColumns(at.column + n, w->worksheet()->columnCount());
        if (at.row + rows > w->worksheet()->rowCount())
            w->appendRows(at.row + rows - w->worksheet()->rowCount());
        // The target columns take the types of the slice's columns before its data is applied.
        // RestoreTypeAndInfo was asked for in the save above because of this change.
        for (int i = 0; i < n; ++i)
            (void)w->changeColumnType(at.column + i, made.at(i)->type(), true);
        w->pushApplySlice(at, made);
        w->pushSetSelectionRange(DataTableCellRange(at.row, at.column, at.row + rows - 1, at.column + n - 1));
        w->pushHeaderModified(at.column, w->worksheet()->columnCount() - 1);
        w->pushDataModified(0, at.column, w->worksheet()->rowCount() - 1, w->worksheet()->columnCount() - 1);
        w->worksheet()->endUndoMacro();
    });
    addEdit(QStringLiteral("auto widths"), [](DataWindowUndoDriver &d) {
        int width = 0;
        bool uniform = false;
        d.window->autoSizeSelectedColumns(width, uniform, d.chance(50));
    });

    // The commands on their own, with arguments the window may refuse ---------

    addEdit(QStringLiteral("set max rows"), [=](DataWindowUndoDriver &d) {
        // May be more or fewer rows than now, or the same number. A smaller count can cut off the
        // selection, so the change goes through keepingSelection().
        const int rows = d.randomInt(1, maxRows);
        keepingSelection(d, 95, [&] { d.window->pushSetMaxRows(rows, d.window->worksheet()->rowCount()); });
    });
    addEdit(QStringLiteral("set max columns"), [=](DataWindowUndoDriver &d) {
        const int columns = d.randomInt(1, maxColumns);
        keepingSelection(d, 103, [&] { d.window->pushSetMaxColumns(columns, d.window->worksheet()->columnCount()); });
    });
    addEdit(QStringLiteral("insert columns at"), [=](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        if (w->worksheet()->columnCount() + 3 > maxColumns)
            return;
        // The position may lie up to two outside the table on either side, and the count may be 0.
        // The guard allows for the largest count, 3.
        w->pushInsertColumnsAt(d.randomInt(-2, w->worksheet()->columnCount() + 2), d.randomInt(0, 3));
    });
    addEdit(QStringLiteral("delete column range"), [=](DataWindowUndoDriver &d) {
        const int a = d.randomInt(-1, d.window->worksheet()->columnCount());
        // Mostly an end at or after the start, else one at or before it. With 6 columns and a
        // start of 4, the end is 4 to 6 or -1 to 4, so the command also meets reversed ranges and
        // indexes just outside the table.
        const int b = d.chance(80) ? d.randomInt(a, d.window->worksheet()->columnCount()) : d.randomInt(-1, a);
        keepingSelection(d, 111, [&] { d.window->pushDeleteColumnRange(a, b, true); });
    });
    addEdit(QStringLiteral("delete row range"), [](DataWindowUndoDriver &d) {
        const DataTableCellRange r = d.randomRangeOrBeyond();
        // The draws keep their order: a seed stands for one sequence of edits.
        BlockOptions options;
        options.setFlag(BlockOption::EmitSignal, d.chance(80));
        options.setFlag(BlockOption::ShiftUp, d.chance(60));
        d.window->pushDeleteRowRange(r.startRow, r.endRow, r.startColumn, r.endColumn, options);
    }, 2);
    addEdit(QStringLiteral("shift down"), [](DataWindowUndoDriver &d) {
        // Rows below lastRow are overwritten by the moved ones.
        const DataTableCellRange r = d.randomRangeOrBeyond();
        // One time in ten the lower bound is -1, so a distance of 0 or -1 can turn up; otherwise
        // the rows move by 1 to 25.
        d.window->pushShiftRowsDown(r.startRow, r.endRow, d.randomInt(d.chance(10) ? -1 : 1, 25), r.startColumn,
                                    r.endColumn, d.chance(80));
    }, 2);
    addEdit(QStringLiteral("save range"), [](DataWindowUndoDriver &d) {
        // The draws keep their order: a seed stands for one sequence of edits.
        BlockOptions options;
        options.setFlag(BlockOption::RestoreTypeAndInfo, d.chance(50));
        options.setFlag(BlockOption::EmitSignal, d.chance(50));
        d.window->pushSaveRowColumnRange(d.randomRangeOrBeyond(), options);
    });
    addEdit(QStringLiteral("replace column data"), [](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        const int rows = d.randomInt(1, 30);
        // Column and row may each be one step outside the table at either end, and the new data
        // may run past the last row or be of another type than the column it replaces.
        w->pushReplaceColumnData(d.randomInt(-1, w->worksheet()->columnCount()),
                                 d.randomInt(-1, w->worksheet()->rowCount()), d.makeRandomColumn(d.randomInt(0, 4), rows));
    });
    addEdit(QStringLiteral("fill series"), [](DataWindowUndoDriver &d) {
        // Mostly the user's own selection; the rest of the time a range that can reach past the
        // last row or begin before column 0.
        const DataTableCellRange range = d.chance(70) ? d.selection() : d.randomRangeOrBeyond();
        d.window->pushFillSeries(d.randomSeries(), range);
    });
    addEdit(QStringLiteral("mask"), [](DataWindowUndoDriver &d) {
        DataTableCellRange range = d.selection();
        // The mask commands get a range inside the table, unlike the range edits above, which pass
        // theirs on unclamped.
        d.window->worksheet()->clampRange(range);
        switch (d.randomInt(0, 2)) {
        case 0: d.window->pushMaskSelection(range, d.current()); break;
        case 1: d.window->pushUnMaskSelection(range, d.current()); break;
        default: d.window->pushInvertMaskSelection(range, d.current()); break;
        }
    }, 2);
    addEdit(QStringLiteral("sort"), [](DataWindowUndoDriver &d) {
        DataWindow *w = d.window;
        const int start = d.randomRow();
        // A shuffled list of 0 to n - 1, whatever the start row is. With 10 rows and start 6, n is
        // at most 4, so start + n stays within the table.
        QVector<int> order(d.randomInt(1, w->worksheet()->rowCount() - start));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), d.rng);
        QVector<int> columns;
        for (int c = 0; c < w->worksheet()->columnCount(); ++c)
            if (d.chance(50))
                columns.append(c);
        // The command gets at least one column. The columns are shuffled as well, so they do not
        // come in ascending order as they would from a plain loop.
        if (columns.isEmpty())
            columns.append(d.randomColumn());
        std::shuffle(columns.begin(), columns.end(), d.rng);
        w->worksheet()->beginUndoMacro(118);
        w->pushAutoRefreshUndo();
        w->pushSort(order, start, columns);
        w->pushAutoRefresh();
        w->worksheet()->endUndoMacro();
    });
    // Goes through the window's changeColumnType(), while the "data type" edit pushes its command
    // directly. The return value is dropped because run() judges a refusal by the stack and the
    // snapshot.
    addEdit(QStringLiteral("change type"), [](DataWindowUndoDriver &d) {
        (void)d.window->changeColumnType(d.randomColumn(), d.randomInt(0, 4), d.chance(50));
    });
    addEdit(QStringLiteral("selected width"), [](DataWindowUndoDriver &d) {
        d.window->setSelectedColumnsWidth(d.randomInt(20, 200));
    });
}
