#pragma once

#include <QApplication>
#include <QByteArray>
#include <QHash>
#include <QPointer>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One primary instance per user. A later start finds the primary through a
// lock file and a local socket in the user's runtime folder (private to the
// user), tells it that it started and can send it one byte message.
class SingleApplication : public QApplication
{
    Q_OBJECT
public:
    enum class Mode {
        SingleInstance,   // the program: take part in the hand-over
        Standalone        // tests and tools: always primary, no lock, no socket
    };

    // Largest message a secondary may send; a longer frame drops the peer.
    static constexpr quint32 MaxMessageBytes = 4u * 1024u * 1024u;

    SingleApplication(int &argc, char **argv, Mode mode = Mode::SingleInstance, int timeoutMs = 1000);
    ~SingleApplication() override;

    bool isPrimary() const { return !m_secondary; }
    bool isSecondary() const { return m_secondary; }
    // The primary's process id (this process's own in the primary); 0 unknown.
    qint64 primaryPid() const { return m_primaryPid; }
    // Sends bytes to the primary; false when this is not a secondary or the
    // bytes could not be written within the time-out.
    bool sendMessage(const QByteArray &message, int timeoutMs = 100);

    // The folder that holds the lock and the socket: the user's private
    // runtime folder; empty when it is not safe to use, and then every
    // start runs as a primary of its own.
    static QString instanceFolder();

signals:
    void instanceStarted();
    void receivedMessage(quint32 instanceId, QByteArray message);

private:
    void becomePrimary();
    bool connectToPrimary(int timeoutMs);
    void acceptConnection();
    void readFrames(QLocalSocket *socket);

    Mode m_mode;
    bool m_secondary = false;
    qint64 m_primaryPid = 0;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QLocalSocket *m_toPrimary = nullptr;
    quint32 m_nextInstanceId = 1;
    struct Peer
    {
        quint32 id = 0;
        QByteArray buffer;
    };
    QHash<QLocalSocket *, Peer> m_peers;
};
