/*
 * Reads the 46-byte label options, three words and two 20-byte texts, and lays them over a
 * LabelFormat.
 */
#include "files/LegacyLabelFormatV7.h"

#include "files/LegacyTextFields.h"
#include "plot/LabelFormat.h"

#include <QDataStream>

LegacyLabelFormatV7::LegacyLabelFormatV7() : prefix(TextBytes, '\0'), suffix(TextBytes, '\0') {}

void LegacyLabelFormatV7::applyTo(LabelFormat &format) const
{
    format.setShowThousands(showThousands != 0);
    format.setShowPrefix(showPrefix != 0);
    format.setShowSuffix(showSuffix != 0);
    format.prefix = decodeLegacyText(prefix);
    format.suffix = decodeLegacyText(suffix);
}

// Starts from a default LabelFormat, so what the record does not hold keeps its default; applyTo
// is for a format whose other settings must survive.
LabelFormat LegacyLabelFormatV7::toLabelFormat() const
{
    LabelFormat format;
    applyTo(format);
    return format;
}

QDataStream &readLegacyLabelFormatV7(QDataStream &in, LegacyLabelFormatV7 &record)
{
    LegacyLabelFormatV7 r;
    in >> r.showThousands >> r.showPrefix >> r.showSuffix;
    r.prefix = readLegacyBytes(in, LegacyLabelFormatV7::TextBytes);
    r.suffix = readLegacyBytes(in, LegacyLabelFormatV7::TextBytes);
    // Comes before the assignment, so a cut stream never reaches the caller's record.
    checkLegacyStream(in);
    record = r;
    return in;
}
