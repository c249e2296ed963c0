#pragma once

#include "plotwindow/pickers/SizeMenuCombo.h"

// Chooses a marker size: 0 to 30, or any size through "Other...", which is
// then remembered as the application's custom marker size.
class MarkerSizeCombo : public SizeMenuCombo
{
    Q_OBJECT
public:
    explicit MarkerSizeCombo(QWidget *parent = nullptr);
    ~MarkerSizeCombo() override;

    // Emits nothing.
    void setMarkerSize(int size) { setSize(size); }

signals:
    void markerSizeChanged(int value);

protected:
    int rememberedCustomSize() const override;
    void fillMenu(QMenu *menu) const override;
    bool askForCustomSize(int &size) override;
    void announceSize(int size) override { emit markerSizeChanged(size); }
};
