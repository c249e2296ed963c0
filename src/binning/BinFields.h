#pragma once

#include <QString>

// What the three fields of the Bin Data dialog ask for. A field that is
// empty, starts with the letter a (a, A, auto, Any) or cannot be read
// asks for the automatic choice; nothing is ever reported.
struct BinFields
{
    // Stands in for the ends of an automatic range.
    static constexpr double NoMinimum = 1.79e308;
    static constexpr double NoMaximum = -1.79e308;

    // The count is a base-10 integer of at least 1; any other text is
    // automatic.
    int count = 0;
    bool automaticCount = true;
    // A typed range holds only when both ends are finite numbers with the
    // minimum below the maximum; otherwise the range is automatic and its
    // ends are NoMinimum and NoMaximum.
    double minimum = NoMinimum;
    double maximum = NoMaximum;
    bool automaticRange = true;

    // The maximum field is not read when the minimum one is automatic.
    static BinFields read(const QString &countText, const QString &minimumText, const QString &maximumText);
    // Empty, or a first character whose lower case is a.
    static bool asksAutomatic(const QString &text);
};
