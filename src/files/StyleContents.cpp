/*
 * Carries a whole plot style as one value between the application's records and the style
 * documents. Readers start from the built-in set, a save takes a snapshot of the live one, and
 * applying writes a finished set back into the same records.
 */
#include "files/StyleContents.h"

#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/AppShell.h"
#include "core/ColorPalette.h"
#include "plot/Plot.h"

StyleContents StyleContents::defaults()
{
    StyleContents c;
    initColorPalette(c.palette);
    c.frameGeometries = Plot::builtInFrameDefaults();
    c.plotSettings.resetToDefaults();
    return c;
}

StyleContents StyleContents::current()
{
    StyleContents c;
    c.palette = appColorPalette();
    c.frameGeometries = AppRecord<PlotFrameDefaults>::get();
    c.plotSettings = AppRecord<PlotSettings>::get();
    c.hasDrawingDefaults = true;
    c.drawingAttributes = AppRecord<ObjectAttributes>::get();
    const AppShell *shell = appShell();
    c.arrowStyle = shell ? shell->defaultArrowStyle() : 0;
    return c;
}

void StyleContents::apply() const
{
    AppShell *shell = appShell();
    if (shell)
        shell->setColorPalette(palette);
    AppRecord<PlotFrameDefaults>::get() = frameGeometries;
    AppRecord<PlotSettings>::get() = plotSettings;
    // Without drawing defaults these members hold only their initial values, so the application's
    // own attributes and arrow style are left as they are.
    if (hasDrawingDefaults) {
        AppRecord<ObjectAttributes>::get() = drawingAttributes;
        if (shell)
            shell->setDefaultArrowStyle(arrowStyle);
    }
    if (hasCustomMarkerCount)
        appSettings().customMarkerCount = customMarkerCount;
}
