/*
 * Compares plot definitions, turns a typed point count into a usable one and cuts a formula into
 * statements ready to compile. The statements depend on the macro list installed at the time of
 * the call.
 */
#include "calc/FunctionPlotSettings.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "calc/CalcEqnList.h"
#include "calc/FormulaMacroExpander.h"
#include "calc/FormulaServices.h"

bool FunctionPlotSettings::operator==(const FunctionPlotSettings &other) const
{
    return xMin == other.xMin && xMax == other.xMax && points == other.points && kept == other.kept
        && degrees == other.degrees && formula == other.formula;
}

qint32 functionPointCount(const QString &text)
{
    const QString digits = text.trimmed();
    bool ok = false;
    qint64 count = digits.toLongLong(&ok, 10);
    if (!ok) {
        // More digits than 64 bits hold is still a count, only a large one.
        const bool sign = digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'));
        const QStringRef body = digits.midRef(sign ? 1 : 0);
        bool allDigits = !body.isEmpty();
        for (const QChar c : body)
            allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // Only the side of the limits matters here: twenty nines become the maximum, the same with
        // a minus sign become -1 and so end at 2, and "12a" counts as 0, which also ends at 2.
        count = !allDigits ? 0 : digits.startsWith(QLatin1Char('-')) ? -1 : FunctionPlotSettings::MaximumPoints;
    }
    if (count > FunctionPlotSettings::MaximumPoints)
        return FunctionPlotSettings::MaximumPoints;
    if (count < 3)
        return FunctionPlotSettings::MinimumPoints;
    return qint32(count);
}

QVector<QString> functionFormulaStatements(const QString &formula, bool *failed)
{
    // Without a macro list the definition of X is still added, so a plain formula of X expands.
    const CalcEqnList *list = formulaMacroList();
    // Macro names are matched without regard to case, so this X also
    // replaces an x of the library.
    FormulaMacroExpander expander((list ? list->libraryText() : QString()) + QStringLiteral(";\nX = c0;\n"));
    const QString expanded = expander.expand(formula.trimmed());
    if (failed)
        *failed = expander.failed();
    const TextSyntaxChars &chars = *textSyntaxChars();
    return FormulaMacroExpander::splitTrimmedPieces(expanded.section(chars.lineFeed, 0, 0), chars.semicolon);
}
