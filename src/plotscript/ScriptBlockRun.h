#pragma once

#include "calc/FormulaRun.h"

#include <QString>

// A #SCRIPT block: its script statement parsed, the record handed to the
// program's plot script window and run there; the script options are
// reset afterwards. True when the statement does not parse, there is no
// plot script window or the run fails.
bool runScriptBlock(const QString &text, FormulaRunFlags flags);
