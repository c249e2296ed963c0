/*
 * Reads the older text labels and builds a PlotLabel from them. The font, size, colour, rotation
 * and alignment words are read but not used by toLabel, which takes the style from the given
 * attributes.
 */
#include "files/LegacyLabelRecordV7.h"

#include "core/StreamPrimitives.h"
#include "core/TextHelpers.h"
#include "files/LegacyTextFields.h"
#include "plot/LAttributes.h"
#include "plot/PlotLabel.h"

#include <QDataStream>

PlotLabel LegacyLabelRecordV7::toLabel(const LAttributes &attributes) const
{
    PlotLabel label;
    // A record marked as no label gives a default PlotLabel, and its other fields are ignored.
    if (!isLabel())
        return label;
    label.flags = 0;
    label.kind = kind();
    label.variable = variable;
    label.secondIndex = 0;
    label.position = position.toPointF();
    QString text = decodeWithAppCodec(fromShortString(textField.constData(), textField.size()));
    normalizeLineEnds(text);
    label.setText(text);
    label.applyAttributes(attributes, 2);
    label.eraseBackground = eraseBackground != 0;
    return label;
}

QDataStream &readLegacyLabelRecordV7(QDataStream &in, LegacyLabelRecordV7 &record, int version)
{
    LegacyLabelRecordV7 r;
    // Only the text field differs by version; 32 bytes follow it in both, giving 60 + 32 = 92 and
    // 226 + 32 = 258.
    r.textField = readLegacyBytes(in, version <= 8 ? LegacyLabelRecordV7::ShortTextBytes
                                                   : LegacyLabelRecordV7::LongTextBytes);
    in >> r.position >> r.point2;
    readInt16s(in, r.words, LegacyLabelRecordV7::WordCount);
    in >> r.variable >> r.skipped >> r.word >> r.eraseBackground;
    checkLegacyStream(in);
    record = r;
    return in;
}
