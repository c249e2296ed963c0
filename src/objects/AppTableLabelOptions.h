#pragma once

#include "objects/TableLabelOptions.h"

#include <functional>

// The text settings of a table drawn where no plot holds it (the picture of
// a Macro Results copy): those of the application's new plots. The label
// options belong to the plot library, above this one, so the program
// installs their source at start-up; without one the built-in defaults.
TableLabelOptions appTableLabelOptions();
void setAppTableLabelOptionsSource(std::function<TableLabelOptions()> source);
