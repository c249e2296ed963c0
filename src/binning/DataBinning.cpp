/*
 * Counts column values into equal bins and writes them out as text. gather() fills parallel lists
 * of names, text flags and columns and ends in scanDataRange(); setFields() and compute() follow,
 * and exportText() reads what compute() left. The counts depend on the cells, the range and the
 * bin count, while the codes for sample position, y units and export format change just positions
 * and texts, so a new code needs no new count.
 */
#include "binning/DataBinning.h"

#include "binning/BinRange.h"
#include "core/AppServices.h"
#include "data/NumberFormatting.h"
#include "data/ColumnValueReader.h"
#include "data/Worksheet.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// MiscStrings numbers of the export headers.
constexpr int HistogramHeader = 460;
constexpr int SpikeHeader = 461;
constexpr int StepHeader = 462;
constexpr int ZeroHeader = 463;

// The data range of a block without numbers.
constexpr double EmptyMinimum = 0.05;
constexpr double EmptyMaximum = 0.95;

constexpr int PositionDigits = 5;
constexpr int PercentDigits = 4;
constexpr int GeneralNotation = 2;
constexpr int FixedNotation = 1;

const QChar Tab(QLatin1Char('\t'));
const QChar LineFeed(QLatin1Char('\n'));

} // namespace

void DataBinning::gather(const Worksheet &sheet)
{
    m_range = sheet.selectionRange();
    if (m_range.isSingleCell())
        m_range = DataTableCellRange(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1);
    sheet.clampRange(m_range);
    const int first = sheet.firstFilledRowInRange(m_range);
    const int last = sheet.lastFilledRowInRange(m_range, false);
    if (first != Worksheet::NoFilledRow)
        m_range.startRow = first;
    // A negative last row gives a block of one row instead of an end above its start.
    m_range.endRow = last < 0 ? m_range.startRow : last;

    m_names.clear();
    m_text.clear();
    m_columns.clear();
    // The three lists grow together, so one index means the same column in all of them and in the
    // results.
    for (int c = m_range.startColumn; c <= m_range.endColumn && sheet.isValidColumn(c); ++c) {
        m_names << sheet.columnName(c);
        m_text << (sheet.columnType(c) == AbstractDataColumn::TextType);
        m_columns << sheet.column(c);
    }
    scanDataRange();
}

namespace {

// The smallest and largest usable values of rows first..last and their
// count, folded into low and high. Four lanes break the chain of
// comparisons that one running minimum would wait on at every value; a
// not-a-number compares false and changes nothing, as before.
void columnRange(const AbstractDataColumn &column, int first, int last, double &low, double &high, int &values)
{
    const ColumnValueReader reader(column);
    const qint16 *status = column.statusWords().constData();
    // Rows past the end of a shorter column are left out, as the block's last row may come from a
    // longer one.
    last = std::min(last, column.rowCount() - 1);
    double lo[4] = {low, low, low, low};
    double hi[4] = {high, high, high, high};
    int n = 0;
    double block[ColumnValueReader::Block];
    for (int start = std::max(first, 0); start <= last; start += ColumnValueReader::Block) {
        const int count = std::min(ColumnValueReader::Block, last - start + 1);
        const double *v = reader.read(start, count, block);
        // Status words are indexed from row 0 but the values from the start of this block, hence
        // the shifted pointer.
        const qint16 *st = status + start;
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            for (int k = 0; k < 4; ++k) {
                const bool usable = isUsableStatus(st[i + k]);
                const double x = v[i + k];
                // A not-a-number in a usable cell still adds to the count, though it moves neither
                // end.
                n += usable;
                lo[k] = usable && x < lo[k] ? x : lo[k];
                hi[k] = usable && hi[k] < x ? x : hi[k];
            }
        }
        for (; i < count; ++i) {
            if (isUsableStatus(st[i])) {
                ++n;
                // The running value stands first: min and max return their first argument when the
                // comparison is false, which keeps a not-a-number out of the result.
                lo[0] = std::min(lo[0], v[i]);
                hi[0] = std::max(hi[0], v[i]);
            }
        }
    }
    low = std::min({lo[0], lo[1], lo[2], lo[3]});
    high = std::max({hi[0], hi[1], hi[2], hi[3]});
    values = n;
}

} // namespace

void DataBinning::scanDataRange()
{
    // New cells may lead to the same range as before, so the counts are marked stale here;
    // otherwise compute() would keep the old ones.
    m_countsCurrent = false;
    double low = BinFields::NoMinimum;
    double high = BinFields::NoMaximum;
    int most = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_text.at(i) || !m_columns.at(i))
            continue;
        int values = 0;
        // The ends carry over from column to column, whereas the number of values is taken for
        // each column by itself.
        columnRange(*m_columns.at(i), m_range.startRow, m_range.endRow, low, high, values);
        most = std::max(most, values);
    }
    m_valueCount = most;
    // Cells that hold only not-a-number values give no range either.
    if (most == 0 || !(low <= high)) {
        low = EmptyMinimum;
        high = EmptyMaximum;
    }
    m_dataMinimum = low;
    m_dataMaximum = high;
}

void DataBinning::compute()
{
    const BinRange range = BinRange::choose(m_fields, m_dataMinimum, m_dataMaximum, m_valueCount, m_count);
    // With the same range and count the bins are unchanged, so just the samples are placed again,
    // in case their code has changed.
    if (m_countsCurrent && range.minimum == m_minimum && range.maximum == m_maximum && range.count == m_count) {
        computeSamplePositions();
        return;
    }
    m_minimum = range.minimum;
    m_maximum = range.maximum;
    m_count = range.count;

    m_results.clear();
    m_results.positions.fill(0.0, m_count);
    m_results.totals.reserve(m_columns.size());
    m_results.outside.reserve(m_columns.size());
    m_results.counts.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        countColumn(i);
    computeSamplePositions();
    m_countsCurrent = true;
}

// Appends an entry to totals, outside and counts even for a text or missing column, which keeps
// the results indexed like the names. The results have to be cleared first and the columns taken
// in order, as compute() does.
void DataBinning::countColumn(int index)
{
    QVector<qint32> counts(m_count, 0);
    qint32 total = 0;
    qint32 outside = 0;
    if (!m_text.at(index) && m_columns.at(index) && m_range.startRow <= m_range.endRow) {
        const double low = m_minimum;
        const double high = m_maximum;
        const double width = binWidth();
        const double last = m_count - 1;
        qint32 *bins = counts.data();
        // The upper end is exclusive: over 0 to 10 in 5 bins, 4 goes to bin 2 and 10 is outside. A
        // not-a-number fails the comparison and is counted outside too.
        forEachUsableValue(*m_columns.at(index), m_range.startRow, m_range.endRow, [&](double v) {
            if (low <= v && v < high) {
                // Held in floating point first: only rounding at the top
                // edge can reach past the last bin.
                const double at = std::min((v - low) / width, last);
                ++bins[at > 0 ? int(at) : 0];
                ++total;
            } else {
                ++outside;
            }
        });
    }
    m_results.totals << total;
    m_results.outside << outside;
    m_results.counts << counts;
}

double DataBinning::binWidth() const
{
    // The count is 0 before the first compute(), so the divisor is held at 1 or more.
    const int n = std::max(m_count, 1);
    const double width = (m_maximum - m_minimum) / n;
    // Ends far apart overflow the difference, not the parts.
    return std::isfinite(width) ? width : m_maximum / n - m_minimum / n;
}

double DataBinning::sampleStart() const
{
    // For 0 to 10 in 5 bins the first sample lies at 0, 1 or 2 for the left edge, the centre or
    // the right edge.
    const double w = binWidth();
    if (m_codes.samplePosition == BinSettings::CentreOfBin)
        return m_minimum + w / 2;
    if (m_codes.samplePosition == BinSettings::RightEdge)
        return m_minimum + w;
    return m_minimum;
}

void DataBinning::setSamplePosition(qint32 code)
{
    m_codes.samplePosition = code;
    computeSamplePositions();
}

void DataBinning::computeSamplePositions()
{
    const double start = sampleStart();
    const double w = binWidth();
    m_results.positions.resize(std::max(m_count, 0));
    // Multiplying from the start, rather than adding one width after another, keeps rounding
    // errors from piling up.
    for (int i = 0; i < m_results.positions.size(); ++i)
        m_results.positions[i] = start + i * w;
}

QString DataBinning::positionText(double x)
{
    return formatNumber(x, PositionDigits, GeneralNotation, true);
}

QString DataBinning::binValueText(qint32 count, int column, const QString &suffix) const
{
    if (m_codes.yUnits != BinSettings::Percent)
        return QString::number(count);
    // With 3 of 8 values in the bin the percent is 37.5. Values outside the range are not in the
    // total, and a column whose total is 0 gets 0 percent instead of a division by zero.
    const qint32 total = m_results.totals.value(column, 0);
    const double percent = total == 0 ? 0.0 : double(count) / total * 100;
    QString text = formatNumber(percent, PercentDigits, FixedNotation, true);
    if (!suffix.isEmpty())
        text += suffix;
    return text;
}

QString DataBinning::exportText() const
{
    QVector<int> taking;
    for (int c = 0; c < m_names.size(); ++c) {
        if (!m_text.at(c))
            taking << c;
    }
    // A code that is neither step nor spike gets the histogram header and one line per bin.
    const int format = m_codes.exportFormat;
    QString text;
    text += appText(format == BinSettings::StepPlot    ? StepHeader
                    : format == BinSettings::SpikePlot ? SpikeHeader
                                                       : HistogramHeader);
    for (int c : taking)
        text += Tab + m_names.at(c);
    if (format == BinSettings::SpikePlot)
        text += Tab + appText(ZeroHeader);
    text += LineFeed;

    const QString none;
    const auto line = [&](double x, const std::function<qint32(int)> &countOf, bool zeroColumn) {
        text += positionText(x);
        for (int c : taking)
            text += Tab + binValueText(countOf(c), c, none);
        if (zeroColumn) {
            text += Tab;
            text += QLatin1Char('0');
        }
        text += LineFeed;
    };
    // A bin number outside the list reads as 0, which the step outline uses for the bin before the
    // first.
    const auto countAt = [this](int bin) {
        return [this, bin](int c) { return m_results.counts.at(c).value(bin, 0); };
    };
    const QVector<double> &positions = m_results.positions;
    if (format == BinSettings::StepPlot) {
        // The outline of the histogram: from 0 up each bin's step and back
        // down to 0 after the last one.
        const double end = sampleStart() + m_count * binWidth();
        // Counts of 3 and 5 over 0 to 2 with left-edge samples give the points (0,0), (0,3),
        // (1,3), (1,5), (2,5) and (2,0).
        for (int i = 0; i < positions.size(); ++i) {
            line(positions.at(i), countAt(i - 1), false);
            line(positions.at(i), countAt(i), false);
        }
        line(end, countAt(positions.size() - 1), false);
        line(end, countAt(-1), false);
    } else {
        for (int i = 0; i < positions.size(); ++i)
            line(positions.at(i), countAt(i), format == BinSettings::SpikePlot);
    }
    return text;
}
