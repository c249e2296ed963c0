#pragma once

#include <QRect>
#include <QSplashScreen>

#include <functional>

// The start-up picture. On its first show it places itself centred
// horizontally in the area available for windows, a quarter of that area's
// height from its top.
class ZPSplash : public QSplashScreen
{
    Q_OBJECT
public:
    // The area available for windows; by default the application's.
    using AreaSource = std::function<QRect()>;

    ZPSplash(const QPixmap &picture, Qt::WindowFlags flags = Qt::WindowFlags());

    void setAreaSource(AreaSource source) { m_areaSource = std::move(source); }
    // Where a frame of that width goes in that area.
    static QPoint placement(const QRect &available, int frameWidth);

    bool firstShow = true;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QRect availableArea() const;

    AreaSource m_areaSource;
};
