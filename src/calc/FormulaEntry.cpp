#include "calc/FormulaEntry.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/AppShell.h"
#include "core/TextPageSettings.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaEntryForm.h"
#include "calc/FormulaEntryKeys.h"
#include "calc/FormulaMacroExpander.h"
#include "calc/FormulaMenuTable.h"
#include "calc/FormulaRun.h"
#include "calc/FormulaScript.h"
#include "calc/FormulaServices.h"
#include "calc/ToolWindowHelpers.h"
#include "datawindow/DataWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QToolButton>

namespace {

// MiscStrings.
constexpr int WindowNameText = 3;    // "Formula Entry"
constexpr int EmptyMenuText = 9;     // "Empty Menu"
constexpr int PrintFormulaText = 21; // "Print Formula"

// Actions of the Edit menu.
constexpr int EditorUndoAction = 30;
constexpr int EditorRedoAction = 31;
constexpr int CutAction = 32;
constexpr int CopyAction = 34;
constexpr int PasteAction = 36;
constexpr int ClearAction = 38;

// Where the start-up record remembers this window's place.
constexpr int RememberedPositionIndex = 2;
constexpr int NoteIconSide = 32;
// Run reports its errors with the text near them.
constexpr FormulaRunFlags RunFlags = FormulaRunFlag::ReportErrors | FormulaRunFlag::ShowErrorPosition;

FormulaEntry::Runner &runnerHook()
{
    static FormulaEntry::Runner hook;
    return hook;
}

FormulaEntry::PrintDialog &printDialogHook()
{
    static FormulaEntry::PrintDialog hook;
    return hook;
}

DataWindow *frontDataWindow(WindowFilters filter)
{
    AppShell *shell = appShell();
    return shell ? qobject_cast<DataWindow *>(shell->frontWindow(WindowKind::Data, filter)) : nullptr;
}

bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

bool isTextIndex(int index)
{
    return index >= 0 && index < FormulaEntry::TextCount;
}

} // namespace

FormulaEntry::FormulaEntry(QWidget *parent)
    : WindowBase(parent, WindowKind::FormulaEntry)
    , m_form(std::make_unique<FormulaEntryForm>())
{
    m_form->setupUi(this);
    installEventFilter(this);
    applyEditorFont();
    applyShowRowNumbers();
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::ClickFocus);
    setWindowName(appText(WindowNameText));
    initWindow();
    editor()->setTabKeysEnabled(true);
    editor()->setEditorFocus();
}

FormulaEntry::~FormulaEntry()
{
    for (const QMetaObject::Connection &c : qAsConst(m_editorConnections))
        disconnect(c);
}

void FormulaEntry::initWindow()
{
    Calculator *calculator = formulaCalculator();
    setLocalDegRadMode(calculator ? calculator->degrees : true);
    selectFButton(m_currentIndex);
    m_noteModeSize = NoteSize;
    buildMenuBar();
    editor()->editor()->installEventFilter(this);
    editor()->setCustomContextMenu(true);
    m_form->runButton->setDefault(true);

    connect(m_form->degreeButton, &QRadioButton::clicked, this, [this] { setDegreeMode(true); });
    connect(m_form->radianButton, &QRadioButton::clicked, this, [this] { setDegreeMode(false); });
    for (int i = 0; i < FormulaEntryForm::FormulaButtonCount; ++i)
        connect(m_form->fButtons[i], &QPushButton::clicked, this, [this, i] { doFButton(i + 1); });
    connect(m_form->noteButton, &QToolButton::pressed, this, [this] { setNoteIcon(true); });
    connect(m_form->noteButton, &QToolButton::released, this, &FormulaEntry::updateNoteIcon);
    connect(m_form->noteButton, &QToolButton::clicked, this, [this] { doFButton(NoteIndex); });
    connect(m_form->runButton, &QPushButton::clicked, this, &FormulaEntry::doRunButton);
    connect(m_form->helpButton, &QPushButton::clicked, this, &FormulaEntry::helpRequested);

    editor_area *area = editor();
    m_editorConnections << connect(area, &editor_area::editorFocusChanged, this, &FormulaEntry::adjustMenuState)
                        << connect(area, &editor_area::copyAvailable, this, &FormulaEntry::adjustMenuState)
                        << connect(area, &editor_area::undoAvailable, this, &FormulaEntry::adjustMenuState)
                        << connect(area, &editor_area::redoAvailable, this, &FormulaEntry::adjustMenuState)
                        << connect(area, &editor_area::textChanged, this, &FormulaEntry::textEdited);

    if (calculator)
        connect(calculator, &Calculator::DegRadModeChanged, this, &FormulaEntry::setLocalDegRadMode);
    if (CalcEqnList *list = formulaMacroList())
        connect(list, &CalcEqnList::macroLibraryChanged, this, &FormulaEntry::rebuildLibraryMenu);
}

editor_area *FormulaEntry::editor() const
{
    return m_form->editorArea;
}

bool FormulaEntry::okToClose()
{
    if (AppShell *shell = appShell())
        shell->showHideToolWindow(WindowKind::FormulaEntry, false);
    return false;
}

// The texts ------------------------------------------------------------------

QString FormulaEntry::formulaText(int index) const
{
    return isTextIndex(index) ? m_texts[index] : QString();
}

void FormulaEntry::setFormulaText(int index, const QString &text)
{
    if (isTextIndex(index))
        m_texts[index] = text;
}

void FormulaEntry::saveCurrentText()
{
    if (isTextIndex(m_currentIndex))
        m_texts[m_currentIndex] = editor()->plainText();
}

void FormulaEntry::showText(int index)
{
    {
        const QScopedValueRollback<bool> setting(m_settingText, true);
        editor()->setText(m_texts[index], true);
    }
    editor()->setEditorFocus();
    editor()->selectAll();
}

void FormulaEntry::doFButton(int index)
{
    if (!isTextIndex(index))
        return;
    saveCurrentText();
    selectFButton(index);
}

void FormulaEntry::selectFButton(int index)
{
    if (!isTextIndex(index))
        return;
    showText(index);
    if (index == NoteIndex) {
        setNoteMode(true);
        // The note's size is the larger one.
        keepWindowOnScreen(this);
    } else {
        setNoteMode(false);
    }
    setFButtonStates(index);
    adjustMenuState();
}

void FormulaEntry::setFButtonStates(int index)
{
    auto setEnabled = [this](int which, bool on) {
        if (which == NoteIndex) {
            m_form->noteButton->setEnabled(on);
            setNoteIcon(false);
        } else if (which >= 1 && which < TextCount) {
            m_form->fButtons[which - 1]->setEnabled(on);
        }
    };
    setEnabled(m_currentIndex, true);
    m_currentIndex = index;
    setEnabled(index, false);
}

void FormulaEntry::refreshCurrentButton()
{
    if (isTextIndex(m_currentIndex)) {
        const QScopedValueRollback<bool> setting(m_settingText, true);
        editor()->setText(m_texts[m_currentIndex], true);
    }
    editor()->selectAll();
    adjustMenuState();
}

void FormulaEntry::textEdited()
{
    // The texts belong to the macro library.
    AppFolders *folders = appFolders();
    if (m_settingText || folders->macroLibraryModified)
        return;
    setModifiedFlag(true);
    folders->macroLibraryModified = true;
}

// Note mode and the note button ----------------------------------------------------

void FormulaEntry::setNoteMode(bool note)
{
    QSize size = windowFrameSize(this);
    if (note && !m_noteMode) {
        m_formulaModeSize = size;
        m_noteMode = true;
        if (m_noteModeSize != QSize(0, 0))
            size = m_noteModeSize;
    } else if (!note && m_noteMode) {
        m_noteModeSize = size;
        m_noteMode = false;
        if (m_formulaModeSize != QSize(0, 0))
            size = m_formulaModeSize;
    }
    editor()->setLineNumbersAllowed(m_noteMode);
    resizeWindowFrame(this, size);
    updateGeometry();
}

int FormulaEntry::noteIconNumber(bool pressed, bool noteEmpty, bool windowEnabled)
{
    const int first = noteEmpty ? 73 : 76;
    if (pressed)
        return first + 2;
    return windowEnabled ? first : first + 1;
}

void FormulaEntry::setNoteIcon(bool pressed)
{
    const int number = noteIconNumber(pressed, m_texts[NoteIndex].isEmpty(), isEnabled());
    m_form->noteButton->setIcon(appIcon(number));
    m_form->noteButton->setIconSize(QSize(NoteIconSide, NoteIconSide));
}

void FormulaEntry::updateNoteIcon()
{
    setNoteIcon(false);
}

// Run ------------------------------------------------------------------------

void FormulaEntry::setRunner(Runner runner)
{
    runnerHook() = std::move(runner);
}

void FormulaEntry::doRunButton()
{
    if (m_running)
        return;
    saveCurrentText();
    const QScopedValueRollback<bool> running(m_running, true);
    const QString text = editor()->plainText();
    int target = -1;
    if (DataWindow *window = frontDataWindow(WindowFilter::AllWindows))
        target = window->windowId();
    else
        appBeep();
    const bool note = m_currentIndex == NoteIndex;
    // The runners report their own errors.
    if (const Runner &hook = runnerHook())
        hook(target, text, note);
    else if (note)
        runFormulaScriptText(text, 0, RunFlags);
    else
        runFormulaEntry(target, text, 0, RunFlags | FormulaRunFlag::FormulaBox);
}

void FormulaEntry::setRunButtonState()
{
    m_form->runButton->setEnabled(frontDataWindow(WindowFilter::AllWindows) != nullptr);
}

// Keys and focus -------------------------------------------------------------------

bool FormulaEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched)
        return false;
    const bool press = event->type() == QEvent::KeyPress;
    // A key the window takes must not fire a menu shortcut first.
    if (!press && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const FormulaKeyDecision decision = decideFormulaEntryKey(key->key(), key->modifiers(), m_noteMode, m_running);
    if (decision.action == FormulaKeyAction::PassOn)
        return false;
    if (!press) {
        event->accept();
        return true;
    }
    switch (decision.action) {
    case FormulaKeyAction::SaveNote:
        editor()->savefile();
        break;
    case FormulaKeyAction::Run:
        doRunButton();
        break;
    case FormulaKeyAction::ShowText:
        doFButton(decision.textIndex);
        break;
    case FormulaKeyAction::PassOn:
        break;
    }
    return true;
}

void FormulaEntry::focusInEvent(QFocusEvent *event)
{
    WindowBase::focusInEvent(event);
    editor()->setEditorFocus();
}

bool FormulaEntry::editorHasFocus() const
{
    return editor()->editorHasFocus();
}

void FormulaEntry::openNoteFile()
{
    editor()->openfile();
}

void FormulaEntry::applyEditorFont()
{
    const AppSettings &settings = appSettings();
    editor()->setEditorFont(QFont(settings.editorFontFamily, settings.editorFontSize, QFont::Normal, false));
}

void FormulaEntry::applyShowRowNumbers()
{
    editor()->setShowRowNumbersChecked(appSettings().showEditorRowNumbers);
}

// Angle mode -----------------------------------------------------------------------

void FormulaEntry::setDegreeMode(bool degrees)
{
    if (Calculator *calculator = formulaCalculator())
        calculator->setDegreeMode(degrees);
}

void FormulaEntry::setLocalDegRadMode(bool degrees)
{
    (degrees ? m_form->degreeButton : m_form->radianButton)->setChecked(true);
}

// Insert menus ---------------------------------------------------------------------

void FormulaEntry::buildMenuBar()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    for (int i = 0; i < FormulaMenuCount; ++i) {
        const auto which = FormulaMenu(i);
        m_menus.append(m_menuBar->addMenu(appMenuText(FormulaMenuTable::titleNumber(which))));
        fillMenu(which);
    }
    m_form->formulaMainLayout->setMenuBar(m_menuBar);
}

QVector<FormulaMenuEntry> FormulaEntry::menuEntries(FormulaMenu menu) const
{
    return menu == FormulaMenu::Library ? m_libraryEntries : FormulaMenuTable::entries(menu);
}

void FormulaEntry::fillMenu(FormulaMenu which)
{
    QVector<QAction *> &actions = m_menuActions[int(which)];
    // A deleted action leaves its menu.
    for (int i = actions.size() - 1; i >= 0; --i)
        delete actions.at(i);
    actions.clear();
    if (which == FormulaMenu::Library) {
        m_libraryEntries.clear();
        const CalcEqnList *list = formulaMacroList();
        const FormulaMacroExpander expander(list ? list->libraryText() : QString());
        for (const QString &name : expander.macroNames())
            m_libraryEntries.append(FormulaMenuTable::withParentheses(name));
    }
    const QVector<FormulaMenuEntry> entries = menuEntries(which);
    for (int i = 0; i < entries.size(); ++i) {
        auto *action = new QAction(entries.at(i).menuText, this);
        connect(action, &QAction::triggered, this, [this, which, i] { insertMenuEntry(which, i); });
        actions.append(action);
    }
    if (actions.isEmpty()) {
        auto *empty = new QAction(appText(EmptyMenuText), this);
        empty->setEnabled(false);
        actions.append(empty);
    }
    m_menus.at(int(which))->addActions(actions.toList());
}

void FormulaEntry::rebuildLibraryMenu()
{
    if (insertMenu(FormulaMenu::Library))
        fillMenu(FormulaMenu::Library);
}

void FormulaEntry::insertMenuEntry(FormulaMenu menu, int index)
{
    const QVector<FormulaMenuEntry> entries = menuEntries(menu);
    if (index < 0 || index >= entries.size())
        return;
    const FormulaMenuEntry &entry = entries.at(index);
    QPlainTextEdit *text = editor()->editor();
    QTextCursor cursor = text->textCursor();
    // One undo step for the replaced selection and the insertion.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int start = cursor.position();
    cursor.insertText(entry.insertText);
    cursor.endEditBlock();
    cursor.setPosition(qMax(0, start + int(entry.insertText.size()) + entry.cursorOffset));
    text->setTextCursor(cursor);
    editor()->setEditorFocus();
}

// Window operations -----------------------------------------------------------------

void FormulaEntry::setActiveUndoStack()
{
    if (!isVisible())
        return;
    if (DataWindow *window = frontDataWindow(WindowFilter::VisibleOnly))
        window->setActiveUndoStack();
}

void FormulaEntry::adjustMenuState()
{
    if (editorHasFocus()) {
        const editor_area *area = editor();
        const bool selection = area->isCopyAvailable();
        const bool paste = clipboardHasText();
        setAppActionEnabled(EditorUndoAction, area->isUndoAvailable());
        setAppActionEnabled(EditorRedoAction, area->isRedoAvailable());
        for (int id : {CutAction, CopyAction, ClearAction})
            setAppActionEnabled(id, selection);
        setAppActionEnabled(PasteAction, paste);
        if (AppShell *shell = appShell()) {
            shell->setToolButtonEnabled(ToolButton::Find, true);
            shell->setToolButtonEnabled(ToolButton::FindAgain, true);
            for (int button : {ToolButton::Cut, ToolButton::Copy, ToolButton::Clear})
                shell->setToolButtonEnabled(button, selection);
            shell->setToolButtonEnabled(ToolButton::Paste, paste);
        }
    }
    setRunButtonState();
}

void FormulaEntry::adjustWindowPosition(bool restart)
{
    Q_UNUSED(restart);
    placeToolWindow(this, RememberedPositionIndex, ToolWindowCorner::LowerRight);
}

void FormulaEntry::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (m_firstShowPending && testAttribute(Qt::WA_WState_Created)) {
        m_firstShowPending = false;
        resizeWindowFrame(this, FirstShowSize);
        fitWindowToScreen(this);
        adjustWindowPosition(false);
    }
}

bool FormulaEntry::doClose(bool withoutSaving)
{
    Q_UNUSED(withoutSaving);
    okToClose();
    return true;
}

void FormulaEntry::doPageSetup()
{
    DataWindow::showPageSetupDialog(this);
}

void FormulaEntry::setPrintDialog(PrintDialog dialog)
{
    printDialogHook() = std::move(dialog);
}

void FormulaEntry::doPrint()
{
    const QString text = editor()->plainText();
    printToolWindowText(text, appText(PrintFormulaText), this, printDialogHook());
}

void FormulaEntry::doEditorAreaUndo()
{
    editor()->undo();
}

void FormulaEntry::doEditorAreaRedo()
{
    editor()->redo();
}

void FormulaEntry::doCut(bool withTitles)
{
    Q_UNUSED(withTitles);
    editor()->cut();
}

void FormulaEntry::doCopy(bool withTitles)
{
    Q_UNUSED(withTitles);
    editor()->copy();
}

void FormulaEntry::doPaste(bool withTitles)
{
    Q_UNUSED(withTitles);
    editor()->paste();
}

void FormulaEntry::doClear(bool withTitles)
{
    Q_UNUSED(withTitles);
    editor()->clear();
}

void FormulaEntry::doFind(bool again)
{
    if (editorHasFocus())
        editor()->doFind(again);
}

void FormulaEntry::doSelectAll()
{
    editor()->selectAll();
}
