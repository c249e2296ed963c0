#pragma once

#include <QChar>
#include <QHash>
#include <QLocale>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class PromptService;
class QAction;
class QComboBox;
class QCursor;
class QFont;
class QIcon;
class QMenu;
class QWidget;
struct AppFolders;
struct AppSettings;
struct TextSyntaxChars;

// Small helpers every subsystem uses.

// The services the application object lends the foundation (see
// CoreServices.h and AppRecord.h). Without one (a test on a plain
// QApplication) they use process-wide tables and records of their own,
// built on first use; a message is then written to the debug output
// instead of a box, and a question gets its cancelling answer.

// The MiscStrings text of a number, empty when absent.
QString appText(int number);
// The MenuStrings text of a number, empty when absent.
QString appMenuText(int number);
// The ErrorStrings text of a number, empty when absent.
QString appErrorText(int number);
// The suffix of a file kind (FileTypes), empty when absent.
QString appFileTypeExtension(int kind);
// Shows the ErrorStrings message of a number and answers 0 once it is closed.
int showMessage(int number);
// The icon and cursor of a number, null ones when absent.
QIcon appIcon(int number);
QCursor appCursor(int number);
// The application's actions and menus by number; null without them.
QAction *appAction(int id);
// Enables or disables action id when the application has it.
void setAppActionEnabled(int id, bool on);
QMenu *appMenu(int id);
// One of the application's seven fonts (AppFonts.h).
QFont appFont(int which);
// The family of font n (0..6) of that table; empty for any other n.
QString appFontFamily(int n);
// The Symbol-font character map (SymbolFontMap.h).
const QHash<QChar, QChar> &appSymbolFontMap();
void appBeep();
// What appBeep sounds: the system beep unless a test puts a function of its
// own in its place (an empty one brings the beep back).
void setAppBeepHook(std::function<void()> hook);
// The application's records; the pointers stay valid for the program's life.
AppFolders *appFolders();
TextSyntaxChars *textSyntaxChars();
AppSettings &appSettings();

// Messages and questions, all through the installed prompt service.
PromptService *promptService();
// ErrorStrings message id.
void showErrorMessage(int id, QWidget *parent = nullptr);
// ErrorStrings message id with %1 replaced by arg.
void showErrorMessageArg(int id, const QString &arg, QWidget *parent = nullptr);
void showText(const QString &text, QWidget *parent = nullptr);
// True for OK.
bool confirmOkCancel(const QString &text, QWidget *parent = nullptr);
// True for Yes.
bool askYesNo(const QString &text, QWidget *parent = nullptr);
// MiscStrings question id, with %1 replaced by arg in the second form:
// 0 Save, 1 Cancel (also Escape or closing the box), 2 Discard.
int askSaveOrDiscard(int id, QWidget *parent = nullptr);
int askSaveDiscardCancel(int id, const QString &arg, QWidget *parent = nullptr);
QMessageBox::StandardButton askQuestion(const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton,
                                        QWidget *parent = nullptr);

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
