// The File menu's Import and Export submenus: macro documents, plot styles
// and the calculator's program text.

#include "app/ZPApplication.h"

#include "core/DocumentDialogs.h"
#include "core/TextFileDialogs.h"
#include "calc/CProgramData.h"
#include "calc/Calculator.h"
#include "calc/MacroCompiler.h"
#include "calc/MacroListing.h"
#include "files/DocumentFiles.h"

namespace {

// File kinds of the documents these commands read.
constexpr int MacroDocumentKind = 5;
constexpr int StyleDocumentKind = 8;
// The longest program text read.
constexpr int MaxProgramTextCharacters = 900000000;
// ErrorStrings: "Sorry, this program contains a syntax error."
constexpr int ProgramSyntaxError = 81;
// MiscStrings: "Untitled Text"
constexpr int UntitledText = 7;

// One document of the kind chosen by the user; empty when cancelled.
QString chooseDocument(const ZPApplication &app, int fileKind)
{
    const QString extension = app.fileTypeExtension(fileKind);
    QStringList filters;
    if (!extension.isEmpty())
        filters << QStringLiteral("*.%1").arg(extension);
    filters << QStringLiteral("*");
    QString selected;
    return chooseOneFile(nullptr, QString(), QString(), filters.join(QStringLiteral(";;")), selected);
}

} // namespace

void ZPApplication::File_ImportNewMacros()
{
    const QString path = chooseDocument(*this, MacroDocumentKind);
    if (!path.isEmpty())
        openMacroFile(path, false, true);
}

void ZPApplication::File_ImportAppendMacros()
{
    const QString path = chooseDocument(*this, MacroDocumentKind);
    if (!path.isEmpty() && !openMacroFile(path, true, true))
        setLibraryModified(true);
}

void ZPApplication::File_ImportPlotStyle()
{
    const QString path = chooseDocument(*this, StyleDocumentKind);
    if (!path.isEmpty())
        openStyleFile(path, true, true);
}

void ZPApplication::File_ImportProgramText()
{
    if (!calculator)
        return;
    QString text;
    QString name;
    if (readTextFileWithDialog(text, MaxProgramTextCharacters, name))
        return;
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    QString errorLine;
    // A text that does not compile leaves the calculator's program alone.
    if (compileMacroProgram(text, errorLine, program) != 0) {
        showErrorMessage(ProgramSyntaxError);
        return;
    }
    calculator->setProgram(program);
}

void ZPApplication::File_ExportMacros()
{
    saveMacroFile(true);
}

void ZPApplication::File_ExportPlotStyle()
{
    saveStyleFile(true);
}

void ZPApplication::File_ExportProgramText()
{
    if (!calculator)
        return;
    QString name = miscString(UntitledText);
    saveTextWithDialog(listProgram(calculator->program), name);
}
