/*
 * Defines the listener interface's virtual destructor, which has nothing of its own to release.
 */
#include "olebridge/BridgeListener.h"

BridgeListener::~BridgeListener() = default;
