#pragma once

#include "plotwindow/pickers/TwoColorTool.h"

// The two-colour tool of the plot tool palette, over a palette its creator
// owns (the plot's), which must outlive the tool.
class PlotColorTool : public TwoColorTool
{
    Q_OBJECT
public:
    // A null palette shows the application's.
    PlotColorTool(const QVector<QColor> *palette, const QString &title1, const QString &title2,
                  QWidget *parent = nullptr);
    ~PlotColorTool() override;

    const QVector<QColor> &colors() const override;

private:
    const QVector<QColor> *m_palette;
};
