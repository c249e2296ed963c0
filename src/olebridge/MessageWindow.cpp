/*
 * Carries messages between the windows of different processes and runs their handlers one at a
 * time. Outgoing messages go through outgoingLink, which reuses or opens a connection for a title,
 * and leave as frames from writeFrame. Incoming bytes are cut into frames by readLink: results go
 * into the link's table, where send looks for them, while posts and sends go into one queue. That
 * queue is emptied by dispatchQueued from the event loop or picked over by take and waitFor, and
 * m_waits keeps dispatch still during a wait. Links are known by id because a connection can
 * vanish during a call.
 */
#include "olebridge/MessageWindow.h"

#include "olebridge/BridgeConnection.h"
#include "olebridge/BridgeListener.h"
#include "olebridge/BridgeTransport.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

// A frame: magic, kind, target, message, wParam, lParam, sequence;
// little-endian.
constexpr quint32 FrameMagic = 0x4D57505Au;   // "ZPWM"
// Magic 4, kind 1 and five 32-bit values 20, so 25 bytes; frameBytes and readLink must keep the
// same order and widths.
constexpr int FrameBytes = 4 + 1 + 5 * 4;
enum FrameKind : quint8 { Post = 1, Send = 2, Result = 3 };

QByteArray frameBytes(quint8 kind, const BridgeMessage &m, quint32 sequence)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << FrameMagic << kind << m.target << m.message << m.wParam << m.lParam << sequence;
    return bytes;
}

} // namespace

MessageWindow::MessageWindow(BridgeTransport &transport, QObject *parent)
    : QObject(parent), m_transport(transport)
{
}

MessageWindow::~MessageWindow()
{
    for (auto it = m_links.begin(); it != m_links.end(); ++it) {
        if (it->connection) {
            // Deleting an open connection can signal a disconnect; dropLink would then erase from
            // the table being walked.
            it->connection->disconnect(this);
            delete it->connection.data();
        }
    }
}

bool MessageWindow::listen(const QString &title)
{
    if (m_listener)
        return false;
    m_listener = m_transport.listen(title, this);
    if (!m_listener)
        return false;
    m_title = title;
    connect(m_listener, &BridgeListener::newConnection, this, &MessageWindow::acceptLinks);
    acceptLinks();
    return true;
}

void MessageWindow::setHandler(qint32 window, Handler handler)
{
    m_handlers.insert(window, std::move(handler));
}

qint32 MessageWindow::addChildWindow(Handler handler)
{
    // Skips numbers that setHandler has already taken: with TopWindow + 1 in use, the first child
    // becomes TopWindow + 2.
    while (m_handlers.contains(m_nextChild) || m_nextChild <= BridgeMessage::TopWindow)
        m_nextChild = m_nextChild <= BridgeMessage::TopWindow ? BridgeMessage::TopWindow + 1 : m_nextChild + 1;
    const qint32 window = m_nextChild++;
    m_handlers.insert(window, std::move(handler));
    return window;
}

void MessageWindow::removeChildWindow(qint32 window)
{
    if (window != BridgeMessage::TopWindow)
        m_handlers.remove(window);
}

quint32 MessageWindow::addLink(BridgeConnection *connection, const QString &title)
{
    const quint32 id = m_nextLink++;
    connection->setParent(this);
    Link link;
    link.connection = connection;
    link.title = title;
    m_links.insert(id, link);
    // The lambdas look the link up by id, so a late signal for a dropped link finds nothing and
    // does no harm.
    connect(connection, &BridgeConnection::readyRead, this, [this, id] { readLink(id); });
    connect(connection, &BridgeConnection::disconnected, this, [this, id] { dropLink(id); });
    return id;
}

void MessageWindow::acceptLinks()
{
    while (BridgeConnection *connection = m_listener->nextPendingConnection()) {
        const quint32 id = addLink(connection, QString());
        // Bytes may have arrived before readyRead was connected, and no further signal is sure to
        // come for them.
        readLink(id);
    }
}

quint32 MessageWindow::outgoingLink(const QString &title)
{
    const auto found = m_outgoing.constFind(title);
    if (found != m_outgoing.constEnd()) {
        const quint32 id = *found;
        auto link = m_links.find(id);
        if (link != m_links.end() && link->connection) {
            // Notices a peer that has gone since the last look.
            link->connection->waitForReadyRead(0);
            // The wait may have run readLink or dropLink, so the old iterator can be stale.
            link = m_links.find(id);
            if (link != m_links.end() && link->connection && link->connection->isConnected())
                return id;
        }
        dropLink(id);
    }
    BridgeConnection *connection = m_transport.connectTo(title, this);
    if (!connection)
        return 0;
    const quint32 id = addLink(connection, title);
    m_outgoing.insert(title, id);
    return id;
}

void MessageWindow::dropLink(quint32 id)
{
    auto link = m_links.find(id);
    if (link == m_links.end())
        return;
    if (!link->title.isEmpty() && m_outgoing.value(link->title) == id)
        m_outgoing.remove(link->title);
    if (link->connection) {
        // Cut off first, so that abort cannot call back into dropLink; deleteLater because this
        // may run inside a signal of the same connection.
        link->connection->disconnect(this);
        link->connection->abort();
        link->connection->deleteLater();
    }
    m_links.erase(link);
    emit linkDropped();
}

void MessageWindow::readLink(quint32 id)
{
    auto link = m_links.find(id);
    if (link == m_links.end() || !link->connection)
        return;
    link->buffer.append(link->connection->readAll());
    // Handles whole frames and keeps the rest: with 60 bytes buffered, two frames are taken and 10
    // bytes wait for more.
    while (link->buffer.size() >= FrameBytes) {
        QDataStream in(link->buffer.left(FrameBytes));
        in.setByteOrder(QDataStream::LittleEndian);
        quint32 magic = 0, sequence = 0;
        quint8 kind = 0;
        BridgeMessage m;
        in >> magic >> kind >> m.target >> m.message >> m.wParam >> m.lParam >> sequence;
        link->buffer.remove(0, FrameBytes);
        if (magic != FrameMagic || (kind != Post && kind != Send && kind != Result)) {
            // Not a peer of ours: drop it, keep running.
            dropLink(id);
            return;
        }
        if (kind == Result) {
            // Only answers to sends of ours, and not without end: a peer
            // that floods results must not grow the table.
            if (sequence != 0 && sequence < m_nextSequence && link->results.size() < MaxKeptResults)
                link->results.insert(sequence, m.message);
            continue;
        }
        Received received;
        received.message = m;
        received.link = id;
        received.sent = kind == Send;
        received.sequence = sequence;
        enqueue(received);
        // enqueue emits a signal, and what it runs may drop this link or add others.
        link = m_links.find(id);
        if (link == m_links.end())
            return;
    }
}

void MessageWindow::enqueue(const Received &received)
{
    // A send dropped here gets no result, so its sender waits out its time.
    if (int(m_queue.size()) >= MaxQueued)
        return;
    m_queue.push_back(received);
    scheduleDispatch();
    emit messageQueued();
}

bool MessageWindow::writeFrame(quint32 id, quint8 kind, const BridgeMessage &message, quint32 sequence)
{
    const auto link = m_links.constFind(id);
    if (link == m_links.constEnd() || !link->connection)
        return false;
    return link->connection->write(frameBytes(kind, message, sequence));
}

bool MessageWindow::findWindow(const QString &title)
{
    return m_transport.isListening(title);
}

bool MessageWindow::post(const QString &title, const BridgeMessage &message)
{
    const quint32 link = outgoingLink(title);
    return link != 0 && writeFrame(link, Post, message, 0);
}

// Blocks without running the event loop: waitForReadyRead on the link emits readyRead, which runs
// readLink, which stores the result under the sequence. Posts and sends arriving meanwhile on that
// link are queued, not dispatched.
std::optional<qint32> MessageWindow::send(const QString &title, const BridgeMessage &message, int timeoutMs)
{
    const quint32 id = outgoingLink(title);
    const quint32 sequence = m_nextSequence++;
    if (id == 0 || !writeFrame(id, Send, message, sequence))
        return std::nullopt;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        auto link = m_links.find(id);
        if (link == m_links.end() || !link->connection)
            return std::nullopt;
        const auto result = link->results.find(sequence);
        if (result != link->results.end()) {
            const qint32 value = *result;
            link->results.erase(result);
            return value;
        }
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return std::nullopt;
        QPointer<BridgeConnection> connection = link->connection;
        // A false return may just be the timeout; the link is given up here only if the connection
        // has closed.
        if (!connection->waitForReadyRead(int(left)) && connection && !connection->isConnected())
            dropLink(id);
    }
}

bool MessageWindow::postBack(quint32 link, const BridgeMessage &message)
{
    return link != 0 && writeFrame(link, Post, message, 0);
}

bool MessageWindow::postToSelf(const BridgeMessage &message)
{
    if (int(m_queue.size()) >= MaxQueued)
        return false;
    Received received;
    received.message = message;
    enqueue(received);
    return true;
}

bool MessageWindow::take(qint32 number, Received *out)
{
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        // Messages to child windows are passed over even when the number matches.
        if (it->message.message == number && it->message.target == BridgeMessage::TopWindow) {
            if (out)
                *out = *it;
            m_queue.erase(it);
            return true;
        }
    }
    return false;
}

bool MessageWindow::waitFor(qint32 number, Received *out, int timeoutMs, int pollMs,
                            const std::function<bool()> &peerGone)
{
    bool found = false;
    {
        // A counter, because waits and Holds can nest; it must fall back before the check below
        // the block reschedules dispatch.
        QScopedValueRollback<int> waiting(m_waits, m_waits + 1);
        QElapsedTimer clock;
        clock.start();
        // A peer that went answers nothing: the wait ends as soon as one of
        // its links closes, or at the next look (each few polls).
        QElapsedTimer lastLook;
        lastLook.start();
        bool linkDropped = false;
        for (;;) {
            // Queue first, clock later: a message already there is taken even with a timeout of 0.
            if (take(number, out)) {
                found = true;
                break;
            }
            if (peerGone && (linkDropped || lastLook.elapsed() >= PeerLookMs)) {
                linkDropped = false;
                lastLook.restart();
                if (peerGone())
                    break;
            }
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                break;
            QEventLoop loop;
            // With 30 ms left and pollMs at 100 the loop sleeps at most 30 ms; pollMs at 0 becomes
            // 1, which avoids a busy loop.
            QTimer::singleShot(int(qMin<qint64>(left, qMax(1, pollMs))), &loop, &QEventLoop::quit);
            connect(this, &MessageWindow::messageQueued, &loop, &QEventLoop::quit);
            connect(this, &MessageWindow::linkDropped, &loop, [&loop, &linkDropped] {
                linkDropped = true;
                loop.quit();
            });
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // dispatchQueued gives up during a wait, so messages left over need a new call once the last
    // wait ends.
    if (m_waits == 0 && !m_queue.empty())
        scheduleDispatch();
    return found;
}

MessageWindow::Hold::Hold(MessageWindow &window) : m_window(&window)
{
    ++window.m_waits;
}

MessageWindow::Hold::~Hold()
{
    // A handler may have closed the window meanwhile.
    if (!m_window)
        return;
    --m_window->m_waits;
    if (m_window->m_waits == 0 && !m_window->m_queue.empty())
        m_window->scheduleDispatch();
}

void MessageWindow::scheduleDispatch()
{
    if (m_dispatchScheduled)
        return;
    m_dispatchScheduled = true;
    QMetaObject::invokeMethod(this, &MessageWindow::dispatchQueued, Qt::QueuedConnection);
}

MessageWindow::DispatchGuard::DispatchGuard(MessageWindow *window) : m_window(window)
{
    window->m_dispatching = true;
}

MessageWindow::DispatchGuard::~DispatchGuard()
{
    // A handler may have closed the window.
    if (m_window)
        m_window->m_dispatching = false;
}

void MessageWindow::dispatchQueued()
{
    // Cleared before the early return, or no later dispatch could be scheduled.
    m_dispatchScheduled = false;
    // A handler that runs an event loop can bring a nested call here; the outer loop goes on with
    // the queue afterwards.
    if (m_dispatching || m_waits > 0)
        return;
    const DispatchGuard dispatching(this);
    QPointer<MessageWindow> self(this);
    while (!m_queue.empty() && m_waits == 0) {
        // Copied and removed before the call, since the handler may take, queue or wait and so
        // change the queue.
        const Received received = m_queue.front();
        m_queue.pop_front();
        qint32 result = 0;
        const auto handler = m_handlers.constFind(received.message.target);
        if (handler != m_handlers.constEnd()) {
            const Handler call = *handler;   // the handler may remove its window
            result = call(received);
            if (!self)
                return;
        }
        // A window without a handler answers 0; the result travels in the message field, where
        // readLink picks it up.
        if (received.sent)
            writeFrame(received.link, Result, BridgeMessage{0, result, 0, 0}, received.sequence);
    }
}
