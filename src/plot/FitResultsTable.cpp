#include "plot/FitResultsTable.h"

#include "plot/PlotLabel.h"
#include "plot/PlotSettings.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

namespace {

// Space around a cell's text, page points.
constexpr double kCellPadding = 4;

// Cell alignments and the frame style of ZPTableCellStyle and
// ZPTableFrameStyle.
constexpr qint32 kRightAligned = 2, kCentred = 3, kDoubleFrame = 6;
// The line styles of a results table's rules: the top row's and the body's
// bottom and right edges differ.
constexpr qint32 kBaseBottomRule = 4, kBaseRightRule = 1;
constexpr qint32 kLeftColumnBottomRule = 2, kLeftColumnRightRule = 4;
constexpr qint32 kBodyBottomRule = 2, kBodyRightRule = 3;

const ZPTableCellStyle &styleAt(const ZPTableDefaults &d, int row, int column)
{
    if (row == 0)
        return column == 0 ? d.corner : d.topRow;
    return column == 0 ? d.leftColumn : d.body;
}

// The cell grid's size at 72 dpi: one pixel a point, so the measure does
// not depend on the screen. Stands in for the table model's own layout,
// which takes over the sizing of every table once it is there.
QRectF layOut(const ZPTable &t)
{
    QVector<double> widths(t.columns, 0), heights(t.rows, 0);
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.columns; ++c) {
            const ZPTable::Cell &cell = t.cells.at(r * t.columns + c);
            QFont font(cell.style.fontFamily);
            font.setPixelSize(std::max(1, int(cell.style.fontSize)));
            font.setBold(cell.style.styleBits & 1);
            font.setItalic(cell.style.styleBits & 2);
            const QFontMetricsF m(font);
            widths[c] = std::max(widths.at(c), m.horizontalAdvance(cell.text) + 2 * kCellPadding);
            heights[r] = std::max(heights.at(r), m.height() + kCellPadding);
        }
    }
    double w = 0, h = 0;
    for (double x : qAsConst(widths))
        w += x;
    for (double y : qAsConst(heights))
        h += y;
    return QRectF(0, 0, w, h);
}

} // namespace

ZPTableDefaults FitResultsTable::buildDefaults(const PlotSettings &s, int variable)
{
    const LAttributes text = s.labelKindAttributes.value(PlotLabel::FitEquation);
    qint32 colour = text.color;
    if (s.labelOptions.linkTextColor && variable >= 0 && variable < s.variables.size())
        colour = s.variables.at(variable).style.lineColor;

    ZPTableCellStyle base;
    if (!text.fontFamily.isEmpty())
        base.fontFamily = text.fontFamily;
    base.fontSize = text.pointSize;
    base.textColor = colour;
    base.alignment = kRightAligned;
    base.horizontalLineStyle = kBaseBottomRule;
    base.horizontalLineColor = colour;
    base.verticalLineStyle = kBaseRightRule;
    base.verticalLineColor = colour;

    ZPTableDefaults d;
    d.corner = base;
    d.corner.alignment = kCentred;
    d.topRow = base;
    d.leftColumn = base;
    d.leftColumn.horizontalLineStyle = kLeftColumnBottomRule;
    d.leftColumn.verticalLineStyle = kLeftColumnRightRule;
    d.body = base;
    d.body.horizontalLineStyle = kBodyBottomRule;
    d.body.verticalLineStyle = kBodyRightRule;
    d.frame.style = kDoubleFrame;
    d.frame.color = colour;
    return d;
}

// Stands in for the table model's defaults of an existing table until it
// derives them itself.
ZPTableDefaults FitResultsTable::defaultsOf(const ZPTable &t)
{
    ZPTableDefaults d;
    if (t.isEmpty())
        return d;
    const auto at = [&](int r, int c) {
        r = std::min(r, t.rows - 1);
        c = std::min(c, t.columns - 1);
        return t.cells.value(r * t.columns + c).style;
    };
    d.corner = at(0, 0);
    d.topRow = at(0, 1);
    d.leftColumn = at(1, 0);
    d.body = at(1, 1);
    d.frame.style = t.frameStyle;
    d.frame.color = t.frameColor;
    return d;
}

// Stands in for the table model's table-from-text until it lands: the same
// grid of tab-separated fields, cut to the largest table.
ZPTable FitResultsTable::fromText(const QString &text, const ZPTableDefaults &d)
{
    QVector<QStringList> lines;
    int columns = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.append(line.split(QLatin1Char('\t')));
        columns = std::max(columns, int(lines.constLast().size()));
    }
    while (!lines.isEmpty() && lines.constLast().join(QString()).trimmed().isEmpty())
        lines.removeLast();
    ZPTable t;
    if (lines.isEmpty())
        return t;
    t.rows = std::min(int(lines.size()), ZPTable::kMaxRows);
    t.columns = std::min(columns, ZPTable::kMaxColumns);
    t.frameStyle = d.frame.style;
    t.frameColor = d.frame.color;
    t.cells.resize(t.rows * t.columns);
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.columns; ++c) {
            ZPTable::Cell &cell = t.cells[r * t.columns + c];
            cell.style = styleAt(d, r, c);
            cell.text = lines.at(r).value(c);
        }
    }
    t.setLinkedToFit(true);
    t.bounds = layOut(t);
    return t;
}

QPointF FitResultsTable::newTablePlace(const QRectF &frame, const QSizeF &size, int tablesShown)
{
    return QPointF(frame.center().x() - size.width() / 2, frame.top() + kTableStep * tablesShown);
}
