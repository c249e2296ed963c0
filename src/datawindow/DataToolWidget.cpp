/*
 * Builds the button strip of a data window from one table and carries out the clicks. The
 * constructor makes a DataTool per table row, connects it to the row's slot and files it under its
 * key, by which the other methods find it. Most slots pass an action number to triggerAction(),
 * which brings the window to the front before the action runs. The note and plot-update slots call
 * the window or the application shell directly.
 */
#include "datawindow/DataToolWidget.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "data/DataTable.h"
#include "datawindow/DataWindow.h"

#include <QAction>
#include <QHBoxLayout>

namespace {

// One button of the strip. A click runs the slot, while actionOfKey() reports the action number
// from here, so that number has to match the one the slot passes to triggerAction().
struct ToolRow
{
    int key;
    int tipId;   // MiscStrings
    DataToolIcons icons;
    void (DataToolWidget::*slot)();
    int action;   // -1: the slot acts on the window itself
};

// The order of the rows is the order of the buttons on the strip and of the list from keys().
const ToolRow kTools[] = {
    {0, 78, {109, 110, 111}, &DataToolWidget::doEditText, -1},
    {2, 79, {100, 101, 102}, &DataToolWidget::doPlotUpdate, -1},
    {3, 80, {91, 92, 93}, &DataToolWidget::doInspector, 108},
    {4, 81, {85, 86, 87}, &DataToolWidget::doInsertColumn, 101},
    {5, 82, {79, 80, 81}, &DataToolWidget::doAppendColumns, 100},
    {6, 83, {88, 89, 90}, &DataToolWidget::doInsertRow, 103},
    {7, 84, {82, 83, 84}, &DataToolWidget::doAppendRows, 105},
    {8, 85, {97, 98, 99}, &DataToolWidget::doMask, 123},
    {9, 86, {118, 119, 120}, &DataToolWidget::doUnMask, 124},
    {10, 87, {94, 95, 96}, &DataToolWidget::doInvertMask, 125},
    {11, 88, {103, 104, 105}, &DataToolWidget::doAscendingSort, 111},
    {12, 89, {106, 107, 108}, &DataToolWidget::doDescendingSort, 112},
    {13, 90, {115, 116, 117}, &DataToolWidget::doSummaryStats, 117},
};

// The four groups of the strip end after these keys.
bool endsGroup(int key)
{
    // Gives the groups 0 to 3, 4 to 7, 8 to 10 and 11 to 13. The last needs no entry, as the
    // stretch follows it.
    return key == 3 || key == 7 || key == 10;
}

const ToolRow *rowOfKey(int key)
{
    for (const ToolRow &row : kTools) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

} // namespace

// The same numbers as key 0's row in the table, so a new button looks as it does after
// EditTextModified(false). Change both together.
const DataToolIcons DataToolWidget::NoteIcons = {109, 110, 111};
const DataToolIcons DataToolWidget::NoteTextIcons = {112, 113, 114};

DataToolWidget::DataToolWidget(DataWindow *dataWindow, QWidget *parent)
    : QWidget(parent)
    , dataWindow(dataWindow)
{
    // Created without a parent; setLayout() below hands it to this widget. The buttons are
    // children of the widget from the start.
    layout = new QHBoxLayout;
    for (const ToolRow &row : kTools) {
        auto *button = new DataTool(row.icons, this);
        button->setToolTip(appText(row.tipId));
        connect(button, &QAbstractButton::clicked, this, row.slot);
        layout->addWidget(button);
        tools.insert(row.key, button);
        if (endsGroup(row.key))
            layout->addSpacing(20);
    }
    layout->addStretch();
    layout->setContentsMargins(10, 8, 10, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setLayout(layout);
}

DataToolWidget::~DataToolWidget() = default;

QSize DataToolWidget::sizeHint() const
{
    return QWidget::sizeHint();
}

QSize DataToolWidget::minimumSizeHint() const
{
    return QWidget::minimumSizeHint();
}

QVector<int> DataToolWidget::keys()
{
    QVector<int> list;
    for (const ToolRow &row : kTools)
        list.append(row.key);
    return list;
}

int DataToolWidget::actionOfKey(int key)
{
    const ToolRow *row = rowOfKey(key);
    // An unknown key gives -1 too, so the result does not tell it from a button that acts on the
    // window itself.
    return row ? row->action : -1;
}

void DataToolWidget::EditTextModified(bool hasText)
{
    if (DataTool *note = tool(0))
        note->setIcons(hasText ? NoteTextIcons : NoteIcons);
}

void DataToolWidget::setToolEnabled(int key, bool enabled)
{
    // The button changes its own picture on the resulting event. For key 2 the state also decides
    // whether the scroll area's context menu enables its Plot Update entry.
    if (DataTool *button = tool(key))
        button->setEnabled(enabled);
}

void DataToolWidget::triggerAction(int id)
{
    AppShell *app = appShell();
    if (!app)
        return;
    // Raising has to come before the trigger, so that the action finds this window in front. It is
    // left out when the window is in front already. If the window is gone, the pointer is null and
    // the action is triggered without raising anything.
    if (dataWindow
        && app->frontWindow(WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools)
               != dataWindow)
        app->raiseDocumentWindow(dataWindow);
    // Nothing of this widget is used after the trigger, which matters if the action closes the
    // window.
    if (QAction *a = appAction(id))
        a->trigger();
}

void DataToolWidget::doEditText()
{
    if (dataWindow)
        dataWindow->togglePostedNote();
}

void DataToolWidget::doPlotUpdate()
{
    if (!dataWindow)
        return;
    // Shift or Alt held during the click is passed on to the refresh as its last argument; either
    // one is enough.
    const Qt::KeyboardModifiers held = DataWindow::keyboardModifiers();
    const bool modifierHeld = held & (Qt::ShiftModifier | Qt::AltModifier);
    // The pane that has the focus keeps it (the first pane when none has).
    if (DataTable *grid = dataWindow->dataTable())
        grid->setFocusView(grid->focusedViewId());
    if (AppShell *shell = appShell())
        shell->autoRefreshCurrentPlot(dataWindow->windowId(), true, modifierHeld);
}

// This slot and those below differ only in the action number, which repeats the one in the
// button's table row.
void DataToolWidget::doInspector()
{
    triggerAction(108);
}

void DataToolWidget::doInsertColumn()
{
    triggerAction(101);
}

void DataToolWidget::doAppendColumns()
{
    triggerAction(100);
}

void DataToolWidget::doInsertRow()
{
    triggerAction(103);
}

void DataToolWidget::doAppendRows()
{
    triggerAction(105);
}

void DataToolWidget::doMask()
{
    triggerAction(123);
}

void DataToolWidget::doUnMask()
{
    triggerAction(124);
}

void DataToolWidget::doInvertMask()
{
    triggerAction(125);
}

void DataToolWidget::doAscendingSort()
{
    triggerAction(111);
}

void DataToolWidget::doDescendingSort()
{
    triggerAction(112);
}

void DataToolWidget::doSummaryStats()
{
    triggerAction(117);
}
