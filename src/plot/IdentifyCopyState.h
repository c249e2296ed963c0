#pragma once

// Whether an identify copy may extend the text on the clipboard. Set for
// the program run from start-up until the first identify copy, so that a
// clipboard left by an earlier run is replaced, never extended. The
// application may lend its record (AppRecord); the plots read it.
struct IdentifyCopyState
{
    bool identifyAppendBlocked = true;
};
