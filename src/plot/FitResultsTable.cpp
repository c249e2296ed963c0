#include "plot/FitResultsTable.h"

#include "plot/PlotLabel.h"
#include "plot/PlotSettings.h"

#include <QStringList>

#include <algorithm>

namespace {

// Cell alignments and the frame style of ZPTableCellStyle and
// ZPTableFrameStyle.
constexpr qint32 kRightAligned = 2, kCentred = 3, kDoubleFrame = 6;
// The line styles of a results table's rules: the top row's and the body's
// bottom and right edges differ.
constexpr qint32 kBaseBottomRule = 4, kBaseRightRule = 1;
constexpr qint32 kLeftColumnBottomRule = 2, kLeftColumnRightRule = 4;
constexpr qint32 kBodyBottomRule = 2, kBodyRightRule = 3;
constexpr qint32 kLinearCornerRightRule = 4;

} // namespace

ZPTableDefaults FitResultsTable::buildDefaults(const PlotSettings &s, int variable)
{
    const LAttributes text = s.labelKindAttributes.value(PlotLabel::FitEquation);
    qint32 colour = text.color;
    if (s.labelOptions.linkTextColor && variable >= 0 && variable < s.variables.size())
        colour = s.variables.at(variable).style.lineColor;
    return styledDefaults(text, colour, false);
}

ZPTableDefaults FitResultsTable::styledDefaults(const LAttributes &text, qint32 colour, bool linearCorner)
{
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
    if (linearCorner)
        d.corner.verticalLineStyle = kLinearCornerRightRule;
    else
        d.corner.alignment = kCentred;
    d.topRow = base;
    d.leftColumn = base;
    d.leftColumn.horizontalLineStyle = kLeftColumnBottomRule;
    d.leftColumn.verticalLineStyle = kLeftColumnRightRule;
    d.body = base;
    d.body.horizontalLineStyle = kBodyBottomRule;
    d.body.verticalLineStyle = kBodyRightRule;
    d.frame = ZPTableFrameStyle();
    d.frame.style = kDoubleFrame;
    d.frame.color = colour;
    return d;
}

ZPTableDefaults FitResultsTable::defaultsOf(const ZPTable &t)
{
    return t.isEmpty() ? ZPTableDefaults() : t.deriveDefaults();
}

// Stands in for the table exchange's table-from-text until it lands: the
// same grid of tab-separated fields, cut to the largest table.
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
    t.setSize(int(lines.size()), columns, true);
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c)
            t.cells[t.cellIndex(r, c)].text = lines.at(r).value(c);
    t.applyDefaults(d);
    t.setLinkedToFit(true);
    // Laid out at 72 dpi, one device unit a point, so the stored bounds do
    // not depend on the screen.
    t.computeLayout(TableLabelOptions(), 72, 1, nullptr);
    return t;
}

QPointF FitResultsTable::newTablePlace(const QRectF &frame, const QSizeF &size, int tablesShown)
{
    return QPointF(frame.center().x() - size.width() / 2, frame.top() + kTableStep * tablesShown);
}
