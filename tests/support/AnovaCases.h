/*
 * Reads the ANOVA results that R wrote to a text file, fills an engine's table with the points of
 * one case, and lists where the engine's results differ from R's. A test takes the cases from
 * anovaCases, hands each to loadAnovaCase, has the engine compute, and passes the engine with the
 * same case to anovaMismatches, where an empty list means agreement. The design word of a case
 * steers all of this: it decides which fields are used, which dimensions the engine gets and which
 * results are compared.
 */
#pragma once

#include "stats/AnovaEngine.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

// The R results that tests/stats/fixtures/make_anova.R wrote into
// tests/stats/fixtures/data/anova.txt.

// One row of R's table.
struct AnovaReferenceRow
{
    int df = 0;
    double ss = 0;
    double ms = 0;
    double f = 0;
    double p = 0;
};

// One case of the file. Two-way designs use cells and the level counts, the others groups; the
// rank tests are checked through stats, the other designs through rows.
struct AnovaCase
{
    QString name;
    QString design;  // oneway, onewayrm, twoway, twowaynorep, twowayrm, kruskal, friedman
    QVector<QVector<double>> groups;       // one-way designs and the rank tests
    int levelsA = 0;                       // two-way designs
    int levelsB = 0;
    QHash<int, QVector<double>> cells;     // by a * levelsB + b
    QHash<QString, AnovaReferenceRow> rows;
    QHash<QString, double> stats;

    bool twoWay() const { return design.startsWith(QLatin1String("twoway")); }
    // Leaves out friedman, although loadAnovaCase sets the engine's repeated-measures flag for it
    // as well.
    bool repeated() const { return design == QLatin1String("onewayrm") || design == QLatin1String("twowayrm"); }
    // The size of cell (0, 0) stands for the whole design, so no other cell may hold more points.
    int cellSize() const { return cells.isEmpty() ? 0 : cells.value(0).size(); }
    // The points of cell (a, b).
    QVector<double> cell(int a, int b) const { return cells.value(a * levelsB + b); }

    AnovaDesign engineDesign() const
    {
        if (design == QLatin1String("oneway"))
            return AnovaDesign::OneWay;
        if (design == QLatin1String("onewayrm"))
            return AnovaDesign::OneWayRepeated;
        // Has to come before twoWay(), whose prefix test is true for twowayrm too. twoway and
        // twowaynorep share one engine design.
        if (design == QLatin1String("twowayrm"))
            return AnovaDesign::TwoWayRepeatedB;
        if (twoWay())
            return AnovaDesign::TwoWay;
        if (design == QLatin1String("kruskal"))
            return AnovaDesign::KruskalWallis;
        return AnovaDesign::Friedman;
    }
    AnovaTestFamily family() const
    {
        if (design == QLatin1String("kruskal"))
            return AnovaTestFamily::KruskalWallis;
        if (design == QLatin1String("friedman"))
            return AnovaTestFamily::Friedman;
        return AnovaTestFamily::Variance;
    }
};

// Returns an empty list when the file can't be opened, so a test has to check that it got cases at
// all. Each line is a keyword and its words; a line with another keyword, or a row or stat line
// with the wrong number of words, is skipped.
inline QVector<AnovaCase> anovaCases()
{
    QVector<AnovaCase> cases;
    QFile file(sourcePath(QStringLiteral("tests/stats/fixtures/data/anova.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return cases;
    AnovaCase open;
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString key = w.takeFirst();
        auto numbers = [](const QStringList &words) {
            QVector<double> v;
            for (const QString &s : words)
                v.append(s.toDouble());
            return v;
        };
        if (key == QLatin1String("case")) {
            open = AnovaCase();
            // The last word is the design and the rest the name, so a name may contain blanks: the
            // words "two by three twoway" give the name "two by three".
            open.design = w.takeLast();
            open.name = w.join(QLatin1Char(' '));
        } else if (key == QLatin1String("group")) {
            open.groups.append(numbers(w));
        } else if (key == QLatin1String("cell")) {
            const int a = w.takeFirst().toInt();
            const int b = w.takeFirst().toInt();
            open.levelsA = std::max(open.levelsA, a + 1);
            open.levelsB = std::max(open.levelsB, b + 1);
            // A provisional key, since levelsB may still grow with the next cell line. It is
            // unambiguous only while b stays below 1000.
            open.cells.insert(a * 1000 + b, numbers(w));
        } else if (key == QLatin1String("row") && w.size() == 6) {
            AnovaReferenceRow r;
            r.df = w[1].toInt();
            r.ss = w[2].toDouble();
            r.ms = w[3].toDouble();
            r.f = w[4].toDouble();
            r.p = w[5].toDouble();
            open.rows.insert(w[0], r);
        } else if (key == QLatin1String("stat") && w.size() == 2) {
            open.stats.insert(w[0], w[1].toDouble());
        } else if (key == QLatin1String("end")) {
            // Cells were keyed before levelsB was known.
            QHash<int, QVector<double>> cells;
            // For levelsB 3, cell (1, 2) comes in as 1002 and leaves as 1002 / 1000 * 3 + 1002 %
            // 1000 = 5. A second hash keeps old and new keys from mixing.
            for (auto it = open.cells.cbegin(); it != open.cells.cend(); ++it)
                cells.insert(it.key() / 1000 * open.levelsB + it.key() % 1000, it.value());
            open.cells = cells;
            cases.append(open);
        }
    }
    return cases;
}

// The engine's table filled with the case's points, as the gathering would
// leave it, with the case's design and repeated-measures flag.
inline void loadAnovaCase(AnovaEngine &e, const AnovaCase &c)
{
    e.reset();
    e.design = c.engineDesign();
    e.repeatedMeasures = c.repeated() || c.design == QLatin1String("friedman");
    if (c.twoWay()) {
        e.factorCount = 2;
        e.levelsA = c.levelsA;
        e.levelsB = c.levelsB;
        e.cellSize = c.cellSize();
    } else {
        e.factorCount = 1;
        e.levelsA = c.groups.size();
        // One level of B lets the loops below serve one-way designs too, with b staying 0.
        e.levelsB = 1;
        e.cellSize = 0;
        // Groups may differ in size: the largest one sets the cell size, and countPoint is called
        // once for each point a group really has.
        for (const QVector<double> &g : c.groups)
            e.cellSize = std::max(e.cellSize, qint32(g.size()));
    }
    (void)e.allocateCounts();
    (void)e.allocateValues();
    for (int a = 0; a < e.levelsA; ++a) {
        for (int b = 0; b < e.levelsB; ++b) {
            const QVector<double> points = c.twoWay() ? c.cell(a, b) : c.groups.at(a);
            for (int r = 0; r < points.size(); ++r) {
                e.countPoint(a, b);
                e.setValue(a, b, r, points.at(r));
            }
        }
    }
}

// The engine's row that R's row of the given name stands for.
inline int anovaSourceOf(const QString &name)
{
    static const QHash<QString, int> sources = {
        {QStringLiteral("total"), SourceTotal},       {QStringLiteral("A"), SourceA},
        {QStringLiteral("B"), SourceB},               {QStringLiteral("AB"), SourceInteraction},
        {QStringLiteral("subjects"), SourceSubjects}, {QStringLiteral("error"), SourceError}};
    // -1 makes anovaMismatches report the name instead of using it as an index.
    return sources.value(name, -1);
}

// Within a relative part of expected, or an absolute one near 0.
inline bool anovaClose(double got, double expected, double relative, double absolute = 1e-300)
{
    // The larger of the two allowances counts, not their sum: with 1e-10 relative and 1e-13
    // absolute, expected 2 allows 2e-10 and expected 0 allows 1e-13. NaN on either side fails, as
    // a comparison with NaN is false.
    return std::fabs(got - expected) <= std::max(absolute, relative * std::fabs(expected));
}

// Tolerances against R: degrees of freedom exact; sums of squares, mean
// squares and the statistics to 1e-10 relative; P of F from the incomplete
// beta (about seven digits) to 1e-6; P from pchisq and pfdist to what their
// own tests against R allow.
constexpr double kAnovaSumsRelative = 1e-10;
constexpr double kAnovaBetaRelative = 1e-6;
constexpr double kAnovaChiSquareRelative = 1e-11;
constexpr double kAnovaFDistributionRelative = 1e-12;

// Where the engine's results differ from R's for the case; empty when they
// agree. Rows R does not give must be absent.
inline QStringList anovaMismatches(const AnovaEngine &e, const AnovaCase &c)
{
    QStringList out;
    auto near = [&out](const QString &what, double got, double expected, double relative) {
        if (!anovaClose(got, expected, relative, 1e-13))
            out << QStringLiteral("%1: %2, R %3").arg(what).arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17);
    };
    auto same = [&out](const QString &what, qint64 got, qint64 expected) {
        if (got != expected)
            out << QStringLiteral("%1: %2, R %3").arg(what).arg(got).arg(expected);
    };
    if (!e.hasResults)
        return {QStringLiteral("no results")};
    const QHash<QString, double> &st = c.stats;
    if (c.design == QLatin1String("kruskal") || c.design == QLatin1String("friedman")) {
        const bool friedman = c.design == QLatin1String("friedman");
        // The rank tests keep their statistic in f of the A row. Friedman also puts W in that
        // row's ms and uses the B row for F_F, which is why B isn't required to be absent there.
        const AnovaSource &a = e.sources[SourceA];
        same(QStringLiteral("state"), int(a.state), int(AnovaSourceState::Complete));
        same(QStringLiteral("df"), a.df, qint64(st.value(QStringLiteral("df"))));
        near(QStringLiteral("statistic"), a.f, st.value(friedman ? QStringLiteral("chi") : QStringLiteral("H")),
             kAnovaSumsRelative);
        near(QStringLiteral("P"), a.p, st.value(QStringLiteral("p")), kAnovaChiSquareRelative);
        for (int s = 0; s < SourceCount; ++s) {
            if (s != SourceA && !(friedman && s == SourceB))
                same(QStringLiteral("absent row %1").arg(s), int(e.sources[size_t(s)].state), int(AnovaSourceState::Absent));
        }
        if (friedman) {
            const AnovaSource &b = e.sources[SourceB];
            same(QStringLiteral("F_F state"), int(b.state), int(AnovaSourceState::Complete));
            // Worked out here, not taken from R: 4 levels of A with a cell size of 6 give 3 * 5 =
            // 15.
            same(QStringLiteral("F_F df"), b.df, qint64(e.levelsA - 1) * (e.cellSize - 1));
            near(QStringLiteral("W"), a.ms, st.value(QStringLiteral("W")), kAnovaSumsRelative);
            near(QStringLiteral("F_F"), b.f, st.value(QStringLiteral("FF")), kAnovaSumsRelative);
            near(QStringLiteral("P of F_F"), b.p, st.value(QStringLiteral("FFp")), kAnovaFDistributionRelative);
        }
        return out;
    }
    // Marks the sources R has a row for; the loop at the end requires the others to be absent.
    QVector<bool> filled(SourceCount, false);
    for (auto it = c.rows.cbegin(); it != c.rows.cend(); ++it) {
        const int index = anovaSourceOf(it.key());
        // Ends the comparison with this message alone; the differences gathered so far are
        // dropped.
        if (index < 0)
            return {QStringLiteral("unknown row ") + it.key()};
        filled[index] = true;
        const AnovaSource &got = e.sources[size_t(index)];
        const AnovaReferenceRow &r = it.value();
        const QString row = it.key();
        // Total and error carry no F test, so their state must be NoTest, and F and P are left
        // uncompared.
        const bool tested = index != SourceTotal && index != SourceError;
        same(row + QStringLiteral(" state"), int(got.state),
             int(tested ? AnovaSourceState::Complete : AnovaSourceState::NoTest));
        same(row + QStringLiteral(" df"), got.df, r.df);
        near(row + QStringLiteral(" ss"), got.ss, r.ss, kAnovaSumsRelative);
        near(row + QStringLiteral(" ms"), got.ms, r.ms, kAnovaSumsRelative);
        if (tested) {
            near(row + QStringLiteral(" F"), got.f, r.f, kAnovaSumsRelative);
            near(row + QStringLiteral(" P"), got.p, r.p, kAnovaBetaRelative);
        }
    }
    for (int s = 0; s < SourceCount; ++s)
        if (!filled[s])
            same(QStringLiteral("absent row %1").arg(s), int(e.sources[size_t(s)].state), int(AnovaSourceState::Absent));
    return out;
}
