/*
 * Turns the results held in an engine into report text, as rich text at a cursor or as one plain
 * string. Both forms draw on the same builders: a heading function makes the lines, a table
 * function makes the cells, and the analysis of variance adds a post-test section. The report
 * functions at the end only join these pieces. Which rows and values appear is decided by the
 * state of each source and by the flags on each comparison, so the test must have run before a
 * report is asked for.
 */
#include "datawindow/AnovaReport.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/NumberFormatting.h"
#include "stats/AnovaEngine.h"

#include <QTextCursor>

namespace {

// MiscStrings numbers.
constexpr int BlankText = 34;
constexpr int TwoBlanksText = 35;
constexpr int ColonText = 36;
constexpr int CommaText = 37;
constexpr int DotText = 38;
constexpr int StarText = 40;
constexpr int OneWayRepeatedTitle = 391;
constexpr int OneWayTitle = 392;
constexpr int TwoWayTitle = 393;
constexpr int TwoWayRepeatedTitle = 394;
constexpr int DataTableText = 395;
constexpr int ResponseText = 396;
constexpr int FactorText = 397;
constexpr int GroupsText = 398;
constexpr int TooManyGroupsText = 399;
constexpr int ResultsTitle = 400;
constexpr int SourceHeader = 401;      // 401-406: Source, DF, SS, MS, F, P
// The source table reads its six headers as SourceHeader + i, so texts 401 to 406 must stay
// consecutive and in column order; these two names exist because other tables use the same
// captions.
constexpr int DfText = 402;
constexpr int PText = 406;
constexpr int TotalText = 407;
constexpr int BelowSmallestPText = 408;
constexpr int InteractionText = 409;
constexpr int SubjectsText = 410;
constexpr int ErrorText = 411;
constexpr int TukeyTitle = 412;
constexpr int BonferroniTitle = 413;
constexpr int HolmTitle = 414;
constexpr int DunnettTitle = 415;
constexpr int ComparisonText = 416;
constexpr int MeanDifferenceText = 417;
constexpr int QText = 418;
constexpr int TText = 419;
constexpr int TwoPText = 420;
constexpr int AdjustedAlphaText = 421;
constexpr int SignificantText = 422;
// The engine's alphaIndex, 0 to 2, is added to this number, so the three captions must stay
// consecutive and in that order.
constexpr int FirstLimitHeader = 423;  // 90% CL, 95% CL, 99% C
constexpr int ToText = 427;
constexpr int YesText = 428;
constexpr int NoText = 429;
constexpr int NewmanKeulsTitle = 431;
constexpr int ScheffeTitle = 432;
constexpr int SText = 433;
constexpr int FisherTitle = 434;
constexpr int DiscardedText = 435;
constexpr int KruskalWallisTitle = 436;
constexpr int KruskalWallisStatisticText = 437;
constexpr int PValueText = 438;
constexpr int MethodText = 439;
constexpr int ChiSquaredText = 440;
constexpr int ResultsText = 441;
constexpr int FriedmanTitle = 443;
constexpr int SubjectCountText = 444;
constexpr int FriedmanStatisticText = 445;
constexpr int FriedmanPValueText = 446;
constexpr int RichFStatisticText = 447;
constexpr int PlainFStatisticText = 448;
constexpr int RichFPValueText = 449;
constexpr int PlainFPValueText = 450;
constexpr int ConcordanceText = 451;

// ErrorStrings numbers.
constexpr int ValueErrorNote = 54;
constexpr int DunnettGroupsNote = 55;
constexpr int TooManyGroupsWarning = 57;

// Bits of the notes after a comparison table.
constexpr int NoteValueError = 1;
constexpr int NoteOver50Groups = 2;

constexpr int GeneralNotation = 2;
constexpr int FixedNotation = 1;
// Goes with the wording of text 408, which names the same bound; changing one without the other
// would make the report misstate P.
constexpr double SmallestShownP = 0.0001;
constexpr int ReportPointSize = 10;
constexpr int BoldWeight = 75;
constexpr int MaxListedGroups = 99;

QString general(double x, int digits)
{
    return formatNumber(x, digits, GeneralNotation, false);
}

// Used for sums of squares, mean squares and test statistics as well as for whole counts, so a
// change of the 8 digits shows in all of them.
QString count(double x)
{
    return general(x, 8);
}

// Gives a single character, not a string. Where two line feeds follow each other the first is
// wrapped in QString so that + has a string to append to.
QChar lf()
{
    return textSyntaxChars()->lineFeed;
}

QString labelled(int text, const QString &value)
{
    return appText(text) + appText(ColonText) + appText(TwoBlanksText) + value + lf();
}

// Shared by the rich tables of all three reports, so a change here shows in each of them.
const QVector<int> kTableAlignments{Qt::AlignLeft, Qt::AlignHCenter};

} // namespace

// Keeps a reference to the engine but its own copy of the window name. The engine must outlive the
// report, and each call reads the results it holds at that moment.
AnovaReport::AnovaReport(const AnovaEngine &engine, const QString &windowName)
    : m_engine(engine), m_windowName(windowName)
{
}

// The comparison is strict: 0.00005 gives the fixed text, while exactly 0.0001 is still written as
// a number. The digits matter only in the second case.
QString AnovaReport::formatP(double p, int digits)
{
    return p < SmallestShownP ? appText(BelowSmallestPText) : general(p, digits);
}

// Gives two lines whatever the number of levels: the factor's name with its level count, then the
// level names or the text that stands in for them.
QStringList AnovaReport::factorLines(const QString &name, int levels, const QStringList &levelNames) const
{
    const QString blank = appText(BlankText);
    QStringList lines;
    lines << appText(FactorText) + blank + name + appText(ColonText) + appText(TwoBlanksText) + count(levels) + blank
                 + appText(GroupsText) + lf();
    // 99 levels are still listed by name; from 100 on a single fixed line replaces the list. The
    // cut to levels keeps surplus entries of levelNames out of the report.
    if (levels > MaxListedGroups)
        lines << appText(TooManyGroupsText) + lf();
    else
        lines << levelNames.mid(0, levels).join(appText(CommaText) + blank) + lf();
    return lines;
}

// The response line is left out when the engine has no response name, so the number of lines
// varies and callers should not address them by position.
QStringList AnovaReport::dataLines(bool withResponse) const
{
    QStringList lines{labelled(DataTableText, m_windowName)};
    if (withResponse && !m_engine.responseName.isEmpty())
        lines << labelled(ResponseText, m_engine.responseName);
    lines << factorLines(m_engine.factorAName, m_engine.levelsA, m_engine.levelNamesA);
    return lines;
}

QStringList AnovaReport::anovaHeading() const
{
    // Stays -1 for a design outside the four below. The heading then begins with an empty line
    // rather than none, which keeps the title's place at index 0, the line that insertHeading
    // makes bold.
    int title = -1;
    switch (m_engine.design) {
    case AnovaDesign::OneWay: title = OneWayTitle; break;
    case AnovaDesign::OneWayRepeated: title = OneWayRepeatedTitle; break;
    case AnovaDesign::TwoWay: title = TwoWayTitle; break;
    case AnovaDesign::TwoWayRepeatedB: title = TwoWayRepeatedTitle; break;
    default: break;
    }
    QStringList lines{(title < 0 ? QString() : appText(title)) + lf()};
    lines << dataLines(true);
    if (m_engine.design == AnovaDesign::TwoWay || m_engine.design == AnovaDesign::TwoWayRepeatedB)
        lines << factorLines(m_engine.factorBName, m_engine.levelsB, m_engine.levelNamesB);
    if (m_engine.discardedRows != 0)
        lines << labelled(DiscardedText, count(m_engine.discardedRows));
    // One list entry holding three line feeds. The line before it has already ended, so the first
    // two show as two empty lines above the title.
    lines << QString(lf()) + lf() + appText(ResultsTitle) + lf();
    return lines;
}

QStringList AnovaReport::kruskalWallisHeading() const
{
    QStringList lines{appText(KruskalWallisTitle) + lf()};
    lines << dataLines(true);
    lines << QString(lf()) + lf() + appText(ResultsText) + appText(ColonText) + lf();
    return lines;
}

QStringList AnovaReport::friedmanHeading() const
{
    QStringList lines{appText(FriedmanTitle) + lf()};
    lines << dataLines(true);
    // With repeated measures the i-th value of every column belongs to subject i, so the size of a
    // cell is also the number of subjects.
    lines << labelled(SubjectCountText, count(m_engine.cellSize));
    lines << QString(lf()) + lf() + appText(ResultsText) + appText(ColonText) + lf();
    return lines;
}

// Always gives six cells to match the six headers. Without a test the F and P cells are empty;
// with a test that could not be computed they hold the dot text, while DF, SS and MS are still
// shown.
QVector<QString> AnovaReport::sourceRow(int source, const QString &label, bool withTest) const
{
    const AnovaSource &row = m_engine.sources[size_t(source)];
    QVector<QString> cells{label, count(row.df), count(row.ss), count(row.ms)};
    if (!withTest)
        cells << QString() << QString();
    else if (row.state == AnovaSourceState::NotComputable)
        cells << appText(DotText) << appText(DotText);
    else
        cells << count(row.f) << formatP(row.p, 5);
    return cells;
}

CellTable AnovaReport::anovaSourceTable() const
{
    CellTable table;
    QVector<QString> header;
    for (int i = 0; i < 6; ++i)
        header << appText(SourceHeader + i);
    table << header;
    // The order here is the order of rows in the report, with the total first, and does not depend
    // on how the engine numbers its sources. Total and error have no F or P of their own.
    const struct
    {
        int source;
        QString label;
        bool withTest;
    } rows[] = {
        {SourceTotal, appText(TotalText), false},
        {SourceA, m_engine.factorAName, true},
        {SourceB, m_engine.factorBName, true},
        {SourceInteraction, appText(InteractionText), true},
        {SourceSubjects, appText(SubjectsText), true},
        {SourceError, appText(ErrorText), false},
    };
    for (const auto &r : rows) {
        // Rows follow the state of each source, not the design, so a source the engine left absent
        // takes no line at all.
        if (m_engine.sources[size_t(r.source)].state != AnovaSourceState::Absent)
            table << sourceRow(r.source, r.label, r.withTest);
    }
    return table;
}

// Gives four cells, or five with limits. A value that failed becomes a star in its own cell, so
// the columns stay aligned and the other values still show. Bits are only added to noteFlags,
// never cleared, so the caller starts it at 0 and collects over all rows.
QVector<QString> AnovaReport::comparisonRow(const PostTestComparison &row, bool withLimits, int &noteFlags) const
{
    const QString star = appText(StarText);
    QVector<QString> cells{row.label, general(row.difference, 6)};
    if (row.flags & ComparisonNoStdError) {
        cells << star;
        noteFlags |= NoteValueError;
    } else {
        // Only values above 1000 go to general notation; exactly 1000 is still written in fixed
        // notation.
        cells << (row.statistic > 1000 ? general(row.statistic, 5)
                                       : formatNumber(row.statistic, 4, FixedNotation, false));
    }
    if (row.flags & ComparisonPFailed) {
        cells << star;
        noteFlags |= NoteValueError;
    } else {
        cells << formatP(row.p, 4);
    }
    if (withLimits) {
        if (row.flags & ComparisonLimitFailed) {
            cells << star;
            noteFlags |= NoteValueError;
        } else {
            const QString blank = appText(BlankText);
            // Here limit is the half-width of the interval: a difference of 5 with a limit of 2 is
            // written as 3 to 7.
            cells << general(row.difference - row.limit, 5) + blank + appText(ToText) + blank
                         + general(row.difference + row.limit, 5);
        }
    }
    // Changes no cell of the row; it only asks for a note below the table.
    if (row.flags & ComparisonOver50Groups)
        noteFlags |= NoteOver50Groups;
    return cells;
}

// Builds the first four cells with comparisonRow, without limits, because for this test the limit
// field holds the adjusted alpha and not a half-width. Two cells follow, the adjusted alpha and
// the verdict, which makes six.
QVector<QString> AnovaReport::holmComparisonRow(const PostTestComparison &row, int &noteFlags) const
{
    QVector<QString> cells = comparisonRow(row, false, noteFlags);
    if (row.flags & ComparisonLimitFailed) {
        cells << appText(StarText);
        noteFlags |= NoteValueError;
    } else if (row.flags & ComparisonNoLimit) {
        cells << appText(BlankText);
    } else {
        cells << general(row.limit, 4);
    }
    // A comparison by number is made only for a row without flags, and it is strict: a limit of
    // 0.025 with P 0.01 gives yes, while equal values give no. A row that has no limit counts as
    // not significant; with other flags the verdict stays blank.
    if (row.flags == 0)
        cells << appText(row.limit > row.p ? YesText : NoText);
    else if (row.flags & ComparisonNoLimit)
        cells << appText(NoText);
    else
        cells << appText(BlankText);
    return cells;
}

// The caller tells the outcomes apart by the table: it is empty for the -2 warning and for codes
// outside 1 to 7, and holds at least the header row for a test that ran.
AnovaReport::PostTestSection AnovaReport::postTestSection() const
{
    PostTestSection section;
    const int code = m_engine.postTest;
    if (code == -2) {
        section.heading = appErrorText(TooManyGroupsWarning);
        return section;
    }
    if (code < 1 || code > 7)
        return section;
    const int alpha = m_engine.alphaIndex;
    // The index picks one of three consecutive texts: 0 gives 423 and 2 gives 425. Outside that
    // range there is no limit caption to show.
    const bool hasLimitHeader = alpha >= 0 && alpha <= 2;
    const QString limitHeader = hasLimitHeader ? appText(FirstLimitHeader + alpha) : QString();
    struct Shape
    {
        int title;
        QVector<int> header; // MiscStrings; -1 the limit header
        bool limits;
    };
    // Indexed by the engine's postTest code, so the order must follow those codes; entry 0 only
    // fills the unused place. A shape with limits set needs the -1 in its header, since its rows
    // get a fifth cell. Being static, the table keeps text numbers only, and the texts are fetched
    // on each call.
    static const Shape shapes[8] = {
        {0, {}, false},
        {TukeyTitle, {ComparisonText, MeanDifferenceText, QText, PText, -1}, true},
        {NewmanKeulsTitle, {ComparisonText, MeanDifferenceText, QText, PText}, false},
        {BonferroniTitle, {ComparisonText, MeanDifferenceText, TText, PText, -1}, true},
        {HolmTitle, {ComparisonText, MeanDifferenceText, TText, TwoPText, AdjustedAlphaText, SignificantText}, false},
        {ScheffeTitle, {ComparisonText, MeanDifferenceText, SText, PText, -1}, true},
        {FisherTitle, {ComparisonText, MeanDifferenceText, TText, PText}, false},
        {DunnettTitle, {ComparisonText, MeanDifferenceText, QText, PText, -1}, true},
    };
    const Shape &shape = shapes[code];
    section.heading = appText(shape.title);
    QVector<QString> header;
    for (int text : shape.header) {
        if (text >= 0)
            header << appText(text);
        else if (hasLimitHeader)
            header << limitHeader;
    }
    section.table << header;
    int noteFlags = 0;
    // Code 4 is the Holm entry of shapes, whose six headers need the longer row.
    for (const PostTestComparison &row : m_engine.comparisons)
        section.table << (code == 4 ? holmComparisonRow(row, noteFlags) : comparisonRow(row, shape.limits, noteFlags));
    if (noteFlags != 0)
        section.notes << appErrorText(ValueErrorNote);
    if (noteFlags & NoteOver50Groups)
        section.notes << appErrorText(DunnettGroupsNote);
    return section;
}

// The statistic and its P are read from the slot of source A. The method is named even when the
// statistic could not be computed; only an absent result blanks all three values.
CellTable AnovaReport::kruskalWallisTable() const
{
    const AnovaSource &a = m_engine.sources[SourceA];
    const QVector<QString> labels{appText(KruskalWallisStatisticText), appText(PValueText), appText(MethodText)};
    QVector<QString> values;
    if (a.state == AnovaSourceState::Absent)
        values = {appText(BlankText), appText(BlankText), appText(BlankText)};
    else if (a.state == AnovaSourceState::NotComputable)
        values = {appText(DotText), appText(DotText), appText(ChiSquaredText)};
    else
        values = {count(a.f), formatP(a.p, 5), appText(ChiSquaredText)};
    return {labels, values};
}

// Two slots of the engine are combined: source A carries the chi-squared statistic, its P and, in
// ms, the concordance, while source B carries the F statistic and its P. Each has its own state,
// so one half can be blank or dotted while the other shows numbers.
CellTable AnovaReport::friedmanTable(bool rich) const
{
    const AnovaSource &a = m_engine.sources[SourceA];
    const AnovaSource &b = m_engine.sources[SourceB];
    const QVector<QString> labels{appText(FriedmanStatisticText),
                                  appText(FriedmanPValueText),
                                  appText(MethodText),
                                  appText(rich ? RichFStatisticText : PlainFStatisticText),
                                  appText(rich ? RichFPValueText : PlainFPValueText),
                                  appText(DfText),
                                  appText(ConcordanceText)};
    const QString blank = appText(BlankText);
    const QString dot = appText(DotText);
    const QString method = appText(ChiSquaredText);
    // The two degrees of freedom of F come from different slots: 3 in A and 27 in B are written as
    // 3, 27.
    const QString dfs = count(a.df) + appText(CommaText) + blank + count(b.df);
    // Filled by position, so the indexes below must follow the order of labels: 0 to 2 and 6
    // belong to source A, 3 to 5 to source B.
    QVector<QString> values(7);
    if (a.state == AnovaSourceState::Absent) {
        values[0] = values[1] = values[2] = values[6] = blank;
    } else {
        const bool failed = a.state == AnovaSourceState::NotComputable;
        values[0] = failed ? dot : count(a.f);
        values[1] = failed ? dot : formatP(a.p, 5);
        values[2] = method;
        values[6] = count(a.ms);
    }
    if (b.state == AnovaSourceState::Absent) {
        values[3] = values[4] = values[5] = blank;
    } else {
        const bool failed = b.state == AnovaSourceState::NotComputable;
        values[3] = failed ? dot : count(b.f);
        values[4] = failed ? dot : formatP(b.p, 5);
        values[5] = dfs;
    }
    return {labels, values};
}

void AnovaReport::insertHeading(QTextCursor &cursor, const QStringList &lines) const
{
    // Taken once before the loop and copied for each line, so the bold of the title does not carry
    // over into the lines after it.
    const QTextCharFormat base = cursor.charFormat();
    for (int i = 0; i < lines.size(); ++i) {
        QTextCharFormat format = base;
        if (i == 0)
            format.setFontWeight(BoldWeight);
        // Plain text: a name from the data is shown as typed.
        cursor.insertText(lines.at(i), format);
    }
}

namespace {

// The working format at 10 points on the cursor.
QTextCharFormat tableFormat(QTextCursor &cursor, const QTextCharFormat &base)
{
    QTextCharFormat format = base;
    format.setFontPointSize(ReportPointSize);
    cursor.setCharFormat(format);
    return format;
}

// Goes to the end of the whole document, wherever the table left the cursor. The reports therefore
// suit a cursor that is already writing at the end; text following the insertion point would end
// up between the table and what comes next.
void backToBase(QTextCursor &cursor, const QTextCharFormat &base)
{
    cursor.movePosition(QTextCursor::End);
    cursor.setCharFormat(base);
}

} // namespace

void AnovaReport::anovaReport(QTextCursor &cursor, Qt::Alignment tableAlignment) const
{
    // Saved before anything is inserted, because the table changes the cursor's format and later
    // text has to return to this one.
    const QTextCharFormat base = cursor.charFormat();
    insertHeading(cursor, anovaHeading());
    tableFormat(cursor, base);
    insertResultTable(cursor, anovaSourceTable(), true, kTableAlignments, tableAlignment, 1, 4, {});
    backToBase(cursor, base);
    cursor.insertText(QString(lf()) + lf(), base);
    const PostTestSection section = postTestSection();
    // Must come before the test for an empty table: the warning has no table either and would be
    // lost.
    if (m_engine.postTest == -2) {
        cursor.insertText(section.heading, base);
        return;
    }
    if (section.table.isEmpty())
        return;
    cursor.insertText(section.heading, base);
    tableFormat(cursor, base);
    insertResultTable(cursor, section.table, true, kTableAlignments, tableAlignment, 0, 8, {});
    backToBase(cursor, base);
    cursor.insertText(QString(lf()), base);
    for (const QString &note : section.notes)
        cursor.insertText(note + lf(), base);
}

void AnovaReport::kruskalWallisReport(QTextCursor &cursor, Qt::Alignment tableAlignment) const
{
    const QTextCharFormat base = cursor.charFormat();
    insertHeading(cursor, kruskalWallisHeading());
    tableFormat(cursor, base);
    insertResultTable(cursor, kruskalWallisTable(), false, kTableAlignments, tableAlignment, 0, 4, {});
    backToBase(cursor, base);
    cursor.insertText(QString(lf()), base);
}

void AnovaReport::friedmanReport(QTextCursor &cursor, Qt::Alignment tableAlignment) const
{
    const QTextCharFormat base = cursor.charFormat();
    insertHeading(cursor, friedmanHeading());
    tableFormat(cursor, base);
    // The rich labels contain markup, so the first list is flagged for it and the list of values
    // is not.
    insertResultTable(cursor, friedmanTable(true), false, kTableAlignments, tableAlignment, 0, 4, {true, false});
    backToBase(cursor, base);
    cursor.insertText(QString(lf()), base);
}

// Follows the same order as anovaReport, but here the post-test heading and the warning are given
// their line feed, which the section leaves off.
QString AnovaReport::anovaReportText() const
{
    QString text = anovaHeading().join(QString());
    text += joinTableText(anovaSourceTable(), true);
    text += QString(lf()) + lf();
    const PostTestSection section = postTestSection();
    if (m_engine.postTest == -2) {
        text += section.heading + lf();
    } else if (!section.table.isEmpty()) {
        text += section.heading + lf();
        text += joinTableText(section.table, true) + lf();
        for (const QString &note : section.notes)
            text += note + lf();
    }
    return text;
}

QString AnovaReport::kruskalWallisReportText() const
{
    // The table consists of two columns, hence false, where the tables of the analysis of variance
    // are lists of rows and pass true.
    return kruskalWallisHeading().join(QString()) + joinTableText(kruskalWallisTable(), false) + lf();
}

QString AnovaReport::friedmanReportText() const
{
    // Asks for the spelled-out labels, since markup would appear literally in plain text.
    return friedmanHeading().join(QString()) + joinTableText(friedmanTable(false), false) + lf();
}
