#pragma once

#include <QtGlobal>

// One window message of the bridge: the window it is for (a handle of the
// receiving process; TopWindow is its titled window) and three 32-bit
// numbers.
struct BridgeMessage
{
    static constexpr qint32 TopWindow = 1;

    qint32 target = TopWindow;
    qint32 message = 0;
    qint32 wParam = 0;
    qint32 lParam = 0;

    bool operator==(const BridgeMessage &o) const
    {
        return target == o.target && message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};
