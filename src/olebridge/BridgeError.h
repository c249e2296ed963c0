#pragma once

#include <QtGlobal>

// The bridge's last-error value, one per thread: the shared-block table
// sets its own codes here, the transport the system's errno where a system
// call failed.
class BridgeError
{
public:
    static quint32 last();
    static void set(quint32 code);
};
