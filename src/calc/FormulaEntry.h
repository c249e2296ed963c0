#pragma once

#include "core/WindowBase.h"

// The formula entry window, where formulas that compute columns are typed.
// Closing it only hides it.
class FormulaEntry : public WindowBase
{
    Q_OBJECT
public:
    explicit FormulaEntry(QWidget *parent = nullptr);
    ~FormulaEntry() override;

    bool okToClose() override;

signals:
    void aboutToHide();
};
