/*
 * Takes the messages that reach the server's top window and turns them into work on documents, the
 * clipboard or the DDE relays. One switch picks the handler by message number; documents are then
 * looked up by OLE id in the application, which owns them. Relays belong to the frame: the list
 * holds those in service, and QObject parentage holds those whose deletion is still pending.
 * Closing runs once and ends with the signal that the application passes on.
 */
#include "olesrv/MainFrame.h"

#include "olebridge/BridgeTransport.h"
#include "olebridge/OleProtocol.h"
#include "olesrv/CZPDDEWND.h"
#include "olesrv/ServerApp.h"
#include "olesrv/ServerDoc.h"
#include "olesrv/ServerItem.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>

using namespace OleProtocol;

MainFrame::MainFrame(ServerApp &app, BridgeTransport &transport) : m_app(app), m_window(transport)
{
    m_window.setHandler(BridgeMessage::TopWindow, [this](const MessageWindow::Received &r) { return handle(r); });
}

MainFrame::~MainFrame()
{
    // Before the window they live in goes, also those already on their
    // way out.
    m_relays.clear();
    // As children they would otherwise be deleted by the QObject base, which runs only after
    // m_window is destroyed.
    qDeleteAll(findChildren<CZPDDEWND *>(QString(), Qt::FindDirectChildrenOnly));
}

bool MainFrame::create()
{
    return m_window.listen(ServerWindowTitle);
}

QString MainFrame::title() const
{
    return ServerWindowTitle;
}

QString MainFrame::metafileMimeType()
{
    return QStringLiteral("image/x-wmf");
}

QString MainFrame::contentsMimeType()
{
    return QStringLiteral("application/x-corvalumetry-embedded-plot");
}

qint32 MainFrame::handle(const MessageWindow::Received &received)
{
    const BridgeMessage &m = received.message;
    switch (m.message) {
    case RegisterPlot:
        return registerPlotDocument(m.wParam, m.lParam);
    case CopyItem:
        copyItemToClipboard(m.wParam);
        return 0;
    case ItemChanged:
        notifyDocumentChanged(m.wParam);
        return 0;
    case Shutdown:
        shutDown();
        return 0;
    case CloseItem:
        closeItemDocument(m.wParam);
        return 0;
    case CZPDDEWND::Open:
        openRelay(m.wParam, m.lParam, received.link);
        return 0;
    case CZPDDEWND::Close:
        if (CZPDDEWND *relay = relayById(m.wParam))
            m_window.postToSelf(BridgeMessage{relay->window(), CZPDDEWND::Close, m.wParam, m.lParam});
        return 0;
    // Unlike Shutdown, this closes within the message and leaves shutdownRequested as it is, the
    // flag without which the application sends no ShutdownDone at its end.
    case CZPDDEWND::Quit:
        endAllRelays();
        close();
        return 1;
    default:
        // Answers nobody waits for any more, and numbers of no one's.
        return 0;
    }
}

int MainFrame::registerPlotDocument(qint32 atom, qint32 ignoreName)
{
    QString name;
    // Atoms are 16 bits wide: without the range check 0x10001 would be cast to 1, and another atom
    // would be read and deleted.
    if (ignoreName == 0 && atom > 0 && atom <= 0xFFFF) {
        name = m_app.transport().atomText(quint16(atom)).value_or(QString()).left(AtomBufferUnits);
        m_app.transport().deleteAtom(quint16(atom));
    }
    // The lookup ignores case, and an empty name finds nothing, so a nameless plot gets a new
    // document each time.
    const int known = m_app.findOleIdByName(name);
    if (known != -1) {
        if (ServerDoc *document = m_app.documentByOleId(known)) {
            document->embedded = true;
            return known;
        }
    }
    ServerDoc *document = m_app.newDocument();
    document->embedded = true;
    document->title = QStringLiteral("title");
    if (!name.isEmpty())
        document->pathName = name;
    document->addItem(QStringLiteral("item"));
    // An id that has a name but no document also ends up here; allocate returns that same slot
    // when the name matches exactly.
    if (m_app.allocateOleId(name, document, false) == -1) {
        // No id left: a document nobody can name would only stay behind.
        m_app.closeDocument(document);
        return -1;
    }
    document->registered = true;
    return document->oleId;
}

void MainFrame::copyDocumentToClipboard(ServerDoc &document)
{
    ServerItem *item = document.firstItem();
    if (!item)
        item = document.addItem();
    // The copy with a link: the extent and the picture, then the data.
    QSize extent;
    item->onGetExtent(ServerItem::Aspect::Content, extent);
    DrawingContext drawing;
    QSize drawn;
    item->onDraw(drawing, drawn);
    const QByteArray contents = item->serialize().value_or(QByteArray());
    auto *data = new QMimeData;
    if (!drawing.metafile.isEmpty())
        data->setData(metafileMimeType(), drawing.metafile);
    if (!contents.isEmpty())
        data->setData(contentsMimeType(), contents);
    // Only an absolute path becomes a link; a plain name such as Plot1 adds no URL.
    if (!document.pathName.isEmpty() && document.pathName.startsWith(QLatin1Char('/')))
        data->setUrls({QUrl::fromLocalFile(document.pathName)});
    m_app.putOnClipboard(data);
}

void MainFrame::copyItemToClipboard(int oleId)
{
    ServerDoc *document = m_app.documentByOleId(oleId);
    if (!document)
        return;
    copyDocumentToClipboard(*document);
    // hasDocument compares addresses only, so it must come before the pointer is read. The close
    // is posted, not called, so that the document keeps its id until this handler is done.
    if (m_app.hasDocument(document) && document->registered)
        m_window.postToSelf(BridgeMessage{BridgeMessage::TopWindow, CloseItem, oleId, 0});
    const MessageWindow::Hold talking(m_window);
    if (m_app.findMainProgram())
        m_app.sendPipeMessage(CopyItemDone, oleId, 0);
}

void MainFrame::notifyDocumentChanged(int oleId)
{
    if (ServerDoc *document = m_app.documentByOleId(oleId))
        document->notifyChanged();
}

void MainFrame::closeItemDocument(int oleId)
{
    if (ServerDoc *document = m_app.documentByOleId(oleId))
        m_app.closeDocument(document);
}

void MainFrame::openRelay(qint32 relayId, qint32 notifyWindow, quint32 link)
{
    CZPDDEWND *relay = nullptr;
    if (int(m_relays.size()) < MaxRelays) {
        relay = new CZPDDEWND(m_window, m_app.transport(), m_app.ddeLink(), relayId, notifyWindow, link, this);
        connect(relay, &CZPDDEWND::finished, this, &MainFrame::removeRelay);
        m_relays.push_back(relay);
    }
    // Posted in either case: with 256 relays open, the next requester gets window 0 in place of a
    // relay's.
    m_window.postBack(link, BridgeMessage{notifyWindow, CZPDDEWND::Window, relayId, relay ? relay->window() : 0});
}

CZPDDEWND *MainFrame::relayById(qint32 relayId) const
{
    for (CZPDDEWND *relay : m_relays) {
        if (relay->relayId() == relayId)
            return relay;
    }
    return nullptr;
}

void MainFrame::removeRelay(CZPDDEWND *relay)
{
    const auto found = std::find(m_relays.begin(), m_relays.end(), relay);
    // Already taken out of the list, as during endAllRelays, which schedules the deletion itself.
    if (found == m_relays.end())
        return;
    m_relays.erase(found);
    // It may be inside one of its own handlers.
    relay->deleteLater();
}

void MainFrame::endAllRelays()
{
    std::vector<CZPDDEWND *> ending;
    // Emptied first, so that a relay reporting finished while it ends cannot erase from the vector
    // being walked.
    ending.swap(m_relays);
    for (CZPDDEWND *relay : ending) {
        relay->endConversation();
        relay->deleteLater();
    }
}

void MainFrame::shutDown()
{
    // Read by the application's destructor, which then sends ShutdownDone if the main program
    // still listens.
    m_app.shutdownRequested = true;
    endAllRelays();
    // As a posted close: after the message at hand.
    QMetaObject::invokeMethod(this, &MainFrame::close, Qt::QueuedConnection);
}

void MainFrame::command(int number)
{
    if (number == TestOpenCommand)
        m_app.startMainProgram(QString(), false);
}

void MainFrame::close()
{
    if (m_closed)
        return;
    // Set before the documents close, so that a close arriving meanwhile returns at once and
    // closed is emitted only once.
    m_closed = true;
    m_app.closeAllDocuments();
    emit closed();
}
