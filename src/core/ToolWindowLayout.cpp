#include "core/ToolWindowLayout.h"

void initToolWindowLayout(ToolWindowLayout &layout)
{
    layout = ToolWindowLayout();
}
