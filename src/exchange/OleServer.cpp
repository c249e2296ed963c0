#include "exchange/OleServer.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DocumentHeader.h"
#include "core/MetafileConversion.h"
#include "core/WindowBase.h"
#include "exchange/OleEvent.h"
#include "exchange/OleServerHost.h"
#include "files/PlotDocument.h"
#include "olebridge/BridgeConnection.h"
#include "olebridge/BridgeTransport.h"
#include "olebridge/SharedBlock.h"
#include "olebridge/MessageWindow.h"
#include "olebridge/OlePipeListener.h"
#include "plot/Plot.h"
#include "plot/PlotExportRects.h"
#include "plot/PlotPictureRendering.h"
#include "plotwindow/PlotWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPicture>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include <limits>

namespace {

// Message numbers of the texts.
constexpr int ReadFailedMessage = 18;
constexpr int SaveFailedMessage = 19;
constexpr int ListenFailedMessage = 151;
constexpr int StartFailedMessage = 152;
constexpr int TimedOutMessage = 154;
constexpr int ItemWindowGoneMessage = 155;
constexpr int UnknownRequestMessage = 156;
constexpr int EmbeddedPlotTitleText = 866;
// The notice that replaces the question after the server's loss.
constexpr int ServerLostNotice = 867;
// How often the shutdown wait looks whether the server is still there.
constexpr int ServerGoneCheckMs = 200;

// A block of trunc(bytes × factor) bytes of room; -1 when that is more
// than a block may hold.
int blockRoom(int bytes, double factor)
{
    const double room = double(bytes) * factor;
    return room < double(std::numeric_limits<int>::max() - SharedFileTable::LengthBytes) ? int(room) : -1;
}

BridgeMessage toServer(qint32 message, qint32 wParam, qint32 lParam)
{
    return BridgeMessage{BridgeMessage::TopWindow, message, wParam, lParam};
}

// Marks a key as waited for while the guard lives.
class WaitMark
{
public:
    WaitMark(QSet<int> &set, int key) : m_set(set), m_key(key) { m_set.insert(key); }
    ~WaitMark() { m_set.remove(m_key); }

private:
    QSet<int> &m_set;
    int m_key;
};

} // namespace

const QString OleServer::ServerProgramName = QStringLiteral("ZPOleSrv");

OleServer::OleServer(std::unique_ptr<BridgeTransport> transport, OleServerHost &host, QObject *parent)
    : QObject(parent)
    , m_transport(std::move(transport))
    , m_host(host)
    , m_listener(new OlePipeListener(*m_transport, this))
    , m_window(new MessageWindow(*m_transport, this))
    , m_blocks(*m_transport)
{
    // The server recognises the program by this window.
    m_window->listen(OleProtocol::ProgramWindowTitle);
    connect(m_listener, &OlePipeListener::requestReceived, this, &OleServer::readMessage);
    connect(m_listener, &OlePipeListener::unknownRequest, this, &OleServer::unknownRequest);
    if (!m_listener->listen(OleProtocol::PipeName))
        showErrorMessage(ListenFailedMessage);
}

OleServer::~OleServer()
{
    // Its close on the way out is no loss of the server.
    if (m_serverWatch)
        m_serverWatch->disconnect(this);
}

bool OleServer::isListening() const
{
    return m_listener->isListening();
}

// Items -------------------------------------------------------------------------

void OleServer::insertOleItem(int oleId, const OleItem &item)
{
    m_items.insert(oleId, item);
}

OleItem OleServer::takeOleItem(int oleId)
{
    return m_items.take(oleId);
}

const OleItem *OleServer::oleItem(int oleId) const
{
    const auto it = m_items.constFind(oleId);
    return it == m_items.constEnd() ? nullptr : &*it;
}

int OleServer::oleIdForWindow(int windowId) const
{
    if (windowId == -1)
        return -1;
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        if (it->windowId == windowId)
            return it.key();
    }
    return -1;
}

bool OleServer::isOleItemEmbedded(int windowId) const
{
    const OleItem *item = oleItem(oleIdForWindow(windowId));
    return item && item->embedded;
}

bool OleServer::isOleItemClosing(int windowId) const
{
    const OleItem *item = oleItem(oleIdForWindow(windowId));
    return item && item->closing;
}

PlotWindow *OleServer::plotWindowOf(const OleItem &item) const
{
    const AppShell *shell = appShell();
    if (!shell || item.windowId == -1)
        return nullptr;
    return qobject_cast<PlotWindow *>(shell->windowById(WindowKind::Plot, item.windowId));
}

bool OleServer::isUsable(const PlotWindow *window)
{
    return window && !window->isLayoutMode();
}

QString OleServer::atomToString(qint32 atom, bool remove)
{
    // Atoms are 16-bit numbers; anything else names no text.
    if (atom <= 0 || atom > 0xFFFF)
        return QString();
    const auto number = quint16(atom);
    const std::optional<QString> text = m_transport->atomText(number);
    if (remove)
        m_transport->deleteAtom(number);
    return text.value_or(QString()).left(OleProtocol::AtomBufferUnits - 1);
}

// The pipe ------------------------------------------------------------------------

void OleServer::readMessage(const OlePipeRequest &request)
{
    using namespace OleProtocol;
    if (!isKnownRequest(request.message)) {
        unknownRequest(request);
        return;
    }
    auto *event = new OleEvent(OleEvent::Kind(eventTypeOf(request.message)), request.oleId);
    switch (request.message) {
    case Draw:
    case Save:
    case Load:
    case DeleteMmFile:
    case DocName:
        event->text = atomToString(request.argument, true);
        break;
    case AssignOleId: {
        const auto argument = quint32(request.argument);
        event->text = atomToString(qint32(argument & AssignAtomMask), true);
        event->embedded = argument & AssignEmbedded;
        event->linked = argument & AssignLinked;
        break;
    }
    case ShutdownDone:
    case QueryStatus:
        event->oleId = 0;
        break;
    default:
        break;
    }
    QCoreApplication::postEvent(this, event,
                                request.message == QueryStatus ? Qt::HighEventPriority : Qt::NormalEventPriority);
}

void OleServer::customEvent(QEvent *event)
{
    if (!OleEvent::isOleEvent(event->type())) {
        event->ignore();
        return;
    }
    event->accept();
    handleEvent(*static_cast<OleEvent *>(event));
}

void OleServer::handleEvent(const OleEvent &event)
{
    const int stateBefore = m_state;
    if (event.kind() != OleEvent::ShutdownDone && event.kind() != OleEvent::OlePlotClose) {
        m_active = true;
        if (event.kind() == OleEvent::Load)
            m_state = Loaded;
        else if (event.kind() == OleEvent::ShowItem)
            m_state = stateBefore == Loaded ? ShownAfterLoad : Idle;
        else
            m_state = Idle;
    }
    switch (event.kind()) {
    case OleEvent::AssignOleId:
        assignOleId(event);
        break;
    case OleEvent::NewItem:
        newItem(event.oleId);
        break;
    case OleEvent::ShowItem:
        showItem(event.oleId);
        break;
    case OleEvent::DocName:
        docName(event.oleId, event.text);
        break;
    case OleEvent::GetExtent:
        answerOleExtent(event.oleId);
        break;
    case OleEvent::Draw:
        drawOleItem(event.oleId, event.text);
        break;
    case OleEvent::Save:
        saveOleItem(event.oleId, event.text);
        break;
    case OleEvent::Load:
        loadOleItem(event.oleId, event.text);
        break;
    case OleEvent::CloseItem:
        if (!hasOleId(event.oleId))
            break;
        if (stateBefore == ShownAfterLoad)
            takeOleItem(event.oleId);   // its window stays, an ordinary one now
        else
            closeOleItem(event.oleId);
        break;
    case OleEvent::CopyItemDone:
        copyItemDone(event.oleId);
        break;
    case OleEvent::DeleteMmFile:
        if (hasOleId(event.oleId))
            m_blocks.closeSharedFileByName(event.text);
        break;
    case OleEvent::QueryStatus:
        postToOleServer(OleProtocol::StatusAnswer, m_shutdown == NoShutdown ? 1 : 0, 0);
        break;
    case OleEvent::ShutdownDone:
        m_shutdown = ShutdownReported;
        break;
    case OleEvent::OlePlotClose:
        closeUserRequestedPlot(event.oleId, event.update);
        break;
    }
}

// The requests --------------------------------------------------------------------

void OleServer::assignOleId(const OleEvent &event)
{
    if (hasOleId(event.oleId))
        return;
    OleItem item;
    item.name = event.text;
    item.embedded = event.embedded;
    item.linked = event.linked;
    item.exportOptions.sameSizeAsPlot = true;
    insertOleItem(event.oleId, item);
}

void OleServer::newItem(int oleId)
{
    if (!hasOleId(oleId))
        return;
    const int windowId = m_host.newTextPlotWindow();
    // Making the window ran the program's code: look the item up again.
    if (windowId == -1 || !hasOleId(oleId))
        return;
    OleItem &item = m_items[oleId];
    item.windowId = windowId;
    if (PlotWindow *window = plotWindowOf(item))
        window->oleSettings = item.exportOptions;
}

void OleServer::showItem(int oleId)
{
    if (!hasOleId(oleId))
        return;
    if (PlotWindow *window = plotWindowOf(m_items[oleId]))
        m_host.showItemWindow(window);
    else
        tellUser(ItemWindowGoneMessage, appErrorText(ItemWindowGoneMessage));
}

void OleServer::docName(int oleId, const QString &name)
{
    if (!hasOleId(oleId))
        return;
    OleItem &item = m_items[oleId];
    item.docName = name;
    if (PlotWindow *window = plotWindowOf(item))
        window->setWindowName(appText(EmbeddedPlotTitleText) + name);
}

void OleServer::answerOleExtent(int oleId)
{
    if (!hasOleId(oleId))
        return;
    int width = OleProtocol::DefaultExtent;
    int height = OleProtocol::DefaultExtent;
    OleItem &item = m_items[oleId];
    PlotWindow *window = plotWindowOf(item);
    if (isUsable(window)) {
        item.checkExportOptions();
        const PlotExportRects rects = window->plot()->exportRects(item.exportOptions);
        width = OleProtocol::extentFromPoints(rects.clip.width(), item.exportOptions.scalePercent);
        height = OleProtocol::extentFromPoints(rects.clip.height(), item.exportOptions.scalePercent);
    }
    postToOleServer(OleProtocol::ExtentWidth, oleId, width);
    postToOleServer(OleProtocol::ExtentHeight, oleId, height);
}

void OleServer::drawOleItem(int oleId, const QString &blockName)
{
    bool drawn = false;
    if (hasOleId(oleId)) {
        OleItem &item = m_items[oleId];
        PlotWindow *window = plotWindowOf(item);
        if (isUsable(window)) {
            item.checkExportOptions();
            QPicture picture;
            renderPlotToPicture(*window->plot(), picture, item.exportOptions);
            const QByteArray bytes = pictureToWindowsMetafile(picture);
            const int room = bytes.isEmpty() ? -1 : blockRoom(bytes.size(), 1.1);
            const int id = room < 0 ? -1 : m_blocks.createSharedFile(blockName, room);
            if (id != -1) {
                drawn = m_blocks.appendSharedFile(id, bytes.constData(), bytes.size()) == bytes.size();
                m_blocks.unmapSharedFile(id);
                if (!drawn)
                    m_blocks.closeSharedFile(m_blocks.sharedFileIndex(id));
            }
        }
    }
    // Also for an unknown item: the server waits for it, and hears whether
    // a picture is there (lParam 1: none).
    postToOleServer(OleProtocol::DrawDone, oleId, drawn ? 0 : 1);
}

void OleServer::saveOleItem(int oleId, const QString &blockName)
{
    if (!hasOleId(oleId))
        return;
    PlotWindow *window = plotWindowOf(m_items[oleId]);
    bool saved = false;
    if (!window) {
        tellUser(ItemWindowGoneMessage, appErrorText(ItemWindowGoneMessage));
    } else if (isUsable(window)) {
        window->oleSettings = m_items[oleId].exportOptions;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        const int written = writePlotDocument(out, window, PlotDocument::CurrentVersion, true);
        if (written == DocumentResult::Ok && out.status() == QDataStream::Ok) {
            const int room = blockRoom(bytes.size(), 1.2);
            const int id = room < 0 ? -1 : m_blocks.createSharedFile(blockName, room);
            saved = id != -1 && m_blocks.appendSharedFile(id, bytes.constData(), bytes.size()) == bytes.size();
            // Half a document is no save: the server hears of the failure
            // and keeps the Contents it has.
            if (id != -1 && !saved)
                m_blocks.closeSharedFile(m_blocks.sharedFileIndex(id));
            if (!saved)
                tellUser(SaveFailedMessage, appErrorText(SaveFailedMessage).arg(blockName));
        }
    }
    postToOleServer(OleProtocol::SaveDone, oleId, saved ? 0 : 1);
}

void OleServer::loadOleItem(int oleId, const QString &text)
{
    if (!hasOleId(oleId))
        return;
    OleItem &item = m_items[oleId];
    item.loaded = true;
    item.windowId = -1;
    const bool embedded = item.embedded;
    PlotWindow *window = nullptr;
    int result = DocumentResult::Ok;
    if (embedded) {
        const int id = m_blocks.openSharedFile(text);
        if (id == -1) {
            tellUser(ReadFailedMessage, appErrorText(ReadFailedMessage).arg(text));
        } else {
            // Both sides hold the block now: its name is needed no more.
            const int index = m_blocks.sharedFileIndex(id);
            if (index >= 0 && m_blocks.at(index).handle)
                (void)m_blocks.at(index).handle->unlinkName();
            const QByteArray bytes = m_blocks.readSharedFile(id);
            m_blocks.closeSharedFile(m_blocks.sharedFileIndex(id));
            if (!bytes.isEmpty())
                window = readPlotBytesWindow(bytes, result);
        }
    } else {
        // A path of the server's; only a file that is there is opened, by
        // the same reader as File > Open.
        const QString path = QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo file(path);
        if (file.isAbsolute() && file.isFile()) {
            bool report = true;
            window = readPlotDocumentWindow(file.absoluteFilePath(), report, result);
        }
    }
    if (window && hasOleId(oleId)) {
        OleItem &loaded = m_items[oleId];
        loaded.windowId = window->plotWindowId;
        loaded.exportOptions = window->oleSettings;
        loaded.checkExportOptions();
    }
    // lParam 1: nothing was loaded, which the server reports.
    postToOleServer(OleProtocol::LoadDone, oleId, window ? 0 : 1);
}

void OleServer::closeOleItem(int oleId)
{
    if (!hasOleId(oleId))
        return;
    const OleItem item = m_items.value(oleId);
    QPointer<PlotWindow> window = plotWindowOf(item);
    bool close = false;
    if (isUsable(window)) {
        if (item.linked) {
            close = item.loaded;
            if (window->modified) {
                // Back only into the file the item came from.
                const QString source = QString(item.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
                const bool sameFile = window->hasFile && window->canSaveInPlace
                    && QFileInfo(window->filePath).absoluteFilePath() == QFileInfo(source).absoluteFilePath();
                window->oleSettings = item.exportOptions;
                // A save that did not happen keeps the window: its changes
                // are nowhere else.
                if (!sameFile || window->doSave())
                    close = false;
            }
        } else {
            close = item.embedded;
        }
    }
    if (close && window && hasOleId(oleId)) {
        m_items[oleId].closing = true;
        window->closeWindow(WinSaveOption::CloseWithoutSaving);
    }
    takeOleItem(oleId);
}

void OleServer::copyItemDone(int oleId)
{
    if (oleId == m_copyOleId)
        m_copyDone = true;
    if (!hasOleId(oleId))
        return;
    m_copyDone = true;
    if (m_items[oleId].copyOnly)
        takeOleItem(oleId);
}

void OleServer::unknownRequest(const OlePipeRequest &request)
{
    // Answered with its error already. Logged once: a peer that sends
    // thousands gets no more log lines, and never a message box.
    if (m_unknownLogged)
        return;
    m_unknownLogged = true;
    qWarning("%s (further unknown requests are not logged)",
             qPrintable(appErrorText(UnknownRequestMessage).arg(request.message)));
}

void OleServer::tellUser(int number, const QString &text)
{
    // What the server's requests run into is the user's to know, but no
    // peer may open message boxes: a notice that replaces the last one,
    // logged once per kind.
    if (!m_toldNumbers.contains(number)) {
        m_toldNumbers.insert(number);
        qWarning("%s", qPrintable(text));
    }
    m_host.showNotice(text);
    emit userNotice(number, text);
}

// The server's window -------------------------------------------------------------

void OleServer::watchOleServer()
{
    if (m_serverWatch && m_serverWatch->isConnected())
        return;
    if (m_serverWatch) {
        m_serverWatch->disconnect(this);
        m_serverWatch->deleteLater();
    }
    // A connection of its own that stays open: the server's end closes with
    // its process, and the loss is known at once instead of at the next
    // request.
    m_serverWatch = m_transport->connectTo(OleProtocol::ServerWindowTitle, this);
    if (m_serverWatch)
        connect(m_serverWatch, &BridgeConnection::disconnected, this, &OleServer::oleServerLost);
}

void OleServer::oleServerLost()
{
    if (m_serverWatch) {
        m_serverWatch->disconnect(this);
        m_serverWatch->deleteLater();
        m_serverWatch = nullptr;
    }
    if (m_found && m_connected && !m_window->findWindow(OleProtocol::ServerWindowTitle))
        noteOleServerLost();
}

void OleServer::noteOleServerLost()
{
    m_found = m_connected = false;
    // A shut-down server was asked to go; a lost one was not.
    if (m_shutdown != NoShutdown)
        return;
    // Blocks kept for it would wait for a release that cannot come.
    while (m_blocks.count() > 0) {
        if (!m_blocks.closeSharedFile(m_blocks.count() - 1))
            break;
    }
    // Told once per loss, and started again by the next request that needs
    // it rather than asked about.
    m_restartOnNextRequest = true;
    tellUser(ServerLostNotice, OleServer::tr("ZPOleSrv, the embedding server, has ended. It starts again with the "
                                             "next embedded plot that needs it."));
}

bool OleServer::waitForOleServerWindow()
{
    QElapsedTimer clock;
    clock.start();
    while (!m_window->findWindow(OleProtocol::ServerWindowTitle)) {
        if (clock.elapsed() >= m_restartWaitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(ServerGoneCheckMs / 4, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

bool OleServer::findOleServerWindow(bool allowStart)
{
    if (m_window->findWindow(OleProtocol::ServerWindowTitle)) {
        m_found = m_connected = true;
        m_restartOnNextRequest = false;
        watchOleServer();
        return true;
    }
    // Gone since it was found, and its watch has not told yet.
    if (m_found && m_connected)
        noteOleServerLost();
    // The request after a loss starts the server again, and waits for it.
    const bool restart = m_restartOnNextRequest;
    m_restartOnNextRequest = false;
    if (!allowStart && !restart)
        return false;
    if (startOleServer()
        && (restart ? waitForOleServerWindow() : m_window->findWindow(OleProtocol::ServerWindowTitle))) {
        m_found = m_connected = true;
        watchOleServer();
        return true;
    }
    return false;
}

bool OleServer::oleServerAvailable(bool allowStart)
{
    return findOleServerWindow(allowStart);
}

bool OleServer::startOleServer()
{
    const QString path = QDir::toNativeSeparators(m_host.programFolder() + QLatin1Char('/') + ServerProgramName);
    if (m_transport->startProgram(path, QStringList()))
        return true;
    showErrorMessage(StartFailedMessage);
    return false;
}

bool OleServer::postToOleServer(qint32 message, qint32 wParam, qint32 lParam)
{
    if (!findOleServerWindow(false))
        return false;
    return m_window->post(OleProtocol::ServerWindowTitle, toServer(message, wParam, lParam));
}

// Plot windows --------------------------------------------------------------------

OleServer::WaitEnd OleServer::waitUntil(const std::function<bool()> &done, QEventLoop::ProcessEventsFlags flags,
                                        const std::function<bool()> &restart)
{
    QPointer<OleServer> self(this);
    QTimer limit;
    limit.setSingleShot(true);
    bool expired = false;
    connect(&limit, &QTimer::timeout, &limit, [&expired] { expired = true; });
    limit.start(m_waitMs);
    // A server that went answers nothing more: no wait for it runs its
    // whole time.
    bool serverGone = false;
    QTimer look;
    look.setInterval(ServerGoneCheckMs);
    connect(&look, &QTimer::timeout, &look, [self, &serverGone] {
        if (self)
            serverGone = !self->m_window->findWindow(OleProtocol::ServerWindowTitle);
    });
    look.start();
    for (;;) {
        if (!self)
            return WaitEnd::BridgeGone;
        if (done())
            return WaitEnd::Done;
        if (restart && restart())
            limit.start(m_waitMs);
        if (serverGone)
            return WaitEnd::ServerGone;
        if (expired)
            return WaitEnd::TimedOut;
        QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    }
}

void OleServer::registerOlePlot(int windowId, const QString &name, const ImageExportOptions &options, bool linked)
{
    if (m_copyWaiting || !oleServerAvailable(false))
        return;
    const quint16 atom = m_transport->addAtom(name);
    std::optional<qint32> oleId;
    if (findOleServerWindow(false))
        oleId = m_window->send(OleProtocol::ServerWindowTitle,
                               toServer(OleProtocol::RegisterPlot, atom, linked ? 0 : 1), SendLimitMs);
    // The server deletes the atom it reads (linked); one it did not read
    // goes here.
    if (atom && (!linked || !oleId))
        m_transport->deleteAtom(atom);
    if (!oleId || *oleId < 0) {
        // Nothing will come to wait for.
        showErrorMessage(TimedOutMessage);
        return;
    }
    if (!hasOleId(*oleId)) {
        OleItem item;
        item.windowId = windowId;
        item.exportOptions = options;
        item.copyOnly = true;
        insertOleItem(*oleId, item);
    }
    m_copyDone = false;
    m_copyOleId = *oleId;
    postToOleServer(OleProtocol::CopyItem, *oleId, 0);
    WaitEnd end;
    {
        const QScopedValueRollback<bool> waiting(m_copyWaiting, true);
        // An item that left (its window closed meanwhile) ends the wait.
        end = waitUntil([this] { return m_copyDone || !hasOleId(m_copyOleId); },
                        QEventLoop::ExcludeUserInputEvents);
    }
    if (end == WaitEnd::BridgeGone)
        return;
    m_copyOleId = -1;
    if (end != WaitEnd::Done) {
        showErrorMessage(TimedOutMessage);
        m_copyDone = true;
        // A copy item left behind would keep its window an item's window.
        if (hasOleId(*oleId) && m_items[*oleId].copyOnly)
            takeOleItem(*oleId);
    }
}

void OleServer::setOleItemExportOptions(int windowId, const ImageExportOptions &options)
{
    const int oleId = oleIdForWindow(windowId);
    if (oleId != -1)
        m_items[oleId].exportOptions = options;
}

void OleServer::notifyItemChanged(int windowId)
{
    const int oleId = oleIdForWindow(windowId);
    if (oleId != -1)
        postToOleServer(OleProtocol::ItemChanged, oleId, 0);
}

void OleServer::closeOlePlot(int oleId, bool update)
{
    if (oleId == -1 || m_closeWaits.contains(oleId))
        return;
    if (update)
        postToOleServer(OleProtocol::ItemChanged, oleId, 0);
    // Without the server no close comes back: the item closes here, as
    // the server's close would have closed it.
    if (!postToOleServer(OleProtocol::CloseItem, oleId, 0)) {
        closeOleItem(oleId);
        return;
    }
    WaitEnd end;
    {
        const WaitMark waiting(m_closeWaits, oleId);
        end = waitUntil([this, oleId] { return !hasOleId(oleId); }, QEventLoop::AllEvents);
    }
    if (end == WaitEnd::Done || end == WaitEnd::BridgeGone)
        return;
    // The loss of a server is asked about at the next lookup.
    if (end == WaitEnd::TimedOut)
        showErrorMessage(TimedOutMessage);
    closeOleItem(oleId);
}

void OleServer::closeUserRequestedPlot(int oleId, bool update)
{
    const OleItem *item = oleItem(oleId);
    if (!item)
        return;
    const int windowId = item->windowId;
    QPointer<OleServer> self(this);
    closeOlePlot(oleId, update);
    if (!self)
        return;
    // The user closed this window, which was hidden for the item's close.
    // Where the item's close kept it (a copy, a shown load) it is an
    // ordinary window now and closes as one; kept open, it shows again.
    AppShell *shell = appShell();
    WindowBase *window = shell ? shell->windowById(WindowKind::Plot, windowId) : nullptr;
    if (!window || isOleItemWindow(windowId) || window->isVisible())
        return;
    QPointer<WindowBase> guard(window);
    if (!window->closeWindow(WinSaveOption::AskWhenModified) && guard)
        m_host.showItemWindow(guard);
}

void OleServer::closeOlePlotWindow(int windowId, bool update)
{
    if (!oleServerAvailable(false))
        return;
    AppShell *shell = appShell();
    WindowBase *window = shell ? shell->windowById(WindowKind::Plot, windowId) : nullptr;
    if (!window)
        return;
    shell->hideWindow(window);
    closeOlePlot(oleIdForWindow(windowId), update);
}

int OleServer::requestOlePlotClose(int windowId, bool update)
{
    const int oleId = oleIdForWindow(windowId);
    if (oleId == -1)
        return -1;
    m_items[oleId].closing = true;
    auto *event = new OleEvent(OleEvent::OlePlotClose, oleId);
    event->update = update;
    QCoreApplication::postEvent(this, event, Qt::NormalEventPriority);
    return oleId;
}

void OleServer::closeOleItems()
{
    // Nothing to close: no lookup, and no question about a lost server.
    if (m_items.isEmpty())
        return;
    if (!oleServerAvailable(false)) {
        // No server to close them: the windows are ordinary ones again, so
        // that the quit can close them.
        m_items.clear();
        return;
    }
    QList<int> windows;
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it)
        windows.append(it->windowId);
    for (const int windowId : windows) {
        AppShell *shell = appShell();
        WindowBase *window = shell ? shell->windowById(WindowKind::Plot, windowId) : nullptr;
        if (!window)
            continue;
        const bool modified = window->modified;
        if (!oleServerAvailable(false))
            continue;
        shell->hideWindow(window);
        closeOlePlot(oleIdForWindow(windowId), modified);
    }
}

void OleServer::shutdownOleServer()
{
    if (m_shutdownWaiting || !m_window->findWindow(OleProtocol::ServerWindowTitle))
        return;
    postToOleServer(OleProtocol::Shutdown, 0, 0);
    m_shutdown = ShuttingDown;
    m_active = false;
    // A server that went without its report ends the wait too.
    WaitEnd end;
    {
        const QScopedValueRollback<bool> waiting(m_shutdownWaiting, true);
        end = waitUntil([this] { return m_shutdown == ShutdownReported; }, QEventLoop::AllEvents, [this] {
            if (!m_active)
                return false;
            m_active = false;
            return true;
        });
    }
    if (end == WaitEnd::TimedOut)
        showErrorMessage(TimedOutMessage);
}
