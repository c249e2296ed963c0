#pragma once

#include "plotwindow/pickers/TwoColorTool.h"

// The two-colour tool of the layout background dialog: its own copy of the
// application's palette, made at construction, and empty titles until
// setLabelTexts.
class PlotColorTool2 : public TwoColorTool
{
    Q_OBJECT
public:
    explicit PlotColorTool2(QWidget *parent = nullptr);
    ~PlotColorTool2() override;

    const QVector<QColor> &colors() const override { return m_colors; }
    // Another palette (a plot's own), in place of the application's copy.
    void setColors(const QVector<QColor> &colors) { m_colors = colors; }

private:
    QVector<QColor> m_colors;
};
