#include "plotscript/FormulaScriptRunner.h"

#include "calc/FormulaScript.h"
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "plotscript/PlotScriptParser.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptCommandTable.h"
#include "plotscript/ScriptCommands.h"
#include "plotscript/ScriptExecuteStep.h"

#include <memory>

namespace {

// ErrorStrings of a statement that does not parse.
constexpr int SyntaxErrorAtMessage = 85;
constexpr int SyntaxErrorMessage = 86;
// Characters of the excerpt before the last one read.
constexpr int ExcerptCharacters = 20;

// The collected text and the command it belongs to, for one run.
class ScriptReader
{
public:
    ScriptReader(int depth, FormulaRunFlags flags) : m_depth(depth), m_flags(flags) {}

    // false when the script is to end with an error.
    bool line(QStringView line);
    bool finish();

private:
    bool runCollected() { return !runScriptCommand(m_text, m_state, nullptr, m_depth, m_flags); }
    void startBlock(const ScriptKeyword &keyword);
    void append(QStringView line, bool statement);

    const int m_depth;
    const FormulaRunFlags m_flags;
    int m_state = ScriptCommand::None;
    QString m_text;
};

bool ScriptReader::line(QStringView line)
{
    const bool open = m_state != ScriptCommand::None && m_state != ScriptCommand::FormulaLines;
    if (open) {
        if (!isScriptBlockEnd(line)) {
            append(line, m_state == ScriptCommand::Formula);
            return true;
        }
        const bool ran = runCollected();
        m_state = ScriptCommand::None;
        return ran;
    }
    if (isScriptBlockEnd(line)) {
        appBeep();
        return false;
    }
    const ScriptKeyword *keyword = scriptKeywordOf(line);
    if (!keyword) {
        m_state = ScriptCommand::FormulaLines;
        append(line, true);
        return true;
    }
    if (!runCollected())
        return false;
    if (keyword->immediate) {
        QString none;
        (void)runScriptCommand(none, keyword->command, nullptr, m_depth, m_flags);
        m_state = ScriptCommand::None;
    } else {
        startBlock(*keyword);
    }
    return true;
}

bool ScriptReader::finish()
{
    if (m_state == ScriptCommand::FormulaLines)
        return runCollected();
    if (m_state != ScriptCommand::None) {
        appBeep();
        return false;
    }
    return true;
}

void ScriptReader::startBlock(const ScriptKeyword &keyword)
{
    m_text.clear();
    if (keyword.prefix) {
        m_text = QLatin1String(keyword.prefix);
        m_text += textSyntaxChars()->lineFeed;
    }
    m_state = keyword.command;
}

void ScriptReader::append(QStringView line, bool statement)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    m_text.append(line.data(), int(line.size()));
    if (statement)
        m_text += chars.semicolon;
    m_text += chars.lineFeed;
}

} // namespace

bool runFormulaScript(const QString &text, int depth, FormulaRunFlags flags)
{
    ScriptReader reader(depth, flags);
    const QChar lineFeed = textSyntaxChars()->lineFeed;
    const QStringView all(text);
    int start = 0;
    while (start < all.size()) {
        int end = text.indexOf(lineFeed, start);
        if (end < 0)
            end = int(all.size());
        const QStringView line = all.mid(start, end - start).trimmed();
        start = end + 1;
        if (!line.isEmpty() && !reader.line(line))
            return true;
    }
    return !reader.finish();
}

void showScriptSyntaxError(const QString &text, int errorPosition, FormulaRunFlags flags)
{
    if (!flags.testFlag(FormulaRunFlag::ReportErrors)) {
        appBeep();
        return;
    }
    if (errorPosition == -1 || !flags.testFlag(FormulaRunFlag::ShowErrorPosition)) {
        showErrorMessage(SyntaxErrorMessage);
        return;
    }
    showErrorMessageArg(SyntaxErrorAtMessage,
                        formulaErrorExcerpt(text, errorPosition, ExcerptCharacters, ExcerptStyle::Plain));
}

bool parseScriptStatement(const QString &text, FormulaRunFlags flags)
{
    // The position outlives the parse.
    int errorPosition = -1;
    loadPlotScriptState(text, errorPosition);
    if (parsePlotScript() == 0)
        return false;
    showScriptSyntaxError(text, errorPosition, flags);
    return true;
}

void installFormulaScripts()
{
    setFormulaScriptRunner(&runFormulaScript);
    setFormulaExecuteStep(std::make_unique<ScriptExecuteStep>());
}

void removeFormulaScripts()
{
    setFormulaScriptRunner(nullptr);
    setFormulaExecuteStep(nullptr);
}
