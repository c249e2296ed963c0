#pragma once

#include "plotwindow/pickers/PaletteToolButton.h"

#include <QString>

// Shows a plotted variable's marker and its fill pattern side by side; a
// press on the marker box opens the marker, size and count grid, on the
// pattern box the plot fill patterns (0-23, 22 none, 23 line).
class PlotVarMarkerFillTool : public PaletteToolButton
{
    Q_OBJECT
public:
    // The parts a press opens.
    enum Part { NoPart = -1, MarkerPart = 0, PatternPart = 1 };

    explicit PlotVarMarkerFillTool(QWidget *parent = nullptr);
    ~PlotVarMarkerFillTool() override;

    // Both corners inside.
    static QRect markerBox() { return QRect(QPoint(3, 3), QPoint(21, 19)); }
    static QRect patternBox() { return QRect(QPoint(28, 3), QPoint(46, 19)); }
    Part partAt(const QPoint &point) const;

    int marker() const { return m_marker; }
    int markerSize() const { return m_size; }
    int markerCount() const { return m_count; }
    int pattern() const { return m_pattern; }
    // Stores all four without repainting: the owner repaints.
    void setMarkerValues(int markerType, int size, int count, int fillPattern);

signals:
    void markerChanged(int value);
    void markerSizeChanged(int value);
    void markerNumChanged(int value);
    void patternChanged(int value);

public slots:
    void setMarker(int value);
    void setPattern(int value);
    // Opens the marker grid (0) or the fill patterns (1).
    void doPopup(int which);
    // A marker menu index from the grid, sent on as a marker type; -1 is
    // ignored.
    void receiveMarker(int value);
    // Sizes and counts go on as they come (-2 is the count "All").
    void receiveMarkerSize(int value);
    void receiveMarkerNum(int value);
    // -1 is ignored.
    void receivePattern(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_marker = 0;
    int m_size = 0;
    int m_count = 0;
    int m_pattern = 0;
    QString m_patternTitle;
};
