#pragma once

#include <QStyledItemDelegate>

// The cell delegate of a grid pane. Its editor is a DataTableLineEdit in
// the cell's font and colours; a navigation key commits the edit, closes
// the editor and is handed on, so that the grid moves the current cell as
// it does for the same key outside the editor. Only text the user changed
// is written back: closing an editor untouched never replaces a stored
// value by the rounded one shown.
//
// Painting adds two marks to the standard cell: a red frame inside a
// masked cell, and the current cell of a selection drawn on the normal
// background with a frame in the highlight colour (black when masked).
class DataTableViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DataTableViewDelegate(QObject *parent = nullptr);
    ~DataTableViewDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    // The editor was closed by this key (after its text was committed).
    void editFinished(int keyChar, bool shiftKey);
    // The user changed the editor's text.
    void cellModified();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};
