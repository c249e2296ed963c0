// Writes the built-in macro library at build time with the program's own
// writer: the formula library text given, the calculator's empty program,
// no macros, no Formula Entry lines and the default fit library.
//   zp_default_macros <formula library text> <output file>

#include "calc/Calculator.h"
#include "core/AppServices.h"
#include "files/MacroDocument.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

// MiscStrings: "Calculator"
constexpr int CalculatorProgramName = 453;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zp_default_macros <library text> <output>\n");
        return 2;
    }
    QFile text(args.at(1));
    if (!text.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zp_default_macros: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    MacroLibraryContents contents;
    contents.program = CalculatorEqn(CProgramData(Calculator::ProgramSteps, Calculator::ProgramStrings).compactProgram(),
                                     1, appText(CalculatorProgramName));
    contents.libraryText = QString::fromUtf8(text.readAll());
    contents.fits.setDefault();

    QSaveFile file(args.at(2));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "zp_default_macros: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    QDataStream out(&file);
    if (MacroDocument::writeMacroDocument(out, contents) || !file.commit()) {
        std::fprintf(stderr, "zp_default_macros: writing %s failed\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
