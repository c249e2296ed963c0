#pragma once

#include "data/HeaderPressTracker.h"

#include <QHeaderView>
#include <QPoint>

class DataTableModel;
class DTRowHeaderProxyStyle;
class QItemSelectionModel;

// The row header of one grid pane: the column header's press and release
// rules with rows in place of columns, its own context menu, and Alt alone
// for the macro menu.
class DataTableRowHeader : public QHeaderView
{
    Q_OBJECT
public:
    DataTableRowHeader(DataTableModel *model, QItemSelectionModel *selectionModel, Qt::Orientation orientation,
                       QAbstractItemView *view);
    ~DataTableRowHeader() override;

    DataTableModel *tableModel() const { return m_model; }

signals:
    void changeCurrentIndex(int row, int column, bool clearSelection = true, bool scrollToVisible = true);
    void clickInSectionHandleFinished();
    void adjustMenus();
    void doCntrlClick(QPoint position);

public slots:
    void mousePressInHeader(int index);
    void doContextMenu(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    DataTableModel *m_model = nullptr;
    HeaderPressTracker press;
    DTRowHeaderProxyStyle *labelStyle = nullptr;
};
