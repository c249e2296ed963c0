#pragma once

#include "files/LegacyTableForm.h"

#include <QVector>
#include <QtGlobal>

#include <array>

class QDataStream;
class VariableSettings;

// The drop-line words of the plotted variables (words 19 to 24 of
// VariableSettings, counted from 1): six int16 tables of one entry per
// variable, the whole of one table before the next; table k holds word
// 19 + k of every variable. The full form (1188 bytes) keeps 99 entries a
// table, the short form 20; in memory every table has 99. The readers of
// versions 12 to 20 also know it as LegacyVariableExtraTable.
struct LegacyVariableTables
{
    static constexpr int Variables = 99;
    static constexpr int TableCount = 6;
    static constexpr int ShortVariables = 20;

    static int entriesOfForm(LegacyTableForm form) { return form == LegacyTableForm::Short ? ShortVariables : Variables; }

    // Variables beyond the vector's end give zeros.
    static LegacyVariableTables fromVariables(const QVector<VariableSettings> &variables);
    // Words 19 to 24 of the first count variables (at most 99 and the
    // vector's size).
    void applyTo(QVector<VariableSettings> &variables, int count) const;

    qint16 tables[TableCount][Variables] = {};
};

// Entry i of tables 0, 1, 2 (words 19 to 21), and of tables 3, 4, 5
// (words 22 to 24); zeros for an index outside 0..98.
std::array<qint16, 3> legacyVariableExtraA(const LegacyVariableTables &tables, int variable);
std::array<qint16, 3> legacyVariableExtraB(const LegacyVariableTables &tables, int variable);

// A short stream throws ZPException(8, 16) and leaves the tables as they
// were; entries a form does not hold are 0.
QDataStream &readLegacyVariableTables(QDataStream &in, LegacyVariableTables &tables,
                                      LegacyTableForm form = LegacyTableForm::Full);
QDataStream &writeLegacyVariableTables(QDataStream &out, const LegacyVariableTables &tables,
                                       LegacyTableForm form = LegacyTableForm::Full);
