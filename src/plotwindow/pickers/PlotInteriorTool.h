#pragma once

#include "plotwindow/pickers/PaletteToolButton.h"

#include <QIcon>

// The palette's switch for the plot's interior, background and frame: a
// press opens a menu of "No Interior", "No Background" and, when offered,
// "No Frame". A choice only sends the entry's new checked state (true: the
// part is switched off); the palette decides what it does and sets the
// switches again, so the tool never changes them itself.
class PlotInteriorTool : public PaletteToolButton
{
    Q_OBJECT
public:
    explicit PlotInteriorTool(QWidget *parent = nullptr);
    ~PlotInteriorTool() override;

    bool noInterior() const { return m_noInterior; }
    bool noBackground() const { return m_noBackground; }
    bool noFrame() const { return m_noFrame; }
    bool frameOffered() const { return m_frameOffered; }

    // The setters store without repainting: the owner repaints.
    void setNoInterior(bool checked);
    void setNoBackground(bool checked);
    void setNoFrame(bool checked, bool offered);
    // All three switches, with "No Frame" offered.
    void setChecks(bool noInterior, bool noBackground, bool noFrame);

signals:
    void showInteriorChanged(bool value);
    void showBackgroundChanged(bool value);
    void showFrameChanged(bool value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void runSwitchMenu();

    QIcon m_icon;
    bool m_noInterior = false;
    bool m_noBackground = false;
    bool m_noFrame = false;
    bool m_frameOffered = false;
};
