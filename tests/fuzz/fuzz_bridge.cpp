// Fuzz target: what a peer of the embedding bridge can hand either program.
// An input is a kind byte (its value modulo 3) and the peer's bytes:
//   0  window-message frames to the server's frame "ZPOLESHIM" (relays
//      opened, connected, closed; registrations, copies, closes, shutdown),
//      cut into the pieces the rest of the bytes' first byte chooses;
//   1  bytes on connections to the program's pipe, the same way;
//   2  a shared block (POSIX shared memory) as the peer made it: opened
//      and read by the program's block table, read as counted bytes, as a
//      relay's name block, and loaded as an object's Contents.
// Every input runs on fresh programs; nothing may crash, hang or leak, and
// afterwards the pipe and the frame still serve a well-formed peer.
//
// The seeds are real conversations (tests/fuzz/bridge_seeds, written by
// tests/fuzz/bridge_seeds.py from the protocol). The entry is libFuzzer's;
// built with the tests' compiler it runs under the small driver at the end:
// the seeds first, then seeded mutations, bounded in count and time.
//   build/asan/tests/fuzz_bridge -runs=3000 -seed=7

#include "olebridge/BridgeConnection.h"
#include "olebridge/LocalBridgeTransport.h"
#include "olebridge/MessageWindow.h"
#include "olebridge/OlePipeClient.h"
#include "olebridge/OlePipeListener.h"
#include "olebridge/PrivateFolder.h"
#include "olebridge/SharedBlock.h"
#include "olebridge/SharedFileTable.h"
#include "olesrv/CZPDDEWND.h"
#include "olesrv/DdeLink.h"
#include "olesrv/MainFrame.h"
#include "olesrv/ServerApp.h"
#include "olesrv/ServerDoc.h"

#include "support/InMemoryBridge.h"
#include "support/FuzzOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_bridge: %s\n", what);
    std::abort();
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The peer's bytes in pieces: sizes from 1 to 64 taken from a seed byte.
void writeInPieces(BridgeConnection &connection, const QByteArray &bytes, quint8 seed)
{
    const int piece = 1 + seed % 64;
    for (int at = 0; at < bytes.size(); at += piece) {
        if (!connection.write(bytes.mid(at, piece)))
            return;
        QCoreApplication::processEvents();
    }
}

ServerApp *quietServer(InMemoryBridgeTransport &transport)
{
    auto *server = new ServerApp(transport);
    server->setPrompt([](const QString &) {});
    server->setEndProcess([](int) {});
    server->setSleeper([](int) {});
    server->setClipboard([](QMimeData *data) { delete data; });
    server->setWaitLimit(20);
    server->setStartLimit(0);
    server->setEndsWhenIdle(false);
    server->setOpenCommand(QString());
    return server;
}

void frames(const QByteArray &bytes, quint8 seed)
{
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport serverSide(hub), peerSide(hub);
    std::unique_ptr<ServerApp> server(quietServer(serverSide));
    if (!server->mainFrame()->create())
        fail("no frame");
    std::unique_ptr<BridgeConnection> peer(peerSide.connectTo(OleProtocol::ServerWindowTitle, nullptr));
    if (!peer)
        fail("no connection to the frame");
    writeInPieces(*peer, bytes, seed);
    runFor(1);
    peer.reset();
    runFor(1);
    if (server->mainFrame()->isClosed())
        return;
    // The frame still hears a well-formed peer.
    MessageWindow other(peerSide);
    if (!other.findWindow(OleProtocol::ServerWindowTitle))
        fail("the frame went away");
}

void pipe(const QByteArray &bytes, quint8 seed)
{
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport program(hub), peerSide(hub);
    OlePipeListener listener(program);
    listener.setRequestTimeLimit(5);
    if (!listener.listen())
        fail("no pipe");
    // Three connections side by side, the bytes shared out among them.
    std::unique_ptr<BridgeConnection> peers[3];
    for (auto &p : peers)
        p.reset(peerSide.connectTo(OleProtocol::PipeName, nullptr));
    for (int i = 0; i < 3; ++i) {
        if (peers[i])
            writeInPieces(*peers[i], bytes.mid(i * bytes.size() / 3, bytes.size() / 3 + 1), quint8(seed + i));
    }
    runFor(10);
    for (auto &p : peers)
        p.reset();
    runFor(1);
    OlePipeClient client(peerSide);
    client.setAnswerTimeLimit(5000);
    if (client.send({OleProtocol::QueryStatus, 0, 0}) != OlePipeClient::Acknowledged)
        fail("the pipe no longer answers");
    if (listener.connectionCount() != 0)
        fail("connections were kept");
}

QString &blockFolder()
{
    static QTemporaryDir dir;
    static QString folder = dir.path() + QStringLiteral("/bridge");
    return folder;
}

void block(const QByteArray &bytes)
{
    LocalBridgeTransport local(blockFolder());
    static int round = 0;
    const QString name = QStringLiteral("ZPFUZZ%1").arg(++round);
    {
        std::unique_ptr<SharedBlock> made = local.createBlock(name, bytes.size());
        if (!made || !made->write(0, bytes.constData(), bytes.size()))
            fail("no block");
        // The program's table: open, read, close.
        SharedFileTable table(local);
        const int id = table.openSharedFile(name);
        if (id != -1) {
            const QByteArray read = table.readSharedFile(id);
            if (read.size() > bytes.size())
                fail("read past the block");
            if (!table.closeSharedFile(table.sharedFileIndex(id)))
                fail("close failed");
        }
        // The server's counted reader.
        std::unique_ptr<SharedBlock> opened = local.openBlock(name);
        if (!opened)
            fail("cannot open the block");
        const QByteArray counted = opened->lengthAndBytes();
        if (counted.size() > bytes.size())
            fail("counted bytes past the block");
    }
    // A relay's name block.
    {
        InMemoryBridgeHub hub;
        InMemoryBridgeTransport frames(hub);
        MessageWindow frame(frames);
        const qint32 relayId = round & 0xFFFF;
        std::unique_ptr<SharedBlock> names = local.createBlock(CZPDDEWND::nameBlockName(relayId), bytes.size());
        if (names && names->write(0, bytes.constData(), bytes.size())) {
            auto *relay = new CZPDDEWND(frame, local, DdeLink::none(), relayId, 7, 0);
            frame.postToSelf(BridgeMessage{relay->window(), CZPDDEWND::Connect, 0, 1});
            runFor(1);
            delete relay;
        }
    }
    // The same bytes as an object's Contents.
    {
        InMemoryBridgeHub hub;
        InMemoryBridgeTransport serverSide(hub);
        std::unique_ptr<ServerApp> server(quietServer(serverSide));
        ServerDoc *doc = server->newDocument();
        (void)doc->loadFromStorage(bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static int argc = 1;
    static char name[] = "fuzz_bridge";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app)
    static const bool folder = PrivateFolder::ensure(blockFolder());
    if (!folder)
        fail("no private folder");
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 2, int(size) - 2);
    switch (data[0] % 3) {
    case 0: frames(bytes, data[1]); break;
    case 1: pipe(bytes, data[1]); break;
    default: block(bytes); break;
    }
    return 0;
}

#ifndef ZP_FUZZ_WITH_LIBFUZZER

namespace {

const quint32 Words[] = {0, 1, 2, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0xffffu, 0x8000u, 2024, 2026, 4530, 4538};

QByteArray mutated(const QByteArray &seed, QRandomGenerator &random)
{
    QByteArray bytes = seed;
    const int steps = 1 + int(random.bounded(4));
    for (int step = 0; step < steps && bytes.size() > 2; ++step) {
        // Never the kind byte.
        const int at = 1 + int(random.bounded(bytes.size() - 1));
        switch (random.bounded(5)) {
        case 0: bytes[at] = char(bytes[at] ^ (1 << random.bounded(8))); break;
        case 1: {
            const quint32 w = Words[random.bounded(int(std::size(Words)))];
            for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
                bytes[at + i] = char(w >> (8 * i));
            break;
        }
        case 2: bytes.truncate(at); break;
        case 3: bytes.insert(at, bytes.mid(at, int(random.bounded(1, 50)))); break;
        default: bytes.remove(at, int(random.bounded(1, 8))); break;
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = fuzzOption(argc, argv, "-runs", 2000);
    const int seed = fuzzOption(argc, argv, "-seed", 1);
    const int seconds = fuzzOption(argc, argv, "-max_total_time", 0);
    QVector<QByteArray> seeds;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        const QDir dir(QString::fromLocal8Bit(argv[i]));
        for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(file));
            if (f.open(QIODevice::ReadOnly))
                seeds << f.readAll();
        }
    }
    if (seeds.isEmpty()) {
        std::fprintf(stderr, "fuzz_bridge: no seeds\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray &s : seeds)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(s.constData()), size_t(s.size()));
    QRandomGenerator random{quint32(seed)};
    int done = 0;
    for (; done < runs && (seconds <= 0 || clock.elapsed() < qint64(seconds) * 1000); ++done) {
        const QByteArray input = mutated(seeds[int(random.bounded(seeds.size()))], random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    }
    std::printf("fuzz_bridge: %d seeds, %d mutations\n", int(seeds.size()), done);
    return 0;
}

#endif
