#pragma once

#include "data/HeaderPressTracker.h"

#include <QHeaderView>
#include <QPoint>

class DataTableModel;
class DTColumnHeaderProxyStyle;
class QItemSelectionModel;
class QLineEdit;

// The column header of one grid pane. On top of QHeaderView it edits
// column titles in place, offers the data commands in a context menu,
// places the current cell when a header selection ends, extends the
// selection from the current cell on a Shift press, pops up the macro menu
// on Control+Meta, and draws the two-line form (names above, formula
// column numbers below).
class DataTableColumnHeader : public QHeaderView
{
    Q_OBJECT
public:
    // view is the pane whose selection mode a Shift press switches; it
    // also becomes the parent. The header takes the model and the
    // selection model at once, so it works before the pane adopts it.
    DataTableColumnHeader(DataTableModel *model, QItemSelectionModel *selectionModel, Qt::Orientation orientation,
                          QAbstractItemView *view);
    ~DataTableColumnHeader() override;

    DataTableModel *tableModel() const { return m_model; }
    // The column whose title is in edit; -1 when none.
    int editingSection() const { return editSection; }
    bool isEditorOpen() const;
    // Null before the first edit.
    QLineEdit *titleEditor() const { return editor; }

    // Commits an open title edit and closes the editor, as Return does.
    void commitAndCloseEditor();
    // 46 pixels high for the two-line form, 28 otherwise.
    void updateHeight();

signals:
    void commitHeaderData();
    void hideHeaderEditor(int section);
    void changeCurrentIndex(int row, int column, bool clearSelection = true, bool scrollToVisible = true);
    void aboutToEdit(int section);
    void editDone(int section);
    void clickInSectionHandleFinished();
    void adjustMenus();
    void doCntrlClick(QPoint position);
    void columnTitleModified();

public slots:
    void editNextSection(bool forward);
    void showEditor(int section);
    void updateHeaderData();
    void hideEditor(int section);
    void mousePressInHeader(int index);
    void doContextMenu(QPoint pos);
    void doSectionSliderChanged(int value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    void placeEditor();
    // Commits and closes the editor of the section being edited.
    void commitAndHide();

    DataTableModel *m_model = nullptr;
    QLineEdit *editor = nullptr;
    qint32 editSection = -1;
    HeaderPressTracker press;
    DTColumnHeaderProxyStyle *labelStyle = nullptr;
};
