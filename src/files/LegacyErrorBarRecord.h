#pragma once

#include "files/LegacyTableForm.h"

#include <QtGlobal>

class EBar;
class QDataStream;

// The error bars of one plotted variable in the plot documents of versions
// 12 to 20: int16 first bar on, int16 second bar on, the two bars'
// halves, int16 the EBar's last word, int16 spare (0). The readers of
// those versions also know it as LegacyErrorBar.
//
// A half: three doubles (percent, fixed value, deviations), int8 upper and
// int8 lower type (the words cut to a byte), then int16 upper column,
// lower column and option word, and, in the full form only, int16 colour
// and line width. The record keeps the option word as the documents do,
// with bit 1 (upper and lower linked) inverted.
struct LegacyErrorBarRecord
{
    static constexpr qint16 InvertedOption = 0x2;

    struct Half
    {
        double values[3] = {0, 0, 0};
        qint8 upperType = 0;
        qint8 lowerType = 0;
        qint16 words[5] = {0, 0, 0, 0, 0};   // upper column, lower column, options, colour, width
    };

    static LegacyErrorBarRecord fromEBar(const EBar &bars);
    // The types widened with their sign, bit 1 of the option word
    // inverted back, the last word widened.
    EBar toEBar() const;

    qint16 firstOn = 0;
    qint16 secondOn = 0;
    Half first;
    Half second;
    qint16 lastWord = 0;
    qint16 spare = 0;
};

// The short form reads three words and leaves the half's colour and width
// as they were. A short stream throws ZPException(8, 16) and leaves the
// half (or the record) as it was.
QDataStream &readLegacyErrorBarHalf(QDataStream &in, LegacyErrorBarRecord::Half &half, LegacyTableForm form);
QDataStream &writeLegacyErrorBarHalf(QDataStream &out, const LegacyErrorBarRecord::Half &half, LegacyTableForm form);
// Both halves in the given form.
QDataStream &readLegacyErrorBarRecord(QDataStream &in, LegacyErrorBarRecord &record,
                                      LegacyTableForm halves = LegacyTableForm::Full);
QDataStream &writeLegacyErrorBarRecord(QDataStream &out, const LegacyErrorBarRecord &record,
                                       LegacyTableForm halves = LegacyTableForm::Full);
