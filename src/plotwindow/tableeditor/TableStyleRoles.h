#pragma once

#include <Qt>

// The item data roles that carry a table editor cell's style, one per
// field of ZPTableCellStyle. AllStyleRoles stands for the eleven together
// where a caller sets or copies a whole style.
enum TableStyleRole : int {
    AllStyleRoles = Qt::UserRole,
    FontFamilyRole = Qt::UserRole + 1,          // QString
    FontSizeRole = Qt::UserRole + 2,            // int, points
    StyleBitsRole = Qt::UserRole + 3,           // 1 bold, 2 italic, 4 underline, 8 overline, 0x10 strike-out
    TextColorRole = Qt::UserRole + 4,           // palette index
    AlignmentRole = Qt::UserRole + 5,           // 1 left, 2 right, 3 centre
    BackgroundPatternRole = Qt::UserRole + 6,   // 1 none, 2 erase, 3-7 10% to 100%
    BackgroundColorRole = Qt::UserRole + 7,     // palette index
    HorizontalLineStyleRole = Qt::UserRole + 8, // bottom line, 1-8
    HorizontalLineColorRole = Qt::UserRole + 9,
    VerticalLineStyleRole = Qt::UserRole + 10,  // right line, 1-8
    VerticalLineColorRole = Qt::UserRole + 11,
    FirstStyleRole = FontFamilyRole,
    LastStyleRole = VerticalLineColorRole,
};
