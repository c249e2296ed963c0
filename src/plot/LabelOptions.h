#pragma once

#include <QString>

// The text options of a plot: whether label text follows the variable
// colour, the rich-text script factors and the alternate font family.
// Stored inside the plot settings' text-options record.
class LabelOptions
{
public:
    // The defaults, with the family of font 4 of the application's font
    // table as the alternate family.
    LabelOptions();
    // The defaults with the given alternate family.
    explicit LabelOptions(const QString &alternateFamily);
    LabelOptions(const LabelOptions &) = default;
    LabelOptions &operator=(const LabelOptions &) = default;
    virtual ~LabelOptions();

    void resetToDefaults() { *this = LabelOptions(); }

    bool operator==(const LabelOptions &o) const;
    bool operator!=(const LabelOptions &o) const { return !(*this == o); }

    bool linkTextColor = true;   // label text takes the variable colour
    double superscriptOffset = 0.44;
    double subscriptOffset = 0.44;
    double scriptSize = 0.7;
    QString alternateFamily;     // the second family of the rich-text markup
};
