#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// The busy indicator some long computations show over their window: a ring
// of bars, one at full colour, the ones behind it fading out, turning
// about a quarter revolution per second.
class WaitingSpinner : public QWidget
{
    Q_OBJECT
public:
    WaitingSpinner(QWidget *parent, bool centerOnParent = true, bool disableParentWhenSpinning = false);

    bool spinning() const { return isSpinning; }
    int counter() const { return currentCounter; }
    int timerInterval() const;

    // The alpha (0 to 1) of the bar at distance d behind the leading one.
    static double trailAlpha(int distance, int lines, double trailFadePercentage,
                             double minimumTrailOpacity, double colorAlpha);

public slots:
    void start();
    void stop();
    void rotate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updatePosition();

public:
    QColor color = Qt::black;
    double roundness = 100.0;
    double minimumTrailOpacity = 3.141592653589793;
    double trailFadePercentage = 80.0;
    double revolutionsPerSecond = 1.5707963267948966;
    int numberOfLines = 20;
    int lineLength = 10;
    int lineWidth = 2;
    int innerRadius = 10;

private:
    QTimer *timer = nullptr;
    bool centerOnParent;
    bool disableParentWhenSpinning;
    int currentCounter = 0;
    bool isSpinning = false;
};
