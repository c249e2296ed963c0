/*
 * Edits and paints the cells of a data grid. createEditor builds the line edit, and eventFilter
 * watches it for closing keys and loss of focus. Either one emits commitData and then closeEditor,
 * and a closing key is also reported through editFinished. The commit reaches setModelData, which
 * writes only text the user has modified. Painting is separate and draws its marks around the
 * standard cell.
 */
#include "data/DataTableViewDelegate.h"

#include "data/DataTableLineEdit.h"
#include "data/DataTableModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Left, Right and the other keys not listed stay with the line edit or the base filter, so the
// caret can still move within the text.
bool closesEditor(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

DataTableViewDelegate::DataTableViewDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

DataTableViewDelegate::~DataTableViewDelegate() = default;

bool DataTableViewDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (closesEditor(key->key())) {
            const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
            // The order matters: the text is committed while the editor is still open, and
            // editFinished comes last, so its receiver acts on a finished edit. NoHint keeps the
            // view from moving by itself, and returning true stops the key from being handled a
            // second time.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit editFinished(key->key(), shift);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // The focus moving within the editor (its own context menu) keeps
        // the edit open.
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (w == editor)
                return false;
        }
        // Reached when focus went outside the editor or no widget has it. Returning false
        // afterwards lets the line edit process its own focus loss.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QWidget *DataTableViewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    Q_UNUSED(option)
    auto *editor = new DataTableLineEdit(parent);
    if (index.isValid()) {
        // Colours are looked up only when the model supplies a font; otherwise the editor keeps
        // its default look.
        const QVariant font = index.data(Qt::FontRole);
        if (font.isValid()) {
            editor->setFont(font.canConvert<QFont>() ? font.value<QFont>() : QFont());
            QPalette palette = editor->palette();
            const QVariant text = index.data(Qt::ForegroundRole);
            if (text.isValid())
                palette.setBrush(QPalette::All, QPalette::Text,
                                 QBrush(text.canConvert<QColor>() ? text.value<QColor>() : QColor()));
            const QVariant base = index.data(Qt::BackgroundRole);
            if (base.isValid())
                palette.setBrush(QPalette::All, QPalette::Base,
                                 QBrush(base.canConvert<QColor>() ? base.value<QColor>() : QColor()));
            editor->setPalette(palette);
        }
    }
    // The first keystroke already marks the window modified.
    connect(editor, &QLineEdit::textEdited, this, &DataTableViewDelegate::cellModified);
    return editor;
}

void DataTableViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    // QLineEdit sets this flag on user edits and clears it in setText, so a cell holding 1.23456
    // but shown as 1.23 keeps all its digits if nothing is typed.
    if (lineEdit && lineEdit->isModified())
        QStyledItemDelegate::setModelData(editor, model, index);
}

QSize DataTableViewDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index);
}

void DataTableViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const QRect rect = option.rect;
    const bool masked = index.isValid() && index.data(DataTableModel::MaskedRole).toBool();
    QStyleOptionViewItem copy(option);
    copy.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    const bool focusedSelected = option.state.testFlag(QStyle::State_HasFocus)
        && option.state.testFlag(QStyle::State_Selected);
    if (focusedSelected) {
        // Only the copy loses the flag, so the base class draws the cell unselected over the fill
        // below.
        copy.state &= ~QStyle::State_Selected;
        const QPalette::ColorGroup group = option.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                        : QPalette::Inactive;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->fillRect(rect, option.palette.brush(group, QPalette::Base));
        painter->restore();
    }
    QStyledItemDelegate::paint(painter, copy, index);
    if (!index.isValid())
        return;
    // Stays invalid, meaning no frame, unless a case below sets it.
    QColor frame;
    if (focusedSelected)
        frame = masked ? QColor(Qt::black) : option.palette.color(QPalette::Active, QPalette::Highlight);
    else if (masked)
        frame = QColor(Qt::red);
    if (!frame.isValid())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(frame, 2));
    painter->setBrush(Qt::NoBrush);
    // A 2-pixel pen reaches 1 pixel to each side of its path. For a cell 100 wide the path runs
    // from 1 to 99 and the stroke from 0 to 100, so the frame never spills into neighbouring
    // cells.
    painter->drawRect(rect.adjusted(1, 1, -1, -1));
    painter->restore();
}
