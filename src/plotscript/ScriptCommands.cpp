/*
 * Carries out one formula script command at a time. The entry point passes the collected text to
 * the function for the command's number and empties the text afterwards. The functions answer true
 * for failure and false for success. Commands with a statement parse it first, which fills the
 * shared plot script state, and only then read the path, window number, flags or import format
 * from it; reading earlier would give the values of a previous statement. Target windows are
 * looked up when the command runs, mostly from the front.
 */
#include "plotscript/ScriptCommands.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DocumentHeader.h"
#include "core/TextImportFormat.h"
#include "data/Worksheet.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowRecordingOff.h"
#include "files/DocumentFiles.h"
#include "files/FileDialogFilters.h"
#include "files/OpenFileChoice.h"
#include "files/PlotDocument.h"
#include "plotscript/PlotScriptRecognisers.h"
#include "plotscript/PlotScriptRecord.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/FormulaScriptRunner.h"
#include "plotscript/ScriptBlockRun.h"
#include "plotscript/ScriptCommandTable.h"
#include "plotscript/ScriptPictureCommands.h"
#include "plotwindow/PlotWindow.h"

#include <QFileInfo>
#include <QPointer>
#include <QVector>

#include <algorithm>

namespace {

// ErrorStrings.
constexpr int SelectionSyntaxMessage = 94;
constexpr int SelectionTitleSyntaxMessage = 95;
constexpr int BadFilePathMessage = 96;
constexpr int BadDirectoryMessage = 97;
// MiscStrings of the selection's undo step.
constexpr int DataSelectionText = 148;
// The size of a data window made by #DATA.
constexpr int NewDataColumns = 10;
constexpr int NewDataRows = 100;
// What #SAVE writes.
constexpr int DataDocumentKind = 3;
constexpr int DataDocumentVersion = 14;

AppShell *shell()
{
    return appShell();
}

// The data window formulas and the cell commands act on: the front one,
// hidden ones counted as the formula entry window counts them (a plot's
// private copies never).
DataWindow *frontDataWindow()
{
    AppShell *s = shell();
    return s ? qobject_cast<DataWindow *>(s->frontWindow(WindowKind::Data, WindowFilter::AllWindows)) : nullptr;
}

PlotWindow *frontPlotWindow()
{
    // Unlike the data window lookup, this one passes over hidden windows, so a hidden plot is not
    // copied, exported or printed.
    AppShell *s = shell();
    return s ? qobject_cast<PlotWindow *>(s->frontWindow(WindowKind::Plot, WindowFilter::VisibleOnly)) : nullptr;
}

bool isDocumentKind(int kind)
{
    return kind == WindowKind::Data || kind == WindowKind::Plot || kind == WindowKind::Layout;
}

// The front document window: data, plot or layout. The tool windows (the
// formula entry window that runs the script among them) are never what a
// script closes.
WindowBase *frontDocumentWindow(int number = 1)
{
    AppShell *s = shell();
    if (!s || number < 1)
        return nullptr;
    // place walks through every window found, while seen counts only documents. With a tool
    // window, a plot and a data window from the front, number 2 skips place 0, counts the plot at
    // place 1 and returns the data window at place 2.
    int seen = 0;
    for (int place = 0;; ++place) {
        WindowBase *w = s->findWindow(place, WindowKind::AnyKind,
                                      WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools);
        if (!w)
            return nullptr;
        if (isDocumentKind(w->kind) && ++seen == number)
            return w;
    }
}

// A failure with nothing named to report.
bool nothingToActOn()
{
    // The constant true lets a caller fail and return in a single statement.
    appBeep();
    return true;
}

bool report(FormulaRunFlags flags, int message, const QString &arg = QString())
{
    // Without ReportErrors a failure only beeps. The test is for a null argument, not an empty
    // one, so an empty but non-null text still goes to the message that takes an argument.
    if (!flags.testFlag(FormulaRunFlag::ReportErrors))
        appBeep();
    else if (arg.isNull())
        showErrorMessage(message);
    else
        showErrorMessageArg(message, arg);
    return true;
}

// The window's selection, as one undo step.
void selectRange(DataWindow &window, DataTableCellRange range)
{
    Worksheet &sheet = *window.worksheet();
    // The corners may come in either order: rows 9 to 2 become 2 to 9. This is done before
    // clamping, so clampRange gets an ordered range. The range is a copy, and the caller's stays
    // as it was.
    if (range.startRow > range.endRow)
        std::swap(range.startRow, range.endRow);
    if (range.startColumn > range.endColumn)
        std::swap(range.startColumn, range.endColumn);
    sheet.clampRange(range);
    sheet.beginUndoMacro(DataSelectionText);
    window.pushSetSelectionRange(range);
    sheet.endUndoMacro();
}

// The file of a loaddata or open statement: the named one when it exists
// (inside the base folder when relative), else the one the user chooses.
QString scriptFilePath(int dialogFilterKind)
{
    QString path;
    // The last argument is false for a file to be read and true where a file is to be written. If
    // the chooser returns an empty path, the callers stop and report failure.
    if (appFolders()->resolvePath(plotScriptState().argumentPath, path, false))
        return path;
    return chooseOpenFileName(dialogFilterKind, true);
}

// Commands ---------------------------------------------------------------------

bool runFormulaLines(const QString &text, int depth, FormulaRunFlags flags)
{
    DataWindow *window = frontDataWindow();
    if (!window)
        return nothingToActOn();
    return runFormulaEntry(window->windowId(), text, depth, flags);
}

bool pasteIntoNewDataWindow(const QString &text, bool withTitles)
{
    // Tested before the window is made, so an empty block leaves no blank data window behind.
    if (text.isEmpty())
        return true;
    AppShell *s = shell();
    // A guarded pointer, because the window is used again after the paste and becomes null if it
    // has been destroyed by then.
    QPointer<DataWindow> window =
        s ? qobject_cast<DataWindow *>(
                s->newDataWindow(NewDataColumns, NewDataRows, NewWindowFlag::Shown | NewWindowFlag::ReportLimit))
          : nullptr;
    if (!window)
        return true;
    bool failed = false;
    {
        // Recording comes back on however the paste ends.
        const DataWindowRecordingOff recordingOff(window);
        window->pushSetCurrentCell(DataTableCell(0, 0), true, true);
        failed = window->pasteTextString(text, withTitles);
    }
    // The window is marked modified even after a failed paste, since it stays open with whatever
    // it received.
    if (window)
        window->setModifiedFlag(true);
    return failed;
}

bool closeFrontWindow()
{
    // The front document closes without saving, whereas #CLOSE/ALL saves. Having no document to
    // close is not a failure, and a refused close is not reported either.
    if (WindowBase *w = frontDocumentWindow())
        w->doClose(true);
    return false;
}

bool closeAllWindows()
{
    AppShell *s = shell();
    if (!s)
        return false;
    // The layout window only hides; every data and plot window closes,
    // the frontmost first, until one is refused.
    QVector<QPointer<WindowBase>> windows;
    // The windows are collected before any is closed, because each close would shift the places
    // being counted. Hidden windows are included here. The guarded pointers turn null for a window
    // that disappears while another one closes, and the loop below passes over those.
    for (int place = 0;; ++place) {
        WindowBase *w = s->findWindow(place, WindowKind::AnyKind, WindowFilter::SkipFloatingTools);
        if (!w)
            break;
        // A plot's private copy of its data goes with its plot.
        const auto *data = qobject_cast<DataWindow *>(w);
        if (w->kind == WindowKind::Plot || (data && !data->isPlotDataCopy()))
            windows.append(w);
    }
    for (const QPointer<WindowBase> &w : qAsConst(windows)) {
        if (w && !w->closeWindow(WinSaveOption::SaveWithoutAsking))
            break;
    }
    // A refused close ends the loop but still counts as success, so the script goes on.
    return false;
}

bool openScriptFile(const QString &text, int command, FormulaRunFlags flags)
{
    if (parseScriptStatement(text, flags))
        return true;
    // Copied before the file is opened, so that the import uses the statement's format. It
    // replaces the application's own format and is not put back here.
    appTextImportFormat() = plotScriptState().importFormat;
    const bool document = command == ScriptCommand::Open;
    const QString path = scriptFilePath(document ? DialogFilterKind::Documents : DialogFilterKind::Data);
    if (path.isEmpty())
        return true;
    // Only #OPEN asks for the import dialog and offers documents in the chooser; #DATAFILE passes
    // no flags.
    return openDocumentFile(path, document ? OpenFlags(OpenFlag::ShowImportDialog) : OpenFlags());
}

bool mergeScriptFile(const QString &text, FormulaRunFlags flags)
{
    if (parseScriptStatement(text, flags))
        return true;
    const PlotScriptState &state = plotScriptState();
    appTextImportFormat() = state.importFormat;
    const QString path = scriptFilePath(DialogFilterKind::Data);
    if (path.isEmpty())
        return true;
    // The load cell is selected just before the merge and after the path is known, so a cancelled
    // file choice leaves the selection alone. Without a data window the merge is still called, and
    // its answer is the command's.
    if (DataWindow *window = frontDataWindow()) {
        const DataTableCell cell(state.loadRow, state.loadColumn);
        selectRange(*window, DataTableCellRange::fromCell(cell));
    }
    return mergeDataFile(path, false);
}

bool setScriptDirectory(const QString &text, FormulaRunFlags flags)
{
    if (parseScriptStatement(text, flags))
        return true;
    const QString &path = plotScriptState().argumentPath;
    // Later commands would find their files in the wrong folder.
    if (setBaseFolder(path))
        return report(flags, BadDirectoryMessage, path);
    return false;
}

bool selectCells(const QString &text, FormulaRunFlags flags)
{
    int first = 0, second = 0, third = 0, fourth = 0;
    // The numbers are first row, last row, first column and last column, in that order;
    // selectScriptRange rearranges them for the range.
    if (parseFourNumbers(text, first, second, third, fourth))
        return report(flags, SelectionSyntaxMessage);
    DataWindow *window = frontDataWindow();
    if (!window)
        return nothingToActOn();
    return selectScriptRange(window->windowId(), first, second, third, fourth);
}

// The range-and-titles blocks: the window with the range selected, or null
// after the failure's report.
DataWindow *selectCellsWithTitles(const QString &text, int message, bool &titles, FormulaRunFlags flags)
{
    int first = 0, second = 0, third = 0, fourth = 0;
    // The text is parsed before a window is looked for, so a syntax error is reported as such even
    // when no data window is open. The caller's titles flag is filled here as well.
    if (parseSelectionSpec(text, titles, first, second, third, fourth)) {
        report(flags, message);
        return nullptr;
    }
    DataWindow *window = frontDataWindow();
    if (!window) {
        nothingToActOn();
        return nullptr;
    }
    (void)selectScriptRange(window->windowId(), first, second, third, fourth);
    return window;
}

bool copyCells(const QString &text, FormulaRunFlags flags)
{
    bool titles = false;
    DataWindow *window = selectCellsWithTitles(text, SelectionTitleSyntaxMessage, titles, flags);
    // The test has to follow the selection, since it looks at the range just set. A range that
    // does not count as several cells fails without a beep or message, and the new selection
    // remains.
    if (!window || !window->worksheet()->hasMultiCellSelection())
        return true;
    window->copyCells(titles);
    return false;
}

bool pasteCells(const QString &text, FormulaRunFlags flags)
{
    // A blank block pastes at the current selection, without titles. Otherwise the given range is
    // selected first, and unlike copying or cutting, a single cell is accepted as the target.
    if (text.trimmed().isEmpty()) {
        DataWindow *window = frontDataWindow();
        if (!window)
            return nothingToActOn();
        window->pasteCells(false);
        return false;
    }
    bool titles = false;
    DataWindow *window = selectCellsWithTitles(text, SelectionTitleSyntaxMessage, titles, flags);
    if (!window)
        return true;
    window->pasteCells(titles);
    return false;
}

bool editCells(const QString &text, int command, FormulaRunFlags flags)
{
    bool titles = false;
    // #CLEARDATA has its own syntax message, and a titles word in its text has no effect, because
    // clearData takes no titles argument.
    const int message = command == ScriptCommand::ClearData ? SelectionSyntaxMessage : SelectionTitleSyntaxMessage;
    DataWindow *window = selectCellsWithTitles(text, message, titles, flags);
    if (!window || !window->worksheet()->hasMultiCellSelection())
        return true;
    switch (command) {
    case ScriptCommand::Cut: window->cutCells(titles); break;
    case ScriptCommand::ClearData: window->clearData(); break;
    default: window->clearCells(titles); break;
    }
    return false;
}

bool copyFrontPlot(QByteArray *pictureBytes)
{
    PlotWindow *window = frontPlotWindow();
    if (!window)
        return nothingToActOn();
    // #PICT and #METAFILE both come here and use the same initial options; neither takes any from
    // the script.
    ImageExportOptions options;
    initImageExportOptions(options, 3);
    return copyPlotPicture(*window, options, pictureBytes);
}

bool exportFrontPlot(const QString &text, bool metafile, QByteArray *pictureBytes, FormulaRunFlags flags)
{
    if (parseScriptStatement(text, flags))
        return true;
    PlotWindow *window = frontPlotWindow();
    if (!window)
        return nothingToActOn();
    return exportScriptPicture(*window, metafile, pictureBytes, flags);
}

bool printFrontPlot()
{
    PlotWindow *window = frontPlotWindow();
    if (!window)
        return nothingToActOn();
    // Printing gives no result back, so the command succeeds whenever there is a plot to print.
    window->doPrint();
    return false;
}

bool printLayout()
{
    AppShell *s = shell();
    // A hidden layout window is found too, unlike a hidden plot.
    WindowBase *layout = s ? s->frontWindow(WindowKind::Layout, WindowFilter::AllWindows) : nullptr;
    if (!layout)
        return nothingToActOn();
    layout->doPrint();
    return false;
}

// The window a close_options or save_window statement names: its number
// counted from 1 at the front among the plot windows, the data windows or
// every document window, as its flags say.
WindowBase *numberedWindow()
{
    const PlotScriptState &state = plotScriptState();
    AppShell *s = shell();
    const int number = state.windowNumber;
    if (!s || number < 1)
        return nullptr;
    // Script numbers start at 1 and places at 0, so plot window 3 is place 2. If both kind flags
    // are set, the plot windows win.
    if (state.windowFlags & ScriptWindowFlag::PlotWindows)
        return s->findWindow(number - 1, WindowKind::Plot, WindowFilter::VisibleOnly);
    if (state.windowFlags & ScriptWindowFlag::DataWindows)
        return s->findWindow(number - 1, WindowKind::Data, WindowFilter::VisibleOnly);
    return frontDocumentWindow(number);
}

bool closeNumberedWindow(const QString &text, FormulaRunFlags flags)
{
    if (parseScriptStatement(text, flags))
        return true;
    WindowBase *window = numberedWindow();
    if (!window)
        return nothingToActOn();
    const bool save = plotScriptState().windowFlags & ScriptWindowFlag::SaveOrFileNamed;
    // closeWindow answers true when the window has closed, the reverse of the rule here, so a
    // refused close becomes a failure.
    return !window->closeWindow(save ? WinSaveOption::SaveWithoutAsking : WinSaveOption::CloseWithoutSaving);
}

// The window written to the path with the suffix of its kind; it then has
// that file, is saved and heads the recent files. True when nothing was
// written (the writer has reported it).
bool saveWindowTo(WindowBase &window, const QString &path, FormulaRunFlags flags)
{
    const bool reportErrors = flags.testFlag(FormulaRunFlag::ReportErrors);
    QString target;
    int result = DocumentResult::CannotOpen;
    if (auto *data = qobject_cast<DataWindow *>(&window)) {
        target = pathWithKindExtension(path, DataDocumentKind);
        // Called before the write, so that what it stores can still reach the file.
        data->storePostedNoteText();
        result = writeDataFile(data, target, DataDocumentVersion, reportErrors);
    } else if (auto *plot = qobject_cast<PlotWindow *>(&window); plot && window.kind == WindowKind::Plot) {
        target = pathWithKindExtension(path, ScriptSaveFormat::PlotDocumentKind);
        result = savePlotFile(plot, target, PlotDocument::CurrentVersion, true, reportErrors);
    } else {
        // No other window is written under a name of the script's.
        return nothingToActOn();
    }
    if (result != DocumentResult::Ok)
        return true;
    // The window changes only after a successful write: after a failure it keeps its old name and
    // its modified flag. The absolute path keeps the name valid if the current folder changes
    // later.
    const QString saved = QFileInfo(target).absoluteFilePath();
    window.setFileName(saved);
    window.canSaveInPlace = true;
    window.setModifiedFlag(false);
    if (AppShell *s = shell())
        s->addRecentDocument(saved);
    return false;
}

bool saveNumberedWindow(const QString &text, FormulaRunFlags flags)
{
    if (parseScriptStatement(text, flags))
        return true;
    WindowBase *window = numberedWindow();
    if (!window)
        return nothingToActOn();
    const PlotScriptState &state = plotScriptState();
    // Without a file named by the statement, this is the window's ordinary save, and its result is
    // passed on.
    if (!(state.windowFlags & ScriptWindowFlag::SaveOrFileNamed) || state.argumentPath.isEmpty())
        return window->doSave();
    QString path;
    if (!appFolders()->resolvePath(state.argumentPath, path, true))
        return report(flags, BadFilePathMessage, path.isEmpty() ? state.argumentPath : path);
    return saveWindowTo(*window, path, flags);
}

bool runCommand(const QString &text, int command, QByteArray *pictureBytes, int depth, FormulaRunFlags flags)
{
    using namespace ScriptCommand;
    // Commands that share a function are told apart by the number or by a comparison with it:
    // #DATA passes true for titles and #DATA/NOTITLE false.
    switch (command) {
    case FormulaLines:
    case Formula: return runFormulaLines(text, depth, flags);
    case Script: return runScriptBlock(text, flags);
    case Data:
    case DataNoTitle: return pasteIntoNewDataWindow(text, command == Data);
    case Close: return closeFrontWindow();
    case CloseAll: return closeAllWindows();
    case Pict:
    case Metafile: return copyFrontPlot(pictureBytes);
    case DataFile:
    case Open: return openScriptFile(text, command, flags);
    case PictOptions:
    case MetafileOptions: return exportFrontPlot(text, command == MetafileOptions, pictureBytes, flags);
    case SetDirectory: return setScriptDirectory(text, flags);
    case Selection: return selectCells(text, flags);
    case Copy: return copyCells(text, flags);
    case MergeFile: return mergeScriptFile(text, flags);
    case Paste: return pasteCells(text, flags);
    case PlotPrint: return printFrontPlot();
    case PagePrint: return printLayout();
    case CloseOptions: return closeNumberedWindow(text, flags);
    case Save: return saveNumberedWindow(text, flags);
    case Cut:
    case ClearData:
    case Clear: return editCells(text, command, flags);
    // A number without a command, 0 included, does nothing and counts as success.
    default: return false;
    }
}

} // namespace

bool runScriptCommand(QString &text, int command, QByteArray *pictureBytes, int depth, FormulaRunFlags flags)
{
    const bool failed = runCommand(text, command, pictureBytes, depth, flags);
    // Cleared after success and failure alike, so the next block does not start with this one's
    // lines. The command has finished with the text by then.
    text.clear();
    return failed;
}

// Selects a range in the data window with that id, or the whole sheet when first is -1, in which
// case the other three numbers are ignored. It fails without a beep or message if there is no such
// window.
bool selectScriptRange(int dataWindowId, int first, int second, int third, int fourth)
{
    AppShell *s = shell();
    auto *window = s ? qobject_cast<DataWindow *>(s->windowById(WindowKind::Data, dataWindowId)) : nullptr;
    if (!window)
        return true;
    const Worksheet &sheet = *window->worksheet();
    if (first == -1)
        selectRange(*window, DataTableCellRange(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1));
    else
        selectRange(*window, DataTableCellRange(first, third, second, fourth));
    return false;
}
