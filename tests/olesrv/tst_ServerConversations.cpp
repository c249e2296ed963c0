#include "olebridge/LocalBridgeTransport.h"
#include "olebridge/MessageWindow.h"
#include "olebridge/OlePipeListener.h"
#include "olebridge/OleProtocol.h"
#include "olebridge/PrivateFolder.h"
#include "olebridge/SharedBlock.h"
#include "olesrv/MainFrame.h"
#include "olesrv/ServerApp.h"
#include "olesrv/ServerDoc.h"
#include "olesrv/ServerItem.h"
#include "olesrv/ServerStrings.h"

#include "support/InMemoryBridge.h"
#include "support/OtherUserPeer.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <unistd.h>

using namespace OleProtocol;

namespace {

// The main program as the tests play it, in this process: its pipe and its
// window, answering each request as the program does and keeping what it
// got, the atoms' texts read (and deleted) as the program reads them.
class ScriptedMain
{
public:
    explicit ScriptedMain(InMemoryBridgeHub &hub) : transport(hub), pipe(transport), window(transport)
    {
        listening = pipe.listen() && window.listen(ProgramWindowTitle);
        QObject::connect(&pipe, &OlePipeListener::requestReceived, &window,
                         [this](const OlePipeRequest &r) { onRequest(r); });
    }

    void post(qint32 number, qint32 wParam, qint32 lParam = 0)
    {
        window.post(ServerWindowTitle, BridgeMessage{BridgeMessage::TopWindow, number, wParam, lParam});
    }
    std::optional<qint32> send(qint32 number, qint32 wParam, qint32 lParam)
    {
        return window.send(ServerWindowTitle, BridgeMessage{BridgeMessage::TopWindow, number, wParam, lParam}, 5000);
    }

    // What it got, the status requests left out: "NAME id [text]".
    QStringList trace() const { return m_trace; }
    int statusRequests = 0;
    void clear()
    {
        m_trace.clear();
        statusRequests = 0;
    }

    QSize extent{500, 300};
    QByteArray drawn = QByteArray("metafile bits of the plot");
    QByteArray saved = QByteArray("the plot document stream");
    bool answerStatus = true;
    bool answerLoad = true;
    bool makeBlocks = true;
    // The size and bytes of the last load block, as the program found it.
    qint64 loadBlockSize = -1;
    QByteArray loadBlockBytes;

    InMemoryBridgeTransport transport;
    OlePipeListener pipe;
    MessageWindow window;
    bool listening = false;

private:
    QString take(qint32 argument)
    {
        const auto atom = quint16(quint32(argument) & AssignAtomMask);
        const QString text = transport.atomText(atom).value_or(QString());
        transport.deleteAtom(atom);
        return text;
    }
    void makeBlock(const QString &name, const QByteArray &bytes)
    {
        if (!makeBlocks)
            return;
        auto block = transport.createBlock(name, bytes.size() + 8);
        if (!block || !block->map())
            return;
        qToLittleEndian<qint32>(bytes.size(), block->view());
        std::memcpy(block->view() + 4, bytes.constData(), size_t(bytes.size()));
        (void)block->unmap();
        m_blocks[name] = std::move(block);
    }
    void onRequest(const OlePipeRequest &r)
    {
        QString entry;
        switch (r.message) {
        case QueryStatus:
            ++statusRequests;
            if (answerStatus)
                post(StatusAnswer, 1);
            return;
        case AssignOleId: {
            const auto flags = quint32(r.argument) & ~AssignAtomMask;
            entry = QStringLiteral("ASSIGN %1 %2 %3")
                        .arg(r.oleId)
                        .arg(flags == AssignEmbedded ? "embedded" : flags == AssignLinked ? "linked" : "plain",
                             take(r.argument));
            break;
        }
        case NewItem:
            entry = QStringLiteral("NEW_ITEM %1").arg(r.oleId);
            break;
        case GetExtent:
            entry = QStringLiteral("GETEXTENT %1").arg(r.oleId);
            post(ExtentWidth, r.oleId, extent.width());
            post(ExtentHeight, r.oleId, extent.height());
            break;
        case Draw: {
            const QString name = take(r.argument);
            entry = QStringLiteral("DRAW %1 %2").arg(r.oleId).arg(name);
            makeBlock(name, drawn);
            post(DrawDone, r.oleId);
            break;
        }
        case Save: {
            const QString name = take(r.argument);
            entry = QStringLiteral("SAVE %1 %2").arg(r.oleId).arg(name);
            makeBlock(name, saved);
            post(SaveDone, r.oleId);
            break;
        }
        case Load: {
            const QString name = take(r.argument);
            entry = QStringLiteral("LOAD %1 %2").arg(r.oleId).arg(name);
            if (auto block = transport.openBlock(name)) {
                loadBlockSize = block->size();
                if (block->map())
                    loadBlockBytes = QByteArray(block->view(), int(block->size()));
            }
            if (answerLoad)
                post(LoadDone, r.oleId);
            break;
        }
        case DeleteMmFile: {
            const QString name = take(r.argument);
            entry = QStringLiteral("DELETE_MMFILE %1 %2").arg(r.oleId).arg(name);
            m_blocks.erase(name);
            break;
        }
        case DocName:
            entry = QStringLiteral("DOC_NAME %1 %2").arg(r.oleId).arg(take(r.argument));
            break;
        case ShowItem:
            entry = QStringLiteral("SHOW_ITEM %1").arg(r.oleId);
            break;
        case CloseItemRequest:
            entry = QStringLiteral("CLOSE_ITEM %1").arg(r.oleId);
            break;
        case CopyItemDone:
            entry = QStringLiteral("COPYITEM_DONE %1").arg(r.oleId);
            break;
        case ShutdownDone:
            entry = QStringLiteral("SHUTDOWN_DONE");
            break;
        default:
            entry = QStringLiteral("OTHER %1").arg(r.message);
            break;
        }
        m_trace << entry;
    }

    QStringList m_trace;
    std::map<QString, std::unique_ptr<SharedBlock>> m_blocks;
};

// Sleeping while the main program lives in the same thread: the loop runs.
void sleepRunning(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QByteArray contentsOf(const QByteArray &bytes)
{
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(bytes.size(), out.data());
    return out + bytes;
}

QByteArray withLength(qint32 n, const QByteArray &bytes)
{
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(n, out.data());
    return out + bytes;
}

} // namespace

// The server's documents, items and frame, and its ways to the main
// program, against a scripted main program in this process: the messages
// each conversation sends, the waits, the start-up's paths.
class ServerConversationsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newEmbeddedObject();
    void loadFromContents();
    void hostileContentsLengths_data();
    void hostileContentsLengths();
    void saveAndDraw();
    void extentVerbsShowAndNames();
    void linkedDocuments();
    void destruction();
    void registerAndCopy();
    void frameMessages();
    void shutdownReportsWhenDestroyed();
    void waitsTakeOnlyTheirNumber();
    void startUp();
    void failuresEndTheProcess();
    void peerOfAnotherUserIsDropped();
    void deadMainProgramEndsTheWait();

private:
    void makeServer();

    std::unique_ptr<InMemoryBridgeHub> m_hub;
    std::unique_ptr<ScriptedMain> m_main;
    std::unique_ptr<InMemoryBridgeTransport> m_transport;
    std::unique_ptr<ServerApp> m_server;
    QStringList m_prompts;
    QVector<int> m_ends;
    QStringList m_notices;
    QVector<QMimeData *> m_clipboard;
};

void ServerConversationsTest::makeServer()
{
    m_transport = std::make_unique<InMemoryBridgeTransport>(*m_hub);
    m_server = std::make_unique<ServerApp>(*m_transport);
    m_server->setSleeper(sleepRunning);
    m_server->setWaitLimit(1500);
    m_server->setStartLimit(1500);
    m_server->setEndsWhenIdle(false);
    m_server->setOpenCommand("\"/opt/corvalumetry/Corvalumetry\" %1");
    m_server->setPrompt([this](const QString &text) { m_prompts << text; });
    m_server->setEndProcess([this](int code) { m_ends << code; });
    m_server->setClipboard([this](QMimeData *data) { m_clipboard << data; });
    m_server->setContainerNotice([this](ServerDoc &d, const QString &what, const QByteArray &bytes) {
        m_notices << QStringLiteral("%1 %2 %3").arg(d.oleId).arg(what).arg(bytes.size());
    });
}

void ServerConversationsTest::init()
{
    m_hub = std::make_unique<InMemoryBridgeHub>();
    m_main = std::make_unique<ScriptedMain>(*m_hub);
    QVERIFY(m_main->listening);
    m_prompts.clear();
    m_ends.clear();
    m_notices.clear();
    makeServer();
    QVERIFY(m_server->mainFrame()->create());
}

void ServerConversationsTest::cleanup()
{
    m_server.reset();
    m_transport.reset();
    m_main.reset();
    m_hub.reset();
    qDeleteAll(m_clipboard);
    m_clipboard.clear();
}

void ServerConversationsTest::newEmbeddedObject()
{
    ServerDoc *doc = m_server->newDocument();
    ServerItem *item = doc->onGetEmbeddedItem();
    QVERIFY(item);
    QVERIFY(doc->embedded);
    QCOMPARE(doc->oleId, 0);
    QCOMPARE(m_main->trace(), (QStringList{"ASSIGN 0 embedded embedded object", "NEW_ITEM 0"}));
    QCOMPARE(m_main->statusRequests, 1);
    // The second request for the item: the same item, nothing sent.
    QCOMPARE(doc->onGetEmbeddedItem(), item);
    QCOMPARE(m_main->trace().size(), 2);
    QVERIFY(m_hub->atoms.isEmpty());
    // A second new object gets the next id (its title differs).
    ServerDoc *other = m_server->newDocument();
    other->onGetEmbeddedItem();
    QCOMPARE(other->oleId, 1);
    QVERIFY(m_prompts.isEmpty());
}

void ServerConversationsTest::loadFromContents()
{
    // Contents of n = 1000: a block of 1004 bytes, then the wait for LOAD_DONE.
    QByteArray plot(1000, '\0');
    for (int i = 0; i < plot.size(); ++i)
        plot[i] = char(i * 7);
    ServerDoc *doc = m_server->newDocument();
    QVERIFY(doc->loadFromStorage(contentsOf(plot)));
    QCOMPARE(doc->oleId, 0);
    QCOMPARE(m_main->trace().size(), 2);
    QCOMPARE(m_main->trace().at(0), QString("ASSIGN 0 embedded embedded object"));
    QVERIFY(m_main->trace().at(1).startsWith("LOAD 0 ZP"));
    QVERIFY(m_main->trace().at(1).endsWith("0"));   // the name ends in the OLE id
    QCOMPARE(m_main->loadBlockSize, 1004);
    QCOMPARE(m_main->loadBlockBytes, contentsOf(plot));
    QVERIFY(m_prompts.isEmpty());
    // The server closed its handle after the answer: the block went.
    QVERIFY(m_hub->blocks.isEmpty());
    QVERIFY(m_hub->atoms.isEmpty());

    // Without LOAD_DONE the wait runs out, with its message, and the load
    // failed: nothing says it was loaded.
    m_main->answerLoad = false;
    ServerDoc *second = m_server->newDocument();
    QVERIFY(!second->loadFromStorage(contentsOf("x")));
    QCOMPARE(m_prompts, QStringList{ServerStrings::MessageTimedOut});
    QCOMPARE(second->oleId, 1);   // never an id reused for a load

    // n = 0: an empty block still goes over, and is answered.
    m_prompts.clear();
    m_main->answerLoad = true;
    m_main->clear();
    ServerDoc *empty = m_server->newDocument();
    QVERIFY(empty->loadFromStorage(contentsOf(QByteArray())));
    QCOMPARE(m_main->loadBlockSize, 4);
    QCOMPARE(m_main->trace().size(), 2);
    QVERIFY(m_prompts.isEmpty());
}

void ServerConversationsTest::hostileContentsLengths_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("noMemory");   // string 61224 shown
    QTest::newRow("-1") << withLength(-1, "abc") << true;
    QTest::newRow("2^31") << withLength(qint32(0x80000000u), "abc") << true;
    QTest::newRow("2^31 - 1") << withLength(0x7FFFFFFF, "abc") << true;
    QTest::newRow("one past the stream") << withLength(4, "abc") << true;
    QTest::newRow("short of a length") << QByteArray("abc") << false;
    QTest::newRow("empty stream") << QByteArray() << false;
}

void ServerConversationsTest::hostileContentsLengths()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, noMemory);
    ServerDoc *doc = m_server->newDocument();
    QVERIFY(!doc->loadFromStorage(stream));
    QCOMPARE(m_prompts, noMemory ? QStringList{ServerStrings::text(ServerStrings::NoMemory)} : QStringList());
    // No block, no message, no id taken.
    QVERIFY(m_hub->blocks.isEmpty());
    QVERIFY(m_main->trace().isEmpty());
    QCOMPARE(doc->oleId, -1);
    QCOMPARE(m_server->oleIds().usedCount(), 0);
    // A storage without the stream fails alike, quietly.
    m_prompts.clear();
    QVERIFY(!m_server->newDocument()->loadFromStorage(std::nullopt));
    QVERIFY(m_prompts.isEmpty());
}

void ServerConversationsTest::saveAndDraw()
{
    ServerDoc *doc = m_server->newDocument();
    ServerItem *item = doc->onGetEmbeddedItem();
    m_main->clear();

    // Saving: the block's length and bytes as they stand, then its release.
    const std::optional<QByteArray> stored = doc->serializeStore();
    QVERIFY(stored);
    QCOMPARE(*stored, contentsOf(m_main->saved));
    QCOMPARE(item->serialize(), stored);
    QStringList trace = m_main->trace();
    QCOMPARE(trace.size(), 4);
    QVERIFY(trace[0].startsWith("SAVE 0 ZP"));
    QCOMPARE(trace[1], QString(trace[0]).replace("SAVE", "DELETE_MMFILE"));
    QVERIFY(trace[2] != trace[0]);   // every conversation its own name

    // Drawing with an extent of 500 x 300.
    m_main->clear();
    DrawingContext drawing;
    QSize size;
    QVERIFY(item->onDraw(drawing, size));
    QCOMPARE(size, QSize(500, 300));
    QVERIFY(drawing.anisotropic);
    QCOMPARE(drawing.windowOrigin, QPoint(0, 0));
    QCOMPARE(drawing.windowExtent, QSize(500, 300));
    QCOMPARE(drawing.viewportExtent, QSize(500, 300));
    QCOMPARE(drawing.metafile, m_main->drawn);
    trace = m_main->trace();
    QCOMPARE(trace.size(), 3);
    QCOMPARE(trace[0], QString("GETEXTENT 0"));
    QVERIFY(trace[1].startsWith("DRAW 0 ZP"));
    QCOMPARE(trace[2], QString(trace[1]).replace("DRAW", "DELETE_MMFILE"));
    QVERIFY(m_hub->atoms.isEmpty());

    // A main program that made no block: a failed draw and a failed save,
    // never an empty picture or Contents; the save says so.
    m_main->makeBlocks = false;
    DrawingContext none;
    QVERIFY(!item->onDraw(none, size));
    QVERIFY(none.metafile.isEmpty());
    QVERIFY(!doc->serializeStore());
    QCOMPARE(m_prompts, QStringList{ServerStrings::text(ServerStrings::SaveFailed)});
    m_prompts.clear();
    // The container's copy: not brought up to date, still modified.
    doc->hasClientSite = true;
    doc->modified = true;
    QVERIFY(!doc->saveModified());
    QVERIFY(doc->modified);
    m_prompts.clear();
    m_main->makeBlocks = true;

    // A linked document stores nothing and asks nothing.
    m_main->clear();
    ServerDoc *linked = m_server->newDocument();
    linked->onGetLinkedItem("item");
    QCOMPARE(linked->serializeStore(), std::optional<QByteArray>(QByteArray()));
    QVERIFY(m_main->trace().isEmpty());
}

void ServerConversationsTest::extentVerbsShowAndNames()
{
    ServerDoc *doc = m_server->newDocument();
    // Names before an id: kept, nothing sent.
    doc->onSetHostNames("Writer", "Early.doc");
    QCOMPARE(doc->hostObjectName, QString("Early.doc"));
    ServerItem *item = doc->onGetEmbeddedItem();
    m_main->clear();
    doc->onSetHostNames("Writer", "Report.doc");
    QCOMPARE(m_main->trace(), QStringList{"DOC_NAME 0 Report.doc"});

    m_main->clear();
    m_main->extent = QSize(12345, 6789);
    QSize size;
    QVERIFY(item->onGetExtent(ServerItem::Aspect::Content, size));
    QCOMPARE(size, QSize(12345, 6789));
    QVERIFY(!item->onGetExtent(ServerItem::Aspect::Icon, size));
    QCOMPARE(m_main->trace(), QStringList{"GETEXTENT 0"});

    // The primary verb and show open the object; others do what they are.
    m_main->clear();
    QCOMPARE(item->onDoVerb(ServerItem::VerbPrimary), ServerItem::VerbOpen);
    QCOMPARE(item->onDoVerb(ServerItem::VerbShow), ServerItem::VerbOpen);
    QCOMPARE(item->onDoVerb(3), 3);
    QCOMPARE(item->onDoVerb(ServerItem::VerbHide), ServerItem::VerbHide);
    doc->onShowDocument(false);
    QCOMPARE(m_main->trace(), (QStringList{"SHOW_ITEM 0", "SHOW_ITEM 0"}));

    // The container's copy is brought up to date without a question.
    doc->hasClientSite = true;
    QVERIFY(doc->saveModified());
    QCOMPARE(m_notices, QStringList{QString("0 saved %1").arg(contentsOf(m_main->saved).size())});
    QVERIFY(m_prompts.isEmpty());
}

void ServerConversationsTest::linkedDocuments()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("linked plot.ypc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    ServerDoc *doc = m_server->newDocument();
    QVERIFY(doc->onOpenDocument(path));
    QCOMPARE(m_main->trace(), (QStringList{"ASSIGN 0 linked " + path, "LOAD 0 " + path}));

    // The same path again: the same slot.
    m_main->clear();
    ServerDoc *again = m_server->newDocument();
    QVERIFY(again->onOpenDocument(path));
    QCOMPARE(again->oleId, 0);
    // A file that is not there: the main program still hears of it.
    m_main->clear();
    ServerDoc *missing = m_server->newDocument();
    QVERIFY(!missing->onOpenDocument(dir.filePath("missing.ypc")));
    QCOMPARE(missing->oleId, 1);
    QCOMPARE(m_main->trace(), (QStringList{"ASSIGN 1 linked " + dir.filePath("missing.ypc"),
                                           "LOAD 1 " + dir.filePath("missing.ypc")}));
    // The item of a linked object by its name.
    ServerItem *named = doc->onGetLinkedItem("Plot 1");
    QCOMPARE(doc->onGetLinkedItem("Plot 1"), named);
    QVERIFY(doc->onGetLinkedItem("Plot 2") != named);
    QVERIFY(!doc->embedded);
}

void ServerConversationsTest::destruction()
{
    ServerDoc *doc = m_server->newDocument();
    doc->onGetEmbeddedItem();
    ServerDoc *registered = m_server->newDocument();
    registered->onGetEmbeddedItem();
    registered->registered = true;
    ServerDoc *withoutId = m_server->newDocument();
    m_main->clear();
    m_server->closeDocument(doc);
    m_server->closeDocument(registered);
    m_server->closeDocument(withoutId);
    QCOMPARE(m_main->trace(), QStringList{"CLOSE_ITEM 0"});
    QVERIFY(!m_server->oleIds().isUsed(0) && !m_server->oleIds().isUsed(1));
    QVERIFY(m_server->documents().empty());
}

void ServerConversationsTest::registerAndCopy()
{
    // REGISTER twice with one path: one document; its atom is deleted.
    const QString path = "/plots/saved.ypc";
    auto id = m_main->send(RegisterPlot, m_main->transport.addAtom(path), 0);
    QCOMPARE(id, std::optional<qint32>(0));
    m_server->documentByOleId(0)->embedded = false;
    QCOMPARE(m_main->send(RegisterPlot, m_main->transport.addAtom(path), 0), std::optional<qint32>(0));
    QCOMPARE(int(m_server->documents().size()), 1);
    ServerDoc *doc = m_server->documentByOleId(0);
    QVERIFY(doc->embedded && doc->registered);
    QCOMPARE(doc->pathName, path);
    QCOMPARE(doc->title, QString("title"));
    QCOMPARE(doc->firstItem()->itemName, QString("item"));
    QVERIFY(m_hub->atoms.isEmpty());
    // lParam 1: a new document each time, without a path.
    const quint16 ignored = m_main->transport.addAtom("Plot 3");
    QCOMPARE(m_main->send(RegisterPlot, ignored, 1), std::optional<qint32>(1));
    QCOMPARE(m_main->send(RegisterPlot, ignored, 1), std::optional<qint32>(2));
    QVERIFY(m_server->documentByOleId(2)->pathName.isEmpty());
    QCOMPARE(int(m_server->documents().size()), 3);
    QVERIFY(m_main->trace().isEmpty());

    // COPY_ITEM of a registered document: the picture and the data on the
    // clipboard, the document closed without CLOSE_ITEM, COPYITEM_DONE.
    m_main->post(CopyItem, 0);
    QTRY_COMPARE(m_main->trace().value(m_main->trace().size() - 1), QString("COPYITEM_DONE 0"));
    QTRY_VERIFY(!m_server->documentByOleId(0));
    QCOMPARE(m_clipboard.size(), 1);
    QCOMPARE(m_clipboard[0]->data(MainFrame::metafileMimeType()), m_main->drawn);
    QCOMPARE(m_clipboard[0]->data(MainFrame::contentsMimeType()), contentsOf(m_main->saved));
    QCOMPARE(m_clipboard[0]->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    const QStringList trace = m_main->trace();
    QCOMPARE(trace.size(), 7);
    QCOMPARE(trace[0], QString("GETEXTENT 0"));
    QCOMPARE(trace[1], QString("GETEXTENT 0"));
    QVERIFY(trace[2].startsWith("DRAW 0 "));
    QVERIFY(trace[3].startsWith("DELETE_MMFILE 0 "));
    QVERIFY(trace[4].startsWith("SAVE 0 "));
    QVERIFY(trace[5].startsWith("DELETE_MMFILE 0 "));
    QVERIFY(!trace.contains("CLOSE_ITEM 0"));
    QVERIFY(!m_server->oleIds().isUsed(0));

    // A full table: no document is left for an id that could not be had.
    int given = 0;
    while (m_main->send(RegisterPlot, 0, 1) != std::optional<qint32>(-1) && given < 1000)
        ++given;
    QCOMPARE(m_server->oleIds().usedCount(), OleIdTable::Slots);
    QCOMPARE(int(m_server->documents().size()), OleIdTable::Slots);
    QVERIFY(m_prompts.isEmpty());
}

void ServerConversationsTest::frameMessages()
{
    ServerDoc *doc = m_server->newDocument();
    doc->hasClientSite = true;
    doc->onGetEmbeddedItem();
    m_main->clear();
    // ITEM_CHANGED: the container hears, the document is modified.
    m_main->post(ItemChanged, 0);
    QTRY_COMPARE(m_notices, QStringList{"0 changed 0"});
    QVERIFY(doc->modified);
    // Unknown numbers, answers nobody waits for and ids without a
    // document change nothing.
    for (const qint32 number : {9999, int(DrawDone), int(ExtentWidth), int(StatusAnswer), 2029, 0, -1})
        m_main->post(number, 0, 0);
    m_main->post(ItemChanged, 77);
    m_main->post(CloseItem, 77);
    m_main->post(CopyItem, 77);
    QVERIFY(m_main->send(4526, 0, 0).has_value());   // a request's number sent as a message
    // The frame takes its messages in order: once this one is through, so
    // are those before it.
    m_main->post(ItemChanged, 0);
    QTRY_COMPARE(m_notices.size(), 2);
    QVERIFY(m_main->trace().isEmpty());
    QVERIFY(m_server->hasDocument(doc));
    // CLOSE_ITEM: the document closes and reports it.
    m_main->post(CloseItem, 0);
    QTRY_VERIFY(!m_server->hasDocument(doc));
    QCOMPARE(m_main->trace(), QStringList{"CLOSE_ITEM 0"});
    QCOMPARE(m_server->mainFrame()->title(), QString("ZPOLESHIM"));
    // "Test Open" starts the main program when its window is not there.
    m_server->mainFrame()->command(MainFrame::TestOpenCommand);
    QVERIFY(m_hub->starts.isEmpty());
}

void ServerConversationsTest::shutdownReportsWhenDestroyed()
{
    ServerDoc *doc = m_server->newDocument();
    doc->onGetEmbeddedItem();
    QSignalSpy finished(m_server.get(), &ServerApp::finished);
    m_main->clear();
    m_main->post(Shutdown, 0);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(m_server->shutdownRequested);
    QVERIFY(m_server->documents().empty());
    QCOMPARE(m_main->trace(), QStringList{"CLOSE_ITEM 0"});
    m_server.reset();
    QCOMPARE(m_main->trace(), (QStringList{"CLOSE_ITEM 0", "SHUTDOWN_DONE"}));

    // Without a requested shutdown, or without the main program: nothing.
    makeServer();
    m_main->clear();
    m_server.reset();
    QVERIFY(m_main->trace().isEmpty());
}

void ServerConversationsTest::waitsTakeOnlyTheirNumber()
{
    ServerDoc *doc = m_server->newDocument();
    doc->hasClientSite = true;
    doc->onGetEmbeddedItem();
    // An ITEM_CHANGED that comes during a wait stays queued for the frame.
    m_main->post(ItemChanged, 0);
    m_main->post(StatusAnswer, 1);
    qint32 wParam = -1;
    {
        const MessageWindow::Hold held(m_server->mainFrame()->window());
        QVERIFY(m_server->waitForMessage(StatusAnswer, &wParam));
        QCOMPARE(wParam, 1);
        QVERIFY(m_notices.isEmpty());
    }
    QTRY_COMPARE(m_notices, QStringList{"0 changed 0"});
    // A wait that runs out says so.
    QVERIFY(!m_server->waitForMessage(DrawDone));
    QCOMPARE(m_prompts, QStringList{ServerStrings::MessageTimedOut});
    // The pipe results: taken, and nobody there.
    QCOMPARE(m_server->sendPipeMessage(ShowItem, 0, 0), 0);
    m_main.reset();
    QCOMPARE(m_server->sendPipeMessage(ShowItem, 0, 0), -1);
}

void ServerConversationsTest::startUp()
{
    QTemporaryDir dir;
    const QString lock = dir.filePath("ZPOLESHIM.lock");
    // The main program runs: nothing is started.
    m_server.reset();
    makeServer();
    m_server->setInstanceLockFile(lock);
    ServerCommandLine line;
    line.embedding = true;
    QVERIFY(m_server->initInstance(line));
    QVERIFY(m_hub->starts.isEmpty());
    QCOMPARE(int(m_server->documents().size()), 1);   // File New
    // A second server ends at once.
    InMemoryBridgeTransport other(*m_hub);
    ServerApp second(other);
    second.setInstanceLockFile(lock);
    second.setEndProcess([](int) {});
    second.setPrompt([this](const QString &text) { m_prompts << text; });
    QVERIFY(!second.initInstance(line));
    QVERIFY(!second.mainFrame()->window().isListening());
    QCOMPARE(ServerApp::isAdministrator(), ::geteuid() == 0);

    // Started for an embedded object without the main program: it is
    // started with "/OLE", and its window is waited for.
    m_server.reset();
    m_main.reset();
    m_hub->onStart = [this](const InMemoryBridgeHub::Start &) {
        QTimer::singleShot(100, this, [this] { m_main = std::make_unique<ScriptedMain>(*m_hub); });
    };
    makeServer();
    QVERIFY(m_server->initInstance(line));
    QCOMPARE(m_hub->starts.size(), 1);
    QCOMPARE(m_hub->starts[0].path, QString("/opt/corvalumetry/Corvalumetry"));
    QCOMPARE(m_hub->starts[0].arguments, QStringList{"/OLE"});
    QVERIFY(m_main);
    // With a file: its path after the switch.
    m_server.reset();
    m_main.reset();
    makeServer();
    line.embedding = false;
    line.file = dir.filePath("a.ypc");
    QVERIFY(!m_server->initInstance(line));   // the file is not there
    QCOMPARE(m_hub->starts.size(), 2);
    QCOMPARE(m_hub->starts[1].arguments, QStringList{dir.filePath("a.ypc")});
    // A later lookup without the main program starts it without arguments.
    m_main.reset();
    QVERIFY(m_server->findMainProgram());
    QCOMPARE(m_hub->starts.size(), 3);
    QCOMPARE(m_hub->starts[2].arguments, QStringList());

    // Started plainly (as the main program starts it) after the main
    // program went: nothing is started for nothing.
    m_server.reset();
    m_main.reset();
    makeServer();
    QVERIFY(m_server->initInstance(ServerCommandLine()));
    QCOMPARE(m_hub->starts.size(), 3);
    QVERIFY(m_prompts.isEmpty());
    QVERIFY(m_ends.isEmpty());
}

void ServerConversationsTest::failuresEndTheProcess()
{
    // No open command, a start that fails, a window that never comes: 61222
    // and code 1, each.
    const QString launch = ServerStrings::text(ServerStrings::LaunchFailed);
    m_main.reset();
    m_server->setOpenCommand(QString());
    QVERIFY(!m_server->startMainProgram(QString(), false));
    QVERIFY(m_hub->starts.isEmpty());
    m_server->setOpenCommand("/opt/c/Corvalumetry %1");
    m_hub->startSucceeds = false;
    QVERIFY(!m_server->startMainProgram(QString(), false));
    m_hub->startSucceeds = true;
    m_server->setStartLimit(200);
    QVERIFY(!m_server->startMainProgram(QString(), true));
    QCOMPARE(m_prompts, (QStringList{launch, launch, launch}));
    QCOMPARE(m_ends, (QVector<int>{1, 1, 1}));
    QCOMPARE(m_hub->starts.size(), 2);

    // A window without the pipe: the pipe's wait runs out, code 1.
    m_server.reset();
    makeServer();
    InMemoryBridgeTransport windowOnly(*m_hub);
    auto window = std::make_unique<MessageWindow>(windowOnly);
    QVERIFY(window->listen(ProgramWindowTitle));
    m_prompts.clear();
    m_ends.clear();
    QVERIFY(!m_server->findMainProgram());
    QCOMPARE(m_prompts, QStringList{ServerStrings::PipeStartTimedOut});
    QCOMPARE(m_ends, QVector<int>{1});

    // The pipe answers but the status never comes: the message wait's text,
    // and the lookup fails.
    m_server.reset();
    window.reset();
    m_main = std::make_unique<ScriptedMain>(*m_hub);
    m_main->answerStatus = false;
    makeServer();
    QVERIFY(m_server->mainFrame()->create());
    m_prompts.clear();
    m_ends.clear();
    QVERIFY(!m_server->findMainProgram());
    QCOMPARE(m_prompts, QStringList{ServerStrings::MessageTimedOut});
    QVERIFY(m_ends.isEmpty());
}

void ServerConversationsTest::peerOfAnotherUserIsDropped()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run a peer as another user");
    QTemporaryDir session;
    const QString folder = session.path() + "/bridge";
    QVERIFY(PrivateFolder::ensure(folder));
    LocalBridgeTransport transport(folder);
    ServerApp server(transport);
    server.setEndsWhenIdle(false);
    server.setPrompt([this](const QString &text) { m_prompts << text; });
    server.setEndProcess([this](int code) { m_ends << code; });
    QVERIFY(server.mainFrame()->create());
    const QString socketPath = transport.socketPath(ServerWindowTitle);
    const QByteArray native = QFile::encodeName(socketPath);
    for (const QString &path : {session.path(), folder, socketPath})
        QVERIFY(QFile::setPermissions(path, QFile::Permissions(0x7777)));
    // A SHUTDOWN frame from another user.
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(0x4D57505Au) << quint8(1) << qint32(BridgeMessage::TopWindow) << qint32(Shutdown) << qint32(0)
        << qint32(0) << quint32(0);

    const char result = sendAsOtherUser(native, frame);
    for (const QString &path : {session.path(), folder})
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // '0': it reached the socket and was closed; the frame heard nothing.
    QCOMPARE(result, '0');
    QTest::qWait(100);
    QVERIFY(!server.shutdownRequested);
    QVERIFY(!server.mainFrame()->isClosed());
}

void ServerConversationsTest::deadMainProgramEndsTheWait()
{
    // The main program goes while the server waits for LOAD_DONE: the wait
    // ends at once (not at its limit), with its own message, and the load
    // failed.
    m_server->setWaitLimit(60000);
    m_main->answerLoad = false;
    QTimer::singleShot(200, [this] { m_main.reset(); });
    QElapsedTimer clock;
    clock.start();
    ServerDoc *doc = m_server->newDocument();
    QVERIFY(!doc->loadFromStorage(contentsOf("plot")));
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_prompts, QStringList{ServerStrings::text(ServerStrings::MainProgramGone)});
    QVERIFY(m_hub->blocks.isEmpty());
}

QTEST_MAIN(ServerConversationsTest)
#include "tst_ServerConversations.moc"
