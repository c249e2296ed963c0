#pragma once

#include <QtGlobal>

// The commands of a plot's display list. A command is one opcode byte
// followed by its operands, packed without alignment, every multi-byte value
// little-endian: int16 (2 bytes), int32 (4), double (8), point (x, y: two
// doubles), rect (top, left, bottom, right: four doubles), polygon (int32
// count, then that many points). 0 and values above 49 are not commands.
enum class DisplayOp : quint8 {
    Version = 1,          // int16, always 2
    Frame = 2,            // rect: the coordinate frame of the list
    LegacyMoveTo = 3,     // point
    LegacyLineTo = 4,     // point; solid whatever the line style
    PenSize = 5,          // int16 width, int16 height
    IgnoredWord = 6,      // int16
    PenPattern = 7,       // int16 pattern
    PenNormal = 8,
    ForeColor = 9,        // int16 palette index
    BackColor = 10,       // int16 palette index
    FrameRect = 11,       // rect
    PaintRect = 12,       // rect
    EraseRect = 13,       // rect
    FillRect = 14,        // rect, int16 pattern
    FramePoly = 15,       // polygon
    PaintPoly = 16,       // polygon
    ErasePoly = 17,       // polygon
    FillPoly = 18,        // polygon, int16 pattern
    BeginGroup = 19,
    EndGroup = 20,
    MoveTo = 21,          // point
    LineTo = 22,          // point
    ClippedLineTo = 23,   // point
    LineStyle = 24,       // int16 style
    SavePenState = 25,
    RestorePenState = 26,
    LineWidth = 27,       // int16 percentage, int16 width code
    LinePattern = 28,     // int16 style
    VariableFill = 29,    // rect, int16 variable
    ForeColorOnWhite = 30, // int16 palette index
    PlotBackColor = 31,
    PlotBackgroundColor = 32,
    SaveDashPhase = 33,
    RestoreDashPhase = 34,
    FrameOval = 35,       // rect
    PaintOval = 36,       // rect
    EraseOval = 37,       // rect
    FillOval = 38,        // rect, int16 pattern
    ClipFrame = 39,       // rect
    FillRectColor = 40,   // rect, int16 palette index
    FrameArc = 41,        // rect, int16 start angle, int16 arc angle
    PaintArc = 42,        // rect, int16 start angle, int16 arc angle
    EraseArc = 43,        // rect, int16 start angle, int16 arc angle
    SaveClip = 44,
    RestoreClip = 45,
    ClipRect = 46,        // rect
    RawBlock = 47,        // int32
    OvalClippedLineTo = 48, // point
    CapStyle = 49         // int16 cap code
};

// The operand layout of each opcode.
enum class DisplayOperands : quint8 {
    None,
    Int16,
    TwoInt16,
    Int32,
    Point,
    Rect,
    RectInt16,
    RectTwoInt16,
    Polygon,       // int32 count, points
    PolygonInt16   // int32 count, points, int16
};

constexpr int LastDisplayOp = 49;
constexpr int DisplayPointBytes = 16;
constexpr int DisplayRectBytes = 32;

// Whether the byte is one of the 49 commands.
inline bool isDisplayOp(int opcode) { return opcode >= 1 && opcode <= LastDisplayOp; }

// Inline: every command of a list is read through them.
namespace displayop_detail {
using O = DisplayOperands;
// Index = opcode; entry 0 is the no-op byte.
inline constexpr DisplayOperands kOperands[LastDisplayOp + 1] = {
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
} // namespace displayop_detail

// The operands of an opcode byte; None for 0 and for bytes above 49.
inline DisplayOperands displayOperands(int opcode)
{
    return isDisplayOp(opcode) ? displayop_detail::kOperands[opcode] : DisplayOperands::None;
}

// Bytes of the operands that come before any points (for polygons the
// count), and for polygons the bytes after the points.
inline int displayFixedOperandBytes(DisplayOperands operands)
{
    using O = DisplayOperands;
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
int displayTrailingOperandBytes(DisplayOperands operands);
