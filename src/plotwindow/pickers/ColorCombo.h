#pragma once

#include "plotwindow/pickers/PaletteColorCombo.h"

// A text colour: a swatch of the palette index, nothing for -1 or with the
// show flag off.
class ColorCombo : public PaletteColorCombo
{
    Q_OBJECT
public:
    explicit ColorCombo(QWidget *parent = nullptr);
    ~ColorCombo() override;

    // Announces and repaints only a change of the flag.
    void setShowValue(bool show);

signals:
    void showValueChanged(bool show);

protected:
    void paintEvent(QPaintEvent *event) override;
};
