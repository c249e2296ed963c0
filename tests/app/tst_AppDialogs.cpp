/*
 * Runs the About dialog, the Exit dialog with its prompt, and the splash screen as real widgets,
 * and compares what they show and what they leave behind. The position store is shared by the
 * whole process, so it is emptied before each test. The Exit dialog works on an array of six flags
 * owned by the test. The boxes and the array are therefore compared separately: boxes may change
 * at once, the array not before the dialog is accepted. Splash placement is checked first as plain
 * arithmetic on rectangles and then through a shown window with a substituted screen area.
 */
#include "app/AboutDialog.h"
#include "core/DialogGeometry.h"
#include "app/ExitDialog.h"
#include "app/ExitPrompt.h"
#include "app/ZPSplash.h"
#include "support/ZPTestMain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <array>


namespace {

using Flags = std::array<bool, 6>;

// Test functions hold their flags as plain C arrays, so they list the six elements to build a
// Flags value. As a QVector, the result lets QCOMPARE report the index of the first difference.
QVector<bool> toVector(const Flags &f) { return QVector<bool>(f.cbegin(), f.cend()); }

QVector<bool> boxStates(const ExitDialog &dialog)
{
    QVector<bool> states;
    for (int i = 0; i < ExitDialog::KindCount; ++i)
        states.append(dialog.checkBox(i)->isChecked());
    return states;
}

} // namespace

// The About and Exit dialogs, the geometry every dialog keeps for the run
// and the splash screen's place.
class AppDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so a position stored by one
    // test cannot decide where a dialog opens in the next.
    void init() { DialogGeometry::clear(); }

    void aboutDialogShowsVersionAndBuildDate();
    void acceptedGeometryIsReopened();
    void geometryIsKeptPerClass();

    void exitDialogStartsFromTheFlags();
    void exitDialogKeys_data();
    void exitDialogKeys();
    void exitDialogOkWritesTheBoxesBack();
    void exitDialogNoneClearsEverything();
    void exitDialogCancelLeavesTheFlags();
    void exitDialogTimeOutActsAsCancel();
    void exitPromptRunsTheDialog();

    void splashPlacement_data();
    void splashPlacement();
    void splashPlacesItselfOnFirstShow();
};

void AppDialogsTest::aboutDialogShowsVersionAndBuildDate()
{
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Corvalumetry"));
    QCOMPARE(dialog.minimumSize(), QSize(426, 370));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog.maximumSize(), QSize(426, 370));
    auto *picture = dialog.findChild<QLabel *>(QStringLiteral("mainPicture"));
    QVERIFY(picture);
    QCOMPARE(picture->pixmap(Qt::ReturnByValue).size(), QSize(400, 120));
    auto *version = dialog.findChild<QLabel *>(QStringLiteral("versionLbl"));
    QVERIFY(version);
    QCOMPARE(version->text(), QStringLiteral("Version: 5.0.0"));
    auto *build = dialog.findChild<QLabel *>(QStringLiteral("buildLbl"));
    QVERIFY(build);
    // Month name, day and year, e.g. "March 7, 2025".
    const QDate date = QLocale::c().toDate(build->text(), QStringLiteral("MMMM d, yyyy"));
    // Parsing with the C locale expects English month names whatever language the machine uses.
    // Text that does not fit the pattern gives an invalid date, and the failure then prints that
    // text.
    QVERIFY2(date.isValid(), qPrintable(build->text()));
    QVERIFY(date <= QDate::currentDate());
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QCOMPARE(buttons->buttons().size(), 1);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok);
}

// Three dialogs are opened in turn: the first is accepted at (300, 200), the second opens there
// but is moved and rejected, and the third must open at (300, 200) again. The inner scopes destroy
// each dialog before the next is made, so the position can survive only outside the dialog
// objects.
void AppDialogsTest::acceptedGeometryIsReopened()
{
    const QPoint first(300, 200);
    {
        AboutDialog dialog;
        dialog.show();
        dialog.move(first);
        // A window system may carry out a move later, so the position is polled before the click
        // that stores it.
        QTRY_COMPARE(dialog.pos(), first);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    {
        AboutDialog dialog;
        dialog.show();
        // Compared without waiting: the stored position must be in place when show() returns.
        QCOMPARE(dialog.pos(), first);
        // Moved, then rejected: nothing is stored.
        dialog.move(500, 400);
        QTRY_COMPARE(dialog.pos(), QPoint(500, 400));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    AboutDialog dialog;
    dialog.show();
    QCOMPARE(dialog.pos(), first);
}

void AppDialogsTest::geometryIsKeptPerClass()
{
    // Holds whatever ran before, because init() has emptied the store. Entries are looked up by
    // class name.
    QVERIFY(DialogGeometry::saved("AboutDialog").isEmpty());
    {
        AboutDialog dialog;
        dialog.show();
        dialog.move(120, 130);
        QTRY_COMPARE(dialog.pos(), QPoint(120, 130));
        // Accepted by a direct call instead of a click on OK, so the geometry has to be stored on
        // this path too.
        dialog.accept();
    }
    QVERIFY(!DialogGeometry::saved("AboutDialog").isEmpty());
    // The Exit dialog keeps no geometry.
    bool flags[6] = {};
    ExitDialog exit(flags);
    exit.show();
    exit.move(10, 20);
    exit.accept();
    QVERIFY(DialogGeometry::saved("ExitDialog").isEmpty());
    // Another class never takes the About dialog's place.
    QDialog other;
    // Nothing is stored for a plain QDialog, and asking for it must not create an entry either.
    DialogGeometry::restore(&other);
    QVERIFY(DialogGeometry::saved("QDialog").isEmpty());
}

void AppDialogsTest::exitDialogStartsFromTheFlags()
{
    // The pattern reads differently backwards (true, false, false, true, false, true), so boxes
    // filled in reverse order would fail.
    bool flags[6] = {true, false, true, false, false, true};
    ExitDialog dialog(flags);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Changes"));
    QCOMPARE(boxStates(dialog), QVector<bool>({true, false, true, false, false, true}));
    const QStringList names = {"saveData", "savePlots", "saveLayout", "saveMacros", "saveScript", "saveStyle"};
    const QStringList texts = {"Data", "Plots", "Layout", "Macros", "Script", "Style"};
    // Index i ties together the flag, the box, its object name and its label. A change of order
    // has to be made in all of them.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(dialog.checkBox(i)->objectName(), names.at(i));
        QCOMPARE(dialog.checkBox(i)->text(), texts.at(i));
    }
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("saveNone")));
}

void AppDialogsTest::exitDialogKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("toggled");   // -1: the None action
    QTest::newRow("D Data") << int(Qt::Key_D) << 0;
    QTest::newRow("P Plots") << int(Qt::Key_P) << 1;
    QTest::newRow("L Layout") << int(Qt::Key_L) << 2;
    QTest::newRow("M Macros") << int(Qt::Key_M) << 3;
    QTest::newRow("S Script") << int(Qt::Key_S) << 4;
    // S is taken by Script, so Style answers to T.
    QTest::newRow("T Style") << int(Qt::Key_T) << 5;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << -1;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << -1;
}

void AppDialogsTest::exitDialogKeys()
{
    QFETCH(int, key);
    QFETCH(int, toggled);
    // With all flags set, a letter key has to clear a box, and the None action has something to
    // clear in each position.
    bool flags[6] = {true, true, true, true, true, true};
    ExitDialog dialog(flags);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Keys typed while a check box has the focus reach the dialog too.
    dialog.checkBox(0)->setFocus();
    QTest::keyClick(dialog.checkBox(0), Qt::Key(key));
    // Delete and Backspace accept the dialog at once, without OK, and all six flags are already
    // false when the key call returns.
    if (toggled < 0) {
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(toVector({flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]}), QVector<bool>(6, false));
        return;
    }
    // For the P row, toggled is 1, so the boxes must read true, false, true, true, true, true.
    QVector<bool> expected(6, true);
    expected[toggled] = false;
    QCOMPARE(boxStates(dialog), expected);
    QVERIFY(dialog.isVisible());
    // The flags change only when the dialog is confirmed.
    QVERIFY(flags[toggled]);
    // The second press goes to the dialog itself and must set the box again, which shows that the
    // key toggles and does not merely clear.
    QTest::keyClick(&dialog, Qt::Key(key));
    QCOMPARE(boxStates(dialog), QVector<bool>(6, true));
}

void AppDialogsTest::exitDialogOkWritesTheBoxesBack()
{
    bool flags[6] = {true, true, false, false, true, true};
    ExitDialog dialog(flags);
    dialog.show();
    // Plots is index 1 and Macros index 3, so the flags go from true, true, false, false, true,
    // true to true, false, false, true, true, true. One box is cleared and another set, to cover
    // both directions.
    dialog.checkBox(ExitDialog::Plots)->setChecked(false);
    dialog.checkBox(ExitDialog::Macros)->setChecked(true);
    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(toVector({flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]}),
             QVector<bool>({true, false, false, true, true, true}));
}

void AppDialogsTest::exitDialogNoneClearsEverything()
{
    bool flags[6] = {true, true, true, true, true, true};
    ExitDialog dialog(flags);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("saveNone")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(toVector({flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]}), QVector<bool>(6, false));
}

// The same array passes through two rejected dialogs, one closed by the Cancel button and one by
// Escape. Each has its Data box cleared first, so a write on either path would show in the final
// comparison.
void AppDialogsTest::exitDialogCancelLeavesTheFlags()
{
    bool flags[6] = {true, false, true, false, true, false};
    {
        ExitDialog dialog(flags);
        dialog.show();
        dialog.checkBox(ExitDialog::Data)->setChecked(false);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    {
        ExitDialog dialog(flags);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_D);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(toVector({flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]}),
             QVector<bool>({true, false, true, false, true, false}));
}

void AppDialogsTest::exitDialogTimeOutActsAsCancel()
{
    bool flags[6] = {true, true, true, true, true, true};
    ExitDialog dialog(flags, nullptr, 100);
    // open() returns at once, unlike exec(). The test can then change a box and let QTRY_VERIFY
    // run the event loop in which the 100 ms time-out fires.
    dialog.open();
    dialog.checkBox(ExitDialog::Data)->setChecked(false);
    QTRY_VERIFY(!dialog.isVisible());
    QVERIFY(dialog.timedOut());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Nothing the user left unanswered is given up.
    QCOMPARE(toVector({flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]}), QVector<bool>(6, true));

    // An answer before the time-out stops the timer.
    ExitDialog answered(flags, nullptr, 100);
    answered.open();
    answered.accept();
    // Twice the time-out, so a timer still running after accept() would have fired by now.
    QTest::qWait(200);
    QVERIFY(!answered.timedOut());
    QCOMPARE(answered.result(), int(QDialog::Accepted));
}

void AppDialogsTest::exitPromptRunsTheDialog()
{
    // The program's own prompt runs the dialog modally; left alone it
    // returns after its time-out as Cancel.
    ExitPrompt prompt;
    prompt.timeoutMs = 150;
    bool flags[6] = {true, false, false, false, false, false};
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!prompt.askWhatToSave(flags, nullptr));
    // Qt's default timers are coarse and may be off by 5 percent, here 7.5 ms, so the limit is 140
    // and not 150.
    QVERIFY(clock.elapsed() >= 140);
    QVERIFY(flags[0]);

    // A dialog answered with None goes on quitting, saving nothing.
    QTimer::singleShot(50, [] {
        // Runs inside the event loop of the modal dialog, 50 ms after being scheduled, while
        // askWhatToSave() below is still waiting. The cast gives null if some other widget, or
        // none, is modal.
        auto *dialog = qobject_cast<ExitDialog *>(QApplication::activeModalWidget());
        if (dialog)
            dialog->noneClicked();
    });
    // Far longer than the 50 ms before the answer, so that the time-out cannot come first.
    prompt.timeoutMs = 5000;
    QVERIFY(prompt.askWhatToSave(flags, nullptr));
    QVERIFY(!flags[0]);
}

void AppDialogsTest::splashPlacement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("position");
    // x = the area's centre (QRect::center) - width / 2, y = top + height / 4.
    QTest::newRow("1920 x 1040") << QRect(0, 0, 1920, 1040) << 480 << QPoint(959 - 240, 260);
    // QRect::center() uses the last pixel: (100 + 899) / 2 = 499. Both divisions drop a remainder,
    // 481 / 2 = 240 and 602 / 4 = 150, so the result is (259, 200).
    QTest::newRow("offset area") << QRect(100, 50, 800, 602) << 481 << QPoint(499 - 240, 50 + 150);
    // Negative coordinates: the centre is (-1280 + -1) / 2 = -640, rounded towards zero, which
    // puts the splash at x = -880.
    QTest::newRow("area left of the primary") << QRect(-1280, 0, 1280, 1024) << 480 << QPoint(-640 - 240, 256);
}

void AppDialogsTest::splashPlacement()
{
    QFETCH(QRect, available);
    QFETCH(int, width);
    QFETCH(QPoint, position);
    QCOMPARE(ZPSplash::placement(available, width), position);
}

void AppDialogsTest::splashPlacesItselfOnFirstShow()
{
    QPixmap picture(QStringLiteral(":/app/resources/app/SplashScreen.png"));
    QCOMPARE(picture.size(), QSize(480, 300));
    ZPSplash splash(picture, Qt::WindowStaysOnTopHint);
    QVERIFY(splash.firstShow);
    // Has to be set before the first show, which is when the place is worked out. The centre is
    // (100 + 1099) / 2 = 599 and the top 40 + 800 / 4 = 240, whatever screen the test runs on.
    splash.setAreaSource([] { return QRect(100, 40, 1000, 800); });
    splash.show();
    QVERIFY(!splash.firstShow);
    QCOMPARE(splash.pos(), QPoint(599 - 240, 240));
    // Later shows leave it where it is.
    splash.hide();
    splash.move(10, 10);
    splash.show();
    QCOMPARE(splash.pos(), QPoint(10, 10));
}

ZP_TEST_MAIN(AppDialogsTest)
#include "tst_AppDialogs.moc"
