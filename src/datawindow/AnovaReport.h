#pragma once

#include "core/ResultTable.h"

#include <QString>
#include <QStringList>
#include <Qt>

class QTextCursor;
struct AnovaEngine;
struct PostTestComparison;

// The reports of an analysis of variance, a Kruskal-Wallis and a Friedman
// test, from the results in an engine: heading lines (each ending with LF)
// and tables of cell texts, written either as rich text at a cursor or as
// one plain text with tab-separated cells.
//
// Names that come from the data (the window, factors, columns, levels) are
// plain text in both forms; only the fixed Friedman labels are markup.
class AnovaReport
{
public:
    AnovaReport(const AnovaEngine &engine, const QString &windowName);

    // "< .0001" below 0.0001, else the number in digits digits.
    static QString formatP(double p, int digits);

    QStringList anovaHeading() const;
    QStringList kruskalWallisHeading() const;
    QStringList friedmanHeading() const;

    // One row per list: the header, then each source present.
    CellTable anovaSourceTable() const;

    // The post-test section of the analysis of variance: -2 gives only the
    // warning line, 0 nothing; a test gives its heading line, its table (a
    // header row and one row per comparison) and the note lines.
    struct PostTestSection
    {
        QString heading;   // without its LF
        CellTable table;
        QStringList notes; // each without its LF
    };
    PostTestSection postTestSection() const;

    // Two lists, the labels and the values (each a column).
    CellTable kruskalWallisTable() const;
    // The rich form's labels are markup ("F<sub>F</sub>"), the plain form's
    // are spelled out.
    CellTable friedmanTable(bool rich) const;

    // The rich forms at the cursor, their tables with the alignment.
    void anovaReport(QTextCursor &cursor, Qt::Alignment tableAlignment) const;
    void kruskalWallisReport(QTextCursor &cursor, Qt::Alignment tableAlignment) const;
    void friedmanReport(QTextCursor &cursor, Qt::Alignment tableAlignment) const;

    // The plain forms, lines ending with LF.
    QString anovaReportText() const;
    QString kruskalWallisReportText() const;
    QString friedmanReportText() const;

private:
    // Lines 2 to 5 of every heading: the window and factor A.
    QStringList dataLines(bool withResponse) const;
    QStringList factorLines(const QString &name, int levels, const QStringList &levelNames) const;
    QVector<QString> sourceRow(int source, const QString &label, bool withTest) const;
    QVector<QString> comparisonRow(const PostTestComparison &row, bool withLimits, int &noteFlags) const;
    QVector<QString> holmComparisonRow(const PostTestComparison &row, int &noteFlags) const;
    void insertHeading(QTextCursor &cursor, const QStringList &lines) const;

    const AnovaEngine &m_engine;
    QString m_windowName;
};
