#include "core/FormatNameLists.h"

#include "core/AppServices.h"

#include <initializer_list>

namespace {

QVector<QString> menuTexts(std::initializer_list<int> numbers)
{
    QVector<QString> names;
    names.reserve(int(numbers.size()));
    for (int number : numbers)
        names.append(appMenuText(number));
    return names;
}

constexpr int MaxDigitChoice = 16;

} // namespace

QVector<QString> dateFormatNames()
{
    return menuTexts({227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240});
}

QVector<QString> monthDayYearNames()
{
    return menuTexts({443, 444, 445});
}

QVector<QString> monthDayYearTimeNames()
{
    return menuTexts({443, 444, 445, 446});
}

QVector<QString> dayMonthYearNames()
{
    return menuTexts({447, 448, 449});
}

QVector<QString> dayMonthYearTimeNames()
{
    return menuTexts({447, 448, 449, 450});
}

QVector<QString> yearMonthDayNames()
{
    return menuTexts({451, 452, 453});
}

QVector<QString> yearMonthDayTimeNames()
{
    return menuTexts({451, 452, 453, 454});
}

QVector<QString> timeFormatNames()
{
    return menuTexts({433, 434, 435, 436, 437, 438, 439, 440, 441, 442});
}

QVector<QString> notationNames()
{
    return menuTexts({223, 224, 225, 226});
}

QVector<QString> exponentStyleNames()
{
    return menuTexts({455, 456, 457, 458, 459});
}

QVector<QString> digitChoiceList()
{
    QVector<QString> digits;
    digits.reserve(MaxDigitChoice + 1);
    for (int i = 0; i <= MaxDigitChoice; ++i)
        digits.append(QString::number(i));
    return digits;
}
