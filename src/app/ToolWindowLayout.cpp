/*
 * Resets the given layout to the values of a default-constructed one.
 */
#include "app/ToolWindowLayout.h"

void initToolWindowLayout(ToolWindowLayout &layout)
{
    layout = ToolWindowLayout();
}
