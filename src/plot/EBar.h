#pragma once

#include <QtGlobal>

class QDataStream;

// The error bars of one plotted variable: a first and a second bar. A new
// EBar has everything 0 and both bars off.
class EBar
{
public:
    // Size types of the upper and lower parts of a bar.
    enum Type : qint16 {
        NoType = -1,
        PercentOfValue = 0,
        FixedValue = 1,
        StandardError = 2,
        DataColumn = 3,
        StandardDeviation = 4
    };
    enum Option : qint16 { CentreText = 0x1, UpperLowerLinked = 0x2, ErrorArc = 0x4, CapOnly = 0x8 };

    struct Bar
    {
        double percent = 0;      // size of the "% of Value" type
        double fixedValue = 0;   // size of the "Fixed Value" type
        double deviations = 0;   // multiple of the standard deviation or error
        qint16 upperType = 0;
        qint16 lowerType = 0;
        qint16 upperColumn = 0;  // data column of the upper values, -1 none
        qint16 lowerColumn = 0;
        qint16 options = 0;
        qint16 color = 0;
        qint16 lineWidth = 0;    // width code

        bool usesType(int type) const { return upperType == type || lowerType == type; }
        bool operator==(const Bar &o) const;
    };

    EBar() = default;
    EBar(const EBar &) = default;
    EBar &operator=(const EBar &) = default;
    virtual ~EBar();

    // Both bars off at their reset sizes, in the default colour of that
    // variable.
    void resetToDefaults(int variable);

    bool operator==(const EBar &o) const;
    bool operator!=(const EBar &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag, version or a cut record and then
    // leaves the object as it was.
    QDataStream &read(QDataStream &in);

    bool firstOn = false;
    bool secondOn = false;
    Bar first;
    Bar second;
    qint32 trailingWord = 0;   // -1 after a reset
};

// The settings of one error bar of a variable.
using ErrorBarSpec = EBar::Bar;

QDataStream &operator<<(QDataStream &out, const EBar &bars);
QDataStream &operator>>(QDataStream &in, EBar &bars);
