#pragma once

// The four choices of Slice Data, remembered between uses (the
// application keeps them as its slice option flags, in this order).
struct SliceOptions
{
    bool showSummary = true;
    bool autoSize = true;
    bool minimizeEmptyColumns = true;
    bool useFactorNames = true;
};
