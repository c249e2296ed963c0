/*
 * Gives every subsystem free functions for rounding, string search, locales, modifier keys and the
 * application's texts, icons, fonts and records. The application shortcuts ask for the application
 * object on each call and use its data while it exists. Otherwise they fall back to function-local
 * statics, built on first use and kept afterwards. The two sets are separate, so a change made to
 * a fallback record does not reach the application object's record.
 */
#include "app/AppServices.h"

#include "commands/MenuStrings.h"

#include "app/AppFolders.h"
#include "app/AppFonts.h"
#include "app/DataWindowDefaults.h"
#include "app/ErrorStrings.h"
#include "app/MiscStrings.h"
#include "app/SymbolFontMap.h"
#include "app/TextSyntaxChars.h"
#include "app/ZPApplication.h"
#include "app/ZPIcons.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QGuiApplication>
#include <QStandardItemModel>

#include <cmath>
#include <limits>

// Both branches must give floor(x + 0.5), but trunc rounds towards zero, so negative values are
// first shifted below their whole part. NaN gives 0.
int roundToInt(double x)
{
    // Truncation towards zero throughout; values beyond the int range are
    // clamped rather than left to undefined conversion.
    constexpr double lo = double(std::numeric_limits<int>::min());
    constexpr double hi = double(std::numeric_limits<int>::max());
    if (std::isnan(x))
        return 0;
    // For 2.5, trunc(3.0) gives 3. The limit is tested on the double, because converting an
    // out-of-range double to int is undefined.
    if (x >= 0) {
        const double t = std::trunc(x + 0.5);
        return t >= hi ? std::numeric_limits<int>::max() : int(t);
    }
    // k is a whole number below x, which makes x - k positive, so that trunc acts as floor on it.
    // For -2.5, k is -3 and trunc(0.5 + 0.5) adds 1, giving -2; for -2.6, trunc(0.4 + 0.5) adds 0,
    // giving -3.
    const double k = std::trunc(x - 1);
    if (k <= lo)
        return std::numeric_limits<int>::min();
    return int(k) + int(std::trunc(x - k + 0.5));
}

int indexOfString(const QString &text, const QStringList &list)
{
    for (int i = 0; i < list.size(); ++i) {
        const QString &entry = list.at(i);
        // The length test rejects most entries cheaply before the slower case-insensitive
        // comparison. An empty text matches the first empty entry.
        if (entry.size() == text.size() && QString::compare(entry, text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void setComboItemEnabled(QComboBox *combo, int row, bool enabled)
{
    if (!combo)
        return;
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    if (!model)
        return;
    // item() answers null for a row outside the model or one with no item set, so such rows are
    // skipped.
    if (QStandardItem *item = model->item(row, 0))
        item->setEnabled(enabled);
}

QVector<wchar_t> toWCharVector(const QString &text)
{
    QVector<wchar_t> out;
    // The extra place is for the terminating 0; an empty text still yields one element. A
    // character outside the 16-bit range stays two surrogate units.
    out.reserve(text.size() + 1);
    for (QChar c : text)
        out.append(wchar_t(c.unicode()));
    out.append(0);
    return out;
}

const QLocale &cLocale()
{
    static const QLocale locale(QLocale::C, QLocale::AnyCountry);
    return locale;
}

const QLocale &systemLocale()
{
    static const QLocale locale = QLocale::system();
    return locale;
}

bool readKeyboardModifiers(bool &shift, bool &control, bool &meta, bool &alt)
{
    const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    shift = m.testFlag(Qt::ShiftModifier);
    control = m.testFlag(Qt::ControlModifier);
    meta = m.testFlag(Qt::MetaModifier);
    alt = m.testFlag(Qt::AltModifier);
    return shift || control || meta || alt;
}

bool queryModifierKeys(bool keys[4])
{
    // Asks the window system for the present state, unlike readKeyboardModifiers, which can lag
    // behind while events wait in the queue. The caller's array must hold four entries.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    keys[0] = m.testFlag(Qt::ShiftModifier);
    keys[1] = m.testFlag(Qt::ControlModifier);
    keys[2] = m.testFlag(Qt::MetaModifier);
    keys[3] = m.testFlag(Qt::AltModifier);
    return keys[0] || keys[1] || keys[2] || keys[3];
}

namespace {

// The stand-ins used when no application object exists, each made on first
// use and kept until the process ends.
const MiscStrings &fallbackMiscStrings()
{
    static const MiscStrings table;
    return table;
}

const MenuStrings &fallbackMenuStrings()
{
    static const MenuStrings table;
    return table;
}

const ErrorStrings &fallbackErrorStrings()
{
    static const ErrorStrings table;
    return table;
}

const ZPIcons &fallbackIcons()
{
    static const ZPIcons icons;
    return icons;
}

} // namespace

QString appText(int number)
{
    if (ZPApplication *app = ZPApplication::instance())
        return app->miscString(number);
    return fallbackMiscStrings().text(number);
}

QString appMenuText(int number)
{
    if (ZPApplication *app = ZPApplication::instance())
        return app->menuString(number);
    return fallbackMenuStrings().text(number);
}

// The result is 0 on both paths, so it cannot tell a caller whether a box was shown.
int showMessage(int number)
{
    if (ZPApplication *app = ZPApplication::instance())
        app->showErrorMessage(number);
    else
        qDebug().noquote() << fallbackErrorStrings().text(number);
    return 0;
}

QIcon appIcon(int number)
{
    if (ZPApplication *app = ZPApplication::instance())
        return app->icon(number);
    return fallbackIcons().icon(number);
}

void appBeep()
{
    QApplication::beep();
}

// A pointer taken before the application object exists refers to the fallback record, so fetch it
// again rather than keep it across start-up.
DataWindowDefaults *dataWindowDefaults()
{
    if (ZPApplication *app = ZPApplication::instance())
        return &app->dataWindowDefaults;
    static DataWindowDefaults defaults;
    return &defaults;
}

AppFolders *appFolders()
{
    if (ZPApplication *app = ZPApplication::instance())
        return &app->appFolders;
    static AppFolders folders;
    return &folders;
}

TextSyntaxChars *textSyntaxChars()
{
    if (ZPApplication *app = ZPApplication::instance())
        return &app->textSyntaxChars;
    static TextSyntaxChars chars;
    return &chars;
}

QFont appFont(int index)
{
    // Checked ahead of both paths, since each indexes a plain array without a check of its own.
    if (index < 0 || index >= AppFontCount)
        index = 0;
    if (ZPApplication *app = ZPApplication::instance())
        return app->appFonts[index];
    // The wrapper's constructor lets initAppFonts fill the whole array as part of the static's
    // one-time initialisation.
    struct Table
    {
        QFont fonts[AppFontCount];
        Table() { initAppFonts(fonts); }
    };
    static const Table table;
    return table.fonts[index];
}

const QHash<QChar, QChar> &appSymbolFontMap()
{
    if (ZPApplication *app = ZPApplication::instance())
        return app->symbolFontMap;
    // Has to be static because the function returns a reference to it.
    static const SymbolFontMap map = buildSymbolFontMap();
    return map;
}
