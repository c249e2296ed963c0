/*
 * Builds the table as one string, row by row, with two local helpers: one formats a number, the
 * other joins a title and its fields. The zeroIntercept flag decides which statistics appear, so
 * each part that depends on it has its own branch.
 */
#include "plotfit/LinearResultsText.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/NumberFormatting.h"
#include "fit/FitResult.h"
#include "plot/LabelFormat.h"
#include "plot/LabelFormatting.h"

namespace {

// MiscStrings numbers of the table's texts.
enum : int {
    // StdError, TValue and PValue serve both as column titles and as row titles further down.
    NotAvailable = 772,
    M0Text = 773,
    M1Text = 774,
    Value = 775,
    RText = 777,
    RSquaredText = 778,
    AdjustedRSquared = 780,
    StdError = 781,
    TValue = 782,
    PValue = 783,
    Lower95 = 784,
    Upper95 = 785,
    GoodnessOfFit = 786,
    FValue = 787
};

} // namespace

QString linearResultsText(const FitResult &r, bool showRSquared, const LabelFormat &format, const QString &header)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    const QChar tab = chars.tab, lineFeed = chars.lineFeed;
    const auto number = [&format](double v) {
        QString text = formatDouble(v, format.digits, format.notation);
        finishLabelNumberText(text, format, true);
        return text;
    };
    // Puts a tab before each field and none after the last: title T with fields a and b gives T,
    // tab, a, tab, b, line feed.
    const auto row = [&](const QString &title, std::initializer_list<QString> fields) {
        QString line = title;
        for (const QString &f : fields)
            line += tab + f;
        return line + lineFeed;
    };
    QString text = row(header, {appText(Value), appText(StdError), appText(TValue), appText(PValue), appText(Lower95),
                                appText(Upper95)});
    const QString na = appText(NotAvailable);
    // The five NA fields keep this row as wide as the others, so the columns stay aligned.
    if (r.zeroIntercept)
        text += row(appText(M0Text), {number(r.m0), na, na, na, na, na});
    else
        text += row(appText(M0Text), {number(r.m0), number(r.m0StdError), number(r.m0T), number(r.m0P),
                                           number(r.m0 - r.m0HalfWidth), number(r.m0 + r.m0HalfWidth)});
    // The 95% limits lie one half-width either side of the estimate: 2.0 with half-width 0.5 gives
    // 1.5 and 2.5.
    text += row(appText(M1Text), {number(r.m1), number(r.m1StdError), number(r.m1T), number(r.m1P),
                                       number(r.m1 - r.m1HalfWidth), number(r.m1 + r.m1HalfWidth)});
    text += appText(GoodnessOfFit) + lineFeed;
    if (!r.zeroIntercept) {
        // Squaring loses the sign: r = -0.9 shows as -0.9 or as 0.81.
        text += showRSquared ? row(appText(RSquaredText), {number(r.r * r.r)}) : row(appText(RText), {number(r.r)});
        text += row(appText(AdjustedRSquared), {number(r.adjustedR2)});
    }
    text += row(appText(StdError), {number(r.stdError)});
    if (r.zeroIntercept) {
        text += row(appText(TValue), {number(r.m1T)});
        text += row(appText(PValue), {number(r.m1P)});
    } else {
        text += row(appText(FValue), {number(r.fValue)});
        text += row(appText(PValue), {number(r.fP)});
    }
    return text;
}
