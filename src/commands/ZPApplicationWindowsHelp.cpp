// The Windows and Help menu commands and the Layout menu's plot list.

#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "core/MenuListPlaceholder.h"

#include "commands/HelpFolderWriter.h"
#include "commands/HelpPages.h"
#include "commands/MenuLists.h"
#include "datawindow/DataWindow.h"
#include "dialogs/PlotSelectionHelp.h"
#include "files/DocumentFiles.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

// Shows the chosen window; a maximised front window hands its size over.
void bringListedWindowForward(const ZPApplication &app, WindowBase *chosen)
{
    // The list commands pass on their lookup by id unchecked, so an id that matches no window ends
    // here.
    if (!chosen)
        return;
    // Taken before anything is shown, since showing the chosen window can change which window is
    // in front.
    WindowBase *front =
        app.findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools);
    // The front window gives up its maximised state before the chosen one takes it, so the two are
    // not maximised together. A minimised choice behind a maximised front takes this branch too
    // and is maximised instead of restored. When the chosen window is already in front, just the
    // minimised test applies.
    if (front && front != chosen && isWindowMaximized(front)) {
        showWindowNormal(front);
        maximizeWindowFrame(chosen);
    } else if (isWindowMinimized(chosen)) {
        showWindowNormal(chosen);
    }
    chosen->showTheWindow();
}

// The id an entry of a window list carries; -1 for a placeholder.
int entryData(const QAction *entry)
{
    if (!entry)
        return -1;
    // An entry without a number in its data would read as 0, and 0 is a valid place in windowList;
    // the ok flag turns that case into -1.
    bool ok = false;
    const int value = entry->data().toInt(&ok);
    return ok ? value : -1;
}

} // namespace

// Tool windows and groups of windows ----------------------------------------

void ZPApplication::Windows_ShowHideClipboard()
{
    showHideClipboardWindow(true);
}

void ZPApplication::Windows_ShowHideMacroCalc()
{
    showHideMacroCalculator(true);
}

void ZPApplication::Windows_ShowHideFormulaEntry()
{
    showHideFormulaEntry(true);
}

void ZPApplication::Windows_ShowHidePlotScript()
{
    showHidePlotScriptWindow(true);
}

void ZPApplication::Windows_ShowAllPlots()
{
    // The walk needs a copy here too, since showing a window can reorder plotWindowStack.
    const QVector<QPointer<QWidget>> frames = plotWindowStack;
    for (int i = frames.size() - 1; i >= 0; --i) {
        if (auto *w = qobject_cast<PlotWindow *>(windowBaseFor(frames.at(i))))
            w->showTheWindow();
    }
}

void ZPApplication::Windows_HideAllPlots()
{
    // Each hide reorders the lists; the walk runs over a copy.
    const QVector<QPointer<QWidget>> frames = plotWindowStack;
    for (int i = frames.size() - 1; i >= 0; --i) {
        if (auto *w = qobject_cast<PlotWindow *>(windowBaseFor(frames.at(i))))
            hideWindow(w);
    }
    // The window that was in front may be among those just hidden, so the front one of the
    // remaining visible windows, floating tools aside, is raised.
    raiseDocumentWindow(
        findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools));
}

void ZPApplication::Windows_CloseAllPlotWindows()
{
    confirmCloseAllPlotWindows();
}

void ZPApplication::Windows_CloseAllDataWindows()
{
    confirmCloseAllDataWindows();
    // Runs whatever the user answered, as some, all or none of the data windows may be gone by
    // now.
    updateFormulaRunButton();
}

void ZPApplication::Windows_RenameWindow()
{
    // Only data, plot and layout windows have names of their own.
    WindowBase *w = findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools);
    // Counts on the data, plot and layout kinds having the lowest WindowKind values. A new kind
    // placed before Layout would become renamable here.
    if (!w || w->kind > WindowKind::Layout) {
        beep();
        return;
    }
    w->doRename();
}

// Window lists ----------------------------------------------------------------

void ZPApplication::Windows_SelectHideWindowFromList(QAction *entry)
{
    // The entry carries a position in windowList, not a window id, so it holds good just as long
    // as the list keeps its order. The range test catches a position past the end of a list that
    // has become shorter.
    const int place = entryData(entry);
    if (place < 0 || place >= windowList.size())
        return;
    WindowBase *w = windowBaseFor(windowList.at(place));
    if (w) {
        // The four tool windows are closed through their own show-and-hide functions, with false
        // where the menu commands above pass true. Other windows are hidden directly, and then the
        // next document window has to be raised.
        switch (w->kind) {
        case WindowKind::MacroCalculator: showHideMacroCalculator(false); break;
        case WindowKind::FormulaEntry: showHideFormulaEntry(false); break;
        case WindowKind::UndoHistory: showHideUndoView(false); break;
        case WindowKind::PlotScript: showHidePlotScriptWindow(false); break;
        default:
            hideWindow(w);
            raiseDocumentWindow(
                findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools));
            break;
        }
    }
    // Also done when no window was found, so that the menu's positions match windowList again.
    rebuildWindowsMenu();
}

void ZPApplication::Windows_SelectDataWindowFromList(QAction *entry)
{
    // These entries carry the window's own id, as set in Windows_AboutToShow, so a reordered stack
    // cannot lead to the wrong window. A placeholder gives -1 and is ignored.
    const int id = entryData(entry);
    if (id >= 0)
        bringListedWindowForward(*this, dataWindowById(id));
}

void ZPApplication::Windows_SelectPlotWindowFromList(QAction *entry)
{
    const int id = entryData(entry);
    if (id >= 0)
        bringListedWindowForward(*this, plotWindowById(id));
}

void ZPApplication::Windows_ShowLayout()
{
    if (LayoutWindow *layout = layoutWindow())
        layout->showTheWindow();
}

void ZPApplication::Windows_OpenRecentLayout(int which)
{
    // The number is a position in recentLayouts, fixed when the submenu was filled; with three
    // layouts, 0 to 2 are accepted and 3 beeps.
    if (which < 0 || which >= recentLayouts.count()) {
        beep();
        return;
    }
    // A copy, because opening the file may change recentLayouts, and the same position could then
    // name another file when the entry is removed.
    const RecentFile entry = recentLayouts.entries().at(which);
    const QString path = entry.filePath();
    // A file that is gone is passed over silently and its entry stays in the list.
    if (!QFileInfo(path).isFile())
        return;
    // An open layout is no longer a recent one.
    if (!openDocumentFile(path, OpenFlag::ShowImportDialog | OpenFlag::AskIfNoSuffix))
        recentLayouts.remove(entry);
}

void ZPApplication::Windows_ClearLayoutHistory()
{
    recentLayouts.setEntries(QVector<RecentFile>());
}

void ZPApplication::Windows_AboutToShow()
{
    // Two minus characters put before the name of a hidden window. Built at each opening of the
    // menu, so a changed minusSign shows at once.
    const QString hiddenMark(2, textSyntaxChars.minusSign);
    rebuildWindowsMenu();

    // Show Data: the data windows, front first.
    if (QMenu *list = menu(23)) {
        clearMenuLater(list);
        bool first = true;
        // The front window is last in the stack: with three windows the walk goes 2, 1, 0 and
        // lists the front one first.
        for (int i = dataWindowStack.size() - 1; i >= 0; --i) {
            QWidget *frame = dataWindowStack.at(i);
            const auto *d = qobject_cast<DataWindow *>(windowBaseFor(frame));
            if (!d || isInternalDataWindow(frame))
                continue;
            QAction *a = list->addAction(frame->isVisible() ? d->name : hiddenMark + d->name);
            // Read back through entryData when the user picks the entry.
            a->setData(int(d->dataWindowId));
            // Just one entry can stand for command 167: the frontmost listed window, or the
            // placeholder below when there is none.
            if (first) {
                registerListEntry(167, a);
                first = false;
            }
        }
        // Still true when the stack holds nothing but internal windows, a case that a test for an
        // empty stack would miss.
        if (first) {
            QAction *a = list->addAction(menuString(208));
            markMenuPlaceholder(a);
            registerListEntry(167, a);
        }
    }

    // Show Plot: the plot windows, front first.
    if (QMenu *list = menu(24)) {
        clearMenuLater(list);
        bool first = true;
        // Same order and marks as the data windows, with 169 as the command of the first entry.
        // There is no test for internal windows here.
        for (int i = plotWindowStack.size() - 1; i >= 0; --i) {
            QWidget *frame = plotWindowStack.at(i);
            const auto *p = qobject_cast<PlotWindow *>(windowBaseFor(frame));
            if (!p)
                continue;
            QAction *a = list->addAction(frame->isVisible() ? p->name : hiddenMark + p->name);
            a->setData(int(p->plotWindowId));
            if (first) {
                registerListEntry(169, a);
                first = false;
            }
        }
        if (first) {
            QAction *a = list->addAction(menuString(210));
            markMenuPlaceholder(a);
            registerListEntry(169, a);
        }
    }

    // Show Layout: the layout window and the layouts opened before.
    if (QMenu *list = menu(25)) {
        clearMenuLater(list);
        // Without a layout window the submenu stays empty; the recent layouts are offered just
        // beside an existing one.
        if (const LayoutWindow *layout = layoutWindow()) {
            QAction *a = list->addAction(layout->name);
            a->setData(0);
            a->setShortcut(keySequence(shortcutKeyIndex(170)));
            registerListEntry(170, a);
            // This entry and the recent ones act through their own connections, not through
            // entryData, so the 0 stored above is not used as a window id here.
            connect(a, &QAction::triggered, this, &ZPApplication::Windows_ShowLayout);
            if (recentLayouts.count() > 0) {
                list->addSeparator();
                const QVector<QString> names = recentLayouts.fileNames(true);
                // Each connection keeps its own copy of i, which Windows_OpenRecentLayout uses as
                // an index into the entries. The names must therefore come in the same order as
                // recentLayouts.entries().
                for (int i = 0; i < names.size(); ++i) {
                    QAction *recent = list->addAction(names.at(i));
                    connect(recent, &QAction::triggered, this, [this, i] { Windows_OpenRecentLayout(i); });
                }
                list->addSeparator();
                QAction *clear = list->addAction(menuString(34));
                connect(clear, &QAction::triggered, this, &ZPApplication::Windows_ClearLayoutHistory);
            }
        }
    }
}

// Layout menu -----------------------------------------------------------------

void ZPApplication::Layout_AboutToShow()
{
    QMenu *list = menu(20);
    if (!list)
        return;
    // The test for an empty list further down works just because the old entries have left the
    // menu by then; an old entry still in it would suppress the placeholder.
    clearMenuLater(list);
    fillPlotWindowMenu(list, true);
    // With no plot window to list, a placeholder takes over command 161 and its shortcut.
    if (list->actions().isEmpty()) {
        QAction *a = list->addAction(menuString(210));
        markMenuPlaceholder(a);
        a->setShortcut(keySequence(shortcutKeyIndex(161)));
        registerListEntry(161, a);
    }
}

// Help menu -----------------------------------------------------------------

void ZPApplication::openHelpDocument(const QString &folder, const QString &relative)
{
    // The page is there but nothing on this system opens it: said with the
    // page's path, so that the user can open it by hand.
    const QString page = HelpPages::documentPath(folder, relative);
    // Holds the page's path by value, so the message is still right if openDocument calls it after
    // this function has returned.
    const auto cannotOpen = [page] {
        ::showText(tr("No program could open the help page \"%1\". Open it in a web browser.").arg(page));
    };
    QString path;
    // A missing page is reported with the path filled in by openDocument, a refused one with the
    // relative name as it was passed. An immediate failure gives the same message as the callback,
    // and success shows nothing.
    const HelpPages::Result result = HelpPages::openDocument(folder, relative, &path, cannotOpen);
    if (result == HelpPages::Missing)
        showErrorMessageArg(96, path);
    else if (result == HelpPages::Failed)
        cannotOpen();
    else if (result == HelpPages::Refused)
        showErrorMessageArg(96, relative);
}

void ZPApplication::Help_OpenHelp()
{
    // Page names start with a slash, here and in the commands below, and are relative to the
    // folder passed with them.
    openHelpDocument(HelpPages::helpFolder(), QStringLiteral("/index.htm"));
}

void ZPApplication::Help_Tutorial()
{
    openHelpDocument(HelpPages::helpFolder(), miscString(892));
}

void ZPApplication::Help_Manual()
{
    // The manual lies below the program folder, not the help folder; AppFolders builds manualFile
    // from the same text 891.
    openHelpDocument(HelpPages::programFolder(), miscString(891));
}

void ZPApplication::Help_GoToQuenvarSoftware()
{
    // Unlike the help pages, a site that does not open gives just a beep and no message.
    if (HelpPages::openWebSite(miscString(894)) != HelpPages::Opened)
        beep();
}

void ZPApplication::Help_FormulaEntry()
{
    openHelpDocument(HelpPages::helpFolder(), QStringLiteral("/wkfentry/idh_formulasyntax.htm"));
}

void ZPApplication::Help_GenFitHelp()
{
    openHelpDocument(HelpPages::helpFolder(), QStringLiteral("/wkcfits/curve_fit_definition_dialog.htm"));
}

void ZPApplication::Help_TextSpecialFormat()
{
    openHelpDocument(HelpPages::helpFolder(), HelpFolderWriter::specialFormatPage());
}

void ZPApplication::Help_VariableSelection()
{
    openHelpDocument(HelpPages::helpFolder(), PlotSelectionHelp::page());
}
