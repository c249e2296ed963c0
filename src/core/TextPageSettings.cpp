#include "core/TextPageSettings.h"

#include "core/PageSettings.h"

namespace {

PageSettings *s_lent = nullptr;

} // namespace

PageSettings &appTextPageSettings()
{
    static PageSettings fallback;
    return s_lent ? *s_lent : fallback;
}

void lendTextPageSettings(PageSettings *settings)
{
    s_lent = settings;
}
