#pragma once

#include "core/MacPoint.h"
#include "files/LegacyStyleRun.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

class MacFontTable;
class PlotLabel;
class PlotLabelHost;
class QDataStream;

// A text label of the plot documents of versions 13 to 20; the readers of
// those versions also know it as LegacyTextLabel. In stream order:
//   reserved                 8 bytes (0)
//   text length, run count   int16, int16 (the writer's; the reader takes
//                            the counts below)
//   rotation, alignment, kind  3 int16
//   variable                 int8 (the legend or fit variable)
//   reserved                 1 byte (0)
//   constant, erase, flags   3 int16: 48, erase background 0/1, the
//                            label's flag word (bit 0: no text follows)
//   position, page position  2 MacPoint (plot units; the page position
//                            is not read back)
//   text length n            int32          } only when flag bit 0 is
//   text                     n bytes        } clear; the text in the
//   run bytes m              int32          } application encoding, m / 10
//   style runs               m / 10 runs    } LegacyStyleRun each
//
// Version 20 stores the label in its own layout (readLegacyTextLabelLE):
// 8 reserved bytes; int16 lead word; text length, run count, rotation and
// alignment little-endian; kind, variable, constant, flags and erase as
// five int16 in the stream's order; the two points little-endian; then the
// text and the runs as above.
struct LegacyLabelRecord
{
    static constexpr int ReservedBytes = 8;
    static constexpr int MaxTextBytes = 2000;
    static constexpr qint16 Constant = 48;
    static constexpr qint16 NoTextFlag = 0x1;

    // The text in the application encoding cut after a whole character
    // within 2000 bytes, one run per style run of the rich text, the
    // variable clamped into -128..127, the page position mapped by the
    // plot.
    static LegacyLabelRecord fromLabel(const PlotLabel &label, const PlotLabelHost &plot,
                                       const MacFontTable &fonts);
    // The runs in order (convertLegacyStyleRun, starts kept within the
    // text), the text decoded with its line ends normalised; flag,
    // rotation, alignment, kind and variable copied, the position from the
    // first point, erase = its word not 0.
    PlotLabel toLabel(const MacFontTable &fonts) const;

    bool hasText() const { return !(flags & NoTextFlag); }

    qint16 leadWord = 0;   // the version-20 layout only
    qint16 textLength = 0;
    qint16 runCount = 0;
    qint16 rotation = 0;
    qint16 alignment = 0;
    qint16 kind = 0;
    qint16 variable = 0;   // a byte but in the version-20 layout
    qint16 constant = Constant;
    qint16 eraseBackground = 0;
    qint16 flags = 0;
    MacPoint position;
    MacPoint pagePosition;
    QByteArray text;
    QVector<LegacyStyleRun> runs;
};

// The text length and the run bytes are checked against the bytes left
// before anything is allocated; a negative one, one past the end or a
// short stream throws ZPException(8, 16) and leaves the record as it was.
// The stream's byte order is the caller's again afterwards.
QDataStream &readLegacyTextLabel(QDataStream &in, LegacyLabelRecord &record);
QDataStream &readLegacyTextLabelLE(QDataStream &in, LegacyLabelRecord &record);
// The text length and run count words take the counts written.
QDataStream &writeLegacyTextLabel(QDataStream &out, const LegacyLabelRecord &record);
