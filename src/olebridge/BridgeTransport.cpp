/*
 * Tests a name by really connecting to it and dropping the connection at once, so the listener may
 * notice a short-lived peer.
 */
#include "olebridge/BridgeTransport.h"

#include "olebridge/BridgeConnection.h"

BridgeTransport::~BridgeTransport() = default;

bool BridgeTransport::isListening(const QString &name)
{
    std::unique_ptr<BridgeConnection> probe(connectTo(name, nullptr));
    if (!probe)
        return false;
    probe->abort();
    return true;
}
