#include "core/WaitingSpinner.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

WaitingSpinner::WaitingSpinner(QWidget *parent, bool centerOnParentFlag, bool disableParent)
    : QWidget(parent), centerOnParent(centerOnParentFlag), disableParentWhenSpinning(disableParent)
{
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &WaitingSpinner::rotate);
    const int side = (innerRadius + lineLength) * 2;
    setFixedSize(side, side);
    timer->setInterval(int(1000.0 / (numberOfLines * revolutionsPerSecond)));
    hide();
}

int WaitingSpinner::timerInterval() const
{
    return timer->interval();
}

void WaitingSpinner::updatePosition()
{
    if (parentWidget() && centerOnParent)
        move(parentWidget()->width() / 2 - width() / 2, parentWidget()->height() / 2 - height() / 2);
}

void WaitingSpinner::start()
{
    updatePosition();
    isSpinning = true;
    show();
    if (parentWidget() && disableParentWhenSpinning)
        parentWidget()->setEnabled(false);
    if (!timer->isActive()) {
        timer->start();
        currentCounter = 0;
    }
}

void WaitingSpinner::stop()
{
    isSpinning = false;
    hide();
    if (parentWidget() && disableParentWhenSpinning)
        parentWidget()->setEnabled(true);
    if (timer->isActive()) {
        timer->stop();
        currentCounter = 0;
    }
}

void WaitingSpinner::rotate()
{
    if (++currentCounter >= numberOfLines)
        currentCounter = 0;
    update();
}

double WaitingSpinner::trailAlpha(int distance, int lines, double fadePercentage, double minimumOpacity,
                                  double colorAlpha)
{
    if (distance == 0)
        return colorAlpha;
    const double threshold = std::ceil((lines - 1) * fadePercentage / 100.0);
    const double minimum = minimumOpacity / 100.0;
    if (distance > threshold)
        return minimum;
    const double alpha = colorAlpha - distance * (colorAlpha - minimum) / (threshold + 1.0);
    return std::min(1.0, std::max(0.0, alpha));
}

void WaitingSpinner::paintEvent(QPaintEvent *)
{
    updatePosition();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    if (currentCounter >= numberOfLines)
        currentCounter = 0;
    for (int i = 0; i < numberOfLines; ++i) {
        painter.save();
        painter.translate(innerRadius + lineLength, innerRadius + lineLength);
        painter.rotate(qreal(i) * 360.0 / numberOfLines);
        painter.translate(innerRadius, 0);
        int distance = currentCounter - i;
        if (distance < 0)
            distance += numberOfLines;
        QColor c = color;
        if (distance > 0)
            c.setAlphaF(trailAlpha(distance, numberOfLines, trailFadePercentage, minimumTrailOpacity, color.alphaF()));
        painter.setBrush(c);
        painter.drawRoundedRect(QRectF(0, -lineWidth / 2, lineLength, lineWidth), roundness, roundness,
                                Qt::RelativeSize);
        painter.restore();
    }
}
