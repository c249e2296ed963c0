#pragma once

#include "app/core/WindowBase.h"

// The floating column format window that follows the front data window.
// Closing it only hides it.
class ColumnFormat : public WindowBase
{
    Q_OBJECT
public:
    explicit ColumnFormat(QWidget *parent = nullptr);
    ~ColumnFormat() override;

    bool okToClose() override;

    // The state of its menu entry: whether the user asked for the window.
    bool menuChecked = false;
};
