/*
 * Holds the formula language's vocabulary as one constant table and offers it in two ways: as an
 * array with its length for walking in order, and by word through a hash built from the same rows.
 * Both give pointers to the same static entries, so callers never free them.
 */
#include "calc/FormulaFunctionTable.h"

#include <QHash>

namespace {

using namespace FormulaTokens;

// A value has meaning only together with its token: 9 is both abs as a Function and stderr as a
// Statistic. Two words may share an entry's meaning, as spln and spline do with 86.
const FormulaWord kWords[] = {
    {"abs", Function, 9},
    {"sqrt", Function, 11},
    {"log", Function, 15},
    {"ln", Function, 16},
    {"exp", Function, 17},
    {"cos", Function, 21},
    {"sin", Function, 22},
    {"tan", Function, 23},
    {"invcos", Function, 24},
    {"invsin", Function, 25},
    {"invtan", Function, 26},
    {"int", Function, 53},
    {"fract", Function, 54},
    {"norm", Function, 99},
    {"inorm", Function, 100},
    {"erf", Function, 130},
    {"erfc", Function, 131},
    {"cmin", Statistic, 0},
    {"cmax", Statistic, 1},
    {"csum", Statistic, 2},
    {"npts", Statistic, 3},
    {"mean", Statistic, 4},
    {"median", Statistic, 5},
    {"rms", Statistic, 6},
    {"std", Statistic, 7},
    {"var", Statistic, 8},
    {"stderr", Statistic, 9},
    {"skew", Statistic, 10},
    {"kurtosis", Statistic, 11},
    {"lin", ColumnFunction, 70},
    {"poly", ColumnFunction, 71},
    {"logr", ColumnFunction, 72},
    {"expr", ColumnFunction, 73},
    {"pow", ColumnFunction, 74},
    {"wgt", ColumnFunction, 75},
    {"spln", ColumnFunction, 86},
    {"spline", ColumnFunction, 86},
    {"gen", ColumnFunction, 87},
    {"smooth", ColumnFunction, 103},
    {"interp", ColumnFunction, 108},
    {"index", NoArgumentFunction, 44},
    {"ran", NoArgumentFunction, 45},
    {"rsum", SeriesFunction, 124},
    {"diff", SeriesFunction, 133},
    {"corr", Corr, 149},
    {"cell", Cell, 0},
    {"script", Script, 0},
    {"mask", Mask, 0},
    {"unmask", Unmask, 0},
    {"name", Name, 0},
    {"table", Table, 0},
    {"macro", Macro, 0},
    {"pi", Pi, 0},
};

} // namespace

const FormulaWord *formulaWords()
{
    return kWords;
}

int formulaWordCount()
{
    return int(sizeof kWords / sizeof kWords[0]);
}

const FormulaWord *findFormulaWord(const QString &lowerWord)
{
    // Built on the first call and kept; the match is exact, so "Sin" finds nothing. If a word were
    // listed twice, the later row would win.
    static const QHash<QString, const FormulaWord *> index = [] {
        QHash<QString, const FormulaWord *> h;
        for (const FormulaWord &w : kWords)
            h.insert(QString::fromLatin1(w.word), &w);
        return h;
    }();
    return index.value(lowerWord, nullptr);
}
