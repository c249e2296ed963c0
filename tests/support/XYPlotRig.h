#pragma once

#include "axes/PlotRebuildWork.h"
#include "objects/GroupObject.h"
#include "plot/DisplayBytes.h"
#include "plot/DisplayCommandCursor.h"
#include "plot/PlotItemList.h"
#include "plot/PlotTypes.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/XYPlotBuilder.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/QuietRebuildHost.h"

#include <QStringList>
#include <QVector>

#include <cmath>

// A plot as plain records on a 600 x 600 point page: internal scale 10 and
// the axes frame (1200, 1200, 4000, 4000). Both axes run 0..100 in the data
// extents, so a value v maps to x = 1200 + 40 v and y = 5200 - 40 v. Its
// item lists hold a main group, so that builders can add labels.
struct XYPlotRig
{
    struct Host : QuietRebuildHost
    {
        explicit Host(XYPlotRig &r) : rig(r) {}
        PlotSettings &settings() override { return rig.settings; }
        PlotDataSelection &selection() override { return rig.selection; }
        PlotItemList &items() override { return rig.items; }
        PlotRebuildState &state() override { return rig.state; }
        XYPlotRig &rig;
    };

    explicit XYPlotRig(int type, int rows = 12, int columns = 3) : data(columns, rows)
    {
        settings.plotType = type;
        settings.dimensions.pageRect = QRectF(0, 0, 600, 600);
        settings.dimensions.innerRect = settings.dimensions.pageRect;
        settings.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
        for (ALimits *l : {&work.extents.x, &work.extents.y, &work.extents.x2, &work.extents.y2}) {
            l->minimum = 0;
            l->maximum = 100;
        }
        for (VariableSettings &v : settings.variables) {
            v.style.lineStyle = 8;
            v.xDropStyle = 8;
            v.yDropStyle = 8;
        }
        state.displayList.beginRecording(QRectF(0, 0, 6000, 6000));
        shell.add(WindowKind::Data, data->windowId(), data.window);
        mainGroup = items.addGroupItem(PlotItemList::kRoot, -1, GroupObject::MainGroup, -1);
    }
    // One entry: X in column 0, the variables in the given columns.
    void select(const QVector<int> &ys, const QVector<int> &flagged = {})
    {
        PlotDataSelectionEntry e(data->windowId());
        e.appendColumn(0);
        for (int c : ys)
            e.appendColumn(c, flagged.contains(c) ? 1 : 0);
        e.lastRow = data->worksheet()->rowCount() - 1;
        selection.entries.append(e);
        work.rowCounts[selection.count() - 1][0] = data->worksheet()->rowCount();
    }
    void set(int row, int column, double v) { data->worksheet()->setCellValue(row, column, v); }
    const Worksheet &sheet() const { return *data->worksheet(); }
    int build()
    {
        PlotBuildContext ctx(host, work);
        return XYPlotBuilder(ctx).build();
    }
    // The recorded commands that draw, as text.
    QStringList commands(bool onlyLines = true) const
    {
        QStringList out;
        const QByteArray &b = state.displayList.bytes();
        DisplayCommandCursor c(b.constData(), state.displayList.writePosition());
        while (c.next()) {
            const int op = c.opcode();
            const auto pt = [&] {
                const QPointF p = DisplayBytes::pointAt(c.operands());
                return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
            };
            if (op == int(DisplayOp::MoveTo))
                out << QStringLiteral("M %1").arg(pt());
            else if (op == int(DisplayOp::ClippedLineTo))
                out << QStringLiteral("L %1").arg(pt());
            else if (!onlyLines && op == int(DisplayOp::BeginGroup))
                out << QStringLiteral("begin");
            else if (!onlyLines && op == int(DisplayOp::EndGroup))
                out << QStringLiteral("end");
        }
        return out;
    }
    QVector<int> markedRows(int variable = 0) const
    {
        QVector<int> rows;
        for (const PlotMarkPoint &p : state.markPoints)
            if (p.variable == variable)
                rows << qRound((p.x - 1200) / 40);
        return rows;
    }

    FakeAppShell shell;
    DataWindowFixture data;
    PlotSettings settings;
    PlotDataSelection selection;
    PlotRebuildState state;
    PlotRebuildWork work{40};
    PlotItemList items{nullptr};
    Host host{*this};
    int mainGroup = -1;
};
