#pragma once

#include <QtGlobal>

// The enhanced-metafile and Windows-metafile record types, objects and
// modes our metafile writer and its Windows-metafile conversion use, with
// the values of the published record layouts. Both files are little-endian.
namespace Emf {

enum RecordType : quint32 {
    Header = 1,
    Polygon = 3,
    Polyline = 4,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    EndOfFile = 14,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    IntersectClipRect = 30,
    SaveDC = 33,
    RestoreDC = 34,
    SetWorldTransform = 35,
    SelectObject = 37,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    Ellipse = 42,
    Rectangle = 43,
    StretchDIBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutW = 84,
    ExtCreatePen = 95
};

constexpr quint32 Signature = 0x464D4520;   // " EMF"
constexpr quint32 Version = 0x00010000;
constexpr int HeaderBytes = 108;
constexpr quint32 StockObject = 0x80000000;
constexpr quint32 NullBrush = StockObject | 5;
constexpr quint32 NullPen = StockObject | 8;

constexpr int MapAnisotropic = 8;
constexpr int BkTransparent = 1;
constexpr int BkOpaque = 2;
constexpr int FillAlternate = 1;
constexpr int FillWinding = 2;
constexpr int TextAlignBaseline = 24;   // TA_BASELINE | TA_LEFT | TA_NOUPDATECP

// Pen styles (the low bits), end caps, joins and the geometric type.
constexpr quint32 PenSolid = 0, PenDash = 1, PenDot = 2, PenDashDot = 3, PenDashDotDot = 4, PenNull = 5,
                  PenUserStyle = 7;
constexpr quint32 CapRound = 0x000, CapSquare = 0x100, CapFlat = 0x200;
constexpr quint32 JoinRound = 0x0000, JoinBevel = 0x1000, JoinMiter = 0x2000;
constexpr quint32 PenGeometric = 0x10000;

constexpr quint32 BrushSolid = 0, BrushNull = 1, BrushHatched = 2;
constexpr quint32 HatchHorizontal = 0, HatchVertical = 1, HatchFDiagonal = 2, HatchBDiagonal = 3, HatchCross = 4,
                  HatchDiagCross = 5;

constexpr quint32 SrcCopy = 0x00CC0020;

} // namespace Emf

namespace Wmf {

enum RecordFunction : quint16 {
    EndOfFile = 0x0000,
    SaveDC = 0x001E,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    RestoreDC = 0x0127,
    SetTextAlign = 0x012E,
    DeleteObject = 0x01F0,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SelectObject = 0x012D,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    Ellipse = 0x0418,
    IntersectClipRect = 0x0416,
    Rectangle = 0x041B,
    PolyPolygon = 0x0538,
    Escape = 0x0626,
    ExtTextOut = 0x0A32,
    StretchDIB = 0x0F43
};

constexpr quint16 MetafileComment = 0x000F;
constexpr quint32 CommentIdentifier = 0x43464D57;   // "WMFC"
constexpr quint32 CommentEnhancedMetafile = 0x00000001;
constexpr quint32 CommentVersion = 0x00010000;
// The most EMF bytes one comment record carries.
constexpr int CommentChunkBytes = 8192;
constexpr int CommentFixedBytes = 34;   // from the comment identifier to the data

} // namespace Wmf
