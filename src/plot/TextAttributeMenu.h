#pragma once

#include "plot/LAttributes.h"

#include <QStringList>

#include <functional>

class Plot;
class QAction;
class QMenu;

// What the text tool of the tool palette holds for its pop-up menu.
struct TextToolMenuState
{
    LAttributes attributes;
    QStringList fontFamilies;
    // Legend and equation labels take their variable's colour.
    bool linkTextColour = false;
    // Set by the builder when the colour cannot be chosen for the label kind.
    bool colourDisabled = false;
};

// The entry chosen in the menu, with the codes of PlotLabel::setAttribute:
// 1 rotation, 2 alignment, 3 font (the entry's data is its position in the
// list), 4 point size, 5 style bit, 7 erase background (the entry checked
// or not). The data of the other entries is their value. The colour goes
// through the colour action itself.
using TextAttributeChoice = std::function<void(int code, QAction *entry)>;

// The label kinds whose colour follows their variable while the settings
// link text colours to the variables: legend entries, fit equations, and
// value labels outside pie plots.
bool labelColourFollowsVariable(int labelKind, int plotType);

// The text tool's menu: Font, Size, Style, Color (holding colourAction),
// Rotation and Justification submenus and the Erase Background entry, each
// marked from the state's attributes. The caller owns the menu.
QMenu *textAttributeMenu(Plot *plot, QAction *colourAction, TextToolMenuState &state,
                         const TextAttributeChoice &chosen);
