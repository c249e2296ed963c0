/*
 * Gives a plot its legend, show-and-hide and fit-result operations. The legend and visibility
 * calls build a short-lived helper over the item list and forward to it, so what lasts is kept in
 * the items and the settings. Fit results take a longer path: a fit becomes text, the text becomes
 * a table, and the table either replaces the one the fit already has or is placed as a new item. A
 * fit and its item are tied by the slot number in the fit's itemId, which detachFitResultItem
 * resets to -1.
 */
#include "plot/Plot.h"

#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "fit/FitKinds.h"
#include "objects/GroupObject.h"
#include "objects/LegendBoxObject.h"
#include "objects/TableObject.h"
#include "objects/TableText.h"
#include "plot/FitEquationText.h"
#include "plot/FitResultItems.h"
#include "plot/FitResultsTable.h"
#include "plot/LabelTableOptions.h"
#include "plot/PlotItemVisibility.h"
#include "plot/PlotLegendItems.h"

namespace {

// Results tables are laid out at 72 dpi, one device unit a point, so that
// their stored bounds do not depend on the screen.
constexpr double kTableResolution = 72, kTableTextScale = 1;

// A long general equation is cut short on the plot.
QString builtInFitResultsText(const ColumnCurveFit &fit, const GeneralFitTable &library, const LabelFormat &format,
                              bool showRSquared)
{
    // Only polynomial fits have a template that follows from their order, so a general fit passes
    // an empty header.
    const QString header = fit.isGeneralFit() ? QString() : polynomialEquationTemplate(fit.order);
    FitTextFlags flags = FitTextFlag::ShortEquation;
    flags.setFlag(FitTextFlag::ShowRSquared, showRSquared);
    return fitEquationText(fit, library, format, header, flags);
}

// One source serves the whole program, not a single plot. While it is null, makeFitResultsTable
// uses the built-in text above.
Plot::FitResultsTextSource g_fitResultsText = nullptr;

// Removing and detaching both ask this, so that they agree on whether a fit's item number means a
// table or an equation label.
bool showsFitAsTable(int fitKind)
{
    return fitKind == 1 || ColumnCurveFit::isGeneralFitKind(fitKind);
}

} // namespace

// Legend box ------------------------------------------------------------------

bool Plot::addLegendBox(int group)
{
    return PlotLegendItems(items).addLegendBox(group, settings.legendBoxAttributes);
}

LegendBoxObject *Plot::legendBoxOf(int item) const
{
    // The helper holds a changeable list, hence the cast. The lookup itself alters no item, though
    // the caller gets a box it can change.
    return PlotLegendItems(const_cast<PlotItemList &>(items)).legendBoxOf(item);
}

int Plot::fitLegendBox(int groupType, bool removeEmpty)
{
    return PlotLegendItems(items).fitLegendBox(groupType, removeEmpty);
}

void Plot::fitLegendBoxOfGroup(int group, bool removeEmpty)
{
    PlotLegendItems(items).fitLegendBoxOfGroup(group, removeEmpty);
}

void Plot::fitLegendBoxes()
{
    // Passing false keeps a legend that has lost its entries; only its group frame is worked out
    // again.
    fitLegendBox(GroupObject::Legend, false);
    fitLegendBox(GroupObject::SecondLegend, false);
}

void Plot::arrangeLegendLabels(const QRectF &area, int group)
{
    PlotLegendItems(items).arrangeLegendLabels(area, group);
}

QRectF Plot::legendBoxRectForOutput(QPainter *painter, int boxItem, double resolution, double scale,
                                    const QRectF &target)
{
    // The painter serves only to find the text factor of its device. Nothing is drawn here, and a
    // null painter gives a factor of 1.
    return PlotLegendItems(items).legendBoxRectForOutput(boxItem, resolution, scale, target,
                                                         PlotLegendItems::deviceTextFactor(painter));
}

int Plot::setLegendBoxAttributes(const ObjectAttributes &look)
{
    return PlotLegendItems(items).setLegendBoxAttributes(look);
}

double Plot::widestLabelFrom(int item) const
{
    return PlotLegendItems(const_cast<PlotItemList &>(items)).widestLabelFrom(item);
}

void Plot::sortLegendLabels(int group)
{
    PlotLegendItems(items).sortLegendLabels(group);
}

// Showing and hiding ----------------------------------------------------------

void Plot::setDisplayLegend(bool show)
{
    // The setting is stored the other way round from the argument, and the legend items are
    // changed along with it so that the two agree.
    settings.hideLegend = !show;
    setLegendsHidden(!show);
    // A plot may have no owner, and then there is no menu state to adjust.
    if (m_owner)
        m_owner->adjustMenuState();
}

int Plot::setLegendsHidden(bool hide)
{
    return PlotItemVisibility(items).setLegendsHidden(hide);
}

void Plot::setDisplayTitle(bool show)
{
    settings.hideTitle = !show;
    setTitleHidden(!show);
    if (m_owner)
        m_owner->adjustMenuState();
    markWindowModified(true);
}

void Plot::setTitleHidden(bool hide)
{
    PlotItemVisibility(items).setTitleHidden(hide);
}

void Plot::setDisplayFitEqn(bool show)
{
    settings.showFitEquations = show;
    setFitEquationsVisible(show);
    if (m_owner)
        m_owner->adjustMenuState();
}

void Plot::setFitEquationsVisible(bool show)
{
    PlotItemVisibility(items).setFitEquationsVisible(show);
}

void Plot::setFitTablesVisible(bool show, int group)
{
    PlotItemVisibility(items).setFitTablesVisible(show, group);
}

// Fit-result items ------------------------------------------------------------

void Plot::setFitResultsTextSource(FitResultsTextSource source)
{
    g_fitResultsText = source;
}

namespace {

// Where a new results table must not go: the page rectangles of the
// results tables and legend boxes there are.
QVector<QRectF> resultsTableObstacles(PlotItemList &items)
{
    QVector<QRectF> taken;
    const FitResultItems fits(items);
    // The walk goes over object slots rather than the order list, so an unused slot has to be
    // passed over before its object is looked at.
    for (int i = 0; i < items.objects.size(); ++i) {
        if (!items.isObjectSlotUsed(i))
            continue;
        const AbstractPObject *o = items.objects.at(i).object();
        if (o && (o->kind == AbstractPObject::LegendBox || fits.linkedTable(i)))
            taken.append(o->bounds(items, AbstractPObject::Covered));
    }
    return taken;
}

} // namespace

// Returns the object slot of the table, or -1 when the text is blank, the table comes out empty or
// the item cannot be added. The fit's itemId is read but not set here, so a caller that wants the
// next call to rewrite the same table has to store the result there.
int Plot::makeFitResultsTable(const PlotSettings &s, ColumnCurveFit &fit, const LabelFormat &numberFormat,
                              int variable)
{
    const FitResultsTextSource source = g_fitResultsText ? g_fitResultsText : builtInFitResultsText;
    const QString text = source(fit, generalFits, numberFormat, s.fitOptionShowsRSquared());

    TableObject *existing = nullptr;
    // The stored slot may be unused or hold another kind of object. In both cases existing stays
    // null and a new table is made rather than the wrong object overwritten.
    if (items.isObjectSlotUsed(fit.itemId)) {
        AbstractPObject *o = items.objects.at(fit.itemId).object();
        if (o && o->kind == AbstractPObject::Table)
            existing = static_cast<TableObject *>(o);
    }
    // A text of blank lines shows nothing either.
    if (text.trimmed().isEmpty())
        return -1;
    // A table that is rewritten takes its defaults from itself, and only a new one takes them from
    // the settings and the variable.
    const ZPTableDefaults defaults =
        existing ? FitResultsTable::defaultsOf(existing->table) : FitResultsTable::buildDefaults(s, variable);
    ZPTable table = makeTableFromText(text, defaults, false);
    if (table.isEmpty())
        return -1;
    // Set ahead of the two routes, so a rewritten table carries the link just as a new one does.
    table.setLinkedToFit(true);
    const TableLabelOptions labelOptions = tableLabelOptionsOf(s.labelOptions);

    if (existing) {
        // Both the old and the new extent have to be updated, as the new text can make the table
        // larger or smaller.
        items.updateObjectArea(fit.itemId);
        existing->table = table;
        existing->computeTableLayout(labelOptions, kTableResolution, kTableTextScale);
        items.updateObjectArea(fit.itemId);
        markWindowModified(true);
        return fit.itemId;
    }
    TableObject object(QPointF(), table, ObjectAttributes());
    // The layout has to come first, because the search for a place needs the size of the table's
    // bounds.
    object.computeTableLayout(labelOptions, kTableResolution, kTableTextScale);
    // The count and the obstacles are taken before the table joins the items, so it is not counted
    // and does not stand in its own way.
    const int shown = FitResultItems(items).countLinkedTables();
    const QPointF place = FitResultsTable::newTablePlace(s.axisFrameRectOnPage(), object.table.bounds.size(), shown,
                                                         resultsTableObstacles(items));
    object.position = mapPageToPlotPoint(place);
    const PlotObject holder(object.clone());
    const int entry = items.addObjectItem(holder, PlotItemList::kRoot, -1, -1, false);
    if (entry < 0)
        return -1;
    items.updateItemArea(entry);
    markWindowModified(true);
    // The add answers with an order entry, but a fit refers to its table by object slot. If entry
    // 12 holds slot 5, the result is 5.
    return items.order.at(entry).itemIndex;
}

void Plot::removeFitResultItem(int fitKind, int item)
{
    FitResultItems fits(items);
    // The kind of fit decides which list the item number belongs to, and the window is marked
    // modified only if something was really removed.
    const bool removed = showsFitAsTable(fitKind) ? fits.removeFitTable(PlotItemList::kRoot, item)
                                                  : fits.removeEquationLabel(item);
    if (removed)
        markWindowModified(true);
}

void Plot::removeFitTable(int group, int objectIndex)
{
    FitResultItems(items).removeFitTable(group, objectIndex);
}

namespace {

// Calls f on every fit record of the columns of the selection, until f
// answers true.
template <class F>
void forEachSelectedColumnFit(const PlotDataSelection &selection, F f)
{
    // Selection entries without a sheet and columns without fits are passed over. An answer of
    // true ends the whole walk, not just the current column.
    for (int e = 0; e < selection.count(); ++e) {
        const Worksheet *sheet = selection.sheetOf(e);
        if (!sheet)
            continue;
        const PlotDataSelectionEntry &entry = selection.entries[e];
        for (int k = 0; k < entry.usedColumns(); ++k) {
            QVector<ColumnCurveFit> *fits = sheet->columnFitResults(entry.columns[k]);
            if (!fits)
                continue;
            for (ColumnCurveFit &fit : *fits) {
                if (f(fit))
                    return;
            }
        }
    }
}

} // namespace

void Plot::clearFitResultsOfCode(int fitCode)
{
    // A code of -1 matches every kind. The function answers false throughout, so all matching fits
    // in the selection are cleared and not only the first.
    forEachSelectedColumnFit(dataSelection, [fitCode](ColumnCurveFit &fit) {
        if (fitCode == -1 || fit.kind == fitCode)
            fit.clearResults();
        return false;
    });
}

void Plot::detachFitResultItem(int item, bool isTable)
{
    forEachSelectedColumnFit(dataSelection, [item, isTable](ColumnCurveFit &fit) {
        // Labels and objects are numbered separately, so slot 3 can be a label and a table at
        // once. Comparing the kind of item as well keeps the removal of one from detaching a fit
        // that owns the other.
        if (fit.itemId != item || showsFitAsTable(fit.kind) != isTable)
            return false;
        // The walk stops at the first match, so one fit at most is detached by a call.
        fit.itemId = -1;
        return true;
    });
}
