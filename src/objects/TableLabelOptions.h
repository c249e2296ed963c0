#pragma once

#include <QString>

// The text settings a table takes from its plot's label options, so that
// cell texts measure and draw like the plot's other labels: the
// superscript and subscript offsets and the script size (factors of the
// font size) and the family that backslash f switches to.
struct TableLabelOptions
{
    virtual ~TableLabelOptions() = default;

    double superscriptOffset = 0.44;
    double subscriptOffset = 0.44;
    double scriptSize = 0.77;
    QString secondFamily;

    bool operator==(const TableLabelOptions &o) const
    {
        return superscriptOffset == o.superscriptOffset && subscriptOffset == o.subscriptOffset
               && scriptSize == o.scriptSize && secondFamily == o.secondFamily;
    }
    bool operator!=(const TableLabelOptions &o) const { return !(*this == o); }
};
