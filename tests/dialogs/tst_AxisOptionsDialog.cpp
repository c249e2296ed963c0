// Axis Options and Define Axis Formula, driven offscreen through their
// object names: the form, the choice of pages, the apply cycle with its
// result codes, and the limits, histogram-bin and bubble-size pages.
#include "dialogs/AxisFormula.h"
#include "dialogs/AxisOptionsDialog.h"
#include "dialogs/AxisPageCodes.h"
#include "dialogs/AxisValueText.h"
#include "fit/GeneralFitTable.h"
#include "plot/AxisNumbering.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotSettings.h"
#include "plotwindow/pickers/ColorCombo.h"
#include "plotwindow/pickers/ColorCombo2.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/DialogField.h"
#include "support/FakeAppShell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace {

// Short forms of field<T>() for three widget classes. Other classes, such as tabs, stacks and
// radio buttons, are looked up with field<T>() where they are used.
QComboBox *combo(QWidget *d, const char *name) { return field<QComboBox>(d, name); }
QCheckBox *box(QWidget *d, const char *name) { return field<QCheckBox>(d, name); }
QLineEdit *lineEdit(QWidget *d, const char *name) { return field<QLineEdit>(d, name); }

// Replaces a field's text as the user's typing does.
void type(QWidget *dialog, const char *name, const QString &value)
{
    // A hidden widget doesn't get the focus until it is shown, so the dialog is shown before any
    // key is sent. A test that calls type() therefore goes on with a visible dialog.
    if (!dialog->isVisible())
        dialog->show();
    QLineEdit *edit = lineEdit(dialog, name);
    edit->setFocus();
    // Selecting everything and pressing Delete empties the field before the new keys arrive. With
    // an empty value that is the whole edit. Real key events make QLineEdit emit textEdited, which
    // setText() does not, so a handler on either textEdited or textChanged gets its signal.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, value);
}

// The user picks an entry of a combo: currentIndexChanged, then activated.
void choose(QWidget *dialog, const char *name, int index)
{
    QComboBox *c = combo(dialog, name);
    // setCurrentIndex() emits currentIndexChanged only if the index differs, and Qt emits
    // activated only for a user's action, so the signal is sent by hand below. Choosing the
    // current entry again thus gives activated alone, which linkListAndCustomFormula() uses to
    // open the formula twice. Nothing here checks that the combo or the entry is enabled.
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// The texts come in index order, so comparing the list with an expected one also fixes which index
// each entry has. A combo without entries gives an empty list, as the date code 20 expects in
// dateAndTimeLabels().
QStringList items(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Gives the page names by stack index. The tests later compare bare page numbers, such as 1 for
// histLimits in limitsStack, and the comparisons made with this list are what ties those numbers
// to pages.
QStringList pageNames(QStackedWidget *s)
{
    QStringList out;
    for (int i = 0; i < s->count(); ++i)
        out << s->widget(i)->objectName();
    return out;
}

// Writes the settings through their own stream operator, so two equal results mean that everything
// the operator stores is the same. A field that the operator leaves out would not be noticed.
QByteArray bytes(const PlotSettings &s)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out << s;
    return b;
}

PlotSettings settingsOf(int type)
{
    PlotSettings s(type);
    // Set in addition to the constructor argument, so the field holds the requested type whatever
    // the constructor does with it.
    s.plotType = type;
    return s;
}

// A dialog on its own settings, with or without a plot showing them.
struct Rig
{
    // The order matters: prepare changes the settings first, then the plot copies them, then the
    // byte snapshot is taken, and the dialog is built last. The prepared values are therefore part
    // of what Cancel has to bring back. The selection is used only with withPlot, since it is
    // stored in the plot.
    explicit Rig(int type, int tab = 0, bool withPlot = false, std::function<void(PlotSettings &)> prepare = {},
                 const PlotDataSelection &selection = {})
    {
        settings = settingsOf(type);
        if (prepare)
            prepare(settings);
        if (withPlot) {
            plot = std::make_unique<Plot>(settings, GeneralFitTable(), type, nullptr);
            // The plot has its own copy of the settings. After this line r.settings is a record of
            // the prepared values that the dialog does not edit, and pointsAndSecondFlagSurvive()
            // compares against it.
            plot->settings = settings;
            plot->dataSelection = selection;
            // Counts the rebuild requests and keeps their arguments. Without a plot the pointer
            // stays null, so only tests that pass withPlot may read rebuilds.
            rebuilds = std::make_unique<QSignalSpy>(plot.get(), &Plot::rebuildThePlot);
        }
        // The settings the dialog was given to edit: the plot's copy if there is a plot, else the
        // Rig's own. Checks after OK or Cancel can go through target in both cases.
        target = plot ? &plot->settings : &settings;
        before = bytes(*target);
        dialog = std::make_unique<AxisOptionsDialog>(target, &result, tab, plot.get());
    }
    QWidget *d() const { return dialog.get(); }

    // Members are destroyed in reverse order, so the dialog goes first, while the plot, the
    // settings and the result it was given pointers to still exist. Keep it last. A Rig must also
    // stay where it was built, because without a plot target points into the Rig itself.
    PlotSettings settings;
    std::unique_ptr<Plot> plot;
    std::unique_ptr<QSignalSpy> rebuilds;
    PlotSettings *target = nullptr;
    QByteArray before;
    // The dialog reports its outcome through a pointer to this. The tests expect -1, 1 or 2, so a
    // leftover 0 shows that nothing was written.
    int result = 0;
    std::unique_ptr<AxisOptionsDialog> dialog;
};

// The service records prompts, which lets a test check their numbers. cleanup() empties the
// record, so a prompt raised in one test is not counted in the next.
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

using Steps = std::function<void(Rig &)>;
using Prepare = std::function<void(PlotSettings &)>;

// Works for push buttons, check boxes and radio buttons alike. QAbstractButton::click() does
// nothing on a disabled button, so a step that clicks one changes no setting, and the check after
// it fails.
void click(QWidget *dialog, const char *name)
{
    field<QAbstractButton>(dialog, name)->click();
}

// Tabs are numbered 0 for X, 1 for Y, 2 for X2, 3 for Y2 and 4 for All.
void showTab(Rig &r, int tab)
{
    field<QTabWidget>(r.d(), "axisAllTabs")->setCurrentIndex(tab);
}

// Single entries can be disabled only through the item model that a QComboBox uses by default. A
// row that does not exist, or another kind of model, also counts as disabled.
bool itemEnabled(QComboBox *c, int row)
{
    auto *model = qobject_cast<QStandardItemModel *>(c->model());
    return model && model->item(row) && model->item(row)->isEnabled();
}

// Reads the caller's settings, not the dialog's working copy, so an edit shows here only after OK
// or Preview. The X axis is also the answer for the All tab. The reference points into the Rig's
// target and is good only as long as the Rig lives.
const Axis &shownAxis(const Rig &r, int tab)
{
    const AxisOptions &a = r.target->axes;
    switch (tab) {
    case 1: return a.yAxis;
    case 2: return a.x2Axis;
    case 3: return a.y2Axis;
    default: return a.xAxis;
    }
}

} // namespace

// Lets the two std::function types be stored as columns of a data table and fetched with QFETCH.
// The macro has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Prepare)

class AxisOptionsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can record a signal argument only if its type is registered, and
    // cancelAndPreview() reads the rebuild flags out of the spy. It has to happen before the first
    // Rig with a plot is built.
    void initTestCase() { qRegisterMetaType<PlotRebuildFlags>(); }
    void cleanup();
    void axisNumberings();
    void valueTexts();
    void formListsItsChoicesInStoredOrder();
    // Qt Test calls the slot with the _data suffix first and then runs the slot of the same name
    // once per row, so the two names of a pair must stay in step.
    void requestedTabChoosesTheItems_data();
    void requestedTabChoosesTheItems();
    void limitsPageByTypeAndTab_data();
    void limitsPageByTypeAndTab();
    void cancelAndPreview();
    void failingPreviewWritesButDoesNotRebuild();
    void resultCodes_data();
    void resultCodes();
    void pointsAndSecondFlagSurvive();
    void wheelAndControlKeys();
    void editingALimitFixesIt();
    void scaleChangesSetTheTickModes();
    void secondScaleFollowsUnlessOwned_data();
    void secondScaleFollowsUnlessOwned();
    void linkListAndCustomFormula();
    void normalProbabilityLimits();
    void histogramBins();
    void bubbleSizes();
    void defaultsKeepTheSecondFlag();
    void formulaCoefficients_data();
    void formulaCoefficients();
    void positionTexts_data();
    void positionTexts();
    void axisPageEdits_data();
    void axisPageEdits();
    void pagesLockedOnALinkedSecondAxis();
    void dateAndTimeLabels();
    void typedIntegersAreBounded();
};

// Runs after each test function and after each row of a data table. The formula runner is static
// and linkListAndCustomFormula() gives it a lambda that refers to local variables, so it must be
// replaced before another test could call it.
void AxisOptionsDialogTest::cleanup()
{
    AxisOptionsDialog::setFormulaRunner({});
    prompts()->clear();
}

void AxisOptionsDialogTest::axisNumberings()
{
    using namespace AxisNumbering;
    // axis id -> tab, and back.
    const int tabs[][2] = {{XAxisId, XTab}, {YAxisId, YTab}, {Y2AxisId, Y2Tab}, {X2AxisId, X2Tab}};
    for (const auto &row : tabs) {
        QCOMPARE(tabOfAxisId(row[0]), row[1]);
        QCOMPARE(axisIdOfTab(row[1]), row[0]);
    }
    // An id that belongs to no axis falls back to the X tab, from above as from below.
    QCOMPARE(tabOfAxisId(7), int(XTab));
    QCOMPARE(tabOfAxisId(-1), int(XTab));
    // The All tab stands for no single axis, so it has the id -1. The trip back is not symmetric:
    // tabOfAxisId(-1) gives the X tab.
    QCOMPARE(axisIdOfTab(AllTab), -1);

    // The sets, over every type code.
    QVector<int> ownY2, ownX2, category, horizontal, probability;
    // Each predicate is asked about each code from 0 to 29, and the exact lists are compared. A
    // code that is wrongly added fails just as a missing one does. A further plot type needs a
    // higher bound here, and in the second loop too.
    for (int t = 0; t <= 29; ++t) {
        if (ownsY2Axis(t)) ownY2 << t;
        if (ownsX2Axis(t)) ownX2 << t;
        if (isCategoryType(t)) category << t;
        if (isHorizontalBarType(t)) horizontal << t;
        if (isProbabilityType(t)) probability << t;
    }
    QCOMPARE(ownY2, (QVector<int>{7, 19, 22, 23, 29}));
    QCOMPARE(ownX2, (QVector<int>{18, 19}));
    // The horizontal bar types 14, 15, 23 and 27 all appear among the category types as well. Type
    // 19 is in both lists of owned second axes.
    QCOMPARE(category, (QVector<int>{9, 10, 14, 15, 22, 23, 26, 27}));
    QCOMPARE(horizontal, (QVector<int>{14, 15, 23, 27}));
    QCOMPARE(probability, (QVector<int>{5, 13}));

    QVector<int> allValueAxes, onlyY;
    for (int t = 0; t <= 29; ++t) {
        // The first list asks only about X and X2. A code gets to the Y test only if that pair
        // failed, so no code is in both lists. Codes 3, 6, 9, 11, 15 and 16 end up in neither.
        if (isValueAxis(t, XAxisId) && isValueAxis(t, X2AxisId))
            allValueAxes << t;
        else if (isValueAxis(t, YAxisId) && isValueAxis(t, Y2AxisId))
            onlyY << t;
    }
    QCOMPARE(allValueAxes, (QVector<int>{0, 1, 2, 7, 17, 18, 19, 20, 21, 28, 29}));
    QCOMPARE(onlyY, (QVector<int>{4, 5, 8, 10, 12, 13, 14, 22, 23, 24, 25, 26, 27}));
}

void AxisOptionsDialogTest::valueTexts()
{
    using V = AxisValueText;
    // Pairs of a stored time code and the code expected in its place: 0 and 3 stay as they are, 4
    // to 6 become 0, 7 and 8 become 1, and 9 becomes 2.
    const int fullCodes[][2] = {{0, 0}, {3, 3}, {4, 0}, {5, 0}, {6, 0}, {7, 1}, {8, 1}, {9, 2}};
    for (const auto &c : fullCodes)
        QCOMPARE(V::fullTimeCode(c[0]), c[1]);

    // Numbers show at least 5 digits whatever the label shows.
    LabelFormat number;
    // With 2 digits asked for, 1234.5678 still shows five significant digits as 1234.6. Reading
    // uses all the typed digits, so the shown text can be coarser than the stored value, and text
    // and value are not interchangeable.
    number.digits = 2;
    QCOMPARE(V::valueText(1234.5678, number, V::NumberKind), QStringLiteral("1234.6"));
    QCOMPARE(V::readValue("1234.5678", number, V::NumberKind), 1234.5678);

    // Dates show their time of day, durations every part: both read back.
    LabelFormat date;
    // Noon of day 40000, counted in seconds: 40000 times 86400, plus 43200 for twelve hours. A
    // text with the date alone would lose the 43200 and the round trip would fail.
    const double noon = 86400.0 * 40000 + 43200;
    QCOMPARE(V::readValue(V::valueText(noon, date, V::DateKind), date, V::DateKind), noon);
    LabelFormat elapsed;
    elapsed.setUsesTimeCode(true);
    // Code 7 is one that fullTimeCode() above replaces, here by 1. The value has a day part and
    // nonzero hours, minutes and seconds, so dropping any one of them breaks the round trip.
    elapsed.timeFormat = 7;
    const double span = 93784;   // 1 day 2:03:04
    QCOMPARE(V::readValue(V::valueText(span, elapsed, V::TimeKind), elapsed, V::TimeKind), span);

    // Intervals on a date axis count time units.
    QCOMPARE(V::intervalText(2, ALimits::Weeks, date, V::DateKind), QStringLiteral("2 weeks"));
    // The unit is passed in and out. It starts as seconds, and reading "3 weeks" returns the bare
    // 3 and changes the unit to weeks. A caller has to store both, since the number alone says
    // nothing about its scale.
    qint16 unit = ALimits::Seconds;
    QCOMPARE(V::readInterval("3 weeks", unit, date, V::DateKind), 3.0);
    QCOMPARE(unit, qint16(ALimits::Weeks));
    // An interval of 0 would never advance along the axis, so it is read as 1.
    QCOMPARE(V::readInterval("0", unit, date, V::DateKind), 1.0);
    QCOMPARE(V::intervalText(2.5, 0, number, V::NumberKind), QStringLiteral("2.5"));

    // A count is an empty text or an unsigned whole number, with blanks around it allowed. A
    // decimal point, a unit word or a minus sign makes it something else. The tick pages show the
    // same split: typing 8 picks Fixed #, typing 2.5 picks Interval.
    const struct { const char *text; bool count; } counts[] = {
        {"", true}, {"12", true}, {" 4 ", true}, {"2.5", false}, {"2 weeks", false}, {"-3", false}};
    for (const auto &c : counts)
        QVERIFY2(V::isCountText(QString::fromLatin1(c.text)) == c.count, c.text);

    // A normal-probability limit shows as a percentage and reads back.
    QCOMPARE(V::probabilityText(0), QStringLiteral("50"));
    // One standard deviation above the mean corresponds to about 84.134 percent, so that text has
    // to read back as 1, just as 50 percent stands for 0.
    QVERIFY(qAbs(V::readProbability("84.1344746") - 1.0) < 1e-6);
    // The normal quantile of 100 percent is infinite, and below 0 percent there is none. Both
    // texts must still give a finite number, because the result is used as an axis limit.
    QVERIFY(std::isfinite(V::readProbability("100")) && std::isfinite(V::readProbability("-20")));
}

void AxisOptionsDialogTest::formListsItsChoicesInStoredOrder()
{
    Rig r(PlotType::Line);
    QWidget *d = r.d();
    QCOMPARE(d->objectName(), QStringLiteral("AxisOptions"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Axis Options"));

    QTabWidget *tabs = field<QTabWidget>(d, "axisAllTabs");
    QStringList tabTexts;
    for (int i = 0; i < tabs->count(); ++i) {
        tabTexts << tabs->tabText(i);
        // The tab pages hold no widgets of their own. All tabs share one set of pages below them,
        // so changing the tab means loading another axis into the same fields, not showing other
        // fields.
        QVERIFY(tabs->widget(i)->findChildren<QWidget *>().isEmpty());
    }
    QCOMPARE(tabTexts, (QStringList{"X", "Y", "X2", "Y2", "All"}));

    // The index in this stack follows the kind of tab: page 0 serves the four axis tabs and page 1
    // the All tab. requestedTabChoosesTheItems() checks the switch.
    QCOMPARE(pageNames(field<QStackedWidget>(d, "itemStack")), (QStringList{"axisItem", "allItem"}));
    QCOMPARE(pageNames(field<QStackedWidget>(d, "axisStack")),
             (QStringList{"axisLimits", "axisPosition", "axisBreaks", "axisTicksGrids", "axisLabels", "axisColors"}));
    QCOMPARE(pageNames(field<QStackedWidget>(d, "limitsStack")),
             (QStringList{"basicLimits", "histLimits", "bubbleLimits"}));
    QCOMPARE(pageNames(field<QStackedWidget>(d, "labelFormatStack")), (QStringList{"numberFormat", "dateFormat"}));
    QCOMPARE(pageNames(field<QStackedWidget>(d, "allStack")),
             (QStringList{"allColors", "allTicLength", "allThickness"}));

    // Each index is a stored value: the item order is part of the format.
    const struct { const char *name; QStringList items; } lists[] = {
        {"axisScaleCombo", {"Linear", "Log", "Ln", "Log2"}},
        {"bubbleAxisLevelsCombo", {"Auto", "Fixed #", "Interval"}},
        {"bubbleAxisScaleCombo", {"Area", "Diameter"}},
        {"axisBreakGapStyleCombo", {"Plain", "Flat", "Slant", "Curved"}},
        {"axisBreakPostBreakIntervalCombo", {"Auto", "Linear", "Log", "Ln", "Log2"}},
        {"axisBreakMajorTickCombo", {"Auto", "Fixed #", "Interval"}},
        {"axisBreakMinorTickCombo", {"Auto", "Fixed #"}},
        {"axisTicksMajorTickCombo", {"In", "Out", "Both", "None"}},
        {"axisTicksMajorGridCombo", {"Gray", "Solid", "None"}},
        {"axisTicksMajorNumCombo", {"Auto", "Fixed #", "Interval"}},
        {"axisTicksMinorTickCombo", {"In", "Out", "Both", "None"}},
        {"axisTicksMinorGridCombo", {"Gray", "Solid", "None"}},
        {"axisTicksMinorNumCombo", {"Auto", "Fixed #"}},
        {"axisLabelsPlacementCombo", {"Auto", "Every Nth", "None"}},
        {"axisLabelsFormatCombo", {"General", "Fixed", "Scientific", "Engineering"}},
    };
    // The combo's name is given as the message, because every pass of the loop would otherwise
    // report the same source line.
    for (const auto &l : lists)
        QVERIFY2(items(combo(d, l.name)) == l.items, l.name);
    // Seventeen entries for 0 to 16, where the entry's index is the number of digits itself. An
    // entry put in front would shift every stored digit count.
    QCOMPARE(combo(d, "axisLabelsDigitsCombo")->count(), 17);
    QCOMPARE(combo(d, "axisLabelsDigitsCombo")->itemText(16), QStringLiteral("16"));
    QCOMPARE(combo(d, "axisLabelsNotationCombo")->count(), 5);

    const struct { const char *name; QStringList buttons; } groups[] = {
        {"histAxisRefValueLocationGroup", {"histAxisRefLocMiddleButton", "histAxisRefLocEdgeButton"}},
        {"histAxisExpandLimitsGroup", {"histAxisExpandYesButton", "histAxisExpandNoButton"}},
        {"axisPositionGroup", {"axisPositionAtBaseButton", "axisPositionAtPercentButton", "axisPositionAtValueButton"}},
    };
    for (const auto &g : groups) {
        QButtonGroup *group = d->findChild<QButtonGroup *>(QLatin1String(g.name));
        // The null check comes first, so a missing group fails with its name and its exclusive()
        // is not called. Only one button of an exclusive group can be checked at a time.
        QVERIFY2(group && group->exclusive(), g.name);
        QStringList names;
        for (QAbstractButton *b : group->buttons())
            names << b->objectName();
        QCOMPARE(names, g.buttons);
    }
    const struct { const char *name; int width; } widths[] = {
        {"itemGroupList", 100}, {"axisLinkCombo", 190}, {"axisBreakOmitFromEdit", 95},
        {"axisLabelsFormatCombo", 150}, {"axisColorsAxisCombo", 150}, {"allColorsInteriorCombo", 180},
        {"allColorsTransparentBackgroundCheck", 180}, {"allThicknessAxisCombo", 150}};
    for (const auto &w : widths)
        QVERIFY2(field<QWidget>(d, w.name)->minimumWidth() == w.width, w.name);
    // The "Auto" boxes take their meaning from the heading above them.
    QVERIFY(box(d, "axisMaxAutoCheck")->text().isEmpty());
    QCOMPARE(field<QLabel>(d, "axisAutoLabel")->text(), QStringLiteral("Auto"));

    // Focus runs from the tabs into the list and on into the limits page.
    QCOMPARE(lineEdit(d, "axisMaxValueEdit")->nextInFocusChain()->objectName(), QStringLiteral("axisMaxAutoCheck"));
}

void AxisOptionsDialogTest::requestedTabChoosesTheItems_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("items");
    const QStringList axisItems{"Limits", "Position", "Breaks", "Ticks & Grids", "Labels", "Colors"};
    // A requested tab outside 0 to 4 goes to the nearest end: 7 opens tab 4 and -1 opens tab 0.
    QTest::newRow("7 opens All") << 7 << 4 << QStringList{"Colors", "Tick Length", "Thickness"};
    QTest::newRow("-1 opens X") << -1 << 0 << axisItems;
    QTest::newRow("Y2") << 3 << 3 << axisItems;
}

void AxisOptionsDialogTest::requestedTabChoosesTheItems()
{
    QFETCH(int, requested);
    QFETCH(int, tab);
    QFETCH(QStringList, items);
    Rig r(PlotType::Line, requested);
    QCOMPARE(r.dialog->currentTab(), tab);
    QCOMPARE(field<QTabWidget>(r.d(), "axisAllTabs")->currentIndex(), tab);
    QListWidget *list = field<QListWidget>(r.d(), "itemGroupList");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown, items);
    QCOMPARE(list->currentRow(), 0);
    // Only the All tab, number 4, uses the second page of the item stack.
    QCOMPARE(field<QStackedWidget>(r.d(), "itemStack")->currentIndex(), tab == 4 ? 1 : 0);

    // The list keeps one row selected, and keeps each mode's row apart.
    list->setCurrentRow(2);
    // A click on empty space in a list can clear its selection, which would leave a page showing
    // with no row marked for it. The row that was current has to be selected again at once.
    list->clearSelection();
    QVERIFY(list->item(2)->isSelected());
    QTabWidget *tabs = field<QTabWidget>(r.d(), "axisAllTabs");
    // Goes to the other kind of tab: from All to Y, or from an axis tab to All. Row 2 was chosen
    // in the first mode, so the other mode must still be at row 0, and coming back must bring row
    // 2 again.
    tabs->setCurrentIndex(tab == 4 ? 1 : 4);
    QCOMPARE(list->currentRow(), 0);
    tabs->setCurrentIndex(tab);
    QCOMPARE(list->currentRow(), 2);
}

void AxisOptionsDialogTest::limitsPageByTypeAndTab_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");
    // The page numbers are those of limitsStack: 0 basic, 1 histogram, 2 bubble. The special pages
    // belong to one axis each, X for the histogram and Y2 for the bubble plot. The other axes of
    // these two types keep the basic page.
    QTest::newRow("histogram by size, X") << int(PlotType::Histogram) << 0 << 1 << "histAxisBinSizeEdit";
    QTest::newRow("histogram by size, Y") << int(PlotType::Histogram) << 1 << 0 << "axisMaxValueEdit";
    QTest::newRow("bubble, Y2") << int(PlotType::Bubble) << 3 << 2 << "bubbleAxisMaxEdit";
    QTest::newRow("bubble, X") << int(PlotType::Bubble) << 0 << 0 << "axisMaxValueEdit";
    QTest::newRow("line, X2") << int(PlotType::Line) << 2 << 0 << "axisMaxValueEdit";
}

void AxisOptionsDialogTest::limitsPageByTypeAndTab()
{
    QFETCH(int, type);
    QFETCH(int, tab);
    QFETCH(int, page);
    QFETCH(QString, focus);
    // The bin-size bit is set for each row, also for the bubble and line plots. That it changes
    // nothing there shows that the histogram page depends on the plot type and the tab as well as
    // on the bit.
    Rig r(type, tab, false, [](PlotSettings &s) { s.generalOptions.optionWord |= GeneralPlotOptions::BinsBySize; });
    QCOMPARE(field<QStackedWidget>(r.d(), "limitsStack")->currentIndex(), page);
    r.dialog->show();
    // A focus widget is reported only once the window is really up, so the test waits before it
    // asks.
    QVERIFY(QTest::qWaitForWindowExposed(r.d()));
    // With no focus widget an empty name is compared, so the row fails with a readable message and
    // no null pointer is used.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
}

void AxisOptionsDialogTest::cancelAndPreview()
{
    // Cancel without Preview writes nothing.
    {
        Rig r(PlotType::Line, 1, true);
        type(r.d(), "axisMaxValueEdit", "50");
        r.dialog->reject();
        // -1 means cancelled with the caller's settings never touched. It differs from the 2
        // below, which Cancel gives once a Preview has written something.
        QCOMPARE(r.result, -1);
        QCOMPARE(bytes(*r.target), r.before);
        QCOMPARE(r.rebuilds->count(), 0);
    }
    // Preview writes and rebuilds; Cancel then puts the first settings
    // back, byte for byte, and asks for a rebuild with the fits.
    {
        Rig r(PlotType::Line, 1, true);
        type(r.d(), "axisMaxValueEdit", "50");
        // The slot is called directly, with the checked state that a button's clicked signal would
        // pass. Edits stay in the dialog's working copy until this moment, and the next lines find
        // them in the caller's settings.
        r.dialog->doPreviewClicked(false);
        QCOMPARE(r.target->axes.yAxis.limits.maximum, 50.0);
        QVERIFY(r.target->axes.yAxis.limits.isMaxFixed());
        QCOMPARE(r.rebuilds->count(), 1);
        QCOMPARE(r.rebuilds->at(0).at(0).toInt(), 0);
        // A changed Y limit does not call for new fits, so the preview asks for a rebuild without
        // that flag.
        QVERIFY(!r.rebuilds->at(0).at(1).value<PlotRebuildFlags>().testFlag(PlotRebuildFlag::RecalcFits));
        r.dialog->reject();
        QCOMPARE(r.result, 2);
        QCOMPARE(bytes(*r.target), r.before);
    }
    // A histogram made by bin size gets its bins again after that Cancel.
    {
        Rig r(PlotType::Histogram, 0, true,
              [](PlotSettings &s) { s.generalOptions.optionWord = GeneralPlotOptions::BinsBySize; });
        r.dialog->doPreviewClicked(false);
        r.dialog->reject();
        QCOMPARE(r.result, 2);
        // Here Cancel does not restore the option word exactly. It was prepared with BinsBySize
        // alone and comes back with BinSizeEntered added, so a byte comparison like the one above
        // would fail.
        QCOMPARE(r.target->generalOptions.optionWord,
                 qint32(GeneralPlotOptions::BinsBySize | GeneralPlotOptions::BinSizeEntered));
    }
    // Without a plot there is no Preview.
    Rig none(PlotType::Line);
    // There is no plot to redraw, so the button is disabled.
    QVERIFY(!field<QPushButton>(none.d(), "previewButton")->isEnabled());
}

void AxisOptionsDialogTest::failingPreviewWritesButDoesNotRebuild()
{
    Rig r(PlotType::Line, 1, true);
    // The maximum of 1 and the minimum of 5 cross each other, which is what the validation has to
    // refuse. The limits are typed one after the other, so the check cannot take place field by
    // field but has to wait for Preview or OK.
    type(r.d(), "axisMaxValueEdit", "1");
    type(r.d(), "axisMinValueEdit", "5");
    r.dialog->doPreviewClicked(false);
    // Exactly one prompt, number 102, is expected up to this point.
    QCOMPARE(prompts()->numbers(), QVector<int>{102});
    // The write comes before the validation result counts: the bad minimum is already in the
    // caller's settings, and only the rebuild is held back. This is why the Cancel further down
    // has something to undo.
    QCOMPARE(r.target->axes.yAxis.limits.minimum, 5.0);
    QCOMPARE(r.rebuilds->count(), 0);
    // OK refuses as well and leaves the dialog open with its edits.
    r.dialog->accept();
    // The Rig starts result at 0, so this -1 was written by the dialog itself. A refused OK leaves
    // it there.
    QCOMPARE(r.result, -1);
    // QDialog::accept() would have set the result to 1. The 0 shows that the refused OK did not go
    // on to close the dialog as accepted.
    QCOMPARE(r.dialog->result(), 0);
    QCOMPARE(r.dialog->workingSettings().axes.yAxis.limits.minimum, 5.0);
    r.dialog->reject();
    // The failed Preview counts as a write, so Cancel restores the first settings and gives 2,
    // although no rebuild had taken place before.
    QCOMPARE(r.result, 2);
    QCOMPARE(bytes(*r.target), r.before);
}

void AxisOptionsDialogTest::resultCodes_data()
{
    // Each row has a plot type, whether fits follow the axis limits, the user's steps, the
    // expected result code and whether the new limits are saved as the pre-zoom limits. Result 1
    // is a plain OK. Result 2 comes with a changed X scale, or with a changed X limit when fits
    // follow the limits.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("fitsToLimits");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("limitsSaved");
    QTest::newRow("nothing") << 1 << false << Steps([](Rig &) {}) << 1 << false;
    QTest::newRow("X scale only") << 1 << false << Steps([](Rig &r) { choose(r.d(), "axisScaleCombo", 1); }) << 2
                                  << false;
    // A Double X plot has an X2 scale of its own, so changing it counts like a change of the X
    // scale.
    QTest::newRow("X2 scale of a Double X plot") << int(PlotType::DoubleX) << false << Steps([](Rig &r) {
        field<QTabWidget>(r.d(), "axisAllTabs")->setCurrentIndex(2);
        choose(r.d(), "axisScaleCombo", 1);
    }) << 2 << false;
    QTest::newRow("Y limit only") << 1 << false << Steps([](Rig &r) {
        field<QTabWidget>(r.d(), "axisAllTabs")->setCurrentIndex(1);
        type(r.d(), "axisMaxValueEdit", "50");
    }) << 1 << true;
    // The X scale goes to Log, is previewed and goes back to Linear, so at OK only the Y limit
    // differs from the start. The code is still 2: once a Preview has called for it, a later and
    // smaller change does not lower it to 1.
    QTest::newRow("Y limit after an earlier 2") << 1 << false << Steps([](Rig &r) {
        choose(r.d(), "axisScaleCombo", 1);
        r.dialog->doPreviewClicked(false);
        choose(r.d(), "axisScaleCombo", 0);
        field<QTabWidget>(r.d(), "axisAllTabs")->setCurrentIndex(1);
        type(r.d(), "axisMaxValueEdit", "50");
    }) << 2 << true;
    // The minimum moves from 0.2 to 0.25. Because the fits follow the limits in this row, an X
    // limit alone is enough for 2.
    QTest::newRow("X limit, fits to the limits") << 1 << true << Steps([](Rig &r) {
        type(r.d(), "axisMinValueEdit", "0.25");
    }) << 2 << true;
    // The typed value is 0.2 plus 1e-13, which is less than the tolerance of 1e-12. It counts as
    // no change, so the result is 1 and no limits are saved.
    QTest::newRow("X limit within 1e-12") << 1 << true << Steps([](Rig &r) {
        type(r.d(), "axisMinValueEdit", "0.2000000000001");
    }) << 1 << false;
}

void AxisOptionsDialogTest::resultCodes()
{
    QFETCH(int, type);
    QFETCH(bool, fitsToLimits);
    QFETCH(Steps, steps);
    QFETCH(int, result);
    QFETCH(bool, limitsSaved);
    Rig r(type, 0, true, [fitsToLimits](PlotSettings &s) {
        s.fitOptionBits = fitsToLimits ? 1 : 0;
        // The minimum is given a value and fixed in advance. Typing a new one then changes the
        // number only, not the step from automatic to fixed, so the 1e-12 row tests nothing but
        // the comparison of values.
        s.axes.xAxis.limits.minimum = 0.2;
        s.axes.xAxis.limits.setMinFixed();
    });
    steps(r);
    r.dialog->accept();
    QCOMPARE(r.result, result);
    QCOMPARE(r.dialog->result(), int(QDialog::Accepted));
    // Changed limits are also stored as the state to return to after zooming, with zoomed set to
    // mark them as present. What is saved is the new limits, so the copy has to equal the axes as
    // they are after OK.
    QCOMPARE(r.target->zoomed, limitsSaved);
    if (limitsSaved)
        QCOMPARE(r.target->preZoomLimits, r.target->axes.copyLimits());
}

void AxisOptionsDialogTest::pointsAndSecondFlagSurvive()
{
    // The frame moves the axes (their stored points) and the template step
    // sets the second flag while the dialog is open; the dialog's copies
    // must not put the old ones back.
    auto moveBehind = [](PlotSettings &s) {
        s.axes.xAxis.position.offset = QPointF(1, 2);
        s.axes.yAxis.position.offset = QPointF(3, 4);
        s.axes.x2Axis.position.offset = QPointF(5, 6);
        s.axes.y2Axis.position.offset = QPointF(7, 8);
        // The flag is turned over and the check below expects it to be true, so this relies on a
        // default of false. The four points differ from each other, which would show up a mix-up
        // between axes.
        s.axes.secondSwapFlag = !s.axes.secondSwapFlag;
    };
    auto kept = [](const PlotSettings &s) {
        return s.axes.xAxis.position.offset == QPointF(1, 2) && s.axes.yAxis.position.offset == QPointF(3, 4)
            && s.axes.x2Axis.position.offset == QPointF(5, 6) && s.axes.y2Axis.position.offset == QPointF(7, 8)
            && s.axes.secondSwapFlag;
    };
    // Three ways to end: 0 is OK, 1 is Preview alone and 2 is Preview followed by Cancel. Each of
    // them writes settings back, and each could overwrite the moved points.
    for (int ending = 0; ending < 3; ++ending) {
        Rig r(PlotType::Line, 1, true);
        type(r.d(), "axisMaxValueEdit", "50");
        // Comes after the dialog has been built and edited, so its working copy and its first copy
        // both still hold the old points.
        moveBehind(*r.target);
        if (ending == 0) {
            r.dialog->accept();
            QCOMPARE(r.target->axes.yAxis.limits.maximum, 50.0);
        } else {
            r.dialog->doPreviewClicked(false);
            QVERIFY(kept(*r.target));
            if (ending == 2) {
                r.dialog->reject();
                // Cancel has to undo the limit and still keep the points, so it cannot simply copy
                // the first settings back as a whole. r.settings still has the first limit,
                // because the plot works on its own copy.
                QCOMPARE(r.target->axes.yAxis.limits.maximum, r.settings.axes.yAxis.limits.maximum);
            }
        }
        QVERIFY2(kept(*r.target), QByteArray::number(ending).constData());
    }
}

void AxisOptionsDialogTest::wheelAndControlKeys()
{
    Rig r(PlotType::Line);
    r.dialog->show();
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // eventFilter() is public in QObject, so calling it through this pointer works whatever access
    // the dialog gives its own version. The return value can then be checked directly: true means
    // that the event was swallowed.
    QObject *filter = r.dialog.get();
    QVERIFY(filter->eventFilter(filter, &wheel));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!filter->eventFilter(filter, &press));

    QTabWidget *tabs = field<QTabWidget>(r.d(), "axisAllTabs");
    // Ctrl with 1 to 5 selects tabs 0 to 4, so each tab's shortcut digit is one more than its
    // index.
    for (int key = 0; key < 5; ++key) {
        QTest::keyClick(r.d(), Qt::Key(Qt::Key_1 + key), Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), key);
    }
    // Without Ctrl the same digit must not switch tabs, so the tab stays at 4, where the loop
    // ended.
    QTest::keyClick(r.d(), Qt::Key_2);
    QCOMPARE(tabs->currentIndex(), 4);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_6, Qt::ControlModifier);
    // Ctrl is pressed here and released after the two hand-made events, so they reach the filter
    // as they would with the key held down. Ctrl+6 has no tab and must pass through, whereas
    // Ctrl+1 is used up by the filter.
    QTest::keyPress(r.d(), Qt::Key_Control, Qt::ControlModifier);
    QVERIFY(!filter->eventFilter(filter, &other));
    QKeyEvent ctrl1(QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier);
    QVERIFY(filter->eventFilter(filter, &ctrl1));
    QTest::keyRelease(r.d(), Qt::Key_Control);
    QCOMPARE(tabs->currentIndex(), 0);
}

void AxisOptionsDialogTest::editingALimitFixesIt()
{
    Rig r(PlotType::Line, 1);
    QVERIFY(box(r.d(), "axisMaxAutoCheck")->isChecked());
    type(r.d(), "axisMaxValueEdit", "5");
    // Removes the only character and leaves the field empty. The limit must stay fixed even so:
    // the edit is what fixes it, not the presence of a valid number.
    QTest::keyClick(lineEdit(r.d(), "axisMaxValueEdit"), Qt::Key_Backspace);
    QVERIFY(r.dialog->workingAxis().limits.isMaxFixed());
    QVERIFY(!box(r.d(), "axisMaxAutoCheck")->isChecked());
    box(r.d(), "axisMaxAutoCheck")->click();
    // Checking Auto again releases the limit in the working copy at once, with no need for OK.
    QVERIFY(!r.dialog->workingAxis().limits.isMaxFixed());
    type(r.d(), "axisAnchorValueEdit", "3");
    // The anchor has a flag of its own, separate from the fixed bits of the two limits, but typing
    // turns its automatic state off in the same way.
    QVERIFY(!r.dialog->workingAxis().limits.anchorAutomatic);
    QVERIFY(!box(r.d(), "axisAnchorAutoCheck")->isChecked());
    box(r.d(), "axisReverseDirectionCheck")->click();
    r.dialog->accept();
    QCOMPARE(r.settings.axes.yAxis.limits.anchor, 3.0);
    QVERIFY(r.settings.axes.yAxis.position.reverseDirection);
    QVERIFY(!r.settings.axes.yAxis.limits.isMaxFixed());
    // The primary's limits go to the linked second axis.
    QCOMPARE(r.settings.axes.y2Axis.limits.anchor, 3.0);
}

void AxisOptionsDialogTest::scaleChangesSetTheTickModes()
{
    Rig r(PlotType::Line);
    QComboBox *major = combo(r.d(), "axisTicksMajorNumCombo");
    QComboBox *minor = combo(r.d(), "axisTicksMinorNumCombo");
    choose(r.d(), "axisScaleCombo", 1);
    // A reference to the dialog's working axis, not a copy. The checks after the later scale
    // changes read the new values through it.
    const Axis &a = r.dialog->workingAxis();
    QCOMPARE(a.majorTics.tickMode, qint16(ATics::FixedCount));
    QCOMPARE(a.minorTics.tickMode, qint16(ATics::FixedCount));
    // Choosing a logarithmic scale forces fixed ticks with ten minor ones. The two mode combos are
    // disabled as long as that holds, so the user cannot set a mode that the scale does not allow.
    QCOMPARE(a.minorTics.count, 10);
    QCOMPARE(major->currentIndex(), 1);
    QCOMPARE(minor->currentIndex(), 1);
    QVERIFY(!major->isEnabled() && !minor->isEnabled());
    QCOMPARE(lineEdit(r.d(), "axisTicksMinorNumEdit")->text(), QStringLiteral("10"));
    QVERIFY(!box(r.d(), "axisAnchorAutoCheck")->isEnabled());
    // The break had no scale of its own: its ticks follow.
    QCOMPARE(a.breakInfo.postBreakMajorTickMode, qint16(ATics::AutomaticTicks));
    QCOMPARE(a.breakInfo.postBreakMinorCount, 10.0);
    QVERIFY(!combo(r.d(), "axisBreakMajorTickCombo")->isEnabled());

    choose(r.d(), "axisScaleCombo", 2);   // log to log changes no tick mode
    QCOMPARE(a.majorTics.tickMode, qint16(ATics::FixedCount));
    // Back on Linear, the modes that the log scale forced become automatic again and the controls
    // that it had locked are released.
    choose(r.d(), "axisScaleCombo", 0);
    QCOMPARE(a.majorTics.tickMode, qint16(ATics::AutomaticTicks));
    QCOMPARE(a.minorTics.tickMode, qint16(ATics::AutomaticTicks));
    QCOMPARE(major->currentIndex(), 0);
    QVERIFY(major->isEnabled() && minor->isEnabled());
    QVERIFY(combo(r.d(), "axisBreakMajorTickCombo")->isEnabled());
    QVERIFY(box(r.d(), "axisAnchorAutoCheck")->isEnabled());
}

void AxisOptionsDialogTest::secondScaleFollowsUnlessOwned_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("follows");
    // A Line plot's second axis takes over the scale of its primary. On Double X the X2 axis, and
    // on Double Y the Y2 axis, has its own scale, which must not be overwritten.
    QTest::newRow("Line X") << int(PlotType::Line) << 0 << true;
    QTest::newRow("Double X X") << int(PlotType::DoubleX) << 0 << false;
    QTest::newRow("Line Y") << int(PlotType::Line) << 1 << true;
    QTest::newRow("Double Y Y") << int(PlotType::DoubleY) << 1 << false;
}

void AxisOptionsDialogTest::secondScaleFollowsUnlessOwned()
{
    QFETCH(int, type);
    QFETCH(int, tab);
    QFETCH(bool, follows);
    Rig r(type, tab);
    choose(r.d(), "axisScaleCombo", 3);
    const AxisOptions &a = r.dialog->workingSettings().axes;
    const Axis &second = tab == 0 ? a.x2Axis : a.y2Axis;
    // Scale 3 is Log2. A second axis that does not follow is expected to keep its initial scale 0.
    QCOMPARE(second.position.scaleType, qint16(follows ? 3 : 0));
    r.dialog->accept();
    // The primary takes the new scale whether or not the second axis follows.
    QCOMPARE((tab == 0 ? r.settings.axes.xAxis : r.settings.axes.yAxis).position.scaleType, qint16(3));
}

void AxisOptionsDialogTest::linkListAndCustomFormula()
{
    // A Column plot's X holds categories: no formula, and a stored one
    // shows as plain Ticks & Labels.
    {
        Rig r(PlotType::Column, 2, false, [](PlotSettings &s) { s.axes.xLink.linkMode = ALink::CustomTicksAndLabels; });
        QComboBox *link = combo(r.d(), "axisLinkCombo");
        QCOMPARE(items(link), (QStringList{"No Ticks, No Labels", "Ticks, No Labels", "Ticks & Labels"}));
        QCOMPARE(link->currentIndex(), 2);
        QVERIFY(link->isEnabled());
        // The second axis takes its range and scale from the primary, so those fields cannot be
        // edited, while the link list itself stays usable.
        QVERIFY(lineEdit(r.d(), "axisMaxValueEdit")->isReadOnly());
        QVERIFY(!box(r.d(), "axisMaxAutoCheck")->isEnabled());
        QVERIFY(!combo(r.d(), "axisScaleCombo")->isEnabled());
    }
    // On a primary axis the list is off.
    {
        Rig r(PlotType::Line, 0);
        // A primary axis has no link to show, so no entry is selected and the index is -1.
        QCOMPARE(combo(r.d(), "axisLinkCombo")->currentIndex(), -1);
        QVERIFY(!combo(r.d(), "axisLinkCombo")->isEnabled());
    }
    // A Line plot's Y2: choosing the custom entry opens the formula on the
    // working link, in the form of Y2's scale, every time it is chosen.
    Rig r(PlotType::Line, 3, false, [](PlotSettings &s) {
        // The log scale makes the dialog ask for the power form of the formula, so the
        // coefficients typed below land in powerA and powerB, not in the linear pair. Labels are
        // turned off first, to show that the custom link turns them on again.
        s.axes.y2Axis.position.scaleType = AxisPosition::Log10Scale;
        s.axes.y2Axis.position.labelPlacement = AxisPosition::NoLabels;
    });
    QComboBox *link = combo(r.d(), "axisLinkCombo");
    QCOMPARE(link->count(), 4);
    int opened = 0;
    QString formula;
    // Stands in for running the formula dialog modally, which would wait for a user. It fills in
    // the form, calls accept() so that the form stores its values, and returns the code that a
    // modal run would give.
    AxisOptionsDialog::setFormulaRunner([&](QDialog &dialog) {
        ++opened;
        formula = field<QLabel>(&dialog, "formulaLabel")->text();
        field<QLineEdit>(&dialog, "aVarEdit")->setText("2");
        field<QLineEdit>(&dialog, "bVarEdit")->setText("3");
        dialog.accept();
        return int(QDialog::Accepted);
    });
    choose(r.d(), "axisLinkCombo", 3);
    // The index is already 3, so only the activated signal is sent. The formula has to open again
    // all the same, or a user could not correct the coefficients without first choosing another
    // entry.
    choose(r.d(), "axisLinkCombo", 3);
    QCOMPARE(opened, 2);
    QVERIFY(formula.contains("Y2 = A * Y"));
    QCOMPARE(r.dialog->workingLink().linkMode, qint16(ALink::CustomTicksAndLabels));
    QCOMPARE(r.dialog->workingLink().powerA, 2.0);
    QCOMPARE(r.dialog->workingLink().powerB, 3.0);
    QCOMPARE(r.dialog->workingAxis().position.labelPlacement, qint16(AxisPosition::AutomaticLabels));
    QCOMPARE(combo(r.d(), "axisLabelsPlacementCombo")->currentIndex(), 0);
    choose(r.d(), "axisLinkCombo", 1);
    // Entry 1 has no formula, so choosing it opens nothing.
    QCOMPARE(opened, 2);
    r.dialog->accept();
    QCOMPARE(r.settings.axes.yLink.linkMode, qint16(ALink::TicksNoLabels));
    // Leaving the custom link keeps its coefficients. They go through OK to the caller and are
    // there if the user returns to the formula.
    QCOMPARE(r.settings.axes.yLink.powerB, 3.0);
}

void AxisOptionsDialogTest::normalProbabilityLimits()
{
    // Quantiles and percentages from Python's statistics.NormalDist:
    // inv_cdf(0.025) = -1.9599639845400538, 100 cdf(1.959964) = 97.50000009.
    Rig r(PlotType::Probability, 0, false, [](PlotSettings &s) {
        s.generalOptions.probabilityScale = 1;
        // The limits are stored as quantiles, in standard deviations, but shown and typed as
        // percentages. -1.959964 therefore appears as 2.5.
        s.axes.xAxis.limits.minimum = -1.959964;
        s.axes.xAxis.limits.maximum = 1.959964;
        s.axes.xAxis.limits.setMinMaxFixed();
    });
    QCOMPARE(lineEdit(r.d(), "axisMinValueEdit")->text(), QStringLiteral("2.5"));
    QCOMPARE(lineEdit(r.d(), "axisMaxValueEdit")->text(), QStringLiteral("97.5"));
    QVERIFY(!box(r.d(), "axisAnchorAutoCheck")->isEnabled());
    // Typing the shown text again gives the exact quantile, which differs from the prepared
    // -1.959964 by about 1.5e-8. The tolerance of 1e-9 below is finer than that, so it proves that
    // the value was read from the text.
    type(r.d(), "axisMinValueEdit", "2.5");
    type(r.d(), "axisMaxValueEdit", "97.5");
    r.dialog->accept();
    QVERIFY(qAbs(r.settings.axes.xAxis.limits.minimum - -1.9599639845400538) < 1e-9);
    QVERIFY(qAbs(r.settings.axes.xAxis.limits.maximum - 1.9599639845400536) < 1e-9);

    // 0 and 100 have no finite quantile: they read as 0.0001 % and
    // 99.9999 % (NormalDist().inv_cdf(1e-6) = -4.753424308822899).
    Rig ends(PlotType::Probability, 0, false, [](PlotSettings &s) { s.generalOptions.probabilityScale = 1; });
    type(ends.d(), "axisMinValueEdit", "0");
    // 150 lies beyond 100 percent and ends up at the same bound as 100 would.
    type(ends.d(), "axisMaxValueEdit", "150");
    ends.dialog->accept();
    QVERIFY(qAbs(ends.settings.axes.xAxis.limits.minimum - -4.753424308822899) < 1e-6);
    QVERIFY(qAbs(ends.settings.axes.xAxis.limits.maximum - 4.753424308822899) < 1e-6);
}

void AxisOptionsDialogTest::histogramBins()
{
    Rig r(PlotType::Histogram, 0, false, [](PlotSettings &s) {
        s.generalOptions.optionWord = GeneralPlotOptions::BinsBySize;
        s.generalOptions.binSize = 2.5;
        s.generalOptions.referenceValue = 0.125;
    });
    QWidget *d = r.d();
    // Neither reference location set: the edge.
    QVERIFY(field<QAbstractButton>(d, "histAxisRefLocEdgeButton")->isChecked());
    QVERIFY(field<QAbstractButton>(d, "histAxisExpandNoButton")->isChecked());
    QCOMPARE(lineEdit(d, "histAxisBinSizeEdit")->text(), QStringLiteral("2.5"));
    QCOMPARE(lineEdit(d, "histAxisRefValueEdit")->text(), QStringLiteral("0.125"));
    // Typing a number of extra bins switches the expansion on, with no click on Yes.
    type(d, "histAxisBinsSubMinEdit", "2");
    QVERIFY(field<QAbstractButton>(d, "histAxisExpandYesButton")->isChecked());
    field<QAbstractButton>(d, "histAxisRefLocMiddleButton")->click();
    // A bin size of 0 could not divide the range, so OK stores 1.
    type(d, "histAxisBinSizeEdit", "0");
    r.dialog->accept();
    const GeneralPlotOptions &g = r.settings.generalOptions;
    QCOMPARE(g.binSize, 1.0);
    QCOMPARE(g.binsSubtractedFromMin, qint16(2));
    // The whole word is compared, so a stray bit fails as well. It was prepared with BinsBySize
    // alone; the middle reference comes from the click, the expansion from the typed bin count,
    // and BinSizeEntered is set although the typed size was not usable.
    QCOMPARE(g.optionWord, qint32(GeneralPlotOptions::BinsBySize | GeneralPlotOptions::ReferenceAtBinMiddle
                                  | GeneralPlotOptions::ExpandXLimits | GeneralPlotOptions::BinSizeEntered));
    QCOMPARE(r.result, 1);

    // A negative size is its magnitude; No clears the expansion again.
    Rig again(PlotType::Histogram, 0, false, [](PlotSettings &s) {
        s.generalOptions.optionWord = GeneralPlotOptions::BinsBySize | GeneralPlotOptions::ExpandXLimits;
    });
    type(again.d(), "histAxisBinSizeEdit", "-4");
    field<QAbstractButton>(again.d(), "histAxisExpandNoButton")->click();
    again.dialog->accept();
    QCOMPARE(again.settings.generalOptions.binSize, 4.0);
    QVERIFY(!(again.settings.generalOptions.optionWord & GeneralPlotOptions::ExpandXLimits));
}

void AxisOptionsDialogTest::bubbleSizes()
{
    struct Case { QString size; qint16 stored; };
    // The stored size stays between 3 and 300: 500 gives 300, 1 gives 3, and a text that is no
    // number also gives 3. 40 lies in the range and is kept.
    for (const Case &c : {Case{"500", 300}, Case{"1", 3}, Case{"x", 3}, Case{"40", 40}}) {
        Rig r(PlotType::Bubble, 3, false, [](PlotSettings &s) {
            s.generalOptions.bubbleMaximumSize = 20;
            s.generalOptions.bubbleScale = 1;
        });
        QCOMPARE(lineEdit(r.d(), "bubbleAxisMaxSizeEdit")->text(), QStringLiteral("20"));
        // The combo's index is the reverse of the stored value: a stored 1 shows entry 0, Area.
        // Entry 1, Diameter, is stored as 0, as the second part of this test checks.
        QCOMPARE(combo(r.d(), "bubbleAxisScaleCombo")->currentIndex(), 0);
        type(r.d(), "bubbleAxisMaxSizeEdit", c.size);
        r.dialog->accept();
        QVERIFY2(r.settings.generalOptions.bubbleMaximumSize == c.stored, qPrintable(c.size));
    }

    Rig r(PlotType::Bubble, 3);
    QComboBox *levels = combo(r.d(), "bubbleAxisLevelsCombo");
    QCOMPARE(levels->currentIndex(), 0);   // automatic
    type(r.d(), "bubbleAxisNumLevelsEdit", "5");
    // A whole number typed while the mode is Auto means a count, so the combo moves to Fixed #.
    QCOMPARE(levels->currentIndex(), 1);
    QCOMPARE(r.dialog->workingAxis().majorTics.tickMode, qint16(ATics::FixedCount));
    choose(r.d(), "bubbleAxisScaleCombo", 1);
    type(r.d(), "bubbleAxisMaxEdit", "9");
    QVERIFY(!box(r.d(), "bubbleAxisMaxAutoCheck")->isChecked());
    r.dialog->accept();
    // The levels of a bubble plot are kept in the major ticks of its Y2 axis, and its size limit
    // in the same axis's limits. That is why this page belongs to the Y2 tab.
    QCOMPARE(r.settings.axes.y2Axis.majorTics.count, 5);
    QCOMPARE(r.settings.axes.y2Axis.limits.maximum, 9.0);
    QVERIFY(r.settings.axes.y2Axis.limits.isMaxFixed());
    QCOMPARE(r.settings.generalOptions.bubbleScale, qint16(0));

    Rig step(PlotType::Bubble, 3);
    type(step.d(), "bubbleAxisNumLevelsEdit", "2.5");
    // A number with a decimal point cannot be a count of levels, so it is taken as an interval and
    // stored in majorStep.
    QCOMPARE(combo(step.d(), "bubbleAxisLevelsCombo")->currentIndex(), 2);
    step.dialog->accept();
    QCOMPARE(step.settings.axes.y2Axis.majorTics.tickMode, qint16(ATics::FixedInterval));
    QCOMPARE(step.settings.axes.y2Axis.limits.majorStep, 2.5);
}

void AxisOptionsDialogTest::defaultsKeepTheSecondFlag()
{
    Rig r(PlotType::Line, 1, false, [](PlotSettings &s) {
        // Three values are set apart from the defaults. The fixed limit and the bubble size have
        // to be reset, while the flag has to survive.
        s.axes.yAxis.limits.maximum = 77;
        s.axes.yAxis.limits.setMaxFixed();
        s.axes.secondSwapFlag = true;
        s.generalOptions.bubbleMaximumSize = 99;
    });
    type(r.d(), "axisMinValueEdit", "5");   // dropped by Defaults
    r.dialog->doSetDefaultsClicked(false);
    PlotSettings fresh;
    // The expected values come from the settings' own reset, so this test need not change when a
    // default does.
    fresh.resetToDefaults();
    QCOMPARE(r.dialog->workingAxis(), fresh.axes.yAxis);
    QVERIFY(box(r.d(), "axisMaxAutoCheck")->isChecked());
    r.dialog->accept();
    // Defaults replaces the settings in general, but this flag does not belong to the dialog and
    // must come through both Defaults and OK unchanged.
    QVERIFY(r.settings.axes.secondSwapFlag);
    QCOMPARE(r.settings.axes.yAxis.limits, fresh.axes.yAxis.limits);
    QCOMPARE(r.settings.generalOptions.bubbleMaximumSize, fresh.generalOptions.bubbleMaximumSize);
}

void AxisOptionsDialogTest::formulaCoefficients_data()
{
    QTest::addColumn<bool>("linear");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("accept");
    // Every row starts from 4, 5, 6 and 7 in this order, so a value that the edited form should
    // leave alone is easy to spot. In the first row only the linear pair changes: 4 becomes 0 and
    // 6 becomes 1.
    QTest::addColumn<QVector<double>>("stored");   // linear A, power A, linear B, power B
    // In the linear form A is an offset, where 0 makes sense, but a factor B of 0 would map the
    // whole axis to one value and is stored as 1.
    QTest::newRow("linear B 0 is 1, A 0 stays") << true << "0" << "0" << true << QVector<double>{0, 5, 1, 7};
    QTest::newRow("linear B not a number") << true << "2.5" << "abc" << true << QVector<double>{2.5, 5, 1, 7};
    // In the power form A is a factor and B an exponent. A 0 in either would make the axis
    // constant, so both become 1.
    QTest::newRow("power 0 and 0 are 1") << false << "0" << "0" << true << QVector<double>{4, 1, 6, 1};
    QTest::newRow("cancel") << false << "9" << "9" << false << QVector<double>{4, 5, 6, 7};
}

void AxisOptionsDialogTest::formulaCoefficients()
{
    QFETCH(bool, linear);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, accept);
    QFETCH(QVector<double>, stored);
    // Shown with up to 12 digits, an exact 1 as the single digit.
    {
        ALink shown;
        shown.linearA = 0.1234567890123456;
        shown.linearB = 1;
        // The second argument chooses between the X2 and the Y2 axis, the third between the linear
        // and the power form.
        AxisFormula d(&shown, false, true);
        QCOMPARE(field<QLineEdit>(&d, "aVarEdit")->text(), QStringLiteral("0.123456789012"));
        QCOMPARE(field<QLineEdit>(&d, "bVarEdit")->text(), QStringLiteral("1"));
        QCOMPARE(field<QLabel>(&d, "formulaLabel")->text(), QStringLiteral("Y2 = A + B * Y"));
    }
    ALink link;
    link.linearA = 4;
    link.powerA = 5;
    link.linearB = 6;
    link.powerB = 7;
    AxisFormula dialog(&link, true, linear);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Define Axis Formula"));
    // Both forms begin with A, so this text is found whichever form the row uses.
    QCOMPARE(field<QLabel>(&dialog, "formulaLabel")->text().contains("X2 = A"), true);
    field<QLineEdit>(&dialog, "aVarEdit")->setText(a);
    field<QLineEdit>(&dialog, "bVarEdit")->setText(b);
    if (accept)
        dialog.accept();
    else
        dialog.reject();
    QCOMPARE((QVector<double>{link.linearA, link.powerA, link.linearB, link.powerB}), stored);
}

void AxisOptionsDialogTest::positionTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("texts");
    // On horizontal bar plots X runs along the left side and Y along the bottom. The side names
    // change places, but the axis named in the third text does not: X is still placed at a Y
    // value.
    const int bars = PlotType::HorizontalBar;
    QTest::newRow("line X") << 1 << 0 << QStringList{"Bottom", "% From Bottom", "At Y ="};
    QTest::newRow("line Y") << 1 << 1 << QStringList{"Left", "% From Left", "At X ="};
    QTest::newRow("line X2") << 1 << 2 << QStringList{"Top", "% From Top", "At Y ="};
    QTest::newRow("line Y2") << 1 << 3 << QStringList{"Right", "% From Right", "At X ="};
    QTest::newRow("bars X") << bars << 0 << QStringList{"Left", "% From Left", "At Y ="};
    QTest::newRow("bars Y") << bars << 1 << QStringList{"Bottom", "% From Bottom", "At X ="};
    QTest::newRow("bars X2") << bars << 2 << QStringList{"Right", "% From Right", "At Y ="};
    QTest::newRow("bars Y2") << int(PlotType::FloatingBar) << 3 << QStringList{"Top", "% From Top", "At X ="};
}

void AxisOptionsDialogTest::positionTexts()
{
    QFETCH(int, type);
    QFETCH(int, tab);
    QFETCH(QStringList, texts);
    Rig r(type, tab);
    QStringList shown;
    // The order of the names is the order of the texts in each row: base, percent, value.
    for (const char *name : {"axisPositionAtBaseButton", "axisPositionAtPercentButton", "axisPositionAtValueButton"})
        shown << field<QRadioButton>(r.d(), name)->text();
    QCOMPARE(shown, texts);
    // The All tab leaves them as they were.
    showTab(r, 4);
    QCOMPARE(field<QRadioButton>(r.d(), "axisPositionAtBaseButton")->text(), texts.first());
}

// Each row: a plot type and tab, the stored settings, the user's steps,
// then OK and the checks on the caller's settings.
void AxisOptionsDialogTest::axisPageEdits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("tab");
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Steps>("check");
    const Prepare none = [](PlotSettings &) {};
    // The checks run on the axis whose tab is current when they are called, so a row that switches
    // tabs has to name its axis itself. The lambdas below copy this helper with [=], because they
    // run after this function has returned.
    auto axis = [](Rig &r) -> const Axis & { return shownAxis(r, r.dialog->currentTab()); };

    // Position.
    QTest::newRow("percent 350 stores 200") << 1 << 0 << none << Steps([](Rig &r) {
        // Typing a percentage is enough to select its radio button. The value is held between -200
        // and 200, so 350 is stored as 200 and -999, in the next row, as -200.
        type(r.d(), "axisPositionPercentEdit", "350");
        QVERIFY(field<QRadioButton>(r.d(), "axisPositionAtPercentButton")->isChecked());
    }) << Steps([=](Rig &r) {
        QCOMPARE(axis(r).position.positionMode, qint16(AxisPosition::PercentOfFrame));
        QCOMPARE(axis(r).position.positionPercent, 200.0);
    });
    QTest::newRow("percent -999 stores -200") << 1 << 1 << none << Steps([](Rig &r) {
        type(r.d(), "axisPositionPercentEdit", "-999");
    }) << Steps([=](Rig &r) { QCOMPARE(axis(r).position.positionPercent, -200.0); });
    QTest::newRow("value, then no axis and back to the base") << 1 << 1 << none << Steps([](Rig &r) {
        type(r.d(), "axisPositionAtValueEdit", "2.5");
        click(r.d(), "axisPositionNoAxisButton");
        click(r.d(), "axisPositionAtBaseButton");
    }) << Steps([=](Rig &r) {
        // The number typed for the position stays stored although the mode ends at the base.
        // Hiding the axis is separate from the mode too: choosing the base afterwards does not
        // bring the axis back.
        QCOMPARE(axis(r).position.positionValue, 2.5);
        QCOMPARE(axis(r).position.positionMode, qint16(AxisPosition::AtCrossingAxis));
        QVERIFY(axis(r).isNoAxis());
    });
    QTest::newRow("exchange X and Y") << 1 << 0 << none << Steps([](Rig &r) {
        click(r.d(), "axisPositionExchangeXYButton");
    }) << Steps([](Rig &r) { QVERIFY(r.target->axes.axesSwapped); });
    QTest::newRow("no exchange for columns") << int(PlotType::Column) << 1
                                             << Prepare([](PlotSettings &s) { s.axes.axesSwapped = true; })
                                             << Steps([](Rig &r) {
        auto *b = field<QAbstractButton>(r.d(), "axisPositionExchangeXYButton");
        // A Column plot cannot exchange its axes, so the button is disabled and shows as off. The
        // stored flag is true, and OK must leave it so, since what the disabled button shows is
        // not an edit.
        QVERIFY(!b->isEnabled());
        QVERIFY(!b->isChecked());
    }) << Steps([](Rig &r) { QVERIFY(r.target->axes.axesSwapped); });

    // Ticks and grids.
    QTest::newRow("digits alone on Auto make Fixed #") << 1 << 1 << none << Steps([](Rig &r) {
        type(r.d(), "axisTicksMajorNumEdit", "8");
        QCOMPARE(combo(r.d(), "axisTicksMajorNumCombo")->currentIndex(), 1);
        // The entries are In, Out, Both and None. Entry 1 leaves only the outside ticks, and entry
        // 2 sets both flags.
        choose(r.d(), "axisTicksMajorTickCombo", 1);
        choose(r.d(), "axisTicksMinorTickCombo", 2);
        choose(r.d(), "axisTicksMajorGridCombo", 1);
        choose(r.d(), "axisTicksMinorGridCombo", 0);
    }) << Steps([=](Rig &r) {
        const Axis &a = axis(r);
        QCOMPARE(a.majorTics.tickMode, qint16(ATics::FixedCount));
        QCOMPARE(a.majorTics.count, 8);
        QVERIFY(!a.majorTics.insideTicks && a.majorTics.outsideTicks);
        QVERIFY(a.minorTics.insideTicks && a.minorTics.outsideTicks);
        QCOMPARE(a.majorTics.grid, qint16(ATics::SolidGrid));
        QCOMPARE(a.minorTics.grid, qint16(ATics::GreyGrid));
    });
    QTest::newRow("a number with a point makes Interval") << 1 << 1 << none << Steps([](Rig &r) {
        type(r.d(), "axisTicksMajorNumEdit", "2.5");
        // The decimal point decides: 2.5 cannot be a count, so the mode becomes Interval and the
        // number goes to limits.majorStep, not to the tick count.
        QCOMPARE(combo(r.d(), "axisTicksMajorNumCombo")->currentIndex(), 2);
    }) << Steps([=](Rig &r) {
        QCOMPARE(axis(r).majorTics.tickMode, qint16(ATics::FixedInterval));
        QCOMPARE(axis(r).limits.majorStep, 2.5);
    });
    QTest::newRow("40 major, 30 minor store 25") << 1 << 0 << none << Steps([](Rig &r) {
        type(r.d(), "axisTicksMajorNumEdit", "40");
        type(r.d(), "axisTicksMinorNumEdit", "30");
        QCOMPARE(combo(r.d(), "axisTicksMinorNumCombo")->currentIndex(), 1);
    }) << Steps([=](Rig &r) {
        QCOMPARE(axis(r).majorTics.count, 40);
        // Minor ticks are limited to 25, so 30 is cut. The major count has no such limit at 40.
        QCOMPARE(axis(r).minorTics.count, 25);
        QCOMPARE(axis(r).minorTics.tickMode, qint16(ATics::FixedCount));
    });
    QTest::newRow("0 minor stores 0, no number too") << 1 << 0 << none << Steps([](Rig &r) {
        // Zero is a valid number of minor ticks and must not be raised to 1, as it is for tick
        // lengths and for every Nth label.
        type(r.d(), "axisTicksMinorNumEdit", "0");
    }) << Steps([=](Rig &r) { QCOMPARE(axis(r).minorTics.count, 0); });
    QTest::newRow("a log axis has 10 minor ticks, fixed")
        << 1 << 1 << Prepare([](PlotSettings &s) {
               s.axes.yAxis.position.scaleType = AxisPosition::Log10Scale;
               s.axes.yAxis.minorTics.count = 4;
           })
        << Steps([](Rig &r) {
               // The stored count of 4 does not apply on a log axis. The form shows 10 and does
               // not let it be edited, and OK stores 10 with no step by the user.
               QCOMPARE(lineEdit(r.d(), "axisTicksMinorNumEdit")->text(), QStringLiteral("10"));
               QVERIFY(lineEdit(r.d(), "axisTicksMinorNumEdit")->isReadOnly());
               QVERIFY(!combo(r.d(), "axisTicksMajorNumCombo")->isEnabled());
               QVERIFY(combo(r.d(), "axisTicksMajorGridCombo")->isEnabled());
           })
        << Steps([=](Rig &r) { QCOMPARE(axis(r).minorTics.count, 10); });
    QTest::newRow("grey shows as solid on a circle grid")
        << int(PlotType::Polar) << 1 << Prepare([](PlotSettings &s) {
               s.generalOptions.polarGridType = GeneralPlotOptions::CircularPolarGrid;
               s.axes.yAxis.majorTics.grid = ATics::GreyGrid;
               s.axes.yAxis.minorTics.grid = ATics::NoGrid;
           })
        << Steps([](Rig &r) {
               QComboBox *g = combo(r.d(), "axisTicksMajorGridCombo");
               // A circular polar grid has no grey lines, so the stored grey is shown as Solid and
               // the Gray entry is disabled. Showing it is not an edit: the major grid stays grey
               // in the settings.
               QCOMPARE(g->currentIndex(), 1);
               QVERIFY(!itemEnabled(g, 0));
               // choose() can set a disabled entry too. Even when Gray gets through this way, the
               // minor grid is stored as solid.
               choose(r.d(), "axisTicksMinorGridCombo", 0);
           })
        << Steps([=](Rig &r) {
               QCOMPARE(axis(r).majorTics.grid, qint16(ATics::GreyGrid));   // untouched
               QCOMPARE(axis(r).minorTics.grid, qint16(ATics::SolidGrid));
           });

    // Breaks.
    QTest::newRow("omit 50 and 10 store 10 and 50") << 1 << 1 << none << Steps([](Rig &r) {
        type(r.d(), "axisBreakOmitFromEdit", "50");
        type(r.d(), "axisBreakOmitToEdit", "10");
        // Typing either end of the omitted range turns the break on.
        QVERIFY(box(r.d(), "axisBreakShowBreakCheck")->isChecked());
    }) << Steps([=](Rig &r) {
        const ABreakInfo &b = axis(r).breakInfo;
        QVERIFY(b.breakOn);
        // The ends were typed the wrong way round and are put in order on OK, so omitFrom is never
        // above omitTo in this row's result.
        QCOMPARE(b.omitFrom, 10.0);
        QCOMPARE(b.omitTo, 50.0);
    });
    // 0 stands for an automatic position, and "AUTO", an empty text and a negative number lead to
    // it. Values above 100 are cut to 100. The prepared 30 differs from each expected result, so a
    // field that was not read cannot pass.
    const struct { const char *text; double stored; } positions[] = {
        {"AUTO", 0}, {"", 0}, {"0", 0}, {"150", 100}, {"37.5", 37.5}, {"-4", 0}};
    for (const auto &p : positions) {
        // Copies for the lambdas below, which run after this loop and its table are gone.
        const double stored = p.stored;
        const QString text = QString::fromLatin1(p.text);
        QTest::addRow("break position \"%s\"", p.text)
            << 1 << 1 << Prepare([](PlotSettings &s) { s.axes.yAxis.breakInfo.breakPosition = 30; })
            << Steps([text](Rig &r) {
                   QCOMPARE(lineEdit(r.d(), "axisBreakPositionEdit")->text(), QStringLiteral("30"));
                   type(r.d(), "axisBreakPositionEdit", text);
               })
            << Steps([=](Rig &r) { QCOMPARE(axis(r).breakInfo.breakPosition, stored); });
    }
    QTest::newRow("gap width on a Box plot's X axis") << int(PlotType::Box) << 0 << none << Steps([](Rig &r) {
        // The X axis of a Box plot cannot be broken. Typing a gap width there must not switch the
        // break on, as it does on the Y axis in the next row.
        QVERIFY(!box(r.d(), "axisBreakShowBreakCheck")->isEnabled());
        type(r.d(), "axisBreakGapWidthEdit", "30");
    }) << Steps([=](Rig &r) { QVERIFY(!axis(r).breakInfo.breakOn); });
    QTest::newRow("gap width on a Box plot's Y axis") << int(PlotType::Box) << 1 << none << Steps([](Rig &r) {
        type(r.d(), "axisBreakGapWidthEdit", "999");
        type(r.d(), "axisBreakCapLenthEdit", "12.6");
    }) << Steps([=](Rig &r) {
        QVERIFY(axis(r).breakInfo.breakOn);
        // The gap width is cut at 400. The cap length is rounded to a whole number, so 12.6
        // becomes 13.
        QCOMPARE(axis(r).breakInfo.gapWidth, 400.0);
        QCOMPARE(axis(r).breakInfo.capLength, 13.0);
    });
    QTest::newRow("a post-break scale resets both quantities")
        << 1 << 1 << Prepare([](PlotSettings &s) {
               ABreakInfo &b = s.axes.yAxis.breakInfo;
               // Both quantities start as fixed counts, so the automatic modes checked after the
               // choice can only come from the change of scale.
               b.postBreakMajorTickMode = ATics::FixedCount;
               b.postBreakMinorTickMode = ATics::FixedCount;
           })
        << Steps([](Rig &r) {
               QCOMPARE(combo(r.d(), "axisBreakMajorTickCombo")->currentIndex(), 1);
               choose(r.d(), "axisBreakPostBreakIntervalCombo", 2);
               QCOMPARE(combo(r.d(), "axisBreakMajorTickCombo")->currentIndex(), 0);
               QCOMPARE(combo(r.d(), "axisBreakMinorTickCombo")->currentIndex(), 0);
               // A logarithmic part after the break finds its own ticks.
               QVERIFY(!combo(r.d(), "axisBreakMajorTickCombo")->isEnabled());
               QVERIFY(lineEdit(r.d(), "axisBreakMinorTickEdit")->isReadOnly());
           })
        << Steps([=](Rig &r) {
               const ABreakInfo &b = axis(r).breakInfo;
               QVERIFY(b.breakOn);
               QCOMPARE(b.postBreakIntervalChoice, qint16(ABreakInfo::Log10Scale));
               QCOMPARE(b.postBreakMajorTickMode, qint16(ATics::AutomaticTicks));
               QCOMPARE(b.postBreakMinorTickMode, qint16(ATics::AutomaticTicks));
           });
    QTest::newRow("post-break counts: 40 major, 30 minor") << 1 << 1 << none << Steps([](Rig &r) {
        type(r.d(), "axisBreakMajorTickEdit", "40");
        type(r.d(), "axisBreakMinorTickEdit", "30");
        QCOMPARE(combo(r.d(), "axisBreakMajorTickCombo")->currentIndex(), 1);
        QCOMPARE(combo(r.d(), "axisBreakMinorTickCombo")->currentIndex(), 1);
    }) << Steps([=](Rig &r) {
        const ABreakInfo &b = axis(r).breakInfo;
        QVERIFY(b.breakOn);
        QCOMPARE(b.postBreakMajorTickMode, qint16(ATics::FixedCount));
        // The same limits as for the main ticks apply after the break: 40 major ticks are kept and
        // 30 minor ones become 25. These counts are stored as floating-point numbers.
        QCOMPARE(b.postBreakMajorCount, 40.0);
        QCOMPARE(b.postBreakMinorCount, 25.0);
    });

    // Labels.
    QTest::newRow("General moves 0 digits to 1; Fixed allows 0 again")
        << 1 << 1 << Prepare([](PlotSettings &s) {
               // Notation 1 is Fixed, where digits are decimals and 0 is allowed. General counts
               // significant digits and needs at least one, so switching to it moves the 0 to 1
               // and disables that entry until Fixed returns.
               s.axes.yAxis.labelFormat.notation = 1;
               s.axes.yAxis.labelFormat.digits = 0;
           })
        << Steps([](Rig &r) {
               QComboBox *digits = combo(r.d(), "axisLabelsDigitsCombo");
               QCOMPARE(combo(r.d(), "axisLabelsFormatCombo")->currentIndex(), 1);
               QCOMPARE(digits->currentIndex(), 0);
               QCOMPARE(field<QLabel>(r.d(), "axisLabelsDigitsLabel")->text(), QStringLiteral("Decimals:"));
               choose(r.d(), "axisLabelsFormatCombo", 0);
               QCOMPARE(digits->currentIndex(), 1);
               QVERIFY(!itemEnabled(digits, 0));
               QCOMPARE(field<QLabel>(r.d(), "axisLabelsDigitsLabel")->text(), QStringLiteral("Digits:"));
               choose(r.d(), "axisLabelsFormatCombo", 1);
               QVERIFY(itemEnabled(digits, 0));
               choose(r.d(), "axisLabelsDigitsCombo", 0);
           })
        << Steps([=](Rig &r) {
               QCOMPARE(axis(r).labelFormat.notation, qint16(1));
               QCOMPARE(axis(r).labelFormat.digits, qint16(0));
           });
    QTest::newRow("Engineering is stored as 3, Scientific as 0") << 1 << 1 << none << Steps([](Rig &r) {
        // The combo's index is not the stored notation: entry 3 is stored as 3, but entry 2 as 0.
        // The two edits are made on different tabs, so the row also shows that leaving a tab keeps
        // its edits for OK.
        choose(r.d(), "axisLabelsFormatCombo", 3);
        showTab(r, 0);
        choose(r.d(), "axisLabelsFormatCombo", 2);
    }) << Steps([](Rig &r) {
        QCOMPARE(r.target->axes.yAxis.labelFormat.notation, qint16(3));
        QCOMPARE(r.target->axes.xAxis.labelFormat.notation, qint16(0));
    });
    QTest::newRow("bits 4 and 6: the style of bit 4; a choice clears the others")
        << 1 << 1 << Prepare([](PlotSettings &s) {
               s.axes.yAxis.labelFormat.optionsB =
                   qint16(LabelFormat::ExponentSpaceTimesTen | LabelFormat::ExponentLetter | LabelFormat::ShortYear);
           })
        << Steps([](Rig &r) {
               QCOMPARE(combo(r.d(), "axisLabelsNotationCombo")->currentIndex(), 1);
               // The exponent style shares a word with other label options. Choosing a style has
               // to clear both old style bits and must leave ShortYear alone.
               choose(r.d(), "axisLabelsNotationCombo", 4);
           })
        << Steps([=](Rig &r) {
               QCOMPARE(axis(r).labelFormat.optionsB,
                        qint16(LabelFormat::ExponentUpperLetter | LabelFormat::ShortYear));
           });
    QTest::newRow("typing a prefix checks its box; unchecking keeps the text") << 1 << 1 << none << Steps([](Rig &r) {
        type(r.d(), "axisLabelsPrefixEdit", "$");
        QVERIFY(box(r.d(), "axisLabelsPrefixCheck")->isChecked());
        // Typing had checked the box, and this click unchecks it. The text and its visibility are
        // stored separately, so the prefix is still there when the box is checked again.
        click(r.d(), "axisLabelsPrefixCheck");
        type(r.d(), "axisLabelsSuffixEdit", " kg");
        click(r.d(), "axisLabelsShowThousandsCheck");
        click(r.d(), "axisLabelsShowZerosCheck");
    }) << Steps([=](Rig &r) {
        const LabelFormat &f = axis(r).labelFormat;
        QCOMPARE(f.prefix, QStringLiteral("$"));
        QVERIFY(!f.showPrefix());
        QCOMPARE(f.suffix, QStringLiteral(" kg"));
        QVERIFY(f.showSuffix() && f.showThousands() && f.showTrailingZeros());
    });
    QTest::newRow("every Nth: typing picks it, 70000 stores 32767") << 1 << 0 << none << Steps([](Rig &r) {
        type(r.d(), "axisLabelsPlacmentEdit", "70000");
        QCOMPARE(combo(r.d(), "axisLabelsPlacementCombo")->currentIndex(), 1);
    }) << Steps([=](Rig &r) {
        QCOMPARE(axis(r).position.labelPlacement, qint16(AxisPosition::EveryNthTick));
        // The field is a 16-bit integer, so the typed number is cut to 32767. Without that, 70000
        // would wrap to 4464.
        QCOMPARE(axis(r).position.everyNth, qint16(32767));
    });
    QTest::newRow("every Nth of 0 stores 1, None stores 2") << 1 << 0 << none << Steps([](Rig &r) {
        type(r.d(), "axisLabelsPlacmentEdit", "0");
        choose(r.d(), "axisLabelsPlacementCombo", 2);
    }) << Steps([=](Rig &r) {
        QCOMPARE(axis(r).position.labelPlacement, qint16(AxisPosition::NoLabels));
        // Every 0th label has no meaning, so the 0 is raised to 1. The number is stored even
        // though None was chosen after it.
        QCOMPARE(axis(r).position.everyNth, qint16(1));
    });

    // Colours.
    QTest::newRow("unlinking tick colours copies the major colour")
        << 1 << 1 << Prepare([](PlotSettings &s) {
               AxisPosition &p = s.axes.yAxis.position;
               p.majorTickColor = 15;
               p.minorTickColor = 19;
               p.linkTickColors = true;
           })
        << Steps([](Rig &r) {
               auto *minor = field<ColorCombo>(r.d(), "axisColorsMinorTickCombo");
               // While the colours are linked, the minor combo is disabled and shows no colour,
               // since the major one is used.
               QVERIFY(!minor->isEnabled() && !minor->showValue());
               click(r.d(), "axisColorsLinkTicksCheck");
               QVERIFY(minor->isEnabled() && minor->showValue());
               // Unlinking begins with the colour that was in use, 15, and the minor colour stored
               // before, 19, is dropped.
               QCOMPARE(minor->currentColor(), 15);
           })
        << Steps([=](Rig &r) {
               QVERIFY(!axis(r).position.linkTickColors);
               QCOMPARE(axis(r).position.minorTickColor, qint16(15));
           });
    // receiveSelectionChanged() passes a colour number to the combo directly, so no popup has to
    // be opened. The row relies on the grid colours being linked by default, and 12 must therefore
    // reach the minor grid as well.
    QTest::newRow("a linked major grid colour goes to the minor grid") << 1 << 0 << none << Steps([](Rig &r) {
        field<ColorCombo>(r.d(), "axisColorsMajorGridCombo")->receiveSelectionChanged(12);
        QCOMPARE(field<ColorCombo>(r.d(), "axisColorsMinorGridCombo")->currentColor(), 12);
        field<ColorCombo>(r.d(), "axisColorsAxisCombo")->receiveSelectionChanged(3);
    }) << Steps([=](Rig &r) {
        QCOMPARE(axis(r).position.majorGridColor, qint16(12));
        QCOMPARE(axis(r).position.minorGridColor, qint16(12));
        QCOMPARE(axis(r).position.axisColor, qint16(3));
    });

    // The All tab.
    QTest::newRow("250 % shows entry 2, unchanged unless chosen")
        << 1 << 4 << Prepare([](PlotSettings &s) {
               s.axes.tickThickness = 250;
               s.axes.gridThickness = 250;
           })
        << Steps([](Rig &r) {
               // 250 percent has no entry of its own and shows as entry 2, which stands for 200.
               // The tick thickness is not chosen and must stay 250; rounding it to the shown
               // entry would change a plot just by pressing OK.
               QCOMPARE(combo(r.d(), "allThicknessTicCombo")->currentIndex(), 2);
               // Going to entry 3 and back to entry 2 makes it a real choice, so the grid's 250
               // becomes 200.
               choose(r.d(), "allThicknessGridCombo", 3);
               choose(r.d(), "allThicknessGridCombo", 2);
               choose(r.d(), "allThicknessAxisCombo", 9);
           })
        << Steps([](Rig &r) {
               QCOMPARE(r.target->axes.tickThickness, qint16(250));
               QCOMPARE(r.target->axes.gridThickness, qint16(200));
               QCOMPARE(r.target->axes.axisThickness, qint16(1000));
           });
    QTest::newRow("tick lengths 0 and x store 1, 70000 stores 32767") << 1 << 4 << none << Steps([](Rig &r) {
        type(r.d(), "allTicMajorInLenEdit", "0");
        type(r.d(), "allTicMajorOutLenEdit", "x");
        type(r.d(), "allTicMinorInLenEdit", "70000");
        type(r.d(), "allTicMinorOutLenEdit", "4");
    }) << Steps([](Rig &r) {
        const AxisOptions &a = r.target->axes;
        // Lengths have a lower bound of 1, which a text that is no number also gives, and an upper
        // bound of 32767. The 4 shows that a normal value passes unchanged.
        QCOMPARE((QVector<int>{a.majorInsideTickLength, a.majorOutsideTickLength, a.minorInsideTickLength,
                               a.minorOutsideTickLength}),
                 (QVector<int>{1, 1, 32767, 4}));
    });
    QTest::newRow("Transparent Interior stores -1; a colour unchecks it") << 1 << 4 << none << Steps([](Rig &r) {
        auto *interior = field<ColorCombo2>(r.d(), "allColorsInteriorCombo");
        click(r.d(), "allColorsTransparentInteriorCheck");
        // -1 is the stored colour for transparent. Checking the box writes it to the working copy,
        // and picking a colour afterwards replaces it and unchecks the box, so the two controls
        // never disagree in this row.
        QCOMPARE(interior->currentColor(), -1);
        QCOMPARE(r.dialog->workingSettings().generalOptions.interiorColor, qint16(-1));
        interior->receiveSelectionChanged(7);
        QVERIFY(!box(r.d(), "allColorsTransparentInteriorCheck")->isChecked());
        click(r.d(), "allColorsTransparentBackgroundCheck");
    }) << Steps([](Rig &r) {
        QCOMPARE(r.target->generalOptions.interiorColor, qint16(7));
        QCOMPARE(r.target->generalOptions.backgroundColor, qint16(-1));
    });
}

void AxisOptionsDialogTest::axisPageEdits()
{
    QFETCH(int, type);
    QFETCH(int, tab);
    QFETCH(Prepare, prepare);
    QFETCH(Steps, steps);
    QFETCH(Steps, check);
    Rig r(type, tab, false, prepare);
    r.dialog->show();
    steps(r);
    // A failed QCOMPARE inside the steps leaves only that lambda. Without this test the row would
    // go on to OK and report further failures that follow from the first.
    if (QTest::currentTestFailed())
        return;
    r.dialog->accept();
    // These Rigs have no plot and no row changes a scale in its steps, so every row ends with the
    // plain OK result.
    QCOMPARE(r.result, 1);
    check(r);
}

// A second axis drawn from its primary through a plain link has nothing of
// its own to set; a custom link gives it its ticks, labels and colours.
void AxisOptionsDialogTest::pagesLockedOnALinkedSecondAxis()
{
    Rig r(PlotType::Line, 2);
    QWidget *d = r.d();
    QVERIFY(!box(d, "axisBreakShowBreakCheck")->isEnabled());
    QVERIFY(lineEdit(d, "axisBreakOmitFromEdit")->isReadOnly());
    QVERIFY(!combo(d, "axisBreakGapStyleCombo")->isEnabled());
    QVERIFY(!field<QAbstractButton>(d, "axisPositionExchangeXYButton")->isEnabled());
    // Checks one control after another in both directions, so the same list proves the locking and
    // the release. Text fields are locked by making them read-only, and the other controls by
    // disabling them.
    auto locked = [d](bool on) {
        QCOMPARE(combo(d, "axisTicksMajorTickCombo")->isEnabled(), !on);
        QCOMPARE(lineEdit(d, "axisTicksMajorNumEdit")->isReadOnly(), on);
        QCOMPARE(combo(d, "axisLabelsFormatCombo")->isEnabled(), !on);
        QCOMPARE(lineEdit(d, "axisLabelsPrefixEdit")->isReadOnly(), on);
        QCOMPARE(field<ColorCombo>(d, "axisColorsAxisCombo")->isEnabled(), !on);
        QCOMPARE(field<ColorCombo>(d, "axisColorsAxisCombo")->showValue(), !on);
        QCOMPARE(box(d, "axisColorsLinkTicksCheck")->isEnabled(), !on);
    };
    locked(true);
    // The formula is cancelled here, and the custom link still stays chosen: the controls have to
    // be released even though no coefficients were entered.
    AxisOptionsDialog::setFormulaRunner([](QDialog &) { return int(QDialog::Rejected); });
    choose(d, "axisLinkCombo", ALink::CustomTicksAndLabels);
    locked(false);
}

// Date and elapsed-time axes take their kind from the plotted column.
void AxisOptionsDialogTest::dateAndTimeLabels()
{
    FakeAppShell shell;
    // The windows are declared before any Rig, so they outlive the dialogs that look at their
    // columns. The selection below names the window only by its id, which is why it is added to
    // the shell.
    DataWindowFixture w(3, 4);
    shell.add(WindowKind::Data, w->windowId(), w.window);
    w.unrecorded([](DataWindow *d) {
        QVERIFY(!d->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::TimeType, false));
        QVERIFY(!d->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::TimeType, false));
        // Both columns have the same type. This flag alone makes column 2 an elapsed time, while
        // column 0 remains a date.
        d->worksheet()->column(2)->info.setFlags(NumberFormat::UseTimeFormat);
    });
    PlotDataSelection selection;
    PlotDataSelectionEntry e(w->windowId());
    // The first column becomes X and the second Y, so the X tab shows date controls and the Y tab
    // elapsed-time controls.
    for (int c : {0, 2})
        e.appendColumn(c);
    e.lastRow = 3;
    selection.entries.append(e);

    // X holds dates: an interval counts time units.
    {
        // The Rig needs a plot here, because the selection is stored in the plot and would be
        // ignored otherwise.
        Rig r(PlotType::Line, 0, true, {}, selection);
        QCOMPARE(field<QStackedWidget>(r.d(), "labelFormatStack")->currentIndex(), 1);
        type(r.d(), "axisTicksMajorNumEdit", "2 weeks");
        QCOMPARE(combo(r.d(), "axisTicksMajorNumCombo")->currentIndex(), 2);
        r.dialog->accept();
        const Axis &x = r.target->axes.xAxis;
        QCOMPARE(x.majorTics.tickMode, qint16(ATics::FixedInterval));
        // The step is kept as the number 2 with weeks as its unit, not converted to seconds.
        QCOMPARE(x.limits.majorStep, 2.0);
        QCOMPARE(x.limits.stepUnit, qint16(ALimits::Weeks));
    }
    // The precision list of each date code, and the entry shown for a
    // stored precision.
    const struct { int code; int digits; QStringList entries; int shown; } dates[] = {
        {0, 4, {"month", "month/day", "month/d/y"}, 1},
        {3, 6, {"day", "day/month", "d/month/y"}, 2},
        {5, 6, {"month", "month/day", "month/d/y", "month/d/y H:M:S"}, 3},
        {7, 1, {"day", "day/month", "d/month/y", "d/month/y H:M:S"}, 0},
        {10, 5, {"year", "year/month", "y/month/d"}, 2},
        {13, 3, {"year", "year/month", "y/month/d", "y/month/d H:M:S"}, 1},
        {20, 5, {}, -1},
    };
    for (const auto &c : dates) {
        // Capturing the loop variable by reference is fine here, because the Rig calls this
        // function inside its constructor and does not keep it.
        Rig r(PlotType::Line, 0, true, [&c](PlotSettings &s) {
            s.axes.xAxis.labelFormat.dateFormat = qint16(c.code);
            s.axes.xAxis.labelFormat.digits = qint16(c.digits);
        }, selection);
        QComboBox *precision = combo(r.d(), "datePrecisionCombo");
        QCOMPARE(items(precision), c.entries);
        QCOMPARE(precision->currentIndex(), c.shown);
        QCOMPARE(combo(r.d(), "dateFormatCombo")->count(), 14);
    }
    {
        Rig r(PlotType::Line, 0, true, [](PlotSettings &s) { s.axes.xAxis.labelFormat.digits = 4; }, selection);
        choose(r.d(), "datePrecisionCombo", 2);
        click(r.d(), "axisLabelsShortYearCheck");
        // The precision was chosen as row 2 before the format changed. The new format rebuilds the
        // list with four entries, and the choice must survive this: it is stored as 5 digits.
        choose(r.d(), "dateFormatCombo", 12);
        QCOMPARE(items(combo(r.d(), "datePrecisionCombo")).size(), 4);
        r.dialog->accept();
        const LabelFormat &f = r.target->axes.xAxis.labelFormat;
        QCOMPARE(f.digits, qint16(5));
        QCOMPARE(f.dateFormat, qint16(12));
        QVERIFY(f.shortYear());
    }
    // Y holds elapsed times: the time codes, and digits 0 to 16.
    {
        Rig r(PlotType::Line, 1, true, [](PlotSettings &s) {
            s.axes.yAxis.labelFormat.timeFormat = 2;
            s.axes.yAxis.labelFormat.digits = 3;
        }, selection);
        QComboBox *format = combo(r.d(), "dateFormatCombo");
        QCOMPARE(format->count(), 10);
        QCOMPARE(format->itemText(0), QStringLiteral("D:H:M:S.S"));
        QCOMPARE(format->currentIndex(), 2);
        // For elapsed times the precision is a digit count from 0 to 16 with the index as its
        // value, unlike the date rows above, where the index is translated.
        QCOMPARE(combo(r.d(), "datePrecisionCombo")->count(), 17);
        QCOMPARE(combo(r.d(), "datePrecisionCombo")->currentIndex(), 3);
        // The dialog has not been shown, so isVisible() would be false for any widget.
        // isVisibleTo() tells whether the box would appear together with the dialog.
        QVERIFY(!box(r.d(), "axisLabelsShortYearCheck")->isVisibleTo(r.d()));
        choose(r.d(), "dateFormatCombo", 8);
        choose(r.d(), "datePrecisionCombo", 12);
        r.dialog->accept();
        const LabelFormat &f = r.target->axes.yAxis.labelFormat;
        QCOMPARE(f.timeFormat, qint16(8));
        QCOMPARE(f.digits, qint16(12));
        // The code and the flag belong together. OK must also mark the format as using a time
        // code.
        QVERIFY(f.usesTimeCode());
    }
}

void AxisOptionsDialogTest::typedIntegersAreBounded()
{
    using AxisPageCodes::boundedInteger;
    // Fractions are rounded, so 12.5 gives 13, and numbers outside 1 to 32767 go to the nearer
    // bound. 1e300 does not fit an integer and must be bounded before it is converted. A text that
    // is no number gives the fallback, -1 here, which lies outside the range and so cannot be
    // taken for a bounded value.
    const struct { const char *text; int value; } cases[] = {
        {"12", 12},  {" 7 ", 7},       {"12.5", 13},        {"70000", 32767}, {"-70000", 1},
        {"1e300", 32767}, {"x", -1}, {"", -1},
    };
    for (const auto &c : cases)
        QVERIFY2(boundedInteger(QString::fromLatin1(c.text), 1, 32767, -1) == c.value, c.text);
}

// The .moc file has to be included after the class, because a class with Q_OBJECT that is defined
// in a source file has no header from which its meta-object code could be built.
ZP_CORE_TEST_MAIN(AxisOptionsDialogTest)
#include "tst_AxisOptionsDialog.moc"
