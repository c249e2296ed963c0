#pragma once

#include "calc/FormulaRun.h"

#include <QString>

// The formula-script runner's entry for a whole typed text, such as the
// formula entry window's note: each line is kept up to its first ';' (the
// rest is a comment) and the lines are run as a script. true = error.
//
// Scripts are not run yet: the entry says so and answers true.
bool runFormulaScriptText(const QString &text, int depth, FormulaRunFlags flags);
