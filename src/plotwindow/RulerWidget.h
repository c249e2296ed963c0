#pragma once

#include <QWidget>

class Plot;

// A ruler beside a plot: whole inches or centimetres (as the application's
// unit setting says) counted from the top-left of the plot widget at the
// plot's scale, with subdivision ticks, sliding with the scroll position.
// Kind 0 is the corner square where two rulers meet, 1 and 2 vertical
// rulers left and right of the plot, 3 and 4 horizontal rulers above and
// below it; only the left and top ones carry marks.
class RulerWidget : public QWidget
{
    Q_OBJECT
public:
    enum Kind { Corner = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };

    // Every ruler is this thick.
    static constexpr int Thickness = 21;

    RulerWidget(Plot *plot, int kind, QWidget *parent = nullptr);

    int kind() const { return m_kind; }
    double offset() const { return m_offset; }
    QSize sizeHint() const override { return QSize(Thickness, Thickness); }

    // The length of a major step in pixels and the number of parts it is
    // divided into, at a resolution in dots per inch.
    static double majorStep(double resolution, bool metric);
    static int subdivisions(double resolution, bool metric);
    // The length of tick j of n as a share of the ruler's thickness.
    static double tickShare(int j, int n, bool metric);

public slots:
    void offsetChanged(int value);
    void rulersChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawMarks(QPainter &painter, const QRect &r, bool vertical) const;

    Plot *m_plot;   // not owned
    int m_kind;
    double m_offset = 0;
};
