/*
 * Supplies the defaults of the settings record that need code, and puts parts of it back on
 * request.
 */
#include "core/AppSettings.h"

#include "core/AppFonts.h"

AppSettings::AppSettings()
{
    // The whole font table is filled just to read one family; the other constructor skips that
    // work.
    QFont fonts[AppFontCount];
    initAppFonts(fonts);
    editorFontFamily = fonts[0].family();
}

AppSettings::AppSettings(const QString &editorFontFamily)
    : editorFontFamily(editorFontFamily)
{
}

void AppSettings::resetOptionFlags()
{
    for (bool &f : optionFlags)
        f = true;
}

void AppSettings::resetFurtherValues()
{
    binSettings = BinSettings();
    furtherFlag = false;
}

void initFillSeriesDefaults(AppSettings &settings)
{
    settings.seriesInitialValue = 1.0;
    settings.seriesIncrement = 1.0;
    settings.seriesMultiplier = 1.0;
    settings.seriesFinalValue = 10.0;
    settings.seriesUseFinalValue = 0;
}
