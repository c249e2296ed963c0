#pragma once

#include "core/ImageExportOptions.h"
#include "exchange/OleItem.h"
#include "olebridge/OleProtocol.h"
#include "olebridge/SharedFileTable.h"

#include <QEventLoop>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class BridgeConnection;
class BridgeTransport;
class MessageWindow;
class OleEvent;
class OleServerHost;
class OlePipeListener;
class PlotWindow;

// The program's end of the bridge to the embedding server "ZPOleSrv". It
// listens on the pipe for the server's requests, answers each at once and
// handles it later as an OleEvent: it keeps one OleItem per OLE id the
// server announced, draws an item's plot as a Windows metafile into a
// shared block, measures it, writes its document into a block, opens a
// plot from a block or a linked file, and shows, titles and closes the
// item's window. Towards the server it posts window messages to
// "ZPOLESHIM", finds or starts the server, registers plot windows for a
// clipboard copy, closes items and shuts the server down when the program
// quits; those waits run the event loop.
//
// Everything from the server is untrusted: block names and paths go
// through the transport's and the document readers' checks, and a linked
// plot is saved back only to the file it was loaded from.
class OleServer : public QObject
{
    Q_OBJECT
public:
    // What a close does: 101 after a load, 102 after a show that came
    // right after a load (a close then forgets the item and keeps its
    // window), 100 otherwise.
    enum State { Idle = 100, Loaded = 101, ShownAfterLoad = 102 };
    enum Shutdown { NoShutdown = 0, ShuttingDown = -1, ShutdownReported = 1 };
    static constexpr int DefaultWaitMs = 600000;
    static constexpr int SendLimitMs = 30000;
    // The server's program, in the program's folder.
    static const QString ServerProgramName;

    OleServer(std::unique_ptr<BridgeTransport> transport, OleServerHost &host, QObject *parent = nullptr);
    ~OleServer() override;

    bool isListening() const;
    // How long the copy, close and shutdown waits run at most.
    void setWaitLimit(int ms) { m_waitMs = ms; }
    // How long the request after the server's loss waits for the server
    // started again.
    void setRestartWaitLimit(int ms) { m_restartWaitMs = ms; }
    static constexpr int DefaultRestartWaitMs = 10000;

    // The items, by OLE id.
    void insertOleItem(int oleId, const OleItem &item);
    OleItem takeOleItem(int oleId);
    bool hasOleId(int oleId) const { return m_items.contains(oleId); }
    QList<int> oleIds() const { return m_items.keys(); }
    const OleItem *oleItem(int oleId) const;
    int oleIdForWindow(int windowId) const;
    bool isOleItemWindow(int windowId) const { return oleIdForWindow(windowId) != -1; }
    bool isOleItemEmbedded(int windowId) const;
    bool isOleItemClosing(int windowId) const;

    int state() const { return m_state; }
    int shutdownState() const { return m_shutdown; }
    SharedFileTable &blocks() { return m_blocks; }
    BridgeTransport &transport() { return *m_transport; }

    // The text of an atom of the server (empty for 0), deleted when asked.
    QString atomToString(qint32 atom, bool remove);

    // The server's window -------------------------------------------------
    bool findOleServerWindow(bool allowStart);
    // Called once at the end of the program's start-up.
    bool findOrStartOleServerWindow() { return findOleServerWindow(true); }
    bool oleServerAvailable(bool allowStart);
    bool startOleServer();
    bool postToOleServer(qint32 message, qint32 wParam, qint32 lParam);

    // Plot windows ---------------------------------------------------------
    // Edit > Copy OLE Object: the server makes an item for the window and
    // puts it on the clipboard; returns once it is done.
    void registerOlePlot(int windowId, const QString &name, const ImageExportOptions &options, bool linked);
    void setOleItemExportOptions(int windowId, const ImageExportOptions &options);
    // File > Update.
    void notifyItemChanged(int windowId);
    // Closes the item through the server and waits until it has left.
    void closeOlePlot(int oleId, bool update);
    // File > Update and Return.
    void closeOlePlotWindow(int windowId, bool update);
    // From a window's close: the close is deferred; the item's OLE id or -1.
    int requestOlePlotClose(int windowId, bool update);
    // First on the way out of the program.
    void closeOleItems();
    // Last on the way out of the program.
    void shutdownOleServer();

signals:
    // What the user was told (a notice, never a message box): the message's
    // number (867 for the server's loss) and its text.
    void userNotice(int number, const QString &text);

protected:
    void customEvent(QEvent *event) override;

private:
    void readMessage(const OlePipeRequest &request);
    void unknownRequest(const OlePipeRequest &request);
    void tellUser(int number, const QString &text);
    void watchOleServer();
    void oleServerLost();
    void noteOleServerLost();
    bool waitForOleServerWindow();
    void handleEvent(const OleEvent &event);
    // The deferred close of a window the user closed.
    void closeUserRequestedPlot(int oleId, bool update);
    void assignOleId(const OleEvent &event);
    void newItem(int oleId);
    void showItem(int oleId);
    void docName(int oleId, const QString &name);
    void answerOleExtent(int oleId);
    void drawOleItem(int oleId, const QString &blockName);
    void saveOleItem(int oleId, const QString &blockName);
    void loadOleItem(int oleId, const QString &text);
    void closeOleItem(int oleId);
    void copyItemDone(int oleId);

    PlotWindow *plotWindowOf(const OleItem &item) const;
    static bool isUsable(const PlotWindow *window);
    enum class WaitEnd { Done, TimedOut, ServerGone, BridgeGone };
    // Runs the event loop until done(), the time limit, or the server's
    // window is gone (looked for every ServerGoneCheckMs); restart() true
    // starts the limit again.
    WaitEnd waitUntil(const std::function<bool()> &done, QEventLoop::ProcessEventsFlags flags,
                      const std::function<bool()> &restart = std::function<bool()>());

    std::unique_ptr<BridgeTransport> m_transport;
    OleServerHost &m_host;
    OlePipeListener *m_listener;
    MessageWindow *m_window;
    SharedFileTable m_blocks;
    QMap<int, OleItem> m_items;
    int m_state = Idle;
    bool m_copyDone = false;
    int m_copyOleId = -1;
    bool m_active = false;
    int m_shutdown = NoShutdown;
    // The lookup of the server's window.
    bool m_found = false;
    bool m_connected = false;
    // Waits under way, which a second request does not nest in.
    bool m_copyWaiting = false;
    bool m_shutdownWaiting = false;
    QSet<int> m_closeWaits;
    int m_waitMs = DefaultWaitMs;
    int m_restartWaitMs = DefaultRestartWaitMs;
    // The open connection whose close tells of the server's end.
    BridgeConnection *m_serverWatch = nullptr;
    bool m_restartOnNextRequest = false;
    bool m_unknownLogged = false;
    QSet<int> m_toldNumbers;
};
