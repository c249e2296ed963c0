#include "app/MainSubWindow.h"
#include "app/MainWindow.h"
#include "app/UndoView.h"
#include "app/ZPApplication.h"
#include "datawindow/ColumnFormat.h"
#include "datawindow/DataWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QMdiArea>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>

#include <memory>

namespace {

// A document window with an undo stack of its own in the application's
// group, made the group's active stack when the window becomes active.
class StackWindow : public WindowBase
{
    Q_OBJECT
public:
    explicit StackWindow(const QString &name)
        : WindowBase(nullptr, WindowKind::Data)
    {
        setWindowName(name);
        resize(300, 200);
        ZPApplication::instance()->undoGroup->addStack(&stack);
    }
    void setActiveUndoStack() override { stack.setActive(); }
    void push(const QString &text) { stack.push(new QUndoCommand(text)); }

    QUndoStack stack;
};

} // namespace

// The undo history window: made on its first show, shown and hidden by
// action 175 and by closing it, placed from the remembered position, and
// always listing the undo stack of the active window.
class UndoViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showHideCycleWithTheMenuEntry();
    void followsTheActiveWindowsStack();
    void placement_data();
    void placement();
    void tallWindowIsFittedOnItsFirstShowOnly();
    void hideWithoutWindowRaisesTheFrontDocument();
    void withoutMainWindow();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    QMdiArea *area() const { return m_fixture->window()->documentArea(); }
    // An undo history window of the given size, made and registered hidden
    // as its first show request would, so that its size is known.
    UndoView *addSizedUndoView(const QSize &size);

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void UndoViewTest::init()
{
    RecordingPromptService::installed()->clear();
    app()->startupWindows.positions[5] = QPoint(-1, -1);
    app()->action(175)->setChecked(false);
    m_fixture = std::make_unique<MainWindowFixture>();
}

void UndoViewTest::cleanup()
{
    m_fixture.reset();
    QVERIFY(!app()->undoViewRef);
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

UndoView *UndoViewTest::addSizedUndoView(const QSize &size)
{
    auto *view = new UndoView;
    view->resize(size);
    app()->addWindow(view, false);
    return view;
}

void UndoViewTest::showHideCycleWithTheMenuEntry()
{
    QAction *history = app()->action(175);
    QVERIFY(history);
    QVERIFY(history->isCheckable());
    QVERIFY(!app()->undoView());

    // The first Show History makes the window.
    history->trigger();
    UndoView *view = app()->undoView();
    QVERIFY(view);
    const QPointer<UndoView> made = view;
    const QPointer<QWidget> frame = app()->undoViewRef;
    QVERIFY(qobject_cast<MainSubWindow *>(frame.data()));
    QVERIFY(frame->isVisible());
    QVERIFY(history->isChecked());
    QVERIFY(view->isMenuChecked());
    QCOMPARE(view->kind, WindowKind::UndoHistory);
    QCOMPARE(view->name, QStringLiteral("History"));
    QCOMPARE(view->windowTitle(), QStringLiteral("History[*]"));
    QCOMPARE(view->undoView()->group(), app()->undoGroup);
    // A floating window inside the document area, in the stacking list,
    // above the documents and never maximised.
    QCOMPARE(frame->parentWidget(), area()->viewport());
    QVERIFY(!frame->isWindow());
    QCOMPARE(app()->windowList.count(frame), 1);
    QVERIFY(frame->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(frame->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(view->positionPending);

    // The entry hides it and shows the same window again.
    history->trigger();
    QVERIFY(!frame->isVisible());
    QVERIFY(!history->isChecked());
    QVERIFY(!view->isMenuChecked());
    history->trigger();
    QVERIFY(frame->isVisible());
    QVERIFY(history->isChecked());
    QCOMPARE(app()->undoView(), made.data());

    // Its close button hides it: the close is refused and the entry
    // unchecked.
    QVERIFY(!frame->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(made);
    QVERIFY(frame);
    QVERIFY(!frame->isVisible());
    QVERIFY(!history->isChecked());
    QCOMPARE(app()->undoViewRef.data(), frame.data());

    history->trigger();
    QCOMPARE(app()->undoView(), made.data());
    QVERIFY(frame->isVisible());
    QVERIFY(history->isChecked());

    // File > Close hides it too and reports it closed.
    QVERIFY(view->doClose(false));
    QVERIFY(!frame->isVisible());
    QVERIFY(!history->isChecked());
    QVERIFY(made);

    // Show requests from elsewhere keep the entry in step.
    app()->showHideUndoView(true);
    QVERIFY(history->isChecked());
    QVERIFY(frame->isVisible());
    app()->showHideUndoView(true);
    QCOMPARE(app()->undoView(), made.data());
    QVERIFY(history->isChecked());
    QCOMPARE(RecordingPromptService::installed()->count(), 0);

    // Once destroyed, the next request builds a new window.
    delete frame.data();
    QVERIFY(!app()->undoViewRef);
    app()->showHideUndoView(true);
    QVERIFY(app()->undoView());
    QVERIFY(app()->undoView() != made.data());
}

void UndoViewTest::followsTheActiveWindowsStack()
{
    auto *a = new StackWindow(QStringLiteral("A"));
    a->push(QStringLiteral("A1"));
    auto *b = new StackWindow(QStringLiteral("B"));
    b->push(QStringLiteral("B1"));
    b->push(QStringLiteral("B2"));
    app()->addWindow(a, true);
    app()->addWindow(b, true);

    app()->showHideUndoView(true);
    UndoView *view = app()->undoView();
    QVERIFY(view);
    QUndoView *list = view->undoView();
    // The history becomes the active sub-window but lists the stack of the
    // window that was active before it.
    QCOMPARE(area()->activeSubWindow(), app()->undoViewRef.data());
    QCOMPARE(list->stack(), &b->stack);
    QCOMPARE(list->model()->rowCount(), 3);   // the clean state and two edits

    app()->raiseDocumentWindow(a);
    QCOMPARE(list->stack(), &a->stack);
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("A1"));
    // Later edits appear in the list.
    a->push(QStringLiteral("A2"));
    QCOMPARE(list->model()->rowCount(), 3);

    app()->raiseDocumentWindow(b);
    QCOMPARE(list->stack(), &b->stack);
    QCOMPARE(list->model()->index(2, 0).data().toString(), QStringLiteral("B2"));

    // Hiding the history gives the front document window the activation.
    app()->raiseDocumentWindow(view);
    QCOMPARE(area()->activeSubWindow(), app()->undoViewRef.data());
    app()->showHideUndoView(false);
    QCOMPARE(area()->activeSubWindow(), app()->subWindowFor(b));
    QCOMPARE(list->stack(), &b->stack);

    // A window that goes takes its stack out of the list.
    app()->showHideUndoView(true);
    const QPointer<StackWindow> gone = b;
    const QUndoStack *stackOfB = &b->stack;
    QVERIFY(app()->subWindowFor(b)->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gone);
    QVERIFY(list->stack() != stackOfB);
}

void UndoViewTest::placement_data()
{
    // The frame is 300 by 200. "gap" rows put the remembered position that
    // many pixels from the area's right edge (measured from the frame's
    // right edge); "y" rows put its top that far from the area's top.
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("atRemembered");

    QTest::newRow("none: centred") << "none" << 0 << false;
    QTest::newRow("inside") << "inside" << 0 << true;
    QTest::newRow("20-pixel strip free") << "gap" << 20 << true;
    QTest::newRow("19 pixels from the right") << "gap" << 19 << false;
    QTest::newRow("at the top") << "y" << 0 << true;
    QTest::newRow("above the top") << "y" << -1 << false;
    QTest::newRow("flush with the bottom") << "bottom" << 0 << true;
    QTest::newRow("past the bottom") << "bottom" << 1 << false;
    QTest::newRow("left of the area") << "x" << -1 << false;
}

void UndoViewTest::placement()
{
    QFETCH(QString, remembered);
    QFETCH(int, value);
    QFETCH(bool, atRemembered);

    const QSize size(300, 200);
    const QRect a = app()->availableGeometry();
    QPoint p(-1, -1);
    if (remembered == QLatin1String("inside"))
        p = a.topLeft() + QPoint(100, 80);
    else if (remembered == QLatin1String("gap"))
        p = QPoint(a.right() - size.width() - value, a.top() + 80);
    else if (remembered == QLatin1String("y"))
        p = QPoint(a.left() + 100, a.top() + value);
    else if (remembered == QLatin1String("bottom"))
        p = QPoint(a.left() + 100, a.bottom() - size.height() + value);
    else if (remembered == QLatin1String("x"))
        p = QPoint(a.left() + value, a.top() + 80);
    app()->startupWindows.positions[5] = p;

    addSizedUndoView(size);
    QWidget *frame = app()->undoViewRef;
    QVERIFY(frame);
    QCOMPARE(frame->size(), size);
    const QPoint centred(a.center().x() - size.width() / 2, a.center().y() - size.height() / 2);
    const QPoint expected = atRemembered ? p : centred;
    // Placed when it is made, and again on its first real show.
    QCOMPARE(frame->pos(), expected);
    app()->showHideUndoView(true);
    QVERIFY(frame->isVisible());
    QVERIFY(app()->undoView()->hasBeenShown());
    QCOMPARE(frame->pos(), expected);

    // Moves by the user are not remembered by the window itself.
    frame->move(expected + QPoint(7, 9));
    QCOMPARE(app()->startupWindows.positions[5], p);
}

void UndoViewTest::tallWindowIsFittedOnItsFirstShowOnly()
{
    UndoView *view = addSizedUndoView(QSize(300, 2000));
    QWidget *frame = app()->undoViewRef;
    QVERIFY(!view->hasBeenShown());
    QCOMPARE(frame->height(), 2000);

    app()->showHideUndoView(true);
    // 24 pixels less than the 1040-pixel screen area.
    QCOMPARE(frame->size(), QSize(300, 1016));
    const QRect a = app()->availableGeometry();
    QCOMPARE(frame->pos(), QPoint(a.center().x() - 150, a.center().y() - 508));

    // Later shows change nothing.
    frame->resize(300, 2000);
    app()->showHideUndoView(false);
    app()->showHideUndoView(true);
    QCOMPARE(frame->size(), QSize(300, 2000));
}

void UndoViewTest::hideWithoutWindowRaisesTheFrontDocument()
{
    auto *a = new StackWindow(QStringLiteral("A"));
    auto *b = new StackWindow(QStringLiteral("B"));
    app()->addWindow(a, true);
    app()->addWindow(b, true);
    // A floating tool window is active; B stays the front document window.
    auto *columns = new ColumnFormat;
    app()->addWindow(columns, true);
    QCOMPARE(area()->activeSubWindow(), app()->columnFormatRef.data());
    QCOMPARE(app()->frontDocumentWindow(), b);

    app()->showHideUndoView(false);
    QVERIFY(!app()->undoViewRef);
    QVERIFY(!app()->undoView());
    QCOMPARE(area()->activeSubWindow(), app()->subWindowFor(b));
    QVERIFY(!app()->action(175)->isChecked());
}

void UndoViewTest::withoutMainWindow()
{
    // The window is its own frame and stays where it is.
    m_fixture.reset();
    app()->showHideUndoView(true);
    UndoView *view = app()->undoView();
    QVERIFY(view);
    QCOMPARE(app()->undoViewRef.data(), static_cast<QWidget *>(view));
    QVERIFY(app()->action(175)->isChecked());
    app()->showHideUndoView(false);
    QVERIFY(!app()->action(175)->isChecked());
    QCOMPARE(app()->undoView(), view);
    MainWindowFixture::clearRegister();
}

ZP_TEST_MAIN(UndoViewTest)
#include "tst_UndoView.moc"
