// The application object's side of the preferences: the broadcasts of
// editor and grid settings, the tool-window states the preferences file
// stores, the reset of every stored setting and the unit system; and the
// embedded-item forwarders, inert on this platform.

#include "app/ZPApplication.h"

#include "app/UndoView.h"
#include "core/editor_area.h"
#include "commands/PrefValues.h"
#include "calc/FormulaEntry.h"
#include "calc/MacroCalculator.h"
#include "datawindow/DataWindow.h"
#include "exchange/ClipboardWindow.h"
#include "exchange/OleServer.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"

#include <QFont>
#include <QLocale>

namespace {

// Moves preference values between the application's stored settings and its open windows. Editor
// and grid settings are pushed to the windows that exist, while tool-window places and visibility
// are read back for storing, using the frame around a window where there is one. The reset applies
// default values group by group and refreshes the menu states last. The embedded-item calls pass
// straight to oleServer and have no effect without one.
QWidget *frameOrWindow(const ZPApplication &app, WindowBase *window)
{
    if (!window)
        return nullptr;
    QWidget *frame = app.subWindowFor(window);
    // A window without a frame stands for itself, so its own visibility and position are used.
    return frame ? frame : window;
}

} // namespace

void ZPApplication::applyEditorSettings()
{
    // Tool windows that do not exist are skipped.
    if (FormulaEntry *formula = formulaEntry()) {
        formula->applyEditorFont();
        formula->applyShowRowNumbers();
    }
    // This local name hides the application's calculator member inside the block; here it is the
    // macro calculator window.
    if (MacroCalculator *calculator = macroCalculator()) {
        calculator->applyEditorFont();
        calculator->applyShowRowNumbers();
    }
    // Built once for all data windows from family and size alone, in normal weight and not italic.
    QFont font(appSettings.editorFontFamily, appSettings.editorFontSize, QFont::Normal, false);
    // qAsConst keeps the loop from detaching, and so copying, a shared Qt container.
    for (const QPointer<QWidget> &frame : qAsConst(dataWindowStack)) {
        auto *w = qobject_cast<DataWindow *>(windowBaseFor(frame));
        // A window whose widgets are not built yet reads the settings when
        // it builds them.
        if (!w || !w->hasWidgets() || !w->noteEditor())
            continue;
        w->noteEditor()->setEditorFont(font);
        w->noteEditor()->setShowRowNumbersChecked(appSettings.showEditorRowNumbers);
    }
}

// Reaches every data window in the stack. Unlike the editor settings, it does not ask whether the
// widgets are built, because the width goes to the worksheet.
void ZPApplication::applyDefaultColumnWidth(int width)
{
    for (const QPointer<QWidget> &frame : qAsConst(dataWindowStack)) {
        if (auto *w = qobject_cast<DataWindow *>(windowBaseFor(frame)))
            w->worksheet()->setDefaultColumnWidth(width);
    }
}

void ZPApplication::applyDefaultRowHeight(int height)
{
    for (const QPointer<QWidget> &frame : qAsConst(dataWindowStack)) {
        if (auto *w = qobject_cast<DataWindow *>(windowBaseFor(frame)))
            w->worksheet()->setDefaultRowHeight(height);
    }
}

void ZPApplication::gatherToolWindowStates(ToolWindowStates &states) const
{
    // In the order of the start-up record: formula entry, macro calculator,
    // clipboard, undo history, plot script, layout.
    WindowBase *const windows[ToolWindowLayout::WindowCount] = {
        formulaEntry(),
        macroCalculator(),
        clipboardWindow(),
        undoView(),
        plotScriptWindow(),
        layoutWindow(),
    };
    // Typed pointers for the first-show checks below. The indexes tested there, 0, 1 and 3, rely
    // on the order of the array above.
    const FormulaEntry *formula = formulaEntry();
    const MacroCalculator *calculator = macroCalculator();
    const UndoView *undo = undoView();
    for (int i = 0; i < ToolWindowLayout::WindowCount; ++i) {
        const QWidget *frame = frameOrWindow(*this, windows[i]);
        states.visible[i] = frame && frame->isVisible();
        // (-1, -1) marks a window that does not exist, unless a remembered place replaces it
        // below.
        states.positions[i] = frame ? frame->pos() : QPoint(-1, -1);
        // The formula entry, the macro calculator and the undo history keep
        // the remembered place until they are first shown; the clipboard and
        // the undo history keep it while they do not exist.
        const bool remembered = (i == 0 && formula && formula->firstShowPending())
                                || (i == 1 && calculator && calculator->firstShowPending())
                                || (i == 3 && undo && !undo->hasBeenShown()) || ((i == 2 || i == 3) && !frame);
        // Tool windows start at index 2 of the start-up record, so the undo history, i = 3, reads
        // positions[5]. Visibility is not replaced. The plot script and layout never take this
        // path.
        if (remembered)
            states.positions[i] = startupWindows.positions[2 + i];
    }
    states.sparePositions[0] = QPoint(-1, -1);
    states.sparePositions[1] = QPoint(-1, -1);
}

// Puts the stored settings back to their defaults, in memory and in the running application.
void ZPApplication::resetPreferenceFileDefaults()
{
    // A freshly made PrefValues goes through the same apply() as an accepted dialog. It runs
    // first, so a later line wins wherever both set the same value.
    PrefValues().apply();
    recentFiles.setEntries({});
    recentLayouts.setEntries({});
    textImportFormat.resetToDefaults(textCodecs);
    plotPageSettings = PageSettings(QPageSize::Letter, QPageLayout::Portrait, QMargins());
    textPageSettings = PageSettings(QPageSize::Letter, QPageLayout::Portrait, QMargins());
    updatePlotPaintOptions();
    appSettings.overwriteMode = false;
    binaryClipboardMode = true;
    initFillSeriesDefaults(appSettings);
    appSettings.resetOptionFlags();
    appSettings.resetFurtherValues();
    initImageExportOptions(imageExportOptions[0], 3);
    initImageExportOptions(imageExportOptions[1], 3);
    // Only a locale that reports the metric system gives true; both the US and the UK imperial
    // settings give false.
    setEnglishOrMetric(QLocale::system().measurementSystem() == QLocale::MetricSystem);
    initToolWindowLayout(startupWindows);
    initAppFonts(appFonts);
    // Comes last so that the menus show the values set above.
    setAllMenuStates();
}

void ZPApplication::setEnglishOrMetric(bool metric)
{
    // Setting the units already in use sends no signal, so listeners do no needless work.
    if (metric == metricUnits)
        return;
    metricUnits = metric;
    // Sent after the new value is stored, so a directly connected slot already reads the new
    // units.
    emit unitSystemChanged();
}

// Embedded items ----------------------------------------------------------------

void ZPApplication::registerOleItem(int plotWindowId, const QString &name, const ImageExportOptions &settings,
                                    bool linked)
{
    if (oleServer)
        oleServer->registerOlePlot(plotWindowId, name, settings, linked);
}

bool ZPApplication::oleItemFirstFlag(int plotWindowId) const
{
    // Without a server the answer is false, the same as for a plot that is not embedded.
    return oleServer && oleServer->isOleItemEmbedded(plotWindowId);
}

bool ZPApplication::oleItemLastFlag(int plotWindowId) const
{
    return oleServer && oleServer->isOleItemClosing(plotWindowId);
}

bool ZPApplication::updateOleItem(int plotWindowId)
{
    // False tells the caller that the window is no embedded item and that nobody was notified.
    if (!oleServer || !oleServer->isOleItemWindow(plotWindowId))
        return false;
    oleServer->notifyItemChanged(plotWindowId);
    return true;
}

bool ZPApplication::updateOleItemAndReturn(int plotWindowId)
{
    if (!oleServer || !oleServer->isOleItemWindow(plotWindowId))
        return false;
    // Here the item's window is closed, where updateOleItem only reports the change. True means
    // the request was passed on.
    oleServer->closeOlePlotWindow(plotWindowId, true);
    return true;
}

bool ZPApplication::closeOleItem(int plotWindowId, int option)
{
    // Any option other than 0 counts as true. The result is false without a server or when it
    // answers -1; an answer of 0 still counts as success.
    return oleServer && oleServer->requestOlePlotClose(plotWindowId, option != 0) != -1;
}

void ZPApplication::setOleItemSettings(int plotWindowId, const ImageExportOptions &settings)
{
    if (oleServer)
        oleServer->setOleItemExportOptions(plotWindowId, settings);
}
