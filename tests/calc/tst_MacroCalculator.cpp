/*
 * Works a MacroCalculator through simulated mouse and key events and compares its display, the
 * Calculator's stack, the beeps and the sizes it asks for. Each test builds a FramedCalculator,
 * whose frame obeys size requests at once. init() and cleanup() set and clear static hooks that
 * take the place of the beep, the run hold, the pop-up and the print dialog, so a click returns
 * with its whole effect done. CalculatorShell decides whether a run finds a data window, and
 * PauseServices lets a test press keys in the middle of a run.
 */
#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "calc/Calculator.h"
#include "calc/MacroCalculator.h"
#include "calc/MacroCalculatorForm.h"
#include "calc/MacroCompiler.h"
#include "calc/MacroKeyPad.h"
#include "calc/ProgramServices.h"
#include "datawindow/DataWindow.h"
#include "support/CommaMode.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/Fixtures.h"
#include "support/ToolOutput.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// A shell with one front data window, or none, that records which tool
// window it was asked to hide.
class CalculatorShell : public FakeAppShell
{
public:
    // Null stands for no data window. The shell outlives the tests' windows, so a test that sets
    // this must not leave it pointing at a destroyed one.
    WindowBase *front = nullptr;
    QVector<QPair<int, bool>> toolWindowRequests;

    WindowBase *frontWindow(int kind, WindowFilters) const override
    {
        return kind == WindowKind::Data ? front : nullptr;
    }
    void showHideToolWindow(int kind, bool show) override { toolWindowRequests.append({kind, show}); }
};

// The pauses of a program run, which a test fills with key presses.
class PauseServices : public ProgramServices
{
public:
    // Registers itself globally and the destructor clears the registration, so two of these must
    // not be alive at once.
    PauseServices() { setProgramServices(this); }
    ~PauseServices() override { setProgramServices(nullptr); }
    // May be empty; a wait is then recorded and returns immediately.
    std::function<void(int)> onWait;
    QVector<int> waits;
    // Never sleeps. The callback runs inside the calculator's run, so keys it presses reach the
    // window while the program is still running.
    void waitMs(int ms) override
    {
        waits.append(ms);
        if (onWait)
            onWait(ms);
    }
};

// The window on a calculator of its own, in a frame as the document area
// gives it one: the frame takes every size the window asks for.
struct FramedCalculator
{
    // The window is a child of frame, which deletes it. calc and frame are declared before window
    // because this initializer takes their addresses; the same order makes calc outlive the window
    // on destruction.
    explicit FramedCalculator(bool shown = true) : window(new MacroCalculator(&frame, &calc))
    {
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(window);
        // The request is both recorded and obeyed, so a test can compare requested directly after
        // a click. Resizing the frame from a test leaves requested alone, which tells the user's
        // sizes from the window's own.
        QObject::connect(window, &WindowBase::resizeWindow, &frame, [this](QSize size) {
            requested = size;
            frame.resize(size);
        });
        if (shown)
            frame.show();
    }
    // Compiles source into the calculator's program.
    void setProgram(const QString &source)
    {
        CProgramData program = calc.newProgramBuffer();
        QString error;
        // A failed comparison returns from this helper only: the calculator keeps its old program
        // and the calling test carries on.
        QCOMPARE(compileMacroProgram(source, error, program), 0);
        calc.setProgram(program);
    }
    Calculator calc;
    QWidget frame;
    MacroCalculator *window;
    QSize requested;
};

// Key names of the tables below: the key pad's keys by their legend, and
// "kb:" before a keyboard key.
int keyNumber(const QString &name)
{
    static const QHash<QString, int> names = {
        {QStringLiteral("Enter"), MacroKey::Enter},     {QStringLiteral("+"), MacroKey::Plus},
        {QStringLiteral("-"), MacroKey::Minus},         {QStringLiteral("*"), MacroKey::Multiply},
        {QStringLiteral("/"), MacroKey::Divide},        {QStringLiteral("."), MacroKey::Decimal},
        {QStringLiteral("EEX"), MacroKey::Eex},         {QStringLiteral("CHS"), MacroKey::ChangeSign},
        {QStringLiteral("CE"), MacroKey::ClearEntry},   {QStringLiteral("STO"), MacroKey::Store},
        {QStringLiteral("RCL"), MacroKey::Recall},      {QStringLiteral("FIX"), MacroKey::FixedNotation},
        {QStringLiteral("SCI"), MacroKey::SciNotation}, {QStringLiteral("INV"), MacroKey::Inverse},
        {QStringLiteral("sin"), MacroKey::Sin},         {QStringLiteral("cos"), MacroKey::Cos},
        {QStringLiteral("x<>y"), MacroKey::ExchangeXY}, {QStringLiteral("pi"), MacroKey::Pi},
        {QStringLiteral("CM"), MacroKey::ClearMemory},
    };
    static const int digits[10] = {MacroKey::Num0, MacroKey::Num1, MacroKey::Num2, MacroKey::Num3,
                                   MacroKey::Num4, MacroKey::Num5, MacroKey::Num6, MacroKey::Num7,
                                   MacroKey::Num8, MacroKey::Num9};
    // Digits go through the table, so nothing here depends on the digit keys having consecutive
    // numbers.
    if (name.size() == 1 && name.at(0).isDigit())
        return digits[name.at(0).digitValue()];
    // An unknown legend gives 0, and press() reports the token if the form has no button for that
    // number.
    return names.value(name, 0);
}

// Sends a press and a release as the keyboard would. Digits use keyClick; other names are looked
// up in the table, where "e" and "E" share one key and differ by their text and the Shift
// modifier.
void typeKeyboard(QWidget *target, const QString &name)
{
    static const QHash<QString, Qt::Key> keys = {
        {QStringLiteral("Shift"), Qt::Key_Shift},         {QStringLiteral("+"), Qt::Key_Plus},
        {QStringLiteral("Backspace"), Qt::Key_Backspace}, {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("."), Qt::Key_Period},            {QStringLiteral(","), Qt::Key_Comma},
        {QStringLiteral("e"), Qt::Key_E},                 {QStringLiteral("E"), Qt::Key_E},
        {QStringLiteral("="), Qt::Key_Equal},             {QStringLiteral("x"), Qt::Key_X},
        {QStringLiteral("Space"), Qt::Key_Space},         {QStringLiteral("Ctrl+1"), Qt::Key_1},
    };
    if (name.size() == 1 && name.at(0).isDigit()) {
        QTest::keyClick(target, Qt::Key(Qt::Key_0 + name.at(0).digitValue()));
        return;
    }
    const Qt::KeyboardModifiers modifiers =
        name == QLatin1String("E") ? Qt::ShiftModifier
        : name.startsWith(QLatin1String("Ctrl+")) ? Qt::ControlModifier : Qt::NoModifier;
    // A name of one character is also the text of the event, such as "+" or "x"; longer names such
    // as "Backspace" or "Ctrl+1" send no text.
    const QString text = name.size() == 1 ? name : QString();
    // For a Shift modifier QTest first sends a press of the Shift key itself, which the window
    // sees as a separate key.
    QTest::sendKeyEvent(QTest::Press, target, keys.value(name), text, modifiers);
    QTest::sendKeyEvent(QTest::Release, target, keys.value(name), text, modifiers);
}

// Clicks a key of the key pad, or types a key on the display.
void press(MacroCalculator *w, const QString &token)
{
    if (token.startsWith(QLatin1String("kb:"))) {
        typeKeyboard(w->form().display_text, token.mid(3));
        return;
    }
    const int key = keyNumber(token);
    QPushButton *button = w->form().key(key);
    // Stops before a click on a null button. It leaves press() only, so pressAll() still goes on
    // to the next token.
    QVERIFY2(button, qPrintable(token));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Tokens are separated by blanks, so none can contain one; the space bar is therefore called
// "Space".
void pressAll(MacroCalculator *w, const QString &sequence)
{
    for (const QString &token : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        press(w, token);
}

QString displayed(const MacroCalculator *w)
{
    return w->form().display_text->text();
}

// strtod reads hexadecimal floating point as well as decimal and nan, so a value can be given to
// the last bit: "0x1.8p+1" is 3. Text it cannot read gives 0.
double fromHex(const QString &text)
{
    return std::strtod(text.toLatin1().constData(), nullptr);
}

// Exact, without the tolerance QCOMPARE allows for doubles. NaN is unequal to itself, so two NaNs
// are matched separately.
bool sameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

class tst_MacroCalculator : public QObject
{
    Q_OBJECT

private:
    CalculatorShell shell;
    int beeps = 0;

private slots:
    // Runs before each test and each data row, so the beep counts below start from zero.
    void init()
    {
        beeps = 0;
        shell.front = nullptr;
        shell.toolWindowRequests.clear();
        setAppBeepHook([this] { ++beeps; });
        // Ends the hold as soon as it begins, so a run key does not keep the test waiting;
        // runWithoutDataWindow puts its own hook here.
        MacroCalculator::setRunHoldWait([](MacroCalculator *w) { w->doEndTimerRun(); });
    }
    // Also runs after a failed test. That matters because some of these hooks capture locals of
    // the test by reference, and those are gone by now.
    void cleanup()
    {
        setAppBeepHook({});
        MacroCalculator::setRunHoldWait({});
        MacroCalculator::setPopupRunner({});
        MacroCalculator::setPrintDialog({});
    }

    void keySequences_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::addColumn<int>("beeps");

        // Takes the comma flag last so that it can default to false, though it is the first column
        // of the table.
        auto row = [](const char *name, const char *keys, const char *display, double x, double y, double z,
                      int beeps, bool comma = false) {
            QTest::newRow(name) << comma << QString::fromLatin1(keys) << QString::fromUtf8(display) << x << y
                                << z << beeps;
        };
        // Enter copies the 2 into Y, 3 replaces the copy in X, and + leaves 5 with Y back at 0.
        row("Enter then + adds", "2 Enter 3 +", "5.00000", 5, 0, 0, 0);
        row("Enter copies X", "2 Enter +", "4.00000", 4, 0, 0, 0);
        row("a number after Enter replaces the copy", "5 Enter 7", "7", 7, 5, 0, 0);
        // Unlike after Enter, the result of + is kept: typing 7 moves the 5 up into Y.
        row("a number after + pushes", "5 + 7", "7", 7, 5, 0, 0);
        // CE clears X between the two, so the 8 shown at the end can only have come from register
        // 05.
        row("STO takes two digits", "8 STO 0 5 CE RCL 0 5", "8.00000", 8, 0, 0, 0);
        // The + is refused with one beep and STO keeps waiting, so 1 and 2 still name register 12.
        row("STO then + beeps and waits", "3 STO + 1 2 CE RCL 1 2", "3.00000", 3, 0, 0, 1);
        // The arc sine of 1 shows as 90, so angles are in degrees.
        row("INV sin", "1 INV sin", "90.00000", 90, 0, 0, 0);
        // The 3 cancels INV and is typed as usual, so this is the sine of 30 and not an arc sine.
        row("INV then a digit types it and INV is off", "INV 3 0 sin", "0.50000", std::sin(30 * M_PI / 180), 0,
            0, 0);
        row("EEX and CHS", "1 . 5 EEX 3 CHS", "1.5e-3", 0, 0, 0, 0);
        row("CHS again", "1 . 5 EEX 3 CHS CHS", "1.5e3", 0, 0, 0, 0);
        // One Backspace removes the exponent's single digit and the exponent with it, so the
        // second CHS reaches the mantissa and gives -1.5.
        row("CHS after the exponent is gone", "1 . 5 EEX 3 CHS kb:Backspace CHS", "-1.5", 0, 0, 0, 0);
        row("committed exponent", "1 . 5 EEX 3 CHS Enter", "0.00150", 0.0015, 0.0015, 0, 0);
        row("EEX with nothing typed beeps", "EEX", "0.0", 0, 0, 0, 1);
        // A typed zero mantissa turns into 1 when the exponent starts, while EEX with nothing
        // typed is refused in the row above.
        row("0 EEX", "0 EEX", "1e0", 0, 0, 0, 0);
        // The exponent holds three digits: the 4 is dropped with a beep and 1e123 stays.
        row("a fourth exponent digit is refused", "1 EEX 1 2 3 4", "1e123", 0, 0, 0, 1);
        row("a second EEX restarts the exponent", "2 EEX 4 5 EEX 7", "2e7", 0, 0, 0, 0);
        row("decimal key first", ". 5 .", ".5", 0, 0, 0, 0);
        row("leading zeros", "0 0 5 . 0 0 7", "5.007", 0, 0, 0, 0);
        row("CE while typing", "1 2 3 CE", "0", 0, 0, 0, 0);
        // CE drops the typed 123 only; the 9 in Y survives, so 4 + gives 13.
        row("CE while typing continues", "9 Enter 1 2 3 CE 4 +", "13.00000", 13, 0, 0, 0);
        // 5 times 3 leaves 15 over the 4. CE turns the 15 into a zero that the next number
        // replaces instead of pushing up, so 7 + gives 11.
        row("CE after an operation", "4 Enter 5 Enter 3 * CE 7 +", "11.00000", 11, 0, 0, 0);
        row("Shift alone beeps, + adds", "2 Enter 3 kb:Shift kb:+", "5.00000", 5, 0, 0, 1);
        row("keyboard e starts the exponent", "1 kb:e 2", "1e2", 0, 0, 0, 0);
        // The Shift of the capital beeps on its own.
        row("keyboard E starts the exponent", "1 kb:E 2 kb:Return", "100.00000", 100, 100, 0, 1);
        row("keyboard = changes the sign", "kb:4 kb:= kb:Return", "-4.00000", -4, -4, 0, 0);
        row("an unmapped key beeps and changes nothing", "4 kb:x 5", "45", 0, 0, 0, 1);
        row("Control keys pass", "4 kb:Ctrl+1 5", "45", 0, 0, 0, 0);
        row("FIX 2", "2 FIX 2", "2.00", 2, 0, 0, 0);
        row("SCI 3", "1 2 3 4 SCI 3", "1.234e+03", 1234, 0, 0, 0);
        // Enter is not a digit, so it beeps and FIX goes on waiting; the 1 then sets one decimal
        // and 2 shows as "2.0".
        row("FIX waits for its digit", "2 FIX Enter 1", "2.0", 2, 0, 0, 1);
        row("x<>y", "1 Enter 2 x<>y", "1.00000", 1, 2, 0, 0);
        // pi behaves like a typed number here: it overwrites the copy Enter made, so Y is 1 and Z
        // stays 0.
        row("pi after Enter replaces", "1 Enter pi", "3.14159", M_PI, 1, 0, 0);
        row("comma: the decimal key", "1 . 5", "1,5", 0, 0, 0, 0, true);
        row("comma: keyboard period and comma", "1 kb:. 5 kb:, 2", "1,52", 0, 0, 0, 0, true);
        row("comma: the committed value", "1 kb:, 5 Enter", "1,50000", 1.5, 1.5, 0, 0, true);
    }

    // The keys as clicked and typed, offscreen.
    void keySequences()
    {
        QFETCH(bool, comma);
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        QFETCH(int, beeps);
        const CommaMode mode(comma);
        FramedCalculator framed;
        Calculator &calc = framed.calc;
        pressAll(framed.window, keys);
        QCOMPARE(displayed(framed.window), display);
        // The stack is skipped while a number is still being typed; rows such as "EEX and CHS"
        // list 0 for X although the display shows 1.5e-3.
        if (framed.window->keyPad().entryState() != MacroEntry::Typing) {
            QCOMPARE(calc.x(), x);
            QCOMPARE(calc.y(), y);
            QCOMPARE(calc.stackValueAt(2), z);
        }
        QCOMPARE(this->beeps, beeps);
    }

    // Sequences of a model of the entry and lift rules: the display and X
    // after every key, in period and in comma mode.
    void randomSequences()
    {
        QFile file(fixturePath(QStringLiteral("calc"), QStringLiteral("macro_key_sequences.tsv")));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        FramedCalculator framed;
        Calculator &calc = framed.calc;
        MacroCalculator *w = framed.window;
        int sequences = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            if (line.isEmpty())
                continue;
            // The fields are the decimal mode, the key numbers separated by commas, the display
            // after each key and X after each key, both separated by bars, and the beeps of the
            // whole sequence.
            const QStringList fields = line.split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 5);
            // Lives for one pass of the loop, so each sequence gets its own decimal mode.
            const CommaMode mode(fields.at(0) == QLatin1String("comma"));
            // One window serves all the sequences, so stack, registers, notation, digits, entry
            // state and display are put back by hand. Whatever is left out here carries over into
            // the next sequence.
            calc.clearStack();
            calc.clearRegisters();
            calc.fixedNotation = true;
            calc.displayDigits = 5;
            w->keyPad().reset();
            w->form().display_text->setText(QStringLiteral("0.0"));
            beeps = 0;
            const QStringList keys = fields.at(1).split(QLatin1Char(','));
            const QStringList displays = fields.at(2).split(QLatin1Char('|'));
            const QStringList xs = fields.at(3).split(QLatin1Char('|'));
            for (int i = 0; i < keys.size(); ++i) {
                const int key = keys.at(i).toInt();
                // Backspace is typed on the display; the other key numbers are clicked and so need
                // a button on the form.
                if (key == MacroKey::Backspace)
                    QTest::keyClick(w->form().display_text, Qt::Key_Backspace);
                else
                    QTest::mouseClick(w->form().key(key), Qt::LeftButton);
                // The number is that of the sequence, not of the file line, because blank lines
                // are skipped without being counted.
                const QString where = QStringLiteral("line %1 key %2: %3").arg(sequences + 1).arg(i).arg(line);
                QVERIFY2(displayed(w) == displays.at(i),
                         qPrintable(where + QStringLiteral(" shows ") + displayed(w)));
                QVERIFY2(sameValue(calc.x(), fromHex(xs.at(i))),
                         qPrintable(where + QStringLiteral(" X ") + QString::number(calc.x(), 'g', 17)));
            }
            QCOMPARE(beeps, fields.at(4).toInt());
            ++sequences;
        }
        // Without this count a shortened or empty fixture would pass unnoticed.
        QCOMPARE(sequences, 3000);
    }

    // The first show, the remembered sizes of the two modes and of the
    // editor.
    void modeAndEditorSizes()
    {
        FramedCalculator framed;
        Calculator &calc = framed.calc;
        MacroCalculator *w = framed.window;
        QVERIFY(QTest::qWaitForWindowExposed(&framed.frame));
        QCOMPARE(framed.requested, MacroCalculator::FirstShowSize);
        // Bottom left of the shell's area.
        const QRect outer = framed.frame.frameGeometry();
        QCOMPARE(outer.left(), 20);
        // Worked back from the frame's outer height, so the bottom edge stays put whatever the
        // height: a height of 400 puts the top at 629.
        QCOMPARE(outer.top(), 1039 - 10 - outer.height());

        // A press without a release is enough to change mode.
        QTest::mousePress(w->form().trace_mode, Qt::LeftButton);
        QVERIFY(w->isTraceShown());
        QCOMPARE(framed.requested, MacroCalculator::TraceSize);
        QCOMPARE(MacroCalculator::indicatorIcon(w->form().trace_mode), 124);
        // 121 is the calculation picture while another mode is active; runWithoutDataWindow sees
        // 122 once calculation mode is back.
        QCOMPARE(MacroCalculator::indicatorIcon(w->form().calc_mode), 121);
        // Changes the size as a user would. Leaving trace mode must store 700 by 300, and coming
        // back must ask for it again.
        framed.frame.resize(700, 300);
        QTest::mousePress(w->form().calc_mode, Qt::LeftButton);
        QVERIFY(!w->isTraceShown());
        QCOMPARE(framed.requested, MacroCalculator::FirstShowSize);
        QTest::mousePress(w->form().trace_mode, Qt::LeftButton);
        QCOMPARE(framed.requested, QSize(700, 300));
        // Pressing trace mode again keeps the size.
        framed.frame.resize(710, 310);
        QTest::mousePress(w->form().trace_mode, Qt::LeftButton);
        QCOMPARE(framed.frame.size(), QSize(710, 310));

        QTest::mouseClick(w->form().edit_program, Qt::LeftButton);
        QVERIFY(w->isEditingProgram());
        QVERIFY(w->form().EditorFrame->isVisibleTo(w));
        QVERIFY(!w->form().CalcFrame->isVisibleTo(w));
        QCOMPARE(framed.requested, MacroCalculator::EditorSize);
        // The editor's size is kept even though the edit is cancelled: the next opening asks for
        // 600 by 500.
        framed.frame.resize(600, 500);
        QTest::mouseClick(w->form().ok_cancel->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QVERIFY(!w->isEditingProgram());
        // Closing the editor returns to the size the frame had just before it opened, not to the
        // last size the window had asked for itself.
        QCOMPARE(framed.requested, QSize(710, 310));
        QTest::mouseClick(w->form().edit_program, Qt::LeftButton);
        QCOMPARE(framed.requested, QSize(600, 500));
        // Escape in the editor cancels too.
        QTest::keyClick(w->programEditor()->editor(), Qt::Key_Escape);
        QVERIFY(!w->isEditingProgram());
        QCOMPARE(framed.requested, QSize(710, 310));
    }

    // OK compiles: a failing line is selected and the editor stays open;
    // a good program replaces the calculator's, clears the stack and
    // marks the library modified.
    void programEditor()
    {
        FramedCalculator framed;
        Calculator &calc = framed.calc;
        MacroCalculator *w = framed.window;
        framed.setProgram(QStringLiteral("1\n2\n+\n"));
        // A copy, compared below to show that a failed compile leaves the calculator's program
        // alone.
        const CProgramData first = calc.program;
        const int traceRows = w->form().progTrace->count();
        QCOMPARE(traceRows, 3);
        // The flag belongs to the application's folders and not to this window, so it is cleared
        // before each step that checks it.
        appFolders()->macroLibraryModified = false;

        QTest::mouseClick(w->form().edit_program, Qt::LeftButton);
        editor_area *editor = w->programEditor();
        QCOMPARE(editor->plainText().split(QLatin1Char('\n')).first().trimmed(), QStringLiteral("1"));
        editor->setText(QStringLiteral("1\nbogus word\n+\n"), false);
        QTest::mouseClick(w->form().ok_cancel->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(w->isEditingProgram());
        // The whole failing line is selected, without its line break.
        QCOMPARE(editor->editor()->textCursor().selectedText(), QStringLiteral("bogus word"));
        QCOMPARE(w->form().progTrace->count(), traceRows);
        QCOMPARE(calc.program, first);
        QVERIFY(!appFolders()->macroLibraryModified);

        // A good program, through keypad Enter.
        calc.top->value = 42;
        // Scientific notation with two digits makes the cleared stack show as "0.00e+00", so the
        // display is seen to be rewritten in the calculator's current notation. The 42 put into X
        // before it makes the later check for 0 meaningful.
        calc.fixedNotation = false;
        calc.displayDigits = 2;
        editor->setText(QStringLiteral("3\n4\n*\n5\n"), false);
        QTest::keyClick(editor->editor(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!w->isEditingProgram());
        QCOMPARE(w->form().progTrace->count(), 4);
        QCOMPARE(calc.x(), 0.0);
        QCOMPARE(displayed(w), QStringLiteral("0.00e+00"));
        QVERIFY(appFolders()->macroLibraryModified);

        // Unchanged text sets no flag.
        appFolders()->macroLibraryModified = false;
        QTest::mouseClick(w->form().edit_program, Qt::LeftButton);
        QTest::mouseClick(w->form().ok_cancel->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(!w->isEditingProgram());
        QVERIFY(!appFolders()->macroLibraryModified);

        // Edit commands outside the editor beep.
        beeps = 0;
        // The editor is closed at this point, so each of the two commands answers with one beep.
        w->doCopy();
        w->doSelectAll();
        QCOMPARE(beeps, 2);
    }

    // Without a data window a run beeps and runs nothing, and the run
    // picture stays lit for the hold; a run key during the hold starts
    // nothing.
    void runWithoutDataWindow()
    {
        FramedCalculator framed;
        Calculator &calc = framed.calc;
        MacroCalculator *w = framed.window;
        int holds = 0;
        int runsDuringHold = 0;
        // Called from inside the mouse press below, before that press returns. A check that fails
        // in here leaves only the lambda, and the hold is then not ended by it.
        MacroCalculator::setRunHoldWait([&](MacroCalculator *window) {
            ++holds;
            QVERIFY(window->isRunIndicatorHeld());
            QCOMPARE(MacroCalculator::indicatorIcon(window->form().run_mode), 126);
            QCOMPARE(MacroCalculator::indicatorIcon(window->form().calc_mode), 121);
            // A run without a data window beeps, so an unchanged count shows that none of the
            // three events started one.
            const int beepsBefore = beeps;
            QTest::mousePress(window->form().run_mode, Qt::LeftButton);
            QTest::mouseRelease(window->form().run_mode, Qt::LeftButton);
            QTest::mouseClick(window->form().key(MacroKey::RunStop), Qt::LeftButton);
            runsDuringHold += beeps - beepsBefore;
            window->doEndTimerRun();
        });
        QTest::mousePress(w->form().run_mode, Qt::LeftButton);
        QCOMPARE(beeps, 1);
        QCOMPARE(holds, 1);
        QCOMPARE(runsDuringHold, 0);
        QVERIFY(!w->isRunIndicatorHeld());
        QCOMPARE(MacroCalculator::indicatorIcon(w->form().run_mode), 125);
        QCOMPARE(MacroCalculator::indicatorIcon(w->form().calc_mode), 122);

        // In trace mode the trace picture comes back.
        QTest::mousePress(w->form().trace_mode, Qt::LeftButton);
        // A single step also counts as a run: it beeps for the missing data window, passes through
        // the hold, and the picture of trace mode returns.
        QTest::mouseClick(w->form().key(MacroKey::SingleStep), Qt::LeftButton);
        QCOMPARE(beeps, 2);
        QCOMPARE(MacroCalculator::indicatorIcon(w->form().trace_mode), 124);
    }

    // While a program waits at a step the stepping keys only set requests;
    // any other key lets it run on to the end.
    void steppingKeys()
    {
        DataWindowFixture f(2, 1);
        // With a front data window the run goes ahead instead of beeping.
        shell.front = f.window;
        FramedCalculator framed;
        Calculator &calc = framed.calc;
        MacroCalculator *w = framed.window;
        // Adds up 1, 2 and 3, and stov 1 stores the sum, so 6 is expected in column 1 of the
        // worksheet.
        framed.setProgram(QStringLiteral("1\n2\n3\n+\n+\nstov 1\n"));
        PauseServices services;
        int pauses = 0;
        // Noted in the callback and checked after the run, so the test also fails if the callback
        // never gets that far.
        bool sawSingleStep = false;
        bool sawRunStop = false;
        services.onWait = [&](int ms) {
            // Only waits of 10 ms are counted as pauses at a step.
            if (ms != 10)
                return;
            ++pauses;
            QVERIFY(calc.running);
            // Three ways to press a key in a pause: the step key and then the space bar each ask
            // for one more step, and in the third pause a digit lets the program run to its end
            // without further pauses.
            if (pauses == 1) {
                QTest::mouseClick(w->form().key(MacroKey::SingleStep), Qt::LeftButton);
                sawSingleStep = calc.singleStepRequested;
            } else if (pauses == 2) {
                typeKeyboard(w->form().display_text, QStringLiteral("Space"));
                QVERIFY(calc.singleStepRequested);
            } else if (pauses == 3) {
                QTest::mouseClick(w->form().key(MacroKey::RunStop), Qt::LeftButton);
                sawRunStop = calc.runStopRequested;
                // Withdrawn by hand once it has been seen, so that it does not act when the wait
                // returns and the digit below decides how the run goes on.
                calc.runStopRequested = false;
                // The entry of the key pad is untouched by a key while running.
                QTest::mouseClick(w->form().key(MacroKey::Num5), Qt::LeftButton);
                QVERIFY(calc.endRunRequested);
                QCOMPARE(w->keyPad().entryState(), MacroEntry::Idle);
            }
        };
        // Attached before the click, because the whole run takes place inside it.
        QSignalSpy steps(&calc, &Calculator::ShowCurrentStep);
        QTest::mouseClick(w->form().key(MacroKey::SingleStep), Qt::LeftButton);
        QVERIFY(sawSingleStep);
        QVERIFY(sawRunStop);
        QCOMPARE(pauses, 3);
        QVERIFY(!calc.running);
        QCOMPARE(f->worksheet()->column(1)->value(0), 6.0);
        QCOMPARE(steps.count(), 3);
        // Rows count from 0, so this is the third step, the last one the run paused at.
        QCOMPARE(w->form().progTrace->currentRow(), 2);
        QCOMPARE(beeps, 0);
        // The data window goes away with f at the end of this test, while the shell lives on.
        shell.front = nullptr;
    }

    // The pop-up lists twelve levels, X at the bottom, and closes when the
    // application hides the window.
    void stackPopup()
    {
        FramedCalculator framed;
        // Pushes 12 first and 1 last, so X holds 1 and each level above it one more.
        for (int i = 11; i >= 0; --i)
            framed.calc.pushValue(i + 1, true);
        MacroCalculator *w = framed.window;
        QStringList texts;
        bool closed = false;
        // Takes the place of the menu's own modal loop, so the press on the display returns once
        // the menu has been looked at.
        MacroCalculator::setPopupRunner([&](QMenu *menu, const QPoint &position) {
            QCOMPARE(position, w->form().display_text->mapToGlobal(QPoint(0, -32)));
            for (QAction *a : menu->actions())
                texts.append(a->text());
            // A null icon has the cache key 0, so this requires a picture on the X entry.
            QVERIFY(menu->actions().last()->icon().cacheKey() != 0);
            // The menu has to be visible first, or the check that aboutToHide closes it would
            // prove nothing.
            menu->show();
            emit w->aboutToHide();
            closed = !menu->isVisible();
        });
        QTest::mousePress(w->form().display_text, Qt::LeftButton);
        QCOMPARE(texts.size(), 12);
        QCOMPARE(texts.last(), QStringLiteral("1.00000"));
        QCOMPARE(texts.at(10), QStringLiteral("2.00000"));
        QCOMPARE(texts.first(), QStringLiteral("12.00000"));
        QVERIFY(closed);
    }

    // A close request hides the window through the application.
    void closeOnlyHides()
    {
        FramedCalculator framed(false);
        MacroCalculator *w = framed.window;
        // The window refuses to be closed but reports doClose() as done; together the two calls
        // leave two requests to the shell.
        QVERIFY(!w->okToClose());
        QVERIFY(w->doClose());
        QCOMPARE(shell.toolWindowRequests.size(), 2);
        QCOMPARE(shell.toolWindowRequests.first(), qMakePair(int(WindowKind::MacroCalculator), false));
    }

    // Printing the program into a PDF, read back by poppler; an empty
    // program beeps.
    void printing()
    {
        FramedCalculator framed(false);
        MacroCalculator *w = framed.window;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("program.pdf"));
        int dialogs = 0;
        // Sends the output to a PDF file, so no printer is needed, and returns true to let the
        // printing go on.
        MacroCalculator::setPrintDialog([&](QPrinter &printer, QWidget *) {
            ++dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
        w->doPrint();
        QCOMPARE(beeps, 1);
        // The empty program is turned away before the dialog would open.
        QCOMPARE(dialogs, 0);

        framed.setProgram(QStringLiteral("12.5\nenter\nsqrt ; root\n"));
        w->doPrint();
        QCOMPARE(dialogs, 1);
        // Needs the pdftotext program; the final "-" makes it write to standard output.
        const QString text = toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QStringList lines;
        // Collapses the blanks that -layout adds for the page margins.
        for (const QString &line : text.split(QLatin1Char('\n')))
            lines.append(line.simplified());
        // Checked before the comparison so that a short printout is reported with its full text.
        QVERIFY2(lines.size() >= 3, qPrintable(text));
        // The printed lines are not the source as typed: "enter" comes out as "Enter", while the
        // comment after sqrt is kept.
        QCOMPARE(lines.mid(0, 3),
                 QStringList({QStringLiteral("12.5"), QStringLiteral("Enter"), QStringLiteral("sqrt ; root")}));
    }
};

ZP_CORE_TEST_MAIN(tst_MacroCalculator)
#include "tst_MacroCalculator.moc"
