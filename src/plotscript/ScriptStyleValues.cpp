#include "plotscript/ScriptStyleValues.h"

#include "core/StyleValues.h"
#include "plotscript/ScriptNumbers.h"
#include "plotwindow/pickers/LineStyleCombo.h"

namespace {

const qint16 MarkerSizes[] = {0, 1, 2, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30};
const qint16 FixedCounts[] = {2, 3, 4, 5, 6, 10, 15, 20, 30, 50};
const qint16 Percentages[] = {5, 10, 20, 50, 100, 200, 300, 500, 1000, 2000, 3000, 5000};
const qint16 EveryNthSteps[] = {2, 3, 4, 5, 10, 20, 30, 50, 100, 200, 500, 1000};

template <size_t N>
qint16 entryOf(const qint16 (&table)[N], double n)
{
    return table[scriptClampedInt(n, 1, int(N)) - 1];
}

} // namespace

qint16 scriptPaletteIndex(double c)
{
    const int n = scriptClampedInt(c, -7, 64);
    return qint16(n + 7);
}

qint16 scriptLineStyle(double s)
{
    return qint16(lineStyleFromComboIndex(scriptClampedInt(s, 1, 11) - 1));
}

qint16 scriptLineWidth(double w)
{
    return qint16(scriptClampedInt(w, 1, 10) - 1);
}

qint16 scriptThickness(double t)
{
    return qint16(scalePercentForIndex(scriptClampedInt(t, 1, 10) - 1));
}

qint16 scriptMarkerSize(double n)
{
    return entryOf(MarkerSizes, n);
}

qint16 scriptMarkerSpacing(int mode, double n)
{
    switch (mode) {
    case 1: return entryOf(FixedCounts, n);
    case 3: return entryOf(Percentages, n);
    default: return entryOf(EveryNthSteps, n);
    }
}
