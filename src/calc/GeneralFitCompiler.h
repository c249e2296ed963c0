#pragma once

#include <QFlags>
#include <QString>

class CProgramData;
class DataWindow;
class GeneralFit;
class GeneralFitTable;
struct ColumnCurveFit;

// The calculator registers of a general fit's program.
namespace GeneralFitRegister {
constexpr int X = 0;                // x of the evaluation
constexpr int FirstParameter = 1;   // m1 .. m9 in 1 .. 9
constexpr int LastParameter = 9;
constexpr int Derivatives = 10;     // dF/dmi in 10 + i
constexpr int Value = 20;           // the model's value
constexpr int StartingValuesRun = 21;   // 0 until the starting values have run
constexpr int ChiSquare = 22;
constexpr int Tolerance = 23;
constexpr int LastChange = 24;
constexpr int Iterations = 25;
constexpr int ParameterCount = 26;
constexpr int DegreesOfFreedom = 27;
constexpr int Errors = 30;          // the error and correlation triangle from 30
constexpr int ShiftedParameters = 60;   // mi + hi in 60 + i
constexpr int Steps = 70;               // hi in 70 + i
constexpr int SavedParameter = 90;      // mi while its derivative is taken
} // namespace GeneralFitRegister

enum class GeneralFitCompileFlag {
    // No messages of the fit compile's own, and register 21 is left as it
    // is: the compile only learns the parameters (a fit read from a file).
    Quiet = 0x1
};
Q_DECLARE_FLAGS(GeneralFitCompileFlags, GeneralFitCompileFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(GeneralFitCompileFlags)

// Compiles a general fit into the program (an empty one of 2000 steps and
// 100 strings), in this order: when there are starting-value statements,
// const 0, RCL 21, x > y, GTO 1, the statements from the last to the
// second, const 1, STO 21, STOP, LBL 1 (and register 21 of the calculator
// becomes 0); then XEQ 10, STO 20, GTO 2, LBL 10, the model (the first
// statement), RTN, LBL 2; then one block per fitted parameter mi, rising:
// its partial text's steps and STO 10 + i when partials are used and the
// text gives steps, else the numerical block RCL i, STO 90, RCL 60 + i,
// STO i, XEQ 10, RCL 20, -, RCL 70 + i, /, STO 10 + i, RCL 90, STO i;
// STOP after the last block. The equation's macros are expanded and only
// its first line is read.
//
// Writes the fit's parameter count, mask (the model's RCL of 1 to 9) and
// labels (a library macro whose body is the parameter's name). True on
// failure: a syntax error (message 85 with the 20 characters before the
// error, or 86), a statement that writes cells, names columns or runs a
// script or macro (86: fits run again at every rebuild of a plot), a model
// of one step (141), a partial text that does not compile (no message), or
// more than 1999 steps (no message). The program is then partly filled.
[[nodiscard]] bool compileGeneralFit(DataWindow *window, GeneralFit &fit, CProgramData &program,
                                     GeneralFitCompileFlags flags = {});

// The model alone as subroutine 10, for the curve and the values at data
// rows: XEQ 10, STO 20, STOP, LBL 10, the model, RTN. No message; true when
// the model does not compile, gives no step or is refused as above.
[[nodiscard]] bool compileGeneralFitModel(DataWindow *window, const GeneralFit &fit, CProgramData &program);

// The model program of a stored general fit of the library, with the
// record's fitted values put into the calculator's parameter registers (in
// mask order; the others keep theirs). True when the record's slot holds
// no fit or the model does not compile.
[[nodiscard]] bool compileGeneralFitEvaluator(DataWindow *window, const ColumnCurveFit &record,
                                              const GeneralFitTable &library, CProgramData &program);

// A fit read from a document has no parameter mask until it is compiled:
// compiles it quietly when its mask is 0, so that what reads the mask
// (the calculator copy, the result texts, the values at data rows) sees
// its parameters. A fit that does not compile keeps mask 0.
void prepareGeneralFit(GeneralFit &fit);
void prepareGeneralFitTable(GeneralFitTable &table);

// The definition dialog's check of an equation or a partial text, line by
// line up to the first empty line, each line's statements from the last to
// the first: message 85 (ten characters and the offending one in italics)
// or 86, or a beep for a failure already reported. Statements that write
// cells, name columns or run a script or macro fail with 86. True on error.
[[nodiscard]] bool checkFitText(const QString &text);
