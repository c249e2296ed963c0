#include "plotscript/ScriptTextValues.h"

#include "data/DateTimeRecogniser.h"
#include "data/DateTimeWords.h"
#include "plot/LabelFormat.h"
#include "plot/LabelFormatting.h"

namespace {

constexpr int DateOrTimeClass = 2;
constexpr int WholeNumberClass = 4;

} // namespace

double scriptLimitValue(const QString &text)
{
    int code = 0;
    bool isTime = false;
    const int valueClass = recognizeDateText(text, code, isTime);
    LabelFormat format;
    if (valueClass == DateOrTimeClass) {
        if (isTime) {
            format.timeFormat = qint16(code);
            format.setUsesTimeCode(true);
        } else {
            format.dateFormat = qint16(code);
        }
    }
    QString copy = text;
    return parseLabelFormatValue(copy, format, valueClass);
}

bool parseScriptInterval(const QString &text, double &value, qint16 &unit)
{
    int code = 0;
    bool isTime = false;
    if (recognizeDateText(text, code, isTime) == DateOrTimeClass && isTime) {
        LabelFormat format;
        format.timeFormat = qint16(code);
        format.setUsesTimeCode(true);
        QString copy = text;
        value = parseLabelFormatValue(copy, format, DateOrTimeClass);
        return false;
    }
    QString number = text;
    takeTimeUnitSuffix(number, unit);
    const double n = parseLabelFormatValue(number, LabelFormat(), WholeNumberClass);
    value = n >= 1 ? n : 1;
    return true;
}
