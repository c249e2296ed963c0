#pragma once

#include "core/WindowBase.h"

// The programmable macro calculator.
// Closing it only hides it.
class MacroCalculator : public WindowBase
{
    Q_OBJECT
public:
    explicit MacroCalculator(QWidget *parent = nullptr);
    ~MacroCalculator() override;

    bool okToClose() override;

signals:
    void aboutToHide();
};
