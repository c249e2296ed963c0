/*
 * Spells a 0-based position in letters, with direct cases for one, two and three letters and a
 * loop for the rest.
 */
#include "data/ColumnLetterName.h"

namespace {

QChar letter(int number)
{
    return QChar(ushort('A' + number));
}

} // namespace

QString columnLetterName(int position)
{
    if (position < 0)
        return QString();
    if (position < 26)
        return QString(letter(position));
    if (position < 702)
        return QString(letter(position / 26 - 1)) + letter(position % 26);
    if (position < 702 + 26 * 26) {
        const int rest = position - 702;
        // For 999 rest is 297, and 297 / 26 and 297 % 26 are both 11, giving ALL.
        return QString(letter(position / 702 - 1)) + letter(rest / 26) + letter(rest % 26);
    }
    // Past the columns a window can hold the letters simply go on.
    QString name;
    for (int n = position + 1; n > 0; n = (n - 1) / 26)
        name.prepend(letter((n - 1) % 26));
    return name;
}
