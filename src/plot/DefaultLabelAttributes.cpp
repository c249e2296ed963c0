#include "plot/DefaultLabelAttributes.h"

#include "core/AppServices.h"

namespace {

struct KindStyle
{
    qint16 pointSize;
    qint16 alignment;
    qint16 styleFlags;
    bool eraseBackground;
};

// By label kind 0..10.
const KindStyle kKindStyles[LabelKindCount] = {
    {9, LAttributes::AlignLeft, 0, false},               // 0
    {9, LAttributes::AlignLeft, 0, false},               // 1
    {9, LAttributes::AlignRight, 0, false},              // 2
    {9, LAttributes::AlignCentre, 0, false},             // 3
    {9, LAttributes::AlignCentre, 0, false},             // 4
    {9, LAttributes::AlignLeft, 0, false},               // 5
    {9, LAttributes::AlignLeft, 0, false},               // 6
    {9, LAttributes::AlignRight, 0, false},              // 7
    {12, LAttributes::AlignCentre, LAttributes::Bold, false},  // 8
    {9, LAttributes::AlignLeft, 0, true},                // 9
    {9, LAttributes::AlignLeft, 0, false},               // 10
};

} // namespace

LAttributes defaultLabelAttributes(int labelKind)
{
    const bool known = labelKind >= 0 && labelKind < LabelKindCount;
    const KindStyle &k = kKindStyles[known ? labelKind : 0];
    LAttributes a;
    a.styleFlags = k.styleFlags;
    a.rotation = LAttributes::NoRotation;
    a.alignment = k.alignment;
    a.fontFamily = appFontFamily(6);
    a.pointSize = k.pointSize;
    a.color = 7;
    a.labelKind = qint16(known ? labelKind : 0);
    a.eraseBackground = k.eraseBackground;
    return a;
}
