#pragma once

#include <QVector>
#include <QtGlobal>

// The working block a curve-fit run leaves in a plot's settings. It is not
// stored; the curve fit gives the fields their meaning.
struct FitWorkArea
{
    qint32 parameterCount = 0;
    qint32 pointCount = 0;
    qint32 runCount = 0;
    QVector<double> values;
    QVector<double> weights;
    const void *context = nullptr;

    // What is left once a fit run ends.
    void clear()
    {
        parameterCount = 0;
        pointCount = 0;
        values.clear();
        weights.clear();
        context = nullptr;
    }
};
