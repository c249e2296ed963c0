/*
 * Turns three typed texts into a bin count and a range, or marks them automatic. The count is
 * judged by itself, while the two ends of the range stand or fall together: one bad end discards
 * both.
 */
#include "binning/BinFields.h"

#include "data/NumberFormatting.h"

#include <cmath>

bool BinFields::asksAutomatic(const QString &text)
{
    // The empty test has to come first, because at(0) needs a character.
    return text.isEmpty() || text.at(0).toLower() == QLatin1Char('a');
}

BinFields BinFields::read(const QString &countText, const QString &minimumText, const QString &maximumText)
{
    BinFields fields;
    fields.automaticCount = false;
    fields.automaticRange = false;

    if (asksAutomatic(countText)) {
        fields.automaticCount = true;
    } else {
        bool ok = false;
        fields.count = countText.trimmed().toInt(&ok, 10);
        if (!ok)
            fields.count = 0;
        // Texts such as 0, -3 and 12x all arrive here with a count below 1.
        if (fields.count < 1)
            fields.automaticCount = true;
    }

    const auto automaticRange = [&fields] {
        fields.automaticRange = true;
        fields.minimum = NoMinimum;
        fields.maximum = NoMaximum;
    };
    if (asksAutomatic(minimumText)) {
        automaticRange();
        return fields;
    }
    QString text = minimumText;
    fields.minimum = parseNumberInPlace(text);
    if (asksAutomatic(maximumText)) {
        automaticRange();
        return fields;
    }
    text = maximumText;
    fields.maximum = parseNumberInPlace(text);
    // An overflowing end would make every width and position infinite.
    if (!(fields.minimum < fields.maximum) || !std::isfinite(fields.minimum) || !std::isfinite(fields.maximum))
        automaticRange();
    return fields;
}
