#pragma once

#include "data/CurveFitSettings.h"

#include <QVector>

class QDataStream;

// A curve fit attached to a column: its settings, the fit kind, the plot
// item that draws it and the results of its last computation.
struct ColumnCurveFit : public CurveFitSettings
{
    enum : int { FirstGeneralKind = 10, LastGeneralKind = 39 };

    explicit ColumnCurveFit(int kind = 0);

    CurveFitSettings settings() const { return *this; }
    // Takes over the settings and forgets the results they no longer match.
    void applySettings(const CurveFitSettings &settings);
    void clearResults();

    bool isGeneralFit() const { return isGeneralFitKind(kind); }
    int generalFitIndex() const { return generalFitIndexOfKind(kind); }
    static bool isGeneralFitKind(int kind) { return kind >= FirstGeneralKind && kind <= LastGeneralKind; }
    static int generalFitIndexOfKind(int kind) { return isGeneralFitKind(kind) ? kind - FirstGeneralKind : -1; }

    bool operator==(const ColumnCurveFit &o) const;
    bool operator!=(const ColumnCurveFit &o) const { return !(*this == o); }

    void write(QDataStream &out) const;
    // A record that fails to read throws ZPException and leaves the fit as
    // it was.
    void read(QDataStream &in);

    qint32 itemId = -1;
    qint32 kind = 0;
    qint32 resultsStamp = 0;
    QVector<double> resultX;
    QVector<double> resultY;
};
