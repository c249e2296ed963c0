/*
 * Checks with Qt Test how the palette scroll area reacts to its scroll bar's range, what text the
 * size read-out shows, and how a plot window ties both to its plot. The first three tests build
 * the widgets directly, while the last one goes through a whole window and sends mouse events to
 * its plot. Two small helpers serve them, one sending left-button events and one reading a label
 * by name. The unit preference is shared by all tests, so it is set back to non-metric after each
 * one.
 */
#include "core/AppServices.h"
#include "objects/GroupObject.h"
#include "objects/PlotDataObject.h"
#include "plot/Plot.h"
#include "plot/PlotInteractionCodes.h"
#include "plotwindow/LayoutUnits.h"
#include "plotwindow/PlotSizeWidget.h"
#include "plotwindow/PlotToolScrollArea.h"
#include "plotwindow/PlotWindow.h"
#include "plotwindow/pickers/PlotColorTool.h"
#include "plotwindow/tools/PlotToolGroup.h"
#include "plotwindow/tools/PlotToolWidget.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>

namespace {

void mouse(Plot &plot, QEvent::Type type, const QPointF &at)
{
    // Qt reports the state after the event, so a release has no button held while a press and a
    // move have the left one. A move is caused by no button, hence NoButton for it in the next
    // line.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, plot.mapToGlobal(at.toPoint()), button, held, Qt::NoModifier);
    // sendEvent delivers before it returns, so callers can check the plot's state on the next
    // line. It also takes no ownership, which lets the event live on the stack.
    QApplication::sendEvent(&plot, &e);
}

QString text(const PlotSizeWidget &w, const char *name)
{
    QLabel *l = w.label(name);
    return l ? l->text() : QStringLiteral("<none>");
}

} // namespace

// The palette's scroll area, the size read-out and how the plot window
// holds both.
class PlotToolAreaTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, even when a check failed, so a
    // metric setting cannot leak into the next test.
    void cleanup() { LayoutUnits::setMetric(false); }

    void scrollAreaFollowsItsScrollBar()
    {
        FakeAppShell shell;
        Plot plot(PlotSettings(PlotType::Line), GeneralFitTable(), PlotType::Line, nullptr);
        PlotToolScrollArea area;
        QCOMPARE(area.scrollState(), int(PlotToolScrollArea::Unknown));
        QCOMPARE(area.frameShape(), QFrame::NoFrame);
        QVERIFY(area.widgetResizable());
        QCOMPARE(area.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(area.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(area.focusPolicy(), Qt::NoFocus);
        // setWidget hands the palette to the area. The area is declared after the plot and is
        // therefore destroyed first, so the palette goes before the plot it was given.
        auto *palette = new PlotToolWidget(&plot);
        area.setWidget(palette);
        QCOMPARE(area.toolWidget(), palette);
        QCOMPARE(area.toolGroup(), palette->toolGroup());

        // This is the step by which the minimum width shrinks: with a bar hint of 16, w is 14,
        // giving 14 less while the bar has a range and 28 less while it has none.
        const int w = area.verticalScrollBar()->sizeHint().width() - 2;
        const int tall = palette->sizeHint().height();
        // Too short: the bar has a range and the area is one bar narrower
        // than the scroll area's own minimum, not two.
        area.resize(120, tall / 2);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The range settles as events are processed, so the check retries instead of reading the
        // state once.
        QTRY_COMPARE(area.scrollState(), int(PlotToolScrollArea::HasRange));
        QVERIFY(area.verticalScrollBar()->maximum() > 0);
        QCOMPARE(area.minimumSizeHint().width(), area.QAbstractScrollArea::minimumSizeHint().width() - w);
        QCOMPARE(area.minimumSizeHint().height(), area.QAbstractScrollArea::minimumSizeHint().height());
        // Tall enough: nothing scrolls, twice the bar less.
        area.resize(120, tall * 2);
        QTRY_COMPARE(area.scrollState(), int(PlotToolScrollArea::NoRange));
        QCOMPARE(area.minimumSizeHint().width(), area.QAbstractScrollArea::minimumSizeHint().width() - 2 * w);
        // A repeated range keeps the state.
        area.vScrollRangeChanged(0, 0);
        QCOMPARE(area.scrollState(), int(PlotToolScrollArea::NoRange));
        area.vScrollRangeChanged(0, 7);
        QCOMPARE(area.scrollState(), int(PlotToolScrollArea::HasRange));
        QCOMPARE(area.sizeHint(), area.QScrollArea::sizeHint());
    }

    void sizeWidgetForm()
    {
        QWidget parent;
        PlotSizeWidget w(&parent);
        QCOMPARE(w.objectName(), QStringLiteral("PlotSizeWidget"));
        QCOMPARE(w.minimumSize(), QSize(120, 80));
        QCOMPARE(w.pos(), QPoint(0, 0));
        QVERIFY(w.isHidden());
        QVERIFY(!w.visibleWish());
        QVERIFY(w.autoFillBackground());
        const char *names[] = {"unitsLabel", "xLabel", "yLabel", "offsetLabel", "xOffsetLabel", "yOffsetLabel",
                               "axisLabel", "xAxisLabel", "yAxisLabel", "frameLabel", "xFrameLabel", "yFrameLabel"};
        const char *texts[] = {"(units)", "X:", "Y:", "Offset:", "00.00", "00.00",
                               "Axis:", "00.00", "00.00", "Frame:", "00.00", "00.00"};
        // The two arrays run in parallel, so the count and both lists must change together. Every
        // third entry, at 0, 3, 6 and 9, heads a row and is right-aligned; the others are not.
        for (int i = 0; i < 12; ++i) {
            QLabel *l = w.label(names[i]);
            QVERIFY2(l, names[i]);
            QCOMPARE(l->text(), QLatin1String(texts[i]));
            QCOMPARE(l->font().pointSize(), 10);
            QCOMPARE(l->textInteractionFlags(), Qt::NoTextInteraction);
            QCOMPARE(bool(l->alignment() & Qt::AlignRight), i % 3 == 0);
        }
        QVERIFY(w.findChild<QFrame *>(QStringLiteral("frame")));
    }

    void sizeWidgetRows_data()
    {
        // The rows expect at most two decimals with trailing zeros dropped: 0.996 rounds to 1.00
        // and shows as "1", and 1.50 shows as "1.5".
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1.50") << 1.50 << QStringLiteral("1.5");
        QTest::newRow("2.00") << 2.00 << QStringLiteral("2");
        QTest::newRow("two digits") << 3.14159 << QStringLiteral("3.14");
        QTest::newRow("rounds up") << 0.996 << QStringLiteral("1");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        QTest::newRow("centimetres") << 27.94 << QStringLiteral("27.94");
    }

    void sizeWidgetRows()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        PlotSizeWidget w;
        // The varying value is paired with a fixed, different number, and moves between width and
        // height from call to call, so swapped x and y labels would be noticed.
        w.receiveOffset(QSizeF(value, 1));
        QCOMPARE(text(w, "xOffsetLabel"), shown);
        QCOMPARE(text(w, "yOffsetLabel"), QStringLiteral("1"));
        w.receiveAxis(QSizeF(2, value));
        QCOMPARE(text(w, "yAxisLabel"), shown);
        w.receiveFrame(QSizeF(value, value), false);
        QCOMPARE(text(w, "xFrameLabel"), shown);
        QCOMPARE(text(w, "yFrameLabel"), shown);
        // One call fills all three rows, in the order offset, axis, frame, and must replace what
        // the single calls left behind.
        w.receiveOffsetAxisFrame(PlotSizes{QSizeF(0.25, value), QSizeF(value, 4), QSizeF(8.5, 11)});
        QCOMPARE(text(w, "xOffsetLabel"), QStringLiteral("0.25"));
        QCOMPARE(text(w, "yOffsetLabel"), shown);
        QCOMPARE(text(w, "xAxisLabel"), shown);
        QCOMPARE(text(w, "yAxisLabel"), QStringLiteral("4"));
        QCOMPARE(text(w, "xFrameLabel"), QStringLiteral("8.5"));
        QCOMPARE(text(w, "yFrameLabel"), QStringLiteral("11"));
    }

    void sizeWidgetUnitsWhenShown()
    {
        QWidget parent;
        parent.resize(300, 300);
        // A child is only visible when its parent is, so the parent has to be shown for the
        // isVisible check below to hold.
        parent.show();
        PlotSizeWidget w(&parent);
        QVERIFY(!w.metricUnits());
        w.receiveSetVisible(true);
        QVERIFY(w.isVisible() && w.visibleWish());
        QCOMPARE(text(w, "unitsLabel"), appText(480));
        // The preference changes while it shows: the label waits for the
        // next showing.
        LayoutUnits::setMetric(true);
        QVERIFY(w.metricUnits());
        QCOMPARE(text(w, "unitsLabel"), appText(480));
        w.receiveSetVisible(false);
        QVERIFY(w.isHidden() && !w.visibleWish());
        w.receiveSetVisible(true);
        QCOMPARE(text(w, "unitsLabel"), QStringLiteral("(cm.)"));
        w.receivePosition(QPoint(30, 40));
        QCOMPARE(w.pos(), QPoint(30, 40));
    }

    // The window's palette in its scroll area, its tools toggle, and the
    // size read-out of a page drag.
    void windowHoldsPaletteAndSizeBar()
    {
        FakeAppShell shell;
        auto *window = new PlotWindow(PlotSettings(PlotType::Line), GeneralFitTable(), PlotType::Line);
        Plot &plot = *window->plot();
        PlotDimensions &d = plot.settings.dimensions;
        // The page is 375 points square and spans 6000 plot units, or 16 units per point. The
        // frame leaves 960 units on every side, as 960 + 4080 + 960 = 6000.
        d.pageRect = d.innerRect = QRectF(0, 0, 375, 375);
        d.plotUnitRect = QRectF(0, 0, 6000, 6000);
        plot.settings.setFrameValues(QRectF(960, 960, 4080, 4080));
        const int main = plot.items.addGroupItem(PlotItemList::kRoot, -1, GroupObject::MainGroup, -1);
        const int data = plot.items.addObjectItem(PlotObject(new PlotDataObject), main, -1, -1, false);

        PlotToolScrollArea *area = window->toolArea();
        PlotToolWidget *palette = area->toolWidget();
        QVERIFY(palette);
        QCOMPARE(area->parentWidget(), static_cast<QWidget *>(window));
        QCOMPARE(area->toolGroup(), palette->toolGroup());
        // The palette follows the window's plot.
        plot.selectItem(data, false);
        emit plot.selectionChanged();
        // isVisibleTo asks whether the tool would appear if the palette were shown, so the window
        // need not be on screen.
        QVERIFY(palette->plotColorTool()->isVisibleTo(palette));
        QVERIFY(!palette->drawingColorTool()->isVisibleTo(palette));

        const bool shown = area->isVisibleTo(window);
        QVERIFY(shown);
        window->togglePlotTools();
        QCOMPARE(area->isVisibleTo(window), !shown);
        window->togglePlotTools();
        QCOMPARE(area->isVisibleTo(window), shown);

        auto *sizes = qobject_cast<PlotSizeWidget *>(plot.sizeReadout.data());
        QVERIFY(sizes);
        QVERIFY(sizes->isHidden());
        QCOMPARE(sizes->pos(), QPoint(0, 0));
        plot.deselectAllItems(PlotItemList::kRoot, false);
        // The press lands 3 points beyond the page corner at (375, 375), which still counts as
        // grabbing the page handle.
        mouse(plot, QEvent::MouseButtonPress, QPointF(378, 378));
        QCOMPARE(plot.mouseState, PlotMouseState::PageHandle);
        QVERIFY(sizes->visibleWish());
        // The page as it stands: 375 points, 5.21 inches.
        QCOMPARE(text(*sizes, "xFrameLabel"), QStringLiteral("5.21"));
        // The drag covers 450 - 378 = 72 points each way, one inch, so the page becomes 447
        // points, and 447 / 72 shows as 6.21. Growth counts from the press point; the pointer
        // position alone would give 6.25.
        mouse(plot, QEvent::MouseMove, QPointF(450, 378 + 72));
        QCOMPARE(text(*sizes, "xFrameLabel"), QStringLiteral("6.21"));
        QCOMPARE(text(*sizes, "yFrameLabel"), QStringLiteral("6.21"));
        mouse(plot, QEvent::MouseButtonRelease, QPointF(450, 378 + 72));
        QVERIFY(!sizes->visibleWish());
        QVERIFY(sizes->isHidden());

        window->setModifiedFlag(false);
        // The plot, area, palette and read-out were all reached through the window, so none of
        // them may be used after this.
        delete window;
    }
};

// The test class has Q_OBJECT inside a .cpp file, so the moc output has to be included after it;
// the test slots are found through that meta-object code.
ZP_CORE_TEST_MAIN(PlotToolAreaTest)
#include "tst_PlotToolArea.moc"
