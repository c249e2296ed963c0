/*
 * Keeps the installed script runner and execute step, and passes script texts to the runner once
 * their comments are removed. Both hooks are function-local statics, empty until a setter fills
 * them, and a setter replaces whatever was there.
 */
#include "calc/FormulaScript.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "core/WindowBase.h"

namespace {

FormulaScriptRunner &runnerHook()
{
    static FormulaScriptRunner runner;
    return runner;
}

std::unique_ptr<FormulaExecuteStep> &executeStepHook()
{
    static std::unique_ptr<FormulaExecuteStep> step;
    return step;
}

} // namespace

FormulaExecuteStep::~FormulaExecuteStep() = default;

QString scriptLinesWithoutComments(const QString &text)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    const QChar lineFeed = chars.lineFeed;
    const QChar semicolon = chars.semicolon;
    QString lines;
    lines.reserve(text.size() + 1);
    int start = 0;
    // The <= lets the piece after the last line feed count as a line too: "a" plus a line feed
    // yields an extra empty line, and an empty text yields one line feed.
    while (start <= text.size()) {
        int end = text.indexOf(lineFeed, start);
        if (end < 0)
            end = text.size();
        const QStringRef line = text.midRef(start, end - start);
        const int comment = line.indexOf(semicolon);
        lines.append(comment < 0 ? line : line.left(comment));
        lines.append(lineFeed);
        start = end + 1;
    }
    return lines;
}

void setFormulaScriptRunner(FormulaScriptRunner runner)
{
    runnerHook() = std::move(runner);
}

bool runFormulaScriptText(const QString &text, int depth, FormulaRunFlags flags)
{
    const FormulaScriptRunner &runner = runnerHook();
    if (!runner) {
        // Without a runner this counts as an error, so a caller stops its run.
        showNotImplementedMessage();
        return true;
    }
    return runner(scriptLinesWithoutComments(text), depth, flags);
}

void setFormulaExecuteStep(std::unique_ptr<FormulaExecuteStep> step)
{
    executeStepHook() = std::move(step);
}

const FormulaExecuteStep *formulaExecuteStep()
{
    return executeStepHook().get();
}
