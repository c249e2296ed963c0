#pragma once

#include "olebridge/BridgeMessage.h"

#include <deque>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class BridgeConnection;
class BridgeListener;
class BridgeTransport;

// The windows of one process, as far as the bridge needs windows: a title
// under which other processes of the user find it, a queue of the messages
// posted or sent to it and its child windows, the handlers the queue is
// dispatched to, and waits that take the next message of one number out of
// the queue and leave the others.
//
// Messages travel on links (connections of the transport) as fixed frames
// of 25 bytes; a message remembers its link so that an answer can go back
// to the sender's windows. A send waits for the handler's 32-bit result.
// The queue is dispatched from the event loop, one message after another,
// never while a wait runs and never inside a handler.
class MessageWindow : public QObject
{
    Q_OBJECT
public:
    struct Received
    {
        BridgeMessage message;
        quint32 link = 0;       // 0: posted by this process to itself
        bool sent = false;
        quint32 sequence = 0;
    };
    // Answers a message; the result goes back to a sender that waits.
    using Handler = std::function<qint32(const Received &)>;

    // A process posts no more than this many messages into the queue; the
    // rest are dropped until it drains.
    static constexpr int MaxQueued = 10000;
    // Results kept per link for sends that wait (or waited) for them.
    static constexpr int MaxKeptResults = 256;

    explicit MessageWindow(BridgeTransport &transport, QObject *parent = nullptr);
    ~MessageWindow() override;

    // Becomes findable under the title; false when that is not possible.
    bool listen(const QString &title);
    bool isListening() const { return m_listener; }
    QString title() const { return m_title; }

    void setHandler(qint32 window, Handler handler);
    qint32 addChildWindow(Handler handler);
    void removeChildWindow(qint32 window);
    bool hasWindow(qint32 window) const { return m_handlers.contains(window); }

    // Whether a window of that title exists (a process of this user listens).
    bool findWindow(const QString &title);
    bool post(const QString &title, const BridgeMessage &message);
    // The handler's result; none when the window is missing or the result
    // did not come within the time.
    std::optional<qint32> send(const QString &title, const BridgeMessage &message, int timeoutMs);
    // Posts along the link that a message came on; false when it is gone.
    bool postBack(quint32 link, const BridgeMessage &message);
    bool postToSelf(const BridgeMessage &message);

    // Takes the first queued message of that number for the titled window.
    bool take(qint32 number, Received *out);
    // Takes it when it comes: looks every pollMs (and at every arrival) for
    // at most timeoutMs; false when it did not come. Nothing else is
    // dispatched meanwhile.
    // With peerGone, the wait also ends (false) once it answers true; it is
    // asked when a link closes and every PeerLookMs.
    bool waitFor(qint32 number, Received *out, int timeoutMs, int pollMs,
                 const std::function<bool()> &peerGone = std::function<bool()>());
    static constexpr int PeerLookMs = 500;
    int queuedCount() const { return int(m_queue.size()); }

    // Holds the queue for as long as it lives: nothing is dispatched, as in
    // a wait, so that the answers of a conversation stay queued between its
    // waits (a program that talks to its peer does nothing else meanwhile).
    class Hold
    {
    public:
        explicit Hold(MessageWindow &window);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        QPointer<MessageWindow> m_window;
    };

signals:
    void messageQueued();
    // A link closed (its peer went or closed it).
    void linkDropped();

private:
    struct Link
    {
        QPointer<BridgeConnection> connection;
        QByteArray buffer;
        QString title;   // of an outgoing link
        QHash<quint32, qint32> results;
    };

    // Marks the dispatch under way, for as long as the window lives.
    class DispatchGuard
    {
    public:
        explicit DispatchGuard(MessageWindow *window);
        ~DispatchGuard();

    private:
        QPointer<MessageWindow> m_window;
    };

    quint32 addLink(BridgeConnection *connection, const QString &title);
    quint32 outgoingLink(const QString &title);
    void acceptLinks();
    void readLink(quint32 id);
    void dropLink(quint32 id);
    bool writeFrame(quint32 link, quint8 kind, const BridgeMessage &message, quint32 sequence);
    void enqueue(const Received &received);
    void scheduleDispatch();
    void dispatchQueued();

    BridgeTransport &m_transport;
    BridgeListener *m_listener = nullptr;
    QString m_title;
    QHash<qint32, Handler> m_handlers;
    qint32 m_nextChild = BridgeMessage::TopWindow + 1;
    QHash<quint32, Link> m_links;
    QHash<QString, quint32> m_outgoing;
    quint32 m_nextLink = 1;
    quint32 m_nextSequence = 1;
    std::deque<Received> m_queue;
    int m_waits = 0;
    bool m_dispatching = false;
    bool m_dispatchScheduled = false;
};
