#pragma once

#include "core/WindowBase.h"
#include "calc/MacroKeyPad.h"

#include <QMetaObject>
#include <QSize>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

class Calculator;
class QKeyEvent;
class QMenu;
class QPrinter;
class editor_area;
struct MacroCalculatorForm;

// The programmable RPN calculator: a key pad with a one-line display of X,
// the mode and angle indicators, a trace frame listing the program with
// two stepping keys, and a program editor that takes the key pad's place.
// It keeps no calculator state of its own: every key acts on the
// application's calculator, the edited text compiles into the calculator's
// program, and the program runs over the front data window. Closing it
// only hides it.
class MacroCalculator : public WindowBase, private MacroKeyPadHost
{
    Q_OBJECT
public:
    // The first show's frame size, and the sizes each mode starts with.
    static constexpr QSize FirstShowSize{480, 232};
    static constexpr QSize CalcFaceSize{481, 231};
    static constexpr QSize TraceSize{590, 231};
    static constexpr QSize EditorSize{545, 420};
    // The run picture stays lit at least this long.
    static constexpr int RunIndicatorHoldMs = 300;

    // On the application's calculator (formulaCalculator()), or on another
    // one a test gives.
    explicit MacroCalculator(QWidget *parent = nullptr, Calculator *calculator = nullptr);
    ~MacroCalculator() override;

    bool okToClose() override;
    bool closeWindow(ZPWinSaveOptions option = WinSaveOption::AskWhenModified) override;

    Calculator &calculator() const { return *m_calc; }
    MacroKeyPad &keyPad() { return m_keyPad; }
    const MacroCalculatorForm &form() const { return *m_form; }
    editor_area *programEditor() const;

    // The application's hooks.
    void applyEditorFont();
    void applyShowRowNumbers();
    bool programEditorHasFocus() const;
    void openProgramFile();

    bool isCalcModeOn() const { return m_calcModeOn; }
    bool isTraceShown() const { return m_traceShown; }
    bool isEditingProgram() const { return m_editingProgram; }
    bool isProgramRunning() const;
    bool isRunIndicatorHeld() const { return m_runIndicatorHold; }
    // Set while runCalculatorProgram is active, the hold of the run
    // picture included; a run key then starts nothing.
    bool isRunActive() const { return m_runActive; }
    bool firstShowPending() const { return m_firstShow; }
    QSize rememberedCalcFaceSize() const { return m_calcFaceSize; }
    QSize rememberedTraceSize() const { return m_traceSize; }
    QSize rememberedEditorSize() const { return m_editorSize; }

    // The icon-table number an indicator shows now (calc_mode, trace_mode,
    // run_mode, degMode, radMode).
    static int indicatorIcon(const QWidget *indicator);

    // Runs the calculator's program over the front data window: step mode
    // 0 free, 1 a pause at every step, 2 traced with a pause after each.
    void runCalculatorProgram(int stepMode);

    // The wait at the end of a run until the run picture's hold is over.
    // The program sleeps in an event loop until the hold's timer fires;
    // tests put a function of their own in its place, which ends the hold
    // with doEndTimerRun (an empty one brings the event loop back).
    using RunHoldWait = std::function<void(MacroCalculator *window)>;
    static void setRunHoldWait(RunHoldWait wait);
    // The print dialog of doPrint; true to print. Tests put a function of
    // their own in place of QPrintDialog (an empty one restores it).
    using PrintDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
    static void setPrintDialog(PrintDialog dialog);
    // The stack pop-up's modal run; tests look at the menu instead (an
    // empty one restores QMenu::exec).
    using PopupRunner = std::function<void(QMenu *menu, const QPoint &position)>;
    static void setPopupRunner(PopupRunner runner);

public slots:
    bool AcceptCloseEvent();
    void setActiveUndoStack() override;
    void adjustMenuState() override;
    void adjustWindowPosition(bool restart = false) override;
    bool doClose(bool withoutSaving = false) override;
    void doPageSetup() override;
    void doPrint() override;
    void doEditorAreaUndo() override;
    void doEditorAreaRedo() override;
    void doUndo() override {}
    void doRedo() override {}
    void receiveWindowPositionMove() override {}
    void doCut(bool withTitles = false) override;
    void doCopy(bool withTitles = false) override;
    void doPaste(bool withTitles = false) override;
    void doClear(bool withTitles = false) override;
    void doFind(bool again = false) override;
    void doSelectAll() override;

    void showStackValue();
    void programModified();
    void showCurrentStep(int row);
    void calcuatorModePressed();
    void traceModePressed();
    void runModePressed();
    void doPopStack();
    void doEndTimerRun();
    void degModePressed();
    void radModePressed();
    void setLocalDegRadMode(bool degrees);
    void RunStopPressed();
    void SingleStepPressed();
    void ClearProgPressed();
    void ClearMemPressed();
    void EditProgramTextPressed();
    void EnterPressed();
    void okPressed();
    void cancelPressed();

signals:
    // Emitted by the application just before it hides the window; an open
    // stack pop-up closes on it.
    void aboutToHide();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setupCalculator();
    void fillTraceList();
    void showTraceFrame(bool show);
    void setIndicators(bool calcOn, bool traceOn, bool runOn);
    void setIndicatorIcon(QWidget *indicator, int number);
    void closeEditor();
    bool calculatorKeyEvent(QKeyEvent *event);
    bool editorKeyEvent(QKeyEvent *event);
    void waitForRunHold();
    void resizeFrame(const QSize &size);
    bool editCommandRefused();

    // MacroKeyPadHost
    void showDisplayText(const QString &text) override;
    void windowKey(int key) override;

    std::unique_ptr<Calculator> m_ownCalculator;
    Calculator *m_calc;
    std::unique_ptr<MacroCalculatorForm> m_form;
    MacroKeyPad m_keyPad;
    bool m_firstShow = true;
    bool m_calcModeOn = true;
    bool m_traceShown = false;
    bool m_editingProgram = false;
    bool m_runIndicatorHold = false;
    bool m_runActive = false;
    QSize m_calcFaceSize = CalcFaceSize;
    QSize m_traceSize = TraceSize;
    QSize m_sizeBeforeEdit;
    QSize m_editorSize = EditorSize;
    QTimer m_holdTimer;
    QVector<QMetaObject::Connection> m_editorConnections;
};
