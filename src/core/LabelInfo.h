#pragma once

// Vertical metrics of a measured rich text label, in device units. After a
// whole label is measured, ascent and leading are the first line's and
// descent holds the first line's descent plus the full heights of all
// further lines, so lineHeight() is the label's height.
class LabelInfo
{
public:
    LabelInfo() = default;
    LabelInfo(double ascent_, double descent_, double leading_)
        : ascent(ascent_), descent(descent_), leading(leading_)
    {
    }
    LabelInfo(const LabelInfo &) = default;
    LabelInfo &operator=(const LabelInfo &) = default;
    virtual ~LabelInfo();

    double lineHeight() const { return ascent + descent + leading; }
    double ascentPlusDescent() const { return ascent + descent; }

    double ascent = 0;
    double descent = 0;
    double leading = 0;
};
