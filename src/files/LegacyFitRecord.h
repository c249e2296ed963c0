#pragma once

#include <QVector>
#include <QtGlobal>

class QDataStream;
struct ColumnCurveFit;

// A curve fit attached to a column in the older documents; the readers
// also know it as LegacyFit. In stream order:
//   kind                     int16; the older documents' general fit 7 is
//                            read as 10, the first general kind
//   order word               int16: low byte the polynomial order, high
//                            byte a general fit's second setting (its
//                            weight column)
//   coefficients             11 doubles
//   smoothing (kind 5)       float factor, int16 steps, float second factor
//   or five words            5 int16 (any other kind)
//   link word                int16
//   result count n           int32 (int16 in form 2 and the version-7 form)
//   result x, result y       n doubles each (floats in the version-7 form)
//   trailing word            int16        } not in the version-7 form
//   auxiliary values         10 doubles   } without its flag
struct LegacyFitRecord
{
    enum Form : int { Form0 = 0, Form1 = 1, Form2 = 2 };
    static constexpr qint16 OldGeneralKind = 7;
    static constexpr int CoefficientCount = 11;
    static constexpr int AuxCount = 10;
    static constexpr int WordCount = 5;

    // The order and the weight column clamped into 0..255, the five words
    // and the smoothing values from the fit's integers, as many results as
    // both vectors hold.
    static LegacyFitRecord fromCurveFit(const ColumnCurveFit &fit);

    bool isSmoothing() const;

    qint16 kind = 0;
    qint16 orderWord = 0;
    double coefficients[CoefficientCount] = {};
    float smoothingFactor = 0;
    qint16 smoothingSteps = 0;
    float smoothingDelta = 0;
    qint16 words[WordCount] = {0, 0, 0, 0, 0};
    qint16 linkWord = 0;
    QVector<double> resultX;
    QVector<double> resultY;
    qint16 trailingWord = 0;
    double aux[AuxCount] = {};
};

// A default fit of kind 0 given the record: the order from the low byte,
// the kind, a general fit's weight column from the high byte (0 for other
// kinds), the coefficient and auxiliary vectors; kind 5 takes its
// smoothing values, any other kind keeps the five words (widened, sign
// kept) in their place: the two int32 halves of the smoothing factor, low
// first, then those of the second factor, then the step count. The link
// word becomes the item id, the trailing word the reserved integer, the
// result count the results stamp.
ColumnCurveFit convertLegacyFit(const LegacyFitRecord &record);

// The result count is checked against the bytes left before the results
// are made; a negative one, one past the end or a short stream throws
// ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyFit(QDataStream &in, LegacyFitRecord &record, int form);
// withTail: the trailing word and the ten auxiliary values follow.
QDataStream &readLegacyFitV7(QDataStream &in, LegacyFitRecord &record, bool withTail);
// Form 0.
QDataStream &writeLegacyFitRecord(QDataStream &out, const LegacyFitRecord &record);
