#include "core/AbortCheck.h"
#include "core/WaitingSpinner.h"
#include "app/ZPApplication.h"
#include "support/ZPTestMain.h"

#include <QImage>
#include <QKeyEvent>
#include <QtTest>

#include <stdexcept>

namespace {

// Counts the events posted to it that have been delivered, so a test can
// tell whether a poll processed the pending events.
class EventCounter : public QObject
{
public:
    static const QEvent::Type Type = QEvent::User;
    void post() { QCoreApplication::postEvent(this, new QEvent(Type)); }
    bool event(QEvent *e) override
    {
        if (e->type() != Type)
            return QObject::event(e);
        ++delivered;
        return true;
    }
    int delivered = 0;
};

ZPApplication *app() { return ZPApplication::instance(); }

} // namespace

// Polling for the user's abort request, the busy branch of the application's
// event filter, and the busy indicator.
class BusyStateTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void beginProcessesEventsOnce();
    void pollsProcessEventsAtMostOncePerElevenAndPerInterval();
    void forcedPollCountsAtOnce();
    void abortTypedDuringEventsStopsTheOperation();
    void flagsClearedByEndAndByDestruction();

    void keysWhileBusy_data();
    void keysWhileBusy();
    void closeWhileBusyIsSwallowedThenWorks();
    void quitEventWhileBusyIsSwallowed();

    void spinnerSizeAndTimer();
    void spinnerCentresOnItsParent();
    void spinnerStartStopAndParentDisabling();
    void spinnerPaintsItsTrail();
};

void BusyStateTest::cleanup()
{
    app()->setBusy(false);
    app()->clearAbort();
}

void BusyStateTest::beginProcessesEventsOnce()
{
    qint64 now = 1000;
    AbortCheck check(500, [&now] { return now; });
    EventCounter counter;
    counter.post();
    check.begin();
    QCOMPARE(counter.delivered, 1);
    QVERIFY(app()->busy);
    // A second begin restarts the interval without processing events.
    counter.post();
    check.begin();
    QCOMPARE(counter.delivered, 1);
}

void BusyStateTest::pollsProcessEventsAtMostOncePerElevenAndPerInterval()
{
    qint64 now = 0;
    AbortCheck check(500, [&now] { return now; });
    check.begin();
    EventCounter counter;
    counter.post();
    now = 1000;
    for (int i = 1; i <= 10; ++i) {
        QVERIFY(!check.checkAbort(false));
        QCOMPARE(counter.delivered, 0);
    }
    QVERIFY(!check.checkAbort(false));   // the 11th poll
    QCOMPARE(counter.delivered, 1);

    // The interval restarted at 1000: exactly 500 ms later is not more
    // than the interval.
    counter.post();
    now = 1500;
    for (int i = 0; i < 11; ++i)
        check.checkAbort(false);
    QCOMPARE(counter.delivered, 1);
    now = 1501;
    for (int i = 0; i < 10; ++i)
        check.checkAbort(false);
    QCOMPARE(counter.delivered, 1);
    check.checkAbort(false);
    QCOMPARE(counter.delivered, 2);

    // A longer interval holds events back longer.
    check.setInterval(2000);
    counter.post();
    now = 3000;
    for (int i = 0; i < 11; ++i)
        check.checkAbort(false);
    QCOMPARE(counter.delivered, 2);
    now = 3502;
    for (int i = 0; i < 11; ++i)
        check.checkAbort(false);
    QCOMPARE(counter.delivered, 3);
}

void BusyStateTest::forcedPollCountsAtOnce()
{
    qint64 now = 0;
    AbortCheck check(500, [&now] { return now; });
    check.begin();
    EventCounter counter;
    counter.post();
    now = 400;
    check.checkAbort(true);   // counted, but the interval has not passed
    QCOMPARE(counter.delivered, 0);
    now = 501;
    check.checkAbort(true);
    QCOMPARE(counter.delivered, 1);
}

void BusyStateTest::abortTypedDuringEventsStopsTheOperation()
{
    QWidget window;
    window.show();
    qint64 now = 0;
    AbortCheck check(500, [&now] { return now; });
    check.begin();
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    now = 600;
    for (int i = 0; i < 10; ++i)
        QVERIFY(!check.checkAbort(false));
    // The counted poll delivers the key, and answers the abort at once.
    QVERIFY(check.checkAbort(false));
    // From now on every poll answers at once, without counting.
    QVERIFY(check.checkAbort(false));
    QVERIFY(app()->isAbortRequested());
}

void BusyStateTest::flagsClearedByEndAndByDestruction()
{
    {
        AbortCheck check(500);
        check.begin();
        app()->abortRequested = true;
        check.end();
        QVERIFY(!app()->busy);
        QVERIFY(!app()->isAbortRequested());
    }
    // An abort left from an earlier operation does not stop the next one.
    app()->abortRequested = true;
    {
        AbortCheck check(500);
        check.begin();
        QVERIFY(!app()->isAbortRequested());
        QVERIFY(!check.checkAbort(false));
    }
    // An operation that leaves by an exception still clears both flags.
    try {
        AbortCheck check(500);
        check.begin();
        app()->abortRequested = true;
        throw std::runtime_error("computation failed");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!app()->busy);
    QVERIFY(!app()->isAbortRequested());
}

void BusyStateTest::keysWhileBusy_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("aborts");

    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << true;
    QTest::newRow("Control+.") << int(Qt::Key_Period) << int(Qt::ControlModifier) << true << true;
    QTest::newRow(". alone") << int(Qt::Key_Period) << int(Qt::NoModifier) << true << false;
    QTest::newRow("Control+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << true << false;
    QTest::newRow("Escape, not busy") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << false;
}

void BusyStateTest::keysWhileBusy()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, busy);
    QFETCH(bool, aborts);

    QLineEdit editor;
    editor.show();
    editor.setFocus();
    app()->setBusy(busy);
    QTest::keyClick(&editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(app()->isAbortRequested(), aborts);
    // The key itself still reaches the widget.
    if (key == Qt::Key_Period && modifiers == Qt::NoModifier)
        QCOMPARE(editor.text(), QStringLiteral("."));
}

void BusyStateTest::closeWhileBusyIsSwallowedThenWorks()
{
    QWidget window;
    window.show();
    {
        AbortCheck check(500);
        check.begin();
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QVERIFY(check.checkAbort(false));
        // Once the abort is requested, a close goes through the filter.
        QWidget second;
        second.show();
        QVERIFY(second.close());
    }
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
}

void BusyStateTest::quitEventWhileBusyIsSwallowed()
{
    // (Only while busy: delivered otherwise, a Quit event ends the test's
    // own event loops.)
    AbortCheck check(500);
    check.begin();
    QEvent quit(QEvent::Quit);
    QVERIFY(QCoreApplication::sendEvent(app(), &quit));
    QVERIFY(app()->isAbortRequested());
}

void BusyStateTest::spinnerSizeAndTimer()
{
    QWidget parent;
    WaitingSpinner spinner(&parent, true, false);
    QCOMPARE(spinner.size(), QSize(40, 40));
    QCOMPARE(spinner.timerInterval(), 31);
    QVERIFY(spinner.isHidden());
    QVERIFY(!spinner.spinning());
}

void BusyStateTest::spinnerCentresOnItsParent()
{
    QWidget parent;
    parent.resize(200, 100);
    WaitingSpinner spinner(&parent, true, false);
    parent.show();
    spinner.start();
    QCOMPARE(spinner.pos(), QPoint(80, 30));
    parent.resize(301, 151);
    QCoreApplication::processEvents();
    spinner.repaint();
    QCOMPARE(spinner.pos(), QPoint(130, 55));

    WaitingSpinner free(&parent, false, false);
    free.move(3, 4);
    free.start();
    QCOMPARE(free.pos(), QPoint(3, 4));
}

void BusyStateTest::spinnerStartStopAndParentDisabling()
{
    QWidget parent;
    parent.show();
    WaitingSpinner spinner(&parent, true, true);
    spinner.start();
    QVERIFY(spinner.isVisible());
    QVERIFY(spinner.spinning());
    QVERIFY(!parent.isEnabled());
    QCOMPARE(spinner.counter(), 0);
    for (int i = 0; i < 19; ++i)
        spinner.rotate();
    QCOMPARE(spinner.counter(), 19);
    spinner.rotate();
    QCOMPARE(spinner.counter(), 0);
    spinner.rotate();
    // The timer turns it by itself.
    QTRY_VERIFY(spinner.counter() != 1);
    spinner.stop();
    QVERIFY(spinner.isHidden());
    QVERIFY(!spinner.spinning());
    QVERIFY(parent.isEnabled());
    QCOMPARE(spinner.counter(), 0);

    // A spinner that leaves its parent alone.
    WaitingSpinner quiet(&parent, true, false);
    quiet.start();
    QVERIFY(parent.isEnabled());
    quiet.stop();
}

void BusyStateTest::spinnerPaintsItsTrail()
{
    // The alpha of the bars behind the leading one: 16 bars fade from the
    // full colour towards 3.14 %, the rest stay at 3.14 %.
    const double m = 3.141592653589793 / 100;
    QCOMPARE(WaitingSpinner::trailAlpha(0, 20, 80, 3.141592653589793, 1.0), 1.0);
    QCOMPARE(WaitingSpinner::trailAlpha(1, 20, 80, 3.141592653589793, 1.0), 1.0 - (1.0 - m) / 17);
    QCOMPARE(WaitingSpinner::trailAlpha(16, 20, 80, 3.141592653589793, 1.0), 1.0 - 16 * (1.0 - m) / 17);
    QCOMPARE(WaitingSpinner::trailAlpha(17, 20, 80, 3.141592653589793, 1.0), m);
    QCOMPARE(WaitingSpinner::trailAlpha(19, 20, 80, 3.141592653589793, 1.0), m);

    WaitingSpinner spinner(nullptr, false, false);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    spinner.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // Bar 0 leads, to the right of the centre; bar 10, half a turn behind,
    // is to the left at about 43 % of the colour.
    const QColor lead = image.pixelColor(35, 19);
    const QColor behind = image.pixelColor(5, 19);
    QVERIFY2(lead.alpha() > 240, qPrintable(QString::number(lead.alpha())));
    const int expected = qRound(255 * (1.0 - 10 * (1.0 - m) / 17));
    QVERIFY2(qAbs(behind.alpha() - expected) <= 12, qPrintable(QString::number(behind.alpha())));
    QCOMPARE(image.pixelColor(20, 20).alpha(), 0);   // the hole in the middle
}

ZP_TEST_MAIN(BusyStateTest)
#include "tst_BusyState.moc"
