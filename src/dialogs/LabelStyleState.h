#pragma once

#include <QFont>
#include <QString>

// What the label editor's controls show: the family, size, colour and
// styles of the first character inspected since the last reset, and per
// property whether every later character inspected has the same value
// (false makes the control look "mixed"). The alignment is the document's,
// one for the whole text.
struct LabelStyleState
{
    QString fontFamily = QStringLiteral("Helvetica");
    int fontSize = 12;
    int colorIndex = 7;
    bool isBold = false;
    bool isUnderline = false;
    bool isItalic = false;
    bool isOverline = false;
    bool isStrikeOut = false;

    bool sameFamily = true;
    bool sameSize = true;
    bool sameColor = true;
    bool sameBold = true;
    bool sameUnderline = true;
    bool sameItalic = true;
    bool sameOverline = true;
    bool sameStrikeOut = true;

    bool alignLeft = false;
    bool alignCenter = false;
    bool alignRight = false;

    // With reset every flag becomes true and the values are the font's and
    // the colour index; without, a flag turns false where the font or the
    // colour index differs from the stored value, which stays.
    void saveCurrentFormat(const QFont &font, int color, bool reset = true);

    // The label's alignment code (0 left, 1 right, 2 centre) as the three
    // flags; any other code sets none.
    void setAlignmentCode(int alignment);
    // 0 left, 2 centre, 1 right; 0 when no flag is set.
    int alignmentCode() const;
    // The flags from a paragraph's alignment: right, else centre, else left.
    void readAlignment(Qt::Alignment alignment);
};
