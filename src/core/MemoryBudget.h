#pragma once

#include <QtGlobal>

// ErrorStrings 4, "Sorry, not enough memory to fully complete this
// operation.", which every command shows when an allocation fails.
constexpr int NotEnoughMemoryMessage = 4;

// What the program may still take, in bytes: the smaller of what the
// system has available (MemAvailable and free swap of /proc/meminfo) and
// what the address-space limit of the process (RLIMIT_AS) leaves above the
// space it maps now. The largest qint64 when neither is known.
qint64 memoryBudgetBytes();

// Whether bytes more fit in the budget with room to spare: a request may
// take at most three quarters of it, so that the window, its undo and the
// rest of the program keep working afterwards.
bool fitsMemoryBudget(qint64 bytes);
