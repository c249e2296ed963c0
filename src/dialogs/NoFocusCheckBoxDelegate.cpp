#include "dialogs/NoFocusCheckBoxDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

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

QRect NoFocusCheckBoxDelegate::checkBoxRect(const QStyleOptionViewItem &option)
{
    const QStyle *style = styleOf(option);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
}

void NoFocusCheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.state &= ~QStyle::State_HasFocus;
    const QStyle *style = styleOf(cell);
    // The cell's background (selection, alternate rows) without its own
    // indicator or text.
    QStyleOptionViewItem background = cell;
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    background.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, cell.widget);
    if (!(cell.features & QStyleOptionViewItem::HasCheckIndicator))
        return;

    QStyleOptionViewItem box = cell;
    box.rect = checkBoxRect(cell);
    box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    switch (cell.checkState) {
    case Qt::Unchecked: box.state |= QStyle::State_Off; break;
    case Qt::PartiallyChecked: box.state |= QStyle::State_NoChange; break;
    case Qt::Checked: box.state |= QStyle::State_On; break;
    }
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, cell.widget);
}

bool NoFocusCheckBoxDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const Qt::ItemFlags flags = model ? model->flags(index) : Qt::ItemFlags();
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
        if (mouse->button() != Qt::LeftButton || !checkBoxRect(option).contains(mouse->pos()))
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
