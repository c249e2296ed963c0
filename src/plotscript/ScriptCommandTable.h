#pragma once

#include <QString>
#include <QStringView>

// The commands of formula scripts by number: the block being collected or
// an immediate command. 0 is no block; 1 the plain lines outside blocks,
// which are formula statements.
namespace ScriptCommand {
enum : int {
    None = 0,
    FormulaLines = 1,
    Formula = 2,
    Script = 3,
    Data = 4,
    DataNoTitle = 5,
    Close = 6,
    CloseAll = 7,
    Pict = 8,
    DataFile = 9,
    PictOptions = 10,
    SetDirectory = 11,
    Selection = 12,
    Copy = 13,
    MergeFile = 14,
    Paste = 15,
    PlotPrint = 16,
    PagePrint = 17,
    Open = 18,
    MetafileOptions = 19,
    Metafile = 20,
    CloseOptions = 21,
    Save = 22,
    Cut = 23,
    ClearData = 24,
    Clear = 25
};
} // namespace ScriptCommand

// One keyword line of a formula script.
struct ScriptKeyword
{
    const char *line;     // the whole line, compared with case
    int command;          // ScriptCommand
    bool immediate;       // acts at once; else opens a block closed by #END
    const char *prefix;   // the plot-script statement word the block's text starts with, or null
};

// The keyword a whole trimmed line is, in the table's order; null for any
// other line ("#END" included).
const ScriptKeyword *scriptKeywordOf(QStringView line);
// Whether the trimmed line is "#END", which closes the open block.
bool isScriptBlockEnd(QStringView line);
// The keyword of a command number; null for 0, 1 and numbers past the table.
const ScriptKeyword *scriptKeywordOfCommand(int command);
