// The error bar dialogs driven as a user drives them: the variable table of
// a plot over a live data window, its check cells, Deselect, OK and Cancel,
// and the settings of one bar with its linked parts.
#include "core/DialogGeometry.h"
#include "core/PlotTypeCodes.h"
#include "core/WindowBase.h"
#include "data/AbstractDataColumn.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/ErrorBarVariableDialog.h"
#include "dialogs/ErrorSettingsDialog.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plotwindow/pickers/ColorCombo.h"
#include "plotwindow/pickers/ErrorBarCombo.h"
#include "plotwindow/pickers/LineWidthCombo.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDataStream>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWheelEvent>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr int GoneWindowId = 9999;

QByteArray bytesOf(const QVector<EBar> &bars)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    for (const EBar &e : bars)
        out << e;
    return b;
}

// A plot over one data window of columns A, B, C, ...
struct PlotRig
{
    explicit PlotRig(int type, int columns = 3) : data(columns, 6), plot(PlotSettings(), GeneralFitTable(), type, nullptr)
    {
        for (int c = 0; c < columns; ++c)
            data->worksheet()->column(c)->info.name = QString(QChar('A' + c));
        shell.add(WindowKind::Data, data->windowId(), data.window);
        // The bars of new settings: off, no column chosen.
        for (int i = 0; i < plot.settings.errorBars.size(); ++i)
            plot.settings.errorBars[i].resetToDefaults(i);
    }
    // One entry of the window with these column slots and flags.
    void select(const QVector<int> &columns, const QVector<int> &flagged = {}, int windowId = -1)
    {
        PlotDataSelectionEntry e(windowId < 0 ? data->windowId() : windowId);
        for (int c : columns)
            e.appendColumn(c, flagged.contains(c) ? 1 : 0);
        e.lastRow = 5;
        plot.dataSelection.entries.append(e);
    }
    EBar &bar(int i) { return plot.settings.errorBars[i]; }

    FakeAppShell shell;
    DataWindowFixture data;
    Plot plot;
};

QTableWidget *tableOf(QDialog &d)
{
    return d.findChild<QTableWidget *>(QStringLiteral("columnList"));
}

QStringList headersOf(QTableWidget *t)
{
    QStringList h;
    for (int c = 0; c < t->columnCount(); ++c)
        h << t->horizontalHeaderItem(c)->text();
    return h;
}

// The settings dialogs the variable table opens, run by a script instead
// of exec().
struct SettingsScript
{
    explicit SettingsScript(std::function<bool(ErrorSettingsDialog &)> steps = {})
    {
        SmallDialogRunner::setRunner([this, steps](QDialog &dialog) {
            auto *d = qobject_cast<ErrorSettingsDialog *>(&dialog);
            if (!d)
                return int(QDialog::Rejected);
            titles << dialog.windowTitle();
            if (steps && steps(*d))
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
    }
    ~SettingsScript() { SmallDialogRunner::setRunner({}); }
    QStringList titles;
};

void clickBox(QTableWidget *t, int row, int column)
{
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualItemRect(t->item(row, column)).center());
}

ErrorBarCombo *combo(QDialog &d, const char *name)
{
    return d.findChild<ErrorBarCombo *>(QLatin1String(name));
}

void typeInto(QDialog &d, const char *name, const QString &text)
{
    QLineEdit *e = d.findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(e, name);
    e->setText(text);
    emit e->textEdited(text);
}

// Picks a column from the "Data Column" submenu of the combo.
void pickColumn(ErrorBarCombo *c, int column)
{
    QAction a;
    a.setData(column);
    c->receiveMenuTriggered(&a);
}

} // namespace

class ErrorBarDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void columnPlotHasOnlyTheYBar();
    void lineTableListsItsVariables();
    void walkSkipsWhatIsNoVariable_data();
    void walkSkipsWhatIsNoVariable();
    void nothingToListSaysSo();
    void deselectTurnsEveryBarOff();
    void cancelKeepsThePlotAfterAcceptedSettings();
    void okStoresTheWorkingBars();
    void settingsShowTheBar();
    void typedValuesAreStoredAsSizes();
    void linkedPartsFollowEachOther();
    void closedWindowOffersNoColumns();
    void wheelOnTheDialogIsDropped();
};

void ErrorBarDialogsTest::init()
{
    DialogGeometry::clear();
    RecordingPromptService::installed()->clear();
}

void ErrorBarDialogsTest::cleanup()
{
    SmallDialogRunner::setRunner({});
}

// A Column plot: one check column and the names; checking the cell turns
// the Y bar on and opens its settings at once.
void ErrorBarDialogsTest::columnPlotHasOnlyTheYBar()
{
    PlotRig rig(PlotType::Column, 2);
    rig.select({0, 1});
    ErrorBarVariableDialog dialog(&rig.plot);
    QVERIFY(dialog.hasVariables());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Error Bar Variables"));
    QTableWidget *t = tableOf(dialog);
    QCOMPARE(headersOf(t), QStringList({QStringLiteral("Y Err"), QStringLiteral("Column Names")}));
    QCOMPARE(t->rowCount(), 1);
    QCOMPARE(t->item(0, 1)->text(), QStringLiteral("B"));
    QCOMPARE(t->item(0, 0)->flags(), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    QCOMPARE(t->item(0, 1)->flags(), Qt::ItemIsEnabled);
    QCOMPARE(t->columnWidth(1), 160);
    QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(t->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);

    SettingsScript script([](ErrorSettingsDialog &) { return true; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    clickBox(t, 0, 0);
    QCOMPARE(script.titles, QStringList({QStringLiteral("Error Bar Settings")}));
    QVERIFY(dialog.workingBars().at(0).secondOn);
    QVERIFY(!dialog.workingBars().at(0).firstOn);
    // Unchecking opens nothing.
    clickBox(t, 0, 0);
    QCOMPARE(script.titles.size(), 1);
    QVERIFY(!dialog.workingBars().at(0).secondOn);
}

// A Line plot of A, B, C with A as X lists B and C; their words of no
// column become 2, the column after B and the last column for C. Two check
// columns, the first the X bar.
void ErrorBarDialogsTest::lineTableListsItsVariables()
{
    PlotRig rig(PlotType::Line);
    rig.select({0, 1, 2});
    rig.bar(1).firstOn = true;
    ErrorBarVariableDialog dialog(&rig.plot);
    QTableWidget *t = tableOf(dialog);
    QCOMPARE(headersOf(t), QStringList({QStringLiteral("X Err"), QStringLiteral("Y Err"), QStringLiteral("Column Names")}));
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->item(0, 2)->text(), QStringLiteral("B"));
    QCOMPARE(t->item(1, 2)->text(), QStringLiteral("C"));
    QCOMPARE(t->item(1, 0)->checkState(), Qt::Checked);
    QCOMPARE(t->item(1, 1)->checkState(), Qt::Unchecked);
    for (int v = 0; v < 2; ++v) {
        const EBar &e = dialog.workingBars().at(v);
        for (const ErrorBarSpec *b : {&e.first, &e.second}) {
            QCOMPARE(int(b->upperColumn), 2);
            QCOMPARE(int(b->lowerColumn), 2);
        }
        QCOMPARE(e.trailingWord, rig.data->windowId());
    }
    // Nothing reaches the plot before OK.
    QCOMPARE(int(rig.bar(0).first.upperColumn), -1);

    // The X cell of a row opens the X bar's settings.
    ErrorSettingsDialog *opened = nullptr;
    SmallDialogRunner::setRunner([&](QDialog &d) {
        opened = qobject_cast<ErrorSettingsDialog *>(&d);
        typeInto(d, "pctValueEdit", QStringLiteral("7"));
        d.accept();
        return d.result();
    });
    t->item(0, 0)->setCheckState(Qt::Checked);
    QVERIFY(opened);
    QVERIFY(dialog.workingBars().at(0).firstOn);
    QCOMPARE(dialog.workingBars().at(0).first.percent, 7.0);
    QCOMPARE(dialog.workingBars().at(0).second.percent, rig.bar(0).second.percent);
}

void ErrorBarDialogsTest::walkSkipsWhatIsNoVariable_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<QVector<int>>("columns");
    QTest::addColumn<QVector<int>>("flagged");
    QTest::addColumn<int>("word");          // every column word before the walk
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<int>>("words"); // the upper Y word of each listed variable after it

    using V = QVector<int>;
    QTest::newRow("line, no column chosen") << int(PlotType::Line) << V{0, 1, 2} << V{} << -1
                                            << QStringList{"B", "C"} << V{2, 3};
    // A damaged document's word below -1 is taken as no column chosen.
    QTest::newRow("line, word below -1") << int(PlotType::Line) << V{0, 1, 2} << V{} << -5
                                         << QStringList{"B", "C"} << V{2, 3};
    QTest::newRow("chosen word stays") << int(PlotType::Line) << V{0, 1, 2} << V{} << 0
                                       << QStringList{"B", "C"} << V{0, 0};
    QTest::newRow("word beyond the window") << int(PlotType::Line) << V{0, 1, 2} << V{} << 40
                                            << QStringList{"B", "C"} << V{3, 3};
    // Box plots take no X column: every column is a variable.
    QTest::newRow("box, no X column") << int(PlotType::Box) << V{0, 1} << V{} << -1
                                      << QStringList{"A", "B"} << V{1, 2};
    QTest::newRow("bubble sizes skipped") << int(PlotType::Bubble) << V{0, 1, 2, 3} << V{2} << -1
                                          << QStringList{"B", "D"} << V{2, 3};
}

void ErrorBarDialogsTest::walkSkipsWhatIsNoVariable()
{
    QFETCH(int, plotType);
    QFETCH(QVector<int>, columns);
    QFETCH(QVector<int>, flagged);
    QFETCH(int, word);
    QFETCH(QStringList, names);
    QFETCH(QVector<int>, words);
    PlotRig rig(plotType, 4);
    rig.select(columns, flagged);
    QVector<EBar> bars = rig.plot.settings.errorBars;
    for (EBar &e : bars)
        for (ErrorBarSpec *b : {&e.first, &e.second})
            b->upperColumn = b->lowerColumn = qint16(word);
    const ErrorBarVariableDialog::Variables found =
        ErrorBarVariableDialog::collectVariables(rig.plot.dataSelection, plotType, bars);
    QCOMPARE(found.names, names);
    QVector<int> after;
    for (int v = 0; v < found.bars.size(); ++v) {
        after << bars.at(v).second.upperColumn;
        QCOMPARE(bars.at(v).first.lowerColumn, bars.at(v).second.upperColumn);
    }
    QCOMPARE(after, words);
    // The bars past the listed ones are not touched.
    QCOMPARE(int(bars.at(found.bars.size()).second.upperColumn), word);
}

// No data window, only a window that is gone, or settings holding no error
// bar to list: message 129 and exec() rejects without showing.
void ErrorBarDialogsTest::nothingToListSaysSo()
{
    RecordingPromptService *prompts = RecordingPromptService::installed();
    {
        PlotRig rig(PlotType::Scatter);
        ErrorBarVariableDialog dialog(&rig.plot);
        QVERIFY(!dialog.hasVariables());
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }
    {
        PlotRig rig(PlotType::Scatter);
        rig.select({0, 1}, {}, GoneWindowId);
        const QByteArray before = bytesOf(rig.plot.settings.errorBars);
        ErrorBarVariableDialog dialog(&rig.plot);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(bytesOf(rig.plot.settings.errorBars), before);
    }
    {
        // Variables in the window but no EBar entries held: nothing read
        // past the end.
        PlotRig rig(PlotType::Scatter);
        rig.select({0, 1, 2});
        rig.plot.settings.errorBars.clear();
        ErrorBarVariableDialog dialog(&rig.plot);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    QCOMPARE(prompts->numbers(), QVector<int>({129, 129, 129}));
    QCOMPARE(prompts->last().text, QStringLiteral("Sorry, you cannot plot error bars when you haven't selected any data"));

    // A window gone between two others is skipped and the variables after
    // it take the next numbers; with one entry held only one is listed.
    PlotRig rig(PlotType::Scatter);
    rig.select({0, 1});
    rig.select({0, 2}, {}, GoneWindowId);
    rig.select({0, 2});
    QVector<EBar> bars = rig.plot.settings.errorBars;
    QCOMPARE(ErrorBarVariableDialog::collectVariables(rig.plot.dataSelection, PlotType::Scatter, bars).names,
             QStringList({"B", "C"}));
    bars.resize(1);
    QCOMPARE(ErrorBarVariableDialog::collectVariables(rig.plot.dataSelection, PlotType::Scatter, bars).names,
             QStringList({"B"}));
}

void ErrorBarDialogsTest::deselectTurnsEveryBarOff()
{
    PlotRig rig(PlotType::Scatter);
    rig.select({0, 1, 2});
    for (int v = 0; v < 2; ++v)
        rig.bar(v).firstOn = rig.bar(v).secondOn = true;
    SettingsScript script;
    ErrorBarVariableDialog dialog(&rig.plot);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *t = tableOf(dialog);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("deselectButton")), Qt::LeftButton);
    QVERIFY(script.titles.isEmpty());
    for (int r = 0; r < 2; ++r) {
        QVERIFY(!dialog.workingBars().at(r).firstOn && !dialog.workingBars().at(r).secondOn);
        for (int c = 0; c < 2; ++c)
            QCOMPARE(t->item(r, c)->checkState(), Qt::Unchecked);
    }
    QCOMPARE(dialog.focusWidget(), dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok));
}

// Settings accepted inside the table are gone with Cancel.
void ErrorBarDialogsTest::cancelKeepsThePlotAfterAcceptedSettings()
{
    PlotRig rig(PlotType::Scatter);
    rig.select({0, 1, 2});
    const QByteArray before = bytesOf(rig.plot.settings.errorBars);
    SettingsScript script([](ErrorSettingsDialog &d) {
        typeInto(d, "fixedValueEdit", QStringLiteral("3.5"));
        return true;
    });
    ErrorBarVariableDialog dialog(&rig.plot);
    tableOf(dialog)->item(1, 1)->setCheckState(Qt::Checked);
    QCOMPARE(script.titles.size(), 1);
    QCOMPARE(dialog.workingBars().at(1).second.fixedValue, 3.5);
    dialog.reject();
    QCOMPARE(bytesOf(rig.plot.settings.errorBars), before);
}

// OK hands the working bars to the plot, the completed words and window
// ids of an untouched table included; the geometry is kept.
void ErrorBarDialogsTest::okStoresTheWorkingBars()
{
    PlotRig rig(PlotType::Scatter);
    rig.select({0, 1});
    {
        ErrorBarVariableDialog dialog(&rig.plot);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(dialog.width() + 31, dialog.height());
        dialog.accept();
        QVERIFY(rig.plot.settings.errorBars == dialog.workingBars());
    }
    QCOMPARE(int(rig.bar(0).second.upperColumn), 2);
    QCOMPARE(rig.bar(0).trailingWord, rig.data->windowId());
    QVERIFY(!DialogGeometry::saved("ErrorBarVariableDialog").isEmpty());
}

// The bar's values in five significant digits, its kinds, columns, flags,
// colour and width as stored.
void ErrorBarDialogsTest::settingsShowTheBar()
{
    PlotRig rig(PlotType::Scatter);
    ErrorBarSpec bar;
    bar.percent = 3.14159265;
    bar.fixedValue = 2;
    bar.deviations = 123456.7;
    bar.upperType = EBar::DataColumn;
    bar.upperColumn = 1;
    bar.lowerType = EBar::StandardError;
    bar.lowerColumn = 2;
    bar.options = EBar::CentreText | EBar::CapOnly;
    bar.color = 12;
    bar.lineWidth = 4;
    const ErrorBarSpec original = bar;
    ErrorSettingsDialog d(rig.plot.colorPalette, &bar, rig.data->windowId());
    QCOMPARE(d.windowTitle(), QStringLiteral("Error Bar Settings"));
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("pctValueEdit"))->text(), QStringLiteral("3.1416"));
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("fixedValueEdit"))->text(), QStringLiteral("2"));
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("numStdDevEdit"))->text(), QStringLiteral("1.2346e+05"));
    QCOMPARE(combo(d, "upperErrorCombo")->currentIndex(), ErrorBarCombo::DataColumnItem);
    QCOMPARE(combo(d, "upperErrorCombo")->errorColumn(), 1);
    QCOMPARE(combo(d, "upperErrorCombo")->columnNames(), QStringList({"A", "B", "C"}));
    QCOMPARE(combo(d, "lowerErrorCombo")->errorColumn(), 2);
    QCOMPARE(ErrorBarCombo::errorTypeForIndex(combo(d, "lowerErrorCombo")->currentIndex()), int(EBar::StandardError));
    QVERIFY(!d.findChild<QCheckBox *>(QStringLiteral("linkCheckBox"))->isChecked());
    QVERIFY(d.findChild<QCheckBox *>(QStringLiteral("centerTextCheckBox"))->isChecked());
    QVERIFY(d.findChild<QCheckBox *>(QStringLiteral("drawCapOnlyCheckBox"))->isChecked());
    QVERIFY(!d.findChild<QCheckBox *>(QStringLiteral("drawErrorArcCheckBox"))->isChecked());
    auto *colour = d.findChild<ColorCombo *>(QStringLiteral("colorCombo"));
    QCOMPARE(colour->paletteTitle(), QStringLiteral("Foreground Color"));
    QCOMPARE(d.findChild<LineWidthCombo *>(QStringLiteral("lineWidthCombo"))->currentIndex(), 4);
    // Filling reported nothing back into the bar.
    QVERIFY(d.workingBar() == original);

    // The flags by bit, colour and width ignoring "none".
    d.findChild<QCheckBox *>(QStringLiteral("drawErrorArcCheckBox"))->click();
    d.findChild<QCheckBox *>(QStringLiteral("centerTextCheckBox"))->click();
    QCOMPARE(int(d.workingBar().options), EBar::CapOnly | EBar::ErrorArc);
    d.doCurrentColorChanged(-1);
    d.doLineWidthChanged(-1);
    QCOMPARE(int(d.workingBar().color), 12);
    QCOMPARE(int(d.workingBar().lineWidth), 4);
    d.doCurrentColorChanged(30);
    d.findChild<LineWidthCombo *>(QStringLiteral("lineWidthCombo"))->setCurrentIndex(7);
    QCOMPARE(int(d.workingBar().color), 30);
    QCOMPARE(int(d.workingBar().lineWidth), 7);
    // Nothing reaches the caller before OK.
    QVERIFY(bar == original);
}

void ErrorBarDialogsTest::typedValuesAreStoredAsSizes()
{
    struct Case
    {
        const char *typed;
        double stored;
    };
    const Case cases[] = {{"-5", 5}, {"x", 0}, {"12.5", 12.5}, {"", 0}, {"-0.25", 0.25}};
    for (const Case &c : cases) {
        ErrorBarSpec bar;
        bar.percent = bar.fixedValue = bar.deviations = 9;
        ErrorSettingsDialog d(QVector<QColor>(), &bar, GoneWindowId);
        for (const char *edit : {"pctValueEdit", "fixedValueEdit", "numStdDevEdit"})
            typeInto(d, edit, QLatin1String(c.typed));
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(bar.percent, c.stored);
        QCOMPARE(bar.fixedValue, c.stored);
        QCOMPARE(bar.deviations, c.stored);
    }
}

// Linked, the lower part takes the upper part's Data Column and its column;
// unlinked, a new upper kind leaves it.
void ErrorBarDialogsTest::linkedPartsFollowEachOther()
{
    PlotRig rig(PlotType::Scatter);
    ErrorBarSpec bar;
    bar.upperType = bar.lowerType = EBar::PercentOfValue;
    bar.upperColumn = bar.lowerColumn = 0;
    bar.options = EBar::UpperLowerLinked;
    ErrorSettingsDialog d(rig.plot.colorPalette, &bar, rig.data->windowId());
    QVERIFY(d.findChild<QCheckBox *>(QStringLiteral("linkCheckBox"))->isChecked());
    ErrorBarCombo *upper = combo(d, "upperErrorCombo");
    ErrorBarCombo *lower = combo(d, "lowerErrorCombo");
    pickColumn(upper, 2);
    QCOMPARE(int(d.workingBar().upperType), int(EBar::DataColumn));
    QCOMPARE(int(d.workingBar().lowerType), int(EBar::DataColumn));
    QCOMPARE(int(d.workingBar().upperColumn), 2);
    QCOMPARE(int(d.workingBar().lowerColumn), 2);
    QCOMPARE(lower->currentIndex(), ErrorBarCombo::DataColumnItem);
    QCOMPARE(lower->errorColumn(), 2);

    d.findChild<QCheckBox *>(QStringLiteral("linkCheckBox"))->click();
    QCOMPARE(int(d.workingBar().options), 0);
    upper->doFixed(true);
    QCOMPARE(int(d.workingBar().upperType), int(EBar::FixedValue));
    QCOMPARE(int(d.workingBar().lowerType), int(EBar::DataColumn));
    QCOMPARE(int(d.workingBar().lowerColumn), 2);

    // Linking again copies the upper kind down; the lower column stays
    // unless the kind is a data column.
    pickColumn(lower, 1);
    d.findChild<QCheckBox *>(QStringLiteral("linkCheckBox"))->click();
    QCOMPARE(int(d.workingBar().lowerType), int(EBar::FixedValue));
    QCOMPARE(int(d.workingBar().lowerColumn), 1);
    QCOMPARE(ErrorBarCombo::errorTypeForIndex(lower->currentIndex()), int(EBar::FixedValue));
    // And the lower part now leads the upper.
    lower->doStdError(true);
    QCOMPARE(int(d.workingBar().upperType), int(EBar::StandardError));
    QCOMPARE(ErrorBarCombo::errorTypeForIndex(upper->currentIndex()), int(EBar::StandardError));

    d.accept();
    QVERIFY(bar == d.workingBar());

    // A bar stored linked but with parts that differ shows them linked.
    ErrorBarSpec stored;
    stored.options = EBar::UpperLowerLinked;
    stored.upperType = EBar::DataColumn;
    stored.upperColumn = 1;
    stored.lowerType = EBar::FixedValue;
    stored.lowerColumn = 0;
    ErrorSettingsDialog again(rig.plot.colorPalette, &stored, rig.data->windowId());
    QCOMPARE(int(again.workingBar().lowerType), int(EBar::DataColumn));
    QCOMPARE(int(again.workingBar().lowerColumn), 1);
}

void ErrorBarDialogsTest::closedWindowOffersNoColumns()
{
    ErrorBarSpec bar;
    bar.upperType = bar.lowerType = EBar::DataColumn;
    bar.upperColumn = 3;
    bar.lowerColumn = 1;
    ErrorSettingsDialog d(QVector<QColor>(), &bar, GoneWindowId);
    QVERIFY(combo(d, "upperErrorCombo")->columnNames().isEmpty());
    QVERIFY(combo(d, "lowerErrorCombo")->columnNames().isEmpty());
    d.accept();
    QCOMPARE(int(bar.upperColumn), 3);
    QCOMPARE(int(bar.lowerColumn), 1);
}

namespace {

// Notes the wheel turns that get past the dialog's own filter.
template <class Dialog>
struct WheelCounting : Dialog
{
    using Dialog::Dialog;
    void wheelEvent(QWheelEvent *) override { ++turns; }
    int turns = 0;
};

template <class Dialog>
int turnsReaching(Dialog &d)
{
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&d, &wheel);
    return d.turns;
}

} // namespace

void ErrorBarDialogsTest::wheelOnTheDialogIsDropped()
{
    PlotRig rig(PlotType::Scatter);
    rig.select({0, 1});
    WheelCounting<ErrorBarVariableDialog> variables(&rig.plot);
    ErrorBarSpec bar;
    WheelCounting<ErrorSettingsDialog> settings(QVector<QColor>(), &bar, GoneWindowId);
    QCOMPARE(turnsReaching(variables), 0);
    QCOMPARE(turnsReaching(settings), 0);
}

ZP_CORE_TEST_MAIN(ErrorBarDialogsTest)
#include "tst_ErrorBarDialogs.moc"
