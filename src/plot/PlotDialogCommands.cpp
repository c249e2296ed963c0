// The plot's dialog commands: the dialog works on a copy of the settings
// (or of one record of them) and reports a change code; on accept the
// command stores the copy, makes the settings the defaults of new plots and
// rebuilds as each command's rule says.

#include "plot/Plot.h"

#include "core/AppRecord.h"
#include "core/AppShell.h"
#include "plot/AxisNumbering.h"
#include "plot/PlotPageGeometry.h"
#include "plot/PlotTypes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRoot = PlotItemList::kRoot;
constexpr double kHundredthsPerPoint = 100.0 / 72.0;
// Set Plot Size's three switches last for the program run.
PlotSizeFields s_sizeSwitches;

PlotRebuildFlags fitsIf(bool on)
{
    return on ? PlotRebuildFlags(PlotRebuildFlag::RecalcFits) : PlotRebuildFlags();
}

bool runDialog(PlotDialogKind kind, Plot &plot, PlotDialogAnswer &answer, int page = 0, bool dateFormat = false)
{
    PlotDialogRequest request;
    request.kind = kind;
    request.plot = &plot;
    request.page = page;
    request.plotType = plot.settings.plotType;
    request.dateFormat = dateFormat;
    return PlotDialogPrompt::run(request, answer);
}

// The settings dialogs: the dialog edits a copy of the settings, which on
// accept replaces them and becomes the defaults of new plots.
bool runSettingsDialog(PlotDialogKind kind, Plot &plot, PlotDialogAnswer &answer, int page = 0)
{
    answer.settings = plot.settings;
    if (!runDialog(kind, plot, answer, page))
        return false;
    plot.settings = answer.settings;
    plot.rememberSettingsAsDefaults();
    return true;
}

bool finitePositive(double v)
{
    return std::isfinite(v) && v > 0;
}

// A side of 0 ("auto") follows the other side in the current proportion;
// without a proportion to follow (a side of the current size 0 or not
// finite) it keeps the current size rather than dividing by zero.
QSizeF autoSized(const QSizeF &asked, const QSizeF &current)
{
    double w = asked.width(), h = asked.height();
    const double wide = current.height() != 0 ? current.width() / current.height() : 0.0;
    const bool proportion = std::isfinite(wide) && wide != 0;
    if (w == 0)
        w = proportion ? h * wide : current.width();
    if (h == 0)
        h = proportion ? w / wide : current.height();
    return QSizeF(w, h);
}

// The label takes the colour of its kind's attributes: while the text
// colour is linked to the variables, legend entries and fit equations keep
// theirs and value labels take it only in Pie plots.
bool takesKindColour(const PlotSettings &s, int kind)
{
    if (!s.labelOptions.linkTextColor)
        return true;
    if (kind == PlotLabel::LegendEntry || kind == PlotLabel::FitEquation || kind == PlotLabel::Y2LegendEntry)
        return false;
    return kind != PlotLabel::ValueLabel || s.plotType == PlotType::Pie;
}

void applyTextOptions(PlotLabel &l, const LAttributes &a, int mask, bool colour)
{
    const int kind = l.kind;
    if (mask == 127) {
        const qint16 oldColour = l.text.runCount() > 0 ? l.text.styleRunAt(0).color : qint16(a.color);
        l.applyAttributes(a, 0);
        if (!colour)
            l.setTextColor(oldColour);
        if (kind == PlotLabel::FreeText) {
            l.alignment = a.alignment;
        } else if (kind != PlotLabel::ValueLabel) {
            l.rotation = a.rotation;
            l.alignment = a.alignment;
        }
        return;
    }
    if (mask & 0x1)
        l.setAttribute(3, a);
    if (mask & 0x2)
        l.setAttribute(4, a);
    if (mask & 0x4)
        l.setAttribute(5, a);
    if ((mask & 0x8) && colour)
        l.setAttribute(6, a);
    if ((mask & 0x10) && kind != PlotLabel::ValueLabel)
        l.setAttribute(2, a);
    if ((mask & 0x20) && kind != PlotLabel::FreeText && kind != PlotLabel::ValueLabel)
        l.setAttribute(1, a);
    if (mask & 0x40)
        l.setAttribute(7, a);
}

} // namespace

void Plot::axisOptionsCommand(int axis)
{
    PlotDialogAnswer answer;
    answer.changeCode = 0;
    // The dialog writes the settings itself (OK, Preview, Cancel after a
    // Preview) and leaves what the plot must do in the change code.
    if (runDialog(PlotDialogKind::AxisOptions, *this, answer, AxisNumbering::tabOfAxisId(axis))) {
        rememberSettingsAsDefaults();
        markWindowModified(true);
    }
    if (answer.changeCode > 0 && !dataSelection.isEmpty())
        emit rebuildThePlot(0, fitsIf(answer.changeCode == 2));
}

void Plot::previewSettingsRebuild(bool recalcFits)
{
    emit rebuildThePlot(0, fitsIf(recalcFits));
}

void Plot::errorBarsCommand()
{
    PlotDialogAnswer answer;
    if (!runSettingsDialog(PlotDialogKind::ErrorBars, *this, answer))
        return;
    emit rebuildThePlot(0);
}

// The dialog edits the plot's own settings, so that Preview can rebuild the
// plot as it goes; a Cancel after a Preview puts the options back and still
// reports a change code, so the plot is rebuilt accepted or not.
void Plot::plotOptionsCommand()
{
    PlotDialogAnswer answer;
    answer.changeCode = -1;
    if (runDialog(PlotDialogKind::PlotOptions, *this, answer))
        rememberSettingsAsDefaults();
    const int code = answer.changeCode;
    if (code > 0 && !dataSelection.isEmpty())
        emit rebuildThePlot(code == 3 ? 4 : 0, fitsIf(code == 2 || code == 3));
}

// The dialog can preview on the plot, and Cancel after a preview puts the
// settings back: its change code asks for a rebuild after either button.
void Plot::variableSettingsCommand(int variable)
{
    PlotDialogAnswer answer;
    answer.settings = settings;
    if (runDialog(PlotDialogKind::VariableSettings, *this, answer, variable)) {
        settings = answer.settings;
        rememberSettingsAsDefaults();
        markWindowModified(true);
    }
    if (answer.changeCode > 0 && !dataSelection.isEmpty())
        emit rebuildThePlot(2);
}

void Plot::textOptionsCommand()
{
    PlotDialogAnswer answer;
    if (!runSettingsDialog(PlotDialogKind::TextOptions, *this, answer))
        return;
    bool changed = false;
    const int kinds = settings.labelKindAttributes.size();
    for (int e = 1; e < items.order.size(); ++e) {
        const PListObject &entry = items.order.at(e);
        if (entry.isFree() || !entry.isLabel() || !items.isLabelSlotUsed(entry.itemIndex))
            continue;
        PlotLabel &l = items.labels[entry.itemIndex];
        const int mask = l.kind >= 0 && l.kind < kinds ? answer.textMasks.value(l.kind) : 0;
        if (mask == 0)
            continue;
        applyTextOptions(l, settings.labelKindAttributes.at(l.kind), mask, takesKindColour(settings, l.kind));
        changed = true;
    }
    if (answer.textMode == 1 || changed)
        items.recalcGroupFrames(kRoot);
    if (answer.textMode == 2)
        emit rebuildThePlot(2, PlotRebuildFlag::RecalcFits);
    redrawPage();
}

void Plot::equationFormatCommand()
{
    PlotDialogAnswer answer;
    answer.format = settings.fitResultFormat;
    if (!runDialog(PlotDialogKind::EquationFormat, *this, answer))
        return;
    settings.fitResultFormat = answer.format;
    rememberSettingsAsDefaults();
    emit rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
}

void Plot::valueLabelFormatCommand()
{
    PlotDialogAnswer answer;
    answer.format = settings.valueLabelFormat;
    answer.format.setUsesTimeCode(false);
    short code = 0;
    bool usesTimeCode = false;
    const bool dates = dateColumnFormatForAxis(1, code, usesTimeCode);
    if (dates && usesTimeCode)
        answer.format.setUsesTimeCode(true);
    if (!runDialog(PlotDialogKind::ValueLabelFormat, *this, answer, 0, dates))
        return;
    settings.valueLabelFormat = answer.format;
    rememberSettingsAsDefaults();
    emit rebuildThePlot(0);
}

PlotDimensions Plot::plotSizeDimensions(const PlotSettings &source, const PlotSizeFields &f)
{
    PlotSettings s = source;
    PlotDimensions &d = s.dimensions;
    const bool square = s.plotType == PlotType::Pie || s.plotType == PlotType::Polar;
    if (f.changeFrameSize) {
        const QRectF page = d.pageRect;
        const QSizeF size = autoSized(f.frameSize, page.size());
        const double w = size.width(), h = size.height();
        if (finitePositive(w) && finitePositive(h))
            d = PlotPageGeometry::resizedDimensions(d, s.plotType, QRectF(0, 0, w, h), page);
    }
    if (f.changeAxisSize) {
        const QRectF frame = s.axisFrameRectOnPage();
        const QRectF inner = d.innerRect;
        const QSizeF size = autoSized(f.axisSize, inner.size());
        double w = size.width(), h = size.height();
        if (finitePositive(w) && finitePositive(h) && finitePositive(frame.width()) && finitePositive(frame.height())) {
            w = std::max(w, 30.0);
            h = std::max(h, 30.0);
            if (square)
                w = h;
            const double sx = w / frame.width(), sy = h / frame.height();
            if (f.changeFrameSize) {
                // The inner rectangle scaled about the frame, which then
                // keeps its top-left.
                d.innerRect = QRectF(frame.left() + (inner.left() - frame.left()) * sx,
                                     frame.top() + (inner.top() - frame.top()) * sy, inner.width() * sx,
                                     inner.height() * sy);
                const QRectF moved = s.axisFrameRectOnPage();
                d.innerRect.translate(frame.topLeft() - moved.topLeft());
            } else {
                const QRectF page = d.pageRect;
                d = PlotPageGeometry::resizedDimensions(
                    d, s.plotType, QRectF(0, 0, page.width() * sx, page.height() * sy), page);
            }
        }
    }
    if (f.changeOrigin) {
        const QRectF frame = s.axisFrameRectOnPage();
        const QPointF target = d.pageRect.topLeft() + f.origin;
        if (std::isfinite(target.x()) && std::isfinite(target.y()) && frame.isValid())
            d.innerRect.translate(target - frame.topLeft());
    }
    return d;
}

void Plot::plotSizeCommand()
{
    PlotDialogAnswer answer;
    const QRectF frame = settings.axisFrameRectOnPage();
    const QRectF page = settings.dimensions.pageRect;
    answer.sizes = s_sizeSwitches;
    answer.sizes.origin = (frame.topLeft() - page.topLeft()) * kHundredthsPerPoint;
    answer.sizes.axisSize = frame.size() * kHundredthsPerPoint;
    answer.sizes.frameSize = page.size() * kHundredthsPerPoint;
    AppShell *shell = appShell();
    const int orientation = shell ? shell->plotPageSetup().orientation() : 0;
    answer.sizes.orientation = orientation;
    if (!runDialog(PlotDialogKind::PlotSize, *this, answer))
        return;
    // The dialog may have turned the page every plot is printed on.
    const bool turned = answer.sizes.orientation != orientation;
    s_sizeSwitches.changeOrigin = answer.sizes.changeOrigin;
    s_sizeSwitches.changeAxisSize = answer.sizes.changeAxisSize;
    s_sizeSwitches.changeFrameSize = answer.sizes.changeFrameSize;
    PlotSizeFields points = answer.sizes;
    points.origin /= kHundredthsPerPoint;
    points.axisSize /= kHundredthsPerPoint;
    points.frameSize /= kHundredthsPerPoint;
    const PlotDimensions sized = plotSizeDimensions(settings, points);
    if (sized != settings.dimensions) {
        // One undo step from the old sizes to the new.
        editRecorder().pushSetPlotSize(settings.dimensions, sized);
        markWindowModified(true);
        emit rebuildThePlot(0);
    }
    if (turned && shell)
        shell->announcePlotUpdate();
}

void Plot::saveLayoutCommand()
{
    PlotDialogAnswer answer;
    if (!runDialog(PlotDialogKind::SaveLayout, *this, answer))
        return;
    const int entry = std::clamp(int(settings.plotType) - 1, 0, PlotSettings::MaxPlotType - 1);
    PlotFrameDefaults &table = AppRecord<PlotFrameDefaults>::get();
    // A table short of the type (the process's own, in a test of the
    // libraries) is completed with the built-in layouts first.
    while (table.size() <= entry)
        table.append(defaultFrameGeometry(table.size() + 1));
    table[entry] = answer.frameGeometry;
    frameGeometry = answer.frameGeometry;
    if (AppShell *shell = appShell())
        shell->setStyleModified(true);
    // The plot itself takes the built-in layout again, as a new plot would;
    // the column link lists are kept.
    if (answer.resetDefaults)
        emit rebuildThePlot(1, PlotRebuildFlag::RecalcFits, PlotRebuildScriptFlag::KeepColumnLinkLists);
}

void Plot::rulersAndGridsCommand()
{
    PlotDialogAnswer answer;
    answer.showRulers = showRulers;
    answer.showGrid = showGrid;
    if (!runDialog(PlotDialogKind::RulersAndGrids, *this, answer))
        return;
    setShowGrid(answer.showGrid);
    setShowRulers(answer.showRulers);
    rememberSettingsAsDefaults();
    redrawPage();
}
