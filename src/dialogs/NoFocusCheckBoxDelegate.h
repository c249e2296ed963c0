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
    // The cell less the style's focus-frame margin and a pixel on both
    // sides; the box is centred in it.
    static QRect insetCellRect(const QStyleOptionViewItem &option);
    // Where a click toggles: the decoration size centred in the inset cell.
    static QRect checkBoxRect(const QStyleOptionViewItem &option);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};
