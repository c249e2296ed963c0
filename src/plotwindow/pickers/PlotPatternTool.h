#pragma once

#include "plotwindow/pickers/PaletteToolButton.h"

#include <QString>

// Shows a pen pattern as a ring round a box filled with the fill pattern
// (drawing-object fill kinds 0-23, 0 none: a dotted outline); a press on
// the inner box opens the fill patterns, elsewhere on the tool the pen
// patterns.
class PlotPatternTool : public PaletteToolButton
{
    Q_OBJECT
public:
    // The parts a press opens.
    enum Part { NoPart = -1, PenPart = 0, FillPart = 1 };

    explicit PlotPatternTool(QWidget *parent = nullptr);
    ~PlotPatternTool() override;

    // Both corners inside.
    static QRect outerBox() { return QRect(QPoint(3, 3), QPoint(47, 20)); }
    static QRect innerBox() { return QRect(QPoint(6, 6), QPoint(44, 17)); }
    Part partAt(const QPoint &point) const;

    int penPattern() const { return m_pattern1; }
    int fillPattern() const { return m_pattern2; }
    const QString &penTitle() const { return m_title1; }
    const QString &fillTitle() const { return m_title2; }
    // The setters store without repainting: the owner repaints.
    void setPatterns(int penPattern, int fillPattern);
    void setLabelTexts(const QString &penTitle, const QString &fillTitle);

signals:
    void pattern1Changed(int value);
    void pattern2Changed(int value);

public slots:
    void setPattern1(int value);
    void setPattern2(int value);
    // Opens the pen patterns (0) or the fill patterns (1).
    void selectPattern(int which);
    // A choice from a pop-up: -1 is ignored.
    void receivePattern1(int value);
    void receivePattern2(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_pattern1 = 1;
    int m_pattern2 = 0;
    QString m_title1;
    QString m_title2;
};
