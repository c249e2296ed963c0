#include "core/AppFonts.h"

#include "core/AppServices.h"

#include <QFontDatabase>

namespace {

// System font families may begin with dots; those are not names a user
// or a document can find again.
void dropLeadingDots(QFont &font)
{
    QString family = font.family();
    int i = 0;
    while (i < family.size() && family.at(i) == QLatin1Char('.'))
        ++i;
    if (i > 0 && i < family.size())
        font.setFamily(family.mid(i));
}

} // namespace

void initAppFonts(QFont fonts[AppFontCount])
{
    fonts[0] = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    fonts[1] = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    fonts[2] = QFont(appText(477));   // "Lucida Sans Typewriter"
    fonts[3] = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    for (int i = 0; i < 4; ++i)
        dropLeadingDots(fonts[i]);
    fonts[4] = QFont(QStringLiteral("Symbol"));
    fonts[5] = QFont(appText(474));   // "Microsoft Sans Serif"
    fonts[6] = QFont(appText(470));   // "Arial"
}
