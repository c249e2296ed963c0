#pragma once

#include <QString>
#include <QStringList>

class QMenu;

// Builders of the style pop-up menus. Each appends to the given menu; every
// entry is a QAction whose data is the int value it stands for, checkable
// unless noted. Checking is not exclusive: the builder checks exactly the
// entries that match. An entry with data -1 asks the caller to open its
// custom-value dialog.

// 800 % down to 25 %; the entry of the current percentage checked.
void fillScaleMenu(QMenu *menu, int currentPercent);

// Marker sizes 0-30, a separator, the custom size, then "Other..." (-1,
// not checkable). A size outside the list shows, checked, as the custom
// entry; otherwise the custom entry offers the application's custom marker
// size. -1 checks nothing.
void fillMarkerSizeMenu(QMenu *menu, int currentSize);
// The same for font sizes 8-32 with "More..." and the custom font size.
void fillFontSizeMenu(QMenu *menu, int currentSize);

// Plain (0), Bold (1), Italic (2), Underline (4), Overline (8),
// Strikeout (16): Plain checked for no bits, the others for theirs.
void fillFontStyleMenu(QMenu *menu, int styleBits);

// Label alignment: Left (0), Right (1), Center (2).
void fillAlignmentMenu(QMenu *menu, int currentCode);
// Label rotation in quarter turns: 0, 90, 180, 270 (data 0-3).
void fillRotationMenu(QMenu *menu, int currentCode);

// One entry per family, shown in its own typeface (the Symbol family keeps
// the menu's font), data its position; a separator; "More Fonts..." (not
// checkable) with data families.size() + 1.
void fillFontMenu(QMenu *menu, const QStringList &families, int currentIndex);
// As fillFontMenu with the current family found by name, ignoring case;
// an empty or unknown name checks nothing.
void fillMenuFromList(QMenu *menu, const QStringList &families, const QString &currentFamily);
