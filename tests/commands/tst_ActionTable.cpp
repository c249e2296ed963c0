/*
 * Holds the actions of the running application against a fixed list of numbers, texts, slots, keys
 * and flags, then checks owners, icons, carried data and what some of the actions do when
 * triggered. The command number links the two sides: app()->action() gives the live QAction and
 * actionTableEntry() the table row behind it. The tests share one application object, so a change
 * made by one would be seen by the next. init() therefore empties the recorded prompts and
 * cleanup() puts back the keys and the repeat-gallery command, while the tests that touch the undo
 * group or the clipboard mode restore those themselves.
 */
#include "app/ZPApplication.h"
#include "commands/ActionTable.h"
#include "commands/MenuCmdKeys.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QMenuBar>
#include <QUndoCommand>
#include <QUndoGroup>
#include <QUndoStack>

// The fixed commands: numbers, texts, slots, check marks, keys, icons and
// data, and the repeat-gallery command that follows the last plot type.
class ActionTableTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function, and around each data row of a
    // data-driven one, so everyCommand() gets a fresh start for each of its rows.
    void init();
    void cleanup();

    // Qt Test pairs a function with its rows by the _data suffix, so the two names must change
    // together. Without the matching name the QFETCH calls would find no columns.
    void everyCommand_data();
    void everyCommand();
    void numbersWithoutCommand();
    void owners();
    void galleryAndAlignmentPictures();
    void rolesAndShortcutContext();
    void undoGroupActions();
    void commandsNotBuiltYetSaySoAndKeepNoCheckMark();
    void binaryModeIsNoCheckMark();
    void repeatGalleryStartsAsLine();
    void repeatGalleryFollowsThePlotType_data();
    void repeatGalleryFollowsThePlotType();
    void repeatGalleryKeyWinsOverTheGalleryActionsOwn();
    void contextActions();

private:
    // Returns the one shared application, not a copy made for the test; keys and modes changed
    // through it last beyond the test function.
    ZPApplication *app() const { return ZPApplication::instance(); }
    // The recorder counts the prompts the commands raise, which lets a test prove that a command
    // stayed silent by comparing the count with 0.
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
};

void ActionTableTest::init()
{
    // Several tests expect a count of exactly 0, so prompts left over from an earlier test must
    // not be counted against them.
    prompts()->clear();
}

void ActionTableTest::cleanup()
{
    // Back to the built-in keys and Line as the repeat-gallery command.
    app()->moveGalleryShortcut(1);
    // The move to plot type 1 comes before the keys are set, so the default keys are handed out
    // while Line is already the repeat-gallery command. Row 49 of everyCommand() and
    // repeatGalleryStartsAsLine() both expect Ctrl+D to stand on Line.
    MenuCmdKeys keys;
    keys.resetToDefaults();
    // The default keys exist only in the local object until this call hands them to the
    // application.
    app()->setShortcutAssignments(keys.assignments());
}

// One row for each of the 170 commands in the table, in ascending order, with the number as the
// row's name so that a failure points straight at the command. Numbers left out here, such as 12,
// 13, 18 and 19, are the ones numbersWithoutCommand() expects to have no table entry. A command
// added to the table needs a row here and a new count there.
void ActionTableTest::everyCommand_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("slot");
    // An empty key means that the command has no shortcut by default; it is compared like the
    // others, so a key that turns up unexpectedly fails the row.
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("0") << 0 << QStringLiteral("About Corvalumetry") << QStringLiteral("aboutDialog()") << QStringLiteral("") << false << false;
    QTest::newRow("1") << 1 << QStringLiteral("Corvalumetry Help") << QStringLiteral("Help_OpenHelp()") << QStringLiteral("") << false << false;
    QTest::newRow("2") << 2 << QStringLiteral("Tutorial...") << QStringLiteral("Help_Tutorial()") << QStringLiteral("") << false << false;
    QTest::newRow("3") << 3 << QStringLiteral("Manual...") << QStringLiteral("Help_Manual()") << QStringLiteral("") << false << false;
    QTest::newRow("4") << 4 << QStringLiteral("Corvalumetry Web site...") << QStringLiteral("Help_GoToQuenvarSoftware()") << QStringLiteral("") << false << false;
    QTest::newRow("5") << 5 << QStringLiteral("New") << QStringLiteral("File_NewDataWindow()") << QStringLiteral("Ctrl+N") << false << false;
    QTest::newRow("6") << 6 << QStringLiteral("Open...") << QStringLiteral("File_Open()") << QStringLiteral("Ctrl+O") << false << false;
    QTest::newRow("7") << 7 << QStringLiteral("Merge...") << QStringLiteral("File_MergeData()") << QStringLiteral("") << false << false;
    QTest::newRow("8") << 8 << QStringLiteral("Close") << QStringLiteral("File_Close()") << QStringLiteral("Ctrl+W") << false << false;
    QTest::newRow("9") << 9 << QStringLiteral("Close/NoSave") << QStringLiteral("File_CloseNoSave()") << QStringLiteral("Ctrl+Shift+W") << false << false;
    QTest::newRow("10") << 10 << QStringLiteral("Save Data") << QStringLiteral("File_Save()") << QStringLiteral("Ctrl+S") << false << false;
    QTest::newRow("11") << 11 << QStringLiteral("Save Data As...") << QStringLiteral("File_SaveAs()") << QStringLiteral("") << false << false;
    QTest::newRow("14") << 14 << QStringLiteral("Preferences...") << QStringLiteral("preferenceDialog()") << QStringLiteral("Ctrl+,") << false << false;
    QTest::newRow("15") << 15 << QStringLiteral("Page Setup...") << QStringLiteral("File_PageSetup()") << QStringLiteral("") << false << false;
    QTest::newRow("16") << 16 << QStringLiteral("New Layout") << QStringLiteral("File_NewLayout()") << QStringLiteral("") << false << false;
    QTest::newRow("17") << 17 << QStringLiteral("Print...") << QStringLiteral("File_Print()") << QStringLiteral("Ctrl+P") << false << false;
    QTest::newRow("20") << 20 << QStringLiteral("Exit") << QStringLiteral("File_QuitApp()") << QStringLiteral("Ctrl+Q") << false << false;
    QTest::newRow("21") << 21 << QStringLiteral("New Macros") << QStringLiteral("File_ImportNewMacros()") << QStringLiteral("") << false << false;
    QTest::newRow("22") << 22 << QStringLiteral("Append Macros") << QStringLiteral("File_ImportAppendMacros()") << QStringLiteral("") << false << false;
    QTest::newRow("23") << 23 << QStringLiteral("Style") << QStringLiteral("File_ImportPlotStyle()") << QStringLiteral("") << false << false;
    QTest::newRow("24") << 24 << QStringLiteral("Program Text") << QStringLiteral("File_ImportProgramText()") << QStringLiteral("") << false << false;
    QTest::newRow("25") << 25 << QStringLiteral("Macros") << QStringLiteral("File_ExportMacros()") << QStringLiteral("") << false << false;
    QTest::newRow("26") << 26 << QStringLiteral("Style") << QStringLiteral("File_ExportPlotStyle()") << QStringLiteral("") << false << false;
    QTest::newRow("27") << 27 << QStringLiteral("Program Text") << QStringLiteral("File_ExportProgramText()") << QStringLiteral("") << false << false;
    // Undo and Redo have no slot in the table, hence the empty text. Their captions follow the
    // undo group, and the plain words expected here hold only while there is no named command to
    // undo or redo.
    QTest::newRow("28") << 28 << QStringLiteral("Undo") << QStringLiteral("") << QStringLiteral("Ctrl+Z") << false << false;
    QTest::newRow("29") << 29 << QStringLiteral("Redo") << QStringLiteral("") << QStringLiteral("Ctrl+Shift+Z") << false << false;
    // The trailing blank is part of the expected text and sets this entry apart from number 28,
    // which has the same key. This one is hidden and has a slot of its own; the same goes for 31
    // beside 29.
    QTest::newRow("30") << 30 << QStringLiteral("Undo ") << QStringLiteral("Edit_EditorUndo()") << QStringLiteral("Ctrl+Z") << false << true;
    QTest::newRow("31") << 31 << QStringLiteral("Redo ") << QStringLiteral("Edit_EditorRedo()") << QStringLiteral("Ctrl+Shift+Z") << false << true;
    QTest::newRow("32") << 32 << QStringLiteral("Cut") << QStringLiteral("Edit_Cut()") << QStringLiteral("Ctrl+X") << false << false;
    // The four entries with titles, 33, 35, 37 and 39, are expected to exist with their keys
    // although they start out hidden. Each adds Shift to the key of the plain command before it,
    // for example Ctrl+X and Ctrl+Shift+X.
    QTest::newRow("33") << 33 << QStringLiteral("Cut w/Titles") << QStringLiteral("Edit_CutTitles()") << QStringLiteral("Ctrl+Shift+X") << false << true;
    QTest::newRow("34") << 34 << QStringLiteral("Copy") << QStringLiteral("Edit_Copy()") << QStringLiteral("Ctrl+C") << false << false;
    QTest::newRow("35") << 35 << QStringLiteral("Copy w/Titles") << QStringLiteral("Edit_CopyTitles()") << QStringLiteral("Ctrl+Shift+C") << false << true;
    QTest::newRow("36") << 36 << QStringLiteral("Paste") << QStringLiteral("Edit_Paste()") << QStringLiteral("Ctrl+V") << false << false;
    QTest::newRow("37") << 37 << QStringLiteral("Paste w/Titles") << QStringLiteral("Edit_PasteTitles()") << QStringLiteral("Ctrl+Shift+V") << false << true;
    QTest::newRow("38") << 38 << QStringLiteral("Clear") << QStringLiteral("Edit_Clear()") << QStringLiteral("Ctrl+B") << false << false;
    QTest::newRow("39") << 39 << QStringLiteral("Clear w/Titles") << QStringLiteral("Edit_ClearTitles()") << QStringLiteral("Ctrl+Shift+B") << false << true;
    // The slot takes a bool, yet the action is not checkable. The mode shows in the caption
    // instead, which is why this row holds only while the application is in binary mode;
    // binaryModeIsNoCheckMark() covers the switch.
    QTest::newRow("40") << 40 << QStringLiteral("Binary Mode") << QStringLiteral("Edit_ToggleBinaryTextMode(bool)") << QStringLiteral("") << false << false;
    QTest::newRow("41") << 41 << QStringLiteral("Find...") << QStringLiteral("Edit_Find()") << QStringLiteral("Ctrl+Shift+F") << false << false;
    QTest::newRow("42") << 42 << QStringLiteral("Find Again") << QStringLiteral("Edit_FindAgain()") << QStringLiteral("Ctrl+Shift+G") << false << false;
    QTest::newRow("43") << 43 << QStringLiteral("Select All") << QStringLiteral("Edit_SelectAll()") << QStringLiteral("Ctrl+A") << false << false;
    QTest::newRow("44") << 44 << QStringLiteral("Duplicate") << QStringLiteral("Edit_Duplicate()") << QStringLiteral("") << false << false;
    QTest::newRow("45") << 45 << QStringLiteral("Clear Data") << QStringLiteral("Edit_ClearData()") << QStringLiteral("Ctrl+Y") << false << false;
    QTest::newRow("46") << 46 << QStringLiteral("Edit Text...") << QStringLiteral("Edit_EditNote()") << QStringLiteral("Ctrl+E") << false << false;
    // The numbers jump from 46 to 49. 47 is the repeat-gallery alias, which has no entry of its
    // own. The Ctrl+D expected here is the repeat key, which stands on Line only while Line is the
    // repeat command.
    QTest::newRow("49") << 49 << QStringLiteral("Line") << QStringLiteral("Gallery_Line()") << QStringLiteral("Ctrl+D") << false << false;
    QTest::newRow("50") << 50 << QStringLiteral("Scatter") << QStringLiteral("Gallery_Scatter()") << QStringLiteral("") << false << false;
    QTest::newRow("51") << 51 << QStringLiteral("Double Y") << QStringLiteral("Gallery_DoubleY()") << QStringLiteral("") << false << false;
    QTest::newRow("52") << 52 << QStringLiteral("Double X") << QStringLiteral("Gallery_DoubleX()") << QStringLiteral("") << false << false;
    QTest::newRow("53") << 53 << QStringLiteral("Double XY") << QStringLiteral("Gallery_DoubleXY()") << QStringLiteral("") << false << false;
    QTest::newRow("54") << 54 << QStringLiteral("High/Low") << QStringLiteral("Gallery_HiLo()") << QStringLiteral("") << false << false;
    QTest::newRow("55") << 55 << QStringLiteral("Step") << QStringLiteral("Gallery_Step()") << QStringLiteral("") << false << false;
    QTest::newRow("56") << 56 << QStringLiteral("Fill") << QStringLiteral("Gallery_Fill()") << QStringLiteral("") << false << false;
    QTest::newRow("57") << 57 << QStringLiteral("Bubble") << QStringLiteral("Gallery_Bubble()") << QStringLiteral("") << false << false;
    QTest::newRow("59") << 59 << QStringLiteral("Probability") << QStringLiteral("Gallery_Prob()") << QStringLiteral("") << false << false;
    QTest::newRow("60") << 60 << QStringLiteral("X-Y Probability") << QStringLiteral("Gallery_XYProb()") << QStringLiteral("") << false << false;
    QTest::newRow("61") << 61 << QStringLiteral("Histogram") << QStringLiteral("Gallery_Histogram()") << QStringLiteral("") << false << false;
    QTest::newRow("62") << 62 << QStringLiteral("Box") << QStringLiteral("Gallery_Box()") << QStringLiteral("") << false << false;
    QTest::newRow("63") << 63 << QStringLiteral("Percentile") << QStringLiteral("Gallery_Percentile()") << QStringLiteral("") << false << false;
    QTest::newRow("64") << 64 << QStringLiteral("Dot") << QStringLiteral("Gallery_Dot()") << QStringLiteral("") << false << false;
    QTest::newRow("65") << 65 << QStringLiteral("Summary Column") << QStringLiteral("Gallery_Summary()") << QStringLiteral("") << false << false;
    QTest::newRow("67") << 67 << QStringLiteral("Horizontal Bar") << QStringLiteral("Gallery_HorizBar()") << QStringLiteral("") << false << false;
    QTest::newRow("68") << 68 << QStringLiteral("Stack Bar") << QStringLiteral("Gallery_StackBar()") << QStringLiteral("") << false << false;
    QTest::newRow("69") << 69 << QStringLiteral("Double Y Bar") << QStringLiteral("Gallery_DoubleYBar()") << QStringLiteral("") << false << false;
    QTest::newRow("70") << 70 << QStringLiteral("Floating Bar") << QStringLiteral("Gallery_FloatingBar()") << QStringLiteral("") << false << false;
    QTest::newRow("71") << 71 << QStringLiteral("Column") << QStringLiteral("Gallery_Column()") << QStringLiteral("") << false << false;
    QTest::newRow("72") << 72 << QStringLiteral("Stack Column") << QStringLiteral("Gallery_StackColumn()") << QStringLiteral("") << false << false;
    QTest::newRow("73") << 73 << QStringLiteral("Double Y Column") << QStringLiteral("Gallery_DoubleYColumn()") << QStringLiteral("") << false << false;
    QTest::newRow("74") << 74 << QStringLiteral("Floating Column") << QStringLiteral("Gallery_FloatingColumn()") << QStringLiteral("") << false << false;
    QTest::newRow("75") << 75 << QStringLiteral("Polar") << QStringLiteral("Gallery_Polar()") << QStringLiteral("") << false << false;
    QTest::newRow("76") << 76 << QStringLiteral("Pie") << QStringLiteral("Gallery_Pie()") << QStringLiteral("") << false << false;
    QTest::newRow("77") << 77 << QStringLiteral("Function") << QStringLiteral("Gallery_Function()") << QStringLiteral("") << false << false;
    QTest::newRow("78") << 78 << QStringLiteral("Text") << QStringLiteral("Gallery_Text()") << QStringLiteral("") << false << false;
    QTest::newRow("79") << 79 << QStringLiteral("Template") << QStringLiteral("Gallery_Template()") << QStringLiteral("") << false << false;
    QTest::newRow("80") << 80 << QStringLiteral("Axis Options...") << QStringLiteral("Plot_AxisOptions()") << QStringLiteral("Ctrl+T") << false << false;
    QTest::newRow("81") << 81 << QStringLiteral("Plot Options...") << QStringLiteral("Plot_PlotOptions()") << QStringLiteral("Ctrl+I") << false << false;
    QTest::newRow("82") << 82 << QStringLiteral("Variable Settings...") << QStringLiteral("Plot_VariableSettings()") << QStringLiteral("Ctrl+M") << false << false;
    // A checkable command whose slot takes a bool gets its new check state as the argument of
    // QAction's triggered signal. Checkable commands with a slot that takes nothing, such as 98
    // and 148, are not told the state.
    QTest::newRow("83") << 83 << QStringLiteral("Auto Link") << QStringLiteral("Plot_AutoLink(bool)") << QStringLiteral("") << true << false;
    QTest::newRow("84") << 84 << QStringLiteral("Update Plot") << QStringLiteral("Plot_UpdatePlot()") << QStringLiteral("") << false << false;
    QTest::newRow("85") << 85 << QStringLiteral("Display Legend") << QStringLiteral("Plot_DisplayLegend(bool)") << QStringLiteral("") << true << false;
    QTest::newRow("86") << 86 << QStringLiteral("Display Title") << QStringLiteral("Plot_DisplayTitle(bool)") << QStringLiteral("") << true << false;
    QTest::newRow("87") << 87 << QStringLiteral("Display Equation") << QStringLiteral("Plot_DisplayEqn(bool)") << QStringLiteral("") << true << false;
    QTest::newRow("88") << 88 << QStringLiteral("Text Options...") << QStringLiteral("Plot_TextOptions()") << QStringLiteral("") << false << false;
    QTest::newRow("89") << 89 << QStringLiteral("Value Label Format...") << QStringLiteral("Plot_EditValueLabelFormat()") << QStringLiteral("") << false << false;
    QTest::newRow("90") << 90 << QStringLiteral("Equation Label Format...") << QStringLiteral("Plot_EditEqnLabelFormat()") << QStringLiteral("") << false << false;
    QTest::newRow("91") << 91 << QStringLiteral("Error Bars...") << QStringLiteral("Plot_ErrorBar(bool)") << QStringLiteral("") << true << false;
    QTest::newRow("92") << 92 << QStringLiteral("Add Values") << QStringLiteral("Plot_AddValues(bool)") << QStringLiteral("") << true << false;
    QTest::newRow("93") << 93 << QStringLiteral("Extract Data") << QStringLiteral("Plot_ExtractData()") << QStringLiteral("") << false << false;
    QTest::newRow("94") << 94 << QStringLiteral("Define Layout...") << QStringLiteral("Plot_SavePlotLayout()") << QStringLiteral("") << false << false;
    QTest::newRow("95") << 95 << QStringLiteral("Set Plot Size...") << QStringLiteral("Plot_ShowPlotSizeDialog()") << QStringLiteral("") << false << false;
    // Qt shows a doubled ampersand in a menu as one and reads a single one as the mark of an
    // access key. QAction::text() returns the string unchanged, so both characters belong in the
    // expected text.
    QTest::newRow("96") << 96 << QStringLiteral("Rulers && Grids...") << QStringLiteral("Plot_ShowRulerGridDialog()") << QStringLiteral("") << false << false;
    QTest::newRow("97") << 97 << QStringLiteral("Hide Plot Tools") << QStringLiteral("Plot_ShowHidePlotTools()") << QStringLiteral("") << false << false;
    // Overwrite Mode and Insert Mode are both checkable, but this row and the next compare only
    // whether they can carry a mark, not which of them has it.
    QTest::newRow("98") << 98 << QStringLiteral("Overwrite Mode") << QStringLiteral("Data_OverwriteMode()") << QStringLiteral("") << true << false;
    QTest::newRow("99") << 99 << QStringLiteral("Insert Mode") << QStringLiteral("Data_InsertMode()") << QStringLiteral("") << true << false;
    QTest::newRow("100") << 100 << QStringLiteral("Append Columns...") << QStringLiteral("Data_AppendColumns()") << QStringLiteral("") << false << false;
    QTest::newRow("101") << 101 << QStringLiteral("Insert Column") << QStringLiteral("Data_InsertColumn()") << QStringLiteral("Ctrl+Shift+J") << false << false;
    QTest::newRow("102") << 102 << QStringLiteral("Delete Column") << QStringLiteral("Data_DeleteColumn()") << QStringLiteral("") << false << false;
    QTest::newRow("103") << 103 << QStringLiteral("Insert Row") << QStringLiteral("Data_InsertRow()") << QStringLiteral("Ctrl+J") << false << false;
    QTest::newRow("104") << 104 << QStringLiteral("Delete Row") << QStringLiteral("Data_DeleteRow()") << QStringLiteral("") << false << false;
    QTest::newRow("105") << 105 << QStringLiteral("Add Rows...") << QStringLiteral("Data_AddRows()") << QStringLiteral("") << false << false;
    QTest::newRow("106") << 106 << QStringLiteral("Compress Rows") << QStringLiteral("Data_CompressRows()") << QStringLiteral("") << false << false;
    QTest::newRow("107") << 107 << QStringLiteral("Go To Cell...") << QStringLiteral("Data_GoToCell()") << QStringLiteral("Ctrl+G") << false << false;
    QTest::newRow("108") << 108 << QStringLiteral("Column Formatting") << QStringLiteral("Data_ShowHideColumnFormat(bool)") << QStringLiteral("Ctrl+K") << true << false;
    QTest::newRow("109") << 109 << QStringLiteral("Show Posted Note") << QStringLiteral("Data_ShowHidePostedNote()") << QStringLiteral("") << false << false;
    QTest::newRow("110") << 110 << QStringLiteral("Show Data Tools") << QStringLiteral("Data_ShowHideDataTools()") << QStringLiteral("") << false << false;
    QTest::newRow("111") << 111 << QStringLiteral("Ascending Sort...") << QStringLiteral("Function_AscendingSort()") << QStringLiteral("Ctrl+/") << false << false;
    // The backslash is doubled only for the C++ literal; the key compared is Ctrl and a single
    // backslash.
    QTest::newRow("112") << 112 << QStringLiteral("Descending Sort...") << QStringLiteral("Function_DescendingSort()") << QStringLiteral("Ctrl+\\") << false << false;
    QTest::newRow("113") << 113 << QStringLiteral("Create Series...") << QStringLiteral("Function_CreateSeries()") << QStringLiteral("Ctrl+=") << false << false;
    QTest::newRow("114") << 114 << QStringLiteral("Transpose") << QStringLiteral("Function_Transpose()") << QStringLiteral("Ctrl+-") << false << false;
    QTest::newRow("115") << 115 << QStringLiteral("Slice Data...") << QStringLiteral("Function_Slice()") << QStringLiteral("") << false << false;
    QTest::newRow("116") << 116 << QStringLiteral("Bin Data...") << QStringLiteral("Function_BinData()") << QStringLiteral("") << false << false;
    QTest::newRow("117") << 117 << QStringLiteral("Statistics...") << QStringLiteral("Function_SummaryStats()") << QStringLiteral("") << false << false;
    QTest::newRow("118") << 118 << QStringLiteral("Student t...") << QStringLiteral("Function_StudentT()") << QStringLiteral("") << false << false;
    QTest::newRow("119") << 119 << QStringLiteral("ANOVA...") << QStringLiteral("Function_Anova()") << QStringLiteral("") << false << false;
    QTest::newRow("120") << 120 << QStringLiteral("Wilcoxon...") << QStringLiteral("Function_Wilcoxon()") << QStringLiteral("") << false << false;
    QTest::newRow("121") << 121 << QStringLiteral("Kruskal-Wallis...") << QStringLiteral("Function_KW()") << QStringLiteral("") << false << false;
    QTest::newRow("122") << 122 << QStringLiteral("Friedman...") << QStringLiteral("Function_Friedman()") << QStringLiteral("") << false << false;
    QTest::newRow("123") << 123 << QStringLiteral("Mask") << QStringLiteral("Function_Mask()") << QStringLiteral("Ctrl+[") << false << false;
    QTest::newRow("124") << 124 << QStringLiteral("Unmask") << QStringLiteral("Function_Unmask()") << QStringLiteral("Ctrl+]") << false << false;
    QTest::newRow("125") << 125 << QStringLiteral("Invert Mask") << QStringLiteral("Function_InvertMask()") << QStringLiteral("") << false << false;
    QTest::newRow("126") << 126 << QStringLiteral("Show Macros...") << QStringLiteral("Macros_ShowMacroList()") << QStringLiteral("") << false << false;
    QTest::newRow("127") << 127 << QStringLiteral("Library...") << QStringLiteral("Macros_ShowLibrary()") << QStringLiteral("") << false << false;
    QTest::newRow("130") << 130 << QStringLiteral("Left") << QStringLiteral("Plot_AlignLeft()") << QStringLiteral("") << false << false;
    QTest::newRow("131") << 131 << QStringLiteral("Top") << QStringLiteral("Plot_AlignTop()") << QStringLiteral("") << false << false;
    QTest::newRow("132") << 132 << QStringLiteral("Horizontal Center") << QStringLiteral("Plot_AlignHCenter()") << QStringLiteral("") << false << false;
    QTest::newRow("133") << 133 << QStringLiteral("Vertical Center") << QStringLiteral("Plot_AlignVCenter()") << QStringLiteral("") << false << false;
    QTest::newRow("134") << 134 << QStringLiteral("Bottom") << QStringLiteral("Plot_AlignBottom()") << QStringLiteral("") << false << false;
    QTest::newRow("135") << 135 << QStringLiteral("Right") << QStringLiteral("Plot_AlignRight()") << QStringLiteral("") << false << false;
    QTest::newRow("136") << 136 << QStringLiteral("Up") << QStringLiteral("Plot_ShiftLevelUp()") << QStringLiteral("") << false << false;
    QTest::newRow("137") << 137 << QStringLiteral("Bring To Front") << QStringLiteral("Plot_ShiftToFront()") << QStringLiteral("") << false << false;
    QTest::newRow("138") << 138 << QStringLiteral("Down") << QStringLiteral("Plot_ShiftLevelDown()") << QStringLiteral("") << false << false;
    QTest::newRow("139") << 139 << QStringLiteral("Send To Back") << QStringLiteral("Plot_ShiftToBack()") << QStringLiteral("") << false << false;
    QTest::newRow("140") << 140 << QStringLiteral("Group") << QStringLiteral("Plot_GroupSelection()") << QStringLiteral("") << false << false;
    QTest::newRow("141") << 141 << QStringLiteral("UnGroup") << QStringLiteral("Plot_UnGroupSelection()") << QStringLiteral("") << false << false;
    QTest::newRow("142") << 142 << QStringLiteral("Edit Object...") << QStringLiteral("Plot_EditSelectedObject()") << QStringLiteral("") << false << false;
    QTest::newRow("143") << 143 << QStringLiteral("Edit Colors...") << QStringLiteral("Plot_EditColorPalette()") << QStringLiteral("") << false << false;
    QTest::newRow("144") << 144 << QStringLiteral("Edit Arrow Heads...") << QStringLiteral("Plot_EditArrowHeads()") << QStringLiteral("") << false << false;
    // 146 and 147 have no slot in the table. What tells them apart for a handler is the number
    // they carry as data, -1 and -2, which galleryAndAlignmentPictures() checks.
    QTest::newRow("146") << 146 << QStringLiteral("Edit General...") << QStringLiteral("") << QStringLiteral("") << false << false;
    QTest::newRow("147") << 147 << QStringLiteral("Library...") << QStringLiteral("") << QStringLiteral("") << false << false;
    // The fits 148 to 156 are checkable, while 157 and 158, which follow them, are not. The texts
    // alone do not show the difference, since 157 ends in dots like the fits do.
    QTest::newRow("148") << 148 << QStringLiteral("Linear...") << QStringLiteral("Fit_Linear()") << QStringLiteral("") << true << false;
    QTest::newRow("149") << 149 << QStringLiteral("Polynomial...") << QStringLiteral("Fit_Polynomial()") << QStringLiteral("") << true << false;
    QTest::newRow("150") << 150 << QStringLiteral("Exponential...") << QStringLiteral("Fit_Exponential()") << QStringLiteral("") << true << false;
    QTest::newRow("151") << 151 << QStringLiteral("Logarithmic...") << QStringLiteral("Fit_Logarithmic()") << QStringLiteral("") << true << false;
    QTest::newRow("152") << 152 << QStringLiteral("Power...") << QStringLiteral("Fit_Power()") << QStringLiteral("") << true << false;
    QTest::newRow("153") << 153 << QStringLiteral("Smooth...") << QStringLiteral("Fit_Smooth()") << QStringLiteral("") << true << false;
    QTest::newRow("154") << 154 << QStringLiteral("Weighted...") << QStringLiteral("Fit_Weighted()") << QStringLiteral("") << true << false;
    QTest::newRow("155") << 155 << QStringLiteral("Cubic Spline...") << QStringLiteral("Fit_Spline()") << QStringLiteral("") << true << false;
    QTest::newRow("156") << 156 << QStringLiteral("Interpolate...") << QStringLiteral("Fit_Interpolate()") << QStringLiteral("") << true << false;
    QTest::newRow("157") << 157 << QStringLiteral("Curve Fit Options...") << QStringLiteral("Fit_Options()") << QStringLiteral("") << false << false;
    QTest::newRow("158") << 158 << QStringLiteral("Export All Curve Fits") << QStringLiteral("Fit_ExportAll()") << QStringLiteral("") << false << false;
    QTest::newRow("159") << 159 << QStringLiteral("New Position") << QStringLiteral("Layout_NewPosition()") << QStringLiteral("") << false << false;
    QTest::newRow("162") << 162 << QStringLiteral("Arrange Layout...") << QStringLiteral("Layout_ArrangePlots()") << QStringLiteral("") << false << false;
    QTest::newRow("163") << 163 << QStringLiteral("Set Background...") << QStringLiteral("Layout_SetBackground()") << QStringLiteral("") << false << false;
    QTest::newRow("171") << 171 << QStringLiteral("Clipboard") << QStringLiteral("Windows_ShowHideClipboard()") << QStringLiteral("") << false << false;
    QTest::newRow("172") << 172 << QStringLiteral("Macro Calculator") << QStringLiteral("Windows_ShowHideMacroCalc()") << QStringLiteral("") << false << false;
    QTest::newRow("173") << 173 << QStringLiteral("Formula Entry") << QStringLiteral("Windows_ShowHideFormulaEntry()") << QStringLiteral("Ctrl+F") << false << false;
    QTest::newRow("174") << 174 << QStringLiteral("Plot Script") << QStringLiteral("Windows_ShowHidePlotScript()") << QStringLiteral("") << false << false;
    QTest::newRow("175") << 175 << QStringLiteral("History") << QStringLiteral("Windows_ShowHideHistory()") << QStringLiteral("") << true << false;
    QTest::newRow("176") << 176 << QStringLiteral("Show All Plots") << QStringLiteral("Windows_ShowAllPlots()") << QStringLiteral("") << false << false;
    QTest::newRow("177") << 177 << QStringLiteral("Hide All Plots") << QStringLiteral("Windows_HideAllPlots()") << QStringLiteral("") << false << false;
    QTest::newRow("178") << 178 << QStringLiteral("Close All Plots") << QStringLiteral("Windows_CloseAllPlotWindows()") << QStringLiteral("") << false << false;
    QTest::newRow("179") << 179 << QStringLiteral("Close All Data") << QStringLiteral("Windows_CloseAllDataWindows()") << QStringLiteral("") << false << false;
    QTest::newRow("181") << 181 << QStringLiteral("Rename...") << QStringLiteral("Windows_RenameWindow()") << QStringLiteral("Ctrl+R") << false << false;
    // Has the same slot as 117 under a longer text, as 183 has the slot of 109. Separate actions
    // are needed because one QAction can have only one text.
    QTest::newRow("182") << 182 << QStringLiteral("Summary Statistics...") << QStringLiteral("Function_SummaryStats()") << QStringLiteral("") << false << false;
    QTest::newRow("183") << 183 << QStringLiteral("Posted Note...") << QStringLiteral("Data_ShowHidePostedNote()") << QStringLiteral("") << false << false;
    QTest::newRow("184") << 184 << QStringLiteral("Plot Update") << QStringLiteral("Data_PlotUpdate()") << QStringLiteral("") << false << false;
    QTest::newRow("187") << 187 << QStringLiteral("Set Plot View...") << QStringLiteral("Plot_ShowPlotViewDialog()") << QStringLiteral("") << false << false;
    QTest::newRow("188") << 188 << QStringLiteral("Overlay Markers") << QStringLiteral("Plot_OverlayMarkers(bool)") << QStringLiteral("") << true << false;
    QTest::newRow("190") << 190 << QStringLiteral("Copy OLE Object...") << QStringLiteral("Edit_CopyOLEObject()") << QStringLiteral("") << false << false;
    QTest::newRow("191") << 191 << QStringLiteral("OLE Options...") << QStringLiteral("Edit_OLEObjSettings()") << QStringLiteral("") << false << false;
    QTest::newRow("192") << 192 << QStringLiteral("Update and Return") << QStringLiteral("File_UpdateReturn()") << QStringLiteral("") << false << false;
    QTest::newRow("193") << 193 << QStringLiteral("Update") << QStringLiteral("File_UpdateObject()") << QStringLiteral("") << false << false;
}

// Compares one row with both sides: the live action for text, flags and key, and the table entry
// for the slot, since a QAction cannot be asked which slot it is connected to. The slot check
// therefore covers the name in the table and not the connection.
void ActionTableTest::everyCommand()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QString, slot);
    QFETCH(QString, key);
    QFETCH(bool, checkable);
    QFETCH(bool, hidden);

    QAction *a = app()->action(id);
    // QVERIFY leaves the function when it fails, so a number without an action is reported here
    // and the null pointer is not used below.
    QVERIFY(a);
    QCOMPARE(a->text(), text);
    QCOMPARE(a->isCheckable(), checkable);
    QCOMPARE(a->isVisible(), !hidden);
    // The portable form spells the keys the same way on each platform and in each language, so the
    // table can hold plain texts such as Ctrl+Shift+Z. An empty sequence turns into an empty
    // string and matches the rows without a key.
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), key);
    // Every listed key is a single combination of the key pool.
    if (!key.isEmpty())
        QCOMPARE(a->shortcut().count(), 1);
    const ActionTableEntry *e = actionTableEntry(id);
    QVERIFY(e);
    // The slot pointer may be null for commands such as 28 and 146. It is turned into an empty
    // string first, so that those rows match the empty text of the list.
    QCOMPARE(QString::fromLatin1(e->slot ? e->slot : ""), slot);
}

// Checks the gaps of the table. The numbers 0 to 193 are 194 in all; 170 have an entry, and the
// other 24 are listed below together with -1 and 194, the first values outside the range on either
// side.
void ActionTableTest::numbersWithoutCommand()
{
    int count = 0;
    // count is passed by reference and filled in by the call; it is the only bound for walking the
    // returned array.
    const ActionTableEntry *table = actionTable(count);
    QCOMPARE(count, 170);
    // Comparing each entry with the one before it proves strictly rising numbers, and with them
    // that no number occurs twice. The loop starts at 1 because the first entry has none before
    // it.
    for (int i = 1; i < count; ++i)
        QVERIFY(table[i - 1].action < table[i].action);
    // No command of its own: the six unused numbers, the submenu entries,
    // the list entries and the repeat-gallery alias.
    for (int id : {19, 128, 180, 185, 186, 189, 12, 13, 18, 48, 58, 66, 129, 145, 160, 164, 166, 168, 161, 165,
                   167, 169, 170, 47, -1, 194}) {
        // The number is added to the message because the failing line alone would not tell which
        // pass of the loop it was.
        QVERIFY2(!actionTableEntry(id), qPrintable(QString::number(id)));
    }
    // Only these eight are required to have no action at all. The others in the longer list lack a
    // table entry but may still have an action: 47, for one, gives the action of the current
    // repeat-gallery command.
    for (int id : {19, 128, 180, 185, 186, 189, -1, 194})
        QVERIFY2(!app()->action(id), qPrintable(QString::number(id)));
}

// Checks the QObject parent, which decides when an action is deleted: the gallery and alignment
// actions go with the menu bar, the others with the application. Code that keeps a pointer to one
// of the first group must not outlive the menu bar.
void ActionTableTest::owners()
{
    for (int id = 0; id <= 193; ++id) {
        const ActionTableEntry *e = actionTableEntry(id);
        // Numbers without an entry are passed over before action() is used, since some of them
        // have no action and calling parent() on the result would fail.
        if (!e)
            continue;
        const bool onMenuBar = (id >= 49 && id <= 79 && id != 58 && id != 66) || (id >= 130 && id <= 135);
        // The cast gives both branches one type. A menu bar pointer and an application pointer
        // have no common type that the conditional operator would find by itself.
        QObject *expected = onMenuBar ? static_cast<QObject *>(app()->menuBar.data()) : app();
        QVERIFY2(app()->action(id)->parent() == expected, qPrintable(QString::number(id)));
    }
}

// Checks the data and icons that code outside the action relies on. The gallery actions carry the
// plot type as a number, and the pairs below use each type from 1 to 29 exactly once, so a type
// leads back to one action. The order differs from that of the commands: action 51 carries 7, for
// instance, and action 59 carries 5.
void ActionTableTest::galleryAndAlignmentPictures()
{
    // Gallery: action, plot type carried as data.
    const QVector<QPair<int, int>> gallery = {
        {49, 1},  {50, 2},  {51, 7},  {52, 18}, {53, 19}, {54, 17}, {55, 20}, {56, 28}, {57, 29}, {59, 5},
        {60, 13}, {61, 3},  {62, 4},  {63, 12}, {64, 24}, {65, 25}, {67, 14}, {68, 15}, {69, 23}, {70, 27},
        {71, 10}, {72, 9},  {73, 22}, {74, 26}, {75, 8},  {76, 6},  {77, 21}, {78, 16}, {79, 11}};
    for (const auto &g : gallery) {
        QAction *a = app()->action(g.first);
        QCOMPARE(a->data().toInt(), g.second);
        QVERIFY(!a->icon().isNull());
    }
    for (int id = 130; id <= 135; ++id)
        QVERIFY(!app()->action(id)->icon().isNull());
    // Counts the icons over the whole table to show that no other command has one: 29 gallery
    // actions and 6 alignment actions make 35. Entries flagged as UndoGroup are left out of the
    // count, whatever icon they have.
    int withIcon = 0;
    for (int id = 0; id <= 193; ++id) {
        if (actionTableEntry(id) && !(actionTableEntry(id)->flags & ActionTableEntry::UndoGroup)
            && !app()->action(id)->icon().isNull())
            ++withIcon;
    }
    QCOMPARE(withIcon, 35);
    QCOMPARE(app()->action(146)->data().toInt(), -1);
    QCOMPARE(app()->action(147)->data().toInt(), -2);
    // An invalid QVariant also converts to 0, so toInt() could not tell missing data from a stored
    // 0. isValid() shows that an ordinary command carries nothing.
    QVERIFY(!app()->action(5)->data().isValid());
}

// On macOS Qt uses the menu role to move About, Preferences and Quit into the application menu.
// Commands 5 and 9 stand for the ordinary case and are expected to keep Qt's defaults, the text
// heuristic and the window context.
void ActionTableTest::rolesAndShortcutContext()
{
    QCOMPARE(app()->action(0)->menuRole(), QAction::AboutRole);
    QCOMPARE(app()->action(14)->menuRole(), QAction::PreferencesRole);
    QCOMPARE(app()->action(20)->menuRole(), QAction::QuitRole);
    QCOMPARE(app()->action(5)->menuRole(), QAction::TextHeuristicRole);
    // With this context the key works only while the focus is in a widget that has the action or
    // in one of its children. The variant in the next line, Close/NoSave, works anywhere in the
    // active window.
    QCOMPARE(app()->action(8)->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    QCOMPARE(app()->action(9)->shortcutContext(), Qt::WindowShortcut);
}

namespace {

// An undo command that changes nothing and only counts its calls, so a test can tell whether an
// action really reached the stack. Its name is what the undo and redo captions should show.
class NamedCommand : public QUndoCommand
{
public:
    explicit NamedCommand(const QString &name) : QUndoCommand(name) {}
    void undo() override { ++undone; }
    void redo() override { ++done; }
    // Starts at 0 but is 1 as soon as the command has been pushed, because QUndoStack::push() runs
    // redo() at once.
    int done = 0;
    int undone = 0;
};

} // namespace

// Follows one command through push, undo and redo by way of the two actions, checking caption and
// enabled state on the way. It starts and ends with no active stack in the group, the state in
// which both actions are disabled.
void ActionTableTest::undoGroupActions()
{
    QAction *undo = app()->action(28);
    QAction *redo = app()->action(29);
    QCOMPARE(undo->parent(), app());
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    QUndoStack stack;
    app()->undoGroup->addStack(&stack);
    // Adding a stack to a group does not make it the active one, and the group's actions follow
    // only the active stack. Without this line they would stay disabled.
    app()->undoGroup->setActiveStack(&stack);
    // The stack owns the command after the push and deletes it, so the test must not. The pointer
    // stays good for reading the counters as long as the stack keeps the command, which undoing
    // does not change.
    auto *typing = new NamedCommand(QStringLiteral("Typing"));
    stack.push(typing);
    // One blank between the prefix and the command's name.
    QCOMPARE(undo->text(), QStringLiteral("Undo Typing"));
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(typing->undone, 1);
    QCOMPARE(redo->text(), QStringLiteral("Redo Typing"));
    // With nothing left to undo the caption falls back to the bare word, with no blank at its end,
    // and the name has moved over to Redo.
    QCOMPARE(undo->text(), QStringLiteral("Undo"));
    QVERIFY(!undo->isEnabled());
    redo->trigger();
    // Two calls: one from the push, one from the Redo action.
    QCOMPARE(typing->done, 2);
    // The stack is local while the group lives on in the application. Taking it out here leaves
    // the group without an active stack, which the next line proves and which the plain Undo and
    // Redo captions of the list depend on.
    app()->undoGroup->removeStack(&stack);
    QVERIFY(!undo->isEnabled());
}

// Triggers four commands with no window to work on and expects them to do nothing visible. This
// rests on no plot or data window being in front; no test in this class opens one, and one that
// did would have to close it again.
void ActionTableTest::commandsNotBuiltYetSaySoAndKeepNoCheckMark()
{
    // Error Bars... finds no plot window in front: nothing is said and the
    // entry takes no check mark.
    QAction *errorBars = app()->action(91);
    QVERIFY(errorBars->isCheckable());
    QVERIFY(!errorBars->isChecked());
    // Qt flips the mark of a checkable action as part of triggering it, before the handler runs.
    // For the mark to be off afterwards the handler has to take it back when it finds no plot.
    errorBars->trigger();
    QVERIFY(!errorBars->isChecked());
    QCOMPARE(prompts()->count(), 0);
    // Plot Update of the context menu, Student t... and ANOVA... without
    // a data window in front: nothing at all.
    app()->action(184)->trigger();
    app()->action(118)->trigger();
    app()->action(119)->trigger();
    QCOMPARE(prompts()->count(), 0);
}

// Switches the clipboard mode there and back. The state is kept in binaryClipboardMode and shown
// by the caption; since the action is not checkable, the bool its signal passes is false each time
// and cannot carry the mode.
void ActionTableTest::binaryModeIsNoCheckMark()
{
    QAction *mode = app()->action(40);
    QVERIFY(app()->binaryClipboardMode);
    QCOMPARE(mode->text(), QStringLiteral("Binary Mode"));
    mode->trigger();
    QVERIFY(!app()->binaryClipboardMode);
    QCOMPARE(mode->text(), QStringLiteral("Text Mode"));
    QVERIFY(!mode->isChecked());
    // The second trigger proves the way back and also returns the shared application to binary
    // mode, which cleanup() does not reset and row 40 of the list expects.
    mode->trigger();
    QVERIFY(app()->binaryClipboardMode);
    QCOMPARE(mode->text(), QStringLiteral("Binary Mode"));
    QCOMPARE(prompts()->count(), 0);
}

void ActionTableTest::repeatGalleryStartsAsLine()
{
    // Compares pointers: number 47 must give the very same object as Line, not a second action
    // with an equal text.
    QCOMPARE(app()->action(47), app()->action(49));
    QCOMPARE(app()->action(49)->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
}

// Each row gives the plot types to apply in turn and the gallery action that should end up as the
// repeat command. The start is Line, number 49, because cleanup() restores it after each row.
void ActionTableTest::repeatGalleryFollowsThePlotType_data()
{
    QTest::addColumn<QList<int>>("plotTypes");
    QTest::addColumn<int>("expected");
    QTest::newRow("column") << QList<int>{10} << 71;
    QTest::newRow("text") << QList<int>{16} << 78;
    QTest::newRow("bubble") << QList<int>{29} << 57;
    // Type 2 first moves the command to Scatter, number 50, and type 11, the one Template carries,
    // must leave it there. Starting from Scatter tells a type that is ignored from one that falls
    // back to Line.
    QTest::newRow("template changes nothing") << QList<int>{2, 11} << 50;
    // 0 and 30 lie just outside the plot types 1 to 29 and -1 is negative; after all three the
    // command is still Line.
    QTest::newRow("unknown types change nothing") << QList<int>{0, 30, -1} << 49;
    // Type 10 leads to Column, number 71, and type 6 then to Pie, number 76, so only the last one
    // counts.
    QTest::newRow("latest wins") << QList<int>{10, 6} << 76;
}

void ActionTableTest::repeatGalleryFollowsThePlotType()
{
    QFETCH(QList<int>, plotTypes);
    QFETCH(int, expected);
    for (int type : plotTypes)
        app()->moveGalleryShortcut(type);
    // The alias must now give the same object as the expected action, so anything that asks for 47
    // reaches the new plot type.
    QCOMPARE(app()->action(47), app()->action(expected));
    const QKeySequence repeat(QStringLiteral("Ctrl+D"));
    // The key stands on exactly one gallery action.
    for (int id = 49; id <= 79; ++id) {
        // Comparing the two truth values checks both directions at once: the expected action has
        // the key and each other one lacks it. With type 10 that means 71 has Ctrl+D and Line has
        // lost it. Numbers without an action are passed over.
        if (QAction *a = app()->action(id))
            QCOMPARE(a->shortcut() == repeat, id == expected);
    }
}

// Sets up a conflict: Scatter is the repeat command and so gets one key under its own number 50
// and another under the alias 47. An action found through both numbers must end up with the key of
// the alias.
void ActionTableTest::repeatGalleryKeyWinsOverTheGalleryActionsOwn()
{
    app()->moveGalleryShortcut(2);   // Scatter
    MenuCmdKeys keys;
    // Starting from the defaults leaves the other commands with their usual keys, so the two
    // assignments below are the only difference.
    keys.resetToDefaults();
    keys.setAssignment(50, 27);   // Scatter's own key: Ctrl+1
    keys.setAssignment(47, 28);   // the repeat key: Ctrl+2
    app()->setShortcutAssignments(keys.assignments());
    QCOMPARE(app()->action(50)->shortcut(), QKeySequence(QStringLiteral("Ctrl+2")));
    // Line has lost the repeat key, as the alias no longer points to it, and is left with none.
    QVERIFY(app()->action(49)->shortcut().isEmpty());
}

// Covers three actions that are reached by number only. Two of them share their slot with a menu
// command but need a text of their own, so the texts are checked again here.
void ActionTableTest::contextActions()
{
    QCOMPARE(app()->action(182)->text(), QStringLiteral("Summary Statistics..."));
    QCOMPARE(app()->action(183)->text(), QStringLiteral("Posted Note..."));
    QCOMPARE(app()->action(184)->text(), QStringLiteral("Plot Update"));
    // Made after the menus: they stand in none of them.
    for (int id : {182, 183, 184})
        QVERIFY(app()->action(id)->associatedWidgets().isEmpty());
}

// The test class is declared in this source file and not in a header, so the code moc generates
// for it has to be included at the end, after the class. Without it the meta-object that Qt Test
// reads the private slots from would be missing.
ZP_TEST_MAIN(ActionTableTest)
#include "tst_ActionTable.moc"
