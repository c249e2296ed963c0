/*
 * Moves the drop-line words between the per-variable settings and six tables stored one after
 * another. The member-pointer list kWords ties each table to its setting and serves both
 * directions, so fromVariables and applyTo cannot disagree. Reading fills a zeroed local object
 * and hands it over only after the stream check.
 */
#include "files/LegacyVariableTables.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/VariableSettings.h"

#include <QDataStream>

namespace {

// The position in this list is the table number in the document, so reordering it changes what
// stored files mean.
qint16 VariableSettings::*const kWords[LegacyVariableTables::TableCount] = {
    &VariableSettings::xDropStyle, &VariableSettings::xDropWidth, &VariableSettings::xDropColor,
    &VariableSettings::yDropStyle, &VariableSettings::yDropWidth, &VariableSettings::yDropColor};

// Takes three neighbouring tables starting at first: 0 gives the x words, 3 the y words.
std::array<qint16, 3> entries(const LegacyVariableTables &t, int first, int variable)
{
    if (variable < 0 || variable >= LegacyVariableTables::Variables)
        return {0, 0, 0};
    return {t.tables[first][variable], t.tables[first + 1][variable], t.tables[first + 2][variable]};
}

} // namespace

LegacyVariableTables LegacyVariableTables::fromVariables(const QVector<VariableSettings> &variables)
{
    LegacyVariableTables t;
    for (int i = 0; i < Variables && i < variables.size(); ++i)
        for (int k = 0; k < TableCount; ++k)
            t.tables[k][i] = variables[i].*kWords[k];
    return t;
}

void LegacyVariableTables::applyTo(QVector<VariableSettings> &variables, int count) const
{
    // A count of 0 or less changes nothing, and variables past the limits keep their values.
    for (int i = 0; i < count && i < Variables && i < variables.size(); ++i)
        for (int k = 0; k < TableCount; ++k)
            variables[i].*kWords[k] = tables[k][i];
}

std::array<qint16, 3> legacyVariableExtraA(const LegacyVariableTables &tables, int variable)
{
    return entries(tables, 0, variable);
}

std::array<qint16, 3> legacyVariableExtraB(const LegacyVariableTables &tables, int variable)
{
    return entries(tables, 3, variable);
}

QDataStream &readLegacyVariableTables(QDataStream &in, LegacyVariableTables &tables, LegacyTableForm form)
{
    LegacyVariableTables t;
    // The short form takes 6 x 20 x 2 = 240 bytes; entries 20 to 98 then keep the zeros of the
    // local object.
    const int n = LegacyVariableTables::entriesOfForm(form);
    for (auto &table : t.tables)
        readInt16s(in, table, n);
    checkLegacyStream(in);
    tables = t;
    return in;
}

QDataStream &writeLegacyVariableTables(QDataStream &out, const LegacyVariableTables &tables, LegacyTableForm form)
{
    const int n = LegacyVariableTables::entriesOfForm(form);
    for (const auto &table : tables.tables)
        writeInt16s(out, table, n);
    return out;
}
