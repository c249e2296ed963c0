#pragma once

#include <QFlags>
#include <QVector>

class Axis;
class PlotSettings;

// Where the major and minor ticks of one axis fall: values and their
// distances from the axis's low end over its length (internal units).
// Ticks, grid lines and polar circles use the same placement; they differ
// only in whether the ends of the axis take a mark.
class AxisTickValues
{
public:
    // What the marks are for. Ticks keep values up to the maximum, grid
    // lines stop short of it on a logarithmic axis, circles keep only
    // values strictly inside the range.
    enum class Use { Ticks, Grid, Circles };
    // Which kinds of marks are placed.
    enum class Mark : int { Majors = 0x1, Minors = 0x2 };
    Q_DECLARE_FLAGS(Marks, Mark)
    // The marks an axis asks for as ticks, and as grid lines or circles.
    static Marks tickMarksOf(const Axis &axis);
    static Marks gridMarksOf(const Axis &axis);

    // The probability percentages of the probability axes, and of their
    // tick labels.
    static constexpr int ProbabilityValueCount = 17;
    static const double ProbabilityPercents[ProbabilityValueCount];

    // axisId picks the placement rule (0 and 3 can be probability axes,
    // valueScaleAxisId whether a logarithmic axis shows values or
    // categories: the record's own id where a slot draws another axis).
    // Majors and minors are placed only when marks asks for them; the count
    // of majors placed decides whether a sparse logarithmic axis gets tenths.
    static AxisTickValues place(const PlotSettings &s, const Axis &axis, int axisId, int valueScaleAxisId,
                                double length, Marks marks, Use use);

    // The kind of scale the marks were placed on.
    enum class Scale { Probability, Logarithmic, Linear };
    Scale scale = Scale::Linear;
    // The limits step was 0 (the caller beeps); nothing was placed.
    bool zeroStep = false;
    QVector<double> majorValues;
    QVector<double> majorPositions;
    QVector<double> minorValues;
    QVector<double> minorPositions;

    // The most marks of one kind an axis gets: a step far too small for
    // its range stops here instead of hanging the program.
    static constexpr int MaxMarks = 200000;

private:
    void placeProbability(const PlotSettings &s, const Axis &axis, double length, bool majors);
    void placeLogarithmic(const Axis &axis, double length, Marks marks, Use use);
    void placeLinear(const Axis &axis, double length, Marks marks, Use use);
    void addMajor(double value, double position);
    void addMinor(double value, double position);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AxisTickValues::Marks)
