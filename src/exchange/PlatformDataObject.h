#pragma once

#include "exchange/EnhancedMetafileHandle.h"

// The narrow face of a clipboard that names its formats by number and
// hands data over in storage media, as the clipboard of another platform
// does. This platform's clipboard carries MIME types directly, so nothing
// here talks to a system; the clipboard converters speak it, and a test
// plays the other side.

namespace PlatformClipboardFormat {
// The standard enhanced-metafile format.
constexpr int EnhancedMetafile = 14;
} // namespace PlatformClipboardFormat

namespace PlatformAspect {
constexpr int Content = 1;
} // namespace PlatformAspect

// What a medium carries its data in.
enum class PlatformMediumKind { None = 0, EnhancedMetafile = 64 };

// One format a data object is asked for, or offers.
struct PlatformFormat
{
    int format = 0;
    bool hasTargetDevice = false;
    int aspect = PlatformAspect::Content;
    int index = -1;
    PlatformMediumKind medium = PlatformMediumKind::None;

    bool operator==(const PlatformFormat &o) const
    {
        return format == o.format && hasTargetDevice == o.hasTargetDevice && aspect == o.aspect
               && index == o.index && medium == o.medium;
    }
    bool operator!=(const PlatformFormat &o) const { return !(*this == o); }
};

// The enhanced metafile, whole, without a target device, as a metafile
// handle.
PlatformFormat enhancedMetafileFormat();

// Data handed over: empty, or a metafile handle. Without a release object
// the medium's receiver frees it (releasePlatformMedium).
struct PlatformMedium
{
    PlatformMediumKind kind = PlatformMediumKind::None;
    EnhancedMetafileHandle metafile;
    bool hasReleaseObject = false;

    bool isEmpty() const { return kind == PlatformMediumKind::None; }
};

// Frees what the medium holds and leaves it empty.
void releasePlatformMedium(PlatformMedium &medium);

// Clipboard data as another program offers it.
class PlatformDataObject
{
public:
    virtual ~PlatformDataObject();

    // Whether the data can be had in that format and medium.
    virtual bool queryGetData(const PlatformFormat &format) const = 0;
    // Fills the medium with the data in that format; false, the medium
    // left empty, when there is none.
    virtual bool getData(const PlatformFormat &format, PlatformMedium &medium) = 0;
};
