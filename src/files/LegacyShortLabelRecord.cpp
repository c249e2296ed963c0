/*
 * Reads both label sizes through one routine that differs only in the width of the text field, and
 * builds plot labels through another that differs only in family and colour. The callers settle
 * those two values first, so the remaining fields are treated alike for both sizes.
 */
#include "files/LegacyShortLabelRecord.h"

#include "core/LegacyCodes.h"
#include "core/MacFontTable.h"
#include "core/StreamPrimitives.h"
#include "core/TextHelpers.h"
#include "files/LegacyStyleRun.h"
#include "files/LegacyTextFields.h"
#include "plot/PlotLabel.h"

#include <QDataStream>

namespace {

PlotLabel labelWith(const LegacyShortLabelRecord &r, const QString &family, qint16 color)
{
    // With the flag set the label goes back as constructed, before any field of the record reaches
    // it.
    PlotLabel label;
    if (r.flags & LegacyShortLabelRecord::NoLabelFlag)
        return label;
    label.flags = 0;
    label.rotation = r.rotation;
    label.alignment = r.alignment;
    label.kind = r.kind;
    label.variable = r.variable;
    label.secondIndex = 0;
    label.position = r.position.toPointF();
    label.eraseBackground = r.eraseBackground != 0;
    QString text = decodeWithAppCodec(fromShortString(r.textField.constData(), r.textField.size()));
    normalizeLineEnds(text);
    // The run's start stays 0, so the one style applies from the first character.
    LegacyStyleRun run;
    run.styleBits = r.styleBits;
    run.size = r.size;
    run.color = color;
    label.text = ZPLabel(text, run.toStyleRun(family));
    return label;
}

QDataStream &readLabel(QDataStream &in, LegacyShortLabelRecord &record, int fieldBytes)
{
    // Reading goes into a local record that is copied out only after the stream check, so a throw
    // cannot leave the caller's record half filled. The text field must come first because its
    // width fixes where the other fields begin.
    LegacyShortLabelRecord r;
    r.textField = readLegacyBytes(in, fieldBytes);
    in >> r.position >> r.point2 >> r.flags >> r.rotation >> r.alignment >> r.fontNumber >> r.styleBits >> r.size
        >> r.kind >> r.color >> r.variable >> r.skipped >> r.word >> r.eraseBackground;
    checkLegacyStream(in);
    record = r;
    return in;
}

} // namespace

PlotLabel LegacyShortLabelRecord::toLabel(const MacFontTable &fonts) const
{
    return labelWith(*this, fonts.familyForNumber(fontNumber), color);
}

PlotLabel LegacyShortLabelRecord::toLabelV7(const QString &family) const
{
    return labelWith(*this, family, qint16(quickDrawColorToPaletteIndex(color)));
}

QDataStream &readLegacyShortLabelRecord(QDataStream &in, LegacyShortLabelRecord &record)
{
    return readLabel(in, record, LegacyShortLabelRecord::TextFieldBytes);
}

QDataStream &readLegacyShortLabelV7(QDataStream &in, LegacyShortLabelRecord &record)
{
    return readLabel(in, record, LegacyShortLabelRecord::V7TextFieldBytes);
}
