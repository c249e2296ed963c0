#include "calc/MacroCalculator.h"

#include "core/AbortCheck.h"
#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/AppShell.h"
#include "core/TextPageSettings.h"
#include "core/WaitingSpinner.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "calc/Calculator.h"
#include "calc/FormulaServices.h"
#include "calc/MacroCalculatorForm.h"
#include "calc/MacroListing.h"
#include "calc/ToolWindowHelpers.h"
#include "datawindow/DataWindow.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QToolButton>

namespace {

// MiscStrings.
constexpr int WindowNameText = 4;   // "Macro Calculator"
constexpr int PrintProgramText = 22; // "Print Program"

// The icon table's indicator pictures.
constexpr int CalcModeOffIcon = 121;
constexpr int CalcModeOnIcon = 122;
constexpr int TraceModeOffIcon = 123;
constexpr int TraceModeOnIcon = 124;
constexpr int RunModeOffIcon = 125;
constexpr int RunModeOnIcon = 126;
constexpr int DegreesOffIcon = 127;
constexpr int DegreesOnIcon = 128;
constexpr int RadiansOffIcon = 129;
constexpr int RadiansOnIcon = 130;
constexpr int XRowIcon = 131;
constexpr int YRowIcon = 132;

// Actions of the Edit menu.
constexpr int EditorUndoAction = 30;
constexpr int EditorRedoAction = 31;
constexpr int CutAction = 32;
constexpr int CopyAction = 34;
constexpr int PasteAction = 36;
constexpr int ClearAction = 38;
constexpr int FindAction = 41;
constexpr int FindAgainAction = 42;
constexpr int SelectAllAction = 43;

// Where the start-up record remembers this window's place.
constexpr int RememberedPositionIndex = 3;
constexpr int AbortIntervalMs = 500;
// The run kind that sets up, scans and records the run as one undo step.
constexpr int RecordedRunKind = 1;
// The stack pop-up lists levels 11 down to 0 and opens this far above the
// display.
constexpr int PopupLevels = 12;
constexpr int PopupLift = 32;

const char *const kIconProperty = "iconNumber";

MacroCalculator::RunHoldWait &runHoldHook()
{
    static MacroCalculator::RunHoldWait hook;
    return hook;
}

MacroCalculator::PrintDialog &printDialogHook()
{
    static MacroCalculator::PrintDialog hook;
    return hook;
}

MacroCalculator::PopupRunner &popupHook()
{
    static MacroCalculator::PopupRunner hook;
    return hook;
}

void enableToolButton(int button, bool on)
{
    if (AppShell *shell = appShell())
        shell->setToolButtonEnabled(button, on);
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

// A calculator of the window's own when the application lends none.
Calculator *lentCalculator(Calculator *given, std::unique_ptr<Calculator> &own)
{
    if (given)
        return given;
    if (Calculator *app = formulaCalculator())
        return app;
    own = std::make_unique<Calculator>();
    return own.get();
}

// lastStep answers 0 for a program without steps too.
bool hasSteps(const CProgramData &program)
{
    return program.opcodeAt(program.lastStep()) != 0;
}

// The program's text for the editor and the printout; empty for a program
// without steps or comments, whose listing would be a lone ";".
QString programText(const CProgramData &program)
{
    return hasSteps(program) || !program.source.trimmed().isEmpty() ? listProgram(program) : QString();
}

} // namespace

MacroCalculator::MacroCalculator(QWidget *parent, Calculator *calculator)
    : WindowBase(parent, WindowKind::MacroCalculator)
    , m_calc(lentCalculator(calculator, m_ownCalculator))
    , m_form(std::make_unique<MacroCalculatorForm>())
    , m_keyPad(*m_calc, *this)
{
    m_form->setupUi(this);
    installEventFilter(this);

    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Window, QColor(200, 200, 200));
    setPalette(pal);
    applyEditorFont();
    applyShowRowNumbers();
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::ClickFocus);
    setWindowName(appText(WindowNameText));

    setupCalculator();
    m_form->EditorFrame->hide();
    m_form->TraceFrame->hide();
}

MacroCalculator::~MacroCalculator()
{
    for (const QMetaObject::Connection &c : qAsConst(m_editorConnections))
        disconnect(c);
}

void MacroCalculator::setupCalculator()
{
    setIndicators(true, false, false);
    setLocalDegRadMode(m_calc->degrees);
    fillTraceList();
    m_calcFaceSize = CalcFaceSize;
    m_traceSize = TraceSize;
    m_editorSize = EditorSize;

    connect(m_calc, &Calculator::StackModified, this, &MacroCalculator::showStackValue);
    connect(m_calc, &Calculator::ProgramModified, this, &MacroCalculator::programModified);
    connect(m_calc, &Calculator::DegRadModeChanged, this, &MacroCalculator::setLocalDegRadMode);
    connect(m_calc, &Calculator::ShowCurrentStep, this, &MacroCalculator::showCurrentStep);
    connect(m_calc, &Calculator::doPopStack, this, &MacroCalculator::doPopStack);

    MacroCalculatorForm &f = *m_form;
    // The mode and angle keys act as soon as they go down.
    connect(f.calc_mode, &QToolButton::pressed, this, &MacroCalculator::calcuatorModePressed);
    connect(f.trace_mode, &QToolButton::pressed, this, &MacroCalculator::traceModePressed);
    connect(f.run_mode, &QToolButton::pressed, this, &MacroCalculator::runModePressed);
    connect(f.degMode, &QToolButton::pressed, this, &MacroCalculator::degModePressed);
    connect(f.radMode, &QToolButton::pressed, this, &MacroCalculator::radModePressed);
    connect(f.edit_program, &QPushButton::clicked, this, &MacroCalculator::EditProgramTextPressed);
    for (int i = 0; i < MacroKeyTable::KeyCount; ++i) {
        const int key = MacroKeyTable::entry(i).key;
        connect(f.keys[i], &QPushButton::clicked, this, [this, key] { m_keyPad.dispatchKey(key); });
    }
    connect(f.ok_cancel, &QDialogButtonBox::accepted, this, &MacroCalculator::okPressed);
    connect(f.ok_cancel, &QDialogButtonBox::rejected, this, &MacroCalculator::cancelPressed);

    editor_area *area = f.programEditor;
    auto menuState = [this](bool) { adjustMenuState(); };
    m_editorConnections << connect(area, &editor_area::editorFocusChanged, this, &MacroCalculator::adjustMenuState)
                        << connect(area, &editor_area::copyAvailable, this, menuState)
                        << connect(area, &editor_area::undoAvailable, this, menuState)
                        << connect(area, &editor_area::redoAvailable, this, menuState);
    area->setCustomContextMenu(true);
    area->editor()->setTabChangesFocus(true);
    area->editor()->installEventFilter(this);
    f.display_text->installEventFilter(this);

    connect(&m_holdTimer, &QTimer::timeout, this, &MacroCalculator::doEndTimerRun);
    m_holdTimer.setSingleShot(true);
    // A coarse timer may fire early; the picture must stay lit the whole time.
    m_holdTimer.setTimerType(Qt::PreciseTimer);
    m_holdTimer.setInterval(RunIndicatorHoldMs);
}

bool MacroCalculator::isProgramRunning() const
{
    return m_calc->running;
}

editor_area *MacroCalculator::programEditor() const
{
    return m_form->programEditor;
}

// Closing --------------------------------------------------------------------

bool MacroCalculator::okToClose()
{
    return AcceptCloseEvent();
}

bool MacroCalculator::AcceptCloseEvent()
{
    if (AppShell *shell = appShell())
        shell->showHideToolWindow(WindowKind::MacroCalculator, false);
    return false;
}

bool MacroCalculator::doClose(bool withoutSaving)
{
    Q_UNUSED(withoutSaving);
    AcceptCloseEvent();
    return true;
}

bool MacroCalculator::closeWindow(ZPWinSaveOptions option)
{
    Q_UNUSED(option);
    return true;
}

// The display and the trace list ------------------------------------------------

void MacroCalculator::showDisplayText(const QString &text)
{
    m_form->display_text->setText(text);
}

void MacroCalculator::showStackValue()
{
    m_keyPad.showStackValue();
}

void MacroCalculator::fillTraceList()
{
    QListWidget *list = m_form->progTrace;
    list->clear();
    const CProgramData &program = m_calc->program;
    const int end = hasSteps(program) ? (program.lastStep() + 1) * CProgramData::StepBytes : 0;
    int position = 0;
    while (position < end) {
        int next = position;
        const QString text = traceStepText(program, position, next);
        if (!text.isEmpty())
            list->addItem(text);
        if (next <= position)
            break;
        position = next;
    }
    list->clearSelection();
    if (list->count() > 0)
        list->item(0)->setSelected(true);
}

void MacroCalculator::showCurrentStep(int row)
{
    QListWidget *list = m_form->progTrace;
    list->clearSelection();
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
        list->item(row)->setSelected(true);
        list->scrollToItem(list->item(row), QAbstractItemView::PositionAtCenter);
    }
    showStackValue();
}

void MacroCalculator::programModified()
{
    m_keyPad.setStackLift(true);
    setLocalDegRadMode(m_calc->degrees);
    m_calc->clearStack();
    showStackValue();
    fillTraceList();
    if (m_editingProgram)
        programEditor()->setText(programText(m_calc->program), true);
}

// Indicators and modes ------------------------------------------------------------

int MacroCalculator::indicatorIcon(const QWidget *indicator)
{
    return indicator ? indicator->property(kIconProperty).toInt() : 0;
}

void MacroCalculator::setIndicatorIcon(QWidget *indicator, int number)
{
    auto *button = qobject_cast<QToolButton *>(indicator);
    if (!button)
        return;
    button->setIcon(appIcon(number));
    button->setProperty(kIconProperty, number);
}

void MacroCalculator::setIndicators(bool calcOn, bool traceOn, bool runOn)
{
    setIndicatorIcon(m_form->calc_mode, calcOn ? CalcModeOnIcon : CalcModeOffIcon);
    setIndicatorIcon(m_form->trace_mode, traceOn ? TraceModeOnIcon : TraceModeOffIcon);
    setIndicatorIcon(m_form->run_mode, runOn ? RunModeOnIcon : RunModeOffIcon);
}

void MacroCalculator::setLocalDegRadMode(bool degrees)
{
    setIndicatorIcon(m_form->degMode, degrees ? DegreesOnIcon : DegreesOffIcon);
    setIndicatorIcon(m_form->radMode, degrees ? RadiansOffIcon : RadiansOnIcon);
}

void MacroCalculator::resizeFrame(const QSize &size)
{
    resizeWindowFrame(this, size);
    updateGeometry();
}

void MacroCalculator::windowKey(int key)
{
    switch (key) {
    case MacroKey::CalculatorMode:
        m_calcModeOn = true;
        setIndicators(true, false, false);
        showTraceFrame(false);
        break;
    case MacroKey::TraceMode:
        m_calcModeOn = false;
        setIndicators(false, true, false);
        if (!m_editingProgram && !m_traceShown) {
            m_calcFaceSize = windowFrameSize(this);
            m_form->TraceFrame->show();
            m_traceShown = true;
            resizeFrame(m_traceSize);
        }
        break;
    case MacroKey::RunMode:
        runCalculatorProgram(0);
        break;
    case MacroKey::SingleStep:
        runCalculatorProgram(1);
        break;
    case MacroKey::RunStop:
        runCalculatorProgram(2);
        break;
    default:
        break;
    }
}

void MacroCalculator::showTraceFrame(bool show)
{
    if (m_editingProgram)
        return;
    if (!show && m_traceShown) {
        m_traceSize = windowFrameSize(this);
        m_form->CalcFrame->hide();
        m_form->TraceFrame->hide();
        m_form->CalcFrame->show();
        m_traceShown = false;
        resizeFrame(m_calcFaceSize);
    } else if (show && !m_traceShown) {
        m_calcFaceSize = windowFrameSize(this);
        m_form->TraceFrame->show();
        m_traceShown = true;
        resizeFrame(m_traceSize);
    }
}

void MacroCalculator::calcuatorModePressed()
{
    m_keyPad.dispatchKey(MacroKey::CalculatorMode);
}

void MacroCalculator::traceModePressed()
{
    m_keyPad.dispatchKey(MacroKey::TraceMode);
}

void MacroCalculator::runModePressed()
{
    m_keyPad.dispatchKey(MacroKey::RunMode);
}

void MacroCalculator::degModePressed()
{
    m_keyPad.dispatchKey(MacroKey::Degrees);
}

void MacroCalculator::radModePressed()
{
    m_keyPad.dispatchKey(MacroKey::Radians);
}

void MacroCalculator::RunStopPressed()
{
    m_keyPad.dispatchKey(MacroKey::RunStop);
}

void MacroCalculator::SingleStepPressed()
{
    m_keyPad.dispatchKey(MacroKey::SingleStep);
}

void MacroCalculator::ClearProgPressed()
{
    m_keyPad.dispatchKey(MacroKey::ClearProgram);
}

void MacroCalculator::ClearMemPressed()
{
    m_keyPad.dispatchKey(MacroKey::ClearMemory);
}

void MacroCalculator::EnterPressed()
{
    m_keyPad.dispatchKey(MacroKey::Enter);
}

// Running ------------------------------------------------------------------------

void MacroCalculator::setRunHoldWait(RunHoldWait wait)
{
    runHoldHook() = std::move(wait);
}

void MacroCalculator::runCalculatorProgram(int stepMode)
{
    // Runs never nest: a run key pressed while the run picture is held
    // (events are processed then) starts nothing.
    if (m_runActive || m_calc->running)
        return;
    const QScopedValueRollback<bool> active(m_runActive, true);
    DataWindow *window = frontDataWindow(WindowFilter::AllWindows);
    m_keyPad.finishEntry(MacroEntry::Idle);
    setIndicators(false, false, true);
    m_runIndicatorHold = true;
    m_holdTimer.start();
    if (!window) {
        appBeep();
    } else {
        AbortCheck abortCheck(AbortIntervalMs);
        abortCheck.begin();
        QPointer<WaitingSpinner> spinner;
        if (stepMode == 0) {
            spinner = new WaitingSpinner(this);
            spinner->start();
        }
        (void)m_calc->runProgram(window, m_calc->program, &abortCheck, stepMode, RecordedRunKind);
        delete spinner.data();
        abortCheck.end();
    }
    waitForRunHold();
    setIndicators(false, false, false);
    if (m_calcModeOn)
        setIndicatorIcon(m_form->calc_mode, CalcModeOnIcon);
    else
        setIndicatorIcon(m_form->trace_mode, TraceModeOnIcon);
}

void MacroCalculator::waitForRunHold()
{
    if (!m_runIndicatorHold)
        return;
    if (const RunHoldWait &hook = runHoldHook()) {
        hook(this);
        return;
    }
    // Sleeps until the hold's timer fires instead of spinning on the events.
    QEventLoop loop;
    connect(&m_holdTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (m_runIndicatorHold)
        loop.exec();
}

void MacroCalculator::doEndTimerRun()
{
    m_holdTimer.stop();
    m_runIndicatorHold = false;
}

// The stack pop-up ------------------------------------------------------------------

void MacroCalculator::setPopupRunner(PopupRunner runner)
{
    popupHook() = std::move(runner);
}

void MacroCalculator::doPopStack()
{
    QMenu *menu = new QMenu(this);
    for (int level = PopupLevels - 1; level >= 0; --level) {
        Calculator levelView;
        levelView.top->value = m_calc->stackValueAt(level);
        levelView.fixedNotation = m_calc->fixedNotation;
        levelView.displayDigits = m_calc->displayDigits;
        QAction *action = menu->addAction(MacroKeyPad::displayText(levelView));
        if (level == 1)
            action->setIcon(appIcon(YRowIcon));
        else if (level == 0)
            action->setIcon(appIcon(XRowIcon));
    }
    connect(this, &MacroCalculator::aboutToHide, menu, &QMenu::close);
    const QPoint position = m_form->display_text->mapToGlobal(QPoint(0, 0)) - QPoint(0, PopupLift);
    QPointer<QMenu> guard(menu);
    if (const PopupRunner &hook = popupHook())
        hook(menu, position);
    else
        menu->exec(position);
    delete guard.data();
}

// Keys ------------------------------------------------------------------------------

bool MacroCalculator::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched)
        return false;
    const QEvent::Type type = event->type();
    if (watched == m_form->display_text && type == QEvent::MouseButtonPress) {
        if (m_editingProgram)
            return false;
        if (m_calc->running)
            m_calc->setPopStack();
        else
            doPopStack();
        return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == programEditor()->editor())
        return m_editingProgram && editorKeyEvent(key);
    if (m_editingProgram)
        return false;
    if (watched != this && watched != m_form->display_text)
        return false;
    // A key the window takes must not fire a menu shortcut first.
    if (type == QEvent::ShortcutOverride) {
        if (key->modifiers() & Qt::ControlModifier)
            return false;
        if (m_calc->running && key->key() == Qt::Key_Escape)
            return false;
        event->accept();
        return true;
    }
    return calculatorKeyEvent(key);
}

bool MacroCalculator::calculatorKeyEvent(QKeyEvent *event)
{
    if (m_calc->running) {
        if (event->modifiers() & Qt::ControlModifier)
            return false;
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Control:
            return false;
        case Qt::Key_Space:
            m_calc->singleStep();
            return true;
        default:
            m_calc->endRunStop();
            return true;
        }
    }
    const int key = MacroKeyPad::keyboardKey(event->key(), event->modifiers());
    if (key == MacroKey::NotConsumed)
        return false;
    if (key == MacroKey::Unmapped)
        appBeep();
    else
        m_keyPad.dispatchKey(key);
    return true;
}

bool MacroCalculator::editorKeyEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool keypadEnter = event->key() == Qt::Key_Enter && (event->modifiers() & Qt::KeypadModifier);
    const bool escape = event->key() == Qt::Key_Escape;
    const bool save = control && event->key() == Qt::Key_S;
    if (!keypadEnter && !escape && !save)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (escape)
        cancelPressed();
    else if (keypadEnter)
        okPressed();
    else
        programEditor()->savefile();
    return true;
}

// The program editor ------------------------------------------------------------------

void MacroCalculator::EditProgramTextPressed()
{
    if (m_calc->running || m_editingProgram)
        return;
    m_editingProgram = true;
    programEditor()->setText(programText(m_calc->program), true);
    m_sizeBeforeEdit = windowFrameSize(this);
    m_form->CalcFrame->hide();
    m_form->EditorFrame->show();
    programEditor()->setEditorFocus();
    resizeFrame(m_editorSize);
    keepWindowOnScreen(this);
    adjustMenuState();
}

void MacroCalculator::okPressed()
{
    if (!m_editingProgram)
        return;
    editor_area *area = programEditor();
    const bool modified = area->isModified();
    QString source = area->plainText();
    source.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    source.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    CProgramData program = m_calc->newProgramBuffer();
    if (!compileMacroInEditor(area, source, program))
        return;
    m_calc->setProgram(program);
    if (modified)
        appFolders()->macroLibraryModified = true;
    closeEditor();
}

void MacroCalculator::cancelPressed()
{
    if (m_editingProgram)
        closeEditor();
}

void MacroCalculator::closeEditor()
{
    m_editingProgram = false;
    m_editorSize = windowFrameSize(this);
    m_form->EditorFrame->hide();
    m_form->CalcFrame->show();
    m_form->CalcFrame->setFocus();
    resizeFrame(m_sizeBeforeEdit);
    adjustMenuState();
}

bool MacroCalculator::programEditorHasFocus() const
{
    return m_editingProgram && programEditor()->editorHasFocus();
}

void MacroCalculator::openProgramFile()
{
    programEditor()->openfile();
}

void MacroCalculator::applyEditorFont()
{
    const AppSettings &settings = appSettings();
    programEditor()->setEditorFont(QFont(settings.editorFontFamily, settings.editorFontSize, QFont::Normal, false));
}

void MacroCalculator::applyShowRowNumbers()
{
    programEditor()->setShowRowNumbersChecked(appSettings().showEditorRowNumbers);
}

// Window operations ------------------------------------------------------------------

void MacroCalculator::setActiveUndoStack()
{
    if (!isVisible())
        return;
    if (DataWindow *window = frontDataWindow(WindowFilter::VisibleOnly))
        window->setActiveUndoStack();
}

void MacroCalculator::adjustMenuState()
{
    if (!m_editingProgram) {
        for (int id : {EditorUndoAction, EditorRedoAction, CutAction, CopyAction, PasteAction, ClearAction,
                       FindAction, FindAgainAction, SelectAllAction})
            setAppActionEnabled(id, false);
        for (int button : {ToolButton::Cut, ToolButton::Copy, ToolButton::Paste, ToolButton::Clear,
                           ToolButton::Find, ToolButton::FindAgain})
            enableToolButton(button, false);
        return;
    }
    if (!programEditor()->editorHasFocus())
        return;
    const editor_area *area = programEditor();
    const bool selection = area->isCopyAvailable();
    const bool paste = clipboardHasText();
    setAppActionEnabled(EditorUndoAction, area->isUndoAvailable());
    setAppActionEnabled(EditorRedoAction, area->isRedoAvailable());
    for (int id : {CutAction, CopyAction, ClearAction})
        setAppActionEnabled(id, selection);
    setAppActionEnabled(PasteAction, paste);
    for (int id : {FindAction, FindAgainAction, SelectAllAction})
        setAppActionEnabled(id, true);
    enableToolButton(ToolButton::Find, true);
    enableToolButton(ToolButton::FindAgain, true);
    for (int button : {ToolButton::Cut, ToolButton::Copy, ToolButton::Clear})
        enableToolButton(button, selection);
    enableToolButton(ToolButton::Paste, paste);
}

void MacroCalculator::adjustWindowPosition(bool restart)
{
    Q_UNUSED(restart);
    placeToolWindow(this, RememberedPositionIndex, ToolWindowCorner::LowerLeft);
}

void MacroCalculator::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (m_firstShow && testAttribute(Qt::WA_WState_Created)) {
        m_firstShow = false;
        resizeFrame(FirstShowSize);
        fitWindowToScreen(this);
        adjustWindowPosition(false);
    }
}

bool MacroCalculator::editCommandRefused()
{
    if (m_editingProgram)
        return false;
    appBeep();
    return true;
}

void MacroCalculator::doEditorAreaUndo()
{
    if (!editCommandRefused())
        programEditor()->undo();
}

void MacroCalculator::doEditorAreaRedo()
{
    if (!editCommandRefused())
        programEditor()->redo();
}

void MacroCalculator::doCut(bool withTitles)
{
    Q_UNUSED(withTitles);
    if (!editCommandRefused())
        programEditor()->cut();
}

void MacroCalculator::doCopy(bool withTitles)
{
    Q_UNUSED(withTitles);
    if (!editCommandRefused())
        programEditor()->copy();
}

void MacroCalculator::doPaste(bool withTitles)
{
    Q_UNUSED(withTitles);
    if (!editCommandRefused())
        programEditor()->paste();
}

void MacroCalculator::doClear(bool withTitles)
{
    Q_UNUSED(withTitles);
    if (!editCommandRefused())
        programEditor()->clear();
}

void MacroCalculator::doFind(bool again)
{
    if (!editCommandRefused() && programEditor()->editorHasFocus())
        programEditor()->doFind(again);
}

void MacroCalculator::doSelectAll()
{
    if (!editCommandRefused())
        programEditor()->selectAll();
}

// Printing -----------------------------------------------------------------------------

void MacroCalculator::setPrintDialog(PrintDialog dialog)
{
    printDialogHook() = std::move(dialog);
}

void MacroCalculator::doPageSetup()
{
    DataWindow::showPageSetupDialog(this);
}

void MacroCalculator::doPrint()
{
    if (m_calc->running)
        return;
    const QString text = m_editingProgram ? programEditor()->plainText() : programText(m_calc->program);
    if (text.trimmed().isEmpty()) {
        appBeep();
        return;
    }
    printToolWindowText(text, appText(PrintProgramText), this, printDialogHook());
}
