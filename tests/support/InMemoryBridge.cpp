#include "support/InMemoryBridge.h"

#include <cstring>

#include "olebridge/BridgeConnection.h"
#include "olebridge/BridgeError.h"
#include "olebridge/BridgeListener.h"
#include "olebridge/OleProtocol.h"
#include "olebridge/SharedBlock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QScopedValueRollback>
#include <QTimer>

#include <cerrno>

namespace {

// One end of a connection in memory. What one end writes is appended to
// the other's buffer and announced from the event loop.
class MemoryConnection : public BridgeConnection
{
public:
    using BridgeConnection::BridgeConnection;
    ~MemoryConnection() override { closeEnd(); }

    static void pair(MemoryConnection *a, MemoryConnection *b)
    {
        a->m_peer = b;
        b->m_peer = a;
        a->m_open = b->m_open = true;
    }

    qint64 bytesAvailable() const override { return m_incoming.size(); }
    QByteArray read(qint64 maxBytes) override
    {
        const QByteArray bytes = m_incoming.left(int(qMax<qint64>(0, maxBytes)));
        m_incoming.remove(0, bytes.size());
        return bytes;
    }
    bool write(const QByteArray &bytes) override
    {
        if (!m_open || !m_peer)
            return false;
        m_peer->receive(bytes);
        return true;
    }
    bool waitForReadyRead(int timeoutMs) override
    {
        QElapsedTimer clock;
        clock.start();
        // Bytes that came meanwhile may have been read already, by the
        // announcement the loop ran.
        const quint64 before = m_arrivals;
        while (m_incoming.isEmpty() && m_open && m_arrivals == before) {
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                return false;
            // The loop ends at the next arrival or close, or at the time.
            QEventLoop loop;
            const QScopedValueRollback<QEventLoop *> waiting(m_waitLoop, &loop);
            QTimer::singleShot(int(left), &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        if (!m_incoming.isEmpty()) {
            m_announced = false;
            emit readyRead();
            return true;
        }
        return m_arrivals != before;
    }
    bool waitForBytesWritten(int) override { return m_open; }
    bool isConnected() const override { return m_open; }
    void disconnectFromPeer() override { closeEnd(); }
    void abort() override { closeEnd(); }

private:
    void receive(const QByteArray &bytes)
    {
        ++m_arrivals;
        m_incoming.append(bytes);
        if (m_waitLoop)
            m_waitLoop->quit();
        if (m_announced)
            return;
        m_announced = true;
        QPointer<MemoryConnection> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_announced) {
                self->m_announced = false;
                if (!self->m_incoming.isEmpty())
                    emit self->readyRead();
            }
        });
    }
    void peerClosed()
    {
        m_peer = nullptr;
        if (!m_open)
            return;
        m_open = false;
        if (m_waitLoop)
            m_waitLoop->quit();
        QPointer<MemoryConnection> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                emit self->disconnected();
        });
    }
    void closeEnd()
    {
        m_open = false;
        if (m_peer) {
            MemoryConnection *peer = m_peer;
            m_peer = nullptr;
            peer->peerClosed();
        }
    }

    MemoryConnection *m_peer = nullptr;
    QByteArray m_incoming;
    bool m_open = false;
    bool m_announced = false;
    quint64 m_arrivals = 0;
    QEventLoop *m_waitLoop = nullptr;
};

class MemoryListener : public BridgeListener
{
public:
    using BridgeListener::BridgeListener;

    void arrive(MemoryConnection *connection)
    {
        connection->setParent(this);
        m_pending.append(connection);
        QPointer<MemoryListener> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                emit self->newConnection();
        });
    }
    bool hasPendingConnections() const override { return !m_pending.isEmpty(); }
    BridgeConnection *nextPendingConnection() override
    {
        while (!m_pending.isEmpty()) {
            QPointer<MemoryConnection> next = m_pending.takeFirst();
            if (next)
                return next;
        }
        return nullptr;
    }

private:
    QList<QPointer<MemoryConnection>> m_pending;
};

class MemoryBlock : public SharedBlock
{
public:
    MemoryBlock(InMemoryBridgeHub &hub, const QString &name, std::shared_ptr<InMemoryBridgeHub::Block> block)
        : m_hub(hub), m_name(name), m_block(std::move(block))
    {
        ++m_block->holders;
    }
    ~MemoryBlock() override { (void)close(); }

    QString name() const override { return m_name; }
    qint64 size() const override { return m_block ? m_block->bytes.size() : 0; }
    char *map() override
    {
        if (!m_block || m_block->bytes.isEmpty())
            return nullptr;
        m_view = m_block->bytes.data();
        return m_view;
    }
    char *view() const override { return m_view; }
    bool unmap() override
    {
        const bool mapped = m_view;
        m_view = nullptr;
        return mapped;
    }
    bool close() override
    {
        if (!m_block)
            return false;
        m_view = nullptr;
        if (--m_block->holders == 0 && m_hub.blocks.value(m_name) == m_block)
            m_hub.blocks.remove(m_name);
        m_block.reset();
        return true;
    }
    bool isOpen() const override { return bool(m_block); }
    bool heldElsewhere() const override { return m_block && m_block->holders > 1; }
    // As the system's blocks are read and written: through the handle,
    // with no view, within the block's size at the moment.
    bool write(qint64 offset, const char *bytes, qint64 count) override
    {
        if (!m_block || offset < 0 || count < 0 || offset > size() - count)
            return false;
        std::memcpy(m_block->bytes.data() + offset, bytes, size_t(count));
        return true;
    }
    bool read(qint64 offset, char *bytes, qint64 count) const override
    {
        if (!m_block || offset < 0 || count < 0 || offset > size() - count)
            return false;
        std::memcpy(bytes, m_block->bytes.constData() + offset, size_t(count));
        return true;
    }

private:
    InMemoryBridgeHub &m_hub;
    QString m_name;
    std::shared_ptr<InMemoryBridgeHub::Block> m_block;
    char *m_view = nullptr;
};

} // namespace

void InMemoryBridgeHub::putBlock(const QString &name, const QByteArray &bytes)
{
    auto block = std::make_shared<Block>();
    block->bytes = bytes;
    block->holders = 1;
    blocks.insert(name, block);
    m_kept.insert(name, block);
}

void InMemoryBridgeHub::releaseBlock(const QString &name)
{
    const auto block = m_kept.take(name);
    if (block && --block->holders == 0 && blocks.value(name) == block)
        blocks.remove(name);
}

BridgeListener *InMemoryBridgeTransport::listen(const QString &name, QObject *parent)
{
    if (name.isEmpty() || m_hub.listeners.value(name))
        return nullptr;
    auto *listener = new MemoryListener(parent);
    m_hub.listeners.insert(name, listener);
    return listener;
}

BridgeConnection *InMemoryBridgeTransport::connectTo(const QString &name, QObject *parent)
{
    auto *listener = static_cast<MemoryListener *>(m_hub.listeners.value(name).data());
    if (!listener)
        return nullptr;
    auto *mine = new MemoryConnection(parent);
    auto *theirs = new MemoryConnection(nullptr);
    MemoryConnection::pair(mine, theirs);
    listener->arrive(theirs);
    return mine;
}

quint16 InMemoryBridgeTransport::addAtom(const QString &text)
{
    if (text.isEmpty() || text.size() > OleProtocol::AtomMaxUnits)
        return 0;
    for (auto it = m_hub.atoms.begin(); it != m_hub.atoms.end(); ++it) {
        if (it->text == text) {
            ++it->count;
            return it.key();
        }
    }
    for (quint32 atom = 0xC000; atom <= 0xFFFF; ++atom) {
        if (!m_hub.atoms.contains(quint16(atom))) {
            m_hub.atoms.insert(quint16(atom), InMemoryBridgeHub::Atom{text, 1});
            return quint16(atom);
        }
    }
    return 0;
}

std::optional<QString> InMemoryBridgeTransport::atomText(quint16 atom)
{
    const auto it = m_hub.atoms.constFind(atom);
    if (it == m_hub.atoms.constEnd())
        return std::nullopt;
    return it->text;
}

bool InMemoryBridgeTransport::deleteAtom(quint16 atom)
{
    const auto it = m_hub.atoms.find(atom);
    if (it == m_hub.atoms.end())
        return false;
    if (--it->count == 0)
        m_hub.atoms.erase(it);
    return true;
}

std::unique_ptr<SharedBlock> InMemoryBridgeTransport::createBlock(const QString &name, qint64 size)
{
    if (name.isEmpty() || size < 0 || size > (qint64(1) << 31)) {
        BridgeError::set(EINVAL);
        return nullptr;
    }
    if (m_hub.blocks.contains(name)) {
        BridgeError::set(EEXIST);
        return nullptr;
    }
    auto block = std::make_shared<InMemoryBridgeHub::Block>();
    block->bytes = QByteArray(int(size), '\0');
    m_hub.blocks.insert(name, block);
    return std::make_unique<MemoryBlock>(m_hub, name, block);
}

std::unique_ptr<SharedBlock> InMemoryBridgeTransport::openBlock(const QString &name)
{
    const auto block = m_hub.blocks.value(name);
    if (!block) {
        BridgeError::set(ENOENT);
        return nullptr;
    }
    return std::make_unique<MemoryBlock>(m_hub, name, block);
}

bool InMemoryBridgeTransport::startProgram(const QString &path, const QStringList &arguments)
{
    m_hub.starts.append(InMemoryBridgeHub::Start{path, arguments});
    if (m_hub.startSucceeds && m_hub.onStart)
        m_hub.onStart(m_hub.starts.last());
    return m_hub.startSucceeds;
}
