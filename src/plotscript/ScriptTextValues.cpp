#include "plotscript/ScriptTextValues.h"

#include "data/DateTimeRecogniser.h"
#include "plot/LabelFormat.h"
#include "plot/LabelFormatting.h"

namespace {

constexpr int DateOrTimeClass = 2;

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
