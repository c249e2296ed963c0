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

// The line without the white space at its ends other than tabs.
QStringView trimmedKeepingTabs(QStringView line)
{
    const QChar tab = textSyntaxChars()->tab;
    auto blank = [tab](QChar c) { return c != tab && c.isSpace(); };
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && blank(line.at(first)))
        ++first;
    while (last > first && blank(line.at(last - 1)))
        --last;
    return line.mid(first, last - first);
}

// The collected text and the command it belongs to, for one run.
class ScriptReader
{
public:
    ScriptReader(int depth, FormulaRunFlags flags) : m_depth(depth), m_flags(flags) {}

    // false when the script is to end with an error. line is trimmed; raw
    // is the line as it stands; rest counts the characters of the script
    // from it on.
    bool line(QStringView raw, QStringView line, qsizetype rest);
    bool finish();

private:
    bool runCollected() { return !runScriptCommand(m_text, m_state, nullptr, m_depth, m_flags); }
    void startBlock(const ScriptKeyword &keyword, qsizetype rest);
    void append(QStringView line, bool statement);

    const int m_depth;
    const FormulaRunFlags m_flags;
    int m_state = ScriptCommand::None;
    QString m_text;
};

bool ScriptReader::line(QStringView raw, QStringView line, qsizetype rest)
{
    const bool open = m_state != ScriptCommand::None && m_state != ScriptCommand::FormulaLines;
    if (open) {
        if (!isScriptBlockEnd(line)) {
            // A data line keeps the tabs around it: they stand for empty
            // cells at its ends, which trimming would shift.
            const bool data = m_state == ScriptCommand::Data || m_state == ScriptCommand::DataNoTitle;
            append(data ? trimmedKeepingTabs(raw) : line, m_state == ScriptCommand::Formula);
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
        startBlock(*keyword, rest);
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

void ScriptReader::startBlock(const ScriptKeyword &keyword, qsizetype rest)
{
    m_text.clear();
    // A data block may be most of the script: its text is made once.
    if (keyword.command == ScriptCommand::Data || keyword.command == ScriptCommand::DataNoTitle)
        m_text.reserve(int(rest));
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
        const QStringView raw = all.mid(start, end - start);
        const QStringView line = raw.trimmed();
        const qsizetype rest = all.size() - start;
        start = end + 1;
        if (!line.isEmpty() && !reader.line(raw, line, rest))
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
    // A position past the end shows the end of the text.
    const int position = qMin(errorPosition, text.size());
    showErrorMessageArg(SyntaxErrorAtMessage,
                        formulaErrorExcerpt(text, position, ExcerptCharacters));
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
