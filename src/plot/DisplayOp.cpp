#include "plot/DisplayOp.h"

namespace {

using O = DisplayOperands;

// Index = opcode; entry 0 is the no-op byte.
const DisplayOperands kOperands[LastDisplayOp + 1] = {
    O::None,                               // 0
    O::Int16,        O::Rect,         O::Point,        O::Point,        // 1-4
    O::TwoInt16,     O::Int16,        O::Int16,        O::None,         // 5-8
    O::Int16,        O::Int16,        O::Rect,         O::Rect,         // 9-12
    O::Rect,         O::RectInt16,    O::Polygon,      O::Polygon,      // 13-16
    O::Polygon,      O::PolygonInt16, O::None,         O::None,         // 17-20
    O::Point,        O::Point,        O::Point,        O::Int16,        // 21-24
    O::None,         O::None,         O::TwoInt16,     O::Int16,        // 25-28
    O::RectInt16,    O::Int16,        O::None,         O::None,         // 29-32
    O::None,         O::None,         O::Rect,         O::Rect,         // 33-36
    O::Rect,         O::RectInt16,    O::Rect,         O::RectInt16,    // 37-40
    O::RectTwoInt16, O::RectTwoInt16, O::RectTwoInt16, O::None,         // 41-44
    O::None,         O::Rect,         O::Int32,        O::Point,        // 45-48
    O::Int16,                                                           // 49
};

} // namespace

DisplayOperands displayOperands(int opcode)
{
    return isDisplayOp(opcode) ? kOperands[opcode] : O::None;
}

int displayFixedOperandBytes(DisplayOperands operands)
{
    switch (operands) {
    case O::None: return 0;
    case O::Int16: return 2;
    case O::TwoInt16: return 4;
    case O::Int32: return 4;
    case O::Point: return DisplayPointBytes;
    case O::Rect: return DisplayRectBytes;
    case O::RectInt16: return DisplayRectBytes + 2;
    case O::RectTwoInt16: return DisplayRectBytes + 4;
    case O::Polygon:
    case O::PolygonInt16: return 4;
    }
    return 0;
}

int displayTrailingOperandBytes(DisplayOperands operands)
{
    return operands == O::PolygonInt16 ? 2 : 0;
}
