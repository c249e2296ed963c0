#include "datawindow/DataWindow.h"

#include "app/AppServices.h"
#include "app/WindowPlacement.h"
#include "app/ZPApplication.h"

#include <QCloseEvent>

#include <algorithm>

int DataWindow::liveCount = 0;
qint32 DataWindow::s_lastId = 0;
bool DataWindow::s_firstPlacement = true;
QPoint DataWindow::s_lastPosition;

DataWindow::DataWindow(int columns, int rows, QWidget *parent)
    : WindowBase(parent, WindowKind::Data)
    , m_columns(std::clamp(columns, 0, MaxColumns))
    , m_rows(std::max(rows, 0))
{
    init();
}

DataWindow::DataWindow(const DataWindow &source, QWidget *parent)
    : WindowBase(parent, WindowKind::Data)
    , m_columns(source.m_columns)
    , m_rows(source.m_rows)
{
    init();
}

DataWindow::~DataWindow() = default;

void DataWindow::init()
{
    kind = WindowKind::Data;
    dataWindowId = ++s_lastId;
    ++liveCount;
    setWindowName(QStringLiteral("Data %1").arg(dataWindowId));
    resize(500, 350);
}

void DataWindow::setPlotDataCopy(bool on)
{
    m_plotDataCopy = on;
}

bool DataWindow::okToClose()
{
    ZPApplication *app = ZPApplication::instance();
    bool shift = false;
    if (app && !app->quitting) {
        bool keys[4];
        queryModifierKeys(keys);
        shift = keys[0];
    }

    bool result = true;
    if (modified && !shift) {
        if (closeOption == WinSaveOption::AskWhenModified) {
            const int answer = app ? app->askSaveDiscardCancel(153, name, this) : 1;
            if (answer == 1)
                result = false;
            else if (answer == 0)
                result = !doSave();
        } else if (closeOption != WinSaveOption::CloseWithoutSaving) {
            result = !doSave();
        }
    }

    bool wasFront = false;
    bool nextIsData = false;
    if (app && app->frontWindow(WindowKind::AnyKind, true, true) == this) {
        wasFront = true;
        WindowBase *next = app->findWindow(1, WindowKind::AnyKind, true, true);
        nextIsData = next && next->kind == WindowKind::Data;
    }
    if (result) {
        showWindowNormal(this);
        if (wasFront)
            app->updateColumnFormatWindow(nextIsData);
    }
    return result;
}

bool DataWindow::closeWindow(ZPWinSaveOptions option)
{
    QWidget *frame = windowFrameWidget(this);
    if (!frame)
        return true;
    const qint32 previous = closeOption;
    closeOption = option;
    const bool closed = frame->close();
    if (!closed)
        closeOption = previous;
    return closed;
}

bool DataWindow::doClose(bool withoutSaving)
{
    return closeWindow(withoutSaving ? WinSaveOption::CloseWithoutSaving : WinSaveOption::AskWhenModified);
}

bool DataWindow::doSave()
{
    if (!modified)
        return false;
    // Data documents cannot be written yet: the document stays unsaved.
    showNotImplementedMessage();
    return true;
}

void DataWindow::closeEvent(QCloseEvent *event)
{
    if (!okToClose()) {
        event->ignore();
        return;
    }
    --liveCount;
    if (ZPApplication *app = ZPApplication::instance())
        app->unregisterDataWindow(dataWindowId);
    event->accept();
}

void DataWindow::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // Placed on its first show, unless it opens maximised (then it is
    // placed when it is restored).
    if (positionPending && windowFrameWidget(this) && !isWindowMaximized(this))
        adjustWindowPosition(false);
}

void DataWindow::resetPlacement()
{
    s_firstPlacement = true;
}

void DataWindow::adjustWindowPosition(bool restart)
{
    QWidget *frame = windowFrameWidget(this);
    ZPApplication *app = ZPApplication::instance();
    if (!frame || !app)
        return;
    positionPending = false;
    if (restart)
        s_firstPlacement = true;
    const QSize size = frame->frameGeometry().size();
    const QPoint margins = app->windowMargins();
    QPoint p;
    if (s_firstPlacement) {
        s_firstPlacement = false;
        p = firstCascadePosition(app->availableGeometry(), size, margins);
    } else {
        p = nextCascadePosition(s_lastPosition, size, app->availableGeometryAt(s_lastPosition),
                                app->cascadeOffset(), margins);
    }
    frame->move(p);
    s_lastPosition = p;
}

void DataWindow::receiveWindowPositionMove()
{
    if (QWidget *frame = windowFrameWidget(this))
        s_lastPosition = frame->pos();
}
