/*
 * Builds the one request that asks for an enhanced metafile, and empties a medium by assigning a
 * default-made one over it.
 */
#include "exchange/PlatformDataObject.h"

PlatformDataObject::~PlatformDataObject() = default;

PlatformFormat enhancedMetafileFormat()
{
    PlatformFormat f;
    f.format = PlatformClipboardFormat::EnhancedMetafile;
    f.hasTargetDevice = false;
    f.aspect = PlatformAspect::Content;
    f.index = -1;
    f.medium = PlatformMediumKind::EnhancedMetafile;
    return f;
}

void releasePlatformMedium(PlatformMedium &medium)
{
    medium = PlatformMedium();
}
