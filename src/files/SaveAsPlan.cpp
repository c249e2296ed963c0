/*
 * Maps a window kind, a file kind and a filter position to a SaveAsPlan, with no state kept
 * between calls. choose hands over to one helper per window kind. Each helper starts from a
 * default plan, whose action is Refuse, and fills in only the fields its branch decides, so a file
 * kind without a branch comes back refused.
 */
#include "files/SaveAsPlan.h"

#include "core/WindowBase.h"

namespace {

constexpr int TextKind = 0;
constexpr int CommaKind = 1;
constexpr int DataKind = 3;
constexpr int PlotKind = 4;
constexpr int LayoutKind = 6;

// CurrentPlot repeats PlotDocument::CurrentVersion, 23, so the two have to change together.
constexpr int CurrentData = 14;
constexpr int CurrentPlot = 23;
constexpr int CurrentLayout = 20;

bool isPictureKind(int kind)
{
    switch (kind) {
    case 20: case 23: case 25: case 26: case 27: case 28: case 29: case 30:
        return true;
    default:
        return false;
    }
}

SaveAsPlan picture(int kind)
{
    SaveAsPlan plan;
    plan.action = SaveAsPlan::Picture;
    plan.pictureKind = kind;
    return plan;
}

SaveAsPlan dataPlan(int fileKind, int filter)
{
    SaveAsPlan plan;
    if (fileKind == TextKind || fileKind == CommaKind) {
        plan.action = SaveAsPlan::Text;
        plan.groupSeparator = filter == 2;
        plan.encoding = filter == 3 ? SaveAsPlan::Utf8 : filter == 4 ? SaveAsPlan::Utf16 : SaveAsPlan::ExportEncoding;
    } else if (fileKind == DataKind) {
        plan.action = SaveAsPlan::Document;
        plan.version = filter == 5 ? 13 : CurrentData;
    }
    return plan;
}

SaveAsPlan plotPlan(int fileKind, int filter)
{
    if (isPictureKind(fileKind))
        return picture(fileKind);
    SaveAsPlan plan;
    if (fileKind == PlotKind) {
        plan.action = SaveAsPlan::Document;
        plan.version = filter == 10 ? 17 : filter == 11 ? 19 : CurrentPlot;
        // Only filter 1 leaves the data out, so versions 17 and 19 (filters 10 and 11) take it
        // along.
        plan.includeData = filter != 1;
    }
    return plan;
}

SaveAsPlan layoutPlan(int fileKind, int filter)
{
    if (isPictureKind(fileKind))
        return picture(fileKind);
    SaveAsPlan plan;
    if (fileKind == LayoutKind) {
        plan.action = SaveAsPlan::Document;
        plan.version = filter == 10 ? 16 : filter == 11 ? 17 : CurrentLayout;
        plan.group = filter != 0;
    }
    return plan;
}

} // namespace

bool SaveAsPlan::isCurrentVersion() const
{
    // The plan keeps no window kind, so all three are tried. This works only while no older
    // version chosen above (13, 16, 17, 19) equals 14, 20 or 23.
    return action == Document && (version == CurrentData || version == CurrentPlot || version == CurrentLayout);
}

SaveAsPlan SaveAsPlan::choose(int windowKind, int fileKind, int filterIndex)
{
    switch (windowKind) {
    case WindowKind::Data:
        return dataPlan(fileKind, filterIndex);
    case WindowKind::Plot:
        return plotPlan(fileKind, filterIndex);
    case WindowKind::Layout:
        return layoutPlan(fileKind, filterIndex);
    default:
        return SaveAsPlan();
    }
}

// A field added to the plan belongs here too, or differing plans compare equal.
bool operator==(const SaveAsPlan &a, const SaveAsPlan &b)
{
    return a.action == b.action && a.version == b.version && a.includeData == b.includeData
           && a.group == b.group && a.groupSeparator == b.groupSeparator && a.encoding == b.encoding
           && a.pictureKind == b.pictureKind;
}
