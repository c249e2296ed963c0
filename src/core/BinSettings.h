#pragma once

#include <QtGlobal>

class QDataStream;

// The three choices of the Bin Data dialog, one record of the application
// for the run; the preferences file carries it to the next one. The dialog
// copies it when it opens and writes it back only when closed with OK.
struct BinSettings
{
    // Where each bin's x value is taken.
    enum SamplePosition : qint32 { LeftEdge = 0, CentreOfBin = 1, RightEdge = 2 };
    // The layout of the columns put on the clipboard.
    enum ExportFormat : qint32 { Histogram = 0, StepPlot = 1, SpikePlot = 2 };
    // What a bin's value is.
    enum YUnits : qint32 { BinCounts = 0, Percent = 1 };

    qint32 samplePosition = LeftEdge;
    qint32 exportFormat = Histogram;
    qint32 yUnits = BinCounts;

    // Each code held to the choices the dialog offers.
    void clamp();

    bool operator==(const BinSettings &o) const
    {
        return samplePosition == o.samplePosition && exportFormat == o.exportFormat && yUnits == o.yUnits;
    }
    bool operator!=(const BinSettings &o) const { return !(*this == o); }
};

// Three int32: sample position, export format, y units.
QDataStream &operator<<(QDataStream &out, const BinSettings &settings);
QDataStream &operator>>(QDataStream &in, BinSettings &settings);
