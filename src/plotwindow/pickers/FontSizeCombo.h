#pragma once

#include "plotwindow/pickers/SizeMenuCombo.h"

// Chooses a font size in points: 8 to 32, or any size through "More...",
// which sets the application's custom font size.
class FontSizeCombo : public SizeMenuCombo
{
    Q_OBJECT
public:
    explicit FontSizeCombo(QWidget *parent = nullptr);
    ~FontSizeCombo() override;

    // Emits nothing.
    void setFontSize(int size) { setSize(size); }

signals:
    void fontSizeChanged(int value);

protected:
    int rememberedCustomSize() const override;
    void fillMenu(QMenu *menu) const override;
    bool askForCustomSize(int &size) override;
    void announceSize(int size) override { emit fontSizeChanged(size); }
};
