/*
 * Turns a stored width code into a line width and dash index, with ofShape handling its two extra
 * codes and leaving the others to ofLine.
 */
#include "files/LegacyWidthCode.h"

#include "objects/ObjectAttributes.h"

LegacyWidthCode LegacyWidthCode::ofLine(int code, bool fineLines)
{
    static const qint16 fine[] = {0, 1, 3};
    static const qint16 normal[] = {2, 4, 8};
    LegacyWidthCode w;
    // Guards the array index; other codes keep the defaults of 0.
    if (code >= 0 && code <= 2)
        w.lineWidth = fineLines ? fine[code] : normal[code];
    return w;
}

LegacyWidthCode LegacyWidthCode::ofShape(int code, bool fineLines)
{
    constexpr int kThick = 3;
    constexpr int kNoLine = 4;
    constexpr qint16 kThickWidth = 10;
    LegacyWidthCode w;
    if (code == kThick) {
        w.lineWidth = kThickWidth;
    } else if (code == kNoLine) {
        w.lineStyle = ObjectAttributes::NoLine;
    } else {
        w = ofLine(code, fineLines);
    }
    return w;
}
