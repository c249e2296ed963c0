#pragma once

#include "olebridge/BridgeTransport.h"

#include <QByteArray>

// The bridge's transport on this system: named connections are local
// sockets in the bridge's private folder, atoms are files in a folder of
// it, and shared blocks are POSIX shared memory under names private to
// this user and this folder.
class LocalBridgeTransport : public BridgeTransport
{
public:
    // The folder is checked again before every use; an unsafe or missing
    // one makes every listen and connect fail.
    explicit LocalBridgeTransport(const QString &folder);
    // On the bridge's own folder (PrivateFolder::bridgeFolder).
    LocalBridgeTransport();

    QString folder() const { return m_folder; }
    // The path of a name's socket.
    QString socketPath(const QString &name) const;
    // The system-wide name of a shared block (what shm_open sees): the
    // user, the session's secret key and the name; empty without a key.
    QByteArray blockSystemName(const QString &name) const;
    // The key of the folder's session: 32 hexadecimal digits from the
    // system's random source, kept in the folder (made on first use).
    static QByteArray readOrMakeBlockKey(const QString &folder);
    static constexpr int BlockKeyChars = 32;
    // Removes this user's blocks (of any session) that no live process
    // holds and that are at least that old; how many went. Run at start-up.
    static int removeStaleBlocks(qint64 minimumAgeSeconds = DefaultStaleBlockSeconds);
    static constexpr qint64 DefaultStaleBlockSeconds = 60;
    // How long a connect may take before it counts as failed.
    void setConnectTimeLimit(int ms) { m_connectMs = ms; }

    BridgeListener *listen(const QString &name, QObject *parent) override;
    BridgeConnection *connectTo(const QString &name, QObject *parent) override;
    quint16 addAtom(const QString &text) override;
    std::optional<QString> atomText(quint16 atom) override;
    bool deleteAtom(quint16 atom) override;
    std::unique_ptr<SharedBlock> createBlock(const QString &name, qint64 size) override;
    std::unique_ptr<SharedBlock> openBlock(const QString &name) override;
    bool startProgram(const QString &path, const QStringList &arguments) override;

private:
    bool usable() const;
    QByteArray blockPrefix() const;
    static bool isPlainName(const QString &name);

    QString m_folder;
    int m_connectMs = 2000;
    mutable QByteArray m_blockKey;
};
