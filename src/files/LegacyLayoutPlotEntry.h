#pragma once

#include <QString>
#include <QtGlobal>

class QDataStream;

// One entry of the plot-window list of the older layout documents
// (versions 16 to 18): the layout item's 1-based place among the layout's
// items (int16), then the plot window's name in a 256-byte field of a
// length byte and the text in the application's text encoding. The number
// of the window read for the entry is kept in memory only.
struct LegacyLayoutPlotEntry
{
    static constexpr int NameFieldBytes = 256;
    static constexpr int Bytes = 2 + NameFieldBytes;

    qint16 layoutItem = -1;
    QString title;
    int plotWindow = -1;
};

// A cut entry throws ZPException(8, 16); the entry is then left as it was.
void readLegacyLayoutPlotEntry(QDataStream &in, LegacyLayoutPlotEntry &entry);
// A name longer than the field holds is cut to 255 bytes.
void writeLegacyLayoutPlotEntry(QDataStream &out, const LegacyLayoutPlotEntry &entry);
