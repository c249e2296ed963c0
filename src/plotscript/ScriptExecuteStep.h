#pragma once

#include "calc/FormulaScript.h"

// The program's execute step: an execute statement is the word "execute"
// and a quoted file name, bare or in parentheses (parseExecuteStatement).
// The name is taken inside the base folder when relative; a file that is
// not there is chosen by the user. The file is read in the application's
// text encoding, up to MaxScriptFileCharacters characters: a larger file,
// one that cannot be read and one too large for the memory are refused
// with their message (18, or 4) and nothing runs.
class ScriptExecuteStep : public FormulaExecuteStep
{
public:
    bool fileNameOf(const QString &statement, QString &fileName) const override;
    bool readScriptFile(const QString &fileName, QString &text, FormulaRunFlags flags) const override;
};
