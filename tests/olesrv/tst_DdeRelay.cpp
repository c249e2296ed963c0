#include "olebridge/MessageWindow.h"
#include "olebridge/OleProtocol.h"
#include "olebridge/SharedBlock.h"
#include "olesrv/CZPDDEWND.h"
#include "olesrv/DdeLink.h"
#include "olesrv/MainFrame.h"
#include "olesrv/ServerApp.h"

#include "support/InMemoryBridge.h"

#include <QPointer>
#include <QElapsedTimer>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

using R = CZPDDEWND;

// DDE servers of the tests' own, behind the relay's narrow DDE side: each
// takes an initiate for its application (any case) and topic, and every
// message that reaches one is written down.
struct FakeDdeServer
{
    int handle = 0;
    QString application;
    QString topic;
    bool answers = true;
};

class FakeDdeBus : public DdeLink
{
public:
    void initiate(CZPDDEWND &client, const QString &application, const QString &topic) override
    {
        log << QStringLiteral("INITIATE %1|%2").arg(application, topic);
        for (const FakeDdeServer &s : servers) {
            if (s.answers && s.application.compare(application, Qt::CaseInsensitive) == 0
                && s.topic.compare(topic, Qt::CaseInsensitive) == 0)
                client.ddeAck(s.handle);
        }
    }
    bool postRequest(int server, CZPDDEWND &, int format, const QString &item) override
    {
        log << QStringLiteral("REQUEST %1 %2 %3").arg(server).arg(format).arg(item);
        return true;
    }
    bool postAdvise(int server, CZPDDEWND &, const AdviseOptions &o, const QString &item) override
    {
        log << QStringLiteral("ADVISE %1 ack=%2 defer=%3 format=%4 %5")
                   .arg(server)
                   .arg(o.ackRequested)
                   .arg(o.deferUpdates)
                   .arg(o.format)
                   .arg(item);
        return true;
    }
    bool postUnadvise(int server, CZPDDEWND &, int format, const QString &item) override
    {
        log << QStringLiteral("UNADVISE %1 %2 '%3'").arg(server).arg(format).arg(item);
        return true;
    }
    bool postAck(int server, CZPDDEWND &, int status, const QString &item) override
    {
        log << QStringLiteral("ACK %1 %2 %3").arg(server).arg(status, 0, 16).arg(item);
        return true;
    }
    bool postTerminate(int server, CZPDDEWND &) override
    {
        log << QStringLiteral("TERMINATE %1").arg(server);
        return true;
    }

    std::vector<FakeDdeServer> servers;
    QStringList log;
};

// The client program of a relay: a window of its own to be told at, and
// the name blocks it writes and the data blocks it reads.
class FakeClient
{
public:
    explicit FakeClient(InMemoryBridgeHub &hub) : transport(hub), window(transport)
    {
        notify = window.addChildWindow([this](const MessageWindow::Received &r) {
            got << r.message;
            return 0;
        });
    }

    void post(qint32 target, qint32 number, qint32 wParam, qint32 lParam)
    {
        window.post(OleProtocol::ServerWindowTitle, BridgeMessage{target, number, wParam, lParam});
    }
    std::optional<qint32> send(qint32 target, qint32 number, qint32 wParam, qint32 lParam)
    {
        return window.send(OleProtocol::ServerWindowTitle, BridgeMessage{target, number, wParam, lParam}, 5000);
    }
    // The relay of that id, once its 2025 came.
    qint32 open(qint32 relayId)
    {
        const int before = of(R::Window).size();
        post(BridgeMessage::TopWindow, R::Open, relayId, notify);
        if (!QTest::qWaitFor([&] { return of(R::Window).size() > before; }, 5000))
            return -1;
        return of(R::Window).last().lParam;
    }
    void nameBlock(qint32 relayId, const QByteArray &bytes)
    {
        blocks.erase(relayId);
        auto block = transport.createBlock(CZPDDEWND::nameBlockName(relayId), bytes.size());
        QVERIFY(block && (bytes.isEmpty() || block->map()));
        if (!bytes.isEmpty())
            std::memcpy(block->view(), bytes.constData(), size_t(bytes.size()));
        blocks[relayId] = std::move(block);
    }
    static QByteArray names(const QString &application, const QString &topic, const QString &item)
    {
        QByteArray out;
        for (const QString &text : {application, topic, item}) {
            for (const QChar c : text)
                out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            out.append('\0').append('\0');
        }
        return out;
    }
    QByteArray data(qint32 key)
    {
        auto block = transport.openBlock(CZPDDEWND::dataBlockName(key));
        if (!block || !block->map())
            return QByteArray();
        return QByteArray(block->view(), int(block->size()));
    }
    QVector<BridgeMessage> of(qint32 number) const
    {
        QVector<BridgeMessage> out;
        for (const BridgeMessage &m : got)
            if (m.message == number)
                out << m;
        return out;
    }

    InMemoryBridgeTransport transport;
    MessageWindow window;
    qint32 notify = 0;
    QVector<BridgeMessage> got;
    std::map<qint32, std::unique_ptr<SharedBlock>> blocks;
};

BridgeMessage msg(qint32 target, qint32 number, qint32 wParam, qint32 lParam)
{
    return BridgeMessage{target, number, wParam, lParam};
}

} // namespace

static char *toString(const BridgeMessage &m)
{
    return QTest::toString(
        QStringLiteral("(%1: %2, %3, %4)").arg(m.target).arg(m.message).arg(m.wParam).arg(m.lParam));
}

// The DDE relay of the server: its conversations with a fake client over
// the server's message channel and with fake DDE servers behind its DDE
// side; the name and data blocks on the transport in memory.
class DdeRelayTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void excelConversation();
    void otherCaseKeepsTheTopic();
    void failedConnections();
    void hotLinkOnAndOff();
    void releasingKeys();
    void closes();
    void serverEndsFirst();
    void quitToTheFrameEndsEverything();
    void forwardingIsLimitedToRelayMessages();
    void retargetProcessAndRequest();
    void textsWithinOneMillisecondAndTheBlockLimit();
    void dataMessages();
    void relayLimit();

private:
    CZPDDEWND *relay(qint32 window) const;
    // A relay of that id connected to the Excel server with a cell item.
    qint32 connectedExcel(qint32 relayId);

    std::unique_ptr<InMemoryBridgeHub> m_hub;
    std::unique_ptr<InMemoryBridgeTransport> m_transport;
    std::unique_ptr<FakeDdeBus> m_dde;
    std::unique_ptr<ServerApp> m_server;
    std::unique_ptr<FakeClient> m_client;
};

void DdeRelayTest::init()
{
    m_hub = std::make_unique<InMemoryBridgeHub>();
    m_transport = std::make_unique<InMemoryBridgeTransport>(*m_hub);
    m_dde = std::make_unique<FakeDdeBus>();
    m_dde->servers.push_back({900, "Excel", "[Budget.xls]Sheet1", true});
    m_server = std::make_unique<ServerApp>(*m_transport);
    m_server->setEndsWhenIdle(false);
    m_server->setPrompt([](const QString &) {});
    m_server->setEndProcess([](int) {});
    m_server->setDdeLink(*m_dde);
    QVERIFY(m_server->mainFrame()->create());
    m_client = std::make_unique<FakeClient>(*m_hub);
}

void DdeRelayTest::cleanup()
{
    m_client.reset();
    m_server.reset();
    m_dde.reset();
    m_transport.reset();
    m_hub.reset();
}

CZPDDEWND *DdeRelayTest::relay(qint32 window) const
{
    for (CZPDDEWND *r : m_server->mainFrame()->relays())
        if (r->window() == window)
            return r;
    return nullptr;
}

qint32 DdeRelayTest::connectedExcel(qint32 relayId)
{
    const qint32 wnd = m_client->open(relayId);
    m_client->nameBlock(relayId, FakeClient::names("Excel", "C:\\Books\\[Budget.xls]Sheet1", "R1C1"));
    const int before = m_client->of(R::ConnectedNotice).size();
    m_client->post(wnd, R::Connect, 0, 1);
    if (!QTest::qWaitFor([&] { return m_client->of(R::ConnectedNotice).size() > before; }, 5000))
        return -1;
    return wnd;
}

void DdeRelayTest::excelConversation()
{
    // 2024 to the frame: 2025 with the relay.
    const qint32 wnd = m_client->open(7);
    QVERIFY(wnd > BridgeMessage::TopWindow);
    QCOMPARE(m_client->of(R::Window).last(), msg(m_client->notify, R::Window, 7, wnd));
    CZPDDEWND *r = relay(wnd);
    QVERIFY(r);
    QCOMPARE(r->state(), int(R::Created));
    QVERIFY(r->hotLink());
    QCOMPARE(CZPDDEWND::nameBlockName(7), QString("ZP00000007"));
    QCOMPARE(CZPDDEWND::nameBlockName(0x12345), QString("ZP00009029"));   // the low 16 bits

    // Connected: the topic from its "[" for Excel, 2031 with the relay, the
    // item requested and advised.
    m_client->nameBlock(7, FakeClient::names("Excel", "C:\\Books\\[Budget.xls]Sheet1", "R1C1"));
    m_client->post(wnd, R::Connect, 0, 1);
    QTRY_COMPARE(m_client->of(R::ConnectedNotice).size(), 1);
    QCOMPARE(m_client->of(R::ConnectedNotice)[0], msg(m_client->notify, R::ConnectedNotice, 7, wnd));
    QCOMPARE(r->state(), int(R::HotLinked));
    QVERIFY(r->excel());
    QCOMPARE(r->topic(), QString("[Budget.xls]Sheet1"));
    QCOMPARE(r->server(), 900);
    QCOMPARE(m_dde->log, (QStringList{"INITIATE Excel|[Budget.xls]Sheet1", "REQUEST 900 1 R1C1",
                                      "ADVISE 900 ack=1 defer=0 format=1 R1C1"}));

    // Each changed cell: acknowledged, published with a key, advised again.
    m_dde->log.clear();
    for (const QByteArray &text : {QByteArray("42\r\n"), QByteArray("43\r\n")}) {
        DdeData d;
        d.ackRequested = true;
        d.bytes = text + '\0';
        d.item = "R1C1";
        r->ddeData(900, d);
    }
    QTRY_COMPARE(m_client->of(R::DataReady).size(), 2);
    QCOMPARE(m_dde->log, (QStringList{"ACK 900 8000 R1C1", "ADVISE 900 ack=1 defer=0 format=1 R1C1",
                                      "ACK 900 8000 R1C1", "ADVISE 900 ack=1 defer=0 format=1 R1C1"}));
    const qint32 first = m_client->of(R::DataReady)[0].lParam;
    const qint32 second = m_client->of(R::DataReady)[1].lParam;
    QCOMPARE(m_client->of(R::DataReady)[0].wParam, 7);
    QCOMPARE(m_client->data(first), QByteArray("42\r\n", 5));
    QCOMPARE(m_client->data(second), QByteArray("43\r\n", 5));
    QCOMPARE(r->keys(), (QVector<qint32>{first, second}));
    QVERIFY(m_hub->hasBlock(QString::asprintf("ZPDATA%08ld", long(first))));
}

void DdeRelayTest::otherCaseKeepsTheTopic()
{
    m_dde->servers.push_back({901, "excel", "C:\\Books\\[Budget.xls]Sheet1", true});
    const qint32 wnd = m_client->open(8);
    m_client->nameBlock(8, FakeClient::names("excel", "C:\\Books\\[Budget.xls]Sheet1", "R1C1"));
    m_client->post(wnd, R::Connect, 0, 1);
    QTRY_COMPARE(m_client->of(R::ConnectedNotice).size(), 1);
    CZPDDEWND *r = relay(wnd);
    QCOMPARE(r->topic(), QString("C:\\Books\\[Budget.xls]Sheet1"));
    QVERIFY(!r->excel());
    QCOMPARE(r->server(), 901);
    m_dde->log.clear();
    DdeData d;
    d.bytes = QByteArray("7", 2);
    r->ddeData(901, d);
    QTRY_COMPARE(m_client->of(R::DataReady).size(), 1);
    // No acknowledgement asked for, none sent; no advise again.
    QVERIFY(m_dde->log.isEmpty());
}

void DdeRelayTest::failedConnections()
{
    struct Case
    {
        const char *name;
        QByteArray block;   // empty: no block at all
        qint32 lParam;
    };
    const QByteArray good = FakeClient::names("Excel", "[Budget.xls]Sheet1", "R1C1");
    const Case cases[] = {
        {"lParam 0", good, 0},
        {"no name block", QByteArray(), 1},
        {"3 bytes", QByteArray("abc"), 1},
        {"no terminators", QByteArray("E\0x\0c\0e\0l\0", 10), 1},
        {"one terminator", QByteArray("E\0\0\0x\0", 6), 1},
        {"no server for it", FakeClient::names("Word", "Report", "x"), 1},
        {"empty application", FakeClient::names("", "[Budget.xls]Sheet1", "R1C1"), 1},
    };
    qint32 id = 20;
    for (const Case &c : cases) {
        ++id;
        const qint32 wnd = m_client->open(id);
        if (!c.block.isEmpty())
            m_client->nameBlock(id, c.block);
        m_client->post(wnd, R::Connect, 0, c.lParam);
        QVERIFY2(QTest::qWaitFor([&] { return !m_client->of(R::ConnectedNotice).isEmpty()
                                             && m_client->of(R::ConnectedNotice).last().wParam == id; },
                                 5000),
                 c.name);
        QCOMPARE(m_client->of(R::ConnectedNotice).last(), msg(m_client->notify, R::ConnectedNotice, id, 0));
        // A relay whose connect failed goes at once, and its window with it.
        QTRY_VERIFY2(!relay(wnd), c.name);
    }
    QVERIFY(m_server->mainFrame()->relays().empty());
    // More failed connects than the frame holds relays: every new client
    // still gets one.
    for (int i = 0; i < MainFrame::MaxRelays + 10; ++i) {
        // As open() does, without its sleeps between looks.
        const int before = m_client->of(R::Window).size();
        m_client->post(BridgeMessage::TopWindow, R::Open, 100 + i, m_client->notify);
        QElapsedTimer clock;
        clock.start();
        while (m_client->of(R::Window).size() == before && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint32 wnd = m_client->of(R::Window).size() > before ? m_client->of(R::Window).last().lParam : -1;
        QVERIFY2(wnd > 0, qPrintable(QString::number(i)));
        m_client->post(wnd, R::Connect, 0, 0);
    }
    QTRY_VERIFY(m_server->mainFrame()->relays().empty());
    // The third text may end at the block's end.
    QByteArray last = FakeClient::names("Excel", "[Budget.xls]Sheet1", "R1C1");
    last.chop(2);
    const qint32 wnd = m_client->open(40);
    m_client->nameBlock(40, last);
    m_client->post(wnd, R::Connect, 0, 1);
    QTRY_VERIFY(!m_client->of(R::ConnectedNotice).isEmpty() && m_client->of(R::ConnectedNotice).last().wParam == 40);
    QCOMPARE(m_client->of(R::ConnectedNotice).last().lParam, wnd);
    QCOMPARE(relay(wnd)->item(), QString("R1C1"));
}

void DdeRelayTest::hotLinkOnAndOff()
{
    const qint32 wnd = connectedExcel(9);
    CZPDDEWND *r = relay(wnd);
    QCOMPARE(r->state(), int(R::HotLinked));
    m_dde->log.clear();
    QCOMPARE(m_client->send(wnd, R::SetHotLink, 0, 0), std::optional<qint32>(1));
    QCOMPARE(r->state(), int(R::Connected));
    QCOMPARE(m_dde->log, QStringList{"UNADVISE 900 0 ''"});
    // A second time: nothing changes.
    QCOMPARE(m_client->send(wnd, R::SetHotLink, 0, 0), std::optional<qint32>(1));
    QCOMPARE(m_dde->log.size(), 1);
    // On again: advise, then request.
    QCOMPARE(m_client->send(wnd, R::SetHotLink, 0, qint32(R::HotLinkBit)), std::optional<qint32>(1));
    QCOMPARE(r->state(), int(R::HotLinked));
    QCOMPARE(m_dde->log.mid(1), (QStringList{"ADVISE 900 ack=1 defer=0 format=1 R1C1", "REQUEST 900 1 R1C1"}));

    // Without the hot link before connecting: connected, nothing requested.
    m_dde->log.clear();
    const qint32 cold = m_client->open(10);
    QCOMPARE(m_client->send(cold, R::SetHotLink, 0, 0), std::optional<qint32>(1));
    QCOMPARE(relay(cold)->state(), int(R::Created));
    m_client->nameBlock(10, FakeClient::names("Excel", "[Budget.xls]Sheet1", "R1C1"));
    m_client->post(cold, R::Connect, 0, 1);
    QTRY_COMPARE(relay(cold)->state(), int(R::Connected));
    QCOMPARE(m_dde->log, QStringList{"INITIATE Excel|[Budget.xls]Sheet1"});
}

void DdeRelayTest::releasingKeys()
{
    const qint32 wnd = connectedExcel(11);
    CZPDDEWND *r = relay(wnd);
    for (const char *text : {"a", "b", "c"}) {
        DdeData d;
        d.bytes = QByteArray(text, 2);
        r->ddeData(900, d);
    }
    QTRY_COMPARE(m_client->of(R::DataReady).size(), 3);
    const qint32 a = m_client->of(R::DataReady)[0].lParam, c = m_client->of(R::DataReady)[2].lParam;
    const QString nameA = CZPDDEWND::dataBlockName(a);
    // Released (2032): the block goes, the last entry takes its place.
    QCOMPARE(m_client->send(wnd, R::ReleaseData, 0, a), std::optional<qint32>(0));
    QVERIFY(!m_hub->hasBlock(nameA));
    QCOMPARE(r->keys().value(0), c);
    QCOMPARE(r->keys().size(), 2);
    // Twice, or a key it never had: nothing.
    QCOMPARE(m_client->send(wnd, R::ReleaseData, 0, a), std::optional<qint32>(0));
    QCOMPARE(m_client->send(wnd, R::DataReady, 0, 12345), std::optional<qint32>(0));
    QCOMPARE(r->keys().size(), 2);
    // 2027 releases as 2032 does.
    QCOMPARE(m_client->send(wnd, R::DataReady, 0, c), std::optional<qint32>(0));
    QCOMPARE(r->keys().size(), 1);
    // The relay's end closes what it still holds.
    m_client->post(BridgeMessage::TopWindow, R::Quit, 0, 0);
    QTRY_VERIFY(m_server->mainFrame()->isClosed());
    QTRY_COMPARE(int(m_hub->blocks.size()), int(m_client->blocks.size()));
}

void DdeRelayTest::closes()
{
    // The client closes: state 7, the server is told, 2033; the server's
    // terminate then ends the relay.
    qint32 wnd = connectedExcel(12);
    QPointer<CZPDDEWND> r = relay(wnd);
    m_dde->log.clear();
    m_client->post(wnd, R::Close, 0, 0);
    QTRY_COMPARE(m_client->of(R::ClosingNotice).size(), 1);
    QCOMPARE(m_client->of(R::ClosingNotice)[0], msg(m_client->notify, R::ClosingNotice, 12, wnd));
    QCOMPARE(r->state(), int(R::Closing));
    QCOMPARE(m_dde->log, QStringList{"TERMINATE 900"});
    r->ddeTerminate(900);
    QTRY_VERIFY(!r);
    QVERIFY(m_server->mainFrame()->relays().empty());
    QVERIFY(m_client->of(R::Close).isEmpty());

    // 2028 to the frame with the relay's id: the same close.
    wnd = connectedExcel(13);
    r = relay(wnd);
    m_client->post(BridgeMessage::TopWindow, R::Close, 13, 0);
    QTRY_COMPARE(m_client->of(R::ClosingNotice).size(), 2);
    QCOMPARE(r->state(), int(R::Closing));
    // An id without a relay: nothing.
    QCOMPARE(m_client->send(BridgeMessage::TopWindow, R::Close, 99, 0), std::optional<qint32>(0));
    // 2029: no effect.
    QCOMPARE(m_client->send(wnd, R::Unused, 0, 0), std::optional<qint32>(0));
}

void DdeRelayTest::serverEndsFirst()
{
    const qint32 wnd = connectedExcel(14);
    QPointer<CZPDDEWND> r = relay(wnd);
    m_dde->log.clear();
    // 2025 before that: nothing.
    QCOMPARE(m_client->send(wnd, R::Window, 0, 0), std::optional<qint32>(0));
    QVERIFY(r);
    r->ddeTerminate(900);
    QCOMPARE(r->state(), int(R::ClosedByServer));
    QTRY_COMPARE(m_client->of(R::Close).size(), 1);
    QCOMPARE(m_client->of(R::Close)[0], msg(m_client->notify, R::Close, 14, 0));
    QCOMPARE(m_dde->log, QStringList{"TERMINATE 900"});
    // The client's 2025 ends the relay.
    QCOMPARE(m_client->send(wnd, R::Window, 0, 0), std::optional<qint32>(0));
    QTRY_VERIFY(!r);
    QVERIFY(m_server->mainFrame()->relays().empty());
}

void DdeRelayTest::quitToTheFrameEndsEverything()
{
    const qint32 one = connectedExcel(15);
    const qint32 two = m_client->open(16);   // never connected
    QVERIFY(one > 0 && two > 0);
    // A data block held at the end goes too.
    DdeData d;
    d.bytes = QByteArray("x", 2);
    relay(one)->ddeData(900, d);
    QTRY_COMPARE(m_client->of(R::DataReady).size(), 1);
    QSignalSpy finished(m_server.get(), &ServerApp::finished);
    m_dde->log.clear();
    QCOMPARE(m_client->send(BridgeMessage::TopWindow, R::Quit, 0, 0), std::optional<qint32>(1));
    QTRY_COMPARE(m_client->of(R::Close).size(), 2);
    QCOMPARE(m_client->of(R::Close)[0], msg(m_client->notify, R::Close, 15, 0));
    QCOMPARE(m_client->of(R::Close)[1], msg(m_client->notify, R::Close, 16, 0));
    // The one that never connected has no server to tell.
    QCOMPARE(m_dde->log, QStringList{"TERMINATE 900"});
    QVERIFY(m_server->mainFrame()->relays().empty());
    QCOMPARE(finished.count(), 1);
    QTRY_VERIFY(!m_hub->hasBlock(CZPDDEWND::dataBlockName(m_client->of(R::DataReady)[0].lParam)));

    // The bridge's shutdown ends them as well.
    cleanup();
    init();
    const qint32 three = connectedExcel(17);
    QVERIFY(three > 0);
    m_client->post(BridgeMessage::TopWindow, OleProtocol::Shutdown, 0, 0);
    QTRY_COMPARE(m_client->of(R::Close).size(), 1);
    QVERIFY(m_server->shutdownRequested);
}

void DdeRelayTest::forwardingIsLimitedToRelayMessages()
{
    const qint32 wnd = connectedExcel(18);
    QPointer<CZPDDEWND> r = relay(wnd);
    // The bridge's shutdown, close and copy messages are not a relay's to
    // pass on.
    for (const qint32 m : {qint32(OleProtocol::Shutdown), qint32(OleProtocol::CloseItem), qint32(OleProtocol::CopyItem),
                           qint32(OleProtocol::RegisterPlot), 2023, 2037})
        QCOMPARE(m_client->send(wnd, R::Quit, m, 0), std::optional<qint32>(1));
    QTest::qWait(50);
    QVERIFY(!m_server->shutdownRequested);
    QVERIFY(!m_server->mainFrame()->isClosed());
    QVERIFY(r);
    // Its own are: 2028 with the id closes that relay, 2034 ends all.
    QCOMPARE(m_client->send(wnd, R::Quit, R::Close, 18), std::optional<qint32>(1));
    QTRY_COMPARE(m_client->of(R::ClosingNotice).size(), 1);
    QCOMPARE(m_client->send(wnd, R::Quit, R::Quit, 0), std::optional<qint32>(1));
    QTRY_VERIFY(m_server->mainFrame()->isClosed());
}

void DdeRelayTest::retargetProcessAndRequest()
{
    const qint32 wnd = connectedExcel(19);
    // 2030: the server's process id, told and answered.
    const auto pid = qint32(QCoreApplication::applicationPid());
    QCOMPARE(m_client->send(wnd, R::Process, 0, 5), std::optional<qint32>(pid));
    QTRY_COMPARE(m_client->of(R::Process).size(), 1);
    QCOMPARE(m_client->of(R::Process)[0], msg(m_client->notify, R::Process, 19, pid));
    // 2035: one request.
    m_dde->log.clear();
    QCOMPARE(m_client->send(wnd, R::Request, 0, 0), std::optional<qint32>(1));
    QCOMPARE(m_dde->log, QStringList{"REQUEST 900 1 R1C1"});
    // 2024 to the relay: another id and notify window, told there.
    const qint32 other = m_client->window.addChildWindow([this](const MessageWindow::Received &r) {
        m_client->got << r.message;
        return 0;
    });
    m_client->post(wnd, R::Open, 77, other);
    QTRY_COMPARE(m_client->of(R::Window).size(), 2);
    QCOMPARE(m_client->of(R::Window)[1], msg(other, R::Window, 77, wnd));
    QCOMPARE(relay(wnd)->relayId(), 77);
    QCOMPARE(relay(wnd)->notifyWindow(), other);
}

void DdeRelayTest::textsWithinOneMillisecondAndTheBlockLimit()
{
    const qint32 wnd = connectedExcel(20);
    CZPDDEWND *r = relay(wnd);
    r->setClock([] { return qint32(5000); });
    // Two texts in one millisecond: both published, the second on the next
    // key; a key taken by a block outside the relay is passed over too.
    m_hub->putBlock(CZPDDEWND::dataBlockName(5002), "squatter");
    for (int i = 0; i < 3; ++i) {
        DdeData d;
        d.bytes = QByteArray::number(i) + '\0';
        r->ddeData(900, d);
    }
    QTRY_COMPARE(m_client->of(R::DataReady).size(), 3);
    QCOMPARE(r->keys(), (QVector<qint32>{5000, 5001, 5003}));
    QCOMPARE(m_client->data(5003), QByteArray("2", 2));
    // A negative key keeps its sign in the name.
    QCOMPARE(CZPDDEWND::dataBlockName(-42), QString("ZPDATA-0000042"));

    // Up to 999 held; the 1000th text is not published, nobody is told.
    r->setClock([] { return qint32(100000); });
    while (r->keys().size() < R::MaxDataBlocks) {
        DdeData d;
        d.bytes = QByteArray("t", 2);
        r->ddeData(900, d);
    }
    QTRY_COMPARE(m_client->of(R::DataReady).size(), R::MaxDataBlocks);
    const int blocks = int(m_hub->blocks.size());
    DdeData more;
    more.bytes = QByteArray("1000th", 7);
    r->ddeData(900, more);
    QTest::qWait(50);
    QCOMPARE(m_client->of(R::DataReady).size(), R::MaxDataBlocks);
    QCOMPARE(int(m_hub->blocks.size()), blocks);
    // Once one is released the next text goes out again.
    QCOMPARE(m_client->send(wnd, R::ReleaseData, 0, 5000), std::optional<qint32>(0));
    r->ddeData(900, more);
    QTRY_COMPARE(m_client->of(R::DataReady).size(), R::MaxDataBlocks + 1);
    QCOMPARE(m_client->data(m_client->of(R::DataReady).last().lParam), QByteArray("1000th", 7));
    m_hub->releaseBlock(CZPDDEWND::dataBlockName(5002));
}

void DdeRelayTest::dataMessages()
{
    const qint32 wnd = connectedExcel(21);
    CZPDDEWND *r = relay(wnd);
    m_dde->log.clear();
    // Without data: the item is requested.
    DdeData none;
    none.hasData = false;
    r->ddeData(900, none);
    QCOMPARE(m_dde->log, (QStringList{"REQUEST 900 1 R1C1"}));
    // Another format: acknowledged when asked, not passed on.
    m_dde->log.clear();
    DdeData bitmap;
    bitmap.format = 2;
    bitmap.ackRequested = true;
    bitmap.item = "R1C1";
    bitmap.bytes = "BM";
    r->ddeData(900, bitmap);
    QCOMPARE(m_dde->log, (QStringList{"ACK 900 8000 R1C1", "ADVISE 900 ack=1 defer=0 format=1 R1C1"}));
    // A text without its zero gets one: the block holds the text and zero.
    DdeData text;
    text.bytes = "no zero";
    text.release = true;
    r->ddeData(900, text);
    QTRY_COMPARE(m_client->of(R::DataReady).size(), 1);
    QCOMPARE(m_client->data(m_client->of(R::DataReady)[0].lParam), QByteArray("no zero", 8));
    QVERIFY(m_client->of(R::DataReady).size() == 1);
    // Another server's data and terminate are not heard.
    m_dde->log.clear();
    r->ddeData(901, text);
    r->ddeTerminate(901);
    QTest::qWait(20);
    QCOMPARE(m_client->of(R::DataReady).size(), 1);
    QCOMPARE(r->state(), int(R::HotLinked));
    QVERIFY(m_dde->log.isEmpty());
    // Acknowledgements after the connection change nothing.
    r->ddeAck(901);
    QCOMPARE(r->server(), 900);
    QCOMPARE(m_client->of(R::ConnectedNotice).size(), 1);
}

void DdeRelayTest::relayLimit()
{
    // At most MaxRelays at once: one more gets 2025 with 0.
    for (int i = 0; i < MainFrame::MaxRelays; ++i)
        m_client->post(BridgeMessage::TopWindow, R::Open, 1000 + i, m_client->notify);
    QTRY_COMPARE(m_client->of(R::Window).size(), MainFrame::MaxRelays);
    QCOMPARE(m_client->open(5000), 0);
    QCOMPARE(int(m_server->mainFrame()->relays().size()), MainFrame::MaxRelays);
}

QTEST_GUILESS_MAIN(DdeRelayTest)
#include "tst_DdeRelay.moc"
