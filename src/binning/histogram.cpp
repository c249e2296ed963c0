/*
 * Draws the counts of one column as vertical lines. setData() stores the values and asks for a
 * repaint, and paintEvent() has spikes() work out the geometry and then draws it. spikes() is
 * static and takes all it needs as arguments, so the layout can be had without painting.
 */
#include "binning/histogram.h"

#include "core/AppServices.h"
#include "core/BinSettings.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// MiscStrings number of the note on the values outside the range.
constexpr int OutsideText = 459;

constexpr int Inset = 6;
constexpr int PointSize = 9;
constexpr int BaseLineWidth = 3;

} // namespace

histogram::histogram(QWidget *parent) : QWidget(parent)
{
    setContentsMargins(1, 1, 1, 1);
}

void histogram::setData(qint32 outsideCount, const QVector<qint32> &counts, qint32 samplePosition)
{
    m_outside = outsideCount;
    m_counts = counts;
    m_samplePosition = samplePosition;
    update();
}

QVector<histogram::Spike> histogram::spikes(const QRect &rect, int lineSpacing, qint32 outsideCount,
                                            const QVector<qint32> &counts, qint32 samplePosition)
{
    QVector<Spike> out;
    const QRect a = rect.adjusted(Inset, Inset, -Inset, -Inset);
    const int k = counts.size();
    // Without bins or without a positive count there are no spikes, which also keeps 0 out of the
    // divisions below.
    const qint32 largest = k > 0 ? *std::max_element(counts.begin(), counts.end()) : 0;
    if (k == 0 || largest <= 0)
        return out;
    const int w = a.width() - 4;
    const int h = a.height();
    // The note on outside values takes one text line at the top, so the tallest spike stops below
    // it.
    const int reserve = outsideCount != 0 ? lineSpacing : 0;
    int x0 = a.left() + 2;
    if (samplePosition == BinSettings::CentreOfBin)
        x0 += (w / k) / 2;
    else if (samplePosition == BinSettings::RightEdge)
        x0 += w / k;
    // The step is in hundredths of a pixel, so rounding does not add up. A widget 200 wide leaves
    // w = 184; 10 bins give a step of 1840, and spike 3 stands 55 pixels from the first.
    const qint64 step = qint64(w) * 100 / k;
    out.reserve(k);
    for (int i = 0; i < k; ++i) {
        Spike s;
        s.x = x0 + int(i * step / 100);
        s.height = int(double(h - reserve) * 100 / largest * counts.at(i) / 100);
        out << s;
    }
    return out;
}

void histogram::paintEvent(QPaintEvent *event)
{
    if (!event->rect().isValid())
        return;
    const QRect r = rect();
    const QRect a = r.adjusted(Inset, Inset, -Inset, -Inset);
    QPainter painter(this);
    QFont font = painter.font();
    font.setPointSize(PointSize);
    painter.setFont(font);
    // The spacing has to be read after the font is set, since both the spikes and the note are
    // placed by it.
    const int lineSpacing = painter.fontMetrics().lineSpacing();
    painter.setClipRect(r);
    painter.eraseRect(r);

    painter.setPen(QPen(Qt::red, BaseLineWidth));
    painter.drawLine(a.bottomLeft(), a.bottomRight() - QPoint(3, 0));

    painter.setPen(QPen(Qt::red, 1));
    for (const Spike &s : spikes(r, lineSpacing, m_outside, m_counts, m_samplePosition))
        painter.drawLine(QPoint(s.x, a.bottom()), QPoint(s.x, a.bottom() - s.height));

    if (m_outside != 0) {
        painter.setPen(Qt::black);
        painter.drawText(QPoint(r.left() + 4, r.top() + lineSpacing + 1),
                         appText(OutsideText).arg(m_outside));
    }
}
