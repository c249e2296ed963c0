// The identify tool: the read-out of the data values under the pointer,
// the identify point an Alt-release adds and the values a Shift-release
// copies to the clipboard.

#include "plot/Plot.h"

#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/StreamFormatInfo.h"
#include "core/TextHelpers.h"
#include "core/TextSyntaxChars.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "objects/LineObject.h"
#include "plot/IdentifyCopyState.h"
#include "plot/LabelFormatting.h"
#include "plot/PlotIdentifyReadout.h"
#include "plot/PlotTypes.h"
#include "plot/PlotUndoStep.h"

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cmath>

namespace {

using namespace PlotType;

constexpr int kBlankText = 34;
constexpr int kAddIdentifyPointText = 555;
constexpr int kXHeader = 666;
constexpr int kX2Header = 668;
constexpr int kYHeader = 669;
constexpr int kY2Header = 671;
constexpr int kRHeader = 673;
constexpr int kThetaHeader = 674;
constexpr int kValueHeader = 678;
constexpr int kPercentHeader = 713;
constexpr int kPercentSign = 716;
// Value kinds of formatWithLabelFormat.
constexpr int kDateValue = 2;
constexpr int kDoubleValue = 3;
// The read-out's digits.
constexpr int kReadoutDigits = 7;
// The identify point: the leader line's length and the label's offset, in
// page points.
constexpr double kLeaderLength = 20;
constexpr double kLabelOffset = 25;

// Which values a plot type shows, and how its second values are mapped.
struct IdentifyLayout
{
    bool x = false;
    bool y = true;
    bool x2 = false;
    bool y2 = false;
    // The second values through their own axes, else through the links.
    bool x2OwnAxis = false;
    bool y2OwnAxis = false;
    bool categoryText = false;
    bool polarRadiusAngle = false;
    bool pie = false;
};

IdentifyLayout layoutOf(const PlotSettings &s)
{
    IdentifyLayout l;
    const int t = s.plotType;
    const bool xLinked = s.axes.xLink.linkMode == ALink::CustomTicksAndLabels;
    const bool yLinked = s.axes.yLink.linkMode == ALink::CustomTicksAndLabels;
    switch (t) {
    case Line: case Scatter: case Histogram: case HighLow: case Step: case Function: case Fill: case Bubble:
        l.x = true;
        l.x2 = xLinked;
        l.y2 = yLinked;
        l.categoryText = true;
        break;
    case Probability: case XYProbability: case Polar:
        l.x = true;
        l.categoryText = true;
        break;
    case DoubleY:
        l.x = true;
        l.x2 = xLinked;
        l.y2 = l.y2OwnAxis = true;
        l.categoryText = true;
        break;
    case DoubleX:
        l.x = true;
        l.x2 = l.x2OwnAxis = true;
        l.y2 = yLinked;
        l.categoryText = true;
        break;
    case DoubleXY:
        l.x = true;
        l.x2 = l.x2OwnAxis = true;
        l.y2 = l.y2OwnAxis = true;
        l.categoryText = true;
        break;
    case Box: case Column: case Percentile: case HorizontalBar: case Dot: case SummaryColumn:
    case FloatingColumn: case FloatingBar:
        l.y2 = yLinked;
        break;
    case DoubleYColumn: case DoubleYBar:
        l.y2 = l.y2OwnAxis = true;
        break;
    default:
        break;
    }
    if (t == Polar && s.generalOptions.polarDataType == GeneralPlotOptions::RadiusAnglePolarData)
        l.polarRadiusAngle = true;
    l.pie = t == Pie;
    return l;
}

DataValueFlags y2Flags(const PlotSettings &s, const IdentifyLayout &l)
{
    DataValueFlags f = DataValueFlag::Clamp;
    if (l.y2OwnAxis) {
        f |= DataValueFlag::UseY2;
        if (s.plotType == DoubleXY)
            f |= DataValueFlag::UseX2;
    } else {
        f |= DataValueFlag::ApplyYLink;
    }
    return f;
}

DataValueFlags x2Flags(const PlotSettings &s, const IdentifyLayout &l)
{
    DataValueFlags f = DataValueFlag::Clamp;
    if (l.x2OwnAxis) {
        f |= DataValueFlag::UseX2;
        if (s.plotType == DoubleXY)
            f |= DataValueFlag::UseY2;
    } else {
        f |= DataValueFlag::ApplyXLink;
    }
    return f;
}

// How a value is written: the read-out's form, or the identify text's
// label and clipboard forms.
enum class TextForm { Readout, Label, Clipboard };

} // namespace

PlotIdentifyReadout::Fields Plot::identifyFields() const
{
    const IdentifyLayout l = layoutOf(settings);
    PlotIdentifyReadout::Fields f;
    if (l.polarRadiusAngle)
        return PlotIdentifyReadout::RField | PlotIdentifyReadout::ThetaField;
    if (l.pie)
        return settings.generalOptions.showPieValues ? PlotIdentifyReadout::ValueField
                                                     : PlotIdentifyReadout::PercentField;
    f.setFlag(PlotIdentifyReadout::XField, l.x);
    f.setFlag(PlotIdentifyReadout::YField, l.y);
    f.setFlag(PlotIdentifyReadout::X2Field, l.x2);
    f.setFlag(PlotIdentifyReadout::Y2Field, l.y2);
    return f;
}

QString Plot::categoryTextAt(double x, int group) const
{
    const PlotDataSelection &sel = dataSelection;
    for (int i = 0; i < sel.count(); ++i) {
        if (sel.isSecondXGroup(i) != (group == 1))
            continue;
        const Worksheet *w = sel.sheetOf(i);
        if (!w || w->columnCount() < 1)
            continue;
        const int c = PlotDataSelection::clampColumn(sel.entries[i].columns[0], w->columnCount());
        const DataColumnPtr column = w->column(c);
        if (!column || column->type() != AbstractDataColumn::TextType)
            continue;
        // Checked as a double first: a huge or non-finite x names no row.
        const double row = std::trunc(x - 0.5);
        if (!(row >= 0 && row < double(w->rowCount())))
            return QString();
        const int r = int(row);
        if (r >= column->rowCount() || !column->hasValue(r) || column->isMasked(r))
            return QString();
        return column->text(r);
    }
    return QString();
}

// The text of one value by its axis's format (axis: 0 X, 1 Y, 2 Y2, 3 X2),
// as a date when the date axis shows a date/time column.
static QString valueText(const Plot &plot, double value, int formatAxis, int dateAxis, TextForm form)
{
    const AxisOptions &a = plot.settings.axes;
    const Axis &axis = formatAxis == 0 ? a.xAxis : formatAxis == 1 ? a.yAxis : formatAxis == 2 ? a.y2Axis : a.x2Axis;
    LabelFormat f = axis.labelFormat;
    short code = 0;
    bool times = false;
    const bool date = plot.dateColumnFormatForAxis(dateAxis, code, times);
    if (date)
        f.setUsesTimeCode(times);
    const int kind = date ? kDateValue : kDoubleValue;
    switch (form) {
    case TextForm::Readout:
        f.digits = kReadoutDigits;
        return formatWithLabelFormat(value, f, kind, true, !f.showTrailingZeros(), true);
    case TextForm::Clipboard:
        f.digits = qint16(f.digits + 1);
        return formatWithLabelFormat(value, f, kind, true, !f.showTrailingZeros(), true);
    case TextForm::Label: {
        f.digits = qint16(f.digits + 1);
        QString text = formatWithLabelFormat(value, f, kind, true, false, false);
        finishAxisLabelText(text, f, kind, false);
        return text;
    }
    }
    return QString();
}

void Plot::showIdentifyValues(const QPointF &pagePoint)
{
    PlotIdentifyReadout *readout = identifyReadout.data();
    if (!readout)
        return;
    const PlotSettings &s = settings;
    const IdentifyLayout l = layoutOf(s);
    const bool inside = s.axisFrameRectOnPage().contains(pagePoint);
    const QString blank = appText(kBlankText);
    const bool xText = dataSelection.hasTextXColumn(0);
    const bool x2Text = dataSelection.hasTextXColumn(1);

    double x = 0, y = 0;
    const int kind = inside ? pageToDataValues(s, pagePoint, x, y, DataValueFlag::Clamp) : DataValueKind::NoValue;
    const bool mainOk = kind != DataValueKind::NoValue;

    auto text = [&](bool ok, double v, int formatAxis, int dateAxis) {
        return ok ? valueText(*this, v, formatAxis, dateAxis, TextForm::Readout) : blank;
    };

    QString yText = text(mainOk, y, 1, 1);
    if (l.polarRadiusAngle) {
        readout->setFieldText(PlotIdentifyReadout::RField, yText, false);
        readout->setFieldText(PlotIdentifyReadout::ThetaField, text(mainOk && kind == DataValueKind::XAndY, x, 0, 0),
                              false);
    } else if (l.pie) {
        readout->setFieldText(s.generalOptions.showPieValues ? PlotIdentifyReadout::ValueField
                                                             : PlotIdentifyReadout::PercentField,
                              yText, false);
    } else {
        readout->setFieldText(PlotIdentifyReadout::YField, yText, false);
        if (l.x) {
            QString xs = blank;
            if (mainOk && kind == DataValueKind::XAndY)
                xs = xText && l.categoryText ? categoryTextAt(x, 0) : text(true, x, 0, 0);
            readout->setFieldText(PlotIdentifyReadout::XField, xs, false);
        }
    }
    if (l.x2 && !l.polarRadiusAngle) {
        double x2 = 0, unused = 0;
        const bool ok = inside && pageToDataValues(s, pagePoint, x2, unused, x2Flags(s, l)) == DataValueKind::XAndY;
        QString t = blank;
        if (ok) {
            if (l.x2OwnAxis && x2Text)
                t = categoryTextAt(x2, 1);
            else
                t = valueText(*this, x2, 3, l.x2OwnAxis ? 3 : 0, TextForm::Readout);
        }
        readout->setFieldText(PlotIdentifyReadout::X2Field, t, false);
    }
    if (l.y2 && !l.polarRadiusAngle) {
        double unused = 0, y2 = 0;
        const int k2 = inside ? pageToDataValues(s, pagePoint, unused, y2, y2Flags(s, l)) : DataValueKind::NoValue;
        readout->setFieldText(PlotIdentifyReadout::Y2Field,
                              text(k2 != DataValueKind::NoValue, y2, 2, l.y2OwnAxis ? 2 : 1), false);
    }
    readout->adjustToContents();
}

QString Plot::identifyText(const QPointF &pagePoint, bool labelForm) const
{
    const PlotSettings &s = settings;
    const IdentifyLayout l = layoutOf(s);
    const TextForm form = labelForm ? TextForm::Label : TextForm::Clipboard;
    const TextSyntaxChars &chars = *textSyntaxChars();
    const QString separator = labelForm ? QString(chars.groupSeparator) + chars.space : QString(chars.tab);
    double x = 0, y = 0;
    const int kind = pageToDataValues(s, pagePoint, x, y, DataValueFlag::Clamp);

    auto secondY = [&](QString &out) {
        if (!l.y2)
            return true;
        double unused = 0, y2 = 0;
        if (pageToDataValues(s, pagePoint, unused, y2, y2Flags(s, l)) == DataValueKind::NoValue)
            return false;
        out += separator + valueText(*this, y2, 2, l.y2OwnAxis ? 2 : 1, form);
        return true;
    };

    switch (kind) {
    case DataValueKind::XAndY: {
        QString out;
        if (dataSelection.hasTextXColumn(0) && l.categoryText) {
            out = categoryTextAt(x, 0);
            if (!out.isEmpty())
                out += separator;
        } else {
            out = valueText(*this, x, 0, 0, form) + separator;
        }
        out += valueText(*this, y, 1, 1, form);
        if (l.x2) {
            double x2 = 0, unused = 0;
            if (pageToDataValues(s, pagePoint, x2, unused, x2Flags(s, l)) != DataValueKind::XAndY)
                return QString();
            if (l.x2OwnAxis && dataSelection.hasTextXColumn(1))
                out += separator + categoryTextAt(x2, 1);
            else
                out += separator + valueText(*this, x2, 3, l.x2OwnAxis ? 3 : 0, form);
        }
        if (!secondY(out))
            return QString();
        return out;
    }
    case DataValueKind::StackedY:
        return valueText(*this, y, 1, 1, form);
    case DataValueKind::PieWedge: {
        QString out = valueText(*this, y, 0, 0, form);
        if (labelForm && !s.generalOptions.showPieValues)
            out += appText(kPercentSign);
        return out;
    }
    case DataValueKind::CategoryY: {
        QString out = valueText(*this, y, 1, 1, form);
        if (!secondY(out))
            return QString();
        return out;
    }
    default:
        return QString();
    }
}

void Plot::identifyToolMouse(const QPointF &pagePoint, const PlotDragGeometry::Keys &keys, bool configure, bool act)
{
    if (configure && identifyReadout) {
        identifyReadout->receiveSetVisible(false);
        identifyReadout->setFieldsShown(identifyFields());
    }
    showIdentifyValues(pagePoint);
    if (!act)
        return;
    if (settings.plotType == Text || settings.notYetCalculated || !settings.axisFrameRectOnPage().contains(pagePoint))
        return;
    if (keys.alt)
        addIdentifyPoint(pagePoint);
    if (keys.shift)
        copyIdentifyValues(pagePoint, keys.control);
}

bool Plot::addIdentifyPoint(const QPointF &pagePoint)
{
    const QString text = identifyText(pagePoint, true);
    if (text.isEmpty())
        return false;
    PlotEditRecorder &recorder = editRecorder();
    PlotUndoStep step(recorder, kAddIdentifyPointText);
    if (settings.plotType != Pie) {
        ArrowHeadSpec arrow;
        if (!settings.arrowHeads.isEmpty())
            arrow = settings.arrowHeads.at(std::clamp(int(arrowStyle), 0, int(settings.arrowHeads.size()) - 1));
        const QLineF line(mapPageToPlotPoint(pagePoint), mapPageToPlotPoint(pagePoint + QPointF(kLeaderLength, 0)));
        recorder.pushAddObject(PlotObject(new LineObject(arrow, line, drawingAttributes)), PlotItemList::kRoot, -1,
                               false, false);
    }
    LAttributes look;
    if (!settings.labelKindAttributes.isEmpty())
        look = settings.labelKindAttributes.first();
    PlotLabel label;
    label.reset();
    label.kind = PlotLabel::FreeText;
    label.setText(text);
    label.applyAttributes(look, 2);
    // A third of the font size, truncated as a whole number of points.
    label.position = mapPageToPlotPoint(pagePoint + QPointF(kLabelOffset, double(look.pointSize / 3)));
    recorder.pushAddLabel(label, PlotItemList::kRoot, -1, false, false);
    step.end();
    return true;
}

QString Plot::identifyClipboardHeader() const
{
    const IdentifyLayout l = layoutOf(settings);
    QString header;
    if (l.x)
        header += appText(l.polarRadiusAngle ? kThetaHeader : kXHeader) + QLatin1Char('\t');
    if (l.polarRadiusAngle)
        header += appText(kRHeader);
    else if (l.pie)
        header += appText(settings.generalOptions.showPieValues ? kValueHeader : kPercentHeader);
    else
        header += appText(kYHeader);
    if (l.x2)
        header += QLatin1Char('\t') + appText(kX2Header);
    if (l.y2)
        header += QLatin1Char('\t') + appText(kY2Header);
    return header + QLatin1Char('\n');
}

QMimeData *Plot::identifyCopyMimeData(const QPointF &pagePoint, bool control, const QMimeData *current) const
{
    const QString mime = StreamFormatInfo().pointIdentifyMime;
    IdentifyCopyState &state = AppRecord<IdentifyCopyState>::get();
    bool append = false;
    if (current && current->hasFormat(mime)) {
        QByteArray bytes = current->data(mime);
        QDataStream in(&bytes, QIODevice::ReadOnly);
        qint32 number = -1;
        in >> number;
        if (in.status() != QDataStream::Ok)
            number = -1;
        append = !state.identifyAppendBlocked && (number == ownerPlotWindowId || control);
    }
    // Values that map to nothing copy nothing, not a lone header.
    const QString line = identifyText(pagePoint, false);
    if (line.isEmpty())
        return nullptr;
    QString text;
    if (append) {
        QString old = current->text();
        if (!old.isEmpty()) {
            normalizeLineEnds(old);
            text = old + QLatin1Char('\n');
        }
    } else {
        text = identifyClipboardHeader();
    }
    text += line;
    toPlatformLineEnds(text);
    auto *data = new QMimeData;
    QByteArray record;
    {
        QDataStream out(&record, QIODevice::WriteOnly);
        out << qint32(ownerPlotWindowId);
    }
    data->setData(mime, record);
    data->setText(text);
    return data;
}

void Plot::copyIdentifyValues(const QPointF &pagePoint, bool control)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QClipboard *board = QGuiApplication::clipboard();
    QMimeData *data = identifyCopyMimeData(pagePoint, control, board->mimeData());
    if (!data)
        return;
    AppRecord<IdentifyCopyState>::get().identifyAppendBlocked = false;
    board->setMimeData(data);
}
