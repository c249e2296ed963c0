/*
 * Defines the connection interface's virtual destructor, which has nothing of its own to release.
 */
#include "olebridge/BridgeConnection.h"

BridgeConnection::~BridgeConnection() = default;
