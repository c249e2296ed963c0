// Variable Settings, driven through its object names with the real style
// pickers on a real plot whose data window the fake shell registers.
#include "core/DialogGeometry.h"
#include "core/WindowBase.h"
#include "dialogs/VariableSettingsDialog.h"
#include "fit/GeneralFitTable.h"
#include "plot/Plot.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "plotwindow/pickers/ColorCombo.h"
#include "plotwindow/pickers/LineStyleCombo.h"
#include "plotwindow/pickers/LineWidthCombo.h"
#include "plotwindow/pickers/MarkerSizeCombo.h"
#include "plotwindow/pickers/MarkerTypeCombo.h"
#include "plotwindow/pickers/ShowMarkersCombo.h"
#include "plotwindow/pickers/VariablePatternCombo.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/DialogField.h"
#include "support/FakeAppShell.h"
#include "support/ModalDialogDriver.h"
#include "support/RecordingPromptService.h"
#include "support/StylePopupRecorder.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDataStream>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>

#include <memory>

namespace {

// The id ties the two sides together: init() registers the data window under it and makePlot()
// writes it into the plot's selection, so the dialog can find the column names.
constexpr int SheetId = 21;

QListWidget *list(QWidget *dialog)
{
    return field<QListWidget>(dialog, "variableList");
}

QStringList rowTexts(QWidget *dialog)
{
    QStringList texts;
    for (int r = 0; r < list(dialog)->count(); ++r)
        texts << list(dialog)->item(r)->text();
    return texts;
}

// Makes the given rows the entire selection, dropping what was selected before. Each row must
// exist in the list, because the item is used unchecked.
void selectRows(QWidget *dialog, std::initializer_list<int> rows)
{
    QListWidget *l = list(dialog);
    l->clearSelection();
    for (int r : rows)
        l->item(r)->setSelected(true);
}

// Streams the settings as a document would store them, so two records compare by everything the
// stream operator writes and a test need not name single fields.
QByteArray bytesOf(const PlotSettings &s)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out << s;
    return bytes;
}

// Picks a colour cell of a colour combo's pop-up.
void chooseColor(QWidget *dialog, const char *name, int cell)
{
    StylePopupRecorder recorder;
    recorder.choose = [&](QMenu &, StylePopupWidget *popup) {
        QVERIFY(popup);
        StylePopupRecorder::chooseCell(popup, cell);
    };
    field<ColorCombo>(dialog, name)->showPopup();
    // If no pop-up had run, the choice would never have been made and the test would go on with
    // the old colour; the count catches that here.
    QCOMPARE(recorder.runs.size(), 1);
}

// The controls that show and edit values of the selected variables. The two link boxes, Defaults
// and Preview are left out on purpose, because they work without a selection.
const char *const kValueControls[] = {
    "markerCombo",       "sizeCombo",         "numMarkersCombo", "fillPatternCombo", "lineStyleCombo",
    "lineWidthCombo",    "lineColorCombo",    "fillColorCombo",  "fitLineStyleCombo", "fitLineWidthCombo",
    "fitLineColorCombo", "xDropStyleCombo",   "xDropWidthCombo", "xDropColorCombo",  "yDropStyleCombo",
    "yDropWidthCombo",   "yDropColorCombo"};

} // namespace

// Each test builds a plot with makePlot() and opens the dialog on its settings. The dialog edits a
// copy, seen through workingSettings(); the plot gets it on Preview or OK, and the int passed by
// pointer receives the answer.
class VariableSettingsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsNamedAfterThePlottedColumns_data();
    void rowsNamedAfterThePlottedColumns();
    void aGoneWindowLeavesTheNumbers();
    void damagedSelectionNamesNoMoreThanTheRows();
    void initialVariableClamped_data();
    void initialVariableClamped();
    void differingSizesShowNothingUntilChosen();
    void noSelectionDisablesOnlyTheValues();
    void showMarkersFollowTheType_data();
    void showMarkersFollowTheType();
    void dropLineStylesFollowTheType_data();
    void dropLineStylesFollowTheType();
    void fitLinkCopiesEveryLineColor();
    void dropLinkCopiesEveryLineColor();
    void defaultsResetEveryVariableAndCancelKeepsThePlot();
    void previewOkAndCancel_data();
    void previewOkAndCancel();
    void withoutAPlotNothingPreviews();
    void fewerVariablesThanRows();
    void wheelChangesNothing();
    void geometryKeptOnOk();

private:
    // A plot of the type drawing columns of the sheet by their indexes.
    std::unique_ptr<Plot> makePlot(int type, const QVector<int> &columns);

    // Declared before the fixture, so that the data window is also destroyed first if cleanup()
    // has not run.
    std::unique_ptr<FakeAppShell> m_shell;
    std::unique_ptr<DataWindowFixture> m_sheet;
};

void VariableSettingsDialogTest::init()
{
    // The prompt service is shared by all tests, so message numbers of an earlier test must go
    // before a test checks which ones appeared.
    RecordingPromptService::installed()->clear();
    DialogGeometry::clear();
    m_shell = std::make_unique<FakeAppShell>();
    m_sheet = std::make_unique<DataWindowFixture>(4, 5);
    m_sheet->window->dataWindowId = SheetId;
    // These names are what the dialog's rows are expected to show; their order gives the column
    // indexes used in the tests, from Time at 0 to Gamma at 3.
    const char *const names[] = {"Time", "Alpha", "Beta", "Gamma"};
    for (int c = 0; c < 4; ++c)
        m_sheet->window->worksheet()->column(c)->info.name = QLatin1String(names[c]);
    // Registered under the same id as the window carries, so that a plot selection naming SheetId
    // leads to this sheet.
    m_shell->add(WindowKind::Data, SheetId, m_sheet->window);
}

void VariableSettingsDialogTest::cleanup()
{
    // Taken down in the reverse order of init(): the window goes before the shell it is registered
    // with.
    m_sheet.reset();
    m_shell.reset();
    DialogGeometry::clear();
}

// The columns go into one selection entry in the order given, which matters for types whose first
// column is X. An empty list adds no entry at all, leaving the selection for the test to fill.
std::unique_ptr<Plot> VariableSettingsDialogTest::makePlot(int type, const QVector<int> &columns)
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), type, nullptr);
    plot->settings.setPlotType(type);
    if (!columns.isEmpty()) {
        plot->dataSelection.appendEntry(SheetId);
        for (int c : columns)
            plot->dataSelection.entries[0].appendColumn(c);
    }
    return plot;
}

void VariableSettingsDialogTest::rowsNamedAfterThePlottedColumns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("columns");
    QTest::addColumn<QStringList>("named");

    // Which columns count as variables depends on the type. A line plot takes its first column as
    // X, so the names begin with Alpha; box and histogram name each column from the first on; a
    // pie names none.
    QTest::newRow("Line: X then two Y") << PlotType::Line << QVector<int>{0, 1, 2} << QStringList{"Alpha", "Beta"};
    QTest::newRow("Box: every column") << PlotType::Box << QVector<int>{0, 1, 2, 3}
                                       << QStringList{"Time", "Alpha", "Beta", "Gamma"};
    QTest::newRow("Histogram: the first column too") << PlotType::Histogram << QVector<int>{1, 3}
                                                     << QStringList{"Alpha", "Gamma"};
    QTest::newRow("Pie: none") << PlotType::Pie << QVector<int>{0, 1, 2} << QStringList();
}

void VariableSettingsDialogTest::rowsNamedAfterThePlottedColumns()
{
    QFETCH(int, type);
    QFETCH(QVector<int>, columns);
    QFETCH(QStringList, named);
    const std::unique_ptr<Plot> plot = makePlot(type, columns);
    int result = 0;
    VariableSettingsDialog dialog(&plot->settings, &result, 0, plot.get());
    const QStringList rows = rowTexts(&dialog);
    // The list has 99 rows whatever the plot draws; names only replace the text of the leading
    // ones.
    QCOMPARE(rows.size(), 99);
    QCOMPARE(rows.mid(0, named.size()), named);
    // Rows count from 0 and labels from 1, so with two names the first numbered row is row 2 and
    // reads "Variable #3".
    for (int r = named.size(); r < 99; ++r)
        QCOMPARE(rows.at(r), QStringLiteral("Variable #%1").arg(r + 1));
    QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());
}

// A column beyond the window's end empties the selection with message 130;
// a window gone, with 131.
void VariableSettingsDialogTest::aGoneWindowLeavesTheNumbers()
{
    // The order matters, because the window is not registered again once the second round has
    // removed it.
    for (const bool windowGone : {false, true}) {
        RecordingPromptService::installed()->clear();
        // The sheet has columns 0 to 3, so 7 lies beyond its end. It stays in the second round
        // too, where only the message about the window may appear.
        const std::unique_ptr<Plot> plot = makePlot(PlotType::Line, {0, 1, 7});
        if (windowGone)
            m_shell->remove(WindowKind::Data, SheetId);
        int result = 0;
        VariableSettingsDialog dialog(&plot->settings, &result, 0, plot.get());
        QCOMPARE(rowTexts(&dialog).first(), QStringLiteral("Variable #1"));
        // The selection is emptied in the plot itself while the dialog is being built, without
        // waiting for OK.
        QVERIFY(plot->dataSelection.isEmpty());
        QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{windowGone ? 131 : 130});
    }
}

// A document's selection may claim more columns than an entry holds and
// fill all 40 entries: the names stop at the last row and at each entry's
// 100 slots.
void VariableSettingsDialogTest::damagedSelectionNamesNoMoreThanTheRows()
{
    const std::unique_ptr<Plot> plot = makePlot(PlotType::Box, {});
    // Fills every entry the selection can hold. Entry e refers to column e % 4 throughout, so the
    // names show which entry a row came from: Time for entry 0, Alpha for entry 1.
    for (int e = 0; e < PlotDataSelection::MaxEntries; ++e) {
        QVERIFY(plot->dataSelection.appendEntry(SheetId));
        PlotDataSelectionEntry &entry = plot->dataSelection.entries[e];
        // Entry 0 claims 50 columns, within its slots, so that entry 1 starts at row 50. The
        // others claim 3000, far more than an entry holds.
        entry.columnCount = e == 0 ? 50 : 3000;
        entry.columns.fill(qint16(e % 4));
    }
    // A full selection refuses another entry and says so by returning false.
    QVERIFY(!plot->dataSelection.appendEntry(SheetId));
    // A negative column gives no name but still takes up its row, so row 0 keeps its number.
    plot->dataSelection.entries[0].columns[0] = -3;
    int result = 0;
    VariableSettingsDialog dialog(&plot->settings, &result, 0, plot.get());
    const QStringList rows = rowTexts(&dialog);
    QCOMPARE(rows.size(), 99);
    QCOMPARE(rows.first(), QStringLiteral("Variable #1"));
    // Entry 0 covers rows 0 to 49, and its bad first slot leaves 49 times Time. Entry 1 fills rows
    // 50 to 98, which is 49 times Alpha, and the remaining entries find no row left.
    QCOMPARE(rows.count(QStringLiteral("Time")), 49);
    QCOMPARE(rows.count(QStringLiteral("Alpha")), 49);
    QCOMPARE(rows.at(49), QStringLiteral("Time"));
    QCOMPARE(rows.at(50), QStringLiteral("Alpha"));
}

void VariableSettingsDialogTest::initialVariableClamped_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("row");
    // The starting variable counts from 0, so 150 is held at the last row, 98, and -5 at row 0.
    QTest::newRow("150") << 150 << 98;
    QTest::newRow("-5") << -5 << 0;
    QTest::newRow("7") << 7 << 7;
}

void VariableSettingsDialogTest::initialVariableClamped()
{
    QFETCH(int, initial);
    QFETCH(int, row);
    const std::unique_ptr<Plot> plot = makePlot(PlotType::Line, {0, 1});
    int result = 0;
    VariableSettingsDialog dialog(&plot->settings, &result, initial, plot.get());
    QCOMPARE(list(&dialog)->currentRow(), row);
    QCOMPARE(list(&dialog)->selectedItems().size(), 1);
    QVERIFY(list(&dialog)->item(row)->isSelected());
    // The controls must be filled from the clamped row, not just the list positioned on it.
    QCOMPARE(field<MarkerTypeCombo>(&dialog, "markerCombo")->markerValue(),
             int(plot->settings.variables.at(row).style.markerType));
}

void VariableSettingsDialogTest::differingSizesShowNothingUntilChosen()
{
    const std::unique_ptr<Plot> plot = makePlot(PlotType::Line, {0, 1, 2});
    plot->settings.variables[0].style.markerSize = 6;
    plot->settings.variables[1].style.markerSize = 18;
    int result = 0;
    VariableSettingsDialog dialog(&plot->settings, &result, 0, plot.get());
    dialog.show();
    auto *size = field<MarkerSizeCombo>(&dialog, "sizeCombo");
    QCOMPARE(size->currentSize(), 6);
    // Sizes 6 and 18 have no common value, so the combo shows -1. It stays enabled, unlike with an
    // empty selection, because a choice still applies to both rows.
    selectRows(&dialog, {0, 1});
    QCOMPARE(size->currentSize(), -1);
    QVERIFY(size->isEnabled());

    StylePopupRecorder recorder;
    recorder.choose = [](QMenu &menu, StylePopupWidget *) { StylePopupRecorder::chooseEntry(menu, "12"); };
    size->showPopup();
    QCOMPARE(dialog.workingSettings().variables.at(0).style.markerSize, qint16(12));
    QCOMPARE(dialog.workingSettings().variables.at(1).style.markerSize, qint16(12));
    // Variable 2 was not selected, so the choice must pass it by.
    QCOMPARE(dialog.workingSettings().variables.at(2).style.markerSize, plot->settings.variables.at(2).style.markerSize);
    // Nothing reaches the plot before OK.
    QCOMPARE(plot->settings.variables.at(0).style.markerSize, qint16(6));
}

void VariableSettingsDialogTest::noSelectionDisablesOnlyTheValues()
{
    const std::unique_ptr<Plot> plot = makePlot(PlotType::Line, {0, 1});
    int result = 0;
    VariableSettingsDialog dialog(&plot->settings, &result, 0, plot.get());
    list(&dialog)->clearSelection();
    for (const char *name : kValueControls)
        QVERIFY2(!field<QWidget>(&dialog, name)->isEnabled(), name);
    // Disabled controls are also blank: -1 in each, not the value of the variable selected last.
    QCOMPARE(field<ColorCombo>(&dialog, "lineColorCombo")->currentColor(), -1);
    QCOMPARE(field<MarkerSizeCombo>(&dialog, "sizeCombo")->currentSize(), -1);
    QCOMPARE(field<ShowMarkersCombo>(&dialog, "numMarkersCombo")->currentItem(), -1);
    // Links and Defaults act on every variable, and Preview and OK on the whole record, so none of
    // them needs a selected row.
    for (const char *name : {"linkFitToVarColorCheck", "linkDropToVarColorCheck", "defaultsButton", "previewButton"})
        QVERIFY2(field<QWidget>(&dialog, name)->isEnabled(), name);
    QVERIFY(field<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
}

void VariableSettingsDialogTest::showMarkersFollowTheType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");      // of variable 1
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("noneOrAllOnly");
    // Items: 0 None, 1 All, 2 Fixed #, 3 % of Data, 4 Every Nth.
    QTest::newRow("Scatter shows All") << PlotType::Scatter << 4 << false << 1 << false;
    QTest::newRow("Bubble shows All") << PlotType::Bubble << 0 << false << 1 << false;
    QTest::newRow("High/Low, not all: None") << PlotType::HighLow << 4 << true << 0 << true;
    QTest::newRow("High/Low, all") << PlotType::HighLow << 2 << true << 1 << true;
    QTest::newRow("Box shows the mode") << PlotType::Box << 3 << false << 3 << false;
    QTest::newRow("Line edits the mode") << PlotType::Line << 4 << true << 4 << false;
}

void VariableSettingsDialogTest::showMarkersFollowTheType()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(bool, enabled);
    QFETCH(int, item);
    QFETCH(bool, noneOrAllOnly);
    const std::unique_ptr<Plot> plot = makePlot(type, {0, 1, 2});
    // Set on variable 1, the row the dialog is opened on below, so the combo shows this mode.
    plot->settings.variables[1].style.markerMode = qint16(mode);
    int result = 0;
    VariableSettingsDialog dialog(&plot->settings, &result, 1, plot.get());
    auto *combo = field<ShowMarkersCombo>(&dialog, "numMarkersCombo");
    QCOMPARE(combo->isEnabled(), enabled);
    QCOMPARE(combo->currentItem(), item);
    QCOMPARE(combo->numbersLocked(), noneOrAllOnly);
    // Only a combo limited to None and All has a shortened menu to look at.
    if (!noneOrAllOnly)
        return;
    // No choice is set, so this recorder serves only to read the entries of the opened menu.
    StylePopupRecorder recorder;
    combo->showPopup();
    QCOMPARE(recorder.runs.size(), 1);
    QCOMPARE(recorder.runs.first().entries, (QStringList{"None", "All"}));
}

void VariableSettingsDialogTest::dropLineStylesFollowTheType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("xStyle");
    QTest::addColumn<bool>("yStyle");
    // Column and bar plots offer a style only for the Y drop lines, Pie and Box for neither
    // direction, and Line and Bubble for both.
    QTest::newRow("Column") << PlotType::Column << false << true;
    QTest::newRow("Horizontal Bar") << PlotType::HorizontalBar << false << true;
    QTest::newRow("Line") << PlotType::Line << true << true;
    QTest::newRow("Bubble") << PlotType::Bubble << true << true;
    QTest::newRow("Pie") << PlotType::Pie << false << false;
    QTest::newRow("Box") << PlotType::Box << false << false;
}

void VariableSettingsDialogTest::dropLineStylesFollowTheType()
{
    QFETCH(int, type);
    QFETCH(bool, xStyle);
    QFETCH(bool, yStyle);
    const std::unique_ptr<Plot> plot = makePlot(type, {0, 1});
    int result = 0;
    VariableSettingsDialog dialog(&plot->settings, &result, 0, plot.get());
    QCOMPARE(field<QWidget>(&dialog, "xDropStyleCombo")->isEnabled(), xStyle);
    QCOMPARE(field<QWidget>(&dialog, "yDropStyleCombo")->isEnabled(), yStyle);
    // A style that does not apply to the type is shown blank as well as disabled.
    QCOMPARE(field<LineStyleCombo>(&dialog, "xDropStyleCombo")->currentIndex() >= 0, xStyle);
    // Only the style depends on the type; widths and colours stay editable for all of them.
    for (const char *name : {"xDropWidthCombo", "xDropColorCombo", "yDropWidthCombo", "yDropColorCombo"})
        QVERIFY2(field<QWidget>(&dialog, name)->isEnabled(), name);
}

void VariableSettingsDialogTest::fitLinkCopiesEveryLineColor()
{
    const std::unique_ptr<Plot> plot = makePlot(PlotType::Line, {0, 1, 2});
    // Gives every fit colours of its own, so that the copy made by the link can be seen in each
    // variable.
    for (VariableSettings &v : plot->settings.variables) {
        v.fitStyle.lineColor = 3;
        v.fitStyle.fillColor = 4;
    }
    int result = 0;
    VariableSettingsDialog dialog(&plot->settings, &result, 0, plot.get());
    dialog.show();
    auto *link = field<QCheckBox>(&dialog, "linkFitToVarColorCheck");
    auto *fitColor = field<ColorCombo>(&dialog, "fitLineColorCombo");
    QVERIFY(fitColor->isEnabled());
    // click() is used because it emits clicked() as a user's press does, while setChecked() does
    // not.
    link->click();
    QVERIFY(dialog.workingSettings().fitLineColorLinked);
    const QVector<VariableSettings> &vars = dialog.workingSettings().variables;
    // The link reaches all 99 variables, not just the selected row, and copies the fill colour
    // along with the line colour.
    for (int i = 0; i < 99; ++i) {
        QCOMPARE(vars.at(i).fitStyle.lineColor, vars.at(i).style.lineColor);
        QCOMPARE(vars.at(i).fitStyle.fillColor, vars.at(i).style.fillColor);
    }
    // While linked, the fit colour follows the variable, so its combo is disabled and blank.
    QVERIFY(!fitColor->isEnabled());
    QCOMPARE(fitColor->currentColor(), -1);

    // Later colours of the selected variable follow into the fit.
    chooseColor(&dialog, "lineColorCombo", 30);
    const qint16 line = dialog.workingSettings().variables.at(0).style.lineColor;
    QCOMPARE(int(line), field<ColorCombo>(&dialog, "lineColorCombo")->currentColor());
    QCOMPARE(dialog.workingSettings().variables.at(0).fitStyle.lineColor, line);
    chooseColor(&dialog, "fillColorCombo", 40);
    const qint16 fill = dialog.workingSettings().variables.at(0).style.fillColor;
    QCOMPARE(dialog.workingSettings().variables.at(0).fitStyle.fillColor, fill);
    // The drop lines are not linked.
    QCOMPARE(dialog.workingSettings().variables.at(0).xDropColor, plot->settings.variables.at(0).xDropColor);

    // Unlinking keeps the copied colours; the fits do not go back to 3 and 4. The combo is enabled
    // again and shows the colour it now holds.
    link->click();
    QVERIFY(!dialog.workingSettings().fitLineColorLinked);
    QCOMPARE(dialog.workingSettings().variables.at(0).fitStyle.lineColor, line);
    QCOMPARE(dialog.workingSettings().variables.at(5).fitStyle.lineColor, vars.at(5).style.lineColor);
    QVERIFY(fitColor->isEnabled());
    QCOMPARE(fitColor->currentColor(), int(line));
    chooseColor(&dialog, "lineColorCombo", 12);
    // Shows that the new choice took effect; only then does the unchanged fit colour below prove
    // that the link is off.
    QVERIFY(dialog.workingSettings().variables.at(0).style.lineColor != line);
    QCOMPARE(dialog.workingSettings().variables.at(0).fitStyle.lineColor, line);
}

void VariableSettingsDialogTest::dropLinkCopiesEveryLineColor()
{
    const std::unique_ptr<Plot> plot = makePlot(PlotType::Line, {0, 1, 2});
    // X and Y start with different colours, so both can be seen to change.
    for (VariableSettings &v : plot->settings.variables) {
        v.xDropColor = 3;
        v.yDropColor = 4;
    }
    int result = 0;
    VariableSettingsDialog dialog(&plot->settings, &result, 0, plot.get());
    dialog.show();
    field<QCheckBox>(&dialog, "linkDropToVarColorCheck")->click();
    // Both drop colours take the line colour, none the fill colour, and the fit colours stay as
    // they were because the two links are independent.
    for (int i = 0; i < 99; ++i) {
        const VariableSettings &v = dialog.workingSettings().variables.at(i);
        QCOMPARE(v.xDropColor, v.style.lineColor);
        QCOMPARE(v.yDropColor, v.style.lineColor);
        QCOMPARE(v.fitStyle.lineColor, plot->settings.variables.at(i).fitStyle.lineColor);
    }
    QVERIFY(!field<QWidget>(&dialog, "xDropColorCombo")->isEnabled());
    QVERIFY(!field<QWidget>(&dialog, "yDropColorCombo")->isEnabled());
    // With the link on, a new line colour reaches both drop lines of the selected variable at
    // once.
    chooseColor(&dialog, "lineColorCombo", 30);
    const VariableSettings &first = dialog.workingSettings().variables.at(0);
    QCOMPARE(first.xDropColor, first.style.lineColor);
    QCOMPARE(first.yDropColor, first.style.lineColor);
}

void VariableSettingsDialogTest::defaultsResetEveryVariableAndCancelKeepsThePlot()
{
    const std::unique_ptr<Plot> plot = makePlot(PlotType::Line, {0, 1, 2});
    // Defaults takes the marker size from the plot's general options, so an unusual 17 shows that
    // the setting is really read.
    plot->settings.generalOptions.defaultMarkerSize = 17;
    for (VariableSettings &v : plot->settings.variables) {
        v.style.markerType = 5;
        v.style.lineWidth = 7;
        v.yDropStyle = 2;
        v.fitStyle.lineColor = 9;
    }
    plot->settings.fitLineColorLinked = true;
    plot->settings.dropLineColorLinked = true;
    // Taken after all the changes above, as the state that both Defaults and Cancel must leave in
    // the plot.
    const QByteArray before = bytesOf(plot->settings);
    int result = 0;
    VariableSettingsDialog dialog(&plot->settings, &result, 0, plot.get());
    dialog.show();
    QVERIFY(field<QCheckBox>(&dialog, "linkFitToVarColorCheck")->isChecked());
    field<QPushButton>(&dialog, "defaultsButton")->click();

    QVector<VariableSettings> expected;
    // The expected record comes from the shared reset function, which fills the empty vector, so
    // the test follows any change in the defaults themselves.
    resetVariableDefaults(expected, 17);
    QCOMPARE(dialog.workingSettings().variables.size(), 99);
    QVERIFY(dialog.workingSettings().variables == expected);
    // Defaults also takes off both links, in the record and in the boxes, and so the fit colour
    // can be edited again.
    QVERIFY(!dialog.workingSettings().fitLineColorLinked);
    QVERIFY(!dialog.workingSettings().dropLineColorLinked);
    QVERIFY(!field<QCheckBox>(&dialog, "linkFitToVarColorCheck")->isChecked());
    QVERIFY(!field<QCheckBox>(&dialog, "linkDropToVarColorCheck")->isChecked());
    QVERIFY(field<QWidget>(&dialog, "fitLineColorCombo")->isEnabled());
    QCOMPARE(field<LineWidthCombo>(&dialog, "lineWidthCombo")->currentIndex(), 0);
    QCOMPARE(bytesOf(plot->settings), before);

    pressStandardButton(&dialog, QDialogButtonBox::Cancel);
    // The answer started at 0, so the dialog itself wrote -1 for a Cancel without a preview.
    QCOMPARE(result, -1);
    QCOMPARE(bytesOf(plot->settings), before);
}

void VariableSettingsDialogTest::previewOkAndCancel_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("rebuilds");
    // Cancel answers -1 only if no preview took place. After a preview it answers 2, as OK does,
    // although the plot's settings go back. Only Preview asks for a rebuild; neither OK nor Cancel
    // adds one.
    QTest::newRow("Preview, Cancel") << true << false << 2 << 1;
    QTest::newRow("Preview, OK") << true << true << 2 << 1;
    QTest::newRow("OK") << false << true << 2 << 0;
    QTest::newRow("Cancel") << false << false << -1 << 0;
}

void VariableSettingsDialogTest::previewOkAndCancel()
{
    QFETCH(bool, preview);
    QFETCH(bool, ok);
    QFETCH(int, result);
    QFETCH(int, rebuilds);
    const std::unique_ptr<Plot> plot = makePlot(PlotType::Line, {0, 1, 2});
    // Holds the state before any preview, which is what Cancel has to bring back.
    const QByteArray before = bytesOf(plot->settings);
    // Counts the rebuilds the plot is asked for and keeps their argument for the check after
    // Preview.
    QSignalSpy rebuild(plot.get(), &Plot::rebuildThePlot);
    int answer = 0;
    VariableSettingsDialog dialog(&plot->settings, &answer, 1, plot.get());
    dialog.show();
    chooseColor(&dialog, "lineColorCombo", 30);
    const qint16 chosen = dialog.workingSettings().variables.at(1).style.lineColor;
    // The chosen colour must be new, or its arrival in the plot after Preview could not be told
    // from no change.
    QVERIFY(chosen != plot->settings.variables.at(1).style.lineColor);
    if (preview) {
        field<QPushButton>(&dialog, "previewButton")->click();
        QCOMPARE(plot->settings.variables.at(1).style.lineColor, chosen);
        QCOMPARE(rebuild.count(), 1);
        QCOMPARE(rebuild.first().at(0).toInt(), 2);
        // Edits after the preview stay in the dialog.
        field<QListWidget>(&dialog, "variableList")->setCurrentRow(2);
        chooseColor(&dialog, "lineColorCombo", 31);
        QVERIFY(plot->settings.variables.at(2).style.lineColor
                != dialog.workingSettings().variables.at(2).style.lineColor);
    }
    pressStandardButton(&dialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    QCOMPARE(answer, result);
    QCOMPARE(dialog.result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
    // Counted after the dialog has closed, so a rebuild sent by OK or Cancel would be noticed.
    QCOMPARE(rebuild.count(), rebuilds);
    // OK also hands over the edits made after the preview. Cancel undoes even what the preview had
    // written, down to the same bytes.
    if (ok)
        QCOMPARE(bytesOf(plot->settings), bytesOf(dialog.workingSettings()));
    else
        QCOMPARE(bytesOf(plot->settings), before);
}

// The dialog can also edit settings that belong to no plot. Preview is then disabled, while OK
// still writes to the settings and answers 2.
void VariableSettingsDialogTest::withoutAPlotNothingPreviews()
{
    PlotSettings defaults;
    defaults.setPlotType(PlotType::None);
    int result = 0;
    // With no plot to supply one, the palette is passed in; the single red entry makes it
    // recognisable in the combo.
    QVector<QColor> palette(72, Qt::black);
    palette[30] = Qt::red;
    VariableSettingsDialog dialog(&defaults, &result, 3, nullptr, nullptr, palette);
    QVERIFY(!field<QPushButton>(&dialog, "previewButton")->isEnabled());
    // Without a plot there are no columns to name a row after, so the starting row 3 carries its
    // number.
    QCOMPARE(rowTexts(&dialog).at(3), QStringLiteral("Variable #4"));
    QCOMPARE(field<ColorCombo>(&dialog, "fillColorCombo")->colorPalette(), palette);
    QCOMPARE(field<ColorCombo>(&dialog, "fillColorCombo")->paletteTitle(), QStringLiteral("Fill Color"));
    QCOMPARE(field<ColorCombo>(&dialog, "fitLineColorCombo")->paletteTitle(), QStringLiteral("Curve Fit Color"));
    QCOMPARE(field<ColorCombo>(&dialog, "yDropColorCombo")->paletteTitle(), QStringLiteral("Line Color"));
    // Called directly, since the disabled button would not pass a click on; it must cope with
    // having no plot.
    dialog.doPreviewClicked();
    field<QCheckBox>(&dialog, "linkDropToVarColorCheck")->click();
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    QCOMPARE(result, 2);
    QVERIFY(defaults.dropLineColorLinked);
}

// A damaged document may hold fewer variables than the 99 rows: the rows
// beyond stand for nothing, and the link copies stay inside the record.
void VariableSettingsDialogTest::fewerVariablesThanRows()
{
    const std::unique_ptr<Plot> plot = makePlot(PlotType::Line, {0, 1});
    plot->settings.variables.resize(5);
    int result = 0;
    // Row 40 exists in the list but has no variable behind it, so the value controls start
    // disabled.
    VariableSettingsDialog dialog(&plot->settings, &result, 40, plot.get());
    dialog.show();
    QVERIFY(!field<QWidget>(&dialog, "markerCombo")->isEnabled());
    // Rows 3 and 4 have variables and row 60 has none. The two real ones are enough to enable the
    // controls, and edits skip the third.
    selectRows(&dialog, {3, 4, 60});
    QVERIFY(field<QWidget>(&dialog, "markerCombo")->isEnabled());
    chooseColor(&dialog, "lineColorCombo", 30);
    field<QCheckBox>(&dialog, "linkFitToVarColorCheck")->click();
    field<QCheckBox>(&dialog, "linkDropToVarColorCheck")->click();
    // Neither the edit nor the links extend the record to the number of rows, and OK hands back
    // the same five variables.
    QCOMPARE(dialog.workingSettings().variables.size(), 5);
    QCOMPARE(dialog.workingSettings().variables.at(4).fitStyle.lineColor,
             dialog.workingSettings().variables.at(4).style.lineColor);
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    QCOMPARE(plot->settings.variables.size(), 5);
}

void VariableSettingsDialogTest::wheelChangesNothing()
{
    const std::unique_ptr<Plot> plot = makePlot(PlotType::Line, {0, 1});
    int result = 0;
    VariableSettingsDialog dialog(&plot->settings, &result, 0, plot.get());
    dialog.show();
    // Taken from the working copy, where a wheel step would show up before anything reaches the
    // plot.
    const QByteArray before = bytesOf(dialog.workingSettings());
    for (const char *name : {"lineWidthCombo", "lineStyleCombo", "fillPatternCombo", "markerCombo"}) {
        auto *combo = field<QComboBox>(&dialog, name);
        const int index = combo->currentIndex();
        // One notch downwards, which a plain QComboBox takes as a step to its next entry.
        QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
        QCOMPARE(combo->currentIndex(), index);
    }
    QCOMPARE(bytesOf(dialog.workingSettings()), before);
}

void VariableSettingsDialogTest::geometryKeptOnOk()
{
    const std::unique_ptr<Plot> plot = makePlot(PlotType::Line, {0, 1});
    int result = 0;
    // The helper gets a factory because it needs a new dialog for each opening, plus the two ways
    // of closing it. The plot and the result are captured by reference and outlive them all.
    checkGeometryKeptOnAccept<VariableSettingsDialog>(
        [&] { return std::make_unique<VariableSettingsDialog>(&plot->settings, &result, 0, plot.get()); },
        [](VariableSettingsDialog *d) { d->accept(); }, [](VariableSettingsDialog *d) { d->reject(); });
}

// The moc output is included after this line because the Q_OBJECT class is defined in a source
// file and not in a header.
ZP_CORE_TEST_MAIN(VariableSettingsDialogTest)
#include "tst_VariableSettingsDialog.moc"
