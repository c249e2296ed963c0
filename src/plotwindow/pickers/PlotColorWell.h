#pragma once

#include <QColor>
#include <QToolButton>
#include <QVector>

// A colour well for a palette index: pressing it drops down the palette
// pop-up under the well. With the show flag off (labels of different
// colours) the well stays empty and the pop-up marks nothing.
class PlotColorWell : public QToolButton
{
    Q_OBJECT
public:
    // Starts with a copy of the application's palette, index 7, shown.
    explicit PlotColorWell(QWidget *parent = nullptr);
    ~PlotColorWell() override;

    int colorIndex() const { return m_index; }
    bool showFlag() const { return m_show; }
    const QVector<QColor> &colors() const { return m_colors; }
    // Sets the index and the flag and the well's picture; emits nothing.
    void setColorIndex(int index, bool show);
    // The palette the well and its pop-up show from now on (an owner's
    // palette that differs from the application's).
    void setColorPalette(const QVector<QColor> &colors);

public slots:
    // A new index is stored, shown and announced; the current one does
    // nothing.
    void setColorValue(int value);
    // Runs the palette pop-up under the well.
    void selectColor();
    void setColorWellIcon(bool isPressed);
    // The pressed picture, then the pop-up.
    void setColorWellPressed();
    void setColorWellReleased();
    // The pop-up's choice: always announced, also when it repeats the index.
    void receiveColorValueChanged(int value);

signals:
    void showValueChanged(bool show);
    void colorValueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<QColor> m_colors;
    int m_index = 7;
    bool m_show = true;
};
