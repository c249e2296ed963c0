#include "commands/ActionTable.h"

#include "plot/PlotTypes.h"

namespace {

constexpr int Checkable = ActionTableEntry::Checkable;
constexpr int Hidden = ActionTableEntry::Hidden;
constexpr int Context = ActionTableEntry::Context;
constexpr int UndoGroup = ActionTableEntry::UndoGroup;
constexpr int WidgetShortcut = ActionTableEntry::WidgetShortcut;
constexpr int AboutRole = ActionTableEntry::AboutRole;
constexpr int PreferencesRole = ActionTableEntry::PreferencesRole;
constexpr int QuitRole = ActionTableEntry::QuitRole;
constexpr int NoData = ActionTableEntry::NoData;

// Action number, menu text number, attributes, icon, data, slot; in action
// number order. Gallery actions carry their plot type as data.
const ActionTableEntry kActions[] = {
    {0, 0, AboutRole, -1, NoData, "aboutDialog()"}, // "About Corvalumetry"
    {1, 2, 0, -1, NoData, "Help_OpenHelp()"}, // "Corvalumetry Help"
    {2, 3, 0, -1, NoData, "Help_Tutorial()"}, // "Tutorial..."
    {3, 4, 0, -1, NoData, "Help_Manual()"}, // "Manual..."
    {4, 5, 0, -1, NoData, "Help_GoToQuenvarSoftware()"}, // "Corvalumetry Web site..."
    {5, 9, 0, -1, NoData, "File_NewDataWindow()"}, // "New"
    {6, 10, 0, -1, NoData, "File_Open()"}, // "Open..."
    {7, 11, 0, -1, NoData, "File_MergeData()"}, // "Merge..."
    {8, 12, WidgetShortcut, -1, NoData, "File_Close()"}, // "Close"
    {9, 13, 0, -1, NoData, "File_CloseNoSave()"}, // "Close/NoSave"
    {10, 17, 0, -1, NoData, "File_Save()"}, // "Save Data"
    {11, 22, 0, -1, NoData, "File_SaveAs()"}, // "Save Data As..."
    {14, 28, PreferencesRole, -1, NoData, "preferenceDialog()"}, // "Preferences..."
    {15, 29, 0, -1, NoData, "File_PageSetup()"}, // "Page Setup..."
    {16, 30, 0, -1, NoData, "File_NewLayout()"}, // "New Layout"
    {17, 31, 0, -1, NoData, "File_Print()"}, // "Print..."
    {20, 35, QuitRole, -1, NoData, "File_QuitApp()"}, // "Exit"
    {21, 37, 0, -1, NoData, "File_ImportNewMacros()"}, // "New Macros"
    {22, 38, 0, -1, NoData, "File_ImportAppendMacros()"}, // "Append Macros"
    {23, 39, 0, -1, NoData, "File_ImportPlotStyle()"}, // "Style"
    {24, 40, 0, -1, NoData, "File_ImportProgramText()"}, // "Program Text"
    {25, 41, 0, -1, NoData, "File_ExportMacros()"}, // "Macros"
    {26, 42, 0, -1, NoData, "File_ExportPlotStyle()"}, // "Style"
    {27, 43, 0, -1, NoData, "File_ExportProgramText()"}, // "Program Text"
    {28, 45, UndoGroup, -1, NoData, nullptr}, // "Undo "
    {29, 46, UndoGroup, -1, NoData, nullptr}, // "Redo "
    {30, 45, Hidden, -1, NoData, "Edit_EditorUndo()"}, // "Undo "
    {31, 46, Hidden, -1, NoData, "Edit_EditorRedo()"}, // "Redo "
    {32, 47, 0, -1, NoData, "Edit_Cut()"}, // "Cut"
    {33, 48, Hidden, -1, NoData, "Edit_CutTitles()"}, // "Cut w/Titles"
    {34, 49, 0, -1, NoData, "Edit_Copy()"}, // "Copy"
    {35, 50, Hidden, -1, NoData, "Edit_CopyTitles()"}, // "Copy w/Titles"
    {36, 54, 0, -1, NoData, "Edit_Paste()"}, // "Paste"
    {37, 55, Hidden, -1, NoData, "Edit_PasteTitles()"}, // "Paste w/Titles"
    {38, 56, 0, -1, NoData, "Edit_Clear()"}, // "Clear"
    {39, 57, Hidden, -1, NoData, "Edit_ClearTitles()"}, // "Clear w/Titles"
    {40, 58, 0, -1, NoData, "Edit_ToggleBinaryTextMode(bool)"}, // "Binary Mode"
    {41, 60, 0, -1, NoData, "Edit_Find()"}, // "Find..."
    {42, 61, 0, -1, NoData, "Edit_FindAgain()"}, // "Find Again"
    {43, 62, 0, -1, NoData, "Edit_SelectAll()"}, // "Select All"
    {44, 63, 0, -1, NoData, "Edit_Duplicate()"}, // "Duplicate"
    {45, 64, 0, -1, NoData, "Edit_ClearData()"}, // "Clear Data"
    {46, 71, 0, -1, NoData, "Edit_EditNote()"}, // "Edit Text..."
    {49, 74, 0, 1, 1, "Gallery_Line()"}, // "Line"
    {50, 75, 0, 2, 2, "Gallery_Scatter()"}, // "Scatter"
    {51, 76, 0, 3, 7, "Gallery_DoubleY()"}, // "Double Y"
    {52, 77, 0, 4, 18, "Gallery_DoubleX()"}, // "Double X"
    {53, 78, 0, 5, 19, "Gallery_DoubleXY()"}, // "Double XY"
    {54, 79, 0, 6, 17, "Gallery_HiLo()"}, // "High/Low"
    {55, 80, 0, 7, 20, "Gallery_Step()"}, // "Step"
    {56, 81, 0, 8, 28, "Gallery_Fill()"}, // "Fill"
    {57, 82, 0, 9, 29, "Gallery_Bubble()"}, // "Bubble"
    {59, 84, 0, 11, 5, "Gallery_Prob()"}, // "Probability"
    {60, 85, 0, 12, 13, "Gallery_XYProb()"}, // "X-Y Probability"
    {61, 86, 0, 13, 3, "Gallery_Histogram()"}, // "Histogram"
    {62, 87, 0, 14, 4, "Gallery_Box()"}, // "Box"
    {63, 88, 0, 15, 12, "Gallery_Percentile()"}, // "Percentile"
    {64, 89, 0, 16, 24, "Gallery_Dot()"}, // "Dot"
    {65, 90, 0, 17, 25, "Gallery_Summary()"}, // "Summary Column"
    {67, 92, 0, 19, 14, "Gallery_HorizBar()"}, // "Horizontal Bar"
    {68, 93, 0, 20, 15, "Gallery_StackBar()"}, // "Stack Bar"
    {69, 94, 0, 21, 23, "Gallery_DoubleYBar()"}, // "Double Y Bar"
    {70, 95, 0, 22, 27, "Gallery_FloatingBar()"}, // "Floating Bar"
    {71, 96, 0, 23, 10, "Gallery_Column()"}, // "Column"
    {72, 97, 0, 24, 9, "Gallery_StackColumn()"}, // "Stack Column"
    {73, 98, 0, 25, 22, "Gallery_DoubleYColumn()"}, // "Double Y Column"
    {74, 99, 0, 26, 26, "Gallery_FloatingColumn()"}, // "Floating Column"
    {75, 100, 0, 27, 8, "Gallery_Polar()"}, // "Polar"
    {76, 101, 0, 28, 6, "Gallery_Pie()"}, // "Pie"
    {77, 102, 0, 29, 21, "Gallery_Function()"}, // "Function"
    {78, 103, 0, 30, 16, "Gallery_Text()"}, // "Text"
    {79, 104, 0, 31, 11, "Gallery_Template()"}, // "Template"
    {80, 106, 0, -1, NoData, "Plot_AxisOptions()"}, // "Axis Options..."
    {81, 107, 0, -1, NoData, "Plot_PlotOptions()"}, // "Plot Options..."
    {82, 108, 0, -1, NoData, "Plot_VariableSettings()"}, // "Variable Settings..."
    {83, 109, Checkable, -1, NoData, "Plot_AutoLink(bool)"}, // "Auto Link"
    {84, 110, 0, -1, NoData, "Plot_UpdatePlot()"}, // "Update Plot"
    {85, 112, Checkable, -1, NoData, "Plot_DisplayLegend(bool)"}, // "Display Legend"
    {86, 113, Checkable, -1, NoData, "Plot_DisplayTitle(bool)"}, // "Display Title"
    {87, 114, Checkable, -1, NoData, "Plot_DisplayEqn(bool)"}, // "Display Equation"
    {88, 115, 0, -1, NoData, "Plot_TextOptions()"}, // "Text Options..."
    {89, 116, 0, -1, NoData, "Plot_EditValueLabelFormat()"}, // "Value Label Format..."
    {90, 117, 0, -1, NoData, "Plot_EditEqnLabelFormat()"}, // "Equation Label Format..."
    {91, 118, Checkable, -1, NoData, "Plot_ErrorBar(bool)"}, // "Error Bars..."
    {92, 119, Checkable, -1, NoData, "Plot_AddValues(bool)"}, // "Add Values"
    {93, 121, 0, -1, NoData, "Plot_ExtractData()"}, // "Extract Data"
    {94, 122, 0, -1, NoData, "Plot_SavePlotLayout()"}, // "Define Layout..."
    {95, 123, 0, -1, NoData, "Plot_ShowPlotSizeDialog()"}, // "Set Plot Size..."
    {96, 126, 0, -1, NoData, "Plot_ShowRulerGridDialog()"}, // "Rulers && Grids..."
    {97, 127, 0, -1, NoData, "Plot_ShowHidePlotTools()"}, // "Hide Plot Tools"
    {98, 130, Checkable, -1, NoData, "Data_OverwriteMode()"}, // "Overwrite Mode"
    {99, 131, Checkable, -1, NoData, "Data_InsertMode()"}, // "Insert Mode"
    {100, 132, 0, -1, NoData, "Data_AppendColumns()"}, // "Append Columns..."
    {101, 133, 0, -1, NoData, "Data_InsertColumn()"}, // "Insert Column"
    {102, 134, 0, -1, NoData, "Data_DeleteColumn()"}, // "Delete Column"
    {103, 135, 0, -1, NoData, "Data_InsertRow()"}, // "Insert Row"
    {104, 136, 0, -1, NoData, "Data_DeleteRow()"}, // "Delete Row"
    {105, 137, 0, -1, NoData, "Data_AddRows()"}, // "Add Rows..."
    {106, 138, 0, -1, NoData, "Data_CompressRows()"}, // "Compress Rows"
    {107, 139, 0, -1, NoData, "Data_GoToCell()"}, // "Go To Cell..."
    {108, 140, Checkable, -1, NoData, "Data_ShowHideColumnFormat(bool)"}, // "Column Formatting"
    {109, 141, 0, -1, NoData, "Data_ShowHidePostedNote()"}, // "Show Posted Note"
    {110, 144, 0, -1, NoData, "Data_ShowHideDataTools()"}, // "Show Data Tools"
    {111, 146, 0, -1, NoData, "Function_AscendingSort()"}, // "Ascending Sort..."
    {112, 147, 0, -1, NoData, "Function_DescendingSort()"}, // "Descending Sort..."
    {113, 148, 0, -1, NoData, "Function_CreateSeries()"}, // "Create Series..."
    {114, 149, 0, -1, NoData, "Function_Transpose()"}, // "Transpose"
    {115, 150, 0, -1, NoData, "Function_Slice()"}, // "Slice Data..."
    {116, 151, 0, -1, NoData, "Function_BinData()"}, // "Bin Data..."
    {117, 152, 0, -1, NoData, "Function_SummaryStats()"}, // "Statistics..."
    {118, 153, 0, -1, NoData, "Function_StudentT()"}, // "Student t..."
    {119, 154, 0, -1, NoData, "Function_Anova()"}, // "ANOVA..."
    {120, 155, 0, -1, NoData, "Function_Wilcoxon()"}, // "Wilcoxon..."
    {121, 156, 0, -1, NoData, "Function_KW()"}, // "Kruskal-Wallis..."
    {122, 157, 0, -1, NoData, "Function_Friedman()"}, // "Friedman..."
    {123, 158, 0, -1, NoData, "Function_Mask()"}, // "Mask"
    {124, 159, 0, -1, NoData, "Function_Unmask()"}, // "Unmask"
    {125, 160, 0, -1, NoData, "Function_InvertMask()"}, // "Invert Mask"
    {126, 162, 0, -1, NoData, "Macros_ShowMacroList()"}, // "Show Macros..."
    {127, 163, 0, -1, NoData, "Macros_ShowLibrary()"}, // "Library..."
    {130, 167, 0, 166, NoData, "Plot_AlignLeft()"}, // "Left"
    {131, 168, 0, 170, NoData, "Plot_AlignTop()"}, // "Top"
    {132, 169, 0, 164, NoData, "Plot_AlignHCenter()"}, // "Horizontal Center"
    {133, 170, 0, 172, NoData, "Plot_AlignVCenter()"}, // "Vertical Center"
    {134, 171, 0, 162, NoData, "Plot_AlignBottom()"}, // "Bottom"
    {135, 172, 0, 168, NoData, "Plot_AlignRight()"}, // "Right"
    {136, 173, 0, -1, NoData, "Plot_ShiftLevelUp()"}, // "Up"
    {137, 174, 0, -1, NoData, "Plot_ShiftToFront()"}, // "Bring To Front"
    {138, 175, 0, -1, NoData, "Plot_ShiftLevelDown()"}, // "Down"
    {139, 176, 0, -1, NoData, "Plot_ShiftToBack()"}, // "Send To Back"
    {140, 177, 0, -1, NoData, "Plot_GroupSelection()"}, // "Group"
    {141, 178, 0, -1, NoData, "Plot_UnGroupSelection()"}, // "UnGroup"
    {142, 179, 0, -1, NoData, "Plot_EditSelectedObject()"}, // "Edit Object..."
    {143, 180, 0, -1, NoData, "Plot_EditColorPalette()"}, // "Edit Colors..."
    {144, 181, 0, -1, NoData, "Plot_EditArrowHeads()"}, // "Edit Arrow Heads..."
    {146, 184, 0, -1, -1, nullptr}, // "Edit General..."
    {147, 185, 0, -1, -2, nullptr}, // "Library..."
    {148, 187, Checkable, -1, NoData, "Fit_Linear()"}, // "Linear..."
    {149, 188, Checkable, -1, NoData, "Fit_Polynomial()"}, // "Polynomial..."
    {150, 189, Checkable, -1, NoData, "Fit_Exponential()"}, // "Exponential..."
    {151, 190, Checkable, -1, NoData, "Fit_Logarithmic()"}, // "Logarithmic..."
    {152, 191, Checkable, -1, NoData, "Fit_Power()"}, // "Power..."
    {153, 192, Checkable, -1, NoData, "Fit_Smooth()"}, // "Smooth..."
    {154, 193, Checkable, -1, NoData, "Fit_Weighted()"}, // "Weighted..."
    {155, 194, Checkable, -1, NoData, "Fit_Spline()"}, // "Cubic Spline..."
    {156, 195, Checkable, -1, NoData, "Fit_Interpolate()"}, // "Interpolate..."
    {157, 196, 0, -1, NoData, "Fit_Options()"}, // "Curve Fit Options..."
    {158, 197, 0, -1, NoData, "Fit_ExportAll()"}, // "Export All Curve Fits"
    {159, 199, 0, -1, NoData, "Layout_NewPosition()"}, // "New Position"
    {162, 202, 0, -1, NoData, "Layout_ArrangePlots()"}, // "Arrange Layout..."
    {163, 203, 0, -1, NoData, "Layout_SetBackground()"}, // "Set Background..."
    {171, 212, 0, -1, NoData, "Windows_ShowHideClipboard()"}, // "Clipboard"
    {172, 213, 0, -1, NoData, "Windows_ShowHideMacroCalc()"}, // "Macro Calculator"
    {173, 214, 0, -1, NoData, "Windows_ShowHideFormulaEntry()"}, // "Formula Entry"
    {174, 215, 0, -1, NoData, "Windows_ShowHidePlotScript()"}, // "Plot Script"
    {175, 216, Checkable, -1, NoData, "Windows_ShowHideHistory()"}, // "History"
    {176, 217, 0, -1, NoData, "Windows_ShowAllPlots()"}, // "Show All Plots"
    {177, 218, 0, -1, NoData, "Windows_HideAllPlots()"}, // "Hide All Plots"
    {178, 219, 0, -1, NoData, "Windows_CloseAllPlotWindows()"}, // "Close All Plots"
    {179, 220, 0, -1, NoData, "Windows_CloseAllDataWindows()"}, // "Close All Data"
    {181, 222, 0, -1, NoData, "Windows_RenameWindow()"}, // "Rename..."
    {182, 245, Context, -1, NoData, "Function_SummaryStats()"}, // "Summary Statistics..."
    {183, 246, Context, -1, NoData, "Data_ShowHidePostedNote()"}, // "Posted Note..."
    {184, 247, Context, -1, NoData, "Data_PlotUpdate()"}, // "Plot Update"
    {187, 125, 0, -1, NoData, "Plot_ShowPlotViewDialog()"}, // "Set Plot View..."
    {188, 120, Checkable, -1, NoData, "Plot_OverlayMarkers(bool)"}, // "Overlay Markers"
    {190, 65, 0, -1, NoData, "Edit_CopyOLEObject()"}, // "Copy OLE Object..."
    {191, 66, 0, -1, NoData, "Edit_OLEObjSettings()"}, // "OLE Options..."
    {192, 14, 0, -1, NoData, "File_UpdateReturn()"}, // "Update and Return"
    {193, 15, 0, -1, NoData, "File_UpdateObject()"}, // "Update"
};

constexpr int kActionCount = int(sizeof kActions / sizeof kActions[0]);

} // namespace

const ActionTableEntry *actionTable(int &count)
{
    count = kActionCount;
    return kActions;
}

const ActionTableEntry *actionTableEntry(int action)
{
    for (const ActionTableEntry &e : kActions) {
        if (e.action == action)
            return &e;
    }
    return nullptr;
}

bool actionBelongsToMenuBar(int action)
{
    if (action >= 49 && action <= 79)
        return action != 58 && action != 66;
    return action >= 130 && action <= 135;
}

int galleryActionForPlotType(int plotType)
{
    // The gallery actions' data are their plot types; Template is left out
    // on purpose.
    if (plotType == PlotType::Template)
        return -1;
    for (const ActionTableEntry &e : kActions) {
        if (actionBelongsToMenuBar(e.action) && e.action <= 79 && e.data == plotType)
            return e.action;
    }
    return -1;
}
