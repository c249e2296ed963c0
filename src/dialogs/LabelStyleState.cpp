/*
 * Folds a series of character formats into the values of the first one plus a flag per property
 * telling whether the later ones agreed, and converts alignment between the label's code, three
 * flags and Qt's bits. The first character has to come with reset and the rest without it, or
 * values from an earlier inspection mix in.
 */
#include "dialogs/LabelStyleState.h"

namespace {

// The run font's rule: a weight of 58 or more is bold.
bool boldWeight(const QFont &font)
{
    return font.weight() > 57;
}

bool italicStyle(const QFont &font)
{
    return font.style() != QFont::StyleNormal;
}

} // namespace

void LabelStyleState::saveCurrentFormat(const QFont &font, int color, bool reset)
{
    if (reset) {
        sameFamily = sameSize = sameColor = true;
        sameBold = sameUnderline = sameItalic = sameOverline = sameStrikeOut = true;
        fontFamily = font.family();
        fontSize = font.pointSize();
        colorIndex = color;
        isBold = boldWeight(font);
        isItalic = italicStyle(font);
        isUnderline = font.underline();
        isOverline = font.overline();
        isStrikeOut = font.strikeOut();
        return;
    }
    // A flag once false stays false until the next reset: sizes 12, 14, 12 leave fontSize at 12
    // and sameSize false, although the last one matches again.
    sameFamily = sameFamily && font.family() == fontFamily;
    sameSize = sameSize && font.pointSize() == fontSize;
    sameColor = sameColor && color == colorIndex;
    sameBold = sameBold && boldWeight(font) == isBold;
    sameItalic = sameItalic && italicStyle(font) == isItalic;
    sameUnderline = sameUnderline && font.underline() == isUnderline;
    sameOverline = sameOverline && font.overline() == isOverline;
    sameStrikeOut = sameStrikeOut && font.strikeOut() == isStrikeOut;
}

void LabelStyleState::setAlignmentCode(int alignment)
{
    alignLeft = alignment == 0;
    alignRight = alignment == 1;
    alignCenter = alignment == 2;
}

int LabelStyleState::alignmentCode() const
{
    // Code 5, say, sets no flag in setAlignmentCode and so comes back as 0.
    if (alignCenter)
        return 2;
    if (alignRight)
        return 1;
    return 0;
}

void LabelStyleState::readAlignment(Qt::Alignment alignment)
{
    // Exactly one flag ends up set; justified text has neither bit and counts as left.
    alignRight = alignment.testFlag(Qt::AlignRight);
    alignCenter = !alignRight && alignment.testFlag(Qt::AlignHCenter);
    alignLeft = !alignRight && !alignCenter;
}
