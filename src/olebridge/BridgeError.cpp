/*
 * Keeps one code per thread, 0 until that thread sets it.
 */
#include "olebridge/BridgeError.h"

namespace {
thread_local quint32 lastError = 0;
}

quint32 BridgeError::last() { return lastError; }

void BridgeError::set(quint32 code) { lastError = code; }
