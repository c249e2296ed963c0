// The draw of an embedded plot as the embedding server asks for it: a
// 100,000-point Scatter made through the Gallery command, registered as an
// embedded item, and the server's whole draw conversation over the bridge's
// transport in memory: the extent request and its two answers, the draw
// request with the block's name, DRAW_DONE, the block opened and its
// metafile bytes read, and the request that lets the block go.
//
// Beside it, in the same run, what the draw does inside: the plot rendered
// to a picture at the item's settings (renderPlotToPicture) and converted
// to Windows metafile bytes (pictureToWindowsMetafile). Target: the
// conversation within 1.1x of that (counter vsRender); bytes gives the
// metafile's size, extentMs, drawMs and deleteMs the conversation's three
// steps.

#include "BenchProgram.h"
#include "BenchSheets.h"

#include "core/MetafileConversion.h"
#include "exchange/OleItem.h"
#include "exchange/OleServer.h"
#include "olebridge/MessageWindow.h"
#include "olebridge/OlePipeClient.h"
#include "olebridge/OleProtocol.h"
#include "olebridge/SharedBlock.h"
#include "plot/Plot.h"
#include "plot/PlotPictureRendering.h"
#include "plotwindow/PlotWindow.h"
#include "support/InMemoryBridge.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPicture>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QtEndian>

#include <cstring>
#include <memory>

namespace {

constexpr int Rows = 100000;
constexpr int OleId = 7;
constexpr int WaitMs = 60000;

// The server's end, in this process: its frame and its pipe client.
struct Server
{
    explicit Server(InMemoryBridgeHub &hub) : transport(hub), frame(transport), client(transport)
    {
        frame.listen(OleProtocol::ServerWindowTitle);
        // The answers come in while a request runs: they wait here.
        frame.setHandler(BridgeMessage::TopWindow, [this](const MessageWindow::Received &r) {
            box.append(r.message);
            // A close of the item comes back as the server's close, as
            // the server's own does.
            if (r.message.message == OleProtocol::CloseItem) {
                const qint32 oleId = r.message.wParam;
                QTimer::singleShot(0, qApp, [this, oleId] { client.send({OleProtocol::CloseItemRequest, oleId, 0}); });
            }
            return 0;
        });
        client.setAnswerTimeLimit(WaitMs);
    }
    bool request(qint32 message, qint32 argument = 0)
    {
        return client.send({message, OleId, argument}) == OlePipeClient::Acknowledged;
    }
    bool await(qint32 message, qint32 *lParam = nullptr)
    {
        QElapsedTimer clock;
        clock.start();
        QTimer wake;
        wake.start(WaitMs);
        for (;;) {
            for (int i = 0; i < box.size(); ++i) {
                if (box[i].message == message) {
                    if (lParam)
                        *lParam = box[i].lParam;
                    box.remove(i);
                    return true;
                }
            }
            if (clock.elapsed() > WaitMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    InMemoryBridgeTransport transport;
    MessageWindow frame;
    OlePipeClient client;
    QVector<BridgeMessage> box;
};

std::unique_ptr<InMemoryBridgeHub> g_hub;
std::unique_ptr<Server> g_server;
QPointer<PlotWindow> g_window;
QElapsedTimer g_step;
double g_extentSeconds = 0, g_drawSeconds = 0, g_deleteSeconds = 0;

PlotWindow *embeddedScatter(benchmark::State &state)
{
    ZPApplication *app = ZPApplication::instance();
    if (!g_window) {
        plotFirstTwoColumns();
        DataWindow *source = bench::sawToothScatterWindow(Rows);
        source->showTheWindow();
        QCoreApplication::processEvents();
        app->Gallery_Scatter();
        g_window = app->plotWindowById(app->currentPlotWindowId());
        g_hub = std::make_unique<InMemoryBridgeHub>();
        g_server = std::make_unique<Server>(*g_hub);
        OleServer *bridge = app->startOleBridge(std::make_unique<InMemoryBridgeTransport>(*g_hub));
        if (g_window && bridge) {
            OleItem item;
            item.name = OleProtocol::EmbeddedObjectName;
            item.embedded = true;
            item.windowId = g_window->plotWindowId;
            item.exportOptions.sameSizeAsPlot = true;
            bridge->insertOleItem(OleId, item);
        }
        // The window's first paint is not the conversation's.
        QCoreApplication::processEvents();
    }
    if (!g_window || g_window->plot()->markPoints.size() < Rows || !app->oleServer) {
        state.SkipWithError("the embedded Scatter plot was not made");
        return nullptr;
    }
    return g_window;
}

// The conversation; the metafile's size, or -1 when a step failed.
qint64 drawConversation(int round)
{
    Server &s = *g_server;
    g_step.start();
    qint32 width = 0, height = 0;
    if (!s.request(OleProtocol::GetExtent) || !s.await(OleProtocol::ExtentWidth, &width)
        || !s.await(OleProtocol::ExtentHeight, &height) || width <= 0 || height <= 0)
        return -1;
    g_extentSeconds += g_step.nsecsElapsed() / 1e9;
    g_step.start();
    const QString name = OleProtocol::blockName(0x100000 + round, OleId);
    if (!s.request(OleProtocol::Draw, s.transport.addAtom(name)) || !s.await(OleProtocol::DrawDone))
        return -1;
    QByteArray wmf;
    {
        auto block = s.transport.openBlock(name);
        if (!block || !block->map() || block->size() < 4)
            return -1;
        const qint32 n = qFromLittleEndian<qint32>(block->view());
        if (n <= 0 || n > block->size() - 4)
            return -1;
        wmf = QByteArray(block->view() + 4, n);
    }
    g_drawSeconds += g_step.nsecsElapsed() / 1e9;
    g_step.start();
    if (!s.request(OleProtocol::DeleteMmFile, s.transport.addAtom(name)))
        return -1;
    g_deleteSeconds += g_step.nsecsElapsed() / 1e9;
    return wmf.size();
}

double renderSeconds(PlotWindow *window)
{
    OleItem item = *ZPApplication::instance()->oleServer->oleItem(OleId);
    item.checkExportOptions();
    QElapsedTimer timer;
    timer.start();
    QPicture picture;
    renderPlotToPicture(*window->plot(), picture, item.exportOptions);
    const QByteArray bytes = pictureToWindowsMetafile(picture);
    benchmark::DoNotOptimize(bytes.constData());
    return timer.nsecsElapsed() / 1e9;
}

void BM_DrawConversation(benchmark::State &state)
{
    PlotWindow *window = embeddedScatter(state);
    if (!window)
        return;
    double talked = 0, rendered = 0;
    qint64 bytes = 0;
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bytes = drawConversation(++round);
        const double s = timer.nsecsElapsed() / 1e9;
        if (bytes < 0) {
            state.SkipWithError("the draw conversation failed");
            return;
        }
        state.SetIterationTime(s);
        talked += s;
        state.PauseTiming();
        rendered += renderSeconds(window);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
    state.counters["vsRender"] = rendered > 0 ? talked / rendered : 0;
    state.counters["extentMs"] = g_extentSeconds * 1000 / round;
    state.counters["drawMs"] = g_drawSeconds * 1000 / round;
    state.counters["deleteMs"] = g_deleteSeconds * 1000 / round;
}

void BM_RenderAndConvert(benchmark::State &state)
{
    PlotWindow *window = embeddedScatter(state);
    if (!window)
        return;
    for (auto _ : state)
        state.SetIterationTime(renderSeconds(window));
}

} // namespace

BENCHMARK(BM_DrawConversation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_RenderAndConvert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char **argv)
{
    const int result = runBenchmarksInProgram(argc, argv);
    g_server.reset();
    return result;
}
