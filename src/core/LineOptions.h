#pragma once

// The escape state that one piece of a rich text line hands to the next.
// Every line starts with a fresh one.
class LineOptions
{
public:
    LineOptions() = default;
    LineOptions(const LineOptions &) = default;
    LineOptions &operator=(const LineOptions &) = default;
    virtual ~LineOptions();

    // 0 on the baseline. While drawing, the baseline offset in device units
    // (negative raises: superscript); while measuring, +1 for superscript
    // and -1 for subscript.
    double shift = 0;
    // Non-zero while the alternate font family is on.
    double alternate = 0;
};
