#pragma once

#include <QFlags>
#include <QtGlobal>

#include <array>

class PlotDataSelection;
class PlotSettings;
class Worksheet;
struct PlotRebuildWork;

// The category data of column, bar, stack, floating and pie plots (the
// record lies in PlotSettings::categories), the lookups the builders, tick
// labels and legends make in it, and the scaling of the category plots'
// axes. Category i sits at x = i + 1.
namespace CategoryScaling {

constexpr int ColumnSlots = 100;

// How the categories are built: Ask, the duplicate-names question may be
// put; OnY2, the slots' column flags put variables on Y2 (gathering);
// CategoryIsText, the names are the texts of the category column, not its
// values (building).
enum class CategoryOption : int { Ask = 0x1, OnY2 = 0x2, CategoryIsText = 0x4 };
Q_DECLARE_FLAGS(CategoryOptions, CategoryOption)

// Builds the categories from selection entry 0: its slot 0 names them,
// slots 1.. are the variables, over rowCount rows from the entry's first
// row (Ask and OnY2). True on failure.
bool gatherCategoryData(PlotSettings &s, const PlotDataSelection &sel, int rowCount, CategoryOptions options);

// Of the options, Ask and CategoryIsText.
bool buildCategoryData(PlotSettings &s, int windowId, int firstRow, int lastRow, int variableCount,
                       int categoryColumn, const std::array<qint32, ColumnSlots> &columns,
                       const std::array<quint8, ColumnSlots> &onY2Flags, CategoryOptions options);

// The data the categories were built from; null while they describe no
// live window.
const Worksheet *categorySheet(const PlotSettings &s);
// The point of variable v at category i: x = i + 1, y the combined value.
// True when the category has no value for the variable.
bool getCategoryPoint(const PlotSettings &s, int v, int i, double &x, double &y);
// The row of category i (its first occurrence); the caller keeps i below
// the category count.
int categoryRowOf(const PlotSettings &s, int i);
// As categoryRowOf; true when variable 0 has no value at category i.
bool categoryRowWithValue(const PlotSettings &s, int i, int &row);
bool isCategoryVariableOnY2(const PlotSettings &s, int v);

// Builds the categories and scales X as the category axis, Y (and Y2) over
// the variables' values. True on failure (its message shown).
bool scaleCategoryAxes(PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work, int mode);

} // namespace CategoryScaling

Q_DECLARE_OPERATORS_FOR_FLAGS(CategoryScaling::CategoryOptions)
