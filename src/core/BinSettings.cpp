/*
 * Holds the three bin choices to their valid codes and streams them in one fixed order.
 */
#include "core/BinSettings.h"

#include <QDataStream>

#include <algorithm>

void BinSettings::clamp()
{
    samplePosition = std::clamp<qint32>(samplePosition, LeftEdge, RightEdge);
    exportFormat = std::clamp<qint32>(exportFormat, Histogram, SpikePlot);
    yUnits = std::clamp<qint32>(yUnits, BinCounts, Percent);
}

QDataStream &operator<<(QDataStream &out, const BinSettings &settings)
{
    return out << settings.samplePosition << settings.exportFormat << settings.yUnits;
}

QDataStream &operator>>(QDataStream &in, BinSettings &settings)
{
    // The codes are taken as stored; only clamp() limits them, turning a yUnits of 7 into 1.
    return in >> settings.samplePosition >> settings.exportFormat >> settings.yUnits;
}
