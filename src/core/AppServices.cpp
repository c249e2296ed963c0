#include "core/AppServices.h"

#include "core/AppFolders.h"
#include "core/AppFonts.h"
#include "core/AppRecord.h"
#include "core/AppSettings.h"
#include "core/CoreServices.h"
#include "core/ErrorStrings.h"
#include "core/FileTypes.h"
#include "core/MenuStrings.h"
#include "core/MiscStrings.h"
#include "core/PromptService.h"
#include "core/SymbolFontMap.h"
#include "core/TextSyntaxChars.h"
#include "core/ZPCursors.h"
#include "core/ZPIcons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QStandardItemModel>

#include <cmath>
#include <limits>

int roundToInt(double x)
{
    // Truncation towards zero throughout; values beyond the int range are
    // clamped rather than left to undefined conversion.
    constexpr double lo = double(std::numeric_limits<int>::min());
    constexpr double hi = double(std::numeric_limits<int>::max());
    // Has to come first: a NaN fails every comparison below and would reach the conversion to int,
    // which is undefined for it.
    if (std::isnan(x))
        return 0;
    if (x >= 0) {
        // Halves go up: 2.5 becomes 3.0 before truncation and gives 3.
        const double t = std::trunc(x + 0.5);
        return t >= hi ? std::numeric_limits<int>::max() : int(t);
    }
    // Steps below x first, so that the remainder is positive and halves go up here too. For -2.5,
    // k is -3 and the remainder plus 0.5 is 1, giving -2; for -2.6 it is 0.9, which truncates to 0
    // and gives -3.
    const double k = std::trunc(x - 1);
    if (k <= lo)
        return std::numeric_limits<int>::min();
    return int(k) + int(std::trunc(x - k + 0.5));
}

int indexOfString(const QString &text, const QStringList &list)
{
    for (int i = 0; i < list.size(); ++i) {
        const QString &entry = list.at(i);
        // Comparing lengths first spares most of the slower comparisons without case. The first of
        // several equal entries wins.
        if (entry.size() == text.size() && QString::compare(entry, text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void setComboItemEnabled(QComboBox *combo, int row, bool enabled)
{
    if (!combo)
        return;
    // Works with the model a QComboBox has by default; a combo with another kind of model is left
    // unchanged.
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    if (!model)
        return;
    // A row outside the model has no item and is ignored.
    if (QStandardItem *item = model->item(row, 0))
        item->setEnabled(enabled);
}

QVector<wchar_t> toWCharVector(const QString &text)
{
    QVector<wchar_t> out;
    out.reserve(text.size() + 1);
    // One element for each UTF-16 unit, so a character outside the basic plane takes two elements
    // even where wchar_t has 32 bits.
    for (QChar c : text)
        out.append(wchar_t(c.unicode()));
    // The closing zero makes the data usable as a C string and is counted in size(); an empty text
    // gives one element.
    out.append(0);
    return out;
}

const QLocale &cLocale()
{
    // Made once and kept, so callers may hold the reference. Numbers use a decimal point whatever
    // the system's settings are.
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
    // The state as of the last events Qt has processed, which fits code that is handling an event.
    // queryModifierKeys asks for the state at this moment.
    const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    shift = m.testFlag(Qt::ShiftModifier);
    control = m.testFlag(Qt::ControlModifier);
    meta = m.testFlag(Qt::MetaModifier);
    alt = m.testFlag(Qt::AltModifier);
    return shift || control || meta || alt;
}

bool queryModifierKeys(bool keys[4])
{
    // Asks the system directly, so a key pressed or released during a long computation is seen
    // before its event is processed.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    keys[0] = m.testFlag(Qt::ShiftModifier);
    keys[1] = m.testFlag(Qt::ControlModifier);
    keys[2] = m.testFlag(Qt::MetaModifier);
    keys[3] = m.testFlag(Qt::AltModifier);
    return keys[0] || keys[1] || keys[2] || keys[3];
}

namespace {

// Not owned: the lender must keep the record alive until it installs another one or null. It is
// read anew at each call, so a change takes effect at once.
const CoreServices *s_services = nullptr;

// The stand-ins used when no application object has lent its own, each
// made on first use and kept until the process ends.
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

// Without the application's service nobody can be asked: messages go to
// the debug output and every question gets its cancelling answer.
class FallbackPromptService : public PromptService
{
public:
    // The number is dropped, as the text already holds the whole message.
    void showMessage(int, const QString &text, QWidget *) override { qDebug().noquote() << text; }
    bool confirmOkCancel(const QString &, QWidget *) override { return false; }
    bool askYesNo(const QString &, QWidget *) override { return false; }
    QMessageBox::StandardButton askSaveDiscardCancel(int, const QString &, QWidget *) override
    {
        return QMessageBox::Cancel;
    }
    QMessageBox::StandardButton askQuestion(const QString &, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton, QWidget *) override
    {
        return escapeButton(buttons);
    }
};

const MiscStrings &miscStrings()
{
    return s_services && s_services->miscStrings ? *s_services->miscStrings : fallbackMiscStrings();
}

const ErrorStrings &errorStrings()
{
    return s_services && s_services->errorStrings ? *s_services->errorStrings : fallbackErrorStrings();
}

// Save, or any close that the box reports as another button, is 0.
int saveQuestionResult(QMessageBox::StandardButton answer)
{
    // The fallback service answers Cancel, which becomes 1, so callers with nobody to ask are told
    // to stop, not to save or discard.
    switch (answer) {
    case QMessageBox::Cancel:
        return 1;
    case QMessageBox::Discard:
        return 2;
    default:
        return 0;
    }
}

} // namespace

void installCoreServices(const CoreServices *services)
{
    s_services = services;
}

const CoreServices *installedCoreServices()
{
    return s_services;
}

QString appText(int number)
{
    return miscStrings().text(number);
}

QString appMenuText(int number)
{
    if (s_services && s_services->menuStrings)
        return s_services->menuStrings->text(number);
    return fallbackMenuStrings().text(number);
}

QString appErrorText(int number)
{
    return errorStrings().text(number);
}

QString appFileTypeExtension(int kind)
{
    if (s_services && s_services->fileTypes)
        return s_services->fileTypes->text(kind);
    static const FileTypes table;
    return table.text(kind);
}

int showMessage(int number)
{
    showErrorMessage(number);
    return 0;
}

QIcon appIcon(int number)
{
    if (s_services && s_services->icons)
        return s_services->icons->icon(number);
    return fallbackIcons().icon(number);
}

QCursor appCursor(int number)
{
    if (s_services && s_services->cursors)
        return s_services->cursors->cursor(number);
    return QCursor();
}

QAction *appAction(int id)
{
    // Null without a lookup function, so callers must test the result as setAppActionEnabled does.
    return s_services && s_services->action ? s_services->action(id) : nullptr;
}

void setAppActionEnabled(int id, bool on)
{
    if (QAction *a = appAction(id))
        a->setEnabled(on);
}

QMenu *appMenu(int id)
{
    return s_services && s_services->menu ? s_services->menu(id) : nullptr;
}

QFont appFont(int which)
{
    // Guards the plain arrays below; a lent appFonts must therefore hold at least AppFontCount
    // fonts.
    if (which < 0 || which >= AppFontCount)
        return QFont();
    if (s_services && s_services->appFonts)
        return s_services->appFonts[which];
    // Wrapped in a struct so that its constructor fills the array once, on first use. That use
    // must come after the QGuiApplication is made, which the font database needs.
    static const struct Fonts
    {
        QFont fonts[AppFontCount];
        Fonts() { initAppFonts(fonts); }
    } fallback;
    return fallback.fonts[which];
}

const QHash<QChar, QChar> &appSymbolFontMap()
{
    if (s_services && s_services->symbolFontMap)
        return *s_services->symbolFontMap;
    static const SymbolFontMap fallback = buildSymbolFontMap();
    return fallback;
}

QString appFontFamily(int n)
{
    // Tested here as well, since the QFont() that appFont returns for a bad number has the
    // application's default family, not an empty one.
    if (n < 0 || n >= AppFontCount)
        return QString();
    return appFont(n).family();
}

namespace {

std::function<void()> &beepHook()
{
    // A local static, so the hook exists before its first use even when another static object sets
    // it at program start.
    static std::function<void()> hook;
    return hook;
}

} // namespace

void appBeep()
{
    // An empty function tests false, so setting an empty hook brings back the system beep.
    if (const std::function<void()> &hook = beepHook())
        hook();
    else
        QApplication::beep();
}

void setAppBeepHook(std::function<void()> hook)
{
    beepHook() = std::move(hook);
}

AppFolders *appFolders()
{
    // Never null: without a lent record, AppRecord supplies its own default one.
    return &AppRecord<AppFolders>::get();
}

TextSyntaxChars *textSyntaxChars()
{
    return &AppRecord<TextSyntaxChars>::get();
}

AppSettings &appSettings()
{
    return AppRecord<AppSettings>::get();
}

PromptService *promptService()
{
    if (s_services && s_services->prompts)
        return s_services->prompts;
    static FallbackPromptService fallback;
    return &fallback;
}

void showErrorMessage(int id, QWidget *parent)
{
    promptService()->showMessage(id, errorStrings().text(id), parent);
}

void showErrorMessageArg(int id, const QString &arg, QWidget *parent)
{
    // A field width of 0 inserts the argument without padding.
    promptService()->showMessage(id, errorStrings().text(id).arg(arg, 0, QLatin1Char(' ')), parent);
}

void showText(const QString &text, QWidget *parent)
{
    // With -1 for a text that has no number in the error table.
    promptService()->showMessage(-1, text, parent);
}

bool confirmOkCancel(const QString &text, QWidget *parent)
{
    return promptService()->confirmOkCancel(text, parent);
}

bool askYesNo(const QString &text, QWidget *parent)
{
    return promptService()->askYesNo(text, parent);
}

int askSaveOrDiscard(int id, QWidget *parent)
{
    // Unlike showErrorMessage, the question's number refers to miscStrings, not errorStrings.
    return saveQuestionResult(promptService()->askSaveDiscardCancel(id, miscStrings().text(id), parent));
}

int askSaveDiscardCancel(int id, const QString &arg, QWidget *parent)
{
    const QString text = miscStrings().text(id).arg(arg, 0, QLatin1Char(' '));
    return saveQuestionResult(promptService()->askSaveDiscardCancel(id, text, parent));
}

QMessageBox::StandardButton askQuestion(const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton, QWidget *parent)
{
    return promptService()->askQuestion(text, buttons, defaultButton, parent);
}
