#include "objects/LegacyPictureRenderer.h"

namespace {

LegacyPictureRenderer s_renderer = nullptr;

} // namespace

void setLegacyPictureRenderer(LegacyPictureRenderer renderer)
{
    s_renderer = renderer;
}

LegacyPictureRenderer legacyPictureRenderer()
{
    return s_renderer;
}
