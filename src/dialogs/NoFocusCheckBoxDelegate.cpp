/*
 * Draws check-box cells in two passes and turns clicks and keys on them into model changes. The
 * paint pass has the style draw the bare cell first, then the item again with its indicator in a
 * narrow centred box; editorEvent tests the mouse against a rectangle centred in the same inset
 * cell, so that drawing and clicking agree. No state is held here: the check state is read through
 * the index and written back with setData.
 */
#include "dialogs/NoFocusCheckBoxDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QStyle *styleOf(const QStyleOptionViewItem &option)
{
    // An option without a widget falls back to the application's style, so there is a style to
    // measure and draw with either way.
    return option.widget ? option.widget->style() : QApplication::style();
}

// A two-state cell takes a partial check as unchecked, so its next state is checked.
Qt::CheckState nextState(Qt::CheckState state, bool tristate)
{
    if (!tristate)
        return state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    switch (state) {
    case Qt::Unchecked: return Qt::PartiallyChecked;
    case Qt::PartiallyChecked: return Qt::Checked;
    case Qt::Checked: break;
    }
    return Qt::Unchecked;
}

} // namespace

NoFocusCheckBoxDelegate::NoFocusCheckBoxDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QRect NoFocusCheckBoxDelegate::insetCellRect(const QStyleOptionViewItem &option)
{
    // With a style margin of 2, each side loses 3 pixels: a cell 100 wide leaves 94.
    const int margin = styleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, option.widget) + 1;
    return option.rect.adjusted(margin, 0, -margin, 0);
}

QRect NoFocusCheckBoxDelegate::checkBoxRect(const QStyleOptionViewItem &option)
{
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, option.decorationSize, insetCellRect(option));
}

void NoFocusCheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.state &= ~QStyle::State_HasFocus;
    const QStyle *style = styleOf(cell);
    // The cell's background (selection, alternate rows) over the whole
    // cell, without its own indicator or text.
    QStyleOptionViewItem background = cell;
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    background.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, cell.widget);
    if (!(cell.features & QStyleOptionViewItem::HasCheckIndicator))
        return;

    // The item laid out in a box a little wider than its decoration, so
    // that the style's own indicator margin leaves the box in the middle.
    QStyleOptionViewItem box = cell;
    // A decoration 16 wide gives a box 21 wide here, while checkBoxRect accepts clicks in the
    // middle 16.
    box.rect = QStyle::alignedRect(cell.direction, Qt::AlignCenter, cell.decorationSize + QSize(5, 0),
                                   insetCellRect(cell));
    box.backgroundBrush = Qt::NoBrush;
    // The first pass has painted the selection over the whole cell; with the flag left on, the
    // style could paint it again in the small box.
    box.state &= ~QStyle::State_Selected;
    box.showDecorationSelected = false;
    style->drawControl(QStyle::CE_ItemViewItem, &box, painter, cell.widget);
}

bool NoFocusCheckBoxDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const Qt::ItemFlags flags = model ? model->flags(index) : Qt::ItemFlags();
    // A null model yields empty flags and leaves here, so setData below is not reached without a
    // model.
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) || !(option.state & QStyle::State_Enabled))
        return false;
    const QVariant value = index.data(Qt::CheckStateRole);
    if (!value.isValid())
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QStyleOptionViewItem cell = option;
        // Filled in as in paint, since the item's own decoration can change the size that the
        // rectangle is measured from.
        initStyleOption(&cell, index);
        if (mouse->button() != Qt::LeftButton || !checkBoxRect(cell).contains(mouse->pos()))
            return false;
        // The press and the double-click are taken, so that they neither
        // select the cell nor start an edit; the release toggles.
        if (event->type() != QEvent::MouseButtonRelease)
            return true;
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    const auto state = static_cast<Qt::CheckState>(value.toInt());
    return model->setData(index, nextState(state, flags & Qt::ItemIsUserTristate), Qt::CheckStateRole);
}
