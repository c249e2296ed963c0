/*
 * Checks the application object as it stands after a headless start, then the services other code
 * reaches through it: texts, actions, menus, fonts, palette, window geometry and prompts. The
 * tests share one application instance, so those that change its lists, palette or flags put them
 * back or reset them for the tests that follow. Questions and messages go to a recording prompt
 * service instead of the screen. A test queues an answer there, calls the application, then reads
 * back the kind, number, text and buttons that were asked for. Table-driven tests take their rows
 * from the method of the same name ending in _data.
 */
#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/ErrorStrings.h"
#include "core/FileTypes.h"
#include "app/MainWindow.h"
#include "app/MenuSeparatorStyle.h"
#include "core/MiscStrings.h"
#include "app/ZPApplication.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "commands/ActionTable.h"
#include "commands/MenuCmdKeys.h"
#include "commands/MenuTable.h"
#include "core/MenuStrings.h"
#include "core/TextCodecList.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoGroup>

using Kind = RecordingPromptService::Kind;

// Qt Test runs the private slots in the order they are declared. The checks of start-up state
// therefore stand ahead of the tests that change fonts, palette, window and flags, and a new test
// that alters the application belongs after them or must restore what it touches.
class ZPApplicationTest : public QObject
{
    Q_OBJECT
public:
    // Qt Test's hook for work that has to happen before the application object exists. Test mode
    // moves Qt's writable standard locations to separate test folders, so a run does not read or
    // write the user's own settings there.
    static void initMain() { QStandardPaths::setTestModeEnabled(true); }

private slots:
    void init();

    void instanceAndMode();
    void objectsAreBuiltInInitialisationOrder();
    void textsByNumber_data();
    void textsByNumber();
    void fileNamesByKind();
    void actionsByNumber();
    void menusByNumber();
    void commandsNotBuiltYetSaySo();
    void iconsAndCursorsByNumber();
    void shortcutsByDefault();
    void defaultsAfterInitialisation();
    void serviceFunctionsReachTheApplication();

    void messagesByNumber_data();
    void messagesByNumber();
    void saveQuestions_data();
    void saveQuestions();
    void okCancelAndYesNo_data();
    void okCancelAndYesNo();
    void genericQuestionAnswersItsButton();
    void preferencesReadErrorIsShownOnlyForAnExistingFile();

    void recentFontOrder();
    void recentFontsAtStart_data();
    void recentFontsAtStart();
    void palette();
    void mainWindowGeometryClamp_data();
    void mainWindowGeometryClamp();
    void mainWindowGeometryAppliesToTheMainWindow();
    void flagsAndActions();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
};

// Qt Test calls this before every test function and again before each data row. Clearing the
// recorder here lets a test compare absolute prompt counts, such as exactly 1, without regard to
// what ran earlier.
void ZPApplicationTest::init()
{
    QVERIFY(prompts());
    prompts()->clear();
}

void ZPApplicationTest::instanceAndMode()
{
    // instance() is compared with Qt's own application pointer cast to the class, so the test also
    // fails if the running application is some other QApplication type.
    QVERIFY(app());
    QCOMPARE(app(), qobject_cast<ZPApplication *>(QCoreApplication::instance()));
    QCOMPARE(app()->startMode(), ZPApplication::StartMode::Headless);
    // A headless start shows nothing and leaves the start-up flags alone.
    QVERIFY(!app()->started);
    QVERIFY(!app()->mainWindow);
    // Top-level widgets may exist after a headless start as long as they are hidden, so visibility
    // is tested and not the length of the list. The class name in the failure text tells which
    // widget was shown.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), w->metaObject()->className());
    QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    // Its style keeps the menu separators at fractional screen scales.
    QVERIFY(qobject_cast<MenuSeparatorStyle *>(QApplication::style()));
}

// QObject lists children in the order they were attached, so positions in children() show the
// order of construction. An object moved in the start-up sequence has to be moved in the expected
// list too.
void ZPApplicationTest::objectsAreBuiltInInitialisationOrder()
{
    ZPApplication *a = app();
    const QObjectList children = a->children();
    const QVector<QObject *> expected = {a->menuStrings, a->miscStrings, a->errorStrings, a->fileTypes,
                                         a->undoGroup,   a->textCodecs,  a->calculator,   a->calcEqnList,
                                         a->menuCmdKeys};
    // Starting at -1 makes the first comparison catch a missing child as well: indexOf gives -1
    // for an object that is not a child, and -1 > -1 is false.
    int previous = -1;
    for (QObject *o : expected) {
        QVERIFY(o);
        const int at = children.indexOf(o);
        QVERIFY2(at > previous, o->metaObject()->className());
        previous = at;
    }
    // The actions come after the tables they take their texts from.
    QVERIFY(children.indexOf(a->action(5)) > previous);
    QCOMPARE(TextCodecList::applicationList(), a->textCodecs);
    QVERIFY(a->icons);
    QVERIFY(a->cursors);
    QVERIFY(a->menuBar);
    // No main window exists yet to take the menu bar, so it has to live without a parent until one
    // does.
    QVERIFY(!a->menuBar->parent());
}

void ZPApplicationTest::textsByNumber_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("misc 0 keeps its placeholder") << "misc" << 0 << "Plot %1";
    QTest::newRow("misc 19") << "misc" << 19 << "ZP Prefs";
    QTest::newRow("misc 153") << "misc" << 153 << "Save changes in \"%1\" before closing?";
    QTest::newRow("misc 889") << "misc" << 889 << "Corvalumetry5.0";
    // Numbers without a text, whether a gap in the table or below its start, must give an empty
    // string and not an error. Callers can then pass a number without checking it first.
    QTest::newRow("misc 675 has none") << "misc" << 675 << "";
    QTest::newRow("misc negative") << "misc" << -1 << "";
    QTest::newRow("error 0") << "error" << 0 << "Sorry, you cannnot add another column to this window.";
    QTest::newRow("error 150 has none") << "error" << 150 << "";
    QTest::newRow("error 159 has none") << "error" << 159 << "";
    QTest::newRow("menu 9") << "menu" << 9 << "New";
    // The trailing blank is part of the text, so the lookup must not trim what it returns.
    QTest::newRow("menu 45 keeps its blank") << "menu" << 45 << "Undo ";
    QTest::newRow("file type 31") << "type" << 31 << "yprf";
    // Kind 31 is the last number with an extension here; 32 gives an empty one. That is why
    // fileNamesByKind can use 32 as its answer for an unknown extension.
    QTest::newRow("file type 32 is no kind") << "type" << 32 << "";
}

void ZPApplicationTest::textsByNumber()
{
    QFETCH(QString, table);
    QFETCH(int, number);
    QFETCH(QString, expected);
    QString got;
    if (table == QLatin1String("misc"))
        got = app()->miscString(number);
    else if (table == QLatin1String("error"))
        got = app()->errorString(number);
    else if (table == QLatin1String("menu"))
        got = app()->menuString(number);
    else
        got = app()->fileTypeExtension(number);
    QCOMPARE(got, expected);
    QCOMPARE(got.isEmpty(), expected.isEmpty());
}

void ZPApplicationTest::fileNamesByKind()
{
    QCOMPARE(app()->appendKindExtension(QStringLiteral("ZP Prefs"), 31), QStringLiteral("ZP Prefs.yprf"));
    // Only the last suffix is replaced: "report.final.dat" becomes "report.final.yprf", with the
    // inner dot kept. appendKindExtension, in contrast, adds to a bare name.
    QCOMPARE(app()->pathWithKindExtension(QStringLiteral("/work/report.final.dat"), 31),
             QStringLiteral("/work/report.final.yprf"));
    // The second argument is the fallback. "yprf" is found and gives 31 although 32 was passed,
    // while "nothing" is not found and gives the 32 back.
    QCOMPARE(app()->fileKindOfExtension(QStringLiteral("yprf"), 32), 31);
    QCOMPARE(app()->fileKindOfExtension(QStringLiteral("nothing"), 32), 32);
    QVERIFY(app()->isKnownFileExtension(QStringLiteral("txt")));
    // The extension lookup is case-sensitive, so a caller holding a name such as "DATA.TXT" has to
    // lower the case itself before asking.
    QVERIFY(!app()->isKnownFileExtension(QStringLiteral("TXT")));
}

void ZPApplicationTest::actionsByNumber()
{
    ZPApplication *a = app();
    // Every command number but the six without a command; the lists the
    // window menus rebuild start with one entry each.
    const QVector<int> absent = {19, 128, 180, 185, 186, 189};
    // The test is an exclusive or: a number must either have an action or be in the absent list,
    // not both and not neither. Of the 194 numbers from 0 to 193, six are absent, which leaves 188
    // that must answer.
    for (int id = 0; id <= 193; ++id)
        QVERIFY2(bool(a->action(id)) != absent.contains(id), qPrintable(QString::number(id)));
    QVERIFY(!a->action(-1));
    QVERIFY(!a->action(194));

    QCOMPARE(a->action(32)->text(), QStringLiteral("Cut"));
    QCOMPARE(a->action(41)->text(), QStringLiteral("Find..."));
    // Each command's text is its menu text by number, whichever the table has.
    int count = 0;
    const ActionTableEntry *table = actionTable(count);
    QCOMPARE(count, 170);
    // Actions 28 and 29 are skipped because the undo group writes their texts and changes them
    // with the current command, so they need not equal the menu text of their table row.
    for (int i = 0; i < count; ++i) {
        if (table[i].action != 28 && table[i].action != 29)
            QCOMPARE(a->action(table[i].action)->text(), a->menuString(table[i].textId));
    }
    QVERIFY(a->action(83)->isCheckable());
    QVERIFY(!a->action(83)->isChecked());
    QVERIFY(a->action(108)->isCheckable());
    QVERIFY(!a->action(32)->isCheckable());
    // The titled variants start hidden.
    for (int id : {33, 35, 37, 39})
        QVERIFY(!a->action(id)->isVisible());
    QVERIFY(a->action(32)->isVisible());
    // Undo and redo are the undo group's own.
    QVERIFY(a->action(28)->text().startsWith(QStringLiteral("Undo")));
    // Undo starts disabled because no undo stack with anything to undo is active at this point.
    QVERIFY(!a->action(28)->isEnabled());
    // Gallery and alignment commands hang on the menu bar.
    QCOMPARE(a->action(50)->parent(), a->menuBar.data());
    QCOMPARE(a->action(130)->parent(), a->menuBar.data());
    QCOMPARE(a->action(32)->parent(), a);
    // The repeat-gallery entry starts as the Line command.
    QCOMPARE(a->action(47), a->action(49));
    // The data of these two actions carries a negative number, which keeps them apart from entries
    // numbered from 0 upwards.
    QCOMPARE(a->action(146)->data().toInt(), -1);
    QCOMPARE(a->action(147)->data().toInt(), -2);
}

void ZPApplicationTest::menusByNumber()
{
    ZPApplication *a = app();
    // Menu numbers start at 1, so 0 is as invalid as 26. Both must give null and not a
    // neighbouring menu.
    QVERIFY(!a->menu(0));
    QVERIFY(!a->menu(26));
    for (int m = 1; m <= 25; ++m)
        QVERIFY2(a->menu(m), qPrintable(QString::number(m)));
    int count = 0;
    const MenuTableEntry *table = menuTable(count);
    QCOMPARE(count, 25);
    for (int i = 0; i < count; ++i)
        QCOMPARE(a->menu(table[i].menu)->title(), a->menuString(table[i].textId));
    // Rows are counted from 0 and menus from 1, so row 17 describes menu 18 and row 21 menu 22.
    // The parent checks below use the menu numbers, not the rows.
    QCOMPARE(table[17].menu, 18);
    QCOMPARE(table[17].textId, 183);   // "General"
    QCOMPARE(table[21].textId, 205);   // "Hide Window"
    // A QMenu owns the action that stands for it, so the action's parent is the menu itself. The
    // nesting shows in the menus' own parents: 18 lies in 17, and 22 in 21.
    QCOMPARE(a->menu(22)->menuAction()->parent(), a->menu(22));
    QCOMPARE(a->menu(18)->parent(), a->menu(17));
    QCOMPARE(a->menu(22)->parent(), a->menu(21));
    // A submenu's entry is kept among the actions.
    QCOMPARE(a->action(145), a->menu(18)->menuAction());
    QCOMPARE(a->action(164), a->menu(22)->menuAction());
    // Help is the last menu of the bar.
    const QList<QAction *> bar = a->menuBar->actions();
    QCOMPARE(bar.last(), a->menu(1)->menuAction());
    QCOMPARE(bar.first(), a->menu(2)->menuAction());
}

void ZPApplicationTest::commandsNotBuiltYetSaySo()
{
    // Every table entry has its command now; an entry whose slot is not
    // found falls back on this.
    app()->notYetAction();
    // The fallback text has no number in the message table, so the prompt is recorded under -1.
    // Tests that compare numbers() can thereby tell it from a numbered message.
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().kind, Kind::Message);
    QCOMPARE(prompts()->last().number, -1);
    QCOMPARE(prompts()->last().text, QStringLiteral("This menu item is not yet implemented."));
    QVERIFY(!prompts()->last().parent);
}

void ZPApplicationTest::iconsAndCursorsByNumber()
{
    QVERIFY(!app()->icon(193).isNull());
    QVERIFY(!app()->icon(0).isNull());
    // Out-of-range icon numbers, here 215 and -1, give a null icon and not a failure, whereas 0 is
    // a valid number.
    QVERIFY(app()->icon(215).isNull());
    QVERIFY(app()->icon(-1).isNull());
    QCOMPARE(app()->cursor(-3).shape(), Qt::CrossCursor);
    // A number with no cursor of its own, here 7, falls back on the plain arrow. Cursor 1 is drawn
    // from a bitmap, and its hot spot must stay at (11, 21) or clicks land beside the point the
    // picture shows.
    QCOMPARE(app()->cursor(7).shape(), Qt::ArrowCursor);
    QCOMPARE(app()->cursor(1).shape(), Qt::BitmapCursor);
    QCOMPARE(app()->cursor(1).hotSpot(), QPoint(11, 21));
    QVERIFY(!appIcon(193).isNull());
}

void ZPApplicationTest::shortcutsByDefault()
{
    // The built-in keys are in force from the start.
    QCOMPARE(app()->shortcutKeyIndex(5), 13);
    // NoKey marks a command without a shortcut. It has to stay distinct from 0, which is a real
    // key index and stands for Ctrl+A.
    QCOMPARE(app()->shortcutKeyIndex(7), MenuCmdKeys::NoKey);
    // The lookup works in both directions: action 5 has key index 13, and Ctrl+N leads back to 13.
    // With Ctrl+A at 0, that is the distance from A to N in the alphabet.
    QCOMPARE(app()->keyIndexOfSequence(QKeySequence(QStringLiteral("Ctrl+N"))), 13);
    QCOMPARE(app()->keySequence(0), QKeySequence(QStringLiteral("Ctrl+A")));
    QCOMPARE(app()->shortcutAssignments().size(), 44);
}

void ZPApplicationTest::defaultsAfterInitialisation()
{
    ZPApplication *a = app();
    QCOMPARE(a->menuKind, 10);
    QCOMPARE(a->colorPalette.size(), 72);
    QCOMPARE(a->plotFrameDefaults.size(), 29);
    QCOMPARE(a->plotSettings.plotType, 0);
    // The default fit library: one straight line in slot 0 (fit code 10).
    QCOMPARE(a->generalFits.count(), 1);
    // entryAt counts the entries present, while slotOfEntry gives the slot such an entry occupies.
    // The two numbers agree here because the single entry lies in slot 0.
    QCOMPARE(a->generalFits.slotOfEntry(0), 0);
    QCOMPARE(a->generalFits.entryAt(0).name, QStringLiteral("fit 1"));
    QCOMPARE(a->generalFits.entryAt(0).equation, QStringLiteral("m1 + m2 * M0; m1=1; m2=1;"));
    // New plots and a plot's reset take the application's library.
    QCOMPARE(&AppRecord<GeneralFitTable>::get(), &a->generalFits);
    // Tables made from text take the application's current defaults.
    QCOMPARE(&AppRecord<ZPTableDefaults>::get(), &a->tableDefaults);
    // The table editor outside a plot takes the label options of new plots,
    // and its Size menu the custom font size, from the application.
    QCOMPARE(&AppRecord<PlotSettings>::get(), &a->plotSettings);
    QCOMPARE(&appSettings(), &a->appSettings);
    // The fit library dialog keeps its entries in QVariant values.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QMetaType::save returns false when the type name is unknown or has no stream operators
    // registered, so this line fails if start-up leaves out either registration for GeneralFit.
    QVERIFY(QMetaType::save(out, QMetaType::type("GeneralFit"), &a->generalFits.entryAt(0)));
    for (const ImageExportOptions &o : a->imageExportOptions) {
        QCOMPARE(o.screenScalingChoice, 3);
        QCOMPARE(o.scalePercent, 100);
    }
    QCOMPARE(a->objectAttributes, ObjectAttributes());
    // QCOMPARE needs the same type on both sides, hence the qint16 around the literal.
    QCOMPARE(a->objectAttributes.foreColor, qint16(7));
    QCOMPARE(a->arrowStyle, 0);
    QCOMPARE(a->preferenceValue, 1);
    QVERIFY(!a->autoHideOldPlots);
    QVERIFY(a->askBeforeDisposingPlots);
    QVERIFY(!a->autoLink);
    QVERIFY(!a->dataChangedSinceRefresh);
    QVERIFY(a->identifyFlag);
    QCOMPARE(a->fileMenuWindowKind, 10);
    QCOMPARE(a->editMenuWindowKind, 10);
    QVERIFY(!a->fileMenuShiftHeld);
    // The expected value is worked out from the system locale, so the test holds on metric and
    // non-metric machines alike.
    QCOMPARE(a->metricUnits, QLocale::system().measurementSystem() == QLocale::MetricSystem);
    QCOMPARE(a->appSettings.editorFontFamily, a->appFonts[0].family());
    QCOMPARE(a->appSettings.streamFormats.writtenStreamVersion, 18);
    QCOMPARE(a->textSyntaxChars.amText, QStringLiteral("AM"));
    QCOMPARE(a->textSyntaxChars.unitNames[0], QStringLiteral("Jan"));
    QCOMPARE(a->textSyntaxChars.unitNames[29], QStringLiteral("min"));
    QCOMPARE(a->appFolders.preferencesFileName, QStringLiteral("ZP Prefs"));
    // Only the end of the folder is compared, because the part before it depends on the platform
    // and the user.
    QVERIFY(a->appFolders.preferencesFolder.endsWith(QStringLiteral("/Quenvar Software/Corvalumetry5.0")));
    QCOMPARE(a->dataWindowDefaults.dataFont.family(), a->appFonts[2].family());
    QCOMPARE(a->appFonts[2].family(), QStringLiteral("Lucida Sans Typewriter"));
    QCOMPARE(a->appFonts[6].family(), QStringLiteral("Arial"));
    QVERIFY(a->startupWindows.openAtStart[0]);
    QVERIFY(!a->startupWindows.openAtStart[5]);
}

void ZPApplicationTest::serviceFunctionsReachTheApplication()
{
    QCOMPARE(appText(0), QStringLiteral("Plot %1"));
    // Addresses are compared, not contents: the free functions must hand out the application's own
    // records, so that a change made through one is seen by everyone else.
    QCOMPARE(dataWindowDefaults(), &app()->dataWindowDefaults);
    QCOMPARE(appFolders(), &app()->appFolders);
    QCOMPARE(textSyntaxChars(), &app()->textSyntaxChars);
    QCOMPARE(showMessage(1), 0);
    QCOMPARE(prompts()->numbers(), QVector<int>{1});
    QCOMPARE(prompts()->last().text, QStringLiteral("Sorry, too many rows in this data window."));
}

void ZPApplicationTest::messagesByNumber_data()
{
    QTest::addColumn<int>("id");
    // A separate flag is needed because an empty argument is still an argument. It must fill the
    // placeholder and leave two quotes with nothing between them, while a plain message has no
    // argument to put in.
    QTest::addColumn<bool>("withArgument");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << 0 << false << QString()
                           << "Sorry, you cannnot add another column to this window.";
    QTest::newRow("argument") << 18 << true << "/data/a b.yda"
                              << "Warning, an error occurred while attempting to read the file: \"/data/a b.yda\"";
    // The argument goes in as it stands: no padding, and a % in it is not
    // taken for another placeholder.
    QTest::newRow("argument with a placeholder of its own")
        << 156 << true << "%1 and %2" << "Unknown message was received from the ZP OLE Server: \"%1 and %2\"";
    QTest::newRow("empty argument") << 18 << true << QString()
                                    << "Warning, an error occurred while attempting to read the file: \"\"";
    // A number without a text still produces one prompt, with that number and an empty text. The
    // call does not drop it silently.
    QTest::newRow("number without a text") << 150 << false << QString() << QString();
}

void ZPApplicationTest::messagesByNumber()
{
    QFETCH(int, id);
    QFETCH(bool, withArgument);
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    if (withArgument)
        app()->showErrorMessageArg(id, argument);
    else
        app()->showErrorMessage(id);
    QCOMPARE(prompts()->count(), 1);
    const RecordingPromptService::Prompt p = prompts()->last();
    QCOMPARE(p.kind, Kind::Message);
    QCOMPARE(p.number, id);
    QCOMPARE(p.text, expected);
    QCOMPARE(p.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void ZPApplicationTest::saveQuestions_data()
{
    QTest::addColumn<int>("script");   // -1 none, 0 closed, else a button
    QTest::addColumn<int>("expected");
    // The answers are coded 0 for save, 1 for cancel and 2 for discard. Closing the box counts as
    // cancel, so dismissing the question does not lose work.
    QTest::newRow("Save") << int(QMessageBox::Save) << 0;
    QTest::newRow("Discard") << int(QMessageBox::Discard) << 2;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << 1;
    QTest::newRow("Escape or close") << 0 << 1;
    QTest::newRow("Return takes the default") << -1 << 0;
}

void ZPApplicationTest::saveQuestions()
{
    QFETCH(int, script);
    QFETCH(int, expected);
    // Form 0 asks with a name and form 1 without one. Both must give the same codes for the same
    // answer, but form 1 leaves the %1 in the text as it stands.
    for (int form = 0; form < 2; ++form) {
        // init() runs once per data row, not once per pass of this loop, so the recorder has to be
        // cleared again before the second question.
        prompts()->clear();
        if (script == 0)
            prompts()->answerByClosing();
        else if (script > 0)
            prompts()->answerWith(QMessageBox::StandardButton(script));
        const int result = form == 0 ? app()->askSaveDiscardCancel(153, QStringLiteral("Data 1"))
                                     : app()->askSaveOrDiscard(153);
        QCOMPARE(result, expected);
        const RecordingPromptService::Prompt p = prompts()->last();
        QCOMPARE(p.kind, Kind::SaveDiscardCancel);
        QCOMPARE(p.number, 153);
        QCOMPARE(p.defaultButton, QMessageBox::Save);
        QCOMPARE(p.text, form == 0 ? QStringLiteral("Save changes in \"Data 1\" before closing?")
                                   : QStringLiteral("Save changes in \"%1\" before closing?"));
        // A scripted answer must be used up by the question it was meant for. One left over would
        // answer the next question instead.
        QCOMPARE(prompts()->pendingAnswers(), 0);
    }
}

void ZPApplicationTest::okCancelAndYesNo_data()
{
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<int>("script");   // -1 none, 0 closed, else a button
    QTest::addColumn<bool>("expected");
    // Closing either box means false, and an unscripted question takes its default button, which
    // means true in both forms.
    QTest::newRow("OK") << false << int(QMessageBox::Ok) << true;
    QTest::newRow("Cancel") << false << int(QMessageBox::Cancel) << false;
    QTest::newRow("OK/Cancel closed") << false << 0 << false;
    QTest::newRow("OK/Cancel default") << false << -1 << true;
    QTest::newRow("Yes") << true << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << true << int(QMessageBox::No) << false;
    QTest::newRow("Yes/No closed") << true << 0 << false;
    QTest::newRow("Yes/No default") << true << -1 << true;
}

void ZPApplicationTest::okCancelAndYesNo()
{
    QFETCH(bool, yesNo);
    QFETCH(int, script);
    QFETCH(bool, expected);
    if (script == 0)
        prompts()->answerByClosing();
    else if (script > 0)
        prompts()->answerWith(QMessageBox::StandardButton(script));
    const QString text = QStringLiteral("Go on?");
    const bool result = yesNo ? app()->askYesNo(text) : app()->confirmOkCancel(text);
    QCOMPARE(result, expected);
    QCOMPARE(prompts()->last().kind, yesNo ? Kind::YesNo : Kind::OkCancel);
    QCOMPARE(prompts()->last().text, text);
}

void ZPApplicationTest::genericQuestionAnswersItsButton()
{
    // The queued answer serves one question. The first call therefore gets Retry, the second finds
    // nothing queued and takes the default Ignore, and closing the third gives Abort, the one
    // button of the three with Qt's reject role.
    prompts()->answerWith(QMessageBox::Retry);
    const auto buttons = QMessageBox::Retry | QMessageBox::Abort | QMessageBox::Ignore;
    QCOMPARE(app()->askQuestion(QStringLiteral("?"), buttons, QMessageBox::Ignore), QMessageBox::Retry);
    QCOMPARE(app()->askQuestion(QStringLiteral("?"), buttons, QMessageBox::Ignore), QMessageBox::Ignore);
    prompts()->answerByClosing();
    QCOMPARE(app()->askQuestion(QStringLiteral("?"), buttons, QMessageBox::Ignore), QMessageBox::Abort);
    QCOMPARE(prompts()->last().buttons, buttons);
}

void ZPApplicationTest::preferencesReadErrorIsShownOnlyForAnExistingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString saved = app()->appFolders.preferencesFolder;
    // The folder named here does not exist yet, so the first signal meets a missing file as well
    // as a missing folder.
    app()->appFolders.preferencesFolder = dir.path() + QStringLiteral("/prefs");

    // Queued: nothing happens until the event loop runs.
    emit app()->sendReadPreferencesError();
    QCOMPARE(prompts()->count(), 0);
    // The signal is delivered through the event queue, so the handler runs inside this call.
    // Checking the count before and after separates a queued delivery from a direct one.
    QCoreApplication::processEvents();
    QCOMPARE(prompts()->count(), 0);   // no file, no message

    const QString path = dir.path() + QStringLiteral("/prefs/ZP Prefs.yprf");
    QFile file(path);
    // QFile creates the file but no missing folder, so this open succeeds only if handling the
    // first signal has already made the prefs folder. An empty file is enough, since the message
    // depends on the file being there.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    emit app()->sendReadPreferencesError();
    QCoreApplication::processEvents();
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
    QVERIFY(prompts()->last().text.endsWith(QStringLiteral("\"") + path + QStringLiteral("\"")));

    app()->appFolders.preferencesFolder = saved;
}

void ZPApplicationTest::recentFontOrder()
{
    ZPApplication *a = app();
    const QStringList saved = a->recentFonts;
    a->recentFonts.clear();
    // The spy counts the notices, so the test can tell a change that was announced from one made
    // quietly with the second argument false.
    QSignalSpy spy(a, &ZPApplication::recentFontListModified);

    a->addRecentFont(QStringLiteral("Arial"), true);
    QCOMPARE(a->recentFonts, QStringList{QStringLiteral("Arial")});
    QCOMPARE(spy.count(), 1);

    // Already first: no change and no notice, even when notice is asked.
    a->addRecentFont(QStringLiteral("Arial"), true);
    QCOMPARE(a->recentFonts.size(), 1);
    QCOMPARE(spy.count(), 1);

    // Case matters: "arial" is another family.
    a->addRecentFont(QStringLiteral("arial"), false);
    QCOMPARE(a->recentFonts, (QStringList{QStringLiteral("arial"), QStringLiteral("Arial")}));
    QCOMPARE(spy.count(), 1);

    // A family already listed moves to the front without a duplicate.
    a->addRecentFont(QStringLiteral("Arial"), true);
    QCOMPARE(a->recentFonts, (QStringList{QStringLiteral("Arial"), QStringLiteral("arial")}));
    QCOMPARE(spy.count(), 2);

    // At most 15: the 16th distinct family drops the oldest.
    a->recentFonts.clear();
    for (int i = 0; i < 16; ++i)
        a->addRecentFont(QStringLiteral("F%1").arg(i), false);
    // The loop adds F0 to F15, each at the front. The sixteenth, F15, pushes out F0, so the list
    // runs from F15 down to F1.
    QCOMPARE(a->recentFonts.size(), 15);
    QCOMPARE(a->recentFonts.first(), QStringLiteral("F15"));
    QCOMPARE(a->recentFonts.last(), QStringLiteral("F1"));

    // Many at once: one notice at the end, none for an empty list.
    spy.clear();
    a->addRecentFonts({QStringLiteral("F3"), QStringLiteral("X"), QStringLiteral("F3")}, true);
    QCOMPARE(spy.count(), 1);
    // Traced from F15 to F1: F3 moves to the front, X goes before it and drops F1, then F3 moves
    // ahead of X again. That gives F3, X, F15 and still 15 entries, with F3 listed once.
    QCOMPARE(a->recentFonts.mid(0, 3),
             (QStringList{QStringLiteral("F3"), QStringLiteral("X"), QStringLiteral("F15")}));
    QCOMPARE(a->recentFonts.size(), 15);
    a->addRecentFonts({}, true);
    QCOMPARE(spy.count(), 1);

    a->recentFonts = saved;
}

void ZPApplicationTest::recentFontsAtStart_data()
{
    // The families of application fonts 0 to 4.
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("notices");
    // Arial, the installed candidate, goes in first, then fonts 0, 1, 2 and 4, each to the front,
    // so the last one added leads. Font 3, "Small", is left out. Five changes give five notices.
    QTest::newRow("all different") << QStringList{"General", "Title", "Fixed", "Small", "Symbol"}
                                   << QStringList{"Symbol", "Fixed", "Title", "General", "Arial"} << 5;
    // The second "Same" is already at the front when its turn comes, so it changes nothing and
    // sends no notice: four in place of five.
    QTest::newRow("title as the general font") << QStringList{"Same", "Same", "Fixed", "Small", "Symbol"}
                                               << QStringList{"Symbol", "Fixed", "Same", "Arial"} << 4;
    // An installed candidate in use moves to the front, once.
    QTest::newRow("title is a candidate") << QStringList{"General", "Arial", "Fixed", "Small", "Symbol"}
                                          << QStringList{"Symbol", "Fixed", "Arial", "General"} << 5;
    // An empty family is passed over without an entry or a notice, which again leaves four.
    QTest::newRow("empty title family") << QStringList{"General", "", "Fixed", "Small", "Symbol"}
                                        << QStringList{"Symbol", "Fixed", "General", "Arial"} << 4;
}

void ZPApplicationTest::recentFontsAtStart()
{
    QFETCH(QStringList, fonts);
    QFETCH(QStringList, expected);
    QFETCH(int, notices);
    ZPApplication *a = app();
    const QStringList saved = a->recentFonts;
    QFont savedFonts[5];
    for (int i = 0; i < 5; ++i) {
        // The whole font is saved although only its family is replaced, so the later assignment
        // brings back every attribute.
        savedFonts[i] = a->appFonts[i];
        a->appFonts[i].setFamily(fonts.at(i));
    }
    QSignalSpy spy(a, &ZPApplication::recentFontListModified);

    // Only "Arial" of the five candidates is installed (found whatever its case).
    a->initRecentFonts({QStringLiteral("DejaVu Sans"), QStringLiteral("ARIAL")});
    QCOMPARE(a->recentFonts, expected);
    QCOMPARE(spy.count(), notices);

    // Candidates go in their fixed order, each to the front.
    if (!fonts.contains(QStringLiteral("Arial"))) {
        // Arial, Times New Roman and Courier are added in that order, so they end up reversed.
        // Their place begins where Arial stood alone: with five expected families, mid(4) skips
        // Symbol, Fixed, Title and General. Rows that use Arial as an application font are left
        // out, since it would move ahead of the other two.
        a->initRecentFonts({QStringLiteral("Courier"), QStringLiteral("Times New Roman"), QStringLiteral("Arial")});
        QCOMPARE(a->recentFonts.mid(expected.size() - 1),
                 (QStringList{QStringLiteral("Courier"), QStringLiteral("Times New Roman"), QStringLiteral("Arial")}));
    }

    for (int i = 0; i < 5; ++i)
        a->appFonts[i] = savedFonts[i];
    a->recentFonts = saved;
}

void ZPApplicationTest::palette()
{
    ZPApplication *a = app();
    const QVector<QColor> original = a->colorPalette;

    // A palette must have exactly 72 colours. One fewer or one more is ignored as a whole, and the
    // old palette stays without being cut or filled up.
    a->setColorPalette(QVector<QColor>(71, Qt::red));
    QCOMPARE(a->colorPalette, original);
    a->setColorPalette(QVector<QColor>(73, Qt::red));
    QCOMPARE(a->colorPalette, original);

    QVector<QColor> mine(72, Qt::green);
    a->setColorPalette(mine);
    QCOMPARE(a->colorPalette, mine);
    mine[0] = Qt::blue;   // the application keeps its own copy
    QCOMPARE(a->colorPalette.at(0), QColor(Qt::green));

    a->setColorPalette(original);
    QCOMPARE(a->colorPalette, original);
}

void ZPApplicationTest::mainWindowGeometryClamp_data()
{
    QTest::addColumn<QRect>("requested");
    QTest::addColumn<QRect>("expected");
    // For the 1920 by 1040 area used here, the position is at least (5, 35) and each side at least
    // 200. The width may reach 1900, which is 20 less than the area, and the height 1005, which is
    // 35 less.
    QTest::newRow("too small, too high") << QRect(0, 0, 100, 100) << QRect(5, 35, 200, 200);
    QTest::newRow("too wide") << QRect(10, 40, 3000, 500) << QRect(10, 40, 1900, 500);
    // The limit on the size does not depend on the position: a window at y 40 gets the same 1005
    // as one at y 35 in the last row.
    QTest::newRow("too tall") << QRect(10, 40, 500, 3000) << QRect(10, 40, 500, 1005);
    QTest::newRow("fits") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
    QTest::newRow("negative position") << QRect(-50, -50, 800, 600) << QRect(5, 35, 800, 600);
    // A rectangle exactly on the limits must come back unchanged, which guards the comparisons
    // against being off by one.
    QTest::newRow("edges") << QRect(5, 35, 1900, 1005) << QRect(5, 35, 1900, 1005);
}

void ZPApplicationTest::mainWindowGeometryClamp()
{
    QFETCH(QRect, requested);
    QFETCH(QRect, expected);
    QCOMPARE(ZPApplication::clampedMainWindowGeometry(requested, QRect(0, 0, 1920, 1040)), expected);
}

void ZPApplicationTest::mainWindowGeometryAppliesToTheMainWindow()
{
    ZPApplication *a = app();
    // Without a main window the getter gives a null rectangle and the setter does nothing, so both
    // may be called during a headless start.
    QVERIFY(a->mainWindowGeometry().isNull());
    a->setMainWindowGeometry(QRect(0, 0, 100, 100), QRect(0, 0, 1920, 1040));   // no window: nothing

    MainWindow window;
    a->mainWindow = &window;
    a->setMainWindowGeometry(QRect(0, 0, 3000, 100), QRect(0, 0, 1920, 1040));
    // Both rules apply in one call: the position moves from (0, 0) to (5, 35), the width is cut
    // from 3000 to 1900 and the height raised from 100 to 200.
    QCOMPARE(a->mainWindowGeometry(), QRect(5, 35, 1900, 200));
    // The one-argument form measures the window's own screen.
    a->setMainWindowGeometry(QRect(20, 50, 300, 250));
    QCOMPARE(a->mainWindowGeometry(), QRect(20, 50, 300, 250));
    // The window is a local object that is destroyed when this function returns, so the
    // application must let go of it first.
    a->mainWindow = nullptr;
}

void ZPApplicationTest::flagsAndActions()
{
    ZPApplication *a = app();
    a->setAutoLink(true);
    QVERIFY(a->autoLink);
    // The flag and the checkable action 83 have to change together, so autoLink should be set
    // through its setter and not by writing the field.
    QVERIFY(a->action(83)->isChecked());
    a->setAutoLink(false);
    QVERIFY(!a->action(83)->isChecked());

    a->setLibraryModified(true);
    QVERIFY(a->appFolders.macroLibraryModified);
    a->setStyleModified(true);
    QVERIFY(a->appFolders.styleModified);
    a->setLibraryModified(false);
    a->setStyleModified(false);

    // Fit-library actions: out-of-range indices and gone actions are ignored.
    QAction *fit = new QAction(a);
    fit->setCheckable(true);
    // Entry 0 is a live action and entry 1 a null one. Together with the indices 5 and -1, which
    // lie outside the list, they cover the cases a caller can run into.
    a->generalFitActions = {fit, nullptr};
    a->setGeneralFitActionChecked(0, true);
    QVERIFY(fit->isChecked());
    a->setGeneralFitActionChecked(1, true);
    a->setGeneralFitActionChecked(5, true);
    a->setGeneralFitActionChecked(-1, true);
    a->setGeneralFitActionsEnabled(false);
    QVERIFY(!fit->isEnabled());
    // The list still has its entry for this action after the delete, and the two calls below go
    // through that entry. They work only if it turns null when the action is destroyed, so the
    // list must not hold plain pointers.
    delete fit;
    a->setGeneralFitActionsEnabled(true);
    a->setGeneralFitActionChecked(0, false);
    a->generalFitActions.clear();
}

ZP_TEST_MAIN(ZPApplicationTest)
#include "tst_ZPApplication.moc"
