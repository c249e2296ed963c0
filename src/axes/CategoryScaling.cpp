#include "axes/CategoryScaling.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/WindowBase.h"
#include "axes/AxisAutoScale.h"
#include "axes/CategoryOptionsPrompt.h"
#include "axes/PlotRebuildWork.h"
#include "axes/ScaleRules.h"
#include "data/AbstractDataColumn.h"
#include "datawindow/DataWindow.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"

#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace CategoryScaling {

namespace {

enum Message : int { YMinAboveMax = 102, Y2MinAboveMax = 103, LogY = 109, LogY2 = 111 };

struct Entry
{
    qint32 row = 0;
    qint32 mark = 0;
    double value = 0;
    QString name;
};

const Worksheet *sheetById(int id)
{
    const AppShell *shell = appShell();
    const auto *w = shell ? qobject_cast<DataWindow *>(shell->windowById(WindowKind::Data, id)) : nullptr;
    return w ? w->worksheet() : nullptr;
}

const AbstractDataColumn *columnOf(const Worksheet &w, int c)
{
    return c >= 0 && c < w.columnCount() ? w.column(c).data() : nullptr;
}

// Orders the entries and marks every entry of a group of equal names but
// the last. Groups are ordered by name; inside a group by row.
void sortAndMark(QVector<Entry> &entries, bool text)
{
    if (text) {
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            if (a.name.size() != b.name.size())
                return a.name.size() < b.name.size();
            const int c = QString::compare(a.name, b.name, Qt::CaseSensitive);
            return c != 0 ? c < 0 : a.row < b.row;
        });
        for (int i = 0; i + 1 < entries.size(); ++i)
            if (entries[i].name == entries[i + 1].name)
                entries[i].mark = 1;
        return;
    }
    // Nearness is not transitive, so values are sorted exactly first and
    // runs of near neighbours become the groups, then ordered by row.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.value != b.value ? a.value < b.value : a.row < b.row;
    });
    int start = 0;
    for (int i = 1; i <= entries.size(); ++i) {
        if (i < entries.size() && ScaleRules::nearlyEqual(entries[i - 1].value, entries[i].value))
            continue;
        std::sort(entries.begin() + start, entries.begin() + i,
                  [](const Entry &a, const Entry &b) { return a.row < b.row; });
        for (int j = start; j + 1 < i; ++j)
            entries[j].mark = 1;
        start = i;
    }
}

bool valueAt(const AbstractDataColumn *c, int row, double &y)
{
    if (!c || !c->isValidValue(row))
        return false;
    y = c->value(row);
    return true;
}

bool isStack(int type)
{
    return type == PlotType::StackColumn || type == PlotType::StackBar;
}

void widen(ALimits &l, double v)
{
    l.minimum = std::min(l.minimum, v);
    l.maximum = std::max(l.maximum, v);
}

// A linear value axis includes 0.
void includeZero(const Axis &axis, ALimits &l)
{
    if (!axis.isLinear())
        return;
    if (l.minimum > 0)
        l.minimum = 0;
    else if (l.maximum < 0)
        l.maximum = 0;
}

} // namespace

bool gatherCategoryData(PlotSettings &s, const PlotDataSelection &sel, int rowCount, CategoryOptions options)
{
    const bool onY2 = options.testFlag(CategoryOption::OnY2);
    if (sel.isEmpty())
        return true;
    for (int e = 0; e < sel.count(); ++e) {
        const Worksheet *w = sel.sheetOf(e);
        if (!w)
            continue;
        const PlotDataSelectionEntry &entry = sel.entries[e];
        for (int slot = 1; slot < entry.usedColumns(); ++slot) {
            const AbstractDataColumn *c = columnOf(*w, entry.columns[size_t(slot)]);
            if (c && c->type() == AbstractDataColumn::TextType) {
                appBeep();
                return true;
            }
        }
    }
    const PlotDataSelectionEntry &entry = sel.entries[0];
    std::array<qint32, ColumnSlots> columns{};
    std::array<quint8, ColumnSlots> flags{};
    const int used = entry.usedColumns();
    for (int slot = 1; slot < used && slot - 1 < ColumnSlots; ++slot) {
        columns[size_t(slot - 1)] = entry.columns[size_t(slot)];
        flags[size_t(slot - 1)] = onY2 && entry.columnFlag(slot) ? 1 : 0;
    }
    CategoryOptions building = options & CategoryOption::Ask;
    building.setFlag(CategoryOption::CategoryIsText, sel.hasTextXColumn(0));
    return buildCategoryData(s, entry.dataWindowId, entry.firstRow, entry.firstRow + rowCount - 1,
                             std::max(0, used - 1), entry.columns[0], columns, flags, building);
}

bool buildCategoryData(PlotSettings &s, int windowId, int firstRow, int lastRow, int variableCount,
                       int categoryColumn, const std::array<qint32, ColumnSlots> &columns,
                       const std::array<quint8, ColumnSlots> &onY2Flags, CategoryOptions options)
{
    const bool categoryIsText = options.testFlag(CategoryOption::CategoryIsText);
    CategoryData &d = s.categories;
    d.clear();
    d.windowId = windowId;
    d.categoryColumn = categoryColumn;
    if (variableCount >= ColumnSlots) {
        appBeep();
        return true;
    }
    d.variableCount = std::max(0, variableCount);
    const Worksheet *w = sheetById(windowId);
    if (!w)
        return true;
    for (int v = 0; v < CategoryData::MaxVariables; ++v)
        d.variableColumns[size_t(v)] = columns[size_t(v)];
    for (int v = 0; v < ColumnSlots; ++v)
        d.onY2[size_t(v)] = onY2Flags[size_t(v)];

    const AbstractDataColumn *names = columnOf(*w, categoryColumn);
    QVector<Entry> entries;
    if (names) {
        const int last = std::min(lastRow, names->rowCount() - 1);
        for (int r = std::max(0, firstRow); r <= last; ++r) {
            if (!names->isValidValue(r))
                continue;
            Entry e;
            e.row = r;
            if (categoryIsText)
                e.name = names->text(r);
            else
                e.value = names->value(r);
            entries.append(e);
        }
    }
    const QVector<Entry> inRowOrder = entries;
    sortAndMark(entries, categoryIsText);
    const bool duplicates = std::any_of(entries.begin(), entries.end(), [](const Entry &e) { return e.mark; });

    if (options.testFlag(CategoryOption::Ask) || d.duplicateMode != d.rememberedChoice) {
        if (!duplicates) {
            d.duplicateMode = CategoryData::EachOccurrence;
        } else {
            int choice = d.rememberedChoice;
            if (!CategoryOptionsPrompt::ask(choice))
                return true;
            choice = std::max(0, std::min(int(CategoryData::Count), choice));
            d.duplicateMode = choice;
            d.rememberedChoice = choice;
        }
    }

    if (d.duplicateMode == CategoryData::EachOccurrence) {
        for (const Entry &e : inRowOrder)
            d.points.append({e.row, 0});
        d.categoryCount = d.points.size();
    } else {
        bool inGroup = false;
        for (int i = 0; i < entries.size(); ++i) {
            const Entry &e = entries[i];
            d.points.append({e.row, e.mark});
            if (!e.mark) {
                if (!inGroup)
                    d.merged.append({e.row, i});
                inGroup = false;
            } else if (!inGroup) {
                d.merged.append({e.row, i});
                inGroup = true;
            }
        }
        std::sort(d.merged.begin(), d.merged.end(),
                  [](const CategoryData::Merged &a, const CategoryData::Merged &b) { return a.row < b.row; });
        d.categoryCount = d.merged.size();
    }
    d.sourceValid = true;
    return false;
}

const Worksheet *categorySheet(const PlotSettings &s)
{
    return s.categories.sourceValid ? sheetById(s.categories.windowId) : nullptr;
}

bool getCategoryPoint(const PlotSettings &s, int v, int i, double &x, double &y)
{
    const CategoryData &d = s.categories;
    x = i + 1;
    y = 0;
    const Worksheet *w = categorySheet(s);
    if (!w || v < 0 || v >= CategoryData::MaxVariables || i < 0)
        return true;
    const AbstractDataColumn *c = columnOf(*w, d.variableColumns[size_t(v)]);
    if (d.duplicateMode == CategoryData::EachOccurrence)
        return i >= d.points.size() || !valueAt(c, d.points[i].row, y);
    if (i >= d.merged.size())
        return true;
    if (d.duplicateMode == CategoryData::FirstOccurrence)
        return !valueAt(c, d.merged[i].row, y);

    int n = 0;
    double sum = 0;
    double best = 0;
    for (int k = d.merged[i].sortedIndex; k < d.points.size(); ++k) {
        double value = 0;
        if (valueAt(c, d.points[k].row, value)) {
            if (n == 0)
                best = value;
            else if (d.duplicateMode == CategoryData::Largest)
                best = std::max(best, value);
            else if (d.duplicateMode == CategoryData::Lowest)
                best = std::min(best, value);
            sum += value;
            ++n;
        }
        if (!d.points[k].mark)
            break;
    }
    switch (d.duplicateMode) {
    case CategoryData::Sum: y = sum; break;
    case CategoryData::Average: y = n > 1 ? sum / n : sum; break;
    case CategoryData::Largest: case CategoryData::Lowest: y = best; break;
    default: y = n; break;
    }
    return n == 0;
}

int categoryRowOf(const PlotSettings &s, int i)
{
    const CategoryData &d = s.categories;
    if (d.duplicateMode == CategoryData::EachOccurrence)
        return i >= 0 && i < d.points.size() ? d.points[i].row : 0;
    return i >= 0 && i < d.merged.size() ? d.merged[i].row : 0;
}

bool categoryRowWithValue(const PlotSettings &s, int i, int &row)
{
    row = categoryRowOf(s, i);
    double x = 0;
    double y = 0;
    return getCategoryPoint(s, 0, i, x, y);
}

bool isCategoryVariableOnY2(const PlotSettings &s, int v)
{
    return v >= 0 && v <= CategoryData::MaxVariables && s.categories.onY2[size_t(v)];
}

bool scaleCategoryAxes(PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work, int mode)
{
    if (sel.isEmpty())
        return true;
    const int type = s.plotType;
    const bool doubleY = type == PlotType::DoubleYColumn || type == PlotType::DoubleYBar;
    const bool stack = isStack(type);
    AxisOptions &ax = s.axes;
    Limits &lim = work.extents;

    const int rowCount = work.rowCount(0, sel.entries[0].columns[0]);
    using AxisAutoScale::AxisScaleFlag;
    using AxisAutoScale::AxisScaleFlags;
    AxisScaleFlags yKind = AxisAutoScale::dateScaleFlags(s, sel, 1) | AxisScaleFlag::LogAfterBreak;
    AxisScaleFlags y2Kind =
        doubleY ? AxisAutoScale::dateScaleFlags(s, sel, 2) | AxisScaleFlag::LogAfterBreak : yKind;

    CategoryOptions gathering;
    gathering.setFlag(CategoryOption::Ask, mode == 1 || mode == 3);
    gathering.setFlag(CategoryOption::OnY2, doubleY);
    if (gatherCategoryData(s, sel, rowCount, gathering))
        return true;
    const CategoryData &d = s.categories;
    if (d.duplicateMode == CategoryData::Count)
        yKind = y2Kind = AxisScaleFlag::LogAfterBreak;

    // The value extents.
    const int n = d.categoryCount;
    if (stack) {
        double top = 0;
        double bottom = 0;
        for (int i = 0; i < n; ++i) {
            double up = 0;
            double down = 0;
            for (int v = 0; v < d.variableCount; ++v) {
                double x = 0;
                double y = 0;
                if (getCategoryPoint(s, v, i, x, y))
                    continue;
                (y >= 0 ? up : down) += y;
            }
            top = std::max(top, up);
            bottom = std::min(bottom, down);
        }
        lim.y.maximum = std::max(top, 0.0);
        lim.y.minimum = std::min(bottom, 0.0);
    } else {
        const bool yFixed = ax.yAxis.limits.isMinMaxFixed();
        const bool y2Fixed = ax.y2Axis.limits.isMinMaxFixed();
        for (int v = 0; v < d.variableCount; ++v) {
            const bool toY2 = doubleY && d.onY2[size_t(v)];
            if (toY2 ? y2Fixed : yFixed)
                continue;
            for (int i = 0; i < n; ++i) {
                double x = 0;
                double y = 0;
                if (!getCategoryPoint(s, v, i, x, y))
                    widen(toY2 ? lim.y2 : lim.y, y);
            }
        }
        if (!yFixed)
            includeZero(ax.yAxis, lim.y);
        if (doubleY && !y2Fixed)
            includeZero(ax.y2Axis, lim.y2);
    }

    // The category axis.
    Axis &x = ax.xAxis;
    x.position.scaleType = AxisPosition::LinearScale;
    if (stack)
        ax.yAxis.position.scaleType = AxisPosition::LinearScale;
    ALimits &wx = lim.x;
    wx.minimum = 0;
    wx.maximum = n;
    if (!x.limits.anchorAutomatic)
        wx.anchor = x.limits.anchor;
    double step = 1;
    if (x.majorTics.tickMode == ATics::FixedCount)
        step = x.majorTics.count != 0 ? std::trunc(double(n) / x.majorTics.count) : 0;
    else if (x.majorTics.tickMode == ATics::FixedInterval)
        step = std::isfinite(x.majorTics.step) ? std::trunc(x.majorTics.step) : 0;
    else
        step = n / 40 + 1;
    if (!(step > 0))
        step = 1;
    wx.majorStep = step;
    wx.intervalCount = ScaleRules::toCount(std::trunc(n / step));
    wx.stepUnit = 0;
    x.limits.setMinMaxFixed();
    x.limits.minimum = wx.minimum;
    x.limits.maximum = wx.maximum;
    x.limits.restoreWorkingLimits();
    x.majorTics.count = wx.intervalCount;
    x.limits.intervalCount = wx.intervalCount;
    x.limits.majorStep = wx.majorStep;
    x.limits.anchor = wx.anchor;
    x.limits.stepUnit = 0;

    ABreakInfo &brk = x.breakInfo;
    if (brk.breakOn) {
        double from = std::ceil(brk.omitFrom);
        double to = std::floor(brk.omitTo);
        if (from > to)
            std::swap(from, to);
        brk.omitFrom = from;
        brk.omitTo = to;
        brk.postBreakStepUnit = 0;
        if (!(from > 0 && to < n)) {
            brk.breakOn = false;
        } else {
            brk.postBreakScaleType = x.position.scaleType;
            const double rest = x.limits.maximum - to;
            double upperStep = 0;
            if (brk.postBreakMajorTickMode == 1)
                upperStep = step;
            else if (brk.postBreakMajorTickMode == 2)
                upperStep = std::trunc(brk.postBreakMajorStep);
            else if (brk.postBreakMajorCount != 0)
                upperStep = std::trunc(rest / std::fabs(brk.postBreakMajorCount));
            if (!(upperStep > 0) || !std::isfinite(upperStep))
                upperStep = 1;
            brk.postBreakMajorStep = upperStep;
            brk.postBreakMajorCount = std::trunc(rest / upperStep);
        }
    }
    if (ax.xLink.linkMode == ALink::CustomTicksAndLabels)
        ax.xLink.linkMode = ALink::TicksAndLabels;
    AxisAutoScale::applyAxisLink(ax.xLink, ax.xAxis, ax.x2Axis);
    lim.x2 = lim.x;

    // The value axes.
    if (AxisAutoScale::checkAxisExtent(ax.yAxis, lim.y)) {
        showMessage(YMinAboveMax);
        return true;
    }
    if (!stack && ax.yAxis.isLogarithmic() && lim.y.minimum <= 0) {
        showMessage(LogY);
        ax.yAxis.position.scaleType = AxisPosition::LinearScale;
    }
    bool failed = AxisAutoScale::autoScaleBrokenAxis(ax.yAxis, lim.y, yKind, 0x10);

    auto logCheckY2 = [&] {
        if (ax.y2Axis.isLogarithmic() && lim.y2.minimum <= 0) {
            showMessage(LogY2);
            ax.y2Axis.position.scaleType = AxisPosition::LinearScale;
        }
    };
    if (!doubleY) {
        AxisAutoScale::applyAxisLink(ax.yLink, ax.yAxis, ax.y2Axis);
        if (ax.yLink.linkMode == ALink::CustomTicksAndLabels) {
            lim.y2.minimum = ax.y2Axis.limits.minimum;
            lim.y2.maximum = ax.y2Axis.limits.maximum;
            if (!ax.y2Axis.limits.anchorAutomatic)
                lim.y2.anchor = ax.y2Axis.limits.anchor;
            if (stack)
                ax.y2Axis.position.scaleType = AxisPosition::LinearScale;
            else
                logCheckY2();
            failed |= AxisAutoScale::autoScaleBrokenAxis(ax.y2Axis, lim.y2, y2Kind, 0x10);
        } else {
            lim.y2 = lim.y;
            ax.y2Axis.limits.minimum = lim.y.minimum;
            ax.y2Axis.limits.maximum = lim.y.maximum;
            ax.y2Axis.majorTics.count = lim.y.intervalCount;
            ax.y2Axis.limits.intervalCount = lim.y.intervalCount;
            ax.y2Axis.limits.majorStep = lim.y.majorStep;
            ax.y2Axis.limits.anchor = lim.y.anchor;
            ax.y2Axis.limits.stepUnit = lim.y.stepUnit;
        }
    } else {
        if (AxisAutoScale::checkAxisExtent(ax.y2Axis, lim.y2)) {
            showMessage(Y2MinAboveMax);
            return true;
        }
        logCheckY2();
        failed |= AxisAutoScale::autoScaleBrokenAxis(ax.y2Axis, lim.y2, y2Kind, 0x10);
    }
    return failed;
}

} // namespace CategoryScaling
