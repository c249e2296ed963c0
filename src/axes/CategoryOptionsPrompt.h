#pragma once

#include <functional>

// Asks how repeated category names are combined ("Duplicate Category
// Names"). The question goes through a replaceable chooser so that tests
// answer it from a script; the program's own chooser shows the dialog.
namespace CategoryOptionsPrompt {

// Preset to choice (0..6); true with the chosen mode written back, false
// when the question was cancelled.
using Chooser = std::function<bool(int &choice)>;

bool ask(int &choice);
// Installs a chooser (an empty one restores the dialog); answers the one
// it replaces.
Chooser setChooser(Chooser chooser);

} // namespace CategoryOptionsPrompt
