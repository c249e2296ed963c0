#pragma once

#include <QColor>
#include <QToolButton>

// A button that shows a free colour in a well and lets the user pick
// another with the standard colour dialog. With the show flag off (columns
// of different colours) the well stays empty.
class ColorWell : public QToolButton
{
    Q_OBJECT
public:
    explicit ColorWell(QWidget *parent = nullptr);
    ~ColorWell() override;

    QColor colorValue() const { return m_color; }
    bool showFlag() const { return m_show; }
    // Sets the colour and the flag; emits nothing.
    void setColorAndShow(const QColor &color, bool show);

public slots:
    // A new colour is stored and announced; the current one does nothing.
    void setColorValue(QColor value);
    void selectColor();
    void setColorWellIcon(bool isPressed);
    void setColorWellPressed();
    void setColorWellReleased();

signals:
    void showValueChanged(bool show);
    void colorValueChanged(QColor value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::white;
    bool m_show = true;
};
