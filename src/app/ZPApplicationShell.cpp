// The application object's side of the interfaces it lends the libraries
// below it: the core services, the records and the shell calls.

#include "app/ZPApplication.h"

#include "app/AppDocumentKinds.h"
#include "files/PlotDocument.h"
#include "files/MacroLibraryHost.h"
#include "files/OlderPlotDocuments.h"
#include "app/AppPlotDialogs.h"
#include "app/MainWindow.h"
#include "core/AppRecord.h"
#include "core/ColorPalette.h"
#include "core/ErrorStrings.h"
#include "core/FileTypes.h"
#include "core/MenuStrings.h"
#include "core/MetafileConversion.h"
#include "core/MiscStrings.h"
#include "core/PictRenderer.h"
#include "core/TextImportFormat.h"
#include "core/TextPageSettings.h"
#include "core/ZPCursors.h"
#include "core/ZPIcons.h"
#include "calc/CalcEqnList.h"
#include "calc/FormulaEntry.h"
#include "datawindow/DataWindow.h"
#include "dialogs/PlotSelectionDialog.h"
#include "exchange/ZPWinEmf.h"
#include "files/TextFileInputFormat.h"
#include "objects/AppTableLabelOptions.h"
#include "objects/LayoutPlotWindow.h"
#include "objects/LegacyPictureRenderer.h"
#include "plot/LabelTableOptions.h"
#include "plot/Plot.h"
#include "plot/PlotClipboard.h"
#include "plot/PlotDialogPrompt.h"
#include "plot/PlotFitServices.h"
#include "plotfit/GeneralFitDialog.h"
#include "plotscript/FormulaScriptRunner.h"
#include "plotwindow/PictureExportCommands.h"
#include "plotwindow/PlotSourceCopies.h"
#include "plotwindow/PlotWindow.h"
#include "plotwindow/tools/PlotZoom.h"
#include "plottypes/PlotWidgetRecalculation.h"

void ZPApplication::lendServices()
{
    m_coreServices.miscStrings = miscStrings;
    m_coreServices.errorStrings = errorStrings;
    m_coreServices.menuStrings = menuStrings;
    m_coreServices.fileTypes = fileTypes;
    m_coreServices.icons = icons;
    m_coreServices.cursors = cursors;
    m_coreServices.appFonts = appFonts;
    m_coreServices.symbolFontMap = &symbolFontMap;
    m_coreServices.prompts = m_promptService.get();
    m_coreServices.action = [this](int id) { return action(id); };
    m_coreServices.menu = [this](int id) { return menu(id); };
    installCoreServices(&m_coreServices);
    // Plots rebuild with the program's own steps.
    installPlotRecalculation();
    // A plot's edited fit library becomes the program's, for new plots and
    // the macro library file; the menu shows it as the plot in front does.
    PlotFitServices::setLibraryAdopter([this](const GeneralFitTable &library) {
        generalFits = library;
        setLibraryModified(true);
        rebuildGeneralFitMenu(library);
    });
    // The zoom tool rounds limits by the axis scaling.
    PlotZoom::install();
    // Layout items find the plot windows they show by their id.
    LayoutPlotWindow::setLookup([this](int id) -> LayoutPlotWindow * {
        PlotWindow *w = plotWindowById(id);
        return w ? w->plot() : nullptr;
    });

    PlotDialogPrompt::setPrompt(&AppPlotDialogs::run);
    // The QuickDraw pictures of older documents and placed PICT files.
    setLegacyPictureRenderer(&PictRenderer::drawLegacyPicture);

    AppRecord<AppSettings>::lend(&appSettings);
    AppRecord<AppFolders>::lend(&appFolders);
    AppRecord<TextSyntaxChars>::lend(&textSyntaxChars);
    AppRecord<DataWindowDefaults>::lend(&dataWindowDefaults);
    AppRecord<PlotSettings>::lend(&plotSettings);
    AppRecord<ObjectAttributes>::lend(&objectAttributes);
    AppRecord<PlotPaintOptions>::lend(&plotPaintOptions);
    AppRecord<ToolWindowLayout>::lend(&startupWindows);
    AppRecord<GeneralFitTable>::lend(&generalFits);
    AppRecord<TextImportFormat>::lend(&textImportFormat);
    AppRecord<ZPTableDefaults>::lend(&tableDefaults);
    AppRecord<TestOptions>::lend(&testOptions);
    // New plots take their layout from the per-type table.
    AppRecord<PlotFrameDefaults>::lend(&plotFrameDefaults);
    // The settings of pictures copied to the clipboard.
    AppRecord<ImageExportOptions>::lend(&imageExportOptions[0]);
    // The settings of pictures saved as files.
    lendPictureExportSettings(&imageExportOptions[1]);
    // Pictures on the clipboard also go as enhanced metafiles where the
    // platform takes them.
    PlotClipboard::setMetafileConverter([](const QPicture &picture, double) { return pictureToMetafile(picture); });
    // The converter between those metafile bytes and a clipboard that
    // names formats by number. This platform's clipboard takes the MIME
    // type as it is, so it is registered with nothing.
    if (emfConverters.isEmpty())
        emfConverters.append(new ZPWinEmf);
    lendColorPalette(&colorPalette);
    // Tables drawn outside a plot (a Macro Results copy) measure and draw
    // their texts as those of new plots.
    setAppTableLabelOptionsSource([this] { return tableLabelOptionsOf(plotSettings.labelOptions); });
    setDocumentKindHandlers(std::make_unique<AppDocumentKinds>());
    setOlderPlotCodec(olderPlotDocumentCodec());
    // The formula entry window may come and go; the host is made afresh
    // for every read and write.
    setMacroLibraryHostSource([this] {
        MacroLibraryHost host;
        host.calculator = calculator;
        host.macroList = calcEqnList;
        host.formulaEntry = formulaEntry();
        host.fits = &generalFits;
        // A plot in front shows its own fits in the menu.
        host.fitsChanged = [this] {
            if (!qobject_cast<PlotWindow *>(frontWindow(WindowKind::Plot, WindowFilter::VisibleOnly)))
                rebuildGeneralFitMenu(generalFits);
        };
        return host;
    });
    setPlotWindowFactory(
        [this](bool reportLimit) {
            return createPlotWindow(plotSettings, generalFits, plotSettings.plotType,
                                    reportLimit ? NewWindowFlags(NewWindowFlag::ReportLimit) : NewWindowFlags());
        },
        [this](int plotWindowId) { return plotWindowNumber(plotWindowId); });
    TextFileInputFormat::setHelpHandler([this] { Help_TextSpecialFormat(); });
    PlotSelectionDialog::setHelpHandler([this] { Help_VariableSelection(); });
    GeneralFitDialog::setHelpHandler([this] { Help_GenFitHelp(); });
    lendTextPageSettings(&textPageSettings);
    // The formula entry window's note and execute statements run formula
    // scripts.
    installFormulaScripts();
    setAppShell(this);
}

void ZPApplication::takeBackServices()
{
    if (appShell() == this)
        setAppShell(nullptr);
    LayoutPlotWindow::setLookup(nullptr);
    PlotDialogPrompt::setPrompt({});
    if (legacyPictureRenderer() == &PictRenderer::drawLegacyPicture)
        setLegacyPictureRenderer(nullptr);
    if (installedCoreServices() == &m_coreServices)
        installCoreServices(nullptr);
    if (&AppRecord<ImageExportOptions>::get() == &imageExportOptions[0])
        AppRecord<ImageExportOptions>::lend(nullptr);
    if (&pictureExportSettings() == &imageExportOptions[1])
        lendPictureExportSettings(nullptr);
    if (&AppRecord<AppSettings>::get() == &appSettings)
        AppRecord<AppSettings>::lend(nullptr);
    if (&AppRecord<AppFolders>::get() == &appFolders)
        AppRecord<AppFolders>::lend(nullptr);
    if (&AppRecord<TextSyntaxChars>::get() == &textSyntaxChars)
        AppRecord<TextSyntaxChars>::lend(nullptr);
    if (&AppRecord<DataWindowDefaults>::get() == &dataWindowDefaults)
        AppRecord<DataWindowDefaults>::lend(nullptr);
    if (&AppRecord<PlotSettings>::get() == &plotSettings)
        AppRecord<PlotSettings>::lend(nullptr);
    if (&AppRecord<ObjectAttributes>::get() == &objectAttributes)
        AppRecord<ObjectAttributes>::lend(nullptr);
    if (&AppRecord<PlotPaintOptions>::get() == &plotPaintOptions)
        AppRecord<PlotPaintOptions>::lend(nullptr);
    if (&AppRecord<ToolWindowLayout>::get() == &startupWindows)
        AppRecord<ToolWindowLayout>::lend(nullptr);
    if (&AppRecord<GeneralFitTable>::get() == &generalFits)
        AppRecord<GeneralFitTable>::lend(nullptr);
    if (&AppRecord<ZPTableDefaults>::get() == &tableDefaults)
        AppRecord<ZPTableDefaults>::lend(nullptr);
    if (&AppRecord<TestOptions>::get() == &testOptions)
        AppRecord<TestOptions>::lend(nullptr);
    if (&AppRecord<PlotFrameDefaults>::get() == &plotFrameDefaults)
        AppRecord<PlotFrameDefaults>::lend(nullptr);
    if (dynamic_cast<AppDocumentKinds *>(documentKindHandlers()))
        setDocumentKindHandlers(nullptr);
    setOlderPlotCodec(OlderPlotCodec());
    setMacroLibraryHostSource(nullptr);
    setPlotWindowFactory(nullptr, nullptr);
    removeFormulaScripts();
    TextFileInputFormat::setHelpHandler(nullptr);
    PlotSelectionDialog::setHelpHandler(nullptr);
    if (AppRecord<TextImportFormat>::isLent() && &AppRecord<TextImportFormat>::get() == &textImportFormat)
        AppRecord<TextImportFormat>::lend(nullptr);
    if (&appColorPalette() == &colorPalette)
        lendColorPalette(nullptr);
    setAppTableLabelOptionsSource(nullptr);
    if (&appTextPageSettings() == &textPageSettings)
        lendTextPageSettings(nullptr);
    qDeleteAll(emfConverters);
    emfConverters.clear();
}

WindowBase *ZPApplication::windowById(int kind, int id) const
{
    if (kind == WindowKind::Data)
        return dataWindowById(id);
    if (kind == WindowKind::Plot)
        return plotWindowById(id);
    return nullptr;
}

int ZPApplication::plotWindowIdFromTop(int number) const
{
    const PlotWindow *w = number < 0 ? nullptr : plotWindowFromTop(number);
    return w ? w->plotWindowId : -1;
}

QWidget *ZPApplication::mainWindowWidget() const
{
    return mainWindow.data();
}

void ZPApplication::showHideToolWindow(int kind, bool show)
{
    switch (kind) {
    case WindowKind::FormulaEntry:
        showHideFormulaEntry(show);
        break;
    case WindowKind::MacroCalculator:
        showHideMacroCalculator(show);
        break;
    case WindowKind::PlotScript:
        showHidePlotScriptWindow(show);
        break;
    case WindowKind::Clipboard:
        showHideClipboardWindow(show);
        break;
    case WindowKind::UndoHistory:
        showHideUndoView(show);
        break;
    case WindowKind::ColumnFormat:
        Data_ShowHideColumnFormat(show);
        break;
    default:
        break;
    }
}

WindowBase *ZPApplication::createDataWindowCopy(WindowBase *source, NewWindowFlags flags)
{
    return createDataWindowCopy(qobject_cast<DataWindow *>(source), flags);
}

WindowBase *ZPApplication::createPlotWindow(int plotType, NewWindowFlags flags)
{
    return createPlotWindow(plotSettings, generalFits, plotType, flags);
}

WindowBase *ZPApplication::createPlotWindowCopy(WindowBase *source, NewWindowFlags flags)
{
    return createPlotWindowCopy(qobject_cast<PlotWindow *>(source), flags);
}

void ZPApplication::queueAutoRefresh(int dataWindowId)
{
    emit sendAutoRefresh(dataWindowId);
}

namespace {

// The plot window that is the current plot, when its plot draws from the
// data window.
PlotWindow *currentPlotDrawingFrom(const ZPApplication &app, int dataWindowId)
{
    PlotWindow *plot = app.plotWindowById(app.currentPlotWindowId());
    if (plot && plot->plot() && plot->plot()->dataSelection.entriesNaming(dataWindowId) > 0)
        return plot;
    return nullptr;
}

} // namespace

bool ZPApplication::currentPlotDrawsFrom(int dataWindowId) const
{
    return currentPlotDrawingFrom(*this, dataWindowId) != nullptr;
}

void ZPApplication::keepCurrentPlotSources(int dataWindowId)
{
    if (PlotWindow *plot = currentPlotDrawingFrom(*this, dataWindowId))
        copyPlotSourceWindows(plot);
}

int ZPApplication::currentPlotGeneralFitSlot(const QString &name) const
{
    const PlotWindow *plot = plotWindowById(currentPlotWindowId());
    return plot ? plot->generalFits().slotOfName(name) : -1;
}

void ZPApplication::popMacroMenu(QPoint position)
{
    if (calcEqnList)
        calcEqnList->doPopMacroMenu(position);
}
