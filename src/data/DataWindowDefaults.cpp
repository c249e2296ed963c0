/*
 * Builds and hands out the settings that new data windows and columns start from. Fonts are
 * derived from the application fonts, and the date code follows from the date choice.
 */
#include "data/DataWindowDefaults.h"

#include "core/AppRecord.h"

namespace {

QFont sizedFont(const QFont &base, int pointSize, int weight = -1)
{
    QFont font = base;
    font.setPointSize(pointSize);
    // The default of -1 keeps the weight of the base font.
    if (weight >= 0)
        font.setWeight(weight);
    return font;
}

} // namespace

DataWindowDefaults::DataWindowDefaults()
{
    QFont fonts[AppFontCount];
    initAppFonts(fonts);
    *this = DataWindowDefaults(fonts);
}

DataWindowDefaults::DataWindowDefaults(const QFont appFonts[AppFontCount])
    : numberFormat(NumberFormat::General, dateCodeForChoice(0), 0, 5, NumberFormat::TrailingZeros)
    , dataFont(sizedFont(appFonts[2], 10))
    , columnTitleFont(sizedFont(appFonts[1], 10, QFont::Bold))
    , headerNumberFont(sizedFont(appFonts[2], 8, QFont::Bold))
    , fourthFont(sizedFont(appFonts[0], 10))
{
    // numberFormat is declared before dateChoice and so initialised first; the choice can be read
    // only here.
    numberFormat.dateFormat = dateCodeForChoice(dateChoice);
}

qint16 DataWindowDefaults::dateCodeForChoice(int dateChoice)
{
    switch (dateChoice) {
    case 1: return 3;
    case 2: return 8;
    default: return 1;
    }
}

void DataWindowDefaults::updateDateFormat()
{
    // The codes 1, 3 and 8 have no time part in formatDateValue, so storing one here would drop
    // the time from the column's text.
    if (columnType == 2 && !numberFormat.usesTimeFormat())
        return;
    numberFormat.dateFormat = dateCodeForChoice(dateChoice);
}

ColumnInfo DataWindowDefaults::makeDefaultColumnInfo(const QString &name) const
{
    ColumnInfo info(numberFormat, name);
    info.alignment = alignment;
    info.textBrush = QBrush(textColor);
    info.backgroundBrush = QBrush(backgroundColor);
    info.font = dataFont;
    return info;
}

DataWindowDefaults *dataWindowDefaults()
{
    return &AppRecord<DataWindowDefaults>::get();
}
