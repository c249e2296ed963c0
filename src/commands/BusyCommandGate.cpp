/*
 * Decides whether a command may run while the program is busy, by looking up its slot signature in
 * a fixed table. Listed commands that close windows or quit get Stop, and listed ones that merge,
 * import or edit get Refuse. Whatever is not listed gets Run, so a new command that must be held
 * back needs its own entry.
 */
#include "commands/BusyCommandGate.h"

#include <cstring>

namespace BusyCommandGate {

namespace {

struct GateEntry
{
    // Has to match the caller's string character for character, parentheses included: "File_Close"
    // would not find "File_Close()".
    const char *slot;
    Verdict verdict;
};

// The commands held back while busy; every other command runs.
const GateEntry kGated[] = {
    {"File_Close()", Verdict::Stop},
    {"File_CloseNoSave()", Verdict::Stop},
    {"File_QuitApp()", Verdict::Stop},
    {"Windows_CloseAllDataWindows()", Verdict::Stop},
    // Closing a plot closes its private data copies.
    {"Windows_CloseAllPlotWindows()", Verdict::Stop},
    {"File_MergeData()", Verdict::Refuse},
    // The macros and the calculator program that may be the one running.
    {"File_ImportNewMacros()", Verdict::Refuse},
    {"File_ImportAppendMacros()", Verdict::Refuse},
    {"File_ImportProgramText()", Verdict::Refuse},
    {"Edit_EditorUndo()", Verdict::Refuse},
    {"Edit_EditorRedo()", Verdict::Refuse},
    {"ToolBarUndo()", Verdict::Refuse},
    {"ToolBarRedo()", Verdict::Refuse},
    {"Edit_Cut()", Verdict::Refuse},
    {"Edit_CutTitles()", Verdict::Refuse},
    {"Edit_Paste()", Verdict::Refuse},
    {"Edit_PasteTitles()", Verdict::Refuse},
    {"Edit_Clear()", Verdict::Refuse},
    {"Edit_ClearTitles()", Verdict::Refuse},
    {"Edit_ClearData()", Verdict::Refuse},
    {"Data_AppendColumns()", Verdict::Refuse},
    {"Data_InsertColumn()", Verdict::Refuse},
    {"Data_DeleteColumn()", Verdict::Refuse},
    {"Data_InsertRow()", Verdict::Refuse},
    {"Data_DeleteRow()", Verdict::Refuse},
    {"Data_AddRows()", Verdict::Refuse},
    {"Data_CompressRows()", Verdict::Refuse},
    {"Function_AscendingSort()", Verdict::Refuse},
    {"Function_DescendingSort()", Verdict::Refuse},
    {"Function_CreateSeries()", Verdict::Refuse},
    {"Function_Transpose()", Verdict::Refuse},
    {"Function_Mask()", Verdict::Refuse},
    {"Function_Unmask()", Verdict::Refuse},
    {"Function_InvertMask()", Verdict::Refuse},
};

} // namespace

Verdict verdictWhileBusy(const char *slot)
{
    // An action table entry can have no slot, as the undo group's do; strcmp must not be given
    // null.
    if (!slot)
        return Verdict::Run;
    for (const GateEntry &e : kGated) {
        // Compares the text, not the pointers, as equal signatures may come from different string
        // literals.
        if (std::strcmp(e.slot, slot) == 0)
            return e.verdict;
    }
    return Verdict::Run;
}

} // namespace BusyCommandGate
