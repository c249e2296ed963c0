#pragma once

#include <QObject>

class BridgeConnection;

// Takes the connections that peers open to one name. Every connection it
// hands out has passed the transport's check of the peer.
class BridgeListener : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~BridgeListener() override;

    virtual bool hasPendingConnections() const = 0;
    // The next connection, parented to the listener; null when none waits.
    virtual BridgeConnection *nextPendingConnection() = 0;

signals:
    void newConnection();
};
