/*
 * Recognises the keyword lines of a formula script and finds a command's table row again from its
 * number. Both lookups scan one constant table and return pointers into it, so the caller owns
 * nothing and the pointers stay valid for the whole run. "#END" is tested separately because it
 * has no row.
 */
#include "plotscript/ScriptCommandTable.h"

#include <iterator>

namespace {

// Lines are compared whole, so "#CLOSE" cannot catch "#CLOSE/ALL" and the order of the rows
// decides nothing, as long as no line or number occurs twice.
const ScriptKeyword kKeywords[] = {
    {"#FORMULA", ScriptCommand::Formula, false, nullptr},
    {"#SCRIPT", ScriptCommand::Script, false, "script"},
    {"#DATA", ScriptCommand::Data, false, nullptr},
    {"#DATA/NOTITLE", ScriptCommand::DataNoTitle, false, nullptr},
    {"#CLOSE", ScriptCommand::Close, true, nullptr},
    {"#CLOSE/ALL", ScriptCommand::CloseAll, true, nullptr},
    {"#PICT", ScriptCommand::Pict, true, nullptr},
    {"#DATAFILE", ScriptCommand::DataFile, false, "loaddata"},
    {"#PICT/OPT", ScriptCommand::PictOptions, false, "exportpict"},
    {"#SET_DIRECTORY", ScriptCommand::SetDirectory, false, "ref_dir"},
    {"#SELECTION", ScriptCommand::Selection, false, nullptr},
    {"#COPY", ScriptCommand::Copy, false, nullptr},
    {"#MERGEFILE", ScriptCommand::MergeFile, false, "loaddata"},
    {"#PASTE", ScriptCommand::Paste, false, nullptr},
    {"#PLOT_PRINT", ScriptCommand::PlotPrint, true, nullptr},
    {"#PAGE_PRINT", ScriptCommand::PagePrint, true, nullptr},
    {"#OPEN", ScriptCommand::Open, false, "open"},
    {"#METAFILE/OPT", ScriptCommand::MetafileOptions, false, "exportmeta"},
    {"#METAFILE", ScriptCommand::Metafile, true, nullptr},
    {"#CLOSE/OPT", ScriptCommand::CloseOptions, false, "close_options"},
    {"#SAVE", ScriptCommand::Save, false, "save_window"},
    {"#CUT", ScriptCommand::Cut, false, nullptr},
    {"#CLEARDATA", ScriptCommand::ClearData, false, nullptr},
    {"#CLEAR", ScriptCommand::Clear, false, nullptr},
};

// The comparison is exact: "#end" or "#END " with a trailing space does not match, which is why
// callers must trim first.
bool isLine(QStringView line, const char *keyword)
{
    return line == QLatin1String(keyword);
}

} // namespace

const ScriptKeyword *scriptKeywordOf(QStringView line)
{
    // Every keyword starts with '#'; formula lines rarely do.
    if (line.isEmpty() || line.front() != QLatin1Char('#'))
        return nullptr;
    for (const ScriptKeyword &k : kKeywords)
        if (isLine(line, k.line))
            return &k;
    return nullptr;
}

bool isScriptBlockEnd(QStringView line)
{
    return isLine(line, "#END");
}

const ScriptKeyword *scriptKeywordOfCommand(int command)
{
    // Numbers 0 and 1 have no row, so they run through the whole table and give null.
    for (const ScriptKeyword &k : kKeywords)
        if (k.command == command)
            return &k;
    return nullptr;
}
