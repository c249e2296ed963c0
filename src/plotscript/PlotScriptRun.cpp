#include "plotscript/PlotScriptRun.h"

#include "axes/PlotTitles.h"
#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DocumentDialogs.h"
#include "core/ImageExportOptions.h"
#include "core/TextSyntaxChars.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/PlotDocument.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "plot/Plot.h"
#include "plot/PlotDocumentRecord.h"
#include "plot/PlotLabel.h"
#include "plot/PlotTypes.h"
#include "plotscript/PlotScriptRecord.h"
#include "plotscript/ScriptPlotOptions.h"
#include "plotscript/ScriptPrintJob.h"
#include "plotwindow/NewPlotSetup.h"
#include "plotwindow/PictureExportCommands.h"
#include "plotwindow/PlotSourceCopies.h"
#include "plotwindow/PlotWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

// MiscStrings
constexpr int UntitledText = 6;
constexpr int FileTypeDotText = 166;          // "."
constexpr int FolderSeparatorText = 167;      // "/"
constexpr int OverwriteQuestionText = 855;    // "The file "%1" already exists, do you want to continue?"
constexpr int ChooseSaveFolderText = 856;     // "Please choose a folder for saving:"
// ErrorStrings
constexpr int SaveFailedMessage = 19;         // "Warning, an error occurred while attempting to save the file: "%1""
constexpr int TextTemplateMessage = 144;      // "Sorry, Text plots cannot be used as templates."

// The version of the plot documents a run saves.
constexpr int PlotDocumentVersion = 23;
// The first rebuild of a gallery plot, and of a template copy (retitled).
constexpr int NewPlotMode = 1;
constexpr int RetitleMode = 3;

bool &runInProgress()
{
    static bool running = false;
    return running;
}

PlotWindow *plotWindowById(const AppShell &shell, int id)
{
    return qobject_cast<PlotWindow *>(shell.windowById(WindowKind::Plot, id));
}

// The types a run can build a plot of: those of the Gallery. Template and
// Function plots are made otherwise, and a Text plot takes no data.
bool isBuildableType(int type)
{
    return type >= PlotType::Line && type <= PlotType::Bubble && type != PlotType::Template
           && type != PlotType::Text && type != PlotType::Function;
}

// The legend text of a group cut into its entries at tabs and at the group
// separator, each trimmed; empty entries between two separators stay.
QStringList legendEntries(const QString &text)
{
    const QChar groupSeparator = textSyntaxChars()->groupSeparator;
    QStringList entries;
    QString entry;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t') || (!groupSeparator.isNull() && c == groupSeparator)) {
            entries.append(entry.trimmed());
            entry.clear();
        } else {
            entry.append(c);
        }
    }
    entries.append(entry.trimmed());
    return entries;
}

// The entries go to the first legend's labels in order; on the types with
// a Y2 axis of their own those the first legend has no room for go to the
// second legend from its first entry. What finds no label is dropped.
void applyLegendTexts(Plot &plot, const QString &text)
{
    const QStringList entries = legendEntries(text);
    int legend = PlotLabel::LegendEntry;
    int first = 0;   // the entry that goes to the legend's entry 0
    for (int j = 0; j < entries.size(); ++j) {
        int label = PlotTitles::legendEntryLabel(plot.items, legend, j - first);
        if (label < 0 && legend == PlotLabel::LegendEntry && plotTypeHasSecondY(plot.plotType())) {
            legend = PlotLabel::Y2LegendEntry;
            first = j;
            label = PlotTitles::legendEntryLabel(plot.items, legend, 0);
        }
        if (label < 0)
            break;
        PlotTitles::setLabelText(plot.items, label, entries.at(j));
    }
    plot.fitLegendBox(GroupObject::Legend, true);
    plot.fitLegendBox(GroupObject::SecondLegend, true);
}

// The layout items after the first shown are blank while the layout page
// prints; every item shows again afterwards, however the print ends and
// even when the layout window went away meanwhile.
class LayoutItemsBlanked
{
public:
    LayoutItemsBlanked(PlotWindow *layout, int shown) : m_layout(layout)
    {
        const int count = countLayoutObjects(*layout->plot());
        for (int n = shown + 1; n <= count; ++n) {
            if (LayoutObject *item = layoutObjectAt(*layout->plot(), n))
                item->setHidden(true);
        }
    }
    ~LayoutItemsBlanked()
    {
        if (!m_layout)
            return;
        const Plot &plot = *m_layout->plot();
        const int count = countLayoutObjects(plot);
        for (int n = 1; n <= count; ++n) {
            if (LayoutObject *item = layoutObjectAt(plot, n))
                item->setHidden(false);
        }
    }
    LayoutItemsBlanked(const LayoutItemsBlanked &) = delete;
    LayoutItemsBlanked &operator=(const LayoutItemsBlanked &) = delete;

private:
    QPointer<PlotWindow> m_layout;
};

// One run over a record; it keeps nothing once done.
class PlotScriptRun
{
public:
    PlotScriptRun(QWidget *parent, PlotScriptRecord &record, bool interactive)
        : m_parent(parent), m_record(record), m_interactive(interactive)
    {
    }

    bool run();

private:
    bool checksFail(AppShell &shell);
    bool prepare(AppShell &shell);
    // One group's plot, from its check to its print; true stops the run.
    bool buildGroup(AppShell &shell, int group);
    // The new window of the group (template copy or gallery plot), set up
    // with its selection; null when none could be made or the template is
    // refused.
    PlotWindow *makeWindow(AppShell &shell, const PlotDataSelection &selection, bool &fromTemplate);
    bool recalculate(PlotWindow *window, bool fromTemplate, int scriptFlags);
    bool save(PlotWindow *window, int group);
    bool print(AppShell &shell, PlotWindow *window, int group);
    PlotWindow *layoutWindow(AppShell &shell) const;

    QWidget *m_parent;
    PlotScriptRecord &m_record;
    const bool m_interactive;

    QString m_baseName;
    int m_fileKind = ScriptSaveFormat::PlotDocumentKind;
    ImageExportOptions m_exportSettings;
    QString m_folder;
    std::unique_ptr<ScriptPrintJob> m_printJob;
    bool m_askBeforeOverwrite = true;
    int m_plotsPerPage = 0;
    int m_plotsWaiting = 0;
};

bool PlotScriptRun::run()
{
    AppShell *shell = appShell();
    if (!shell || checksFail(*shell) || prepare(*shell))
        return true;
    bool stopped = false;
    for (int i = 0; i < m_record.groups.size() && !stopped; ++i)
        stopped = buildGroup(*shell, i);
    shell->raiseDocumentWindow(
        shell->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools));
    return stopped;
}

bool PlotScriptRun::checksFail(AppShell &shell)
{
    if (m_record.groups.isEmpty() || !shell.frontWindow(WindowKind::Data, WindowFilter::AllWindows))
        return true;
    if (m_record.templateIsPlot) {
        if (!plotWindowById(shell, m_record.templateWindowId))
            return true;
    } else if (!isBuildableType(m_record.templateValue)) {
        // No template chosen, or a code from a damaged document.
        appBeep();
        return true;
    }
    if (replaceMissingGroupWindows(m_record)) {
        appBeep();
        return true;
    }
    return false;
}

bool PlotScriptRun::prepare(AppShell &shell)
{
    // The plot whose private copies were handed back keeps its data from
    // now on, whatever the run does to the windows.
    if (PlotWindow *current = plotWindowById(shell, shell.currentPlotWindowId()))
        copyPlotSourceWindows(current);

    m_baseName = m_record.prefix.isEmpty() ? appText(UntitledText) : sanitizeFileName(m_record.prefix);
    m_fileKind = ScriptSaveFormat::fileKindOf(m_record.saveFormat);
    if (m_fileKind < 0)
        m_fileKind = ScriptSaveFormat::PlotDocumentKind;
    m_exportSettings = pictureExportSettings();

    if (m_record.autoSave) {
        if (m_fileKind != ScriptSaveFormat::PlotDocumentKind) {
            if (askPictureExportSettings(m_fileKind, m_exportSettings))
                return true;
            pictureExportSettings() = m_exportSettings;
        }
        AppFolders &folders = *appFolders();
        m_folder = chooseFolder(appText(ChooseSaveFolderText), folders.scriptFolder, m_parent);
        if (m_folder.isEmpty()) {
            appBeep();
            return true;
        }
        folders.setScriptFolder(m_folder);
    }

    if (m_record.autoPrint) {
        m_printJob = std::make_unique<ScriptPrintJob>();
        if (!PlotWindow::runPrintDialog(m_printJob->printer(), m_parent, false))
            return true;
        if (m_record.printOption == 1) {
            if (PlotWindow *layout = layoutWindow(shell))
                m_plotsPerPage = std::max(0, countLayoutObjects(*layout->plot()));
        }
    }
    return false;
}

PlotWindow *PlotScriptRun::layoutWindow(AppShell &shell) const
{
    return qobject_cast<PlotWindow *>(shell.frontWindow(WindowKind::Layout, WindowFilter::AllWindows));
}

bool PlotScriptRun::buildGroup(AppShell &shell, int group)
{
    PlotDataSelection selection = m_record.groups.at(group);
    selection.captureSourceRanges();
    if (selection.validate(m_interactive))
        return true;

    bool fromTemplate = false;
    QPointer<PlotWindow> window = makeWindow(shell, selection, fromTemplate);
    if (!window)
        return true;
    Plot &plot = *window->plot();

    int scriptFlags = 0;
    applyScriptPlotOptions(plot, scriptFlags);
    if (recalculate(window, fromTemplate, scriptFlags)) {
        if (window) {
            window->plot()->releaseOwnDataWindows();
            window->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
        return true;
    }

    if (group < m_record.titles.size())
        PlotTitles::setPlotTitleText(plot.items, m_record.titles.at(group));
    if (group < m_record.legends.size() && !m_record.legends.at(group).isEmpty())
        applyLegendTexts(plot, m_record.legends.at(group));
    window->showTheWindow();
    applyScriptAxisTitles(plot);
    plot.redrawPage();

    if (m_record.autoSave && save(window, group))
        return true;
    return window && m_record.autoPrint && print(shell, window, group);
}

PlotWindow *PlotScriptRun::makeWindow(AppShell &shell, const PlotDataSelection &selection, bool &fromTemplate)
{
    int type = m_record.templateValue;
    if (m_record.templateIsPlot) {
        if (PlotWindow *templateWindow = plotWindowById(shell, m_record.templateWindowId)) {
            type = templateWindow->plotType();
            if (type == PlotType::Text) {
                if (m_interactive)
                    showErrorMessage(TextTemplateMessage, m_parent);
                return nullptr;
            }
            auto *copy = qobject_cast<PlotWindow *>(
                shell.createPlotWindowCopy(templateWindow, NewWindowFlag::Hidden | NewWindowFlag::ReportLimit));
            // Making room may have closed windows; the template is looked
            // up again.
            templateWindow = plotWindowById(shell, m_record.templateWindowId);
            if (copy && templateWindow) {
                setUpTemplatePlot(*copy->plot(), *templateWindow->plot(), selection);
                fromTemplate = true;
                return copy;
            }
            if (copy)
                copy->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
        // A template plot gone, or one that could not be copied: a plot of
        // its type from the gallery.
        if (!isBuildableType(type))
            return nullptr;
    }
    auto *window = qobject_cast<PlotWindow *>(
        shell.createPlotWindow(type, NewWindowFlag::Hidden | NewWindowFlag::ReportLimit));
    if (window)
        setUpGalleryPlot(*window->plot(), selection);
    return window;
}

bool PlotScriptRun::recalculate(PlotWindow *window, bool fromTemplate, int scriptFlags)
{
    const QPointer<PlotWindow> guard = window;
    // The program's recalculation (recalculatePlotWidget), installed at
    // start-up; without one (the tests of the libraries) nothing is rebuilt.
    const Plot::Recalculator recalculator = Plot::recalculator();
    if (!recalculator)
        return false;
    PlotRebuildFlags flags = PlotRebuildFlag::RecalcFits;
    if (fromTemplate)
        flags |= PlotRebuildFlag::Template;
    bool failed = true;
    // A rebuild that throws has failed as one that says so: the half-built
    // window must not stay.
    try {
        failed = recalculator(*window->plot(), fromTemplate ? RetitleMode : NewPlotMode, flags, scriptFlags) != 0;
    } catch (...) {
        failed = true;
    }
    return failed || !guard;
}

bool PlotScriptRun::save(PlotWindow *window, int group)
{
    const QString fileName = m_baseName + QLatin1Char('_') + QString::number(group + 1) + appText(FileTypeDotText)
                             + appFileTypeExtension(m_fileKind);
    const QString path = m_folder + appText(FolderSeparatorText) + fileName;
    // The name holds no folder separator; whatever else it holds, the file
    // is the folder's.
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(QFileInfo(m_folder).absoluteFilePath())) {
        if (m_interactive)
            showErrorMessageArg(SaveFailedMessage, fileName, m_parent);
        return true;
    }
    if (m_interactive && m_askBeforeOverwrite && QFileInfo::exists(path)) {
        if (!confirmOkCancel(appText(OverwriteQuestionText).arg(fileName), m_parent))
            return true;
        m_askBeforeOverwrite = false;
    }
    if (m_fileKind == ScriptSaveFormat::PlotDocumentKind) {
        const bool withData = m_record.saveFormat != ScriptSaveFormat::WithoutData;
        if (savePlotFile(window, path, PlotDocumentVersion, withData, m_interactive) != 0)
            return true;
        if (withData) {
            window->setFileName(path);
            window->canSaveInPlace = true;
        }
        return false;
    }
    if (window->exportPicture(path, m_fileKind, m_exportSettings)) {
        if (m_interactive)
            showErrorMessageArg(SaveFailedMessage, fileName, m_parent);
        return true;
    }
    return false;
}

bool PlotScriptRun::print(AppShell &shell, PlotWindow *window, int group)
{
    if (m_plotsPerPage == 0)
        return m_printJob->printWindow(window);
    ++m_plotsWaiting;
    if (m_plotsWaiting < m_plotsPerPage && group != m_record.groups.size() - 1)
        return false;
    const int shown = m_plotsWaiting;
    m_plotsWaiting = 0;
    PlotWindow *layout = layoutWindow(shell);
    if (!layout)
        return false;
    const LayoutItemsBlanked blanked(layout, shown);
    return m_printJob->printWindow(layout);
}

} // namespace

bool runPlotScript(QWidget *parent, PlotScriptRecord &record, bool interactive)
{
    if (runInProgress())
        return true;
    const QScopedValueRollback<bool> running(runInProgress(), true);
    return PlotScriptRun(parent, record, interactive).run();
}

bool isPlotScriptRunning()
{
    return runInProgress();
}

bool replaceMissingGroupWindows(PlotScriptRecord &record)
{
    const AppShell *shell = appShell();
    const auto *front =
        shell ? qobject_cast<DataWindow *>(shell->frontWindow(WindowKind::Data, WindowFilter::AllWindows)) : nullptr;
    if (!front)
        return true;
    const int frontId = front->windowId();
    for (PlotDataSelection &group : record.groups) {
        for (PlotDataSelectionEntry &entry : group.entries) {
            if (entry.dataWindowId < 0 || !shell->windowById(WindowKind::Data, entry.dataWindowId))
                entry.setWindow(frontId);
        }
    }
    return false;
}
