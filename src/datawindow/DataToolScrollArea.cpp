#include "datawindow/DataToolScrollArea.h"

#include "core/AppServices.h"
#include "datawindow/DataTool.h"
#include "datawindow/DataToolWidget.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>

namespace {

DataToolScrollArea::MenuRunner &menuRunner()
{
    static DataToolScrollArea::MenuRunner runner;
    return runner;
}

// Plot Update: its action and the key of the strip's button.
constexpr int PlotUpdateAction = 184;
constexpr int PlotUpdateKey = 2;

// The context menu's entries by action number; 0 stands for a separator.
const int kMenuActions[] = {183, 184, 108, 0, 101, 100, 103, 105, 0, 123, 124, 125, 0, 111, 112, 0, 182, 0, 110};

} // namespace

DataToolScrollArea::DataToolScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    // The strip grows for the horizontal bar instead of ever scrolling down.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DataToolScrollArea::doContextMenu);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &DataToolScrollArea::hScrollRangeChanged);
}

DataToolScrollArea::~DataToolScrollArea() = default;

void DataToolScrollArea::setMenuRunner(MenuRunner runner)
{
    menuRunner() = std::move(runner);
}

QSize DataToolScrollArea::sizeHint() const
{
    return QScrollArea::sizeHint();
}

QSize DataToolScrollArea::minimumSizeHint() const
{
    // The strip is as high as its buttons, plus the scroll bar while that
    // is shown; the layout takes this over the fixed height of sizeHint.
    QSize size = QAbstractScrollArea::minimumSizeHint();
    int height = 2 * frameWidth();
    if (const QWidget *strip = widget())
        height += strip->sizeHint().height();
    if (m_scrollState == 1)
        height += horizontalScrollBar()->sizeHint().height();
    size.setHeight(height);
    return size;
}

void DataToolScrollArea::hScrollRangeChanged(int min, int max)
{
    const int state = min != max ? 1 : 0;
    if (state == m_scrollState)
        return;
    m_scrollState = state;
    updateGeometry();
}

QMenu *DataToolScrollArea::buildContextMenu()
{
    auto *menu = new QMenu(this);
    for (int id : kMenuActions) {
        if (id == 0) {
            menu->addSeparator();
        } else if (QAction *a = appAction(id)) {
            // Plot Update is the strip's own button: the entry is on and off
            // with it.
            if (id == PlotUpdateAction) {
                const auto *strip = qobject_cast<const DataToolWidget *>(widget());
                const DataTool *button = strip ? strip->tool(PlotUpdateKey) : nullptr;
                a->setEnabled(button && button->isEnabled());
            }
            menu->addAction(a);
        }
    }
    return menu;
}

void DataToolScrollArea::doContextMenu(const QPoint &pos)
{
    // A command chosen from the menu may take the window, and with it the
    // menu, away.
    QPointer<QMenu> menu = buildContextMenu();
    const QPoint at = mapToGlobal(pos) + QPoint(10, 10);
    if (menuRunner())
        menuRunner()(menu, at);
    else
        menu->exec(at);
    delete menu.data();
}
