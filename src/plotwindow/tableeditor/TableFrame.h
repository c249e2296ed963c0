#pragma once

#include <QColor>
#include <QVector>
#include <QWidget>

// The widget around the table editor's grid: a preview of the table's
// frame style in its colour, 4 pixels inside its edge.
class TableFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TableFrame(QWidget *parent = nullptr);
    ~TableFrame() override;

    int frameStyle() const { return m_frameStyle; }
    int frameColor() const { return m_frameColor; }
    const QVector<QColor> &colorPalette() const { return m_palette; }

public slots:
    // 1 none, 2-4 a 1, 2 or 3 pixel box, 5 shadow, 6 double.
    void setFrameStyle(int value);
    void setFrameColor(int value);
    void setColorPalette(const QVector<QColor> &colors);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_frameStyle = 2;
    int m_frameColor = 7;
    QVector<QColor> m_palette;
};
