// Plot Options without a plot, driven through its object names: the clamps
// and radio pairs of every page, the slots of the pages, the result codes,
// the histogram bits kept, the step preview, Cancel and Defaults.
#include "core/PlotTypeCodes.h"
#include "dialogs/PlotOptions.h"
#include "dialogs/StepPlotStyle.h"
#include "plot/PlotSettings.h"
#include "support/CoreTestMain.h"
#include "support/ImagePixels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <functional>
#include <memory>

namespace {

// Finds a descendant by object name and type, with an edit as the default type. A base class such
// as QAbstractButton works as T as well and matches radio buttons, check boxes and push buttons
// alike. A name that is not found gives a warning and a null pointer, which callers do not test.
template <class T = QLineEdit>
T *field(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no %s", name);
    return w;
}

// Types into an edit as the user does, so that its edit slot runs.
void type(QWidget *dialog, const char *name, const QString &value)
{
    if (!dialog->isVisible())
        dialog->show();
    QLineEdit *edit = field(dialog, name);
    // The key events go straight to the named edit, so this also works for edits on a page of the
    // stack that is not the current one. Selecting everything first lets the single Delete clear
    // the old value.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, value);
}

// Asks through QAbstractButton, so the tests need not know whether an option is a radio button or
// a check box.
bool checked(QWidget *dialog, const char *name)
{
    return field<QAbstractButton>(dialog, name)->isChecked();
}

// Default settings for one plot type. The type is assigned again after the reset, so the result
// has the wanted type whatever the reset does to that field.
PlotSettings resetOfType(int plotType)
{
    PlotSettings s(plotType);
    s.resetToDefaults();
    s.plotType = plotType;
    return s;
}

using Getter = std::function<int(const GeneralPlotOptions &)>;

} // namespace

// Needed before a Getter can be a test column; it stays outside the unnamed namespace because the
// macro specializes a Qt template at global scope.
Q_DECLARE_METATYPE(Getter)

class PlotOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void clampsOnReadBack_data();
    void clampsOnReadBack();
    void fillShowsTheStoredValues();
    void unknownRadioCodesAreKept();
    void typingABinCountSwitchesToFixed();
    void duplicatesAsLineGreysTheScatterBox();
    void firstPageAndFocusByPlotType_data();
    void firstPageAndFocusByPlotType();
    void oneGroupAlwaysSelected();
    void resultCodes_data();
    void resultCodes();
    void binMethodChangeStaysNoted();
    void histogramBitsOfOtherDialogsAreKept_data();
    void histogramBitsOfOtherDialogsAreKept();
    void cancelWritesNothing();
    void defaultsResetEveryField();
    void defaultsThenCancelLeavesTheSettings();
    void withoutAPlotThereIsNoPreview();
    void stepPreviewDrawsTheChosenStyle_data();
    void stepPreviewDrawsTheChosenStyle();
};

// What one typed entry stores, field by field.
void PlotOptionsTest::clampsOnReadBack_data()
{
    using Get = Getter;
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Get>("get");
    QTest::addColumn<int>("stored");

    // Each getter widens one field to int, so a single int column can hold the expected value for
    // fields of different widths. They are declared as Get, not auto, because a row accepts only
    // the exact column type.
    const Get line = [](const GeneralPlotOptions &o) { return int(o.lineThickness); };
    const Get marker = [](const GeneralPlotOptions &o) { return int(o.markerThickness); };
    const Get size = [](const GeneralPlotOptions &o) { return int(o.defaultMarkerSize); };
    const Get bar = [](const GeneralPlotOptions &o) { return int(o.errorBarLength); };
    const Get offset = [](const GeneralPlotOptions &o) { return int(o.columnOffset); };
    const Get bins = [](const GeneralPlotOptions &o) { return int(o.numberOfBins); };
    const Get angle = [](const GeneralPlotOptions &o) { return int(o.polarReferenceAngle); };
    const Get dot = [](const GeneralPlotOptions &o) { return int(o.dotVariableOffset); };

    // Thickness runs from 1 to 10000. Zero and text that is no number both end at the lower limit.
    QTest::newRow("line thickness 0") << "lineThicknessEdit" << "0" << line << 1;
    QTest::newRow("line thickness not a number") << "lineThicknessEdit" << "abc" << line << 1;
    QTest::newRow("line thickness 20000") << "lineThicknessEdit" << "20000" << line << 10000;
    // Far beyond the range of an int, yet it must count as too large and give 10000, not be taken
    // for text without a number and give 1.
    QTest::newRow("line thickness far too long") << "lineThicknessEdit" << "99999999999999999999999" << line << 10000;
    QTest::newRow("marker thickness 20000") << "markerThicknessEdit" << "20000" << marker << 10000;
    QTest::newRow("marker thickness 250") << "markerThicknessEdit" << "250" << marker << 250;
    // Marker size runs from 0 to 127, so 200 stops at the top and -5 at the bottom.
    QTest::newRow("marker size 200") << "defaultMarkerSizeEdit" << "200" << size << 127;
    QTest::newRow("marker size -5") << "defaultMarkerSizeEdit" << "-5" << size << 0;
    QTest::newRow("error bar length -3") << "errorBarLengthEdit" << "-3" << bar << 0;
    // The 16-bit field would wrap to a negative length.
    QTest::newRow("error bar length 40000") << "errorBarLengthEdit" << "40000" << bar << 32767;
    // The column offset is limited to 0 to 100 at both ends.
    QTest::newRow("column offset 150") << "columnOffsetEdit" << "150" << offset << 100;
    QTest::newRow("column offset -1") << "columnOffsetEdit" << "-1" << offset << 0;
    // At least one bin and at most 200; 0 is raised to 1.
    QTest::newRow("bins 0") << "fixedNumberEdit" << "0" << bins << 1;
    QTest::newRow("bins 500") << "fixedNumberEdit" << "500" << bins << 200;
    // The angle is reduced to its remainder by 360 and not clamped, and the sign is kept: 725 -
    // 720 = 5, -400 + 360 = -40. So -30 stays as it is and a full turn becomes 0.
    QTest::newRow("angle 725") << "referenceAngleEdit" << "725" << angle << 5;
    QTest::newRow("angle -400") << "referenceAngleEdit" << "-400" << angle << -40;
    QTest::newRow("angle -30") << "referenceAngleEdit" << "-30" << angle << -30;
    QTest::newRow("angle 360") << "referenceAngleEdit" << "360" << angle << 0;
    // The dot offset has the same limits as the column offset, 0 to 100.
    QTest::newRow("dot offset 101") << "dotVarOffsetEdit" << "101" << dot << 100;
    QTest::newRow("dot offset -7") << "dotVarOffsetEdit" << "-7" << dot << 0;
}

// Types one value, accepts, and reads the field from the caller's settings, so the limits are
// checked on what is stored and not on what the edit shows.
void PlotOptionsTest::clampsOnReadBack()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(Getter, get);
    QFETCH(int, stored);
    // A Line plot serves for the fields of every page: OK reads all of them back, not just those
    // of the page that belongs to the plot type.
    PlotSettings s = resetOfType(PlotType::Line);
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    // The temporary byte array lives until the end of this statement, which is as long as the name
    // is needed.
    type(&dialog, edit.toLatin1().constData(), typed);
    dialog.accept();
    QCOMPARE(get(s.generalOptions), stored);
    // Typing a bin count gives 1 here as well, since a changed bin method counts only on a
    // histogram.
    QCOMPARE(result, 1);
}

// Sets values that have to show up in edits, combo and buttons, then accepts without touching
// anything, to prove that filling the pages and reading them back agree.
void PlotOptionsTest::fillShowsTheStoredValues()
{
    PlotSettings s = resetOfType(PlotType::Line);
    GeneralPlotOptions &g = s.generalOptions;
    g.lineThickness = 150;
    g.defaultMarkerSize = 7;
    g.breakLinesAtMissingData = true;
    g.summaryDisplay = 9;
    // The option word holds two independent choices: bins by size or by number, and a fixed or an
    // automatic count. Both pairs must be filled from it.
    g.optionWord = GeneralPlotOptions::BinsBySize | GeneralPlotOptions::FixedBinCount;
    g.numberOfBins = 33;
    // These codes choose one button of a pair: data type 0 is XY, direction 1 is clockwise,
    // probability scale 0 is linear.
    g.polarDataType = 0;
    g.polarDirection = 1;
    g.probabilityScale = 0;
    g.dotShowMedian = true;
    // A copy, because g refers into the settings that accept() is about to write.
    const GeneralPlotOptions before = g;
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    QCOMPARE(field(&dialog, "lineThicknessEdit")->text(), QStringLiteral("150"));
    QCOMPARE(field(&dialog, "defaultMarkerSizeEdit")->text(), QStringLiteral("7"));
    QCOMPARE(field(&dialog, "fixedNumberEdit")->text(), QStringLiteral("33"));
    QVERIFY(checked(&dialog, "missingDataCheck"));
    QCOMPARE(field<QComboBox>(&dialog, "summaryCombo")->currentText(), QStringLiteral("Std Deviation"));
    QVERIFY(checked(&dialog, "binSizeButton"));
    QVERIFY(!checked(&dialog, "numberOfBinsButton"));
    QVERIFY(checked(&dialog, "fixedNumberButton"));
    QVERIFY(!checked(&dialog, "autoNumberButton"));
    QVERIFY(checked(&dialog, "xyButton"));
    QVERIFY(checked(&dialog, "clockwiseButton"));
    QVERIFY(checked(&dialog, "linearProbButton"));
    QVERIFY(checked(&dialog, "dotShowMedianButton"));
    // Reading back what was shown changes nothing but the size bit that
    // goes with the bin size.
    dialog.accept();
    GeneralPlotOptions expected = before;
    expected.optionWord |= GeneralPlotOptions::BinSizeEntered;
    QVERIFY(s.generalOptions == expected);
}

// A stored value that neither button of a pair stands for checks neither,
// and OK keeps it; a step style out of range shows style 0 and stores 0.
void PlotOptionsTest::unknownRadioCodesAreKept()
{
    PlotSettings s = resetOfType(PlotType::Polar);
    s.generalOptions.polarGridType = 2;
    s.generalOptions.polarDirection = 5;
    s.generalOptions.probabilityScale = 3;
    s.generalOptions.stepType = 7;
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    // The step buttons are in the list too: style 7 checks none of them, even though the preview
    // falls back to style 0. The name is passed as the message, so a failure says which button it
    // was.
    for (const char *name : {"circleGridButton", "squareGridButton", "clockwiseButton", "counterclockwiseButton",
                             "linearProbButton", "normalProbButton", "horizontalStepButton", "verticalStepButton",
                             "horizMidStepButton", "verticalMidStepButton"})
        QVERIFY2(!checked(&dialog, name), name);
    QCOMPARE(field<StepPlotStyle>(&dialog, "stepDisplayWidget")->stepStyle(), 0);
    dialog.accept();
    QCOMPARE(int(s.generalOptions.polarGridType), 2);
    QCOMPARE(int(s.generalOptions.polarDirection), 5);
    QCOMPARE(int(s.generalOptions.probabilityScale), 3);
    QCOMPARE(int(s.generalOptions.stepType), 0);
}

void PlotOptionsTest::typingABinCountSwitchesToFixed()
{
    PlotSettings s = resetOfType(PlotType::Histogram);
    // Starts with bins by size and an automatic count, the opposite of what typing a count must
    // select, so both pairs have to move.
    s.generalOptions.optionWord = GeneralPlotOptions::BinsBySize;
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    QLineEdit *edit = field(&dialog, "fixedNumberEdit");
    dialog.show();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // An emptied entry switches nothing.
    QVERIFY(checked(&dialog, "binSizeButton"));
    QVERIFY(checked(&dialog, "autoNumberButton"));
    // A single digit is enough: it moves the method from size to number and the count from
    // automatic to fixed.
    QTest::keyClicks(edit, QStringLiteral("7"));
    QVERIFY(!checked(&dialog, "binSizeButton"));
    QVERIFY(checked(&dialog, "numberOfBinsButton"));
    QVERIFY(!checked(&dialog, "autoNumberButton"));
    QVERIFY(checked(&dialog, "fixedNumberButton"));
    dialog.accept();
    // The mask keeps the low nine bits, which include the size-entered bit 0x100. The comparison
    // therefore also proves that this bit is off once the bins go by number.
    QCOMPARE(s.generalOptions.optionWord & 0x1FF,
             GeneralPlotOptions::BinsByNumber | GeneralPlotOptions::FixedBinCount);
    QCOMPARE(int(s.generalOptions.numberOfBins), 7);
    // Code 3 because the method went from size to number on a histogram, although no method button
    // was clicked.
    QCOMPARE(result, 3);
}

void PlotOptionsTest::duplicatesAsLineGreysTheScatterBox()
{
    PlotSettings s = resetOfType(PlotType::Dot);
    s.generalOptions.dotScatterDuplicates = true;
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    QCheckBox *scatter = field<QCheckBox>(&dialog, "dotScatterDuplicateButton");
    QVERIFY(scatter->isEnabled());
    // click() toggles the box and emits clicked() as the mouse would; setChecked() would not emit
    // that signal.
    field<QCheckBox>(&dialog, "dotDrawDupesAsLineButton")->click();
    QVERIFY(!scatter->isEnabled());
    // Greying must not clear the box: its value is still read on OK and stored below as true.
    QVERIFY(scatter->isChecked());
    // The click reaches the working copy at once, before OK writes it to the settings.
    QVERIFY(dialog.workingOptions().dotDuplicatesAsLine);
    dialog.accept();
    QVERIFY(s.generalOptions.dotDuplicatesAsLine);
    QVERIFY(s.generalOptions.dotScatterDuplicates);

    // Opening on a line greys the box at once; turning it off again frees it.
    PlotOptions again(&s, &result, nullptr);
    QCheckBox *scatter2 = field<QCheckBox>(&again, "dotScatterDuplicateButton");
    QVERIFY(!scatter2->isEnabled());
    field<QCheckBox>(&again, "dotDrawDupesAsLineButton")->click();
    QVERIFY(scatter2->isEnabled());
}

void PlotOptionsTest::firstPageAndFocusByPlotType_data()
{
    // Each row gives a plot type, the page it opens on and the edit that gets the focus. An empty
    // focus name means that the focus is not checked for that type.
    QTest::addColumn<int>("plotType");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");

    QTest::newRow("Line") << PlotType::Line << 0 << "lineThicknessEdit";
    QTest::newRow("Function") << PlotType::Function << 0 << "lineThicknessEdit";
    QTest::newRow("Column") << PlotType::Column << 1 << "columnOffsetEdit";
    QTest::newRow("Summary Column") << PlotType::SummaryColumn << 1 << "columnOffsetEdit";
    QTest::newRow("Floating Bar") << PlotType::FloatingBar << 1 << "columnOffsetEdit";
    QTest::newRow("Histogram") << PlotType::Histogram << 2 << "fixedNumberEdit";
    QTest::newRow("Pie") << PlotType::Pie << 3 << "";
    QTest::newRow("Polar") << PlotType::Polar << 4 << "referenceAngleEdit";
    QTest::newRow("Probability") << PlotType::Probability << 5 << "";
    QTest::newRow("XY Probability") << PlotType::XYProbability << 5 << "";
    QTest::newRow("Step") << PlotType::Step << 6 << "";
    QTest::newRow("Dot") << PlotType::Dot << 7 << "dotVarOffsetEdit";
}

void PlotOptionsTest::firstPageAndFocusByPlotType()
{
    QFETCH(int, plotType);
    QFETCH(int, page);
    QFETCH(QString, focus);
    PlotSettings s = resetOfType(plotType);
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    QCOMPARE(field<QListWidget>(&dialog, "plotGroupList")->currentRow(), page);
    QCOMPARE(field<QStackedWidget>(&dialog, "controlStack")->currentIndex(), page);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    if (!focus.isEmpty()) {
        // The dialog's own focusWidget() remembers which child was given the focus, so the check
        // does not depend on the window system making the window active.
        QWidget *f = dialog.focusWidget();
        QVERIFY(f);
        QCOMPARE(f->objectName(), focus);
    }
    // Every page stays reachable from the list.
    QListWidget *list = field<QListWidget>(&dialog, "plotGroupList");
    QCOMPARE(list->count(), 8);
    // The mirrored row always differs from the current one, because page and 7 - page cannot be
    // equal for a whole number: 0 goes to 7, 3 to 4. So the stack has to move.
    list->setCurrentRow(7 - page);
    QCOMPARE(field<QStackedWidget>(&dialog, "controlStack")->currentIndex(), 7 - page);
}

void PlotOptionsTest::oneGroupAlwaysSelected()
{
    PlotSettings s = resetOfType(PlotType::Pie);
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    QListWidget *list = field<QListWidget>(&dialog, "plotGroupList");
    // Clearing the selection must bring the current row back, here row 3 for a Pie plot.
    list->clearSelection();
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->row(list->selectedItems().first()), 3);
    // A row past the end is taken as the last page: with eight pages, 42 gives index 7.
    dialog.groupListChanged(42);
    QCOMPARE(field<QStackedWidget>(&dialog, "controlStack")->currentIndex(), 7);
}

// OK reports 1 for a plain change, 2 when the probability scale changed on a probability plot and
// 3 when the bin method changed on a histogram. The rows rely on the reset state: one click counts
// as a change only because the defaults have the other button of the pair checked.
void PlotOptionsTest::resultCodes_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");

    QTest::newRow("nothing changed") << PlotType::Line << "" << 1;
    QTest::newRow("probability change on a Probability plot") << PlotType::Probability << "linearProbButton" << 2;
    QTest::newRow("probability change on an XY Probability plot") << PlotType::XYProbability << "linearProbButton"
                                                                  << 2;
    // The same click on a type without a probability scale is an ordinary OK.
    QTest::newRow("probability change on a Scatter plot") << PlotType::Scatter << "linearProbButton" << 1;
    QTest::newRow("bin method change on a Histogram") << PlotType::Histogram << "binSizeButton" << 3;
    // Going from automatic to fixed count is not a change of method, so it stays at 1 even on a
    // histogram.
    QTest::newRow("bin count mode alone on a Histogram") << PlotType::Histogram << "fixedNumberButton" << 1;
    QTest::newRow("bin method change on a Column plot") << PlotType::Column << "binSizeButton" << 1;
}

void PlotOptionsTest::resultCodes()
{
    QFETCH(int, plotType);
    QFETCH(QString, button);
    QFETCH(int, code);
    PlotSettings s = resetOfType(plotType);
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    // An empty button name means OK without any change.
    if (!button.isEmpty())
        field<QAbstractButton>(&dialog, button.toLatin1().constData())->click();
    dialog.accept();
    QCOMPARE(result, code);
}

// Changed and changed back, the bin method still counts as changed.
void PlotOptionsTest::binMethodChangeStaysNoted()
{
    PlotSettings s = resetOfType(PlotType::Histogram);
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    field<QAbstractButton>(&dialog, "binSizeButton")->click();
    // Reads the pages into the working copy while the method is still by size, which is when the
    // change is noted. Without this call the two clicks would cancel out before accept() looked at
    // the buttons.
    dialog.collectOptions();
    QVERIFY(dialog.binMethodHasChanged());
    field<QAbstractButton>(&dialog, "numberOfBinsButton")->click();
    dialog.accept();
    QCOMPARE(result, 3);
    // Mask 0x30 covers the two method bits, 0x10 by number and 0x20 by size; the stored method is
    // back to by number although the result says changed.
    QCOMPARE(s.generalOptions.optionWord & 0x30, int(GeneralPlotOptions::BinsByNumber));
}

void PlotOptionsTest::histogramBitsOfOtherDialogsAreKept_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");

    // 0x02 from a plot script, 0x200 / 0x400 the reference value's place,
    // 0x800 wider X limits.
    QTest::newRow("untouched") << 0xA12 << "" << 0xA12;
    // 0x612 is 0x600 + 0x10 + 0x02. The method bit 0x10 gives way to 0x20 and the size-entered bit
    // 0x100 is added, while 0x600 and 0x02 stay: 0x722.
    QTest::newRow("to bin size") << 0x612 << "binSizeButton" << 0x722;
    // The way back: 0x20 and 0x100 go, 0x10 comes, and 0x800 and 0x02 stay, so 0x922 becomes
    // 0x812.
    QTest::newRow("bin size to number drops the size bit") << 0x922 << "numberOfBinsButton" << 0x812;
    // Bit 0x01 alone says fixed count, so this row sets it and the next one clears it without
    // touching the method.
    QTest::newRow("to fixed count") << 0x410 << "fixedNumberButton" << 0x411;
    QTest::newRow("to automatic count") << 0xC11 << "autoNumberButton" << 0xC10;
}

void PlotOptionsTest::histogramBitsOfOtherDialogsAreKept()
{
    QFETCH(int, stored);
    QFETCH(QString, button);
    QFETCH(int, expected);
    PlotSettings s = resetOfType(PlotType::Histogram);
    // Overwrites the default word before the dialog opens, so the buttons are filled from these
    // bits and the click starts from them.
    s.generalOptions.optionWord = stored;
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    if (!button.isEmpty())
        field<QAbstractButton>(&dialog, button.toLatin1().constData())->click();
    dialog.accept();
    // Hexadecimal text makes a failure show which bits were lost or added.
    QCOMPARE(QString::number(s.generalOptions.optionWord, 16), QString::number(expected, 16));
}

void PlotOptionsTest::cancelWritesNothing()
{
    PlotSettings s = resetOfType(PlotType::Histogram);
    const PlotSettings before = s;
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    // An edit and a button are both changed, so that a write from either kind of control would
    // show.
    type(&dialog, "lineThicknessEdit", QStringLiteral("300"));
    field<QAbstractButton>(&dialog, "binSizeButton")->click();
    dialog.reject();
    // Cancel has its own code, -1, which differs from the initial 0 and from the three codes that
    // OK gives.
    QCOMPARE(result, -1);
    QVERIFY(s == before);
}

// Defaults come from a freshly reset record, fields no page shows included;
// nothing reaches the settings before OK.
void PlotOptionsTest::defaultsResetEveryField()
{
    PlotSettings s = resetOfType(PlotType::Line);
    GeneralPlotOptions &g = s.generalOptions;
    g.lineThickness = 400;
    g.columnOffset = 55;
    g.dotShowMean = false;
    g.backgroundColor = 12;
    g.binSize = 7.5;
    g.functionText = QStringLiteral("sin(x)");
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    // The button refills the pages and the working copy; the settings still hold 400 until OK, as
    // checked further down.
    field<QPushButton>(&dialog, "defaultsButton")->click();
    QCOMPARE(field(&dialog, "lineThicknessEdit")->text(), QStringLiteral("100"));
    QCOMPARE(field(&dialog, "columnOffsetEdit")->text(), QStringLiteral("20"));
    QVERIFY(checked(&dialog, "dotShowMeanButton"));
    QCOMPARE(int(s.generalOptions.lineThickness), 400);
    dialog.accept();
    // The expected record is built by the same reset, so a field added later is covered as long as
    // its comparison operator includes it. The two literal checks at the end pin values that do
    // not depend on that operator.
    GeneralPlotOptions fresh;
    fresh.resetToDefaults();
    QVERIFY(s.generalOptions == fresh);
    QCOMPARE(int(s.generalOptions.backgroundColor), -1);
    QCOMPARE(s.generalOptions.functionText, QString());
}

void PlotOptionsTest::defaultsThenCancelLeavesTheSettings()
{
    PlotSettings s = resetOfType(PlotType::Line);
    s.generalOptions.lineThickness = 400;
    const PlotSettings before = s;
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    field<QPushButton>(&dialog, "defaultsButton")->click();
    // Even a full reset exists only in the dialog's working copy, so Cancel after Defaults has to
    // leave the thickness at 400.
    dialog.reject();
    QCOMPARE(result, -1);
    QVERIFY(s == before);
}

void PlotOptionsTest::withoutAPlotThereIsNoPreview()
{
    PlotSettings s = resetOfType(PlotType::Line);
    const PlotSettings before = s;
    int result = 0;
    // The null third argument stands for no plot; the dialog must still open and work, with only
    // its preview button disabled.
    PlotOptions dialog(&s, &result, nullptr);
    QVERIFY(!field<QPushButton>(&dialog, "previewButton")->isEnabled());
    type(&dialog, "lineThicknessEdit", QStringLiteral("300"));
    // Called directly, since a disabled button cannot be clicked. Without a plot the slot has to
    // return without marking a preview and without writing the typed 300 to the settings.
    dialog.doPreviewClicked();
    QVERIFY(!dialog.wasPreviewed());
    QVERIFY(s == before);
}

// The 100 x 100 preview: the step runs inside (20, 20)-(79, 79); its
// corners and middle lines tell the four styles apart.
void PlotOptionsTest::stepPreviewDrawsTheChosenStyle_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("style");
    QTest::addColumn<QVector<QPoint>>("ink");
    QTest::addColumn<QVector<QPoint>>("blank");

    // Probe points at the ends and middles of the step's area. The centre separates the start
    // styles, which leave it blank, from the midpoint styles, which cross it.
    const QPoint bottomRight(79, 79), topLeft(20, 20), midLeft(20, 50), midRight(79, 50);
    const QPoint midBottom(50, 79), midTop(50, 20), centre(50, 50);
    // Styles 0 and 1 follow opposite corners: the first passes the bottom right and the second the
    // top left, and each row demands that the other's corner is blank.
    QTest::newRow("horizontal start") << "horizontalStepButton" << 0 << QVector<QPoint>{bottomRight, QPoint(50, 79)}
                                      << QVector<QPoint>{topLeft, centre};
    QTest::newRow("vertical start") << "verticalStepButton" << 1 << QVector<QPoint>{topLeft, QPoint(20, 50)}
                                    << QVector<QPoint>{bottomRight, centre};
    // Styles 2 and 3 both cross the centre, so each row also probes the other's line: style 2 inks
    // the middle row and leaves the middle of the bottom blank, and style 3 inks the middle column
    // and leaves the left side blank.
    QTest::newRow("horizontal midpoint") << "horizMidStepButton" << 2 << QVector<QPoint>{midLeft, centre, midRight}
                                         << QVector<QPoint>{topLeft, bottomRight, midBottom};
    QTest::newRow("vertical midpoint") << "verticalMidStepButton" << 3 << QVector<QPoint>{midBottom, centre, midTop}
                                       << QVector<QPoint>{topLeft, bottomRight, midLeft};
}

void PlotOptionsTest::stepPreviewDrawsTheChosenStyle()
{
    QFETCH(QString, button);
    QFETCH(int, style);
    QFETCH(QVector<QPoint>, ink);
    QFETCH(QVector<QPoint>, blank);
    PlotSettings s = resetOfType(PlotType::Step);
    // Opens on a different style than the one to be clicked, 1 for style 0 and 0 for the others; a
    // click on a button already checked would prove nothing.
    s.generalOptions.stepType = style == 0 ? 1 : 0;
    int result = 0;
    PlotOptions dialog(&s, &result, nullptr);
    field<QAbstractButton>(&dialog, button.toLatin1().constData())->click();
    auto *preview = field<StepPlotStyle>(&dialog, "stepDisplayWidget");
    QCOMPARE(preview->stepStyle(), style);
    // The probe coordinates hold only for this size, so it is checked before the image is taken.
    QCOMPARE(preview->size(), QSize(100, 100));
    const QImage image = preview->grab().toImage();
    // Around each probe a 3 x 3 patch: the 2-pixel pen may fall either side.
    for (const QPoint &p : ink)
        QVERIFY2(darkPixels(image, QRect(p - QPoint(1, 1), QSize(3, 3))) > 0,
                 qPrintable(QStringLiteral("no ink at %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint &p : blank)
        QVERIFY2(darkPixels(image, QRect(p - QPoint(1, 1), QSize(3, 3))) == 0,
                 qPrintable(QStringLiteral("ink at %1,%2").arg(p.x()).arg(p.y())));
    // The dotted frame one pixel in: some of its dots, not all.
    const int frame = darkPixels(image, QRect(1, 1, 98, 1));
    QVERIFY(frame > 10 && frame < 98);
    dialog.accept();
    QCOMPARE(int(s.generalOptions.stepType), style);
}

// Supplies the entry point that runs the test class; the moc output follows because the Q_OBJECT
// class is defined in this source file.
ZP_CORE_TEST_MAIN(PlotOptionsTest)
#include "tst_PlotOptions.moc"
