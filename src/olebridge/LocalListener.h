#pragma once

#include "olebridge/BridgeListener.h"

#include <QList>

class LocalConnection;
class QLocalServer;

// A bridge listener on a local socket that only this user may open. Each
// connection is checked against the kernel's credentials of its peer; one
// of another user is closed before anyone reads from it.
class LocalListener : public BridgeListener
{
    Q_OBJECT
public:
    explicit LocalListener(QObject *parent);
    ~LocalListener() override;

    // Listens at the socket path; false when that fails.
    bool listen(const QString &socketPath);

    bool hasPendingConnections() const override;
    BridgeConnection *nextPendingConnection() override;

private:
    void acceptConnections();

    QLocalServer *m_server;
    QList<LocalConnection *> m_pending;
};
