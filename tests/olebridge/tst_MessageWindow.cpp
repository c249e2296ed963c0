/*
 * Checks how message windows queue, dispatch and answer, mostly with several windows on one
 * in-memory hub, and last with a second process over the local transport. A posted message waits
 * in the receiver's queue, where waitFor or take can pick it out by number; what they leave
 * reaches the handler once the event loop runs again. A send instead waits for the handler's
 * result. Each test declares the hub, then the transports, then the windows, so the windows are
 * destroyed first. The executable started with "--frame" is the second process.
 */
#include "olebridge/BridgeConnection.h"
#include "olebridge/LocalBridgeTransport.h"
#include "olebridge/MessageWindow.h"
#include "olebridge/PrivateFolder.h"

#include "support/InMemoryBridge.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// The windows' messages: waits take their number and leave the rest, sends
// return the handler's result, answers go back along the sender's link.
class MessageWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void waitTakesItsNumberAndLeavesTheRest();
    void nothingIsDispatchedDuringAWait();
    void waitEndsByItsLimit();
    void sendReturnsTheHandlersResult();
    void answersGoBackAlongTheLink();
    void lookupByTitle();
    void foreignFramesDropTheLink();
    void queueHasALimit();
    void sendToASecondProcess();
};

namespace {

QVector<qint32> numbers(const QVector<MessageWindow::Received> &received)
{
    QVector<qint32> out;
    for (const auto &r : received)
        out << r.message.message;
    return out;
}

// Addresses the top window; the tests that talk to another window build the BridgeMessage
// themselves.
BridgeMessage message(qint32 number, qint32 w = 0, qint32 l = 0)
{
    return BridgeMessage{BridgeMessage::TopWindow, number, w, l};
}

} // namespace

void MessageWindowTest::waitTakesItsNumberAndLeavesTheRest()
{
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport serverSide(hub), programSide(hub);
    MessageWindow frame(serverSide);
    QVERIFY(frame.listen("ZPOLESHIM"));
    QVector<MessageWindow::Received> handled;
    frame.setHandler(BridgeMessage::TopWindow, [&](const MessageWindow::Received &r) {
        handled << r;
        return 0;
    });
    MessageWindow program(programSide);
    // lParam is derived from the number, 4545 giving 545, so a mix-up of messages would show. 4537
    // is posted twice to see that a take removes one of them.
    for (qint32 m : {4535, 4537, 4545, 4537})
        QVERIFY(program.post("ZPOLESHIM", message(m, 3, m - 4000)));

    MessageWindow::Received got;
    QVERIFY(frame.waitFor(4545, &got, 5000, 100));
    QCOMPARE(got.message, message(4545, 3, 545));
    // Four were posted and one was taken. The 4537 posted after the awaited 4545 is counted too,
    // so it was kept and not lost.
    QCOMPARE(frame.queuedCount(), 3);
    QVERIFY(frame.take(4537, &got));
    QCOMPARE(got.message.lParam, 537);
    // take does not wait: a number that is not in the queue gives false.
    QVERIFY(!frame.take(4541, &got));
    // What was left is dispatched in its order once the wait is over.
    QTRY_COMPARE(handled.size(), 2);
    // The take above removed the first 4537, so 4535 and the second one are left.
    QCOMPARE(numbers(handled), (QVector<qint32>{4535, 4537}));
}

void MessageWindowTest::nothingIsDispatchedDuringAWait()
{
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport serverSide(hub), programSide(hub);
    MessageWindow frame(serverSide);
    QVERIFY(frame.listen("ZPOLESHIM"));
    QVector<MessageWindow::Received> handled;
    frame.setHandler(BridgeMessage::TopWindow, [&](const MessageWindow::Received &r) {
        handled << r;
        return 0;
    });
    MessageWindow program(programSide);
    QVERIFY(program.post("ZPOLESHIM", message(4529, 1)));
    QVERIFY(program.post("ZPOLESHIM", message(4531, 1)));
    // The frame posts to itself; that too waits for the end of the wait.
    QVERIFY(frame.postToSelf(message(4531, 2)));
    // Fires from inside the wait below, which proves that the wait keeps the event loop running.
    // That is why the empty list of handled messages means something: the handler could have been
    // called, but was held back.
    QTimer::singleShot(50, &program, [&] { program.post("ZPOLESHIM", message(4541, 1)); });
    // A null pointer is accepted when only the arrival matters and not the message.
    QVERIFY(frame.waitFor(4541, nullptr, 5000, 100));
    QVERIFY(handled.isEmpty());
    QTRY_COMPARE(handled.size(), 3);
    // The frame's own post comes first although it was made last: it was queued directly, while
    // the program's two had to come in over the link. The awaited 4541 is missing here because the
    // wait took it.
    QCOMPARE(numbers(handled), (QVector<qint32>{4531, 4529, 4531}));
    QCOMPARE(handled[0].link, 0u);   // its own
}

void MessageWindowTest::waitEndsByItsLimit()
{
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport transport(hub);
    MessageWindow frame(transport);
    // A message of another number must neither end the wait nor be used up by it.
    QVERIFY(frame.postToSelf(message(4535)));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!frame.waitFor(4536, nullptr, 150, 20));
    // Only the lower bound is checked, as the upper one would depend on the load of the machine.
    QVERIFY(clock.elapsed() >= 150);
    QCOMPARE(frame.queuedCount(), 1);
}

void MessageWindowTest::sendReturnsTheHandlersResult()
{
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport serverSide(hub), programSide(hub);
    MessageWindow frame(serverSide);
    QVERIFY(frame.listen("ZPOLESHIM"));
    frame.setHandler(BridgeMessage::TopWindow, [](const MessageWindow::Received &r) {
        // 4538 with 40 and 2 gives 42; other numbers give -5, which shows that a negative result
        // comes back unchanged and is not taken for a failed send.
        return r.message.message == 4538 ? r.message.wParam + r.message.lParam : -5;
    });
    MessageWindow program(programSide);
    QCOMPARE(program.send("ZPOLESHIM", message(4538, 40, 2), 5000), std::optional<qint32>(42));
    QCOMPARE(program.send("ZPOLESHIM", message(1, 0, 0), 5000), std::optional<qint32>(-5));
    // A window without a handler answers 0; a missing window nothing.
    QCOMPARE(program.send("ZPOLESHIM", BridgeMessage{9, 4538, 1, 1}, 5000), std::optional<qint32>(0));
    // No window means no value at all, which a caller can tell from the 0 of a window without a
    // handler.
    QCOMPARE(program.send("NOBODY", message(4538), 100), std::nullopt);
    QVERIFY(!program.post("NOBODY", message(4538)));
}

void MessageWindowTest::answersGoBackAlongTheLink()
{
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport serverSide(hub), clientSide(hub);
    MessageWindow frame(serverSide);
    QVERIFY(frame.listen("ZPOLESHIM"));
    qint32 child = 0;
    frame.setHandler(BridgeMessage::TopWindow, [&](const MessageWindow::Received &r) {
        // Make a child window and tell the sender's window about it.
        const qint32 notify = r.message.lParam;
        // This handler runs after the outer one has returned, when r is gone, so notify is
        // captured by value. The frame outlives its child windows here and can be captured by
        // reference.
        child = frame.addChildWindow([&frame, notify](const MessageWindow::Received &c) {
            frame.postBack(c.link, BridgeMessage{notify, 2030, c.message.wParam, 77});
            return 1;
        });
        // The client listens under no title, so the link its message came on is the frame's only
        // way back to it.
        frame.postBack(r.link, BridgeMessage{r.message.lParam, 2025, r.message.wParam, child});
        return 0;
    });
    MessageWindow client(clientSide);
    QVector<MessageWindow::Received> notified;
    // The returned number travels to the frame in lParam, and the frame addresses its answers to
    // it.
    const qint32 notify = client.addChildWindow([&](const MessageWindow::Received &r) {
        notified << r;
        return 0;
    });
    QVERIFY(client.post("ZPOLESHIM", message(2024, 7, notify)));
    QTRY_COMPARE(notified.size(), 1);
    QCOMPARE(notified[0].message, (BridgeMessage{notify, 2025, 7, child}));
    QVERIFY(child > BridgeMessage::TopWindow);
    // One message has two effects: the child's return value 1 answers the send, and its postBack
    // reaches the notify window separately, so that one is polled for below.
    QCOMPARE(client.send("ZPOLESHIM", BridgeMessage{child, 2030, 7, 0}, 5000), std::optional<qint32>(1));
    QTRY_COMPARE(notified.size(), 2);
    QCOMPARE(notified[1].message, (BridgeMessage{notify, 2030, 7, 77}));
    frame.removeChildWindow(child);
    QVERIFY(!frame.hasWindow(child));
}

void MessageWindowTest::lookupByTitle()
{
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport a(hub), b(hub);
    MessageWindow frame(a), other(b);
    QVERIFY(!other.findWindow("Corvalumetry"));
    {
        // The inner scope sets the life of this window: its title can be found and is taken until
        // the closing brace, and is free afterwards.
        MessageWindow main(a);
        QVERIFY(main.listen("Corvalumetry"));
        QVERIFY(other.findWindow("Corvalumetry"));
        // One window per title.
        QVERIFY(!frame.listen("Corvalumetry"));
    }
    QVERIFY(!other.findWindow("Corvalumetry"));
}

void MessageWindowTest::foreignFramesDropTheLink()
{
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport serverSide(hub), programSide(hub);
    MessageWindow frame(serverSide);
    QVERIFY(frame.listen("ZPOLESHIM"));
    // A bare connection, with no MessageWindow on this side, so that bytes that form no message
    // can be written.
    std::unique_ptr<BridgeConnection> raw(programSide.connectTo("ZPOLESHIM", nullptr));
    QVERIFY(raw);
    // Set up before the write, so the signal cannot be missed.
    QSignalSpy gone(raw.get(), &BridgeConnection::disconnected);
    raw->write(QByteArray(25, 'x'));
    QVERIFY(gone.wait(5000));
    QCOMPARE(frame.queuedCount(), 0);
    // Others are still served.
    MessageWindow program(programSide);
    frame.setHandler(BridgeMessage::TopWindow, [](const MessageWindow::Received &) { return 5; });
    QCOMPARE(program.send("ZPOLESHIM", message(4538), 5000), std::optional<qint32>(5));
}

void MessageWindowTest::queueHasALimit()
{
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport transport(hub);
    MessageWindow frame(transport);
    // The event loop does not run in this test, so nothing is dispatched and the queue fills to
    // exactly its limit.
    for (int i = 0; i < MessageWindow::MaxQueued; ++i)
        QVERIFY(frame.postToSelf(message(4529, i)));
    // When full, the new message is refused; no older one is dropped for it, as the unchanged
    // count shows.
    QVERIFY(!frame.postToSelf(message(4529, -1)));
    QCOMPARE(frame.queuedCount(), MessageWindow::MaxQueued);
}

void MessageWindowTest::sendToASecondProcess()
{
    QTemporaryDir session;
    const QString folder = session.path() + "/bridge";
    QVERIFY(PrivateFolder::ensure(folder));
    QProcess frame;
    // The child's error output goes straight to that of the test, while its standard output stays
    // readable for the line awaited below.
    frame.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    frame.start(QCoreApplication::applicationFilePath(), {"--frame", folder});
    QVERIFY(frame.waitForStarted(20000));
    // Waits for the child's own word, since a process that has started may not be listening yet,
    // and the lookup below does not repeat.
    QVERIFY(frame.waitForReadyRead(20000));
    QCOMPARE(frame.readLine().trimmed(), QByteArray("listening"));

    LocalBridgeTransport transport(folder);
    MessageWindow program(transport);
    QVERIFY(program.findWindow("ZPOLESHIM"));
    // Posts first; the send's answer counts them, so it came after them.
    QVERIFY(program.post("ZPOLESHIM", message(4529, 1)));
    QVERIFY(program.post("ZPOLESHIM", message(4529, 2)));
    // The frame doubles 20 and adds the 2 posts it has seen, which gives 42. Had the send
    // overtaken a post, the result would be smaller.
    QCOMPARE(program.send("ZPOLESHIM", message(4538, 20, 1), 20000), std::optional<qint32>(20 * 2 + 2));
    QVERIFY(program.post("ZPOLESHIM", message(4530)));
    QVERIFY(frame.waitForFinished(20000));
    QCOMPARE(frame.exitCode(), 0);
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--frame") == 0) {
        // The second process: a frame that doubles wParam, adds the posts
        // seen so far, and quits on 4530.
        QCoreApplication app(argc, argv);
        LocalBridgeTransport transport(QString::fromLocal8Bit(argv[2]));
        MessageWindow frame(transport);
        if (!frame.listen("ZPOLESHIM"))
            return 2;
        int posts = 0;
        frame.setHandler(BridgeMessage::TopWindow, [&](const MessageWindow::Received &r) {
            // The handler goes on after quit and counts this post as well. It is called from the
            // running event loop, so exec then returns 0, the exit code the test expects.
            if (r.message.message == 4530)
                app.quit();
            // Posts and sends arrive at the same handler and are told apart by this flag; the 0
            // returned for a post is sent to no one who waits.
            if (!r.sent) {
                ++posts;
                return 0;
            }
            return r.message.wParam * 2 + posts;
        });
        std::printf("listening\n");
        // Output to a pipe is buffered in full, so without the flush the line would stay here and
        // the parent would wait until its limit.
        std::fflush(stdout);
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    MessageWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MessageWindow.moc"
