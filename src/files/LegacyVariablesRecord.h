#pragma once

#include "files/LegacyTableForm.h"

#include <QVector>
#include <QtGlobal>

#include <array>

class QDataStream;
class VariableSettings;

// The drawing styles of the plotted variables (words 1 to 18 of
// VariableSettings, counted from 1: the variable's own style, then its fit
// curve's): 16 int16 tables numbered 0 to 15 in stored order, the whole of
// one table before the next, one entry per variable. The full form keeps
// 99 entries a table, the short form 20; in memory every table has 99.
// The readers of versions 12 to 20 also know it as LegacyVariableTable.
//
// Words 1 to 9 of variable i are entry i of tables 6, 0, 4, 4, 8, 10, 12,
// 14, 2 (words 3 and 4 share table 4), words 10 to 18 of tables 7, 1, 5,
// 5, 9, 11, 13, 15, 3. Reading turns the fill marks 20 and 21 of tables 6
// and 7 into 22 and 23; the short form writes tables 0 and 1 as their
// remainder after division by 36 (the sign kept).
struct LegacyVariablesRecord
{
    static constexpr int Variables = 99;
    static constexpr int TableCount = 16;
    static constexpr int ShortVariables = 20;
    static constexpr int WordsPerStyle = 9;

    static int entriesOfForm(LegacyTableForm form) { return form == LegacyTableForm::Short ? ShortVariables : Variables; }

    // Words 4 and 13 have no table and are not kept; variables beyond the
    // vector's end give zeros.
    static LegacyVariablesRecord fromVariables(const QVector<VariableSettings> &variables);
    // Words 1 to 9 of a variable (legacyVariableWords); zeros for an
    // index outside 0..98.
    std::array<qint16, WordsPerStyle> entryAt(int variable) const;
    // Words 10 to 18, from the odd tables.
    std::array<qint16, WordsPerStyle> fitEntryAt(int variable) const;
    // Words 1 to 18 of the first count variables (at most 99 and the
    // vector's size); the other words stay.
    void applyTo(QVector<VariableSettings> &variables, int count) const;

    qint16 tables[TableCount][Variables] = {};
};

// Words 1 to 9 of variable i from the even tables (entryAt).
void legacyVariableWords(const LegacyVariablesRecord &table, int variable,
                         std::array<qint16, LegacyVariablesRecord::WordsPerStyle> &result);

// A short stream throws ZPException(8, 16) and leaves the record as it
// was; entries a form does not hold are 0.
QDataStream &readLegacyVariableTable(QDataStream &in, LegacyVariablesRecord &record,
                                     LegacyTableForm form = LegacyTableForm::Full);
QDataStream &writeLegacyVariableTable(QDataStream &out, const LegacyVariablesRecord &record,
                                      LegacyTableForm form = LegacyTableForm::Full);
