#include "plotscript/ScriptExecuteStep.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/TextCodecList.h"
#include "core/TextFileDialogs.h"
#include "files/DelimitedTextImport.h"
#include "plotscript/PlotScriptRecognisers.h"

#include <QFileInfo>

#include <new>

namespace {

// ErrorStrings.
constexpr int MemoryMessage = 4;
constexpr int ReadFailedMessage = 18;

// No encoding takes more than four bytes a character: a file this large
// holds more characters than a script may, and is refused unread.
constexpr qint64 LargestFileBytes = 4 * qint64(MaxScriptFileCharacters) + 4;

int applicationEncoding()
{
    const TextCodecList *codecs = TextCodecList::applicationList();
    return codecs ? codecs->currentIndex() : 0;
}

bool refuse(const QString &path, FormulaRunFlags flags)
{
    if (flags.testFlag(FormulaRunFlag::ReportErrors))
        showErrorMessageArg(ReadFailedMessage, path);
    else
        appBeep();
    return true;
}

} // namespace

bool ScriptExecuteStep::fileNameOf(const QString &statement, QString &fileName) const
{
    // Only a statement starting with the word can be one; the others need
    // not go through the plot-script lexer.
    if (!statement.startsWith(QLatin1String("execute"), Qt::CaseInsensitive))
        return false;
    return parseExecuteStatement(statement, fileName);
}

bool ScriptExecuteStep::readScriptFile(const QString &fileName, QString &text, FormulaRunFlags flags) const
{
    QString path;
    if (!appFolders()->resolvePath(fileName, path, false)) {
        QString chosenName;
        return readTextFileWithDialog(text, MaxScriptFileCharacters, chosenName);
    }
    const QFileInfo info(path);
    if (info.size() == 0) {
        // An empty script runs nothing.
        text.clear();
        return false;
    }
    if (info.size() > LargestFileBytes)
        return refuse(path, flags);
    try {
        QString read;
        // One character more than a script may hold tells a file that is
        // too long from one that fits exactly.
        if (readTextFile(path, read, applicationEncoding(), MaxScriptFileCharacters + 1)
            || read.size() > MaxScriptFileCharacters)
            return refuse(path, flags);
        text.swap(read);
        return false;
    } catch (const std::bad_alloc &) {
        showErrorMessage(MemoryMessage);
        return true;
    }
}
