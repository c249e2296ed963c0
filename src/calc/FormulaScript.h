#pragma once

#include "calc/FormulaRun.h"

#include <QString>

#include <functional>
#include <memory>

// The formula-script runner as the formula language reaches it: the whole
// typed text of the formula entry window's note, and the script files that
// "execute" statements name. The runner itself sits above the calculator
// (it needs the plot-script language, the files and the plot windows); the
// application installs it at start-up. Without it the entry answers that
// scripts are not yet implemented, and execute statements are formula
// statements like any other (and fail to compile).

// The nesting limit of script files: an execute statement met at this
// depth or deeper is skipped.
constexpr int MaxScriptDepth = 5;

// The most characters a script file named by an execute statement may hold.
constexpr int MaxScriptFileCharacters = 900000000;

// Each line of the text kept up to its first ';' (the rest is a comment)
// and ended with a line feed; the lines are those of line feeds.
QString scriptLinesWithoutComments(const QString &text);

// Runs a script text whose lines end with line feeds; true = error.
using FormulaScriptRunner = std::function<bool(const QString &script, int depth, FormulaRunFlags flags)>;
// An empty runner takes the installed one away.
void setFormulaScriptRunner(FormulaScriptRunner runner);

// The entry for a whole typed text, such as the note: its lines without
// their comments, run as a script at the depth. true = error.
bool runFormulaScriptText(const QString &text, int depth, FormulaRunFlags flags);

// The execute step of runFormulaEntry: which statements name a script file,
// and that file's text.
class FormulaExecuteStep
{
public:
    virtual ~FormulaExecuteStep();

    // Whether the statement is an execute statement; its file name then.
    virtual bool fileNameOf(const QString &statement, QString &fileName) const = 0;
    // The whole text of the named file, found through the program's
    // folders or chosen by the user, with LF line ends. True when nothing
    // could be read (reported as the flags say) or the user cancelled.
    virtual bool readScriptFile(const QString &fileName, QString &text, FormulaRunFlags flags) const = 0;
};

// Null takes the installed step away.
void setFormulaExecuteStep(std::unique_ptr<FormulaExecuteStep> step);
const FormulaExecuteStep *formulaExecuteStep();
