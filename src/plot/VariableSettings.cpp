/*
 * Keeps the drawing words of plotted variables: access by attribute code, comparison, streaming
 * and defaults. Reading and setting an attribute share one table of member pointers, while code 10
 * bypasses it because one value stands for two words. Streaming uses a pair of helpers that must
 * agree on the word order. The defaults are worked out from the variable's index alone, apart from
 * the marker size.
 */
#include "plot/VariableSettings.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "plot/DefaultVariableColor.h"
#include "plot/DefaultVariableMarker.h"

#include <QDataStream>

namespace {

using Word = qint16 VariableSettings::Style::*;

struct AttributeWord
{
    int code;
    Word word;
};

// Attribute codes of the tool palette and the plot's attribute slots.
// Code 10 (marker mode and number together) is handled on its own.
const AttributeWord kAttributeWords[] = {
    {1, &VariableSettings::Style::fillPattern},
    {2, &VariableSettings::Style::lineWidth},
    {3, &VariableSettings::Style::lineColor},
    {4, &VariableSettings::Style::fillColor},
    {5, &VariableSettings::Style::markerSize},
    {6, &VariableSettings::Style::lineStyle},
    {7, &VariableSettings::Style::markerType},
    {8, &VariableSettings::Style::markerSize},
    {9, &VariableSettings::Style::markerMode},
};

// Answers a null member pointer for a code outside the table, which both callers test before use.
// Codes 5 and 8 lead to the same word, so setting one changes what the other reads.
Word wordOfCode(int code)
{
    for (const AttributeWord &a : kAttributeWords) {
        if (a.code == code)
            return a.word;
    }
    return nullptr;
}

constexpr int MarkerCountCode = 10;

// The line styles cycle over 0..7, 9 and 10: style 8 draws no line.
qint16 defaultLineStyle(int variable)
{
    // The remainder is 0 to 9, and 8 and 9 move up by one: variable 7 gets style 7, variable 8
    // gets 9, variable 9 gets 10 and variable 10 starts again at 0.
    const int s = variable % 10;
    return qint16(s < 8 ? s : s + 1);
}

// The stream carries no field names, so this order is the record layout. A change here needs the
// same change in readStyle, and records already written would no longer fit.
void writeStyle(QDataStream &out, const VariableSettings::Style &s)
{
    out << s.fillPattern << s.markerType << s.lineColor << s.fillColor << s.lineStyle << s.lineWidth
        << s.markerMode << s.markerSize << s.markerNumber;
}

void readStyle(QDataStream &in, VariableSettings::Style &s)
{
    in >> s.fillPattern >> s.markerType >> s.lineColor >> s.fillColor >> s.lineStyle >> s.lineWidth
        >> s.markerMode >> s.markerSize >> s.markerNumber;
}

} // namespace

bool VariableSettings::Style::operator==(const Style &o) const
{
    return fillPattern == o.fillPattern && markerType == o.markerType && lineColor == o.lineColor
        && fillColor == o.fillColor && lineStyle == o.lineStyle && lineWidth == o.lineWidth
        && markerMode == o.markerMode && markerSize == o.markerSize && markerNumber == o.markerNumber;
}

VariableSettings::~VariableSettings() = default;

int VariableSettings::attribute(int code) const
{
    if (code == MarkerCountCode) {
        switch (style.markerMode) {
        case NoMarkers: return -1;
        case FixedNumber: return style.markerNumber;
        case AllMarkers: return -2;
        default: return -3;
        }
    }
    const Word word = wordOfCode(code);
    return word ? style.*word : -1;
}

void VariableSettings::setAttribute(int code, int value)
{
    if (code == MarkerCountCode) {
        // 0 and values below -3 match no branch and leave the style alone. The other modes keep
        // the old markerNumber, so a count of 5 survives a switch to all markers.
        if (value >= 1) {
            style.markerMode = FixedNumber;
            style.markerNumber = qint16(value);
        } else if (value == -1) {
            style.markerMode = NoMarkers;
        } else if (value == -2) {
            style.markerMode = AllMarkers;
        } else if (value == -3) {
            style.markerMode = EveryNth;
        }
        return;
    }
    if (const Word word = wordOfCode(code))
        style.*word = qint16(value);
}

bool VariableSettings::operator==(const VariableSettings &o) const
{
    return style == o.style && fitStyle == o.fitStyle && xDropStyle == o.xDropStyle
        && xDropWidth == o.xDropWidth && xDropColor == o.xDropColor && yDropStyle == o.yDropStyle
        && yDropWidth == o.yDropWidth && yDropColor == o.yDropColor;
}

QDataStream &VariableSettings::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::VariableSettings);
    writeStyle(out, style);
    writeStyle(out, fitStyle);
    out << xDropStyle << xDropWidth << xDropColor << yDropStyle << yDropWidth << yDropColor;
    return out;
}

QDataStream &VariableSettings::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::VariableSettings);
    // Reading goes into a local object that is assigned after the check, so a throw leaves this
    // object untouched.
    VariableSettings r;
    readStyle(in, r.style);
    readStyle(in, r.fitStyle);
    in >> r.xDropStyle >> r.xDropWidth >> r.xDropColor >> r.yDropStyle >> r.yDropWidth >> r.yDropColor;
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const VariableSettings &settings)
{
    return settings.write(out);
}

QDataStream &operator>>(QDataStream &in, VariableSettings &settings)
{
    return settings.read(in);
}

void resetVariableDefaults(QVector<VariableSettings> &variables, int markerSize)
{
    variables.resize(VariableSettings::MaxVariables);
    for (int i = 0; i < VariableSettings::MaxVariables; ++i) {
        const qint16 pattern = qint16(i % 22);
        const qint16 marker = qint16(defaultVariableMarker(i));
        const qint16 color = qint16(defaultVariableColor(i));
        const qint16 line = defaultLineStyle(i);
        const qint16 size = qint16(markerSize);

        VariableSettings &v = variables[i];
        // The braces fill Style in declaration order, so reordering its fields would shift these
        // values without a compile error.
        v.style = {pattern, marker, color, color, line, 0, VariableSettings::AllMarkers, size, 5};
        v.fitStyle = {pattern, marker, color, color, line, 0, VariableSettings::FixedNumber, size, 0};
        // Style 8 draws no line: drop lines start hidden but already carry the variable's colour.
        v.xDropStyle = 8;
        v.xDropWidth = 0;
        v.xDropColor = color;
        v.yDropStyle = 8;
        v.yDropWidth = 0;
        v.yDropColor = color;
    }
}
