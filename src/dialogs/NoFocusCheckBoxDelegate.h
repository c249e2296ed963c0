#pragma once

#include <QStyledItemDelegate>

// The cells of a check-box column: the check box centred in the cell and
// never a focus frame. The box of an enabled, user-checkable cell toggles
// when the left button is released inside it, or on Space or Select; a
// tristate cell steps through its three states.
class NoFocusCheckBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit NoFocusCheckBoxDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Where the box of a cell lies: its indicator size centred in the cell.
    static QRect checkBoxRect(const QStyleOptionViewItem &option);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};
