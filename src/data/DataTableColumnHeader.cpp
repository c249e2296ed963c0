/*
 * Draws a grid's column header and runs title editing and header clicks on top of QHeaderView. One
 * line edit is reused for the titles, and editSection says which column it serves, with -1 for no
 * edit. Return, Enter or a lost focus goes through commitHeaderData, which stores the text and
 * resets editSection, then hideHeaderEditor, which announces the end and hides the editor. That
 * order matters, because hiding the editor causes another focus loss, which must find editSection
 * at -1. Mouse presses and releases go to a HeaderPressTracker, whose answers decide the signals
 * sent.
 */
#include "data/DataTableColumnHeader.h"

#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"
#include "core/AppShell.h"
#include "data/DTColumnHeaderProxyStyle.h"
#include "data/DataTableHeaderSupport.h"
#include "data/DataTableModel.h"

#include <QFont>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

DataTableColumnHeader::DataTableColumnHeader(DataTableModel *model, QItemSelectionModel *selectionModel,
                                             Qt::Orientation orientation, QAbstractItemView *view)
    : QHeaderView(orientation, view), m_model(model), press(view, selectionModel)
{
    labelStyle = new DTColumnHeaderProxyStyle;
    // setStyle does not take ownership, so the destructor deletes the style.
    setStyle(labelStyle);
    setContextMenuPolicy(Qt::CustomContextMenu);
    if (model) {
        setModel(model);
        // setSelectionModel refuses a selection model that works on a different model, so the two
        // are compared first.
        if (selectionModel && selectionModel->model() == model)
            setSelectionModel(selectionModel);
    }
    connect(this, &QWidget::customContextMenuRequested, this, &DataTableColumnHeader::doContextMenu);
    connect(this, &QHeaderView::sectionPressed, this, &DataTableColumnHeader::mousePressInHeader);
    connect(this, &DataTableColumnHeader::doCntrlClick, this, [](QPoint position) {
        if (AppShell *shell = appShell())
            shell->popMacroMenu(position);
    });
    connect(this, &QHeaderView::sectionDoubleClicked, this, &DataTableColumnHeader::showEditor);
    connect(this, &DataTableColumnHeader::commitHeaderData, this, &DataTableColumnHeader::updateHeaderData);
    connect(this, &DataTableColumnHeader::hideHeaderEditor, this, &DataTableColumnHeader::hideEditor);
}

DataTableColumnHeader::~DataTableColumnHeader()
{
    // The editor can still lose its focus while the widgets are torn down;
    // by then there is no edit to commit.
    if (editor)
        editor->removeEventFilter(this);
    editSection = -1;
    delete labelStyle;
}

bool DataTableColumnHeader::isEditorOpen() const
{
    // The line edit is kept, hidden, between edits, so a non-null editor alone does not mean that
    // an edit is open.
    return editSection != -1 && editor && editor->isVisible();
}

void DataTableColumnHeader::commitAndCloseEditor()
{
    if (editSection != -1)
        commitAndHide();
}

void DataTableColumnHeader::commitAndHide()
{
    // The section is read first: the commit ends the edit.
    const int section = editSection;
    emit commitHeaderData();
    emit hideHeaderEditor(section);
}

void DataTableColumnHeader::updateHeight()
{
    const bool expanded = m_model && m_model->isHeaderExpanded();
    setFixedHeight(expanded ? DataTableModel::ExpandedHeaderHeight : DataTableModel::CollapsedHeaderHeight);
    updateGeometries();
}

// Title editing ---------------------------------------------------------------

void DataTableColumnHeader::showEditor(int section)
{
    if (!m_model || !m_model->isValidColumn(section))
        return;
    // A title typed into the open editor is kept before it moves on.
    if (editSection != -1 && editSection != section && isEditorOpen())
        updateHeaderData();
    // A receiver may scroll the grid here, as DataTable::receiveAboutToEdit does, so the editor is
    // placed only afterwards.
    emit aboutToEdit(section);
    editSection = section;
    if (!editor) {
        editor = new QLineEdit(this);
        editor->installEventFilter(this);
        // The grid is marked modified at the first keystroke.
        connect(editor, &QLineEdit::textEdited, this, &DataTableColumnHeader::columnTitleModified);
    }
    editor->setFont(dataWindowDefaults()->columnTitleFont);
    placeEditor();
    // setText does not emit textEdited, so loading the title raises no columnTitleModified.
    editor->setText(m_model->headerData(section, Qt::Horizontal, Qt::EditRole).toString());
    editor->selectAll();
    editor->show();
    editor->setFocus();
}

void DataTableColumnHeader::placeEditor()
{
    editor->setGeometry(sectionViewportPosition(editSection), 0, sectionSize(editSection), height());
}

// Ends the edit whether or not a title could be stored; a second call finds -1 and writes nothing.
void DataTableColumnHeader::updateHeaderData()
{
    if (editSection != -1 && editor && m_model)
        m_model->setHeaderData(editSection, Qt::Horizontal, editor->text(), Qt::EditRole);
    editSection = -1;
}

// The section comes as an argument because a commit has already reset editSection. With -1 there
// is no edit to announce, but the editor is still hidden.
void DataTableColumnHeader::hideEditor(int section)
{
    if (section != -1)
        emit editDone(section);
    if (editor)
        editor->hide();
}

void DataTableColumnHeader::editNextSection(bool forward)
{
    if (editSection == -1 || !m_model)
        return;
    // updateHeaderData resets editSection, so the starting column is saved first.
    const int from = editSection;
    updateHeaderData();
    const int columns = m_model->columnCount();
    if (columns <= 0)
        return;
    // Wraps at both ends: with 5 columns, forward from 4 gives 5 and so 0, and back from 0 gives
    // -1 and so 4.
    int next = forward ? from + 1 : from - 1;
    if (next >= columns)
        next = 0;
    else if (next < 0)
        next = columns - 1;
    emit aboutToEdit(next);
    showEditor(next);
}

// The slider value is not needed: placeEditor asks the header for the section's present position.
void DataTableColumnHeader::doSectionSliderChanged(int value)
{
    Q_UNUSED(value)
    if (editSection != -1 && editor && editor->isVisible())
        placeEditor();
}

bool DataTableColumnHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (qobject_cast<QLineEdit *>(watched)) {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Escape: {
                // Escape abandons the edit: the focus loss that follows
                // when the editor hides has nothing left to commit.
                const int section = editSection;
                editSection = -1;
                emit hideHeaderEditor(section);
                return true;
            }
            case Qt::Key_Tab:
                editNextSection(true);
                return true;
            case Qt::Key_Backtab:
                editNextSection(false);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                commitAndHide();
                return true;
            // Swallowed, so that these keys neither reach the line edit nor end the title edit.
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                return true;
            default:
                return false;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            commitAndHide();
            // The line edit still has to handle its own focus loss, so the event is passed on.
            return false;
        }
    }
    return QHeaderView::eventFilter(watched, event);
}

// Mouse -----------------------------------------------------------------------

void DataTableColumnHeader::mousePressEvent(QMouseEvent *event)
{
    // The base handler is passed as a callback for the tracker to use; a true answer raises
    // doCntrlClick, which opens the macro menu.
    if (press.mousePress(this, event, m_model, [this, event] { QHeaderView::mousePressEvent(event); }, Qt::ControlModifier | Qt::MetaModifier))
        emit doCntrlClick(mapToGlobal(event->pos()));
}

void DataTableColumnHeader::mousePressInHeader(int index)
{
    if (m_model && m_model->isValidColumn(index))
        press.sectionPressed(DataTableCell(0, index));
}

void DataTableColumnHeader::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    // When a current cell is to be placed, both flags go out false, asking the receiver neither to
    // clear the header selection nor to scroll.
    const HeaderPressTracker::Release release = press.release(m_model);
    if (release.placeCurrent)
        emit changeCurrentIndex(release.current.row, release.current.column, false, false);
    if (release.resizeFinished)
        emit clickInSectionHandleFinished();
    if (release.adjustMenus)
        emit adjustMenus();
}

void DataTableColumnHeader::mouseMoveEvent(QMouseEvent *event)
{
    QHeaderView::mouseMoveEvent(event);
}

void DataTableColumnHeader::doContextMenu(QPoint pos)
{
    execHeaderContextMenu(this, mapToGlobal(pos), true);
}

// Painting --------------------------------------------------------------------

void DataTableColumnHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!m_model || !m_model->isHeaderExpanded()) {
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
    } else {
        // Names above, the formula numbering below.
        const QRect top(rect.left(), rect.top(), rect.width(), rect.height() / 2);
        painter->save();
        QHeaderView::paintSection(painter, top, logicalIndex);
        painter->restore();
        // The mode makes the model answer with the numbering, and it has to stay on through the
        // second paintSection call. It is switched off at the end so that later readers get the
        // names.
        m_model->setColumnNumberMode(true);
        painter->save();
        const QVariant font = m_model->headerData(logicalIndex, Qt::Horizontal, Qt::FontRole);
        if (font.isValid())
            painter->setFont(font.canConvert<QFont>() ? font.value<QFont>() : QFont());
        // Takes whatever the integer halving left: a rect 47 pixels high splits into 23 above and
        // 24 below, with no gap or overlap.
        const QRect bottom(rect.left(), top.bottom() + 1, rect.width(), rect.bottom() - top.bottom());
        QHeaderView::paintSection(painter, bottom, logicalIndex);
        painter->restore();
    }
    // Drawn after the sections, so that their painting does not cover the line.
    painter->save();
    painter->setPen(QPen(Qt::lightGray, 1, Qt::SolidLine));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
    if (m_model)
        m_model->setColumnNumberMode(false);
}
