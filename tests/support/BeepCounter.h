#pragma once

#include "core/AppServices.h"

// Counts the application's beeps while it lives.
struct BeepCounter
{
    BeepCounter()
    {
        setAppBeepHook([this] { ++count; });
    }
    ~BeepCounter() { setAppBeepHook({}); }
    int count = 0;
};
