/*
 * Moves the own and fit drawing styles of the variables between their settings and sixteen stored
 * tables. Two parallel lists, kTableOfWord and kStyleWords, say which table and which style member
 * belong to each word, and the fit style uses the same lists shifted by one table. Conversions of
 * old mark numbers happen while reading, and the marker wrap of the short form happens while
 * writing, so the record in memory holds the newer marks and unwrapped marker types.
 */
#include "files/LegacyVariablesRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/VariableSettings.h"

#include <QDataStream>

namespace {

using Style = VariableSettings::Style;

// The table of each style word, for the variable's own style; the fit
// style's words sit one table later.
constexpr int kTableOfWord[LegacyVariablesRecord::WordsPerStyle] = {6, 0, 4, 4, 8, 10, 12, 14, 2};
// Entry w belongs to entry w of kTableOfWord, so the two lists must be changed together.
qint16 Style::*const kStyleWords[LegacyVariablesRecord::WordsPerStyle] = {
    &Style::fillPattern, &Style::markerType, &Style::lineColor,  &Style::fillColor,   &Style::lineStyle,
    &Style::lineWidth,   &Style::markerMode, &Style::markerSize, &Style::markerNumber};
// The word that fills no table of its own (word 4 shares table 4 with word 3).
constexpr int kSharedWord = 3;

// The fill marks that the older documents number two lower.
constexpr int kMarkTables[2] = {6, 7};
constexpr qint16 kOldMarks[2] = {20, 21};
constexpr qint16 kNewMarks[2] = {22, 23};
// The short form's marker-type tables and the marker count they wrap at.
constexpr int kMarkerTables[2] = {0, 1};
constexpr int kShortMarkerTypes = 36;

// The offset is 0 for the own style and 1 for the fit style: the line style, index 4, comes from
// table 8 or table 9.
std::array<qint16, LegacyVariablesRecord::WordsPerStyle> wordsFrom(const LegacyVariablesRecord &r, int variable,
                                                                   int tableOffset)
{
    std::array<qint16, LegacyVariablesRecord::WordsPerStyle> words{};
    if (variable < 0 || variable >= LegacyVariablesRecord::Variables)
        return words;
    for (int w = 0; w < LegacyVariablesRecord::WordsPerStyle; ++w)
        words[size_t(w)] = r.tables[kTableOfWord[w] + tableOffset][variable];
    return words;
}

} // namespace

LegacyVariablesRecord LegacyVariablesRecord::fromVariables(const QVector<VariableSettings> &variables)
{
    LegacyVariablesRecord r;
    for (int i = 0; i < Variables && i < variables.size(); ++i)
        for (int w = 0; w < WordsPerStyle; ++w) {
            // Without this skip the fill colour would overwrite the line colour just stored in
            // table 4, or table 5 for the fit style.
            if (w == kSharedWord)
                continue;
            r.tables[kTableOfWord[w]][i] = variables[i].style.*kStyleWords[w];
            r.tables[kTableOfWord[w] + 1][i] = variables[i].fitStyle.*kStyleWords[w];
        }
    return r;
}

std::array<qint16, LegacyVariablesRecord::WordsPerStyle> LegacyVariablesRecord::entryAt(int variable) const
{
    return wordsFrom(*this, variable, 0);
}

std::array<qint16, LegacyVariablesRecord::WordsPerStyle> LegacyVariablesRecord::fitEntryAt(int variable) const
{
    return wordsFrom(*this, variable, 1);
}

void LegacyVariablesRecord::applyTo(QVector<VariableSettings> &variables, int count) const
{
    for (int i = 0; i < count && i < Variables && i < variables.size(); ++i) {
        const auto own = entryAt(i);
        const auto fit = fitEntryAt(i);
        for (int w = 0; w < WordsPerStyle; ++w) {
            // Line and fill colour both come from the shared table: a variable saved with line
            // colour 3 and fill colour 7 gets 3 for both.
            variables[i].style.*kStyleWords[w] = own[size_t(w)];
            variables[i].fitStyle.*kStyleWords[w] = fit[size_t(w)];
        }
    }
}

void legacyVariableWords(const LegacyVariablesRecord &table, int variable,
                         std::array<qint16, LegacyVariablesRecord::WordsPerStyle> &result)
{
    result = table.entryAt(variable);
}

QDataStream &readLegacyVariableTable(QDataStream &in, LegacyVariablesRecord &record, LegacyTableForm form)
{
    LegacyVariablesRecord r;
    const int n = LegacyVariablesRecord::entriesOfForm(form);
    for (auto &table : r.tables)
        readInt16s(in, table, n);
    // Checked before the marks are converted and the record is replaced.
    checkLegacyStream(in);
    // Only the n entries read need a look, as the others are 0. A 20 becomes 22 and a 21 becomes
    // 23; other values stay.
    for (int t : kMarkTables)
        for (int i = 0; i < n; ++i)
            for (int m = 0; m < 2; ++m)
                if (r.tables[t][i] == kOldMarks[m]) {
                    r.tables[t][i] = kNewMarks[m];
                    break;
                }
    record = r;
    return in;
}

QDataStream &writeLegacyVariableTable(QDataStream &out, const LegacyVariablesRecord &record, LegacyTableForm form)
{
    const int n = LegacyVariablesRecord::entriesOfForm(form);
    for (int t = 0; t < LegacyVariablesRecord::TableCount; ++t) {
        const bool wrap = form == LegacyTableForm::Short && (t == kMarkerTables[0] || t == kMarkerTables[1]);
        // In the short form a marker type of 40 goes out as 4, 36 as 0 and -40 as -4. The cast
        // keeps the output at two bytes, since the remainder is an int.
        for (int i = 0; i < n; ++i)
            out << (wrap ? qint16(record.tables[t][i] % kShortMarkerTypes) : record.tables[t][i]);
    }
    return out;
}
