/*
 * Turns mouse presses on row numbers into requests to the grid. A press goes first to the tracker,
 * which receives the base handler as a callback; the base class's sectionPressed signal then leads
 * to mousePressInHeader, which tells the tracker the row. On release the tracker's answer decides
 * which signals go out.
 */
#include "data/DataTableRowHeader.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "data/DTRowHeaderProxyStyle.h"
#include "data/DataTableHeaderSupport.h"
#include "data/DataTableModel.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

DataTableRowHeader::DataTableRowHeader(DataTableModel *model, QItemSelectionModel *selectionModel,
                                       Qt::Orientation orientation, QAbstractItemView *view)
    : QHeaderView(orientation, view), m_model(model), press(view, selectionModel)
{
    // QWidget::setStyle does not take ownership, so the destructor deletes the style.
    labelStyle = new DTRowHeaderProxyStyle;
    setStyle(labelStyle);
    setContextMenuPolicy(Qt::CustomContextMenu);
    if (model) {
        setModel(model);
        // Qt refuses a selection model that belongs to another model. It also has to follow
        // setModel, which installs a selection model of its own.
        if (selectionModel && selectionModel->model() == model)
            setSelectionModel(selectionModel);
    }
    connect(this, &QWidget::customContextMenuRequested, this, &DataTableRowHeader::doContextMenu);
    connect(this, &QHeaderView::sectionPressed, this, &DataTableRowHeader::mousePressInHeader);
    connect(this, &DataTableRowHeader::doCntrlClick, this, [](QPoint position) {
        if (AppShell *shell = appShell())
            shell->popMacroMenu(position);
    });
}

DataTableRowHeader::~DataTableRowHeader()
{
    delete labelStyle;
}

void DataTableRowHeader::mousePressEvent(QMouseEvent *event)
{
    if (press.mousePress(this, event, m_model, [this, event] { QHeaderView::mousePressEvent(event); }, Qt::AltModifier))
        emit doCntrlClick(mapToGlobal(event->pos()));
}

void DataTableRowHeader::mousePressInHeader(int index)
{
    // A row press is reported as the cell in column 0 of that row.
    if (m_model && m_model->isValidRow(index))
        press.sectionPressed(DataTableCell(index, 0));
}

void DataTableRowHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class finishes its own press handling before the grid reacts to the signals below.
    QHeaderView::mouseReleaseEvent(event);
    const HeaderPressTracker::Release release = press.release(m_model);
    // The selection is kept and the pane does not scroll; only the current cell moves.
    if (release.placeCurrent)
        emit changeCurrentIndex(release.current.row, release.current.column, false, false);
    if (release.resizeFinished)
        emit clickInSectionHandleFinished();
    if (release.adjustMenus)
        emit adjustMenus();
}

void DataTableRowHeader::mouseMoveEvent(QMouseEvent *event)
{
    QHeaderView::mouseMoveEvent(event);
}

void DataTableRowHeader::doContextMenu(QPoint pos)
{
    execHeaderContextMenu(this, mapToGlobal(pos), false);
}
