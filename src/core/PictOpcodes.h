#pragma once

// The opcodes of QuickDraw pictures that the renderer gives a meaning or a
// size rule by name; the others are skipped by the size rules of their
// ranges (PictRenderer.cpp).
namespace PictOpcode {
enum : int {
    NOP = 0x00, Clip = 0x01, BkPat = 0x02, TxFont = 0x03, TxFace = 0x04, TxMode = 0x05, SpExtra = 0x06,
    PnSize = 0x07, PnMode = 0x08, PnPat = 0x09, FillPat = 0x0A, OvSize = 0x0B, Origin = 0x0C, TxSize = 0x0D,
    FgColor = 0x0E, BkColor = 0x0F, TxRatio = 0x10, VersionOp = 0x11, BkPixPat = 0x12, PnPixPat = 0x13,
    FillPixPat = 0x14, PnLocHFrac = 0x15, ChExtra = 0x16, RGBFgCol = 0x1A, RGBBkCol = 0x1B, HiliteMode = 0x1C,
    HiliteColor = 0x1D, DefHilite = 0x1E, OpColor = 0x1F,
    Line = 0x20, LineFrom = 0x21, ShortLine = 0x22, ShortLineFrom = 0x23,
    LongText = 0x28, DHText = 0x29, DVText = 0x2A, DHDVText = 0x2B, FontName = 0x2C, LineJustify = 0x2D,
    // The five verbs follow each shape's first opcode: frame, paint,
    // erase, invert, fill; the "same" opcodes start 8 further on.
    FrameRect = 0x30, FrameSameRect = 0x38, FrameRRect = 0x40, FrameSameRRect = 0x48, FrameOval = 0x50,
    FrameSameOval = 0x58, FrameArc = 0x60, FrameSameArc = 0x68, FramePoly = 0x70, FrameRgn = 0x80,
    BitsRect = 0x90, BitsRgn = 0x91, PackBitsRect = 0x98, PackBitsRgn = 0x99, DirectBitsRect = 0x9A,
    DirectBitsRgn = 0x9B, ShortComment = 0xA0, LongComment = 0xA1,
    EndOfPicture = 0xFF, EndOfPicture2 = 0x00FF, HeaderOp = 0x0C00
};
} // namespace PictOpcode

// The five shape verbs, in opcode order.
enum class PictVerb { Frame = 0, Paint = 1, Erase = 2, Invert = 3, Fill = 4 };
