#pragma once

#include <QChar>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

class QComboBox;
class QFont;
class QIcon;
struct AppFolders;
struct DataWindowDefaults;
struct TextSyntaxChars;

// Small helpers every subsystem uses.

// Shortcuts into the application object. Without one (a test on a plain
// QApplication) they use process-wide tables and records of their own,
// built on first use; a message is then written to the debug output
// instead of a box.

// The MiscStrings text of a number, empty when absent.
QString appText(int number);
// The MenuStrings text of a number, empty when absent.
QString appMenuText(int number);
// Shows the ErrorStrings message of a number and answers 0 once it is closed.
int showMessage(int number);
// The icon of a number, a null icon when absent.
QIcon appIcon(int number);
void appBeep();
// The application's records; the pointers stay valid for the program's life.
DataWindowDefaults *dataWindowDefaults();
AppFolders *appFolders();
TextSyntaxChars *textSyntaxChars();
// Entry index of the application's font table (AppFonts.h); an index
// outside the table gives entry 0.
QFont appFont(int index);
// The Symbol-font character map the application built at start-up.
const QHash<QChar, QChar> &appSymbolFontMap();

// Nearest int with halves rounded upwards, negative values too:
// 2.5 -> 3, -2.5 -> -2, -2.6 -> -3.
int roundToInt(double x);

// Position of the first entry equal to text ignoring case, or -1.
int indexOfString(const QString &text, const QStringList &list);

// Enables or disables one row of a combo whose model is a QStandardItemModel;
// any other combo or row is left alone.
void setComboItemEnabled(QComboBox *combo, int row, bool enabled);

// UTF-16 units of the text and a terminating 0.
QVector<wchar_t> toWCharVector(const QString &text);

// One process-wide C locale and one copy of the system locale, each made on
// first use.
const QLocale &cLocale();
const QLocale &systemLocale();

// Modifiers as of the last input event processed; true when any is held.
bool readKeyboardModifiers(bool &shift, bool &control, bool &meta, bool &alt);
// Modifiers held at this moment, in the order Shift, Control, Meta, Alt.
bool queryModifierKeys(bool keys[4]);
