// The Preferences dialog over a record of the live settings: its pages,
// its Defaults button, its checks on acceptance and the menu shortcuts it
// edits, and the File > Preferences command that runs it.
#include "app/ZPApplication.h"
#include "core/CVSpinBox.h"
#include "core/ColorWell.h"
#include "core/DialogGeometry.h"
#include "core/RecentFontComboBox.h"
#include "core/TextCodecList.h"
#include "commands/MenuCmdKeys.h"
#include "commands/PrefValues.h"
#include "commands/Preferences.h"
#include "commands/PreferencesFile.h"
#include "commands/PreferencesForm.h"
#include "data/DataTable.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"
#include "plotwindow/RulerWidget.h"
#include "support/PlotSelectionDriver.h"
#include "support/WindowFixture.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

constexpr int NoKey = MenuCmdKeys::NoKey;

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

QTemporaryDir &configFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// The key index is kept as item data in column 1, next to the text shown there. A missing item
// gives -1, where an item without data would give 0.
int keyOf(const QTreeWidgetItem *item)
{
    return item ? item->data(1, Preferences::KeyIndexRole).toInt() : -1;
}

// A missing item gives a text of its own, so that it can't pass for an item whose key column is
// empty.
QString keyTextOf(const QTreeWidgetItem *item)
{
    return item ? item->text(1) : QStringLiteral("<no item>");
}

// Parses the portable form, in which the modifiers have the same names on each platform and in
// each language. Only the text compared with the tree is in the native form.
QKeySequence native(const char *text)
{
    return QKeySequence(QString::fromLatin1(text), QKeySequence::PortableText);
}

// Types a key sequence for the item the way a user does: double-click,
// the key, the editor's end of editing.
void giveKey(Preferences &dialog, int action, const QKeySequence &key)
{
    // A failed check here leaves only this helper, so the calling test runs on with the key not
    // given; it is still reported as failed.
    QTreeWidgetItem *item = dialog.itemForAction(action);
    QVERIFY(item);
    PreferencesForm *f = dialog.form();
    f->menuList->setCurrentItem(item);
    dialog.doMenuListItemDblClicked(item, 0);
    QVERIFY(dialog.isEditingShortcut());
    // The dialog is not shown in most of these tests, so isVisible() would be false for all its
    // children. isHidden() tells whether the editor itself was hidden, which does not depend on
    // its parent.
    QVERIFY(!f->keyEdit->isHidden());
    f->keyEdit->setKeySequence(key);
    // Setting the sequence from code does not emit the signal for the end of editing, so the slot
    // is called directly. It takes the key over into the item and closes the editor.
    dialog.doKeyEditFinished();
    QVERIFY(!dialog.isEditingShortcut());
    QVERIFY(f->keyEdit->isHidden());
}

// A record unlike the defaults on every page, within the dialog's ranges.
PrefValues unusualValues()
{
    PrefValues v;
    // Starting from the live settings gives the fields not named below a valid value, and each
    // flag is set to the opposite of the live one, so it differs whatever the defaults are.
    v.gather();
    v.dateOrder = 2;
    v.decimalSeparator = 1;
    v.showDataWindowToolbar = !v.showDataWindowToolbar;
    v.showColumnNumbers = !v.showColumnNumbers;
    v.promoteTwoDigitDates = !v.promoteTwoDigitDates;
    v.autoHideOldPlots = !v.autoHideOldPlots;
    v.autoDisposePlots = !v.autoDisposePlots;
    v.showPlotPaperBoundary = !v.showPlotPaperBoundary;
    v.limitPlotSizeToPaperBoundary = !v.limitPlotSizeToPaperBoundary;
    v.defaultOpenFileTypeAll = !v.defaultOpenFileTypeAll;
    v.localeAwareSorting = !v.localeAwareSorting;
    v.showPlotRulers = !v.showPlotRulers;
    v.showPlotGrid = !v.showPlotGrid;
    v.showRowNumbers = !v.showRowNumbers;
    v.editorFontSize = 17;
    // A family that is not among the recent fonts, to check that the font box still shows it and
    // hands it back unchanged.
    v.editorFontFamily = QStringLiteral("Unlisted Family");
    // The folder has to exist, since accept() refuses a record whose default folder is missing.
    v.defaultFolder = QDir::tempPath();
    v.inputEncodingIndex = 1;
    v.outputEncodingIndex = 2;
    v.dataSaveChoice = 0;
    v.plotSaveChoice = 2;
    v.layoutSaveChoice = 0;
    v.macrosSaveChoice = 2;
    v.scriptSaveChoice = 0;
    v.styleSaveChoice = 2;
    ColumnDisplayFormat &c = v.columnFormat;
    c.pointSize = 14;
    c.bold = true;
    c.italic = true;
    c.underline = true;
    // Exactly one of the three alignment flags is set. The buttons show one choice, so another
    // combination would not come back from the dialog as it went in.
    c.alignLeft = false;
    c.alignCenter = true;
    c.alignRight = false;
    c.textColor = QColor(10, 120, 30);
    c.backgroundColor = QColor(250, 240, 200);
    c.width = 137;
    c.typeIndex = ColumnDisplayFormat::DateIndex;
    c.formatIndex = 3;
    c.dateIndex = 9;
    c.timeIndex = 2;
    c.digits = 11;
    c.showThousands = true;
    c.showTrailingZeros = false;
    v.rowHeight = 33;
    return v;
}

} // namespace

// The tests work on a dialog that is built over a local record and, in most cases, not shown. The
// record changes only on acceptance, while accepted shortcuts go to the application directly;
// init() therefore puts back both the settings and the keys.
class PreferencesDialogTest : public QObject
{
    Q_OBJECT
public:
    static void initMain() { qputenv("XDG_CONFIG_HOME", configFolder().path().toLocal8Bit()); }

private slots:
    void init();
    void cleanup();

    void unmodifiedAcceptKeepsEverything();
    void keyMoves_data();
    void keyMoves();
    void acceptedKeysReachTheActions();
    void deleteSpaceAndBackspaceRemoveKeys();
    void defaultsPerPage_data();
    void defaultsPerPage();
    void missingFolderKeepsTheDialogOpen();
    void folderChooserStartsWhereItShould();
    void outOfRangeValuesAreClamped();
    void typeListRefillsFormatsAndDigits();
    void styleAndAlignmentButtons();
    void commandAppliesOnlyAnAcceptedRecord();
    void acceptedChangesSurviveTheFile();
    void plotAndOpenSettingsReachTheirReaders();
};

void PreferencesDialogTest::init()
{
    prompts()->clear();
    app()->resetPreferenceFileDefaults();
    // The default assignments come from a separate table, so they do not depend on what an earlier
    // test did to the application's own.
    MenuCmdKeys defaults;
    defaults.resetToDefaults();
    app()->setShortcutAssignments(defaults.assignments());
    ScriptedDocumentDialogs::installed()->clear();
}

void PreferencesDialogTest::cleanup()
{
    // Answers that a test queued but did not use would otherwise be given to the next folder or
    // file dialog.
    ScriptedDocumentDialogs::installed()->clear();
    QFile::remove(app()->preferencesFilePath());
}

void PreferencesDialogTest::unmodifiedAcceptKeepsEverything()
{
    // Assignments the tree cannot show (an action it does not list) and a
    // command without its default key must both survive an OK.
    QHash<int, int> assignments = app()->menuCmdKeys->assignments();
    assignments.remove(17);
    assignments.insert(12, 77);
    // After this, action 17 has no key and action 12 has key 77. A dialog that rebuilt the
    // assignments from its tree or from the defaults alone would lose one or the other.
    app()->setShortcutAssignments(assignments);
    const QVector<QPair<int, int>> before = app()->shortcutAssignments();

    // Runs once with the live settings and once with values that differ from them on each page of
    // the record, so that a control that ignores its field can't pass by showing a default.
    for (const PrefValues &start : {[] { PrefValues v; v.gather(); return v; }(), unusualValues()}) {
        PrefValues target = start;
        Preferences dialog(&target);
        QVERIFY(!dialog.shortcutsChanged());
        // Each font box shows its family, listed or not among the recent ones.
        PreferencesForm *f = dialog.form();
        // Families are compared in lower case, because a font box may show an installed family
        // with other capitals than the record has.
        QCOMPARE(f->editorFontNameCombo->currentFontFamily().toLower(), start.editorFontFamily.toLower());
        QCOMPARE(f->ColumnTitleFontCombo->currentFontFamily().toLower(), start.columnTitleFontFamily.toLower());
        QCOMPARE(f->DataFontCombo->currentFontFamily().toLower(), start.columnFormat.family.toLower());
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Each value has gone into a control and back, so rounding, a list too short or a clamp
        // within the normal range would show here.
        QVERIFY(target == start);
        QCOMPARE(app()->shortcutAssignments(), before);
    }
}

// Each row gives a key to an action and names the index it should end up with, and the action that
// loses it. Sequences that no pool entry matches leave the action without a key; Save then loses
// even its own default, 18.
void PreferencesDialogTest::keyMoves_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<int>("loser");   // the action that loses the key, -1 for none

    QTest::newRow("Save takes Ctrl+O from Open") << 10 << native("Ctrl+O") << 14 << 6;
    QTest::newRow("Ctrl+Alt+Shift+, moves nothing") << 10 << native("Ctrl+Alt+Shift+,") << 176 << -1;
    QTest::newRow("a key the item holds stays") << 6 << native("Ctrl+O") << 14 << -1;
    QTest::newRow("Exit's own key on Preferences") << 14 << native("Ctrl+Q") << 16 << 20;
    QTest::newRow("function key gives none") << 10 << native("F5") << NoKey << -1;
    QTest::newRow("Alt alone is outside the pool") << 10 << native("Alt+S") << NoKey << -1;
    QTest::newRow("two chords give none") << 10 << native("Ctrl+K, Ctrl+O") << NoKey << -1;
    QTest::newRow("empty gives none") << 10 << QKeySequence() << NoKey << -1;
}

void PreferencesDialogTest::keyMoves()
{
    QFETCH(int, action);
    QFETCH(QKeySequence, key);
    QFETCH(int, expectedIndex);
    QFETCH(int, loser);

    PrefValues target;
    target.gather();
    Preferences dialog(&target);
    QTreeWidgetItem *loserItem = loser >= 0 ? dialog.itemForAction(loser) : nullptr;
    // Makes sure that the other action holds the key beforehand, so that finding it without one
    // afterwards means that the key was moved.
    if (loser >= 0)
        QCOMPARE(keyOf(loserItem), expectedIndex);
    giveKey(dialog, action, key);

    QTreeWidgetItem *item = dialog.itemForAction(action);
    QCOMPARE(keyOf(item), expectedIndex);
    QCOMPARE(keyTextOf(item), expectedIndex == NoKey ? QString()
                                                      : app()->keySequence(expectedIndex).toString(QKeySequence::NativeText));
    if (loserItem) {
        QCOMPARE(keyOf(loserItem), NoKey);
        QCOMPARE(keyTextOf(loserItem), QString());
    }
    // No pool key is held twice in the tree.
    QSet<int> held;
    // Goes through all actions in the tree, not only the two involved, because one key on two
    // commands would make the shortcut ambiguous.
    for (const QTreeWidgetItem *i : dialog.actionItems()) {
        if (keyOf(i) != NoKey) {
            QVERIFY2(!held.contains(keyOf(i)), qPrintable(i->text(0)));
            held.insert(keyOf(i));
        }
    }
    // This also holds for the row where Open is given the Ctrl+O it has already, so the flag says
    // that a key was entered, not that the assignments differ.
    QVERIFY(dialog.shortcutsChanged());
}

void PreferencesDialogTest::acceptedKeysReachTheActions()
{
    PrefValues target;
    target.gather();
    {
        // The first dialog has a scope of its own, so it is gone before the second one is built
        // and reads the unchanged assignments.
        Preferences dialog(&target);
        giveKey(dialog, 10, native("Ctrl+O"));
        // Cancel forgets the move.
        dialog.reject();
    }
    QCOMPARE(app()->shortcutKeyIndex(6), 14);
    QCOMPARE(app()->action(6)->shortcut(), native("Ctrl+O"));

    Preferences dialog(&target);
    giveKey(dialog, 10, native("Ctrl+O"));
    giveKey(dialog, 28, native("Ctrl+Alt+Z"));
    // A key typed just before OK, while the editor still waits for a
    // second chord, is taken too.
    dialog.form()->menuList->setCurrentItem(dialog.itemForAction(9));
    // The editor is opened but its end of editing is left out on purpose. accept() has to finish
    // the pending entry itself, or the key typed last would be lost.
    dialog.doMenuListItemDblClicked(dialog.itemForAction(9), 0);
    dialog.form()->keyEdit->setKeySequence(native("Ctrl+Shift+K"));
    dialog.accept();
    QCOMPARE(app()->action(9)->shortcut(), native("Ctrl+Shift+K"));
    QCOMPARE(app()->shortcutKeyIndex(10), 14);
    // Save took key 14 from Open, so Open has to end up with none, both in the assignments and on
    // its action.
    QCOMPARE(app()->shortcutKeyIndex(6), NoKey);
    QCOMPARE(app()->action(10)->shortcut(), native("Ctrl+O"));
    QVERIFY(app()->action(6)->shortcut().isEmpty());
    // The old key of Save is free now.
    QCOMPARE(app()->shortcutKeyIndex(10), app()->keyIndexOfSequence(native("Ctrl+O")));
    // The editors' Undo and Redo follow the group's, which the page lists.
    QCOMPARE(app()->shortcutKeyIndex(30), app()->shortcutKeyIndex(28));
    // Action 30 was not edited. It takes the new key of 28 along, while 31 keeps Ctrl+Shift+Z
    // because its counterpart did not change.
    QCOMPARE(app()->action(30)->shortcut(), native("Ctrl+Alt+Z"));
    QCOMPARE(app()->action(31)->shortcut(), native("Ctrl+Shift+Z"));
    // Every other default is where it was.
    QCOMPARE(app()->action(17)->shortcut(), native("Ctrl+P"));
}

// Delete, Space and Backspace in the tree each take the key from the current action. On a menu
// heading they do nothing, and other keys keep their usual meaning of moving through the tree.
void PreferencesDialogTest::deleteSpaceAndBackspaceRemoveKeys()
{
    PrefValues target;
    target.gather();
    Preferences dialog(&target);
    QTreeWidget *tree = dialog.form()->menuList;

    // A menu item swallows the key and nothing changes.
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_Delete);
    QVERIFY(!dialog.shortcutsChanged());
    // Action 5 still has its key 13, so deleting on the heading did not reach the entries below
    // it.
    QCOMPARE(keyOf(dialog.itemForAction(5)), 13);

    const struct {
        int action;
        Qt::Key key;
    } cases[] = {{5, Qt::Key_Delete}, {6, Qt::Key_Space}, {8, Qt::Key_Backspace}};
    for (const auto &c : cases) {
        QTreeWidgetItem *item = dialog.itemForAction(c.action);
        tree->setCurrentItem(item);
        // The item must have a key first; otherwise the key press would have nothing to remove and
        // the check after it would prove nothing.
        QVERIFY(keyOf(item) != NoKey);
        QTest::keyClick(tree, c.key);
        QCOMPARE(keyOf(item), NoKey);
        QCOMPARE(item->text(1), QString());
    }
    QVERIFY(dialog.shortcutsChanged());
    // Another key still moves the current item.
    tree->setCurrentItem(dialog.itemForAction(9));
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentItem(), dialog.itemForAction(10));

    dialog.accept();
    for (int action : {5, 6, 8})
        QCOMPARE(app()->shortcutKeyIndex(action), NoKey);
    // The Down key passed over action 9 without changing it, so it keeps its key 66 after the
    // dialog is accepted.
    QCOMPARE(app()->shortcutKeyIndex(9), 66);
}

void PreferencesDialogTest::defaultsPerPage_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < 4; ++page)
        QTest::addRow("page %d", page) << page;
}

void PreferencesDialogTest::defaultsPerPage()
{
    QFETCH(int, page);
    // Start from a user's record, then edit one control on every page and
    // move one shortcut; Defaults on one page puts back only that page.
    const PrefValues start = unusualValues();
    PrefValues target = start;
    Preferences dialog(&target);
    PreferencesForm *f = dialog.form();
    const int encodings = f->InputTextEncodingCombo->count();
    // unusualValues() selects entries 1 and 2 of the encoding lists, so fewer than three entries
    // would have these choices replaced and the comparison at the end would fail.
    QVERIFY(encodings > 2);
    // One edit for each of the first three pages: the drawing grid on page 0, the save choice on
    // page 1 and the row height on page 2. The shortcut moved below belongs to page 3.
    f->ShowPlotGrid->setChecked(!start.showPlotGrid);
    f->DataSaveCombo->setCurrentIndex(1);
    f->RowHeightCombo->setValue(45);
    giveKey(dialog, 10, native("Ctrl+O"));

    f->PrefTabList->setCurrentIndex(page);
    dialog.DefaultValuesClicked();
    QCOMPARE(dialog.focusWidget(), f->okButtonBox->button(QDialogButtonBox::Ok));
    // Defaults fills the page again from a record. The counts must stay the same, or the encoding
    // lists would have been appended to rather than refilled.
    QCOMPARE(f->InputTextEncodingCombo->count(), encodings);
    QCOMPARE(f->OutputTextEncodingCombo->count(), encodings);
    dialog.accept();

    // The expected record repeats the three edits and then resets just the chosen page. For page 2
    // the row height goes from 45 to 20, while the grid edit and the save choice of 1 stay. Page 3
    // holds no record fields, so nothing is reset there.
    PrefValues expected = start;
    expected.showPlotGrid = !start.showPlotGrid;
    expected.dataSaveChoice = 1;
    expected.rowHeight = 45;
    if (page <= 2)
        expected.setPageDefaults(page);
    QVERIFY(target == expected);
    // Page 0's defaults are those of a fresh record.
    if (page == 0)
        QCOMPARE(target.showPlotGrid, PrefValues().showPlotGrid);

    if (page == 3) {
        // On the shortcut page Defaults undoes the move: Save has its 18 again and Open its 14. On
        // the other pages the move stands and is accepted with the rest.
        QCOMPARE(app()->shortcutKeyIndex(10), 18);
        QCOMPARE(app()->shortcutKeyIndex(6), 14);
    } else {
        QCOMPARE(app()->shortcutKeyIndex(10), 14);
        QCOMPARE(app()->shortcutKeyIndex(6), NoKey);
    }
}

void PreferencesDialogTest::missingFolderKeepsTheDialogOpen()
{
    QTemporaryDir existing;
    const QString missing = existing.path() + QStringLiteral("/no such folder");
    PrefValues target;
    target.gather();
    const PrefValues start = target;
    const QVector<QPair<int, int>> keysBefore = app()->shortcutAssignments();

    Preferences dialog(&target);
    PreferencesForm *f = dialog.form();
    // The dialog is shown so that the check below can tell whether it stayed open after the
    // refused acceptance.
    dialog.show();
    f->defaultFolderEdit->setText(QDir::toNativeSeparators(missing));
    f->RowHeightCombo->setValue(31);
    giveKey(dialog, 10, native("Ctrl+O"));
    dialog.accept();

    QCOMPARE(prompts()->numbers(), QVector<int>{149});
    QCOMPARE(prompts()->last().parent, &dialog);
    QVERIFY(dialog.isVisible());
    // A new dialog's result is 0, which equals Rejected, so this shows that accept() returned
    // before it closed the dialog.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Neither the caller's record nor the application's keys may be partly updated, so the folder
    // check has to come before either is written.
    QVERIFY(target == start);
    QCOMPARE(app()->shortcutAssignments(), keysBefore);
    // It shows the page of the folder, and the other edits are still there.
    QCOMPARE(f->PrefTabList->currentIndex(), int(Preferences::FilePage));
    // The edits live in the dialog's working copy, apart from the caller's record. That is why the
    // row height is 31 here while the target still has its old one.
    QCOMPARE(dialog.workingValues().rowHeight, 31);
    QCOMPARE(keyOf(dialog.itemForAction(10)), 14);

    // An existing folder, and then none at all, are both taken.
    for (const QString &folder : {existing.path(), QString()}) {
        prompts()->clear();
        PrefValues again = start;
        Preferences next(&again);
        next.form()->defaultFolderEdit->setText(QDir::toNativeSeparators(folder));
        next.accept();
        QCOMPARE(prompts()->count(), 0);
        QCOMPARE(next.result(), int(QDialog::Accepted));
        QCOMPARE(again.defaultFolder, folder);
    }

    // The same dialog is used again with the folder corrected. The row height and the key entered
    // before the refusal must now arrive, without being typed a second time.
    f->defaultFolderEdit->setText(existing.path());
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(target.rowHeight, 31);
    QCOMPARE(app()->shortcutKeyIndex(10), 14);
}

// Calls the chooser three times with two queued answers, so the third ends as a cancelled choice.
// The folders it starts in are recorded and compared at the end.
void PreferencesDialogTest::folderChooserStartsWhereItShould()
{
    QTemporaryDir typed;
    ScriptedDocumentDialogs *dialogs = ScriptedDocumentDialogs::installed();
    const QString answer = QStringLiteral("/chosen/folder");
    dialogs->answer(answer);
    dialogs->answer(answer);
    PrefValues target;
    target.gather();
    // The documents folder is set on the record itself, so the expected start does not depend on
    // the system the test runs on.
    target.documentsFolder = QStringLiteral("/home/someone/Documents");
    Preferences dialog(&target);
    QLineEdit *edit = dialog.form()->defaultFolderEdit;

    edit->setText(typed.path());
    dialog.GetDefaultDirectoryClicked();
    QCOMPARE(edit->text(), QDir::toNativeSeparators(answer));
    // A folder that does not exist (the answer above) starts in Documents,
    // as does an empty one; a cancelled choice leaves the edit alone.
    dialog.GetDefaultDirectoryClicked();
    edit->clear();
    dialog.GetDefaultDirectoryClicked();
    QCOMPARE(edit->text(), QString());
    QStringList starts;
    for (const ScriptedDocumentDialogs::Shown &shown : dialogs->shown)
        starts << shown.folder;
    // The first start is the folder typed in, which exists. The second finds the answer
    // /chosen/folder in the edit, which does not, and the third finds it empty, so both fall back
    // to the documents folder.
    QCOMPARE(starts, (QStringList{typed.path(), target.documentsFolder, target.documentsFolder}));
    QCOMPARE(dialogs->shown.value(0).title, QStringLiteral("Choose a Folder"));
}

// Opening the dialog on a record out of range and pressing OK brings it into range. Sizes go to
// the nearest limit, so 600 becomes 500 and 0 points become 1, while a choice outside its list
// falls back to the first entry, so 7 and 9 both become 0.
void PreferencesDialogTest::outOfRangeValuesAreClamped()
{
    PrefValues target;
    target.gather();
    target.rowHeight = 600;
    target.columnFormat.width = 1500;
    target.columnFormat.pointSize = 0;
    target.editorFontSize = 5000;
    target.dateOrder = 7;
    target.decimalSeparator = -3;
    target.plotSaveChoice = 9;
    target.inputEncodingIndex = 99999;
    target.outputEncodingIndex = -1;
    Preferences dialog(&target);
    dialog.accept();

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(target.rowHeight, 500);
    QCOMPARE(target.columnFormat.width, 999);
    QCOMPARE(target.columnFormat.pointSize, 1);
    QCOMPARE(target.editorFontSize, 999);
    QCOMPARE(int(target.dateOrder), 0);
    QCOMPARE(int(target.decimalSeparator), 0);
    QCOMPARE(int(target.plotSaveChoice), 0);
    const TextCodecList *codecs = app()->textCodecs;
    // Encodings do not fall back to the first entry: an index outside the list becomes the
    // system's for input and the default one for output.
    QCOMPARE(target.inputEncodingIndex, codecs->systemIndex());
    QCOMPARE(target.outputEncodingIndex, codecs->defaultIndex());

    // Applied, the clamped sizes reach the live defaults.
    target.apply();
    QCOMPARE(int(app()->dataWindowDefaults.rowHeight), 500);
    QCOMPARE(int(app()->dataWindowDefaults.columnWidth), 999);
}

// The format list is filled anew for each column type, and number, date and time formats are
// remembered in separate fields. Switching the type back and forth must bring back the choice made
// for each and must not write one into another.
void PreferencesDialogTest::typeListRefillsFormatsAndDigits()
{
    PrefValues target;
    target.gather();
    ColumnDisplayFormat &c = target.columnFormat;
    c.typeIndex = ColumnDisplayFormat::DoubleIndex;
    c.formatIndex = 2;
    c.dateIndex = 6;
    c.timeIndex = 3;
    c.digits = 7;
    Preferences dialog(&target);
    PreferencesForm *f = dialog.form();
    QComboBox *format = f->NumberFormatCombo;
    QComboBox *digits = f->NumberDigitsCombo;

    // The seventeen entries stand for 0 to 16 digits, so an index in this list is the digit count
    // itself.
    QCOMPARE(digits->count(), 17);
    QCOMPARE(format->count(), 4);
    QCOMPARE(format->currentText(), QStringLiteral("Scientific"));
    QCOMPARE(f->NumberDigitsLabel->text(), QStringLiteral("Decimals:"));
    QVERIFY(digits->isEnabled());
    QCOMPARE(digits->currentIndex(), 7);

    f->NumberTypeCombo->setCurrentIndex(ColumnDisplayFormat::DateIndex);
    QCOMPARE(format->count(), 14);
    QCOMPARE(format->itemText(0), QStringLiteral("month/day/y"));
    QCOMPARE(format->itemText(13), QStringLiteral("y-month-d H:M:S"));
    QCOMPARE(format->currentIndex(), 6);
    QVERIFY(!digits->isEnabled());
    // The empty selection is only what the disabled list shows. The record keeps its 7 digits,
    // which are back as soon as a type that uses them is chosen.
    QCOMPARE(digits->currentIndex(), -1);
    QCOMPARE(f->NumberDigitsLabel->text(), QStringLiteral("Digits:"));
    // A date format goes to dateIndex, never to the notation.
    format->setCurrentIndex(11);
    QCOMPARE(dialog.workingValues().columnFormat.dateIndex, 11);
    QCOMPARE(dialog.workingValues().columnFormat.formatIndex, 2);

    f->NumberTypeCombo->setCurrentIndex(ColumnDisplayFormat::TimeIndex);
    QCOMPARE(format->count(), 4);
    QCOMPARE(format->itemText(0), QStringLiteral("D:H:M:S.S"));
    QCOMPARE(format->currentIndex(), 3);
    QVERIFY(digits->isEnabled());
    QCOMPARE(digits->currentIndex(), 7);

    f->NumberTypeCombo->setCurrentIndex(ColumnDisplayFormat::TextIndex);
    QVERIFY(!format->isEnabled());
    QCOMPARE(format->currentIndex(), -1);
    QVERIFY(!digits->isEnabled());

    f->NumberTypeCombo->setCurrentIndex(ColumnDisplayFormat::DoubleIndex);
    QCOMPARE(format->currentText(), QStringLiteral("Scientific"));
    QVERIFY(digits->isEnabled());
    QCOMPARE(digits->currentIndex(), 7);
    format->setCurrentIndex(0);
    // The label depends on the notation: Scientific counts decimals, and entry 0 counts digits, so
    // changing the format alone has to change the text.
    QCOMPARE(f->NumberDigitsLabel->text(), QStringLiteral("Digits:"));
    digits->setCurrentIndex(12);

    dialog.accept();
    QCOMPARE(target.columnFormat.typeIndex, int(ColumnDisplayFormat::DoubleIndex));
    QCOMPARE(target.columnFormat.formatIndex, 0);
    // The date format chosen while the list showed dates is still there, although the dialog is
    // accepted with a number type; the time format keeps its initial 3.
    QCOMPARE(target.columnFormat.dateIndex, 11);
    QCOMPARE(target.columnFormat.timeIndex, 3);
    QCOMPARE(target.columnFormat.digits, 12);
}

void PreferencesDialogTest::styleAndAlignmentButtons()
{
    PrefValues target;
    target.gather();
    target.columnFormat.bold = false;
    target.columnFormat.alignLeft = false;
    target.columnFormat.alignCenter = false;
    target.columnFormat.alignRight = true;
    Preferences dialog(&target);
    PreferencesForm *f = dialog.form();
    // Icons can't be compared as such, so both sides are drawn at the same size and compared as
    // images.
    const auto picture = [](int number) { return app()->icon(number).pixmap(24, 24).toImage(); };
    const auto shown = [](QToolButton *b) { return b->icon().pixmap(24, 24).toImage(); };

    // Three clicks starting from off give on, off and on again, so a button that could only be
    // switched on or that ignored a click would be caught.
    f->BoldStyleButton->click();
    f->BoldStyleButton->click();
    f->BoldStyleButton->click();
    QVERIFY(dialog.workingValues().columnFormat.bold);
    QCOMPARE(shown(f->BoldStyleButton), picture(50));
    f->ItalicStyleButton->click();
    QVERIFY(dialog.workingValues().columnFormat.italic);

    // Clicking the set alignment keeps it; another one takes over alone.
    f->AlignRightButton->click();
    f->AlignCenterButton->click();
    const ColumnDisplayFormat &c = dialog.workingValues().columnFormat;
    QVERIFY(c.alignCenter && !c.alignLeft && !c.alignRight);
    // The picture of a button tells its state as well. After the click on the centre button only
    // that one may show its pressed picture, and the right one has to go back to its normal
    // picture.
    QCOMPARE(shown(f->AlignCenterButton), picture(59));
    QCOMPARE(shown(f->AlignRightButton), picture(57));
    QCOMPARE(shown(f->AlignLeftButton), picture(55));

    dialog.accept();
    QVERIFY(target.columnFormat.bold && target.columnFormat.italic && !target.columnFormat.underline);
    QVERIFY(target.columnFormat.alignCenter && !target.columnFormat.alignRight);
    target.apply();
    // The three flags of the record become one number in the live defaults, where 2 stands for
    // centred.
    QCOMPARE(int(app()->dataWindowDefaults.alignment), 2);
    QVERIFY(app()->dataWindowDefaults.dataFont.bold());
}

void PreferencesDialogTest::commandAppliesOnlyAnAcceptedRecord()
{
    // Clears the stored geometry first, so that an entry found later can only come from this test.
    DialogGeometry::clear();
    const qint16 height = app()->dataWindowDefaults.rowHeight;
    // Each run changes the row height and a check box, then ends the dialog.
    bool acceptIt = false;
    bool sawDialog = false;
    const auto runOnce = [&] {
        // The command runs the dialog modally, and trigger() returns only after it has closed. The
        // timer is therefore started beforehand and fires inside the dialog's own event loop.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<Preferences *>(QApplication::activeModalWidget());
            // The checks within the callback can't end the test itself, so it leaves a note that
            // it found the dialog and the test checks that afterwards.
            sawDialog = dialog != nullptr;
            if (!dialog)
                return;
            QCOMPARE(dialog->form()->PrefTabList->currentIndex(), int(Preferences::GeneralPage));
            QVERIFY(dialog->parentWidget() == nullptr);
            dialog->form()->RowHeightCombo->setValue(height + 7);
            dialog->form()->ShowPlotGrid->setChecked(true);
            if (acceptIt)
                dialog->form()->okButtonBox->button(QDialogButtonBox::Ok)->click();
            else
                dialog->form()->okButtonBox->button(QDialogButtonBox::Cancel)->click();
        });
        app()->action(14)->trigger();
    };

    runOnce();
    QVERIFY(sawDialog);
    // Cancelling leaves the row height, the grid and the stored geometry as they were. In the
    // second run the default height of 20 becomes 27 and the geometry is saved.
    QCOMPARE(app()->dataWindowDefaults.rowHeight, height);
    QVERIFY(!app()->showPlotGrid);
    QVERIFY(DialogGeometry::saved("Preferences").isEmpty());

    acceptIt = true;
    runOnce();
    QVERIFY(sawDialog);
    QCOMPARE(int(app()->dataWindowDefaults.rowHeight), height + 7);
    QVERIFY(app()->showPlotGrid);
    QVERIFY(!DialogGeometry::saved("Preferences").isEmpty());
}

// Follows a change all the way: from the controls into the record, by apply() into the
// application, into the file, and back after a reset. What is found at the end can then only come
// from the file.
void PreferencesDialogTest::acceptedChangesSurviveTheFile()
{
    PrefValues target;
    target.gather();
    {
        Preferences dialog(&target);
        PreferencesForm *f = dialog.form();
        f->defaultDateCombo->setCurrentIndex(1);
        f->AutoHideOldPlots->setChecked(true);
        f->StyleSaveCombo->setCurrentIndex(2);
        f->ColumnWidthCombo->setValue(120);
        giveKey(dialog, 10, native("Ctrl+O"));
        dialog.accept();
    }
    // Accepting filled only the record, so it has to be applied before the file is written. The
    // moved shortcut is in the application already, since accept() puts it there.
    target.apply();
    app()->writePreferences();

    app()->resetPreferenceFileDefaults();
    MenuCmdKeys defaults;
    defaults.resetToDefaults();
    app()->setShortcutAssignments(defaults.assignments());
    // Confirms that Open has its default key again before the file is read. Finding it without one
    // afterwards then shows that the file restored the move.
    QCOMPARE(app()->shortcutKeyIndex(6), 14);

    QVERIFY(!readPreferencesFile(app()->preferencesFilePath(), true));
    QCOMPARE(prompts()->count(), 0);
    PrefValues read;
    read.gather();
    QCOMPARE(int(read.dateOrder), 1);
    QVERIFY(read.autoHideOldPlots);
    QCOMPARE(int(read.styleSaveChoice), 2);
    QCOMPARE(read.columnFormat.width, 120);
    QCOMPARE(app()->shortcutKeyIndex(10), 14);
    QCOMPARE(app()->shortcutKeyIndex(6), NoKey);
    QCOMPARE(app()->action(10)->shortcut(), native("Ctrl+O"));
}

// What three of the stored settings do, set through File > Preferences:
// new plots show the rulers and the drawing grid, and the Open dialog
// starts with "All Documents".
void PreferencesDialogTest::plotAndOpenSettingsReachTheirReaders()
{
    MainWindowFixture fixture;
    // A plot made through the gallery from a selection of a data window.
    const auto galleryPlot = [] {
        DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
        for (int r = 0; r < 10; ++r) {
            d->worksheet()->setCellValue(r, 0, r);
            d->worksheet()->setCellValue(r, 1, r * r);
        }
        d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 9, 1), DataTableCell(0, 0), false);
        // The plot dialog is modal too, so the steps that tick the X and Y columns and press the
        // button are registered before the menu command opens it.
        PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
            dialog.tick(0, PlotSelectionColumnRole::X);
            dialog.tick(1, PlotSelectionColumnRole::Y);
            dialog.press("plotButton");
        });
        app()->action(49)->trigger();   // Gallery > Line
        return app()->plotWindowById(app()->currentPlotWindowId());
    };
    const auto setInDialog = [this](bool on) {
        QTimer::singleShot(0, this, [on] {
            auto *dialog = qobject_cast<Preferences *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->form()->ShowPlotRulers->setChecked(on);
            dialog->form()->ShowPlotGrid->setChecked(on);
            dialog->form()->DefaultOpenFileType->setChecked(on);
            dialog->form()->okButtonBox->button(QDialogButtonBox::Ok)->click();
        });
        app()->action(14)->trigger();
    };
    const auto openStartsWith = [] {
        ScriptedDocumentDialogs *dialogs = ScriptedDocumentDialogs::installed();
        dialogs->clear();
        app()->action(6)->trigger();   // File > Open, cancelled
        // When no file dialog came up there is no last entry to read, so a text is returned that
        // matches no filter.
        return dialogs->shown.isEmpty() ? QStringLiteral("<none>") : dialogs->shown.last().selectedFilter;
    };

    // Switches the settings on and then off again, since the second pass shows that they can be
    // taken back. A new plot is made each time, because the settings decide how a plot starts out.
    for (bool on : {true, false}) {
        setInDialog(on);
        QCOMPARE(app()->showPlotRulers, on);
        PlotWindow *w = galleryPlot();
        QVERIFY(w);
        QCOMPARE(w->plot()->showRulers, on);
        QCOMPARE(w->plot()->showsGrid(), on);
        // isVisibleTo() asks whether the ruler corner would show if the plot window did, so the
        // result does not depend on the window being mapped on the screen.
        QCOMPARE(w->rulerCorner()->isVisibleTo(w), on);
        QCOMPARE(openStartsWith() == QStringLiteral("All Documents (*)"), on);
    }
    QVERIFY(prompts()->numbers().isEmpty());
}

ZP_TEST_MAIN(PreferencesDialogTest)
#include "tst_PreferencesDialog.moc"
