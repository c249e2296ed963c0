#include "plot/DisplayOp.h"

int displayTrailingOperandBytes(DisplayOperands operands)
{
    return operands == DisplayOperands::PolygonInt16 ? 2 : 0;
}
