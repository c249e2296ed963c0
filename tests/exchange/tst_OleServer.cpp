#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "exchange/OleServer.h"
#include "files/PlotDocument.h"
#include "olebridge/BridgeConnection.h"
#include "olebridge/LocalBridgeTransport.h"
#include "olebridge/MessageWindow.h"
#include "olebridge/OlePipeClient.h"
#include "olebridge/PrivateFolder.h"
#include "olebridge/SharedBlock.h"
#include "plot/PlotDialogPrompt.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include "support/InMemoryBridge.h"
#include "support/PlotDocumentFixtures.h"
#include "support/RecordingPromptService.h"
#include "support/ToolOutput.h"
#include "support/VirtualDisplay.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace OleProtocol;

// Found by the comparisons of the tests, which print a message this way.
static char *toString(const BridgeMessage &m)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3)").arg(m.message).arg(m.wParam).arg(m.lParam));
}

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

constexpr qint32 EmbeddedFlag = qint32(0x80000000u);
constexpr qint32 LinkedFlag = 0x40000000;

// The embedding server as the tests play it: its frame "ZPOLESHIM" keeps
// what the program posts and sends, and answers through onMessage; its pipe
// client sends the requests of the conversations.
class ScriptedServer
{
public:
    explicit ScriptedServer(InMemoryBridgeHub &hub) : transport(hub), frame(transport), client(transport)
    {
        frame.listen(ServerWindowTitle);
        frame.setHandler(BridgeMessage::TopWindow, [this](const MessageWindow::Received &r) {
            received.append(r.message);
            return onMessage ? onMessage(r.message) : 0;
        });
        client.setAnswerTimeLimit(10000);
    }

    // Sends one request; true when it was acknowledged.
    bool request(qint32 message, qint32 oleId = 0, qint32 argument = 0)
    {
        return client.send({message, oleId, argument}) == OlePipeClient::Acknowledged;
    }
    qint32 atom(const QString &text) { return transport.addAtom(text); }
    QVector<qint32> numbers() const
    {
        QVector<qint32> out;
        for (const BridgeMessage &m : received)
            out << m.message;
        return out;
    }
    // The messages received so far of that number.
    QVector<BridgeMessage> of(qint32 number) const
    {
        QVector<BridgeMessage> out;
        for (const BridgeMessage &m : received)
            if (m.message == number)
                out << m;
        return out;
    }
    // A block made by the server, as it makes a load block: n, then the bytes.
    std::unique_ptr<SharedBlock> loadBlock(const QString &name, const QByteArray &bytes)
    {
        auto block = transport.createBlock(name, bytes.size() + 4);
        if (!block || !block->map())
            return nullptr;
        qToLittleEndian<qint32>(bytes.size(), block->view());
        std::memcpy(block->view() + 4, bytes.constData(), size_t(bytes.size()));
        (void)block->unmap();
        return block;
    }
    // The used bytes of a block the program made; empty when there is none.
    QByteArray blockBytes(const QString &name)
    {
        auto block = transport.openBlock(name);
        if (!block || !block->map() || block->size() < 4)
            return QByteArray();
        const qint32 n = qFromLittleEndian<qint32>(block->view());
        if (n < 0 || n > block->size() - 4)
            return QByteArray();
        return QByteArray(block->view() + 4, n);
    }

    InMemoryBridgeTransport transport;
    MessageWindow frame;
    OlePipeClient client;
    QVector<BridgeMessage> received;
    std::function<qint32(const BridgeMessage &)> onMessage;
};

BridgeMessage message(qint32 number, qint32 wParam, qint32 lParam = 0)
{
    return BridgeMessage{BridgeMessage::TopWindow, number, wParam, lParam};
}

} // namespace

// The program's end of the embedding bridge, against a scripted server on
// the transport in memory, and once against a second process on the
// program's own transport: the conversations of the protocol, the items'
// states, the server's window, the waits and the plot windows' commands.
class OleServerTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void statusAndUnknownRequests();
    void newEmbeddedItem();
    void extentAndDraw();
    void saveAndLoadEmbedded();
    void loadBlockEdgeCases();
    void linkedItems();
    void closeAfterLoadAndShow();
    void docNameAndShow();
    void blocksOfItemsThatLeft();
    void serverMissingAtStartUp();
    void serverLostWhileRunning();
    void copyOleObject();
    void updateCommandsAndWindowClose();
    void quitClosesItemsThenShutsDown();
    void windowClosedDuringTheWaits();
    void secondProcessOnTheProgramsTransport();
    void copyOleObjectThroughTheServerProgram();

private:
    OleServer *bridge() const { return app()->oleServer; }
    const OleItem *item(int oleId) const { return bridge()->oleItem(oleId); }
    PlotWindow *itemWindow(int oleId) const
    {
        return item(oleId) ? app()->plotWindowById(item(oleId)->windowId) : nullptr;
    }
    // Conversation 1: a new embedded object of that OLE id with its window.
    void newEmbedded(int oleId);
    // A plot document of a plot window made for it, as bytes.
    QByteArray plotDocument(const QString &title);

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<InMemoryBridgeHub> m_hub;
    std::unique_ptr<ScriptedServer> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void OleServerTest::init()
{
    prompts()->clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_fixture = std::make_unique<MainWindowFixture>();
    m_hub = std::make_unique<InMemoryBridgeHub>();
    m_server = std::make_unique<ScriptedServer>(*m_hub);
    app()->startOleBridge(std::make_unique<InMemoryBridgeTransport>(*m_hub));
    bridge()->setWaitLimit(3000);
    bridge()->setRestartWaitLimit(3000);
    QVERIFY(bridge()->isListening());
    PlotDialogPrompt::setPrompt([](const PlotDialogRequest &, PlotDialogAnswer &) { return true; });
}

void OleServerTest::cleanup()
{
    PlotDialogPrompt::setPrompt({});
    delete app()->oleServer;
    app()->oleServer = nullptr;
    m_fixture.reset();
    settle();
    m_server.reset();
    m_hub.reset();
    m_dir.reset();
}

void OleServerTest::newEmbedded(int oleId)
{
    QVERIFY(m_server->request(AssignOleId, oleId, m_server->atom(EmbeddedObjectName) | EmbeddedFlag));
    QVERIFY(m_server->request(NewItem, oleId));
    QTRY_VERIFY(itemWindow(oleId));
}

QByteArray OleServerTest::plotDocument(const QString &title)
{
    qint32 id = -1;
    app()->buildGalleryTextPLot(id, false);
    PlotWindow *w = app()->plotWindowById(id);
    if (!w)
        return QByteArray();
    w->setWindowName(title);
    const QByteArray bytes = documentBytes(w);
    w->closeWindow(WinSaveOption::CloseWithoutSaving);
    settle();
    return bytes;
}

void OleServerTest::statusAndUnknownRequests()
{
    // Exactly the 20 answer bytes, then the status message: ready.
    std::unique_ptr<BridgeConnection> raw(m_server->transport.connectTo(PipeName, nullptr));
    QVERIFY(raw);
    raw->write(OlePipeRequest{QueryStatus, 0, 0}.toBytes());
    QByteArray answer;
    QTRY_VERIFY((answer += raw->readAll(), !raw->isConnected() && raw->bytesAvailable() == 0));
    QCOMPARE(answer.toHex(), OlePipeRequest::answerBytes().toHex());
    QTRY_COMPARE(m_server->received.size(), 1);
    QCOMPARE(m_server->received[0], message(StatusAnswer, 1));

    // A window message's number as a request, and thousands of numbers
    // of no request: each answered at once with the error answer, logged
    // once, and no message box; the pipe serves on.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown message was received from the ZP OLE Server: "
                                                          "\"4529\" \\(further unknown requests are not logged\\)"));
    QVERIFY(!m_server->request(ItemChanged, 3));
    for (qint32 number = 1; number <= 3000; ++number) {
        if (!isKnownRequest(number))
            QVERIFY(!m_server->request(number, 3));
    }
    QVERIFY(m_server->request(QueryStatus));
    QTRY_COMPARE(m_server->received.size(), 2);
    QVERIFY(prompts()->prompts().isEmpty());
    m_server->received.clear();
    m_server->received.append(message(StatusAnswer, 1));

    // Once the shutdown began, the status says so.
    m_server->onMessage = [this](const BridgeMessage &m) {
        if (m.message == Shutdown)
            QTimer::singleShot(0, &m_server->frame, [this] {
                QVERIFY(m_server->request(QueryStatus));
                QTRY_VERIFY(!m_server->of(StatusAnswer).isEmpty() && m_server->of(StatusAnswer).size() == 2);
                QVERIFY(m_server->request(ShutdownDone));
            });
        return 0;
    };
    bridge()->shutdownOleServer();
    QCOMPARE(bridge()->shutdownState(), int(OleServer::ShutdownReported));
    QCOMPARE(m_server->of(StatusAnswer).value(1), message(StatusAnswer, 0));
}

void OleServerTest::newEmbeddedItem()
{
    const int plotsBefore = PlotWindow::liveCount;
    newEmbedded(0);
    const OleItem *made = item(0);
    QCOMPARE(made->name, EmbeddedObjectName);
    QVERIFY(made->embedded && !made->linked && !made->copyOnly);
    QVERIFY(made->exportOptions.sameSizeAsPlot);
    PlotWindow *w = itemWindow(0);
    QCOMPARE(w->plotType(), int(PlotType::Text));
    QVERIFY(!w->isVisible());   // until the container shows it
    QVERIFY(app()->isOleWindow(w->plotWindowId));
    QCOMPARE(PlotWindow::liveCount, plotsBefore + 1);
    // The atom was read and deleted.
    QVERIFY(m_hub->atoms.isEmpty());

    // A second assign keeps the first item as it is.
    QVERIFY(m_server->request(AssignOleId, 0, m_server->atom("/other/path.ypc") | LinkedFlag));
    QVERIFY(m_server->request(DocName, 0, m_server->atom("x")));
    QTRY_COMPARE(item(0)->docName, QString("x"));
    QVERIFY(item(0)->embedded && !item(0)->linked);
    QCOMPARE(item(0)->name, EmbeddedObjectName);
    // Neither flag: an item of neither kind; atom 0 an empty name.
    QVERIFY(m_server->request(AssignOleId, 9, 0));
    QTRY_VERIFY(item(9));
    QVERIFY(!item(9)->embedded && !item(9)->linked && item(9)->name.isEmpty());
    QVERIFY(m_server->received.isEmpty());
}

void OleServerTest::extentAndDraw()
{
    newEmbedded(1);
    PlotWindow *w = itemWindow(1);
    const OleItem *it = item(1);
    const PlotExportRects rects = w->plot()->exportRects(it->exportOptions);
    const int width = OleProtocol::extentFromPoints(rects.clip.width(), it->exportOptions.scalePercent);
    const int height = OleProtocol::extentFromPoints(rects.clip.height(), it->exportOptions.scalePercent);
    QVERIFY(width > 1000 && height > 1000);

    // Conversation 4: the extent in two messages, width first, then the draw.
    QVERIFY(m_server->request(GetExtent, 1));
    QTRY_COMPARE(m_server->received.size(), 2);
    QCOMPARE(m_server->received[0], message(ExtentWidth, 1, width));
    QCOMPARE(m_server->received[1], message(ExtentHeight, 1, height));
    const QString name = OleProtocol::blockName(0x1A2B3C, 1);
    QVERIFY(m_server->request(Draw, 1, m_server->atom(name)));
    QTRY_COMPARE(m_server->received.size(), 3);
    QCOMPARE(m_server->received[2], message(DrawDone, 1));
    const QByteArray wmf = m_server->blockBytes(name);
    QVERIFY(wmf.size() > 100);
    // A Windows metafile header: memory type, 9 header words, version 3.0.
    QCOMPARE(qFromLittleEndian<quint16>(wmf.constData()), quint16(1));
    QCOMPARE(qFromLittleEndian<quint16>(wmf.constData() + 2), quint16(9));
    QCOMPARE(qFromLittleEndian<quint16>(wmf.constData() + 4), quint16(0x0300));
    QFile file(m_dir->filePath("draw.wmf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(wmf);
    file.close();
    QByteArray svg;
    QVERIFY(runTool("wmf2svg", {"-o", m_dir->filePath("draw.svg"), file.fileName()}));
    QFile drawn(m_dir->filePath("draw.svg"));
    QVERIFY(drawn.open(QIODevice::ReadOnly));
    QVERIFY(drawn.readAll().contains("<svg"));
    // The block's room is a tenth more than the bytes.
    QCOMPARE(m_hub->blocks.value(name)->bytes.size(), int(wmf.size() * 1.1) + 4);
    // The server is done with it: the program lets it go.
    QVERIFY(m_server->request(DeleteMmFile, 1, m_server->atom(name)));
    QTRY_VERIFY(!m_hub->hasBlock(name));

    // Unknown items: a draw is answered without a block, an extent not at all.
    QVERIFY(m_server->request(Draw, 42, m_server->atom("ZP42")));
    QVERIFY(m_server->request(GetExtent, 42));
    QTRY_COMPARE(m_server->received.size(), 4);
    QCOMPARE(m_server->received[3], message(DrawDone, 42, 1));
    QVERIFY(!m_hub->hasBlock("ZP42"));

    // The layout window's item measures 1000 by 1000 and draws nothing.
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(layout);
    OleItem onLayout;
    onLayout.windowId = layout->plotWindowId;
    bridge()->insertOleItem(5, onLayout);
    QVERIFY(m_server->request(GetExtent, 5));
    QVERIFY(m_server->request(Draw, 5, m_server->atom("ZP5")));
    QTRY_COMPARE(m_server->received.size(), 7);
    QCOMPARE(m_server->received[4], message(ExtentWidth, 5, 1000));
    QCOMPARE(m_server->received[5], message(ExtentHeight, 5, 1000));
    QCOMPARE(m_server->received[6], message(DrawDone, 5, 1));
    QVERIFY(!m_hub->hasBlock("ZP5"));

    // A scale of 0 counts as 1 %: a hundred times the size, or the default.
    m_server->received.clear();
    OleItem zeroScale = *item(1);
    zeroScale.exportOptions.scalePercent = 0;
    bridge()->insertOleItem(1, zeroScale);
    QVERIFY(m_server->request(GetExtent, 1));
    QTRY_COMPARE(m_server->received.size(), 2);
    const PlotExportRects zero = w->plot()->exportRects(zeroScale.exportOptions);
    QCOMPARE(m_server->received[0].lParam, OleProtocol::extentFromPoints(zero.clip.width(), 1));
}

void OleServerTest::saveAndLoadEmbedded()
{
    newEmbedded(2);
    PlotWindow *w = itemWindow(2);
    w->setWindowName("embedded one");
    // Conversation 6: the save block holds the plot document.
    QVERIFY(m_server->request(Save, 2, m_server->atom("ZPSAVE2")));
    QTRY_COMPARE(m_server->numbers(), (QVector<qint32>{SaveDone}));
    const QByteArray saved = m_server->blockBytes("ZPSAVE2");
    QVERIFY(!saved.isEmpty());
    QCOMPARE(m_hub->blocks.value("ZPSAVE2")->bytes.size(), int(saved.size() * 1.2) + 4);
    QCOMPARE(saved, documentBytes(w));
    // The block read back with the document reader holds the same plot:
    // the item loaded from it below writes what this copy writes.
    PlotWindow *copy = app()->createPlotWindow(app()->plotSettings, app()->generalFits,
                                               app()->plotSettings.plotType, NewWindowFlags());
    {
        QDataStream in(saved);
        int version = 0;
        QCOMPARE(readPlotFromStream(in, copy, false, version), 0);
        QCOMPARE(version, PlotDocument::CurrentVersion);
    }
    const QByteArray readBack = documentBytes(copy);
    QVERIFY(!readBack.isEmpty());
    copy->closeWindow(WinSaveOption::CloseWithoutSaving);
    QVERIFY(m_server->request(DeleteMmFile, 2, m_server->atom("ZPSAVE2")));
    QTRY_VERIFY(!m_hub->hasBlock("ZPSAVE2"));

    // Conversation 2: a new item loads those bytes from the server's block.
    m_server->received.clear();
    auto block = m_server->loadBlock("ZPLOAD3", saved);
    QVERIFY(m_server->request(AssignOleId, 3, m_server->atom(EmbeddedObjectName) | EmbeddedFlag));
    QVERIFY(m_server->request(Load, 3, m_server->atom("ZPLOAD3")));
    QTRY_COMPARE(m_server->numbers(), (QVector<qint32>{LoadDone}));
    QCOMPARE(m_server->received[0], message(LoadDone, 3));
    block.reset();
    QVERIFY(!m_hub->hasBlock("ZPLOAD3"));   // the program closed its handle at once
    PlotWindow *loaded = itemWindow(3);
    QVERIFY(loaded);
    QVERIFY(!loaded->isVisible());
    QVERIFY(item(3)->loaded);
    QCOMPARE(bridge()->state(), int(OleServer::Loaded));
    QVERIFY(m_server->request(Save, 3, m_server->atom("ZPSAVE3")));
    QTRY_COMPARE(m_server->numbers(), (QVector<qint32>{LoadDone, SaveDone}));
    QCOMPARE(m_server->blockBytes("ZPSAVE3"), readBack);
    QCOMPARE(bridge()->state(), int(OleServer::Idle));

    // Unknown items: neither a save nor a load is answered.
    m_server->received.clear();
    QVERIFY(m_server->request(Save, 77, m_server->atom("ZPSAVE77")));
    QVERIFY(m_server->request(Load, 77, m_server->atom("ZPLOAD77")));
    QVERIFY(m_server->request(QueryStatus));
    QTRY_COMPARE(m_server->numbers(), (QVector<qint32>{StatusAnswer}));
    QVERIFY(!m_hub->hasBlock("ZPSAVE77"));
    QVERIFY(prompts()->prompts().isEmpty());

    // The save of an item whose window is gone: 155 as a notice (no peer
    // opens message boxes here), and answered as failed.
    QSignalSpy notices(bridge(), &OleServer::userNotice);
    OleItem orphan = *item(2);
    orphan.windowId = 99999;
    bridge()->insertOleItem(4, orphan);
    m_server->received.clear();
    QVERIFY(m_server->request(Save, 4, m_server->atom("ZPSAVE2B")));
    QTRY_COMPARE(m_server->numbers(), (QVector<qint32>{SaveDone}));
    QCOMPARE(m_server->received[0], message(SaveDone, 4, 1));
    QVERIFY(prompts()->prompts().isEmpty());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0][0].toInt(), 155);
    QVERIFY(!m_hub->hasBlock("ZPSAVE2B"));
}

void OleServerTest::loadBlockEdgeCases()
{
    const int plotsBefore = PlotWindow::liveCount;
    struct Case
    {
        const char *tag;
        QByteArray bytes;   // null: no block at all
    };
    const QVector<Case> cases{
        {"length 0", QByteArray("")},
        {"damaged document", QByteArray(64, '\x7f')},
        {"truncated document", plotDocument("whole").left(300)},
        {"missing block", QByteArray()},
    };
    int oleId = 10;
    QSignalSpy notices(bridge(), &OleServer::userNotice);
    for (const Case &c : cases) {
        m_server->received.clear();
        prompts()->clear();
        notices.clear();
        const QString name = QStringLiteral("ZPEDGE%1").arg(oleId);
        auto block = c.bytes.isNull() ? nullptr : m_server->loadBlock(name, c.bytes);
        QVERIFY(m_server->request(AssignOleId, oleId, m_server->atom(EmbeddedObjectName) | EmbeddedFlag));
        QVERIFY(m_server->request(Load, oleId, m_server->atom(name)));
        QTRY_VERIFY2(m_server->numbers() == QVector<qint32>{LoadDone}, c.tag);
        // Nothing loaded: the server hears so, and shows its failure.
        QCOMPARE(m_server->received[0], message(LoadDone, oleId, 1));
        QVERIFY(prompts()->prompts().isEmpty());
        QVERIFY2(item(oleId)->windowId == -1, c.tag);
        QVERIFY2(item(oleId)->loaded, c.tag);
        QCOMPARE(PlotWindow::liveCount, plotsBefore);
        if (c.bytes.isNull()) {
            QCOMPARE(notices.size(), 1);
            QCOMPARE(notices[0][0].toInt(), 18);
            QVERIFY(notices[0][1].toString().contains(name));
        }
        ++oleId;
    }
}

void OleServerTest::linkedItems()
{
    // Conversation 3: a plot file opened hidden for a linked item.
    const QString path = m_dir->filePath("linked.ypc");
    {
        qint32 id = -1;
        app()->buildGalleryTextPLot(id, false);
        PlotWindow *w = app()->plotWindowById(id);
        QCOMPARE(savePlotFile(w, path, PlotDocument::CurrentVersion, true, false), 0);
        w->closeWindow(WinSaveOption::CloseWithoutSaving);
        settle();
    }
    const QByteArray original = fileBytes(path);
    const QString native = QDir::toNativeSeparators(path);
    QVERIFY(m_server->request(AssignOleId, 4, m_server->atom(native) | LinkedFlag));
    QVERIFY(m_server->request(Load, 4, m_server->atom(native)));
    QTRY_COMPARE(m_server->numbers(), (QVector<qint32>{LoadDone}));
    PlotWindow *w = itemWindow(4);
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->filePath, QFileInfo(path).absoluteFilePath());
    QVERIFY(item(4)->linked && item(4)->loaded);

    // Modified, it is saved to its file before its window closes.
    w->setWindowName("changed for the file");
    w->setModifiedFlag(true);
    QPointer<PlotWindow> guard(w);
    QVERIFY(m_server->request(CloseItem, 4));
    QTRY_VERIFY(!item(4));
    settle();
    QVERIFY(!guard);
    QVERIFY(fileBytes(path) != original);
    QVERIFY(prompts()->prompts().isEmpty());

    // A linked item never loaded is forgotten, its window left alone.
    qint32 id = -1;
    app()->buildGalleryTextPLot(id, false);
    OleItem never;
    never.linked = true;
    never.name = native;
    never.windowId = id;
    bridge()->insertOleItem(6, never);
    QVERIFY(m_server->request(CloseItem, 6));
    QTRY_VERIFY(!item(6));
    QVERIFY(app()->plotWindowById(id));

    // A modified window whose file is another than the item's is not
    // written over it, and stays open with its changes.
    QVERIFY(m_server->request(AssignOleId, 7, m_server->atom(native) | LinkedFlag));
    QVERIFY(m_server->request(Load, 7, m_server->atom(native)));
    QTRY_VERIFY(itemWindow(7));
    PlotWindow *other = itemWindow(7);
    const QByteArray before = fileBytes(path);
    other->setFileName(m_dir->filePath("elsewhere.ypc"));
    other->setModifiedFlag(true);
    QVERIFY(m_server->request(CloseItem, 7));
    QTRY_VERIFY(!item(7));
    QVERIFY(app()->plotWindowById(other->plotWindowId));
    QCOMPARE(fileBytes(path), before);
    QVERIFY(!QFileInfo::exists(m_dir->filePath("elsewhere.ypc")));

    // Paths that are not a file here open nothing, and are answered.
    m_server->received.clear();
    for (const QString &bad : {QString("relative/plot.ypc"), m_dir->filePath("missing.ypc"), m_dir->path()}) {
        QVERIFY(m_server->request(AssignOleId, 8, m_server->atom(bad) | LinkedFlag));
        QVERIFY(m_server->request(Load, 8, m_server->atom(bad)));
        QVERIFY(m_server->request(CloseItem, 8));
    }
    QTRY_COMPARE(m_server->numbers(), (QVector<qint32>{LoadDone, LoadDone, LoadDone}));
}

void OleServerTest::closeAfterLoadAndShow()
{
    const QByteArray document = plotDocument("shown");
    // Load, show, close: the window stays, an ordinary one.
    auto block = m_server->loadBlock("ZPL20", document);
    QVERIFY(m_server->request(AssignOleId, 20, m_server->atom(EmbeddedObjectName) | EmbeddedFlag));
    QVERIFY(m_server->request(Load, 20, m_server->atom("ZPL20")));
    QVERIFY(m_server->request(ShowItem, 20));
    QVERIFY(m_server->request(CloseItem, 20));
    QTRY_VERIFY(!bridge()->hasOleId(20));
    PlotWindow *kept = app()->plotWindowFromTop(0);
    QVERIFY(kept && kept->isVisible());
    QVERIFY(!app()->isOleWindow(kept->plotWindowId));
    block.reset();

    // Load, show, draw, close: the draw made it an ordinary close, and an
    // embedded item's window closes without a question.
    block = m_server->loadBlock("ZPL21", document);
    QVERIFY(m_server->request(AssignOleId, 21, m_server->atom(EmbeddedObjectName) | EmbeddedFlag));
    QVERIFY(m_server->request(Load, 21, m_server->atom("ZPL21")));
    QVERIFY(m_server->request(ShowItem, 21));
    QTRY_VERIFY(itemWindow(21));
    QPointer<PlotWindow> window = itemWindow(21);
    window->setModifiedFlag(true);
    QVERIFY(m_server->request(Draw, 21, m_server->atom("ZPD21")));
    QVERIFY(m_server->request(CloseItem, 21));
    QTRY_VERIFY(!bridge()->hasOleId(21));
    settle();
    QVERIFY(!window);
    QVERIFY(prompts()->prompts().isEmpty());

    // The user closes a shown load's window: the server's close forgets
    // the item, and the window, hidden for it, closes as an ordinary one
    // rather than staying hidden; a cancelled question shows it again.
    m_server->onMessage = [this](const BridgeMessage &m) {
        if (m.message == CloseItem) {
            const int oleId = m.wParam;
            QTimer::singleShot(0, &m_server->frame, [this, oleId] { QVERIFY(m_server->request(CloseItemRequest, oleId)); });
        }
        return 0;
    };
    for (const bool modified : {false, true}) {
        const int oleId = modified ? 23 : 22;
        const QString name = QStringLiteral("ZPL%1").arg(oleId);
        block = m_server->loadBlock(name, document);
        QVERIFY(m_server->request(AssignOleId, oleId, m_server->atom(EmbeddedObjectName) | EmbeddedFlag));
        QVERIFY(m_server->request(Load, oleId, m_server->atom(name)));
        QVERIFY(m_server->request(ShowItem, oleId));
        QTRY_VERIFY(itemWindow(oleId) && itemWindow(oleId)->isVisible());
        window = itemWindow(oleId);
        window->setModifiedFlag(modified);
        prompts()->clear();
        if (modified)
            prompts()->answerWith(QMessageBox::Cancel);
        QVERIFY(!window->closeWindow());
        QTRY_VERIFY(!bridge()->hasOleId(oleId));
        if (modified) {
            QTRY_COMPARE(prompts()->count(), 1);
            QVERIFY(window && window->isVisible());
            QVERIFY(!app()->isOleWindow(window->plotWindowId));
            window->closeWindow(WinSaveOption::CloseWithoutSaving);
        } else {
            QVERIFY(prompts()->prompts().isEmpty());
        }
        QTRY_VERIFY(!window);
        block.reset();
    }
}

void OleServerTest::docNameAndShow()
{
    newEmbedded(30);
    QVERIFY(m_server->request(DocName, 30, m_server->atom("Report.doc")));
    QTRY_COMPARE(item(30)->docName, QString("Report.doc"));
    QCOMPARE(itemWindow(30)->name, QString("Embedded plot in document: Report.doc"));
    QVERIFY(!itemWindow(30)->isVisible());
    QVERIFY(m_server->request(ShowItem, 30));
    QTRY_VERIFY(itemWindow(30)->isVisible());
    // A show of an item whose window went: 155, as a notice.
    QSignalSpy notices(bridge(), &OleServer::userNotice);
    OleItem orphan = *item(30);
    orphan.windowId = 99999;
    bridge()->insertOleItem(31, orphan);
    QVERIFY(m_server->request(ShowItem, 31));
    QTRY_COMPARE(notices.size(), 1);
    QCOMPARE(notices[0][0].toInt(), 155);
    QVERIFY(prompts()->prompts().isEmpty());
}

void OleServerTest::blocksOfItemsThatLeft()
{
    newEmbedded(40);
    QVERIFY(m_server->request(Draw, 40, m_server->atom("ZPD40")));
    QTRY_COMPARE(m_server->numbers(), (QVector<qint32>{DrawDone}));
    QVERIFY(m_hub->hasBlock("ZPD40"));
    bridge()->takeOleItem(40);
    // The item left first: the block stays until the bridge goes.
    QVERIFY(m_server->request(DeleteMmFile, 40, m_server->atom("ZPD40")));
    QVERIFY(m_server->request(QueryStatus));
    QTRY_COMPARE(m_server->received.size(), 2);
    QVERIFY(m_hub->hasBlock("ZPD40"));
    delete app()->oleServer;
    app()->oleServer = nullptr;
    QVERIFY(!m_hub->hasBlock("ZPD40"));
}

void OleServerTest::serverMissingAtStartUp()
{
    m_server.reset();
    QVERIFY(!bridge()->findOrStartOleServerWindow());
    QCOMPARE(m_hub->starts.size(), 1);
    QCOMPARE(m_hub->starts[0].path, QCoreApplication::applicationDirPath() + "/ZPOleSrv");
    QVERIFY(m_hub->starts[0].arguments.isEmpty());
    QVERIFY(prompts()->prompts().isEmpty());
    // The server that cannot be started: 152.
    m_hub->startSucceeds = false;
    QVERIFY(!bridge()->findOrStartOleServerWindow());
    QCOMPARE(prompts()->numbers(), QVector<int>{152});
    // Found, nothing is started.
    m_hub->starts.clear();
    m_server = std::make_unique<ScriptedServer>(*m_hub);
    QVERIFY(bridge()->findOrStartOleServerWindow());
    QVERIFY(m_hub->starts.isEmpty());
}

void OleServerTest::serverLostWhileRunning()
{
    // The server dies: the user is told at once, once, without a question,
    // and the next request starts it again.
    QSignalSpy notices(bridge(), &OleServer::userNotice);
    QVERIFY(bridge()->oleServerAvailable(false));
    m_server.reset();
    QTRY_COMPARE(notices.size(), 1);
    QCOMPARE(notices[0][0].toInt(), 867);
    QVERIFY(prompts()->prompts().isEmpty());
    QVERIFY(m_hub->starts.isEmpty());
    // The next request starts it; the started server comes up.
    m_hub->onStart = [this](const InMemoryBridgeHub::Start &) { m_server = std::make_unique<ScriptedServer>(*m_hub); };
    QVERIFY(bridge()->postToOleServer(ItemChanged, 1, 0));
    QCOMPARE(m_hub->starts.size(), 1);
    QTRY_VERIFY(!m_server->of(ItemChanged).isEmpty());
    QCOMPARE(notices.size(), 1);

    // Lost again: told again, once; a start that fails leaves it idle.
    m_server.reset();
    QTRY_COMPARE(notices.size(), 2);
    m_hub->onStart = nullptr;
    m_hub->startSucceeds = false;
    QVERIFY(!bridge()->postToOleServer(ItemChanged, 1, 0));
    QVERIFY(!bridge()->postToOleServer(ItemChanged, 1, 0));
    QCOMPARE(m_hub->starts.size(), 2);
    QCOMPARE(notices.size(), 2);
    QCOMPARE(prompts()->numbers(), QVector<int>{152});

    // A quit without items asks nothing about a server that went.
    m_hub->startSucceeds = true;
    m_server = std::make_unique<ScriptedServer>(*m_hub);
    QVERIFY(bridge()->oleServerAvailable(false));
    prompts()->clear();
    m_server.reset();
    bridge()->closeOleItems();
    bridge()->shutdownOleServer();
    QVERIFY(prompts()->prompts().isEmpty());
}

void OleServerTest::copyOleObject()
{
    // The server makes a document for the window and copies it while the
    // program waits; it answers with the copy's end.
    QVector<QString> names;
    m_server->onMessage = [this, &names](const BridgeMessage &m) -> qint32 {
        if (m.message == RegisterPlot) {
            names << m_server->transport.atomText(quint16(m.wParam)).value_or("?");
            if (m.lParam == 0)
                m_server->transport.deleteAtom(quint16(m.wParam));
            return 50 + names.size();
        }
        if (m.message == CopyItem) {
            // The copy draws the plot on the way.
            const int oleId = m.wParam;
            QTimer::singleShot(0, &m_server->frame, [this, oleId] {
                QVERIFY(m_server->request(Draw, oleId, m_server->atom("ZPCOPY")));
                QTRY_VERIFY(!m_server->of(DrawDone).isEmpty());
                QVERIFY(m_server->request(DeleteMmFile, oleId, m_server->atom("ZPCOPY")));
                QVERIFY(m_server->request(CopyItemDone, oleId));
            });
        }
        return 0;
    };
    // A saved plot: its path, linked (lParam 0).
    qint32 id = -1;
    app()->buildGalleryTextPLot(id, true);
    PlotWindow *saved = app()->plotWindowById(id);
    const QString path = m_dir->filePath("copied.ypc");
    QCOMPARE(savePlotFile(saved, path, PlotDocument::CurrentVersion, true, false), 0);
    saved->setFileName(path);
    saved->canSaveInPlace = true;
    app()->Edit_CopyOLEObject();
    QCOMPARE(names, QVector<QString>{QDir::toNativeSeparators(path)});
    QCOMPARE(m_server->of(RegisterPlot).value(0).lParam, 0);
    QCOMPARE(m_server->of(CopyItem).value(0), message(CopyItem, 51));
    QVERIFY(!m_server->of(DrawDone).isEmpty());
    QVERIFY(!bridge()->hasOleId(51));   // a copy's item goes with the copy
    QVERIFY(m_hub->atoms.isEmpty());

    // An unsaved plot: its name, not linked (lParam 1).
    m_server->received.clear();
    app()->buildGalleryTextPLot(id, true);
    PlotWindow *unsaved = app()->plotWindowById(id);
    unsaved->setWindowName("Unsaved plot");
    app()->Edit_CopyOLEObject();
    QCOMPARE(names.value(1), QString("Unsaved plot"));
    QCOMPARE(m_server->of(RegisterPlot).value(0).lParam, 1);
    QCOMPARE(m_server->of(CopyItem).value(0), message(CopyItem, 52));
    QVERIFY(m_hub->atoms.isEmpty());
    QVERIFY(prompts()->prompts().isEmpty());

    // Edit > OLE Options of an item's window reaches its item.
    newEmbedded(60);
    PlotDialogPrompt::setPrompt([](const PlotDialogRequest &, PlotDialogAnswer &answer) {
        answer.imageExport.scalePercent = 250;
        return true;
    });
    itemWindow(60)->doOleObjectSettings();
    QCOMPARE(item(60)->exportOptions.scalePercent, 250);
}

void OleServerTest::updateCommandsAndWindowClose()
{
    m_server->onMessage = [this](const BridgeMessage &m) {
        if (m.message == CloseItem) {
            const int oleId = m.wParam;
            QTimer::singleShot(0, &m_server->frame, [this, oleId] { QVERIFY(m_server->request(CloseItemRequest, oleId)); });
        }
        return 0;
    };
    newEmbedded(70);
    PlotWindow *w = itemWindow(70);
    w->showTheWindow();
    app()->raiseDocumentWindow(w);
    // File > Update tells the server.
    app()->File_UpdateObject();
    QTRY_COMPARE(m_server->numbers(), (QVector<qint32>{ItemChanged}));
    QCOMPARE(m_server->received[0], message(ItemChanged, 70));
    // An item's window is never the one closed at the plot-window limit.
    QVERIFY(app()->oldestClosablePlotWindowId(-1) != w->plotWindowId);

    // Closing the window hides it and closes the item through the server,
    // which then closes the window without a question.
    w->setModifiedFlag(true);
    QPointer<PlotWindow> guard(w);
    QVERIFY(!w->closeWindow());
    QVERIFY(!w->isVisible());
    QVERIFY(app()->oleItemLastFlag(w->plotWindowId));   // closing
    QTRY_VERIFY(!guard);
    QCOMPARE(m_server->numbers(), (QVector<qint32>{ItemChanged, ItemChanged, CloseItem}));
    QVERIFY(prompts()->prompts().isEmpty());

    // File > Update and Return: update, then the close.
    m_server->received.clear();
    newEmbedded(71);
    guard = itemWindow(71);
    guard->showTheWindow();
    app()->raiseDocumentWindow(guard);
    app()->File_UpdateReturn();
    QTRY_VERIFY(!guard);
    QCOMPARE(m_server->numbers(), (QVector<qint32>{ItemChanged, CloseItem}));

    // closeOlePlot without an id posts nothing.
    m_server->received.clear();
    bridge()->closeOlePlot(-1, true);
    QVERIFY(m_server->request(QueryStatus));
    QTRY_COMPARE(m_server->numbers(), (QVector<qint32>{StatusAnswer}));
}

void OleServerTest::quitClosesItemsThenShutsDown()
{
    m_server->onMessage = [this](const BridgeMessage &m) {
        const int oleId = m.wParam;
        if (m.message == CloseItem)
            QTimer::singleShot(0, &m_server->frame, [this, oleId] { QVERIFY(m_server->request(CloseItemRequest, oleId)); });
        if (m.message == Shutdown)
            QTimer::singleShot(0, &m_server->frame, [this] { QVERIFY(m_server->request(ShutdownDone)); });
        return 0;
    };
    newEmbedded(80);
    newEmbedded(81);
    itemWindow(80)->setModifiedFlag(false);
    itemWindow(81)->setModifiedFlag(true);
    const bool saveKinds[6] = {false, false, false, false, false, false};
    QVERIFY(!app()->saveForQuit(saveKinds));
    QCOMPARE(m_server->received,
             (QVector<BridgeMessage>{message(CloseItem, 80), message(ItemChanged, 81), message(CloseItem, 81),
                                     message(Shutdown, 0)}));
    QVERIFY(bridge()->oleIds().isEmpty());
    QCOMPARE(bridge()->shutdownState(), int(OleServer::ShutdownReported));
    QVERIFY(prompts()->prompts().isEmpty());
}

void OleServerTest::windowClosedDuringTheWaits()
{
    bridge()->setWaitLimit(400);
    // The copy wait: the window goes, the server never reports the copy.
    qint32 id = -1;
    app()->buildGalleryTextPLot(id, true);
    QPointer<PlotWindow> w = app()->plotWindowById(id);
    w->setModifiedFlag(false);
    m_server->onMessage = [&w](const BridgeMessage &m) -> qint32 {
        if (m.message == RegisterPlot)
            return 90;
        if (m.message == CopyItem && w)
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
        return 0;
    };
    bridge()->registerOlePlot(id, "gone", ImageExportOptions(), false);
    QTRY_VERIFY(!w);
    QCOMPARE(prompts()->numbers(), QVector<int>{154});
    QVERIFY(!bridge()->hasOleId(90));   // no item left for a window that went

    // The close wait: the window goes while the server does not answer;
    // the close then goes ahead here.
    prompts()->clear();
    newEmbedded(91);
    w = itemWindow(91);
    m_server->onMessage = [&w](const BridgeMessage &m) -> qint32 {
        if (m.message == CloseItem && w)
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
        return 0;
    };
    bridge()->closeOlePlot(91, false);
    QTRY_VERIFY(!w);
    QVERIFY(!bridge()->hasOleId(91));
    QCOMPARE(prompts()->numbers(), QVector<int>{154});
    // A second close of the same item during its wait does not nest.
    prompts()->clear();
    newEmbedded(92);
    int closes = 0;
    m_server->onMessage = [this, &closes](const BridgeMessage &m) -> qint32 {
        if (m.message == CloseItem && ++closes == 1)
            bridge()->closeOlePlot(92, false);
        return 0;
    };
    bridge()->closeOlePlot(92, false);
    QCOMPARE(closes, 1);

    // A server that goes during the close wait ends it: the item closes
    // here, without the time-out's message.
    prompts()->clear();
    newEmbedded(93);
    w = itemWindow(93);
    bridge()->setWaitLimit(20000);
    m_server->onMessage = [this](const BridgeMessage &m) -> qint32 {
        if (m.message == CloseItem)
            QTimer::singleShot(0, qApp, [this] { m_server.reset(); });
        return 0;
    };
    QElapsedTimer gone;
    gone.start();
    bridge()->closeOlePlot(93, false);
    QVERIFY(gone.elapsed() < 15000);
    QVERIFY(!bridge()->hasOleId(93));
    QTRY_VERIFY(!w);
    QVERIFY(prompts()->prompts().isEmpty());
    m_server = std::make_unique<ScriptedServer>(*m_hub);
    QVERIFY(bridge()->findOrStartOleServerWindow());
    bridge()->setWaitLimit(400);

    // The shutdown wait: a window closes, and the server goes away
    // without its report; the wait ends with it.
    prompts()->clear();
    qint32 other = -1;
    app()->buildGalleryTextPLot(other, true);
    QPointer<PlotWindow> closing = app()->plotWindowById(other);
    bridge()->setWaitLimit(20000);
    m_server->onMessage = [this, &closing](const BridgeMessage &m) -> qint32 {
        if (m.message == Shutdown)
            QTimer::singleShot(0, qApp, [this, &closing] {
                if (closing)
                    closing->closeWindow(WinSaveOption::CloseWithoutSaving);
                m_server.reset();
            });
        return 0;
    };
    QElapsedTimer clock;
    clock.start();
    bridge()->shutdownOleServer();
    QVERIFY(clock.elapsed() < 15000);
    QTRY_VERIFY(!closing);
    QVERIFY(prompts()->prompts().isEmpty());
}

void OleServerTest::secondProcessOnTheProgramsTransport()
{
    // The program's own transport, and a server in a second process that
    // asks for the status over the pipe and prints the answer it gets.
    QTemporaryDir session;
    const QString folder = session.path() + "/bridge";
    QVERIFY(PrivateFolder::ensure(folder));
    delete app()->oleServer;
    app()->oleServer = nullptr;
    app()->startOleBridge(std::make_unique<LocalBridgeTransport>(folder));
    QVERIFY(bridge()->isListening());
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QCoreApplication::applicationFilePath(), {"--server", folder});
    QVERIFY(peer.waitForStarted(20000));
    QSignalSpy finished(&peer, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    QVERIFY(peer.state() == QProcess::NotRunning || finished.wait(60000));
    QCOMPARE(peer.exitCode(), 0);
    QCOMPARE(peer.readAllStandardOutput().trimmed(), QByteArray("4544 1"));
}

void OleServerTest::copyOleObjectThroughTheServerProgram()
{
    // Edit > Copy OLE Object with the server program itself: it puts the
    // plot on the clipboard of a display of its own, which xclip reads.
    VirtualDisplay display;
    if (!QFileInfo::exists("/usr/bin/xclip") || !display.start())
        QSKIP("needs Xvfb and xclip");
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString folder = runtime.path() + "/corvalumetry-bridge";
    QVERIFY(PrivateFolder::ensure(folder));
    delete app()->oleServer;
    app()->oleServer = nullptr;
    app()->startOleBridge(std::make_unique<LocalBridgeTransport>(folder));
    bridge()->setWaitLimit(120000);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("DISPLAY", display.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess server;
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(ZP_OLESRV_PATH, {});
    QVERIFY(server.waitForStarted(20000));
    QTRY_VERIFY_WITH_TIMEOUT(bridge()->oleServerAvailable(false), 60000);

    qint32 id = -1;
    app()->buildGalleryTextPLot(id, true);
    PlotWindow *w = app()->plotWindowById(id);
    QVERIFY(w);
    w->setWindowName("Copied plot");
    app()->raiseDocumentWindow(w);
    app()->Edit_CopyOLEObject();
    QVERIFY(prompts()->prompts().isEmpty());
    QVERIFY(bridge()->oleIds().isEmpty());   // the copy's item went with the copy
    QVERIFY(!app()->isOleWindow(id));

    auto clip = [&env](const QString &type, QByteArray *out) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start("/usr/bin/xclip", {"-selection", "clipboard", "-t", type, "-o"});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return false;
        *out = p.readAllStandardOutput();
        return true;
    };
    QByteArray targets, wmf, contents;
    QVERIFY(clip("TARGETS", &targets));
    QVERIFY2(targets.contains("image/x-wmf"), targets.constData());
    QVERIFY(clip("image/x-wmf", &wmf));
    QFile file(m_dir->filePath("copied.wmf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(wmf);
    file.close();
    QVERIFY(runTool("wmf2svg", {"-o", m_dir->filePath("copied.svg"), file.fileName()}));
    QVERIFY(clip("application/x-corvalumetry-embedded-plot", &contents));
    QVERIFY(contents.size() > 100);
    QCOMPARE(qFromLittleEndian<qint32>(contents.constData()), contents.size() - 4);

    // The program's quit shuts it down.
    bridge()->shutdownOleServer();
    QCOMPARE(bridge()->shutdownState(), int(OleServer::ShutdownReported));
    QVERIFY(server.waitForFinished(60000));
    QCOMPARE(server.exitCode(), 0);
}

// The second process: a server window and one status request.
static int runServer(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LocalBridgeTransport transport(QString::fromLocal8Bit(argv[2]));
    MessageWindow frame(transport);
    if (!frame.listen(ServerWindowTitle))
        return 2;
    if (!transport.isListening(ProgramWindowTitle))
        return 3;
    if (OlePipeClient(transport).send({QueryStatus, 0, 0}) != OlePipeClient::Acknowledged)
        return 4;
    MessageWindow::Received status;
    if (!frame.waitFor(StatusAnswer, &status, 30000, 100))
        return 5;
    std::printf("%d %d\n", status.message.message, status.message.wParam);
    return 0;
}

// As ZP_TEST_MAIN(OleServerTest) does, with the second process's mode
// before the application is made.
int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--server") == 0)
        return runServer(argc, argv);
    qRegisterMetaType<QProcess::ExitStatus>();
    ZPApplication app(argc, argv, ZPApplication::StartMode::Headless);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    app.setPromptService(std::make_unique<RecordingPromptService>());
    setDocumentDialogs(std::make_unique<ScriptedDocumentDialogs>());
    CalcEqnList::setMenuRunner([](QMenu *, const QPoint &) {});
    OleServerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_OleServer.moc"
