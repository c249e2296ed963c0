#pragma once

#include "core/CascadePlacement.h"
#include "core/WindowBase.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnSelectionInfo.h"
#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"
#include "data/DataGridOwner.h"
#include "data/Worksheet.h"
#include "data/ColumnDisplayFormat.h"
#include "data/SeriesParameters.h"
#include "datawindow/CellSearch.h"
#include "datawindow/DataWindowLayout.h"
#include "datawindow/PrintLayout.h"

#include <QDateTime>
#include <QMetaObject>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QVector>

#include <functional>

class DataGridAccess;
struct DataClipboardBlock;
struct PgmColumnValues;
class DataTable;
class DataToolScrollArea;
class DataToolWidget;
class editor_area;
class QPainter;
class QPrinter;
class QRectF;
class QSplitter;
class QStatusBar;
class QUndoStack;
class QVBoxLayout;

// The document window of one worksheet (Worksheet): its grid, note, tool
// strip and status bar, and the recorded edit operations that push the
// sheet's undo commands. The sheet's data, queries and raw operations are
// read and made on worksheet() itself. Every operation works on a hidden
// window without a frame.
class DataWindow : public WindowBase, public DataGridOwner
{
    Q_OBJECT
public:
    // A new window of columns default columns (at most 1000; a larger
    // request is reported) and rows rows, not modified, without undo history.
    // widgetsWhenShown: a hidden window (a plot's generated data) builds its
    // grid and tools when first shown or asked for them.
    DataWindow(int columns, int rows, QWidget *parent = nullptr, bool widgetsWhenShown = false);
    // A copy of source's columns (deep), note and view, named by copyName.
    // With widgetsWhenShown the copy builds its grid, note and tool strip
    // only when it is first shown or asked for one of them: a plot's hidden
    // private copy of its data then costs its columns alone.
    DataWindow(const DataWindow &source, QWidget *parent, bool widgetsWhenShown = false);
    ~DataWindow() override;

    // The name of a copy of the source: its name up to its last "@" when it
    // has both an "@" and a ":", then " @" and the time stamp of when.
    static QString copyName(const DataWindow &source);
    static QString copyName(const QString &sourceName, const QDateTime &when);

    int windowId() const { return dataWindowId; }
    // The sheet the window shows.
    Worksheet *worksheet() const override { return m_sheet; }

    // Marks the window as a plot's private copy of its source data.
    void setPlotDataCopy(bool on = true);
    bool isPlotDataCopy() const { return m_plotDataCopy; }

    QUndoStack *undoStack() const override { return m_sheet->undoStack(); }

    QString *postedNoteText() { return &m_postedNote; }
    // postedNote = the note editor's text, with LF line ends; the tool
    // strip's note button follows whether it is empty.
    void storePostedNoteText();
    // Hidden until the note is shown.
    editor_area *noteEditor() const { return builtWidgets().m_noteEditor; }
    bool isNoteShown() const { return m_noteShown; }
    // Whether the note is shown and its editor has the keyboard focus: the
    // Edit commands then act on the note, not on the cells.
    bool noteHasFocus() const;
    // The height the note pane is given when it is next shown (at least 100).
    int noteHeight() const { return m_noteHeight; }
    // The splitter of the grid above the note; null while the note is hidden.
    QSplitter *noteSplitter() const { return builtWidgets().m_noteSplitter; }
    // The part above the note: tool strip, grid and status bar.
    QWidget *dataPart() const { return builtWidgets().m_centralWidget; }
    DataToolWidget *toolStrip() const { return builtWidgets().m_toolStrip; }
    DataToolScrollArea *toolScrollArea() const { return builtWidgets().m_toolScrollArea; }
    QStatusBar *statusBar() const { return builtWidgets().m_statusBar; }
    // The stored view to apply at the first show.
    void setViewState(const DataWindowLayout &layout);
    const DataWindowLayout &viewState() const { return m_viewState; }
    bool isViewStatePending() const { return m_viewStatePending; }
    bool dataToolsShown() const { return m_dataToolsShown; }
    DataTableCell anchorCell() const { return m_anchorCell; }

    // The window's own grid, whatever the sheet's grid() answers.
    DataTable *dataTable() const { return builtWidgets().m_table; }
    // Whether the grid, note and tool strip exist yet (a hidden copy makes
    // them when first shown or asked for).
    bool hasWidgets() const { return m_table != nullptr; }
    void finishHeaderEdit();

    // Recorded operations ----------------------------------------------------
    // The worksheet changed as undo steps, through the push wrappers below
    // (directly while undo recording is off). The growth operations answer
    // 0 when they did all their work, and after their message 2 (rows cut
    // at the limit), 3 (nothing could be added) or 4 (columns cut at the
    // limit); the others answer true when they refused.

    int appendColumns(int n) override;
    int appendRows(int n) override;
    // at at or past the last column appends.
    int insertColumns(int at, int n);
    // count empty rows at row at of the columns, the cells below moving
    // down; the table grows when the moved cells need it.
    int insertRows(int at, int count, int firstColumn, int lastColumn);
    // The row count cut to whole blocks of 100 holding the last value.
    void compressRows();
    // Never leaves fewer than 2 columns: the front columns of the range that
    // would are emptied and renamed by their letters instead.
    [[nodiscard]] bool deleteColumns(int first, int last, bool saveData);
    // Of the options, ShiftUp and EmitSignal (Worksheet::clearRowRangeRaw).
    [[nodiscard]] bool deleteRowRange(int firstRow, int lastRow, int firstColumn, int lastColumn, BlockOptions options);
    // Both corners clamped; the cells below move up.
    void deleteCellRange(int startRow, int startColumn, int endRow, int endColumn);
    [[nodiscard]] bool changeColumnType(int c, int type, bool emitSignal);
    // Clear Data: the selected cells emptied in place, as one undo step.
    void clearData() override;
    // Double columns of the values after the last column holding a value
    // (never into column 0), as one undo step named by textId; the rows
    // where skip is true stay empty.
    void appendValueColumns(const QVector<QString> &names, const QVector<QVector<double>> &values,
                            const QVector<QVector<bool>> &skip, int textId);
    // Create Series as one undo step: the series down the selection, or,
    // with a final value, from its first row to the row of the last value
    // within the final value (the rows grow when it needs them); the grid
    // then selects the filled range.
    void fillSeries(const SeriesParameters &parameters, const DataTableCellRange &selection,
                    const DataTableCell &current);

    // The column format window's apply on the selection; clears the format's
    // change mask afterwards.
    void applyDisplayFormat(ColumnDisplayFormat &format);
    void setSelectedColumnsWidth(int width);
    // Columns first..last take their content widths (emptyWidth: 40 for a
    // column without values, the first excepted) as one undo step; true when
    // every new width equals the first, which firstWidth receives.
    bool autoSizeColumns(int first, int last, int &firstWidth, bool emptyWidth);
    bool autoSizeColumns(int first, int last, bool emptyWidth);
    void autoSizeSelectedColumns(int &width, bool &uniform, bool emptyWidth);

    // Push wrappers ----------------------------------------------------------
    // Every change of the window's cells, titles, formats and sizes goes
    // through one of these. With undo recording on each pushes its undo
    // command, whose first redo makes the change; with recording off each
    // makes the change directly (and those that only matter for undo do
    // nothing).

    void pushDataModified(int startRow, int startColumn, int endRow, int endColumn);
    void pushDataRestored(int startRow, int startColumn, int endRow, int endColumn);
    void pushHeaderModified(int firstColumn, int lastColumn);
    void pushHeaderRestored(int firstColumn, int lastColumn);
    void pushAutoRefresh();
    void pushAutoRefreshUndo();
    void pushSetCurrentCell(const DataTableCell &cell, bool select, bool scroll) override;
    void pushClearCurrentCell(const DataTableCell &cell, bool select, bool scroll) override;
    // The range's start cell becomes current.
    void pushSetSelectionRange(const DataTableCellRange &range);
    void pushSetSelectionRange(const DataTableCellRange &range, const DataTableCell &cell, bool notify);
    void pushSaveSelectionRange(const DataTableCellRange &range, const DataTableCell &cell);
    void pushClearSelection(const DataTableCellRange &range);

    // Typing into the grid. Without hasValue the cell keeps no value (a
    // number cell stores 0 when recording is off).
    void pushCellDataChange(int row, int column, double value, bool hasValue) override;
    void pushCellStringChange(int row, int column, const QString &text, bool hasValue) override;
    // Program writes; consecutive writes of one kind merge into one command.
    void pushPgmClearCell(int row, int column);
    void pushPgmSetDataValue(int row, int column, double value);
    // pushPgmSetDataValue for rows firstRow .. firstRow + count - 1 (count
    // at most ColumnValueReader::Block) of each column, row by row and the
    // columns in the order given: the cells, records and commands of the
    // same writes made one at a time.
    void pushPgmSetDataValues(int firstRow, int count, const PgmColumnValues *columns, int columnCount);
    void pushPgmSetStringValue(int row, int column, const QString &text);
    void pushPgmSetMaskBit(int row, int column, bool mask);

    // Editing a column title in the grid.
    void pushColumnNameChange(int column, const QString &title) override;
    void pushSetColumnName(int column, const QString &name);
    void pushSetColumnInfo(int column, const ColumnInfo &info);
    void pushSetColumnNumberFormat(int column, const NumberFormat &format);
    void pushChangeColumnDataType(int column, int type, bool emitSignal);
    void pushFormatChange(const ColumnDisplayFormat &format, const DataTableCellRange &range,
                          const DataTableCell &cell);

    void pushColumnWidthChange(int width, const DataTableCellRange &range, const DataTableCell &cell);
    void pushSelectionColumnWidthChange(int width, const QVector<int> &oldWidths, const DataTableCellRange &range,
                                        const DataTableCell &cell) override;
    void pushAdjustColumnWidth(const QVector<int> &oldWidths, const QVector<int> &newWidths, int firstColumn);
    void pushSingleColumnWidthChange(int column, int oldWidth, int newWidth, const DataTableCellRange &range,
                                     const DataTableCell &cell) override;
    void pushSingleRowHeightChange(int row, int oldHeight, int newHeight, const DataTableCellRange &range,
                                   const DataTableCell &cell) override;
    void pushSelectionRowHeightChange(int height, const QVector<int> &oldHeights, const DataTableCellRange &range,
                                      const DataTableCell &cell) override;
    void pushVectorRowHeightChange(int firstRow, int count, const QVector<int> &oldHeights,
                                   const QVector<int> &newHeights, const DataTableCellRange &range,
                                   const DataTableCell &cell);

    // Shape and blocks.
    void pushSetMaxRows(int newCount, int oldCount);
    void pushSetMaxColumns(int newCount, int oldCount);
    void pushInsertColumnsAt(int at, int count);
    // saveData: undo gives the deleted columns back (else empty ones).
    void pushDeleteColumnRange(int firstColumn, int lastColumn, bool saveData);
    void pushDeleteRowRange(int firstRow, int lastRow, int firstColumn, int lastColumn, BlockOptions options);
    void pushShiftRowsDown(int firstRow, int lastRow, int count, int firstColumn, int lastColumn, bool emitSignal);
    // Nothing now; undo writes the range's cells (RestoreTypeAndInfo: and
    // the columns' types and attributes) back, announced with EmitSignal.
    void pushSaveRowColumnRange(const DataTableCellRange &range, BlockOptions options);
    void pushReplaceColumnData(int column, int startRow, const DataColumnPtr &data);
    void pushFillSeries(const SeriesParameters &parameters, const DataTableCellRange &range);
    void pushMaskSelection(const DataTableCellRange &range, const DataTableCell &cell);
    void pushUnMaskSelection(const DataTableCellRange &range, const DataTableCell &cell);
    void pushInvertMaskSelection(const DataTableCellRange &range, const DataTableCell &cell);
    void pushSort(const QVector<int> &rowOrder, int startRow, const QVector<int> &columns);
    // The two below have no undo of their own: they are pushed inside a
    // macro after saved ranges that cover every cell they write.
    void pushTranspose(const DataTableCell &start, int rowCount, int columnCount,
                       const QVector<DataColumnPtr> &source);
    void pushApplySlice(const DataTableCell &start, const QVector<DataColumnPtr> &columns);

    // The fit of the kind (-1: the first general fit, or with a name the
    // general fit of that name in the current plot's library) at x: 1 with y
    // set, 0 when it cannot be evaluated, -1 (after ErrorStrings 74) when
    // the column has no such fit.
    int evaluateColumnFit(int c, int kind, double x, double *y, const QString &name);

    // The clipboard commands on the cells (DataWindowClipboard.cpp). Cut,
    // Paste and Clear are one undo step each; Copy changes nothing. Cut and
    // Copy put the binary block and the text form of the range on the
    // clipboard in binary mode, the text alone in text mode.
    void cutCells(bool withTitles);
    void cutCellsBinary(bool withTitles);
    void cutCellsText(bool withTitles);
    void copyCells(bool withTitles);
    // The block when the clipboard has one, else its text (with titles, also
    // when it is marked as a result table); marks the window modified.
    void pasteCells(bool withTitles);
    // Empties the selection with the cells below moving up; with titles the
    // columns are named by their letters.
    void clearCells(bool withTitles);
    // The block of a range (corners clamped); empty, after ErrorStrings 17,
    // when it would be too large.
    QByteArray writeClipboardBlock(int startRow, int startColumn, int endRow, int endColumn,
                                   bool wholeColumns) const;
    // Checks and reads the whole block, then inserts it as one undo step;
    // true when nothing, or not everything, was pasted. A block that is not
    // sound changes nothing.
    bool readClipboardBlock(const QByteArray &block, bool withTitles);
    // Inserts a block read whole at the selection's top-left cell, without
    // an undo macro of its own.
    bool insertClipboardBlock(const DataClipboardBlock &block, bool withTitles);
    // The text pasted as Paste pastes text, without an undo macro.
    bool pasteTextString(const QString &text, bool withTitles);
    // Find and printing of the cells (DataWindowFind.cpp, DataWindowPrint.cpp).
    // Find: the Find dialog unless again repeats a known text, then the
    // search from the current cell; a beep when nothing is found.
    void findInCells(bool again);
    // From the current cell past it, within a selection of more than one
    // cell with WithinSelection, else in the whole table; false when
    // nothing matched.
    bool findInWindow(const QString &text, FindOptions options);
    // The scan of CellSearch; -1 for lastRow or lastColumn is the last one.
    // A match becomes the current cell.
    bool findInRange(const QString &text, int startRow, int startColumn, FindOptions options, int firstRow,
                     int firstColumn, int lastRow, int lastColumn);
    // The test of one cell (CaseSensitive and WholeWords); a match becomes
    // the current cell.
    bool cellMatches(int row, int column, const QString &text, FindOptions options);
    // The found cell becomes current and is scrolled to; a selection of more
    // than one cell stays, any other is replaced by the cell.
    void showFoundCell(const DataTableCell &cell);
    // The cells printed: the selection (a single cell: the whole table)
    // less the columns without any value at both ends and the rows without
    // a value at both ends; false when nothing is left to print.
    bool printRange(DataTableCellRange &range) const;
    // Prints the print range on a printer already set up, page after page
    // across first and then down; nothing at all when the range is empty.
    bool printData(QPrinter &printer);
    PrintLayout makePrintLayout(QPrinter &printer, const DataTableCellRange &range) const;
    void drawPageHeader(QPainter &painter, double scale, const QRectF &band, int page, const QString &windowName) const;
    void drawColumnHeaders(QPainter &painter, const PrintLayout &layout, const DataTableCellRange &page) const;
    void drawRowNumbers(QPainter &painter, const PrintLayout &layout, const DataTableCellRange &page) const;
    void drawCells(QPainter &painter, const PrintLayout &layout, const DataTableCellRange &page) const;
    // The dialogs of Page Setup and Print, on a printer with the shared page
    // settings; true when accepted. Tests put functions of their own in
    // their place (empty ones bring the dialogs back), and a clock for the
    // date in the page header.
    using PrinterDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
    static void setPageSetupDialog(PrinterDialog dialog);
    // The Page Setup dialog over the shared page settings, which every
    // text window (the formula entry too) uses.
    static void showPageSetupDialog(QWidget *parent);
    static void setPrintDialog(PrinterDialog dialog);
    using PrintClock = std::function<QDateTime()>;
    static void setPrintClock(PrintClock clock);

    // Whether the close may go ahead: asks the save question of a modified
    // window (not with Shift held outside the quit) and gives the current
    // plot private copies of its data when it draws from this window.
    bool okToClose() override;

    // Where the next window of the cascade starts again from the top.
    static void resetPlacement();
    // The last placed or moved window's frame position, which the next
    // window cascades from.
    static QPoint lastPosition() { return s_cascade.lastPosition(); }

    // The keyboard modifiers held now, for Shift at a close and Shift or Alt
    // at a plot update. Tests put a function of their own in its place (an
    // empty one brings back the keyboard's state).
    using ModifierQuery = std::function<Qt::KeyboardModifiers()>;
    static void setModifierQuery(ModifierQuery query);
    static Qt::KeyboardModifiers keyboardModifiers();

    // The pixels the note pane takes from noteHeight, and the splitter
    // handle between grid and note.
    static constexpr int NoteAllowance = 36;
    static constexpr int NoteHandle = 5;
    static constexpr int MinNoteHeight = 100;
    static constexpr int MinDataPartHeight = 200;

public slots:
    // The Edit and Data entries, the tool-bar buttons and the tool strip's
    // sort buttons fitted to the note's focus and the grid's selection.
    void adjustMenuState() override;
    void setActiveUndoStack() override;
    void adjustWindowPosition(bool restart = false) override;
    bool doClose(bool withoutSaving = false) override;
    // True when the document was not saved.
    bool doSave() override;
    bool doSaveAs() override;
    void doEditorAreaUndo() override;
    void doEditorAreaRedo() override;
    void doUndo() override;
    void doRedo() override;
    void doCut(bool withTitles = false) override;
    void doCopy(bool withTitles = false) override;
    void doPaste(bool withTitles = false) override;
    void doClear(bool withTitles = false) override;
    void doFind(bool again = false) override;
    void doSelectAll() override;
    void doPageSetup() override;
    void doPrint() override;
    void receiveWindowPositionMove() override;
    // Asks for a new name when newName is empty.
    void doRename(QString newName = QString()) override;

    void getEditAreaModified();
    void getEditAreaCopyAvailable(bool available);
    void getEditAreaUndoAvailable(bool available);
    void getEditAreaRedoAvailable(bool available);
    void setDataToolsShown(bool shown);
    void togglePostedNote();
    // The note pane below the grid; the window grows (shrinks) by it, so the
    // grid keeps its height, unless the window is maximised.
    void showPostedNote();
    void hidePostedNote();
    void applyNoteFont();
    void applyNoteRowNumbers();

    void changeAnchorCell(const QModelIndex &current, const QModelIndex &previous);
    // The note editor takes postedNote as a new document.
    void postedNoteChanged(bool unused);
    void undoAvailChanged(bool available);
    void redoAvailChanged(bool available);
    void memoryErrorMsg();
    void undoErrorMsg();
    // Refreshes the current plot now when it draws from this window.
    void callAutoRefresh();
    // The same once the running command has finished (a queued signal).
    void sendQuedAutoRefresh();

signals:
    // The changes of the cells and columns are the sheet's own signals
    // (Worksheet); these are the window's.
    void DWPostedNoteChanged(bool flag);
    // Declared for the window's messages; nothing emits them.
    void DWinTooManyRowsError();
    void DWinTooManyColumnsError();
    void DWinUndoError();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A window whose widgets wait builds them when it is polished, which
    // comes before its first show.
    bool event(QEvent *event) override;
    void setVisible(bool visible) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Construction steps shared by both constructors.
    void beginConstruction(const QString &name);
    void buildWidgets();
    // Builds the widgets once (with the copied view, for a copy that waited)
    // and answers the window.
    DataWindow &builtWidgets() const;
    void connectSignals();
    void connectUndoStack();
    void connectNoteEditor();
    void disconnectNoteEditor();
    // The frame (the window itself without one) takes the size.
    void resizeFrameTo(const QSize &size);
    void markModified() { setModifiedFlag(true); }
    // The selection Cut and Copy take, and its copy cut back to the last
    // filled row, which is what goes to the clipboard.
    struct TransferRange
    {
        DataTableCellRange selection;
        DataTableCellRange trimmed;
        bool wholeColumns = false;
    };
    TransferRange transferRange(bool forCut) const;
    void removeCutCells(const TransferRange &range, DataTableCell &current);

public:
    // The key of the application's register of data windows; unique for the
    // life of the process.
    qint32 dataWindowId = 0;
    // Data windows alive; the application makes none while 200 or more live.
    static int liveCount;

private:
    // Made first: the members below refer to it.
    Worksheet *m_sheet = nullptr;
private:
    static qint32 s_lastId;
    static CascadePlacement s_cascade;

    bool m_plotDataCopy = false;
    QVBoxLayout *m_outerLayout = nullptr;
    QVBoxLayout *m_innerLayout = nullptr;
    QWidget *m_centralWidget = nullptr;
    DataTable *m_table = nullptr;
    QStatusBar *m_statusBar = nullptr;
    DataToolWidget *m_toolStrip = nullptr;
    DataToolScrollArea *m_toolScrollArea = nullptr;
    QString m_postedNote;
    editor_area *m_noteEditor = nullptr;
    QSplitter *m_noteSplitter = nullptr;
    qint32 m_noteHeight = 300;
    QVector<QMetaObject::Connection> m_noteConnections;
    bool m_noteShown = false;
    bool m_dataToolsShown = true;
    bool m_firstShowPending = true;
    bool m_closeAccepted = false;
    DataTableCell m_anchorCell;
    bool m_viewStatePending = false;
    // What a copy that builds its widgets late applies then: the source's
    // selection; its view stands in m_viewState.
    bool m_copyViewPending = false;
    // The grid waits for the first show, not for the first polish.
    bool m_widgetsWhenShown = false;
    DataTableCellRange m_copiedSelection;
    DataWindowLayout m_viewState;
};
