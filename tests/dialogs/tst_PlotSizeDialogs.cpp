// Set Plot Size and Set Plot View, driven through their object names as a
// user drives them: real widgets on the offscreen platform.
#include "core/DialogGeometry.h"
#include "dialogs/PlotSize.h"
#include "dialogs/PlotViewDialog.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "plotwindow/LayoutUnits.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"
#include "support/ModalDialogDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Lends the dialogs a page that a test can set beforehand and read afterwards. plotPageSetup()
// hands out a reference to the member itself, so whatever a dialog writes through it shows up in
// page.
class PageShell : public FakeAppShell
{
public:
    PageSettings &plotPageSetup() override { return page; }
    PageSettings page;
};

// Searches the whole child tree for a widget of type T with that object name. A miss warns with
// the name and returns null; the helpers below use the result unchecked, so that warning is the
// clue to the crash that follows.
template <class T = QLineEdit>
T *field(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no %s", name);
    return w;
}

template <class T = QLineEdit>
QString text(QWidget *dialog, const char *name)
{
    return field<T>(dialog, name)->text();
}

bool ticked(QWidget *dialog, const char *name)
{
    return field<QCheckBox>(dialog, name)->isChecked();
}

// Types into a field as the user does, so that its edit slot runs.
void type(QWidget *dialog, const char *name, const QString &value)
{
    // Tests that call this before running the dialog get it shown here; inside execWith it is
    // already on screen.
    if (!dialog->isVisible())
        dialog->show();
    QLineEdit *edit = field(dialog, name);
    // Empties the field first, so that the new text replaces the old value instead of joining it.
    // The keys then arrive one by one: "-0.5" is typed as "-", "-0", "-0." and "-0.5", and the
    // tests check the state after the last key.
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, value);
}

void click(QWidget *dialog, const char *name)
{
    // Looks the name up as QAbstractButton, so radio buttons and check boxes both match. The click
    // works on a dialog that is not shown, but does nothing on a disabled button.
    field<QAbstractButton>(dialog, name)->click();
}

// Origin 1 x 0.5 in, axes 4 x 3 in, frame 6 x 5 in, no switch on.
PlotSizeValues opening()
{
    PlotSizeValues v;
    // Lengths are in hundredths of an inch, with X as width and Y as height: 100 x 50 is 1 x 0.5
    // in. Tests call this again for their expected values, so a change here moves both sides of
    // those comparisons.
    v.origin = QSizeF(100, 50);
    v.axisSize = QSizeF(400, 300);
    v.frameSize = QSizeF(600, 500);
    return v;
}

PlotSettings ofType(int type)
{
    PlotSettings s;
    s.plotType = type;
    return s;
}

// A custom sheet whose printable rectangle (the paper less the 27-point
// margins kept when none is set) is Letter: 8.5 x 11 in; the sheet itself
// is 9.25 x 11.75 in.
PageSettings letterPrintable()
{
    PageSettings p(QPageSize::Custom, QPageLayout::Portrait, QMargins());
    // The 54 is 27 points for each of two opposite edges. The sheet is 666 x 846 points, and at 72
    // points to the inch that gives 9.25 x 11.75 in.
    p.setSizePoints(QSize(612 + 54, 792 + 54));
    return p;
}

// A dialog accepted at a place and size comes back there; one left by
// Cancel keeps nothing.
template <class Dialog>
void checkReopensWhereAccepted(const std::function<std::unique_ptr<Dialog>()> &make)
{
    // Forgets places kept by an earlier check, so that the first dialog opens without one.
    DialogGeometry::clear();
    QRect placed;
    {
        // The inner block destroys this dialog before the next is made, so a matching place must
        // come from what accepting stored.
        const std::unique_ptr<Dialog> first = make();
        execWith<Dialog>(*first, [&](Dialog *d) {
            // Moves and enlarges the dialog, so that merely reopening at its default size cannot
            // pass for a restored place.
            d->setGeometry(QRect(QPoint(140, 90), d->size() + QSize(60, 40)));
            // Reads the geometry back instead of trusting the requested rectangle, because size
            // limits or the platform may adjust it.
            placed = d->geometry();
            d->accept();
        });
    }
    // The first round checks the accepted place, then moves the dialog by 30, 20 and cancels. The
    // second round would see that shifted rectangle if Cancel had stored it.
    for (const bool moveAndCancel : {true, false}) {
        const std::unique_ptr<Dialog> next = make();
        QRect seen;
        execWith<Dialog>(*next, [&](Dialog *d) {
            seen = d->geometry();
            if (moveAndCancel) {
                d->setGeometry(seen.translated(30, 20));
                d->reject();
            }
        });
        // A failing QCOMPARE returns from this helper only; the calling test runs on. If the
        // callback did not run, seen is still a null rectangle and the comparison fails.
        QCOMPARE(seen, placed);
    }
}

QStringList checkedEntries(const QMenu *menu)
{
    QStringList checked;
    for (const QAction *a : menu->actions())
        if (a->isChecked())
            checked << QString::number(a->data().toInt());
    return checked;
}

} // namespace

// Each dialog test builds a dialog over a local record or percentage, drives it, and compares the
// dialog's working state with what reaches the caller's variable. The page, the unit and the
// stored dialog places live outside the dialogs, so init() puts them into a known state before
// each test and each data row.
class PlotSizeDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsLengthsAndUnitSwitchKeepsThem();
    void editsStoreHundredthsAndTickTheirSwitch();
    void autoSizesGiveBackTheOpeningSize();
    void pieAndPolarEditOnlyTheirHeights_data();
    void pieAndPolarEditOnlyTheirHeights();
    void unreadableAndHugeTexts_data();
    void unreadableAndHugeTexts();
    void paperFollowsOrientationAndUnit();
    void cancelChangesNothing();
    void okWritesRecordOrientationAndUnit();
    void viewSpinBoxRange();
    void viewContextMenu();
    void viewOkAndCancel();
    void bothReopenWhereAccepted();

private:
    std::unique_ptr<PageShell> m_shell;
};

void PlotSizeDialogsTest::init()
{
    m_shell = std::make_unique<PageShell>();
    m_shell->page = letterPrintable();
    // The unit is shared by all dialogs and is written by OK, so a test that accepts in
    // centimetres would otherwise change how the next one reads its numbers.
    LayoutUnits::setMetric(false);
    DialogGeometry::clear();
}

void PlotSizeDialogsTest::cleanup()
{
    // The runner set by viewContextMenu() captures that test's locals by reference. It has to be
    // dropped once the test has returned, or a later menu would call into dead variables.
    PlotViewDialog::setMenuRunner({});
    LayoutUnits::setMetric(false);
    // Destroys the shell now, so that no two exist at once: plain assignment in init() would build
    // the new one before deleting the old.
    m_shell.reset();
}

// Seven significant digits, "auto" for a zero size, never for an origin;
// a unit switch shows the same values in the other unit.
void PlotSizeDialogsTest::showsLengthsAndUnitSwitchKeepsThem()
{
    PlotSizeValues record = opening();
    record.origin = QSizeF(0, -25);
    // 123.456789 hundredths are 1.23456789 in, which seven significant digits round to 1.234568.
    // The zero height is the auto case.
    record.axisSize = QSizeF(123.456789, 0);
    record.axisSizeOn = true;
    const PlotSettings s = ofType(PlotType::Line);
    PlotSize dialog(&record, &s);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Plot Size"));
    QCOMPARE(text(&dialog, "xOriginEdit"), QStringLiteral("0"));
    QCOMPARE(text(&dialog, "yOriginEdit"), QStringLiteral("-0.25"));
    QCOMPARE(text(&dialog, "xAxisSizeEdit"), QStringLiteral("1.234568"));
    QCOMPARE(text(&dialog, "yAxisSizeEdit"), QStringLiteral("auto"));
    QCOMPARE(text(&dialog, "xFrameSizeEdit"), QStringLiteral("6"));
    QVERIFY(!ticked(&dialog, "axisOriginCheckBox"));
    QVERIFY(ticked(&dialog, "axisSizeCheckBox"));
    QVERIFY(!ticked(&dialog, "frameSizeCheckBox"));
    QVERIFY(field<QRadioButton>(&dialog, "inchButton")->isChecked());
    QVERIFY(field<QRadioButton>(&dialog, "portraitButton")->isChecked());
    // The dialog is not shown in this test, so isVisible() would be false for every field.
    // isHidden() tells whether the field itself was hidden on purpose.
    QVERIFY(!field(&dialog, "xAxisSizeEdit")->isHidden());

    // Held by value, so the unit switches below cannot alter the reference copy.
    const PlotSizeValues before = dialog.workingValues();
    click(&dialog, "cmButton");
    // -0.25 in x 2.54 is -0.635 cm, and 6 in is 15.24 cm. An auto size has no number to convert
    // and stays "auto".
    QCOMPARE(text(&dialog, "yOriginEdit"), QStringLiteral("-0.635"));
    QCOMPARE(text(&dialog, "xFrameSizeEdit"), QStringLiteral("15.24"));
    QCOMPARE(text(&dialog, "yAxisSizeEdit"), QStringLiteral("auto"));
    click(&dialog, "inchButton");
    QCOMPARE(text(&dialog, "xAxisSizeEdit"), QStringLiteral("1.234568"));
    QCOMPARE(dialog.workingValues(), before);
    // The field shows a rounded text. Had the switch read it back, the width would now be
    // 123.4568, so this proves that the stored value is kept apart from its display.
    QCOMPARE(dialog.workingValues().axisSize.width(), 123.456789);
}

void PlotSizeDialogsTest::editsStoreHundredthsAndTickTheirSwitch()
{
    PlotSizeValues record = opening();
    const PlotSettings s = ofType(PlotType::Line);
    // Has to come before the dialog is built, which takes its starting unit from here.
    LayoutUnits::setMetric(true);
    PlotSize dialog(&record, &s);
    QVERIFY(field<QRadioButton>(&dialog, "cmButton")->isChecked());
    // One inch typed in centimetres.
    type(&dialog, "xFrameSizeEdit", QStringLiteral("2.54"));
    // 2.54 cm is one inch, hence 100 hundredths. The edit ticks the switch of its own group and
    // leaves the origin's alone.
    QCOMPARE(dialog.workingValues().frameSize.width(), 100.0);
    QVERIFY(ticked(&dialog, "frameSizeCheckBox"));
    QVERIFY(!ticked(&dialog, "axisOriginCheckBox"));

    click(&dialog, "inchButton");
    type(&dialog, "xOriginEdit", QStringLiteral("-0.5"));
    // Unlike a size, an origin may be negative: -0.5 in is stored as -50.
    QCOMPARE(dialog.workingValues().origin.width(), -50.0);
    QVERIFY(ticked(&dialog, "axisOriginCheckBox"));
    QVERIFY(!ticked(&dialog, "axisSizeCheckBox"));
    // A negative size is auto.
    type(&dialog, "yAxisSizeEdit", QStringLiteral("-2"));
    QCOMPARE(dialog.workingValues().axisSize.height(), 0.0);
    QVERIFY(ticked(&dialog, "axisSizeCheckBox"));
    // The edits so far live in the working values; without OK the caller's record is untouched.
    QCOMPARE(record, opening());
}

void PlotSizeDialogsTest::autoSizesGiveBackTheOpeningSize()
{
    PlotSizeValues record = opening();
    const PlotSettings s = ofType(PlotType::Scatter);
    PlotSize dialog(&record, &s);
    QCOMPARE(execWith<PlotSize>(dialog, [](PlotSize *d) {
                 // The word is accepted in any letter case; after the unit switch the field shows
                 // it in lower case.
                 type(d, "yAxisSizeEdit", QStringLiteral("Auto"));
                 QCOMPARE(d->workingValues().axisSize.height(), 0.0);
                 QVERIFY(ticked(d, "axisSizeCheckBox"));
                 click(d, "cmButton");
                 QCOMPARE(text(d, "yAxisSizeEdit"), QStringLiteral("auto"));
                 type(d, "xAxisSizeEdit", QStringLiteral("AUTO"));
                 // One frame side auto stays auto: the plot derives it.
                 type(d, "yFrameSizeEdit", QStringLiteral("auto"));
                 pressStandardButton(d, QDialogButtonBox::Ok);
             }),
             int(QDialog::Accepted));
    // Editing a size leaves its switch on even where the size itself falls back. The origin was
    // not edited, so its switch stays off.
    QVERIFY(record.axisSizeOn && record.frameSizeOn && !record.originOn);
    // Both axis sides were auto, so the opening 400 x 300 returns. The frame kept one given side,
    // 600, and its auto height stays 0.
    QCOMPARE(record.axisSize, opening().axisSize);
    QCOMPARE(record.frameSize, QSizeF(600, 0));
}

void PlotSizeDialogsTest::pieAndPolarEditOnlyTheirHeights_data()
{
    QTest::addColumn<int>("plotType");
    QTest::newRow("pie") << int(PlotType::Pie);
    QTest::newRow("polar") << int(PlotType::Polar);
}

// The axes of a square plot take their side from Y; a Y of 0 leaves
// nothing to take it from, so the opening size comes back.
void PlotSizeDialogsTest::pieAndPolarEditOnlyTheirHeights()
{
    QFETCH(int, plotType);
    PlotSizeValues record = opening();
    const PlotSettings s = ofType(plotType);
    PlotSize dialog(&record, &s);
    QCOMPARE(execWith<PlotSize>(dialog, [](PlotSize *d) {
                 // The dialog is running here, so the visibility of the Y fields can be checked
                 // directly, along with the hiding of the X fields.
                 QVERIFY(field(d, "xAxisSizeEdit")->isHidden());
                 QVERIFY(field(d, "xFrameSizeEdit")->isHidden());
                 QVERIFY(field(d, "yAxisSizeEdit")->isVisible());
                 QVERIFY(field(d, "yFrameSizeEdit")->isVisible());
                 type(d, "yAxisSizeEdit", QStringLiteral("0"));
                 type(d, "yFrameSizeEdit", QStringLiteral("7"));
                 pressStandardButton(d, QDialogButtonBox::Ok);
             }),
             int(QDialog::Accepted));
    QCOMPARE(record.axisSize, opening().axisSize);
    // 7 in becomes a height of 700, while the width, which has no visible field, keeps its opening
    // 600.
    QCOMPARE(record.frameSize, QSizeF(600, 700));
}

void PlotSizeDialogsTest::unreadableAndHugeTexts_data()
{
    // Each row gives the text and the stored result in hundredths, separately for sizes and
    // origins, because a negative number is auto for a size but valid for an origin.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("origin");
    // Inches are multiplied by 100, so 1e308 exceeds the range of a double and counts as
    // unreadable, giving 0. 1e300 becomes 1e302, still finite, and is cut to MaxLength instead.
    QTest::newRow("1e308 overflows") << QStringLiteral("1e308") << 0.0 << 0.0;
    QTest::newRow("inf") << QStringLiteral("inf") << 0.0 << 0.0;
    QTest::newRow("nan") << QStringLiteral("nan") << 0.0 << 0.0;
    QTest::newRow("abc") << QStringLiteral("abc") << 0.0 << 0.0;
    QTest::newRow("1e300 held") << QStringLiteral("1e300") << PlotSizeValues::MaxLength
                                << PlotSizeValues::MaxLength;
    QTest::newRow("-1e300 held") << QStringLiteral("-1e300") << 0.0 << -PlotSizeValues::MaxLength;
    // An ordinary number can pass the limit too: 500 in would be 50000 hundredths.
    QTest::newRow("500 in held") << QStringLiteral("500") << PlotSizeValues::MaxLength
                                 << PlotSizeValues::MaxLength;
}

// Whatever is typed, every field hands on a finite length the page can take.
void PlotSizeDialogsTest::unreadableAndHugeTexts()
{
    QFETCH(QString, typed);
    QFETCH(double, size);
    QFETCH(double, origin);
    PlotSizeValues record = opening();
    const PlotSettings s = ofType(PlotType::Line);
    PlotSize dialog(&record, &s);
    for (const char *name : {"xOriginEdit", "yOriginEdit", "xAxisSizeEdit", "yAxisSizeEdit", "xFrameSizeEdit",
                             "yFrameSizeEdit"})
        type(&dialog, name, typed);
    const PlotSizeValues &v = dialog.workingValues();
    QCOMPARE(v.origin, QSizeF(origin, origin));
    QCOMPARE(v.axisSize, QSizeF(size, size));
    QCOMPARE(v.frameSize, QSizeF(size, size));
    // Accepting may replace zero sizes by the opening ones, as the auto test shows, so the record
    // is checked for finite, bounded lengths and not for the row's exact values.
    dialog.accept();
    for (const QSizeF &r : {record.origin, record.axisSize, record.frameSize}) {
        QVERIFY(std::isfinite(r.width()) && std::isfinite(r.height()));
        QVERIFY(std::fabs(r.width()) <= PlotSizeValues::MaxLength);
        QVERIFY(std::fabs(r.height()) <= PlotSizeValues::MaxLength);
    }
}

void PlotSizeDialogsTest::paperFollowsOrientationAndUnit()
{
    PlotSizeValues record = opening();
    const PlotSettings s = ofType(PlotType::Line);
    // Letter: the sheet's own size, not its printable rectangle.
    m_shell->page = PageSettings();
    PlotSize dialog(&record, &s);
    QCOMPARE(text<QLabel>(&dialog, "xSizeLbl"), QStringLiteral("8.5"));
    QCOMPARE(text<QLabel>(&dialog, "ySizeLbl"), QStringLiteral("11"));
    click(&dialog, "cmButton");
    // 8.5 x 2.54 is 21.59 and 11 x 2.54 is 27.94. Turning to landscape below swaps the two labels.
    QCOMPARE(text<QLabel>(&dialog, "xSizeLbl"), QStringLiteral("21.59"));
    QCOMPARE(text<QLabel>(&dialog, "ySizeLbl"), QStringLiteral("27.94"));
    click(&dialog, "inchButton");
    click(&dialog, "landscapeButton");
    QCOMPARE(text<QLabel>(&dialog, "xSizeLbl"), QStringLiteral("11"));
    QCOMPARE(text<QLabel>(&dialog, "ySizeLbl"), QStringLiteral("8.5"));
    QCOMPARE(dialog.workingPage().orientation(), qint32(QPageLayout::Landscape));
    click(&dialog, "portraitButton");
    QCOMPARE(text<QLabel>(&dialog, "xSizeLbl"), QStringLiteral("8.5"));
    // Another sheet, two digits.
    m_shell->page = letterPrintable();
    // A second dialog is built after the page is replaced, so that it opens on the new sheet. 666
    // / 72 gives 9.25, which needs two decimals.
    PlotSize custom(&record, &s);
    QCOMPARE(text<QLabel>(&custom, "xSizeLbl"), QStringLiteral("9.25"));
    QCOMPARE(text<QLabel>(&custom, "ySizeLbl"), QStringLiteral("11.75"));
}

void PlotSizeDialogsTest::cancelChangesNothing()
{
    PlotSizeValues record = opening();
    const PlotSettings s = ofType(PlotType::Line);
    PlotSize dialog(&record, &s);
    QCOMPARE(execWith<PlotSize>(dialog, [](PlotSize *d) {
                 click(d, "landscapeButton");
                 click(d, "cmButton");
                 type(d, "xOriginEdit", QStringLiteral("3"));
                 type(d, "yFrameSizeEdit", QStringLiteral("9"));
                 pressStandardButton(d, QDialogButtonBox::Cancel);
             }),
             int(QDialog::Rejected));
    // The record, the page orientation and the unit are stored in three places, so each is checked
    // for a change that slipped past Cancel.
    QCOMPARE(record, opening());
    QCOMPARE(m_shell->page.orientation(), qint32(QPageLayout::Portrait));
    QVERIFY(!LayoutUnits::metric());
}

void PlotSizeDialogsTest::okWritesRecordOrientationAndUnit()
{
    PlotSizeValues record = opening();
    record.frameSizeOn = true;
    const PlotSettings s = ofType(PlotType::Line);
    PlotSize dialog(&record, &s);
    QCOMPARE(execWith<PlotSize>(dialog, [](PlotSize *d) {
                 // With the frame switch alone on at opening, the focus starts in the first frame
                 // field.
                 QCOMPARE(d->focusWidget(), field(d, "xFrameSizeEdit"));
                 click(d, "landscapeButton");
                 click(d, "cmButton");
                 // 1.27 cm is 0.5 in, the same 50 the origin already had. The edit therefore
                 // changes nothing in the length but still ticks the origin switch.
                 type(d, "yOriginEdit", QStringLiteral("1.27"));
                 // Turning a switch off must leave the frame lengths as they were; the comparison
                 // with opening() below covers that.
                 field<QCheckBox>(d, "frameSizeCheckBox")->setChecked(false);
                 pressStandardButton(d, QDialogButtonBox::Ok);
             }),
             int(QDialog::Accepted));
    PlotSizeValues expected = opening();
    expected.originOn = true;
    expected.origin.setHeight(50);
    QCOMPARE(record, expected);
    QCOMPARE(m_shell->page.orientation(), qint32(QPageLayout::Landscape));
    QVERIFY(LayoutUnits::metric());
}

void PlotSizeDialogsTest::viewSpinBoxRange()
{
    int percent = 100;
    PlotViewDialog dialog(&percent);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Plot View"));
    auto *spin = field<QSpinBox>(&dialog, "plotViewSpin");
    QCOMPARE(spin->suffix(), QStringLiteral("%"));
    QCOMPARE(spin->text(), QStringLiteral("100%"));
    // Steps are 25 wide: 100 goes to 125, a step down from 25 stays there, and two steps up from
    // 975 stop at 1000.
    spin->stepUp();
    QCOMPARE(spin->value(), 125);
    spin->setValue(25);
    spin->stepDown();
    QCOMPARE(spin->value(), 25);
    spin->setValue(975);
    spin->stepUp();
    spin->stepUp();
    QCOMPARE(spin->value(), 1000);
    // Typed past the end: the box holds at 1000.
    dialog.show();
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("2000"));
    // Turns the typed text into a value at once, without waiting for the box to lose focus. The
    // box may refuse a digit or limit the number, so only the upper bound is checked.
    spin->interpretText();
    QVERIFY(spin->value() <= 1000);
    spin->setValue(2000);
    QCOMPARE(spin->value(), 1000);
    // A value off the steps is shown as it is.
    int odd = 130;
    PlotViewDialog oddDialog(&odd);
    // 130 is no multiple of 25, yet opening the dialog must not round it.
    QCOMPARE(field<QSpinBox>(&oddDialog, "plotViewSpin")->value(), 130);
}

void PlotSizeDialogsTest::viewContextMenu()
{
    int percent = 130;
    PlotViewDialog dialog(&percent);
    auto *spin = field<QSpinBox>(&dialog, "plotViewSpin");
    QCOMPARE(spin->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList entries;
    QStringList checked;
    // Matches no menu entry, so the runner records the menu and picks nothing.
    int choose = -1;
    // Stands in for showing the menu, which would wait for a user. It notes the ticks before
    // triggering anything, so checked holds the state in which the menu opened.
    PlotViewDialog::setMenuRunner([&](QMenu *menu, const QPoint &) {
        entries.clear();
        for (const QAction *a : menu->actions())
            entries << QString::number(a->data().toInt());
        checked = checkedEntries(menu);
        for (QAction *a : menu->actions())
            if (a->data().toInt() == choose)
                a->trigger();
    });
    emit spin->customContextMenuRequested(QPoint(2, 2));
    QCOMPARE(entries.join(QLatin1Char(' ')), QStringLiteral("800 600 400 300 200 150 125 100 75 50 25"));
    // 130 is not among the listed percentages, so no entry is ticked.
    QVERIFY(checked.isEmpty());
    QCOMPARE(spin->value(), 130);

    choose = 400;
    emit spin->customContextMenuRequested(QPoint(2, 2));
    QCOMPARE(spin->value(), 400);
    choose = -1;
    emit spin->customContextMenuRequested(QPoint(2, 2));
    // Reopening shows that the tick follows the spin box's current value, now 400.
    QCOMPARE(checked, QStringList{QStringLiteral("400")});
    // The menu changes the spin box; the caller's number waits for OK.
    QCOMPARE(percent, 130);
}

void PlotSizeDialogsTest::viewOkAndCancel()
{
    int percent = 200;
    PlotViewDialog cancelled(&percent);
    QCOMPARE(execWith<PlotViewDialog>(cancelled, [](PlotViewDialog *d) {
                 field<QSpinBox>(d, "plotViewSpin")->stepUp();
                 pressStandardButton(d, QDialogButtonBox::Cancel);
             }),
             int(QDialog::Rejected));
    // The box stood at 225 when Cancel was pressed, and none of that reaches percent. The accepted
    // dialog below therefore starts from 200 again and ends at 225.
    QCOMPARE(percent, 200);
    PlotViewDialog accepted(&percent);
    QCOMPARE(execWith<PlotViewDialog>(accepted, [](PlotViewDialog *d) {
                 field<QSpinBox>(d, "plotViewSpin")->stepUp();
                 pressStandardButton(d, QDialogButtonBox::Ok);
             }),
             int(QDialog::Accepted));
    QCOMPARE(percent, 225);
}

void PlotSizeDialogsTest::bothReopenWhereAccepted()
{
    PlotSizeValues record = opening();
    const PlotSettings s = ofType(PlotType::Line);
    // The dialog type is spelled out because it cannot be deduced from a lambda passed as
    // std::function. The factory gives each round a fresh dialog over the same record.
    checkReopensWhereAccepted<PlotSize>([&] { return std::make_unique<PlotSize>(&record, &s); });
    int percent = 100;
    checkReopensWhereAccepted<PlotViewDialog>([&] { return std::make_unique<PlotViewDialog>(&percent); });
}

// The moc include has to follow the class, since a Q_OBJECT class defined in a source file gets
// its meta-object code compiled in here.
ZP_CORE_TEST_MAIN(PlotSizeDialogsTest)
#include "tst_PlotSizeDialogs.moc"
