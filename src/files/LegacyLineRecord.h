#pragma once

#include "core/MacPoint.h"
#include "objects/ArrowHeadSpec.h"

#include <QVector>

class PlotObject;
class QDataStream;

// A line of the plot documents of versions 7 to 11 (16 bytes): int16,
// start and end point, int16 arrow code, int8, int8 width code
// (LegacyWidthCode), int16 colour (a QuickDraw classic colour constant).
struct LegacyLineRecord
{
    static constexpr int Bytes = 16;

    qint16 first = 1;
    MacPoint start;
    MacPoint end;
    qint16 arrowCode = -1;
    qint8 unused = 0;
    qint8 widthCode = 0;
    qint16 colour = 33;
};

QDataStream &operator>>(QDataStream &in, LegacyLineRecord &r);
QDataStream &operator<<(QDataStream &out, const LegacyLineRecord &r);

// The line object the record stands for, made in the holder (which is
// returned): fill and pen pattern 1, the colour through the QuickDraw
// colour map, back colour 0, the width code's width, and a copy of entry n
// of the plot's arrowhead table, where arrow codes 0, 1 and 2 give n = 1, 2
// and 3 and any other code n = 0. A table without entry n gives style n's
// own arrowhead.
PlotObject &convertLegacyLineRecord(const LegacyLineRecord &record, PlotObject &holder, bool fineLines,
                                    const QVector<ArrowHeadSpec> &arrowHeads);
