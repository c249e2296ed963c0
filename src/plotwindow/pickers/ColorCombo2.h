#pragma once

#include "plotwindow/pickers/PaletteColorCombo.h"

#include <QString>

// An interior colour: a swatch of the palette index, or "Transparent" for
// -1; nothing with the show flag off.
class ColorCombo2 : public PaletteColorCombo
{
    Q_OBJECT
public:
    explicit ColorCombo2(QWidget *parent = nullptr);
    ~ColorCombo2() override;

    const QString &transparentText() const { return m_transparentText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_transparentText;
};
