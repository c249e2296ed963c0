#pragma once

#include <QVector>
#include <QWidget>

// The Bin Data dialog's preview of one column: a red spike for each bin,
// as high as its count against the largest count, on a red base line, and
// the number of values outside the range written above when there are
// any. It always shows counts.
class histogram : public QWidget
{
    Q_OBJECT
public:
    explicit histogram(QWidget *parent = nullptr);

    // Copies the values and repaints. The sample position code moves the
    // spikes to the bins' left edges (0 and any other code), centres (1)
    // or right edges (2).
    void setData(qint32 outsideCount, const QVector<qint32> &counts, qint32 samplePosition);

    qint32 outsideCount() const { return m_outside; }
    const QVector<qint32> &counts() const { return m_counts; }
    qint32 samplePosition() const { return m_samplePosition; }

    // Where the spikes stand in a widget of rect: a spike's x and, with
    // the largest count, the top of each spike (heights above a.bottom).
    struct Spike
    {
        int x = 0;
        int height = 0;
    };
    static QVector<Spike> spikes(const QRect &rect, int lineSpacing, qint32 outsideCount,
                                 const QVector<qint32> &counts, qint32 samplePosition);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint32 m_outside = 0;
    QVector<qint32> m_counts;
    qint32 m_samplePosition = 0;
};
