#pragma once

#include "data/DWProxyStyle.h"

// The style of the Bin Data table's scroll bars: the grid's solid bars
// that never lie over the cells nor fade out. Made without a base style,
// so it wraps the application style.
class BDProxyStyle : public DWProxyStyle
{
    Q_OBJECT
public:
    BDProxyStyle() = default;
};
