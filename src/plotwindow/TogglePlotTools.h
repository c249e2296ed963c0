#pragma once

#include <QToolButton>

// The button of the scale bar that shows or hides the tool palette; its
// picture says what a click will do.
class TogglePlotTools : public QToolButton
{
    Q_OBJECT
public:
    explicit TogglePlotTools(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(19, 13); }
    QSize minimumSizeHint() const override { return QSize(19, 13); }

    // The hide picture while the tools are shown, else the show picture.
    void updateIcon();

    bool toolsShown = true;

signals:
    void togglePlotToolsClicked();
};
