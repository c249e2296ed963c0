/*
 * Keeps the page settings used for printing text and applies them to a printer. A lent record
 * takes precedence over a built-in one, and lending null returns to the built-in one.
 */
#include "core/TextPageSettings.h"

#include "core/PageSettings.h"

#include <QPrinter>

namespace {

// Not owned; the lender must withdraw it before destroying the record.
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

void applyTextPageSettings(QPrinter &printer)
{
    const PageSettings &settings = appTextPageSettings();
    if (settings.pageSizeId() == QPageSize::Custom)
        printer.setPageSize(QPageSize(settings.sizePoints(), QString(), QPageSize::FuzzyMatch));
    else
        printer.setPageSize(QPageSize(QPageSize::PageSizeId(settings.pageSizeId())));
    printer.setPageOrientation(settings.orientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Margins that are all zero are not passed on.
    if (!settings.margins().isNull())
        printer.setPageMargins(QMarginsF(settings.margins()), QPageLayout::Point);
}
