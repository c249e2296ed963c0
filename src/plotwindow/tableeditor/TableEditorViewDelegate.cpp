/*
 * Draws, sizes and edits the cells of an item view whose styling comes from item roles. Painting
 * and sizing both start from styleFromIndex and build their text through cellLabel, so a cell is
 * measured with the fonts it is drawn with. An edit runs through createEditor, setEditorData and
 * setModelData, with eventFilter ending it early on certain keys. The modified flag ties these
 * steps together: loading or typing sets it, and a commit reports the cell and then clears it
 * through the delegate's own clearModifiedFlag signal.
 */
#include "plotwindow/tableeditor/TableEditorViewDelegate.h"

#include "plotwindow/tableeditor/TableEditorLineEdit.h"
#include "plotwindow/tableeditor/TableStyleRoles.h"

#include "core/Brushes.h"
#include "core/LabelInfo.h"
#include "core/PainterSaver.h"
#include "core/PaletteHelpers.h"
#include "core/ZPLabel.h"
#include "plot/LabelEscapes.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextCharFormat>

#include <cmath>

namespace {

// The fallback index handed to paletteColor for line and background colours.
constexpr int kDefaultColor = 7;

// Styles 5 and 7 have the widths of 4 and 6 but are inked with a dense pattern instead of a solid
// brush.
bool isGrayLine(int lineStyle) { return lineStyle == 5 || lineStyle == 7; }

// How far the right line stops short of the bottom, by the bottom line's
// style, so that the two do not overlap at the corner.
int rightLineShortening(int horizontalLineStyle)
{
    switch (horizontalLineStyle) {
    case 2:
    case 3: return 1;
    case 4:
    case 5: return 2;
    case 6:
    case 7:
    case 8: return 3;
    default: return 0;
    }
}

// Copies a role into the field only if the model holds a real value. Otherwise the field is left
// alone, so the caller's default survives a missing or null role.
template <typename T>
void takeRole(const QModelIndex &index, int role, T &field)
{
    const QVariant v = index.data(role);
    if (v.isValid() && !v.isNull())
        field = v.value<T>();
}

} // namespace

TableEditorViewDelegate::TableEditorViewDelegate(const QVector<QColor> &palette,
                                                 const TableLabelOptions &labelOptions, QObject *parent)
    : QStyledItemDelegate(parent), m_palette(palette), m_labelOptions(labelOptions)
{
    // The delegate keeps its own state; the editor only listens to the
    // other two signals.
    connect(this, &TableEditorViewDelegate::clearModifiedFlag, this,
            &TableEditorViewDelegate::receiveClearModify);
    connect(this, &TableEditorViewDelegate::editorCreated, this,
            &TableEditorViewDelegate::receiveEditorCreated);
}

TableEditorViewDelegate::~TableEditorViewDelegate() = default;

// An invalid index gives the plain default style, so callers need no check of their own.
ZPTableCellStyle TableEditorViewDelegate::styleFromIndex(const QModelIndex &index)
{
    ZPTableCellStyle s;
    if (!index.isValid())
        return s;
    takeRole(index, FontFamilyRole, s.fontFamily);
    takeRole(index, FontSizeRole, s.fontSize);
    takeRole(index, StyleBitsRole, s.styleBits);
    takeRole(index, TextColorRole, s.textColor);
    takeRole(index, AlignmentRole, s.alignment);
    takeRole(index, BackgroundPatternRole, s.backgroundPattern);
    takeRole(index, BackgroundColorRole, s.backgroundColor);
    takeRole(index, HorizontalLineStyleRole, s.horizontalLineStyle);
    takeRole(index, HorizontalLineColorRole, s.horizontalLineColor);
    takeRole(index, VerticalLineStyleRole, s.verticalLineStyle);
    takeRole(index, VerticalLineColorRole, s.verticalLineColor);
    return s;
}

Qt::BrushStyle TableEditorViewDelegate::backgroundBrushStyle(int pattern)
{
    switch (pattern) {
    case 3: return Qt::Dense7Pattern;
    case 4: return Qt::Dense6Pattern;
    case 5: return Qt::Dense4Pattern;
    case 6: return Qt::Dense3Pattern;
    case 7: return Qt::SolidPattern;
    default: return Qt::NoBrush;
    }
}

int TableEditorViewDelegate::lineAllowance(int lineStyle)
{
    switch (lineStyle) {
    case 4:
    case 5: return 4;
    case 6:
    case 7:
    case 8: return 6;
    default: return 2;
    }
}

// Shared by paint and sizeHint. The colour is a separate argument because a selected cell is drawn
// in another colour than its style's. An empty second family in the options keeps the one the
// label already has.
ZPLabel TableEditorViewDelegate::cellLabel(const QString &text, const ZPTableCellStyle &style,
                                           int color) const
{
    ZPLabel label(text, ZPStyleRun(style.font(), color, 0));
    label.setScriptOptions(m_labelOptions.superscriptOffset, m_labelOptions.subscriptOffset,
                           m_labelOptions.scriptSize,
                           m_labelOptions.secondFamily.isEmpty() ? label.secondFamily()
                                                                 : m_labelOptions.secondFamily);
    return label;
}

QPen TableEditorViewDelegate::linePen(int lineStyle, int color, int width) const
{
    const QColor c = paletteColor(m_palette, color, kDefaultColor);
    const QBrush brush = isGrayLine(lineStyle) ? makePatternBrush(Qt::Dense4Pattern, c, 72.0) : QBrush(c);
    // Square ends: a 1-pixel line inks both end points, and the 3-pixel
    // lines, drawn one pixel in from the cell's ends, reach its edges.
    return QPen(brush, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

// Every style stays within the cell's bottom three rows. With the bottom at row 99, a 2-pixel pen
// inks rows 98 and 99, a 3-pixel pen centred on 98 inks 97 to 99, and the double line inks 97 and
// 99 with 98 left open. rightLineShortening must match these depths.
void TableEditorViewDelegate::paintBottomLine(QPainter &painter, const QRect &r,
                                              const ZPTableCellStyle &s) const
{
    const int style = s.horizontalLineStyle;
    const int color = s.horizontalLineColor;
    switch (style) {
    case 2:
    case 3:
        painter.setPen(linePen(style, color, 1));
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        break;
    case 4:
    case 5:
        painter.setPen(linePen(style, color, 2));
        painter.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
        break;
    case 6:
    case 7:
        painter.setPen(linePen(style, color, 3));
        painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        break;
    case 8:
        painter.setPen(linePen(style, color, 1));
        painter.drawLine(r.left(), r.bottom() - 2, r.right(), r.bottom() - 2);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        break;
    default: break;
    }
}

void TableEditorViewDelegate::paintRightLine(QPainter &painter, const QRect &r,
                                             const ZPTableCellStyle &s) const
{
    const int style = s.verticalLineStyle;
    const int color = s.verticalLineColor;
    // The last row the right line may ink. With the bottom at row 99 and a bottom line of style 6,
    // this is 96, just above the rows 97 to 99 which that line fills.
    const int end = r.bottom() - rightLineShortening(s.horizontalLineStyle);
    switch (style) {
    case 2:
    case 3:
    case 4:
    case 5:
        painter.setPen(linePen(style, color, style <= 3 ? 1 : 2));
        painter.drawLine(r.right(), r.top(), r.right(), end);
        break;
    case 6:
    case 7:
        painter.setPen(linePen(style, color, 3));
        // The square cap of a 3-pixel pen reaches one pixel beyond the end point, so the line
        // stops at end - 1 to ink no further than end.
        painter.drawLine(r.right() - 1, r.top(), r.right() - 1, end - 1);
        break;
    case 8:
        painter.setPen(linePen(style, color, 1));
        painter.drawLine(r.right() - 2, r.top(), r.right() - 2, end);
        painter.drawLine(r.right(), r.top(), r.right(), end);
        break;
    default: break;
    }
}

// The layers go from back to front: background, selection, text, cell lines, focus frame. Changing
// the order would let the fills cover the text or the lines.
void TableEditorViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    if (!painter)
        return;
    PainterSaver saver(painter, true);
    const QRect r = option.rect;
    const ZPTableCellStyle s = styleFromIndex(index);
    const QString text = index.data(Qt::DisplayRole).toString();

    // Patterns 1 and 2 fill nothing, nor does a colour that isFirstPaletteColor accepts, and what
    // lies beneath the cell stays visible. Other patterns without a brush are caught by the
    // NoBrush test below.
    if (s.backgroundPattern != 1 && s.backgroundPattern != 2
        && !isFirstPaletteColor(m_palette, s.backgroundColor)) {
        const Qt::BrushStyle brushStyle = backgroundBrushStyle(s.backgroundPattern);
        if (brushStyle != Qt::NoBrush) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->fillRect(r, makePatternBrush(brushStyle,
                                                  paletteColor(m_palette, s.backgroundColor, kDefaultColor),
                                                  72.0));
            painter->setRenderHint(QPainter::Antialiasing, false);
        }
    }

    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(r, option.palette.brush(QPalette::Highlight));

    if (!text.isEmpty()) {
        // The label takes its colour as a palette index, so the highlighted text colour has to be
        // turned into an index first.
        const int color = selected ? findPaletteIndex(m_palette, option.palette.color(QPalette::HighlightedText), 0)
                                   : s.textColor;
        ZPLabel label = cellLabel(text, s, color);
        LabelInfo info;
        label.measure(painter, &info);
        // The baseline that centres the line of text, less 2 pixels of height. In a cell 20 high
        // with ascent 11.6 and line height 14, it is 11 + (20 - 14 - 2) / 2 = 13 below the top.
        const double y = r.top() + std::trunc(info.ascent) + (r.height() - info.lineHeight() - 2) / 2.0;
        double x;
        int align;
        // The style's alignment codes differ from those draw takes: 2 becomes 1, anchored 6 pixels
        // inside the right edge, 3 becomes 2, anchored at the middle, and any other value becomes
        // 0, anchored 3 pixels from the left.
        if (s.alignment == 2) {
            x = r.right() - 6;
            align = 1;
        } else if (s.alignment == 3) {
            x = r.left() + r.width() / 2;
            align = 2;
        } else {
            x = r.left() + 3;
            align = 0;
        }
        // The clip keeps long text out of the neighbouring cells. It has a saver of its own,
        // scoped to this block, because the lines and focus frame that follow are not meant to be
        // drawn under it.
        PainterSaver clip(painter, true);
        painter->setClipRect(r);
        label.draw(*painter, m_palette, QPointF(x, y), align, 0, 1.0);
    }

    // The line methods count in whole pixels, which smoothing would blur.
    painter->setRenderHint(QPainter::Antialiasing, false);
    paintBottomLine(*painter, r, s);
    paintRightLine(*painter, r, s);

    if (option.state & QStyle::State_HasFocus) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        // Pulling the rectangle in by one keeps the 2-pixel outline inside the cell: for a cell 50
        // wide starting at 0, the outline runs from 1 to 49 and inks 0 to 50.
        painter->drawRect(r.adjusted(1, 1, -1, -1));
    }
}

// Text size, line allowances and a fixed 10 by 4 margin are added up, with 25 by 15 as the
// minimum. A 40 by 14 label with vertical style 4 and horizontal style 2 gives 40 + 4 + 10 = 54 by
// 14 + 2 + 4 = 20.
QSize TableEditorViewDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ZPTableCellStyle s = styleFromIndex(index);
    const ZPLabel label = cellLabel(index.data(Qt::DisplayRole).toString(), s, s.textColor);
    QSize size = label.isEmpty() ? QSize(0, 0) : label.boundingSize(nullptr, 0, 0);
    const QVariant h = index.data(HorizontalLineStyleRole);
    const QVariant v = index.data(VerticalLineStyleRole);
    // The allowances go in together or not at all: a cell holding just one of the two line roles
    // gets neither.
    if (h.isValid() && v.isValid()) {
        size.rwidth() += lineAllowance(v.toInt());
        size.rheight() += lineAllowance(h.toInt());
    }
    size += QSize(10, 4);
    return size.expandedTo(QSize(25, 15));
}

QWidget *TableEditorViewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    auto *editor = new TableEditorLineEdit(parent);
    // Sent before the font is set and the text loaded, so listeners receive a bare editor. The
    // cast is needed because signals are not const while this override is.
    emit const_cast<TableEditorViewDelegate *>(this)->editorCreated(editor);
    if (index.isValid()) {
        const QFont font = styleFromIndex(index).font();
        editor->document()->setDefaultFont(font);
        QTextCharFormat format;
        format.setFont(font);
        editor->setCurrentCharFormat(format);
    }
    // Connected after the font setup, so that only later changes, loading included, reach
    // textModified.
    connect(editor, &QTextEdit::textChanged, this, &TableEditorViewDelegate::textModified);
    return editor;
}

void TableEditorViewDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QTextEdit *>(editor);
    if (!edit || !index.isValid())
        return;
    const QString text = index.data(Qt::EditRole).toString();
    edit->setPlainText(text);
    // With the old text selected, typing replaces it at once.
    if (!text.isEmpty())
        edit->selectAll();
    // Loading is a change: a cell opened and closed again counts as edited,
    // whether or not its text sent a change.
    m_modified = true;
}

void TableEditorViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                           const QModelIndex &index) const
{
    auto *edit = qobject_cast<QTextEdit *>(editor);
    if (!edit || !model)
        return;
    // The text is stored before cellModified goes out, so a listener that reads the model back
    // finds the new value.
    model->setData(index, normaliseLabelEscapes(edit->toPlainText()), Qt::EditRole);
    if (m_modified) {
        auto *self = const_cast<TableEditorViewDelegate *>(this);
        emit self->cellModified(index.row(), index.column());
        // Comes back to receiveClearModify through the constructor's connection, which resets the
        // flag. Listeners to cellModified therefore still see isModified() as true.
        emit self->clearModifiedFlag();
    }
}

bool TableEditorViewDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The main keyboard's Return is a different key code, Key_Return, and passes on to the
        // base filter.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Enter) {
            // The commit must come before the close, while the editor still holds its text. NoHint
            // stops the view from opening another editor itself, leaving the next move to whoever
            // receives editFinished.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit editFinished(key);
            // Consuming the key keeps the base filter from handling Tab a second time.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void TableEditorViewDelegate::textModified()
{
    m_modified = true;
}

void TableEditorViewDelegate::receiveClearModify()
{
    m_modified = false;
}

void TableEditorViewDelegate::receiveEditorCreated(TableEditorLineEdit *editor)
{
    // Held in a QPointer, which turns null by itself when the editor is destroyed, so no closing
    // step has to reset it.
    m_openEditor = editor;
}
