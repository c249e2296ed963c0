#pragma once

#include "objects/TableLabelOptions.h"
#include "objects/ZPTableCellStyle.h"
#include "objects/ZPTableDefaults.h"
#include "objects/ZPTableOptions.h"
#include "plotwindow/tableeditor/ZPTableMatchingStyle.h"

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QVector>

#include <memory>

class PlotColorPaletteAction;
class QAction;
class QMenu;
class QMenuBar;
class QTableWidget;
class QTableWidgetSelectionRange;
class QTableWidgetItem;
class TableEditorProxyStyle;
class TableEditorViewDelegate;
class TableFrame;
class ZPTable;

// "Edit Table": the modal editor of a table object's cells. It copies the
// table into a grid, one item per cell with the cell's style in the roles
// of TableStyleRoles.h, and writes the grid back into the table only on
// OK. At most 64 rows and 16 columns, never fewer than one of each.
class TableEditor : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 64;
    static constexpr int kMaxColumns = 16;

    // table is the caller's and must outlive the dialog. A Plot as parent
    // lends its palette and label options; without one the editor takes
    // the application's palette and the label options of new plots.
    explicit TableEditor(ZPTable *table, QWidget *parent = nullptr);
    ~TableEditor() override;

    void accept() override;

    QTableWidget *grid() const { return m_grid; }
    TableEditorViewDelegate *delegate() const { return m_delegate; }
    TableFrame *framePreview() const { return m_frame; }
    const QVector<QColor> &palette() const { return m_palette; }
    const TableLabelOptions &labelOptions() const { return m_labelOptions; }
    const ZPTableDefaults &workingDefaults() const { return m_defaults; }
    int frameStyle() const { return m_frameStyle; }
    int frameColor() const { return m_frameColor; }
    const ZPTableOptions &options() const { return m_options; }

    // The style a cell's item carries; the default style for a cell without
    // an item and for each role an item lacks.
    ZPTableCellStyle itemStyle(int row, int column) const;
    // Writes one style role's attribute, or all eleven for Qt::UserRole, with
    // the item's font, foreground, background and alignment to match.
    void setItemStyle(QTableWidgetItem *item, const ZPTableCellStyle &style, int role) const;
    // The grid as a table: rows, columns, texts and styles, the frame, the
    // options and the palette; null bounds.
    ZPTable tableFromGrid() const;

    // The grid emptied to 2 x 2 cells of the positional default styles.
    void newDefaultGrid();
    void appendRows(int count);
    void appendColumns(int count);
    void insertRows();
    void insertColumns();
    void deleteRows();
    void deleteColumns();
    // "Set Defaults" and "Reset Defaults" of the File menu.
    void setDefaultsFromGrid();
    void resetDefaults();

    // The menu bar (TableEditorMenus.cpp): File, Edit, Format, Font, Size
    // and Style.
    QMenuBar *menuBar() const { return m_menuBar; }
    // The check marks and palette marks from what the selected cells share.
    void updateMenuChecks();
    // The grid's context menu: the Font, Size and Style menus, then
    // Alignment, the two line submenus and Cell Background.
    std::unique_ptr<QMenu> buildContextMenu();

    // Cell attributes (TableEditorAttributes.cpp). An attribute command
    // writes one style role (TableStyleRoles.h) into every selected item;
    // with auto-resize on, the rows and columns of the first selected range
    // are then sized to their contents.
    void applyCellAttribute(const ZPTableCellStyle &style, int role);
    void setCellAttribute(int role, const QVariant &value);
    // Bold 1, italic 2, underline 4, overline 8, strike-out 0x10: toggles
    // the bit of the current cell's bits as of the last selection change
    // and gives every selected cell the result.
    void toggleStyleBit(int bit);
    void stylePlain();
    int styleBits() const { return m_styleBits; }
    void setFrameStyle(int style);
    void setFrameColor(int color);
    ZPTableMatchingStyle matchingStyle() const;
    // Turning auto-resize on sizes every row and column at once.
    void autoResizeToggled(bool on);
    // Format Options on a copy of the options; OK keeps the copy.
    void formatOptions();

    // The clipboard (TableEditorClipboard.cpp). Copy, Cut, Clear and Copy
    // Style work on the first selected range and do nothing without one;
    // Copy Table takes the whole grid; Paste writes from the current cell,
    // growing the grid up to 64 x 16.
    void editCopy();
    void editCut();
    void editClear();
    void editCopyStyle();
    void editCopyTable();
    void editPaste();
    // The range's texts: tabs between the columns, line feeds between the
    // rows, none after the last.
    QString selectionText(const QTableWidgetSelectionRange &range) const;
    ZPTable selectionTable(const QTableWidgetSelectionRange &range) const;
    QByteArray selectionStylesBytes(const QTableWidgetSelectionRange &range) const;
    enum class PasteMode { TextsAndStyles = 1, StylesOnly = 2, TextsOnly = 3 };
    void pasteTable(const ZPTable &table, PasteMode mode);
    // A text split into cells by tabs and line feeds, written as texts.
    void pasteText(const QString &text);
    // File > Open: a text file through the program's reader, whose line
    // ends come back as line feeds, pasted as texts.
    void fileOpen();

    // What lasts for the program's run: the auto-resize switch and the
    // counts that Add Rows and Add Columns propose.
    static bool autoResize();
    static void setAutoResize(bool on);
    static int rowsToAdd();
    static int columnsToAdd();
    // Back to the state at program start (tests).
    static void resetProgramState();

public slots:
    void editAppendRow();
    void editAppendColumn();
    void receiveCellModified(int row, int column);
    void receiveEditFinished(int keyChar);
    void selectionChanged();
    void fileNew();
    void doContextMenu(const QPoint &position);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void loadTable();
    void buildMenuBar();
    QMenu *buildFormatMenu();
    QMenu *buildStyleMenu();
    void fontMenuTriggered(QAction *action);
    // The family of the checked Font entry; empty when none is checked.
    QString checkedFamily() const;
    void sizeMenuTriggered(QAction *action);
    void styleEntryTriggered(int bit);
    // The style a cell made by the editor takes from its place.
    ZPTableCellStyle positionalStyle(int row, int column) const;
    void fillNewRows(int first, int count);
    void fillNewColumns(int first, int count);
    void moveCurrent(int row, int column);
    void resizeToContentsIfAuto(int row, int column, int rowCount, int columnCount);
    void showFrame();

    ZPTable *m_table;
    QVector<QColor> m_palette;
    TableLabelOptions m_labelOptions;
    ZPTableDefaults m_defaults;
    bool m_defaultsChanged = false;
    std::unique_ptr<TableEditorProxyStyle> m_headerStyle;
    int m_styleBits = 0;
    int m_frameStyle = 2;
    int m_frameColor = 7;
    ZPTableOptions m_options;

    QMenuBar *m_menuBar = nullptr;
    QMenu *m_fontMenu = nullptr;
    QMenu *m_sizeMenu = nullptr;
    QMenu *m_styleMenu = nullptr;
    QStringList m_fontFamilies;
    QAction *m_autoResizeAction = nullptr;
    // The checkable entries, by value - 1 (the style entries: plain, then
    // bits 1 to 0x10).
    QVector<QAction *> m_alignmentActions;
    QVector<QAction *> m_hLineActions;
    QVector<QAction *> m_vLineActions;
    QVector<QAction *> m_backgroundActions;
    QVector<QAction *> m_frameStyleActions;
    QVector<QAction *> m_styleActions;
    PlotColorPaletteAction *m_hLineColor = nullptr;
    PlotColorPaletteAction *m_vLineColor = nullptr;
    PlotColorPaletteAction *m_backgroundColor = nullptr;
    PlotColorPaletteAction *m_frameColorAction = nullptr;
    PlotColorPaletteAction *m_textColor = nullptr;

    TableFrame *m_frame = nullptr;
    QTableWidget *m_grid = nullptr;
    TableEditorViewDelegate *m_delegate = nullptr;
};
