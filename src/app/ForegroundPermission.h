#pragma once

#include <QtGlobal>

// Lets the process with that id bring its window to the front. On this
// system the window manager decides which window comes forward, and any
// client may ask, so there is nothing to grant; a second start calls this
// for the running program all the same before it hands its arguments over.
void allowForegroundActivation(qint64 processId);
