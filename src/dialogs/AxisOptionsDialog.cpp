/*
 * Edits a plot's axis settings on four axis tabs and one for what the axes share. The caller's
 * settings are copied twice, as m_initial for undoing and m_working for changes. loadCurrentAxis
 * copies the shown axis into m_axis, the fill methods show it, slots change it, and
 * applyCurrentAxis reads the fields and writes it back, which has to happen before the tab
 * changes. While m_filling is set, the pages' slots ignore the signals that filling causes. OK
 * hands m_working to the caller once checkSettings accepts it; Cancel after a Preview puts
 * m_initial back.
 */
#include "dialogs/AxisOptionsDialog.h"

#include "ui_AxisOptions.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/FormatNameLists.h"
#include "core/StyleValues.h"
#include "data/NumberFormatting.h"
#include "dialogs/AxisFormula.h"
#include "dialogs/AxisPageCodes.h"
#include "dialogs/AxisValueText.h"
#include "plot/AxisNumbering.h"
#include "plot/LabelFormatting.h"
#include "plot/Plot.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

using namespace AxisNumbering;

namespace {

// MiscStrings of the item list and the link list.
constexpr int kFirstAxisItemText = 558;   // "Limits" .. "Colors"
// The list row is used directly as the page index of the axis stack, so this number and the pages
// have to agree.
constexpr int kAxisItemCount = 6;
constexpr int kFirstAllItemText = 564;    // "Colors", "Tick Length", "Thickness"
constexpr int kAllItemCount = 3;
// The combo index of these texts is stored as the link mode itself, so their order has to match
// the ALink values, and the custom text has to follow as the fourth, at index 3.
constexpr int kLinkTexts[] = {579, 580, 581};
constexpr int kCustomLinkText = 583;
// MenuStrings of the number notations, the exponent styles and the
// colour pop-up titles.
constexpr int kFirstNotationName = 223;
constexpr int kFirstExponentStyle = 455;
constexpr int kExponentStyleCount = 5;
constexpr int kInteriorTitle = 269;
constexpr int kBackgroundTitle = 258;
constexpr int kAxisColorTitle = 266;
constexpr int kGridColorTitle = 268;
constexpr int kTickColorTitle = 267;
// ErrorStrings of the refused settings.
constexpr int kXMinAboveMax = 100;
constexpr int kX2MinAboveMax = 101;
constexpr int kYMinAboveMax = 102;
constexpr int kY2MinAboveMax = 103;
constexpr int kXZeroInterval = 104;
constexpr int kYZeroInterval = 105;
constexpr int kX2ZeroInterval = 106;
constexpr int kY2ZeroInterval = 107;

// MiscStrings of the position buttons and of an automatic break position.
constexpr int kBottomText = 567;   // "Bottom", "% From Bottom"
constexpr int kAtYText = 569;
constexpr int kLeftText = 570;     // "Left", "% From Left"
constexpr int kAtXText = 572;
constexpr int kTopText = 573;      // "Top", "% From Top"
constexpr int kRightText = 575;    // "Right", "% From Right"
constexpr int kAutoText = 577;
// MenuStrings of the digits label.
constexpr int kDigitsText = 460;
constexpr int kDecimalsText = 461;

constexpr int kGeneralNotation = 2;
constexpr int kFixedNotation = 1;
constexpr int kNumberValue = 3;
constexpr int kMostDigits = 16;
constexpr int kLastDateCode = 13;
constexpr int kLastTimeCode = 9;
// A typed percentage is held between minus and plus this value: 250 is stored as 200 and -300 as
// -200.
constexpr double kMostPositionPercent = 200;
// A normal-probability scale runs to infinity at 0 and at 100 percent, so positions on it are held
// inside these two bounds.
constexpr double kLowestProbability = 0.0001;
constexpr double kHighestProbability = 99.9999;
constexpr double kMostBreakPercent = 100;
constexpr int kMostGapPoints = 400;
// More ticks than this, on either level or both together, only blacken
// the axis and keep the drawing busy.
constexpr int kMostTicks = 1000;
constexpr int kLogMinorTicks = 10;
constexpr int kMostShort = 32767;
// Stands in the place of a palette colour for the interior and the background; the check boxes of
// the All tab are set by comparing with it.
constexpr qint16 kTransparent = -1;
constexpr int kMinBubbleSize = 3;
constexpr int kMaxBubbleSize = 300;
// The bin and the bubble pages of the limits stack.
enum LimitsPage { BasicPage = 0, HistogramPage = 1, BubblePage = 2 };

// A static inside a function is constructed at the first call, so the runner can be set at any
// point of the program's start. One runner serves all dialogs of this class.
AxisOptionsDialog::FormulaRunner &formulaRunner()
{
    static AxisOptionsDialog::FormulaRunner runner;
    return runner;
}

// The types whose X axis is laid out by the plot (categories, groups,
// angles), so that its limits have no automatic choice to leave.
bool xLimitsFollowType(int t)
{
    switch (t) {
    case PlotType::Box: case PlotType::Polar: case PlotType::StackColumn: case PlotType::Column:
    case PlotType::Percentile: case PlotType::HorizontalBar: case PlotType::StackBar:
    case PlotType::DoubleYColumn: case PlotType::DoubleYBar: case PlotType::Dot:
    case PlotType::SummaryColumn: case PlotType::FloatingColumn: case PlotType::FloatingBar:
        return true;
    default:
        return false;
    }
}

// The types on whose X2 axis a custom formula means nothing: X holds
// categories or groups there.
bool noCustomX2Link(int t)
{
    // The same list as in xLimitsFollowType but for Polar, which fillBasicLimits keeps from a
    // custom link by a test of its own, on both second axes.
    switch (t) {
    case PlotType::Box: case PlotType::StackColumn: case PlotType::Column: case PlotType::Percentile:
    case PlotType::HorizontalBar: case PlotType::StackBar: case PlotType::DoubleYColumn:
    case PlotType::DoubleYBar: case PlotType::Dot: case PlotType::SummaryColumn:
    case PlotType::FloatingColumn: case PlotType::FloatingBar:
        return true;
    default:
        return false;
    }
}

// Equal within one part in 10^12 of the smaller magnitude: 0 equals only 0.
bool nearlyEqual(double a, double b)
{
    // For 100 and 100.00000000001 the difference times 10^12 is about 10, below 100, so they are
    // equal; for 100 and 100.001 it is 10^9, so they are not. Multiplying instead of dividing
    // keeps two zeros from a division by zero. A NaN on either side compares as different.
    return std::min(std::fabs(a), std::fabs(b)) >= 1e12 * std::fabs(a - b);
}

// Tells whether the user's limits differ from those the dialog opened with, leaving out
// differences that only come from rounding.
bool limitsMoved(const Axis &now, const Axis &before)
{
    const ALimits &l = now.limits;
    // With both ends automatic an axis does not count as moved, whatever its numbers. With one end
    // fixed both ends are compared, the automatic one too.
    if (!(l.isMinFixed() || l.isMaxFixed()))
        return false;
    return !nearlyEqual(l.minimum, before.limits.minimum) || !nearlyEqual(l.maximum, before.limits.maximum);
}

bool minAboveMax(const Axis &a)
{
    // Equal limits pass, and so do any numbers while both ends are automatic.
    return (a.limits.isMinFixed() || a.limits.isMaxFixed()) && a.limits.minimum > a.limits.maximum;
}

bool zeroInterval(const Axis &a)
{
    // A step of 0 matters only while the ticks are set by interval; a 0 left over under automatic
    // or counted ticks is let through.
    return a.majorTics.tickMode == ATics::FixedInterval && a.limits.majorStep == 0;
}

// Reads a whole number into 16 bits. 40000 fits an int and is then held at 32767; an empty text,
// 2.5, or a number too big even for an int makes toInt fail and gives 0.
qint16 shortFromText(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? qint16(std::clamp(v, -32768, 32767)) : qint16(0);
}

} // namespace

QByteArray AxisOptionsDialog::s_geometry;

// Replaces the modal run of the formula dialog: doAxisLinkingActivated then hands the prepared
// dialog to the runner instead of calling exec. Setting an empty runner brings exec back.
void AxisOptionsDialog::setFormulaRunner(FormulaRunner runner)
{
    formulaRunner() = std::move(runner);
}

// settings must not be null, as it is read in the initializer list. It, result and plot are kept
// as pointers and used until the dialog closes, so they have to live that long. plot may be null:
// Preview is then disabled and the label kinds are not asked for.
AxisOptionsDialog::AxisOptionsDialog(PlotSettings *settings, int *result, int tab, Plot *plot, QWidget *parent)
    : QDialog(parent), ui(new Ui::AxisOptions), m_caller(settings), m_plot(plot), m_initial(*settings),
      m_working(*settings), m_result(result), m_hasPlot(plot != nullptr)
{
    m_palette = plot && !plot->colorPalette.isEmpty() ? plot->colorPalette : appColorPalette();
    ui->setupUi(this);
    // The dialog filters its own events, so eventFilter sees them before the usual handlers do.
    installEventFilter(this);
    if (!s_geometry.isEmpty())
        restoreGeometry(s_geometry);
    // This also connects the signals, so setting the tab below runs doTabBarChanged if it moves
    // the tab bar, and that loads the wanted axis.
    initControls();
    ui->axisAllTabs->setCurrentIndex(std::clamp(tab, 0, int(AllTab)));

    const int firstType = m_caller->plotType;
    // The plain maximum field lies on a hidden page of the limits stack while the bubble or the
    // bin page is shown, so the focus goes to a field of the page in view.
    QWidget *focus = ui->axisMaxValueEdit;
    if (firstType == PlotType::Bubble && m_tab == Y2Tab)
        focus = ui->bubbleAxisMaxEdit;
    else if (firstType == PlotType::Histogram && m_caller->generalOptions.binsBySize() && m_tab == XTab)
        focus = ui->histAxisBinSizeEdit;
    focus->setFocus();
}

AxisOptionsDialog::~AxisOptionsDialog()
{
    delete ui;
}

// ---- Helpers ---------------------------------------------------------------

Axis &AxisOptionsDialog::settingsAxis(PlotSettings &s, int tab) const
{
    // The result refers into s, so a caller can change the axis in place. The All tab has no axis
    // and falls to the X axis.
    switch (tab) {
    case YTab: return s.axes.yAxis;
    case X2Tab: return s.axes.x2Axis;
    case Y2Tab: return s.axes.y2Axis;
    default: return s.axes.xAxis;
    }
}

bool AxisOptionsDialog::probabilityTypeOnNormalScale() const
{
    return isProbabilityType(plotType()) && m_working.generalOptions.probabilityScale == 1;
}

bool AxisOptionsDialog::normalProbabilityAxis() const
{
    // Only the two X axes carry the probability scale. Their limits are then shown and read
    // through the probability texts of AxisValueText instead of the label format.
    return probabilityTypeOnNormalScale() && (m_tab == XTab || m_tab == X2Tab);
}

QString AxisOptionsDialog::valueText(double v) const
{
    return AxisValueText::valueText(v, m_axis.labelFormat, m_labelKind);
}

double AxisOptionsDialog::readValue(const QLineEdit *edit) const
{
    // The text is read by the same format and kind that valueText shows it with. If m_labelKind or
    // the format changed between filling and reading, a shown date could be read as something
    // else.
    return AxisValueText::readValue(edit->text(), m_axis.labelFormat, m_labelKind);
}

QString AxisOptionsDialog::levelText() const
{
    // One field serves two meanings: with a fixed interval it holds the step, otherwise the number
    // of ticks. readTicks and readBubbleSizes make the same distinction when they read it.
    const ATics &t = m_axis.majorTics;
    if (t.tickMode == ATics::FixedInterval)
        return AxisValueText::intervalText(m_axis.limits.majorStep, m_axis.limits.stepUnit, m_axis.labelFormat,
                                           m_labelKind);
    return QString::number(t.count);
}

// ---- Set-up ----------------------------------------------------------------

void AxisOptionsDialog::initControls()
{
    // The order of the steps matters: the label kinds have to be known before loadCurrentAxis, the
    // combo lists have to be filled before the pages choose rows in them, and connectControls
    // comes last so that the set-up does not reach the slots.
    ui->previewButton->setEnabled(m_hasPlot);
    if (m_axisMode)
        showAxisItems();
    else
        showAllItems();
    updatePositionTexts();

    if (m_plot) {
        const int t = plotType();
        // Asks the plot whether the axis takes its labels from a date column. If so, the tab's
        // kind becomes date or time and the label format in m_working is marked to match; if not,
        // both stay as they were. Only the time flag of the answer is used, not the format code.
        auto ask = [&](int axisId, int tab) {
            short code = 0;
            bool timeCode = false;
            if (!m_plot->dateColumnFormatForAxis(axisId, code, timeCode))
                return;
            m_labelKinds[tab] = timeCode ? AxisValueText::TimeKind : AxisValueText::DateKind;
            settingsAxis(m_working, tab).labelFormat.setUsesTimeCode(timeCode);
        };
        // The X axis of a category type is not asked. A second axis without data of its own shows
        // the values of its primary axis, so it takes over that axis's kind, which has to be found
        // first.
        if (!isCategoryType(t))
            ask(XAxisId, XTab);
        ask(YAxisId, YTab);
        if (ownsY2Axis(t))
            ask(Y2AxisId, Y2Tab);
        else
            m_labelKinds[Y2Tab] = m_labelKinds[YTab];
        if (ownsX2Axis(t))
            ask(X2AxisId, X2Tab);
        else
            m_labelKinds[X2Tab] = m_labelKinds[XTab];
    }
    loadCurrentAxis();

    for (ColorCombo *c : {ui->axisColorsAxisCombo, ui->axisColorsMajorTickCombo, ui->axisColorsMinorTickCombo,
                          ui->axisColorsMajorGridCombo, ui->axisColorsMinorGridCombo})
        c->setColorPalette(m_palette);
    ui->allColorsInteriorCombo->setColorPalette(m_palette);
    ui->allColorsBackgroundCombo->setColorPalette(m_palette);

    {
        const QSignalBlocker b(ui->axisLinkCombo);
        for (int n : kLinkTexts)
            ui->axisLinkCombo->addItem(appText(n));
        ui->axisLinkCombo->addItem(appText(kCustomLinkText));
        ui->axisLinkCombo->setCurrentIndex(-1);
    }
    for (int i = 0; i < 4; ++i)
        ui->axisLabelsFormatCombo->addItem(appMenuText(kFirstNotationName + i));
    // Row i stands for i digits, so the row index is used as the digit count without translation.
    for (int i = 0; i <= 16; ++i)
        ui->axisLabelsDigitsCombo->addItem(QString::number(i));
    for (int i = 0; i < kExponentStyleCount; ++i)
        ui->axisLabelsNotationCombo->appendNotation(appMenuText(kFirstExponentStyle + i));

    ui->allColorsInteriorCombo->setPaletteTitle(appMenuText(kInteriorTitle));
    ui->allColorsBackgroundCombo->setPaletteTitle(appMenuText(kBackgroundTitle));
    ui->axisColorsAxisCombo->setPaletteTitle(appMenuText(kAxisColorTitle));
    ui->axisColorsMajorGridCombo->setPaletteTitle(appMenuText(kGridColorTitle));
    ui->axisColorsMinorGridCombo->setPaletteTitle(appMenuText(kGridColorTitle));
    ui->axisColorsMajorTickCombo->setPaletteTitle(appMenuText(kTickColorTitle));
    ui->axisColorsMinorTickCombo->setPaletteTitle(appMenuText(kTickColorTitle));

    if (plotType() == PlotType::Polar
        && m_working.generalOptions.polarGridType == GeneralPlotOptions::CircularPolarGrid) {
        // A circle grid has no grey form.
        setComboItemEnabled(ui->axisTicksMajorGridCombo, 0, false);
        setComboItemEnabled(ui->axisTicksMinorGridCombo, 0, false);
    }
    // The All page is filled once here and again only by the defaults button; changing tabs does
    // not refill it, so lengths typed there stay in their fields.
    fillAllPage();
    fillAxisPages();
    connectControls();
}

// Line edits are connected by textEdited and boxes and radio buttons by clicked, which only the
// user causes. Combo boxes report each index change, also one made by code, and that is why their
// slots have to test m_filling. A slot that checks a box or a button by code must therefore store
// the setting itself.
void AxisOptionsDialog::connectControls()
{
    using D = AxisOptionsDialog;
    using Combo = QComboBox;
    auto index = qOverload<int>(&Combo::currentIndexChanged);
    connect(ui->axisAllTabs, &QTabWidget::currentChanged, this, &D::doTabBarChanged);
    connect(ui->itemGroupList, &QListWidget::currentRowChanged, this, &D::doGroupListRowChanged);
    connect(ui->itemGroupList, &QListWidget::itemSelectionChanged, this, &D::doGroupListSelectionChanged);
    connect(ui->defaultsButton, &QPushButton::clicked, this, &D::doSetDefaultsClicked);
    connect(ui->previewButton, &QPushButton::clicked, this, &D::doPreviewClicked);

    connect(ui->axisScaleCombo, index, this, &D::doAxisScaleChanged);
    connect(ui->axisLinkCombo, index, this, &D::doAxisLinkingChanged);
    // activated also comes when the user picks the entry that is already chosen, which lets a
    // custom link's formula be opened again; currentIndexChanged stays silent then.
    connect(ui->axisLinkCombo, qOverload<int>(&Combo::activated), this, &D::doAxisLinkingActivated);
    for (QCheckBox *c : {ui->axisMaxAutoCheck, ui->bubbleAxisMaxAutoCheck})
        connect(c, &QCheckBox::clicked, this, &D::doAxisMaxAutoClicked);
    for (QCheckBox *c : {ui->axisMinAutoCheck, ui->bubbleAxisMinAutoCheck})
        connect(c, &QCheckBox::clicked, this, &D::doAxisMinAutoClicked);
    for (QCheckBox *c : {ui->axisAnchorAutoCheck, ui->bubbleAxisAnchorAutoCheck})
        connect(c, &QCheckBox::clicked, this, &D::doAxisAnchorAutoClicked);
    for (QCheckBox *c : {ui->axisReverseDirectionCheck, ui->histAxisReverseDirectionCheck,
                         ui->bubbleAxisReverseDirectionCheck})
        connect(c, &QCheckBox::clicked, this, &D::doAxisReverseDirectionClicked);
    connect(ui->axisMaxValueEdit, &QLineEdit::textEdited, this, &D::doAxisMaxEdited);
    connect(ui->axisMinValueEdit, &QLineEdit::textEdited, this, &D::doAxisMinEdited);
    connect(ui->axisAnchorValueEdit, &QLineEdit::textEdited, this, &D::doAxisAnchorEdited);
    connect(ui->histAxisRefLocMiddleButton, &QRadioButton::clicked, this, &D::doHistRefValueMiddle);
    connect(ui->histAxisRefLocEdgeButton, &QRadioButton::clicked, this, &D::doHistRefValueEdge);
    connect(ui->histAxisExpandYesButton, &QRadioButton::clicked, this, &D::doHistExpandYes);
    connect(ui->histAxisExpandNoButton, &QRadioButton::clicked, this, &D::doHistExpandNo);
    connect(ui->histAxisBinsAddMaxEdit, &QLineEdit::textEdited, this, &D::doHistBinsAddMaxEdited);
    connect(ui->histAxisBinsSubMinEdit, &QLineEdit::textEdited, this, &D::doHistBinsSubMinEdited);
    connect(ui->bubbleAxisMaxEdit, &QLineEdit::textEdited, this, &D::doBubbleMaxValueEdited);
    connect(ui->bubbleAxisAnchorEdit, &QLineEdit::textEdited, this, &D::doBubbleAnchorValueEdited);
    connect(ui->bubbleAxisMinEdit, &QLineEdit::textEdited, this, &D::doBubbleMinValueEdited);
    connect(ui->bubbleAxisNumLevelsEdit, &QLineEdit::textEdited, this, &D::doBubbleLevelsValueEdited);
    connect(ui->bubbleAxisLevelsCombo, index, this, &D::doBubbleLevelsComboChanged);
    connect(ui->bubbleAxisScaleCombo, index, this, &D::doBubbleScaleComboChanged);

    connect(ui->axisPositionAtBaseButton, &QRadioButton::clicked, this, &D::doPositionAtBaseClicked);
    connect(ui->axisPositionAtPercentButton, &QRadioButton::clicked, this, &D::doPositionAtPercentClicked);
    connect(ui->axisPositionAtValueButton, &QRadioButton::clicked, this, &D::doPositionAtValueClicked);
    connect(ui->axisPositionPercentEdit, &QLineEdit::textEdited, this, &D::doAxisPositionPercentEdited);
    connect(ui->axisPositionAtValueEdit, &QLineEdit::textEdited, this, &D::doAxisPositionValueEdited);
    connect(ui->axisPositionNoAxisButton, &QAbstractButton::clicked, this, &D::doNoAxisClicked);
    connect(ui->axisPositionExchangeXYButton, &QAbstractButton::clicked, this, &D::doSwapXYClicked);

    connect(ui->axisBreakShowBreakCheck, &QCheckBox::clicked, this, &D::doAxisShowBreakClicked);
    connect(ui->axisBreakOmitFromEdit, &QLineEdit::textEdited, this, &D::doAxisBreakOmitFromEdited);
    connect(ui->axisBreakOmitToEdit, &QLineEdit::textEdited, this, &D::doAxisBreakOmitToEdited);
    connect(ui->axisBreakPositionEdit, &QLineEdit::textEdited, this, &D::doAxisBreakPositionEdited);
    connect(ui->axisBreakGapWidthEdit, &QLineEdit::textEdited, this, &D::doAxisBreakGapWidthEdited);
    connect(ui->axisBreakCapLenthEdit, &QLineEdit::textEdited, this, &D::doAxisBreakCapLengthEdited);
    connect(ui->axisBreakGapStyleCombo, index, this, &D::doAxisBreakGapStyleChanged);
    connect(ui->axisBreakPostBreakIntervalCombo, index, this, &D::doAxisBreakPostIntervalChanged);
    connect(ui->axisBreakMajorTickCombo, index, this, &D::doAxisBreakMajorTickChanged);
    connect(ui->axisBreakMinorTickCombo, index, this, &D::doAxisBreakMinorTickChanged);
    connect(ui->axisBreakMajorTickEdit, &QLineEdit::textEdited, this, &D::doAxisBreakMajorNumEdited);
    connect(ui->axisBreakMinorTickEdit, &QLineEdit::textEdited, this, &D::doAxisBreakMinorNumEdited);

    connect(ui->axisTicksMajorTickCombo, index, this, &D::doMajorTicDisplayChanged);
    connect(ui->axisTicksMajorGridCombo, index, this, &D::doMajorGridDisplayChanged);
    connect(ui->axisTicksMajorNumCombo, index, this, &D::doMajorTicNumberCombo);
    connect(ui->axisTicksMajorNumEdit, &QLineEdit::textEdited, this, &D::doMajorTicNumberEdited);
    connect(ui->axisTicksMinorTickCombo, index, this, &D::doMinorTicDisplayChanged);
    connect(ui->axisTicksMinorGridCombo, index, this, &D::doMinorGridDisplayChanged);
    connect(ui->axisTicksMinorNumCombo, index, this, &D::doMinorTicNumberCombo);
    connect(ui->axisTicksMinorNumEdit, &QLineEdit::textEdited, this, &D::doMinorTicNumberEdited);

    connect(ui->axisLabelsPlacementCombo, index, this, &D::doLabelsNumberPlacementChanged);
    connect(ui->axisLabelsPlacmentEdit, &QLineEdit::textEdited, this, &D::doLabelsNumberPlacementEdited);
    connect(ui->axisLabelsFormatCombo, index, this, &D::doLabelsNumberFormatChanged);
    connect(ui->axisLabelsDigitsCombo, index, this, &D::doLabelsNumberDigitsChanged);
    connect(ui->axisLabelsNotationCombo, index, this, &D::doLabelsNumberNotationChanged);
    connect(ui->axisLabelsShowZerosCheck, &QCheckBox::clicked, this, &D::doLabelsNumberShowTrailingClicked);
    connect(ui->axisLabelsShowThousandsCheck, &QCheckBox::clicked, this, &D::doLabelsNumberShowThousandsClicked);
    connect(ui->axisLabelsPrefixCheck, &QCheckBox::clicked, this, &D::doLabelsNumberShowPrefixClicked);
    connect(ui->axisLabelsSuffixCheck, &QCheckBox::clicked, this, &D::doLabelsNumberShowSuffixClicked);
    connect(ui->axisLabelsPrefixEdit, &QLineEdit::textEdited, this, &D::doLabelsNumberPrefixEdited);
    connect(ui->axisLabelsSuffixEdit, &QLineEdit::textEdited, this, &D::doLabelsNumberSuffixEdited);
    connect(ui->axisLabelsShortYearCheck, &QCheckBox::clicked, this, &D::doLabelsDateShortYearClicked);
    connect(ui->dateFormatCombo, index, this, &D::doDateFormatChanged);
    connect(ui->datePrecisionCombo, index, this, &D::doDateDigitsChanged);

    connect(ui->axisColorsAxisCombo, &ColorCombo::currentColorChanged, this, &D::axisColorChanged);
    connect(ui->axisColorsMajorTickCombo, &ColorCombo::currentColorChanged, this, &D::majorTickColorChanged);
    connect(ui->axisColorsMinorTickCombo, &ColorCombo::currentColorChanged, this, &D::minorTickColorChanged);
    connect(ui->axisColorsMajorGridCombo, &ColorCombo::currentColorChanged, this, &D::majorGridColorChanged);
    connect(ui->axisColorsMinorGridCombo, &ColorCombo::currentColorChanged, this, &D::minorGridColorChanged);
    connect(ui->axisColorsLinkTicksCheck, &QCheckBox::clicked, this, &D::linkTickColorsClicked);
    connect(ui->axisColorsLinkGridsCheck, &QCheckBox::clicked, this, &D::linkGridColorsClicked);

    connect(ui->allColorsInteriorCombo, &ColorCombo2::currentColorChanged, this, &D::interiorColorChanged);
    connect(ui->allColorsBackgroundCombo, &ColorCombo2::currentColorChanged, this, &D::backgroundColorChanged);
    connect(ui->allColorsTransparentInteriorCheck, &QCheckBox::clicked, this, &D::transparentInteriorClicked);
    connect(ui->allColorsTransparentBackgroundCheck, &QCheckBox::clicked, this, &D::transparentBackgroundClicked);
    connect(ui->allThicknessTicCombo, index, this, &D::tickThicknessChanged);
    connect(ui->allThicknessGridCombo, index, this, &D::gridThicknessChanged);
    connect(ui->allThicknessAxisCombo, index, this, &D::axisThicknessChanged);
}

// ---- Item list and tabs ------------------------------------------------------

void AxisOptionsDialog::showAxisItems()
{
    // m_allRow receives the row that is left and m_axisRow is the row to restore; showAllItems
    // passes the two the other way round. Page 0 of the item stack holds the axis pages and page 1
    // the All pages.
    showItems(kFirstAxisItemText, kAxisItemCount, m_allRow, m_axisRow);
    ui->axisStack->setCurrentIndex(m_axisRow);
    ui->itemStack->setCurrentIndex(0);
}

void AxisOptionsDialog::showAllItems()
{
    showItems(kFirstAllItemText, kAllItemCount, m_axisRow, m_allRow);
    ui->allStack->setCurrentIndex(m_allRow);
    ui->itemStack->setCurrentIndex(1);
}

// The list's row of the mode left is remembered for its return.
void AxisOptionsDialog::showItems(int firstText, int count, int &rowLeft, int rowShown)
{
    // Clearing and refilling the list would otherwise report row changes to doGroupListRowChanged,
    // which would take them for choices in the mode being left, because doTabBarChanged changes
    // m_axisMode only afterwards.
    const QSignalBlocker b(ui->itemGroupList);
    // An empty list, as at the first call, has no row to remember; a list without a current row is
    // remembered as row 0.
    if (ui->itemGroupList->count() > 0) {
        rowLeft = std::max(0, ui->itemGroupList->currentRow());
        ui->itemGroupList->clear();
    }
    for (int i = 0; i < count; ++i)
        ui->itemGroupList->addItem(appText(firstText + i));
    ui->itemGroupList->setCurrentRow(rowShown);
}

void AxisOptionsDialog::doGroupListRowChanged(int row)
{
    // A negative row means that the list has no current item. Choosing row 0 emits the signal
    // again, and that second call shows the page.
    if (row < 0) {
        ui->itemGroupList->setCurrentRow(0);
        return;
    }
    if (m_axisMode && row < kAxisItemCount)
        ui->axisStack->setCurrentIndex(row);
    else if (!m_axisMode && row < kAllItemCount)
        ui->allStack->setCurrentIndex(row);
}

void AxisOptionsDialog::doGroupListSelectionChanged()
{
    // Keeps one row marked, so the list always tells which page is shown. Selecting the item emits
    // this signal once more, but then the selection is not empty and the call ends.
    QListWidget *list = ui->itemGroupList;
    if (list->selectedItems().isEmpty() && list->currentItem())
        list->currentItem()->setSelected(true);
}

void AxisOptionsDialog::doTabBarChanged(int tab)
{
    if (tab > AllTab || tab == m_tab || tab < 0)
        return;
    // This runs while m_tab still names the tab being left, since the typed values belong to that
    // axis and are stored under it.
    applyCurrentAxis();
    // The item list is exchanged only when moving between an axis tab and the All tab. From X to Y
    // it stays, and with it the page in view, so the same page of two axes can be compared.
    if (tab == AllTab && m_axisMode) {
        showAllItems();
        m_axisMode = false;
    } else if (tab != AllTab && !m_axisMode) {
        showAxisItems();
        m_axisMode = true;
    }
    // From here on the new tab counts: updatePositionTexts and loadCurrentAxis go by m_tab, and
    // fillAxisPages shows the m_axis that loadCurrentAxis has just copied.
    m_tab = tab;
    updatePositionTexts();
    loadCurrentAxis();
    fillAxisPages();
}

bool AxisOptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        // Wheel events that reach the dialog itself end here.
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::KeyPress
            && (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)) {
            // Ctrl+1 to Ctrl+5 choose tab index 0 to 4; Ctrl+3, for example, gives Key_3 - Key_1 =
            // 2. The index change runs doTabBarChanged, so the values typed so far are stored as
            // with a click on the tab. Any other key goes on to QDialog.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key >= Qt::Key_1 && key <= Qt::Key_5) {
                ui->axisAllTabs->setCurrentIndex(key - Qt::Key_1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- The shown axis ----------------------------------------------------------

void AxisOptionsDialog::loadCurrentAxis()
{
    // Makes m_axis and, for a linked axis, m_link copies of the tab's settings, and chooses the
    // controls that fit them. Changes reach m_working only through applyCurrentAxis. On the All
    // tab m_axis keeps the axis shown last, but applyCurrentAxis and fillAxisPages return early
    // there and do not use it.
    const int t = plotType();
    if (m_tab != AllTab) {
        m_basicPage = true;
        m_histPage = m_bubblePage = false;
    }
    m_linkedSecond = false;
    switch (m_tab) {
    case XTab:
        m_axis = m_working.axes.xAxis;
        // With bins set by their size the X limits come out of the bins, so the bin page takes the
        // place of the minimum and maximum fields. Other histograms keep the plain page.
        if (t == PlotType::Histogram && m_working.generalOptions.binsBySize()) {
            m_histPage = true;
            m_basicPage = false;
        }
        break;
    case YTab:
        m_axis = m_working.axes.yAxis;
        break;
    case X2Tab:
        m_axis = m_working.axes.x2Axis;
        // A second axis is linked when the plot type gives it no data of its own; a pie counts as
        // neither. A linked axis follows the limits and scale of its primary axis, and the link
        // mode tells what it shows.
        m_linkedSecond = !(ownsX2Axis(t) || t == PlotType::Pie);
        if (m_linkedSecond)
            m_link = m_working.axes.xLink;
        break;
    case Y2Tab:
        m_axis = m_working.axes.y2Axis;
        if (t == PlotType::Bubble) {
            m_bubblePage = true;
            m_basicPage = false;
        }
        m_linkedSecond = !(ownsY2Axis(t) || t == PlotType::Pie);
        if (m_linkedSecond)
            m_link = m_working.axes.yLink;
        break;
    default:
        break;
    }
    m_labelKind = m_tab == AllTab ? AxisValueText::NumberKind : m_labelKinds[m_tab];
    ui->limitsStack->setCurrentIndex(m_histPage ? HistogramPage : m_bubblePage ? BubblePage : BasicPage);

    // Numbers use page 0 of the format stack, dates and times share page 1. Thousands marks,
    // prefix and suffix are offered for numbers only, the short year for dates only.
    const bool number = m_labelKind == AxisValueText::NumberKind;
    ui->labelFormatStack->setCurrentIndex(number ? 0 : 1);
    ui->axisLabelsShowThousandsCheck->setVisible(number);
    ui->axisLabelsShowZerosCheck->setVisible(true);
    ui->axisLabelsShortYearCheck->setVisible(m_labelKind == AxisValueText::DateKind);
    ui->labelPrefixFrame->setVisible(number);
}

void AxisOptionsDialog::fillAxisPages()
{
    if (m_tab == AllTab)
        return;
    // Setting a combo box's index emits its signal. Without the guard the slots would take the
    // filling for user input; the one for the gap style, for instance, would switch the axis break
    // on.
    const QScopedValueRollback<bool> guard(m_filling, true);
    if (m_histPage)
        fillHistogramBins();
    else if (m_bubblePage)
        fillBubbleSizes();
    else
        fillBasicLimits();
    fillPosition();
    fillBreaks();
    fillTicks();
    fillLabels();
    fillColors();
}

void AxisOptionsDialog::updateAnchorAutoCheck()
{
    // Where the anchor cannot be automatic the box is shown clear and disabled, but
    // limits.anchorAutomatic is left alone. The stored choice therefore shows again once the axis
    // goes back to a linear scale.
    const bool off = m_axis.isLogarithmic() || probabilityTypeOnNormalScale()
        || (m_tab == XTab && plotType() == PlotType::Polar);
    ui->axisAnchorAutoCheck->setChecked(!off && m_axis.limits.anchorAutomatic);
    ui->axisAnchorAutoCheck->setEnabled(!off);
}

void AxisOptionsDialog::fillBasicLimits()
{
    const int t = plotType();
    const ALimits &l = m_axis.limits;
    const bool probability = normalProbabilityAxis();
    ui->axisMinValueEdit->setText(probability ? AxisValueText::probabilityText(l.minimum) : valueText(l.minimum));
    ui->axisMaxValueEdit->setText(probability ? AxisValueText::probabilityText(l.maximum) : valueText(l.maximum));
    ui->axisAnchorValueEdit->setText(valueText(l.anchor));
    // The limits of a linked second axis are those of its primary axis and are set on that tab, so
    // here they can be read but not typed.
    for (QLineEdit *e : {ui->axisMinValueEdit, ui->axisMaxValueEdit, ui->axisAnchorValueEdit})
        e->setReadOnly(m_linkedSecond);

    // The boxes show the opposite of the fixed flags. Where there is no automatic choice they are
    // clear and disabled whatever the flags say, and the flags themselves are not changed.
    const bool noAutoLimits = m_linkedSecond || (m_tab == XTab && xLimitsFollowType(t));
    ui->axisMinAutoCheck->setChecked(!noAutoLimits && !l.isMinFixed());
    ui->axisMaxAutoCheck->setChecked(!noAutoLimits && !l.isMaxFixed());
    ui->axisMinAutoCheck->setEnabled(!noAutoLimits);
    ui->axisMaxAutoCheck->setEnabled(!noAutoLimits);
    updateAnchorAutoCheck();

    const bool noReverse = m_linkedSecond || t == PlotType::Polar;
    ui->axisReverseDirectionCheck->setChecked(!noReverse && m_axis.position.reverseDirection);
    ui->axisReverseDirectionCheck->setEnabled(!noReverse);

    ui->axisScaleCombo->setCurrentIndex(m_axis.position.scaleType);
    // A linked second axis gets its scale together with its primary axis, in doAxisScaleChanged.
    // An X or Y axis that holds no values in this plot type has no scale to choose either.
    const bool scaleFixed = m_linkedSecond || (m_tab == XTab && !isValueAxis(t, XAxisId))
        || (m_tab == YTab && !isValueAxis(t, YAxisId));
    ui->axisScaleCombo->setEnabled(!scaleFixed);

    QComboBox *link = ui->axisLinkCombo;
    // Clearing and refilling move the index several times; the guard held by fillAxisPages keeps
    // doAxisLinkingChanged from storing these passing values as link modes.
    link->clear();
    if (m_linkedSecond) {
        // The custom entry is offered only where a formula means something. Without it the list
        // has three rows, 0 to 2, so a stored custom mode has to be lowered before it is used as
        // the row below.
        bool custom = !(m_tab == X2Tab && (probabilityTypeOnNormalScale() || noCustomX2Link(t)));
        custom = custom && t != PlotType::Pie && t != PlotType::Polar;
        // A custom link the list cannot show is drawn with plain labels.
        if (!custom && m_link.linkMode == ALink::CustomTicksAndLabels)
            m_link.linkMode = ALink::TicksAndLabels;
        for (int n : kLinkTexts)
            link->addItem(appText(n));
        if (custom)
            link->addItem(appText(kCustomLinkText));
        link->setEnabled(true);
        link->setCurrentIndex(m_link.linkMode);
    } else {
        for (int n : kLinkTexts)
            link->addItem(appText(n));
        link->setEnabled(false);
        // The texts are still listed for an axis that is not linked, but no row is chosen and the
        // list is disabled.
        link->setCurrentIndex(-1);
    }
}

void AxisOptionsDialog::fillHistogramBins()
{
    GeneralPlotOptions &g = m_working.generalOptions;
    // One of the two reference flags has to be set for a button to show as chosen. Settings that
    // have neither are changed to the bin edge in m_working itself, not only in the display.
    if (!(g.optionWord & (GeneralPlotOptions::ReferenceAtBinMiddle | GeneralPlotOptions::ReferenceAtBinEdge)))
        setFlagBits(g.optionWord, GeneralPlotOptions::ReferenceAtBinEdge);
    ui->histAxisRefLocMiddleButton->setChecked(g.optionWord & GeneralPlotOptions::ReferenceAtBinMiddle);
    ui->histAxisRefLocEdgeButton->setChecked(g.optionWord & GeneralPlotOptions::ReferenceAtBinEdge);
    if (m_labelKind == AxisValueText::NumberKind || m_axis.labelFormat.usesTimeCode()) {
        ui->histAxisBinSizeEdit->setText(formatNumber(g.binSize, 12, kGeneralNotation, false));
    } else {
        // A bin on a date axis is a duration.
        LabelFormat f = AxisValueText::displayFormat(m_axis.labelFormat, m_labelKind);
        // readHistogramBins builds this format again with the same values. If the two differed, a
        // duration shown here could be read back as another bin size.
        f.setUsesTimeCode(true);
        f.timeFormat = 0;
        f.digits = 5;
        ui->histAxisBinSizeEdit->setText(formatWithLabelFormat(g.binSize, f, 2, true, true, true));
    }
    ui->histAxisRefValueEdit->setText(formatNumber(g.referenceValue, 12, kGeneralNotation, false));
    const bool expand = g.optionWord & GeneralPlotOptions::ExpandXLimits;
    ui->histAxisExpandYesButton->setChecked(expand);
    ui->histAxisExpandNoButton->setChecked(!expand);
    ui->histAxisBinsAddMaxEdit->setText(QString::number(g.binsAddedToMax));
    ui->histAxisBinsSubMinEdit->setText(QString::number(g.binsSubtractedFromMin));
    ui->histAxisReverseDirectionCheck->setChecked(m_axis.position.reverseDirection);
}

void AxisOptionsDialog::fillBubbleSizes()
{
    const ALimits &l = m_axis.limits;
    const GeneralPlotOptions &g = m_working.generalOptions;
    ui->bubbleAxisMinEdit->setText(valueText(l.minimum));
    ui->bubbleAxisMaxEdit->setText(valueText(l.maximum));
    ui->bubbleAxisAnchorEdit->setText(valueText(l.anchor));
    ui->bubbleAxisMaxSizeEdit->setText(QString::number(g.bubbleMaximumSize));
    ui->bubbleAxisMaxAutoCheck->setChecked(!l.isMaxFixed());
    ui->bubbleAxisMinAutoCheck->setChecked(!l.isMinFixed());
    ui->bubbleAxisAnchorAutoCheck->setChecked(l.anchorAutomatic);
    ui->bubbleAxisReverseDirectionCheck->setChecked(m_axis.position.reverseDirection);
    for (QCheckBox *c : {ui->bubbleAxisMinAutoCheck, ui->bubbleAxisAnchorAutoCheck,
                         ui->bubbleAxisReverseDirectionCheck})
        c->setEnabled(true);
    // The rows are automatic, count and interval, in this order, and doBubbleLevelsComboChanged
    // turns a row back into the mode. The level field shares levelText with the ticks page.
    const int mode = m_axis.majorTics.tickMode;
    ui->bubbleAxisLevelsCombo->setCurrentIndex(mode == ATics::AutomaticTicks ? 0 : mode == ATics::FixedCount ? 1 : 2);
    // A scale of 1 is row 0 and any other value is row 1; doBubbleScaleComboChanged stores 1 or 0
    // in return.
    ui->bubbleAxisScaleCombo->setCurrentIndex(g.bubbleScale == 1 ? 0 : 1);
    ui->bubbleAxisNumLevelsEdit->setText(levelText());
}

// Only edits the user typed in are read back: a value shown with fewer
// digits than it has keeps its full value unless it was retyped.
void AxisOptionsDialog::readBasicLimits()
{
    // Typing sets a field's modified state and setText clears it, so the state covers the time
    // since the last filling. After a Preview it is still set, and the same text is then read
    // again.
    ALimits &l = m_axis.limits;
    const bool probability = normalProbabilityAxis();
    if (ui->axisMinValueEdit->isModified())
        l.minimum = probability ? AxisValueText::readProbability(ui->axisMinValueEdit->text())
                                : readValue(ui->axisMinValueEdit);
    if (ui->axisMaxValueEdit->isModified())
        l.maximum = probability ? AxisValueText::readProbability(ui->axisMaxValueEdit->text())
                                : readValue(ui->axisMaxValueEdit);
    if (ui->axisAnchorValueEdit->isModified())
        l.anchor = readValue(ui->axisAnchorValueEdit);
}

void AxisOptionsDialog::readHistogramBins()
{
    GeneralPlotOptions &g = m_working.generalOptions;
    double size = g.binSize;
    if (ui->histAxisBinSizeEdit->isModified()) {
        QString text = ui->histAxisBinSizeEdit->text();
        // The same test as in fillHistogramBins, so the field is read as a plain number or as a
        // duration just as it was shown.
        if (m_labelKind == AxisValueText::NumberKind || m_axis.labelFormat.usesTimeCode()) {
            size = parseNumberInPlace(text);
        } else {
            LabelFormat f = AxisValueText::displayFormat(m_axis.labelFormat, m_labelKind);
            f.setUsesTimeCode(true);
            f.timeFormat = 0;
            f.digits = 5;
            size = parseLabelFormatValue(text, f, 2);
        }
    }
    // A bin has a width: its magnitude, and never 0.
    size = std::fabs(size);
    // An entry of -5 gives a size of 5, while 0 or a text that reads as no finite number gives 1.
    g.binSize = size == 0 || !std::isfinite(size) ? 1.0 : size;
    if (ui->histAxisRefValueEdit->isModified()) {
        QString text = ui->histAxisRefValueEdit->text();
        const double v = parseNumberInPlace(text);
        g.referenceValue = std::isfinite(v) ? v : 0.0;
    }
    // Read whether typed in or not: whole numbers are shown in full, so reading them back changes
    // nothing.
    g.binsAddedToMax = shortFromText(ui->histAxisBinsAddMaxEdit->text());
    g.binsSubtractedFromMin = shortFromText(ui->histAxisBinsSubMinEdit->text());
    if (g.binsBySize())
        setFlagBits(g.optionWord, GeneralPlotOptions::BinSizeEntered);
}

void AxisOptionsDialog::readBubbleSizes()
{
    ALimits &l = m_axis.limits;
    if (ui->bubbleAxisMinEdit->isModified())
        l.minimum = readValue(ui->bubbleAxisMinEdit);
    if (ui->bubbleAxisMaxEdit->isModified())
        l.maximum = readValue(ui->bubbleAxisMaxEdit);
    if (ui->bubbleAxisAnchorEdit->isModified())
        l.anchor = readValue(ui->bubbleAxisAnchorEdit);
    if (ui->bubbleAxisNumLevelsEdit->isModified()) {
        const QString text = ui->bubbleAxisNumLevelsEdit->text();
        // The field is read by the mode that the slots settled while the user typed. A count is at
        // least 1, which is also the value for text that is no whole number; an interval is read
        // in the axis's label format.
        if (m_axis.majorTics.tickMode != ATics::FixedInterval) {
            bool ok = false;
            const int n = text.trimmed().toInt(&ok);
            m_axis.majorTics.count = ok ? std::max(n, 1) : 1;
        } else {
            m_axis.limits.majorStep = AxisValueText::readInterval(text, m_axis.limits.stepUnit, m_axis.labelFormat,
                                                                  m_labelKind);
        }
    }
    // The size field is read each time. 500 is stored as 300, while 2 or a text that is no whole
    // number is stored as 3.
    bool ok = false;
    const int size = ui->bubbleAxisMaxSizeEdit->text().trimmed().toInt(&ok);
    m_working.generalOptions.bubbleMaximumSize = qint16(std::clamp(ok ? size : 0, kMinBubbleSize, kMaxBubbleSize));
}

void AxisOptionsDialog::applyCurrentAxis()
{
    // The All tab has no axis to store: its colours and thicknesses go into m_working at once, and
    // its lengths are read by applyTickLengths.
    if (m_tab == AllTab)
        return;
    // Just one limits page was filled for this tab, and only that one may be read, as the others
    // can still hold the text of an axis shown earlier.
    if (m_histPage)
        readHistogramBins();
    else if (m_bubblePage)
        readBubbleSizes();
    else
        readBasicLimits();
    readPosition();
    readBreaks();
    // The bubble page has a level field of its own, which readBubbleSizes has stored by now.
    // readTicks would write over it from the ticks page, whose text dates from the last filling.
    if (!m_bubblePage)
        readTicks();
    // Labels are numbered at every n-th tick, so n is held at 1 or more; 0 would name no tick.
    m_axis.position.everyNth =
        qint16(AxisPageCodes::boundedInteger(ui->axisLabelsPlacmentEdit->text(), 1, kMostShort, 1));

    const int t = plotType();
    AxisOptions &a = m_working.axes;
    // Only these three numbers follow the primary axis. The flags, ticks, labels and colours of
    // the second axis are left as they are.
    auto followPrimary = [this](Axis &second) {
        second.limits.minimum = m_axis.limits.minimum;
        second.limits.maximum = m_axis.limits.maximum;
        second.limits.anchor = m_axis.limits.anchor;
    };
    // m_working is overwritten only now, after the reading methods, because readTicks and
    // readBreaks compare m_axis with the tick mode that m_working still holds.
    switch (m_tab) {
    case XTab:
        a.xAxis = m_axis;
        if (!(ownsX2Axis(t) || t == PlotType::Pie))
            followPrimary(a.x2Axis);
        break;
    case YTab:
        a.yAxis = m_axis;
        if (!(ownsY2Axis(t) || t == PlotType::Pie))
            followPrimary(a.y2Axis);
        break;
    case X2Tab:
        a.x2Axis = m_axis;
        if (m_linkedSecond)
            a.xLink = m_link;
        break;
    case Y2Tab:
        a.y2Axis = m_axis;
        if (m_linkedSecond)
            a.yLink = m_link;
        break;
    default:
        break;
    }
}

// ---- Check and the buttons -------------------------------------------------------

int AxisOptionsDialog::checkSettings()
{
    // Returns -1 for refused settings, after one message. It returns 2 when a scale changed, or
    // when the X limits or their flags did while bit 0 of fitOptionBits is set, and 1 otherwise.
    // OK stores the value for the caller, Preview passes it on to the plot.
    const int t = plotType();
    AxisOptions &w = m_working.axes;
    const AxisOptions &i = m_initial.axes;
    if (t == PlotType::Histogram && m_working.generalOptions.binsBySize()) {
        // The bins set these; they are no user limits.
        ALimits &l = w.xAxis.limits;
        const ALimits &o = i.xAxis.limits;
        l.minimum = o.minimum;
        l.maximum = o.maximum;
        l.anchor = o.anchor;
        l.anchorAutomatic = o.anchorAutomatic;
        l.majorStep = o.majorStep;
    }
    // A second axis counts only where it has data of its own; a linked one would just repeat the
    // change of its primary axis.
    const bool ownX2 = ownsX2Axis(t), ownY2 = ownsY2Axis(t);
    const bool scaleChanged = w.xAxis.position.scaleType != i.xAxis.position.scaleType
        || (ownX2 && w.x2Axis.position.scaleType != i.x2Axis.position.scaleType);
    const bool xFlags = w.xAxis.limits.flags != i.xAxis.limits.flags
        || (ownX2 && w.x2Axis.limits.flags != i.x2Axis.limits.flags);
    const bool yFlags = w.yAxis.limits.flags != i.yAxis.limits.flags
        || (ownY2 && w.y2Axis.limits.flags != i.y2Axis.limits.flags);
    const bool xLimits = limitsMoved(w.xAxis, i.xAxis) || (ownX2 && limitsMoved(w.x2Axis, i.x2Axis));
    const bool yLimits = limitsMoved(w.yAxis, i.yAxis) || (ownY2 && limitsMoved(w.y2Axis, i.y2Axis));
    const bool fitsReachLimits = m_working.fitOptionBits & 0x1;

    int result = 1;
    // m_fitsFlag holds the 2 for as long as the dialog lives. After a Preview with another scale,
    // going back to the old one compares equal to m_initial, yet the plot by then has the
    // previewed state, so the result stays 2.
    if (scaleChanged || ((xLimits || xFlags) && fitsReachLimits) || m_fitsFlag) {
        result = 2;
        m_fitsFlag = true;
    }
    // Changed limits are also copied into preZoomLimits, so that this record agrees with the axes.
    // Without a plot the step is left out.
    if ((xFlags || yFlags || xLimits || yLimits) && m_hasPlot) {
        m_working.preZoomLimits = w.copyLimits();
        m_working.zoomed = true;
    }

    int message = 0;
    // Only the first problem found is reported, a minimum above its maximum before a zero interval
    // and X before Y. The limits of a second axis are tested only where it has data of its own;
    // its interval is tested under a custom link as well, since such a link has its own ticks.
    if (minAboveMax(w.xAxis))
        message = kXMinAboveMax;
    else if (minAboveMax(w.yAxis))
        message = kYMinAboveMax;
    else if (ownX2 && minAboveMax(w.x2Axis))
        message = kX2MinAboveMax;
    else if (ownY2 && minAboveMax(w.y2Axis))
        message = kY2MinAboveMax;
    else if (zeroInterval(w.xAxis))
        message = kXZeroInterval;
    else if (zeroInterval(w.yAxis))
        message = kYZeroInterval;
    else if ((ownX2 || w.xLink.linkMode == ALink::CustomTicksAndLabels) && zeroInterval(w.x2Axis))
        message = kX2ZeroInterval;
    else if ((ownY2 || w.yLink.linkMode == ALink::CustomTicksAndLabels) && zeroInterval(w.y2Axis))
        message = kY2ZeroInterval;
    if (message) {
        showErrorMessage(message, this);
        result = -1;
    }
    return result;
}

// Copies settings over the caller's, except for the four axis offsets and secondSwapFlag, which
// keep the caller's present values. OK, Preview and Cancel all write through here.
void AxisOptionsDialog::writeCaller(const PlotSettings &from)
{
    AxisOptions &c = m_caller->axes;
    // c refers into *m_caller, so after the assignment it shows the new values. What is to survive
    // has to be copied out by value first.
    const QPointF points[4] = {c.xAxis.position.offset, c.yAxis.position.offset, c.x2Axis.position.offset,
                               c.y2Axis.position.offset};
    const bool secondFlag = c.secondSwapFlag;
    *m_caller = from;
    c.xAxis.position.offset = points[0];
    c.yAxis.position.offset = points[1];
    c.x2Axis.position.offset = points[2];
    c.y2Axis.position.offset = points[3];
    c.secondSwapFlag = secondFlag;
}

void AxisOptionsDialog::accept()
{
    // A separate step, because applyCurrentAxis returns at once on the All tab, where the length
    // fields are.
    applyTickLengths();
    applyCurrentAxis();
    const int result = checkSettings();
    *m_result = result;
    // Refused settings leave the dialog open and are not written. The -1 stands in the result
    // until a later OK or Cancel replaces it.
    if (result == -1)
        return;
    writeCaller(m_working);
    s_geometry = saveGeometry();
    QDialog::accept();
}

void AxisOptionsDialog::reject()
{
    // Without a Preview the caller's settings were not written, so -1 is all there is to report.
    // After one, the settings the dialog opened with go back, and the result is the same 2 as for
    // a change that touches the fits.
    if (m_previewed) {
        writeCaller(m_initial);
        *m_result = 2;
        // This follows writeCaller, which would otherwise overwrite the flag with the initial
        // option word.
        if (m_initial.plotType == PlotType::Histogram && m_initial.generalOptions.binsBySize())
            setFlagBits(m_caller->generalOptions.optionWord, GeneralPlotOptions::BinSizeEntered);
    } else {
        *m_result = -1;
    }
    QDialog::reject();
}

void AxisOptionsDialog::doPreviewClicked(bool)
{
    // Without a plot the button does no more than move the focus to OK.
    if (m_plot) {
        applyTickLengths();
        applyCurrentAxis();
        // From now on Cancel has to put m_initial back, because writeCaller below changes the
        // caller's settings while the dialog is still open.
        m_previewed = true;
        const int result = checkSettings();
        writeCaller(m_working);
        // The plot is rebuilt for accepted settings only, and a result of 2 reaches it as true.
        if (result > 0)
            m_plot->previewSettingsRebuild(result == 2);
    }
    if (QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

void AxisOptionsDialog::doSetDefaultsClicked(bool)
{
    // Replaces all axes and four general options: the two colours, the bubble size and the bubble
    // scale. The caller and m_initial are not touched, so Cancel still undoes the defaults.
    PlotSettings fresh;
    fresh.resetToDefaults();
    const bool secondFlag = m_caller->axes.secondSwapFlag;
    m_working.axes = fresh.axes;
    m_working.axes.secondSwapFlag = secondFlag;
    GeneralPlotOptions &g = m_working.generalOptions;
    g.backgroundColor = fresh.generalOptions.backgroundColor;
    g.interiorColor = fresh.generalOptions.interiorColor;
    g.bubbleMaximumSize = fresh.generalOptions.bubbleMaximumSize;
    g.bubbleScale = fresh.generalOptions.bubbleScale;
    // m_axis and m_link still hold the old axis, which the next applyCurrentAxis would write over
    // the defaults. Refilling the pages also clears the modified state of the fields, and the All
    // page is refilled because OK reads the tick lengths from it.
    loadCurrentAxis();
    fillAllPage();
    fillAxisPages();
    if (QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

// ---- Limits page -------------------------------------------------------------

void AxisOptionsDialog::doAxisMaxAutoClicked(bool checked)
{
    if (m_filling)
        return;
    // Only the flag changes. The number stays in its field, and readBasicLimits still reads it if
    // it was typed.
    if (checked)
        m_axis.limits.setMaxAuto();
    else
        m_axis.limits.setMaxFixed();
}

void AxisOptionsDialog::doAxisMinAutoClicked(bool checked)
{
    if (m_filling)
        return;
    if (checked)
        m_axis.limits.setMinAuto();
    else
        m_axis.limits.setMinFixed();
}

void AxisOptionsDialog::doAxisMaxEdited(const QString &)
{
    if (m_filling)
        return;
    // Typing a limit fixes it. The flag has to be set here, because clearing the box by code sends
    // no clicked signal. The text itself is read later, in readBasicLimits.
    m_axis.limits.setMaxFixed();
    ui->axisMaxAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doAxisMinEdited(const QString &)
{
    if (m_filling)
        return;
    m_axis.limits.setMinFixed();
    ui->axisMinAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doAxisAnchorAutoClicked(bool checked)
{
    if (m_filling)
        return;
    m_axis.limits.anchorAutomatic = checked;
}

void AxisOptionsDialog::doAxisAnchorEdited(const QString &)
{
    if (m_filling)
        return;
    // Like a typed limit, a typed anchor ends the automatic choice.
    m_axis.limits.anchorAutomatic = false;
    ui->axisAnchorAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doAxisReverseDirectionClicked(bool checked)
{
    if (m_filling)
        return;
    // The reverse boxes of the plain, the bin and the bubble page all end here, as they stand for
    // the same setting of the shown axis.
    m_axis.position.reverseDirection = checked;
}

void AxisOptionsDialog::doAxisScaleChanged(int index)
{
    if (m_filling || index < 0 || index == m_axis.position.scaleType)
        return;
    // The combo boxes set below would otherwise run their own slots, and those of the break page
    // would switch the break on.
    const QScopedValueRollback<bool> guard(m_filling, true);
    ABreakInfo &b = m_axis.breakInfo;
    const bool autoPostBreak = b.postBreakIntervalChoice == ABreakInfo::AutoScale;
    // Crossing from linear to logarithmic fixes the tick numbers: both modes become a fixed count,
    // with 10 minor ticks, and the controls are locked. A change between two scales of the same
    // kind leaves the ticks alone.
    if (m_axis.isLinear() && isLogScaleType(index)) {
        m_axis.majorTics.tickMode = ATics::FixedCount;
        m_axis.minorTics.tickMode = ATics::FixedCount;
        m_axis.minorTics.count = 10;
        ui->axisTicksMajorNumCombo->setCurrentIndex(1);
        ui->axisTicksMinorNumCombo->setCurrentIndex(1);
        ui->axisTicksMajorNumCombo->setEnabled(false);
        ui->axisTicksMinorNumCombo->setEnabled(false);
        ui->axisTicksMajorNumEdit->setReadOnly(true);
        ui->axisTicksMinorNumEdit->setText(QString::number(10));
        ui->axisTicksMinorNumEdit->setReadOnly(true);
        // With AutoScale the part after the break turns logarithmic together with the axis, so its
        // ticks are reset too. A scale chosen separately for that part keeps its ticks.
        if (autoPostBreak) {
            b.postBreakMajorTickMode = ATics::AutomaticTicks;
            b.postBreakMinorTickMode = ATics::AutomaticTicks;
            b.postBreakMinorCount = 10;
            ui->axisBreakMinorTickEdit->setText(QString::number(10));
            ui->axisBreakMajorTickCombo->setCurrentIndex(0);
            ui->axisBreakMinorTickCombo->setCurrentIndex(0);
        }
    } else if (m_axis.isLogarithmic() && isLinearScaleType(index)) {
        // Back on a linear scale both levels become automatic and the controls are freed. The
        // count of 10 stays in the minor field, where it is only a starting value.
        m_axis.majorTics.tickMode = ATics::AutomaticTicks;
        m_axis.minorTics.tickMode = ATics::AutomaticTicks;
        ui->axisTicksMajorNumCombo->setCurrentIndex(0);
        ui->axisTicksMinorNumCombo->setCurrentIndex(0);
        ui->axisTicksMajorNumCombo->setEnabled(true);
        ui->axisTicksMinorNumCombo->setEnabled(true);
        ui->axisTicksMajorNumEdit->setReadOnly(false);
        ui->axisTicksMinorNumEdit->setReadOnly(false);
    }
    // The tests above needed the old scale, while updateBreakLocks and updateAnchorAutoCheck ask
    // m_axis for the new one, so the scale is stored between them.
    m_axis.position.scaleType = qint16(index);
    updateBreakLocks();

    const int t = plotType();
    // A linked second axis has the scale of its primary axis. It is written straight into
    // m_working, because m_axis holds only the axis in view.
    if (m_tab == XTab && !ownsX2Axis(t))
        m_working.axes.x2Axis.position.scaleType = qint16(index);
    else if (m_tab == YTab && !ownsY2Axis(t))
        m_working.axes.y2Axis.position.scaleType = qint16(index);
    updateAnchorAutoCheck();
}

void AxisOptionsDialog::doAxisLinkingChanged(int index)
{
    if (m_filling || !m_linkedSecond || index < 0 || index == m_link.linkMode)
        return;
    m_link.linkMode = qint16(index);
    // Only a custom link has ticks, labels and colours of its own, so a change of mode locks or
    // frees the controls of these three pages.
    updateTickControls();
    updateLabelControls();
    updateColorControls();
}

void AxisOptionsDialog::doAxisLinkingActivated(int index)
{
    if (m_filling || !m_linkedSecond || index != ALink::CustomTicksAndLabels)
        return;
    // The tab tells X2 from Y2 and the scale chooses between the linear and the power form. The
    // coefficients go into m_link and reach m_working with applyCurrentAxis. Cancelling the
    // formula keeps the old coefficients, but the link stays custom.
    AxisFormula formula(&m_link, m_tab == X2Tab, m_axis.isLinear(), this);
    if (formulaRunner())
        formulaRunner()(formula);
    else
        formula.exec();
    // A custom link without labels would not show what its formula yields, so labels are switched
    // on, after a cancelled formula too. The guard keeps the placement slot from running for a
    // value already stored.
    if (m_axis.position.labelPlacement == AxisPosition::NoLabels) {
        const QScopedValueRollback<bool> guard(m_filling, true);
        m_axis.position.labelPlacement = AxisPosition::AutomaticLabels;
        ui->axisLabelsPlacementCombo->setCurrentIndex(0);
    }
}

// ---- Histogram page ------------------------------------------------------------

void AxisOptionsDialog::doHistRefValueMiddle(bool checked)
{
    if (m_filling || !checked)
        return;
    // The two reference flags exclude each other, so this slot and the next each set one and clear
    // the other.
    setFlagBits(m_working.generalOptions.optionWord, GeneralPlotOptions::ReferenceAtBinMiddle);
    clearFlagBits(m_working.generalOptions.optionWord, GeneralPlotOptions::ReferenceAtBinEdge);
}

void AxisOptionsDialog::doHistRefValueEdge(bool checked)
{
    if (m_filling || !checked)
        return;
    setFlagBits(m_working.generalOptions.optionWord, GeneralPlotOptions::ReferenceAtBinEdge);
    clearFlagBits(m_working.generalOptions.optionWord, GeneralPlotOptions::ReferenceAtBinMiddle);
}

void AxisOptionsDialog::doHistExpandYes(bool checked)
{
    if (m_filling || !checked)
        return;
    setFlagBits(m_working.generalOptions.optionWord, GeneralPlotOptions::ExpandXLimits);
}

void AxisOptionsDialog::doHistExpandNo(bool checked)
{
    if (m_filling || !checked)
        return;
    clearFlagBits(m_working.generalOptions.optionWord, GeneralPlotOptions::ExpandXLimits);
}

void AxisOptionsDialog::doHistBinsAddMaxEdited(const QString &)
{
    if (m_filling)
        return;
    // Typing a number of extra bins implies that the limits are to expand. The number itself is
    // read later, by readHistogramBins.
    setFlagBits(m_working.generalOptions.optionWord, GeneralPlotOptions::ExpandXLimits);
    ui->histAxisExpandYesButton->setChecked(true);
}

void AxisOptionsDialog::doHistBinsSubMinEdited(const QString &text)
{
    doHistBinsAddMaxEdited(text);
}

// ---- Bubble page ---------------------------------------------------------------

void AxisOptionsDialog::doBubbleMaxValueEdited(const QString &)
{
    if (m_filling)
        return;
    // The same rule as on the plain limits page, and the same flags of m_axis, but the box to
    // clear is the one of the bubble page.
    m_axis.limits.setMaxFixed();
    ui->bubbleAxisMaxAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doBubbleMinValueEdited(const QString &)
{
    if (m_filling)
        return;
    m_axis.limits.setMinFixed();
    ui->bubbleAxisMinAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doBubbleAnchorValueEdited(const QString &)
{
    if (m_filling)
        return;
    m_axis.limits.anchorAutomatic = false;
    ui->bubbleAxisAnchorAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doBubbleLevelsComboChanged(int index)
{
    if (m_filling || index < 0)
        return;
    // Only the mode changes here; the text in the level field is read by the new mode when the
    // page is applied, provided it was typed.
    m_axis.majorTics.tickMode = index == 0 ? ATics::AutomaticTicks : index == 1 ? ATics::FixedCount
                                                                              : ATics::FixedInterval;
}

void AxisOptionsDialog::doBubbleLevelsValueEdited(const QString &text)
{
    if (m_filling)
        return;
    const QScopedValueRollback<bool> guard(m_filling, true);
    // A text that is no count can only mean an interval. A count turns automatic levels into a
    // fixed number, but in interval mode it remains an interval, so 5 then means a step of 5.
    if (!AxisValueText::isCountText(text)) {
        m_axis.majorTics.tickMode = ATics::FixedInterval;
        ui->bubbleAxisLevelsCombo->setCurrentIndex(2);
    } else if (m_axis.majorTics.tickMode == ATics::AutomaticTicks) {
        m_axis.majorTics.tickMode = ATics::FixedCount;
        ui->bubbleAxisLevelsCombo->setCurrentIndex(1);
    }
}

void AxisOptionsDialog::doBubbleScaleComboChanged(int index)
{
    if (m_filling || index < 0)
        return;
    m_working.generalOptions.bubbleScale = index == 0 ? 1 : 0;
}

// ---- Position page ---------------------------------------------------------------

void AxisOptionsDialog::updatePositionTexts()
{
    // The table below has one row for each of the four axis tabs, so the All tab must not reach
    // the lookup.
    if (m_tab == AllTab)
        return;
    // Base, percent and value button by tab; bars across turn X and Y.
    static constexpr int kTexts[4][2][3] = {
        {{kBottomText, kBottomText + 1, kAtYText}, {kLeftText, kLeftText + 1, kAtYText}},
        {{kLeftText, kLeftText + 1, kAtXText}, {kBottomText, kBottomText + 1, kAtXText}},
        {{kTopText, kTopText + 1, kAtYText}, {kRightText, kRightText + 1, kAtYText}},
        {{kRightText, kRightText + 1, kAtXText}, {kTopText, kTopText + 1, kAtXText}}};
    // Without horizontal bars the X tab gets the texts for bottom, percent from bottom and the
    // value; with them the same tab gets the left texts, since the X axis then stands upright.
    const int(&texts)[3] = kTexts[m_tab][isHorizontalBarType(plotType()) ? 1 : 0];
    ui->axisPositionAtBaseButton->setText(appText(texts[0]));
    ui->axisPositionAtPercentButton->setText(appText(texts[1]));
    ui->axisPositionAtValueButton->setText(appText(texts[2]));
}

// Percentages and values with five decimals; on a normal-probability axis
// values are percentages and show six digits.
LabelFormat AxisOptionsDialog::positionFormat(bool value) const
{
    // A percentage is a plain number even on a date axis, so only the value field is shown by the
    // axis's own kind.
    LabelFormat f = AxisValueText::displayFormat(m_axis.labelFormat, value ? m_labelKind : AxisValueText::NumberKind);
    const bool probability = value && normalProbabilityAxis();
    f.notation = qint16(probability ? kGeneralNotation : kFixedNotation);
    f.digits = qint16(probability ? 6 : 5);
    return f;
}

void AxisOptionsDialog::fillPosition()
{
    const int t = plotType();
    // X and Y can be exchanged only where both hold plain values and no second axis has data of
    // its own. Elsewhere the button shows as not pressed, while axesSwapped keeps its value.
    const bool noExchange = m_linkedSecond || isCategoryType(t) || ownsX2Axis(t) || ownsY2Axis(t)
        || t == PlotType::Pie || t == PlotType::Polar;
    ui->axisPositionExchangeXYButton->setChecked(!noExchange && m_working.axes.axesSwapped);
    ui->axisPositionExchangeXYButton->setEnabled(!noExchange);
    ui->axisPositionNoAxisButton->setChecked(m_axis.isNoAxis());

    const AxisPosition &p = m_axis.position;
    ui->axisPositionAtBaseButton->setChecked(p.positionMode == AxisPosition::AtCrossingAxis);
    ui->axisPositionAtPercentButton->setChecked(p.positionMode == AxisPosition::PercentOfFrame);
    ui->axisPositionAtValueButton->setChecked(p.positionMode == AxisPosition::AtValue);
    ui->axisPositionPercentEdit->setText(
        formatWithLabelFormat(p.positionPercent, positionFormat(false), kNumberValue, false, true, true));
    ui->axisPositionAtValueEdit->setText(formatWithLabelFormat(
        p.positionValue, positionFormat(true), AxisValueText::valueType(m_labelKind), false, true, true));
}

// Only retyped values are read: a value shown rounded keeps its digits.
void AxisOptionsDialog::readPosition()
{
    AxisPosition &p = m_axis.position;
    const LabelFormat reading = AxisValueText::readingFormat(m_axis.labelFormat);
    if (ui->axisPositionPercentEdit->isModified()) {
        QString text = ui->axisPositionPercentEdit->text();
        const double v = parseLabelFormatValue(text, reading, kNumberValue);
        // A text that cannot be read keeps the earlier percentage.
        if (!std::isnan(v))
            p.positionPercent = std::clamp(v, -kMostPositionPercent, kMostPositionPercent);
    }
    if (ui->axisPositionAtValueEdit->isModified()) {
        double v = readValue(ui->axisPositionAtValueEdit);
        // On a normal-probability axis a typed 0 is stored as 0.0001 and a typed 100 as 99.9999.
        if (normalProbabilityAxis())
            v = std::clamp(v, kLowestProbability, kHighestProbability);
        p.positionValue = v;
    }
}

void AxisOptionsDialog::doPositionAtBaseClicked(bool checked)
{
    if (m_filling || !checked)
        return;
    m_axis.position.positionMode = AxisPosition::AtCrossingAxis;
}

void AxisOptionsDialog::doPositionAtPercentClicked(bool checked)
{
    if (m_filling || !checked)
        return;
    m_axis.position.positionMode = AxisPosition::PercentOfFrame;
}

void AxisOptionsDialog::doPositionAtValueClicked(bool checked)
{
    if (m_filling || !checked)
        return;
    m_axis.position.positionMode = AxisPosition::AtValue;
}

void AxisOptionsDialog::doAxisPositionPercentEdited(const QString &)
{
    if (m_filling)
        return;
    // Typing in the field also chooses the mode it belongs to, so the user need not press the
    // button first; the same holds for the value field below.
    m_axis.position.positionMode = AxisPosition::PercentOfFrame;
    ui->axisPositionAtPercentButton->setChecked(true);
}

void AxisOptionsDialog::doAxisPositionValueEdited(const QString &)
{
    if (m_filling)
        return;
    m_axis.position.positionMode = AxisPosition::AtValue;
    ui->axisPositionAtValueButton->setChecked(true);
}

void AxisOptionsDialog::doNoAxisClicked(bool checked)
{
    if (m_filling)
        return;
    if (checked)
        m_axis.setNoAxis();
    else
        m_axis.clearNoAxis();
}

void AxisOptionsDialog::doSwapXYClicked(bool checked)
{
    if (m_filling)
        return;
    m_working.axes.axesSwapped = checked;
}

// ---- Breaks page -----------------------------------------------------------------

bool AxisOptionsDialog::breakAvailable() const
{
    // Tells whether the shown axis can have a break. It enables the check box and also guards
    // switchBreakOn, so typing in the break fields cannot turn a break on where the box is
    // disabled.
    const int t = plotType();
    if (m_linkedSecond || t == PlotType::Histogram || t == PlotType::Pie || t == PlotType::Polar)
        return false;
    if (m_tab == XTab
        && (t == PlotType::Box || t == PlotType::Percentile || t == PlotType::Dot || t == PlotType::SummaryColumn))
        return false;
    return !(m_tab == Y2Tab && t == PlotType::Bubble);
}

bool AxisOptionsDialog::bubbleSizeAxis() const
{
    return m_tab == Y2Tab && plotType() == PlotType::Bubble;
}

bool AxisOptionsDialog::breakTicksLocked() const
{
    const ABreakInfo &b = m_axis.breakInfo;
    // The ticks after a break cannot be chosen while that part is logarithmic, be it through
    // AutoScale on a logarithmic axis or through a logarithmic scale of its own. The answer
    // changes with the scale and with the interval choice, so updateBreakLocks has to follow a
    // change of either.
    return m_linkedSecond || plotType() == PlotType::Pie || bubbleSizeAxis()
        || (b.postBreakIntervalChoice == ABreakInfo::AutoScale && m_axis.isLogarithmic()) || b.hasLogPostBreakScale();
}

void AxisOptionsDialog::switchBreakOn()
{
    // Called by the slots of the break fields, so that changing a detail of the break also shows
    // it. breakOn is set directly because setChecked sends no clicked signal.
    if (!breakAvailable())
        return;
    m_axis.breakInfo.breakOn = true;
    ui->axisBreakShowBreakCheck->setChecked(true);
}

void AxisOptionsDialog::updateBreakLocks()
{
    const bool locked = breakTicksLocked();
    ui->axisBreakMajorTickCombo->setEnabled(!locked);
    ui->axisBreakMinorTickCombo->setEnabled(!locked);
    ui->axisBreakMajorTickEdit->setReadOnly(locked);
    ui->axisBreakMinorTickEdit->setReadOnly(locked);
}

QString AxisOptionsDialog::omitText(double v) const
{
    // The ends of the omitted range are axis values and are shown as the limits are, as
    // probabilities on a normal-probability axis; readOmitValue makes the same choice for reading.
    return normalProbabilityAxis() ? AxisValueText::probabilityText(v) : valueText(v);
}

double AxisOptionsDialog::readOmitValue(const QLineEdit *edit) const
{
    return normalProbabilityAxis() ? AxisValueText::readProbability(edit->text()) : readValue(edit);
}

void AxisOptionsDialog::fillBreaks()
{
    const int t = plotType();
    const ABreakInfo &b = m_axis.breakInfo;
    const bool available = breakAvailable();
    ui->axisBreakShowBreakCheck->setChecked(available && b.breakOn);
    ui->axisBreakShowBreakCheck->setEnabled(available);

    ui->axisBreakOmitFromEdit->setText(omitText(b.omitFrom));
    ui->axisBreakOmitToEdit->setText(omitText(b.omitTo));
    // A position of 0 stands for an automatic one and is shown as a word; any other is shown as a
    // percentage with two decimals.
    if (b.breakPosition == 0) {
        ui->axisBreakPositionEdit->setText(appText(kAutoText));
    } else {
        LabelFormat f;
        f.notation = kFixedNotation;
        f.digits = 2;
        ui->axisBreakPositionEdit->setText(formatWithLabelFormat(b.breakPosition, f, kNumberValue, false, true, true));
    }
    ui->axisBreakGapWidthEdit->setText(QString::number(roundToInt(b.gapWidth)));
    ui->axisBreakCapLenthEdit->setText(QString::number(roundToInt(b.capLength)));
    const bool fixed = m_linkedSecond || t == PlotType::Pie;
    for (QLineEdit *e : {ui->axisBreakOmitFromEdit, ui->axisBreakOmitToEdit, ui->axisBreakPositionEdit,
                         ui->axisBreakGapWidthEdit, ui->axisBreakCapLenthEdit})
        e->setReadOnly(fixed);

    ui->axisBreakGapStyleCombo->setCurrentIndex(b.gapStyle);
    ui->axisBreakGapStyleCombo->setEnabled(!(fixed || bubbleSizeAxis()));
    ui->axisBreakPostBreakIntervalCombo->setCurrentIndex(b.postBreakIntervalChoice);
    // Where the axis holds categories, probabilities or stacked values, the part after the break
    // has no other scale or interval to choose.
    const bool scaleFixed = fixed || bubbleSizeAxis()
        || (m_tab == XTab && (isCategoryType(t) || isProbabilityType(t)))
        || (m_tab == YTab && (t == PlotType::StackColumn || t == PlotType::StackBar));
    ui->axisBreakPostBreakIntervalCombo->setEnabled(!scaleFixed);

    ui->axisBreakMajorTickCombo->setCurrentIndex(AxisPageCodes::tickModeIndex(b.postBreakMajorTickMode));
    // The field shows the step in interval mode and the count in the others; readBreaks reads it
    // by the mode valid then.
    ui->axisBreakMajorTickEdit->setText(
        b.postBreakMajorTickMode == ATics::FixedInterval
            ? AxisValueText::intervalText(b.postBreakMajorStep, b.postBreakStepUnit, m_axis.labelFormat, m_labelKind)
            : QString::number(roundToInt(b.postBreakMajorCount)));
    ui->axisBreakMinorTickCombo->setCurrentIndex(
        b.postBreakMinorTickMode == ATics::FixedCount ? 1 : 0);
    ui->axisBreakMinorTickEdit->setText(QString::number(roundToInt(b.postBreakMinorCount)));
    updateBreakLocks();
}

void AxisOptionsDialog::readBreaks()
{
    ABreakInfo &b = m_axis.breakInfo;
    // This is the axis as it was loaded or last applied, since m_axis is not yet written back. It
    // tells further down whether the interval mode is a new choice.
    const ABreakInfo &loaded = settingsAxis(m_working, m_tab).breakInfo;
    if (ui->axisBreakOmitFromEdit->isModified())
        b.omitFrom = readOmitValue(ui->axisBreakOmitFromEdit);
    if (ui->axisBreakOmitToEdit->isModified())
        b.omitTo = readOmitValue(ui->axisBreakOmitToEdit);
    // A range typed as 8 to 5 is stored as 5 to 8.
    if (b.omitTo < b.omitFrom)
        std::swap(b.omitFrom, b.omitTo);

    if (ui->axisBreakPositionEdit->isModified()) {
        QString text = ui->axisBreakPositionEdit->text().trimmed();
        // An empty field or the automatic word, in capitals or not, gives 0. Since 0 means
        // automatic, a typed 0, a negative number or unreadable text ends the same way, while 120
        // is held at 100.
        if (text.isEmpty() || text.compare(appText(kAutoText), Qt::CaseInsensitive) == 0) {
            b.breakPosition = 0;
        } else {
            LabelFormat f;
            f.notation = kFixedNotation;
            f.digits = 2;
            const double v = parseLabelFormatValue(text, f, kNumberValue);
            b.breakPosition = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, kMostBreakPercent);
        }
    }
    if (ui->axisBreakGapWidthEdit->isModified())
        b.gapWidth = AxisPageCodes::boundedInteger(ui->axisBreakGapWidthEdit->text(), 0, kMostGapPoints, 0);
    if (ui->axisBreakCapLenthEdit->isModified())
        b.capLength = AxisPageCodes::boundedInteger(ui->axisBreakCapLenthEdit->text(), 0, kMostGapPoints, 0);

    const QString major = ui->axisBreakMajorTickEdit->text();
    // A count is read each time and held between 1 and 1000. A step is read only if it was typed
    // or if the interval mode is new: a field that showed 5 ticks then gives a step of 5.
    // Otherwise the stored step keeps the digits its text may leave out.
    if (b.postBreakMajorTickMode != ATics::FixedInterval) {
        b.postBreakMajorCount = AxisPageCodes::boundedInteger(major, 1, kMostTicks, 1);
    } else if (ui->axisBreakMajorTickEdit->isModified() || loaded.postBreakMajorTickMode != ATics::FixedInterval) {
        b.postBreakMajorStep = AxisValueText::readInterval(major, b.postBreakStepUnit, m_axis.labelFormat, m_labelKind);
    }
    const double minor = AxisPageCodes::boundedInteger(ui->axisBreakMinorTickEdit->text(), 1, kMostTicks, 1);
    // This follows the reading of the major count, because the limit for the minor ticks depends
    // on it.
    b.postBreakMinorCount = AxisPageCodes::limitedMinorCount(minor, b.postBreakMajorCount);
}

void AxisOptionsDialog::doAxisShowBreakClicked(bool checked)
{
    if (m_filling)
        return;
    m_axis.breakInfo.breakOn = checked;
}

void AxisOptionsDialog::doAxisBreakOmitFromEdited(const QString &)
{
    if (m_filling || m_linkedSecond)
        return;
    // The text is not read here but in readBreaks; typing only turns the break on. The four slots
    // that follow share this one.
    switchBreakOn();
}

void AxisOptionsDialog::doAxisBreakOmitToEdited(const QString &text)
{
    doAxisBreakOmitFromEdited(text);
}

void AxisOptionsDialog::doAxisBreakPositionEdited(const QString &text)
{
    doAxisBreakOmitFromEdited(text);
}

void AxisOptionsDialog::doAxisBreakGapWidthEdited(const QString &text)
{
    doAxisBreakOmitFromEdited(text);
}

void AxisOptionsDialog::doAxisBreakCapLengthEdited(const QString &text)
{
    doAxisBreakOmitFromEdited(text);
}

void AxisOptionsDialog::doAxisBreakGapStyleChanged(int index)
{
    if (m_filling || index < 0)
        return;
    // The index is stored as the style itself, without translation.
    m_axis.breakInfo.gapStyle = qint16(index);
    switchBreakOn();
}

void AxisOptionsDialog::doAxisBreakMajorTickChanged(int index)
{
    if (m_filling)
        return;
    m_axis.breakInfo.postBreakMajorTickMode = qint16(AxisPageCodes::tickModeForIndex(index));
    switchBreakOn();
}

void AxisOptionsDialog::doAxisBreakMinorTickChanged(int index)
{
    if (m_filling)
        return;
    m_axis.breakInfo.postBreakMinorTickMode = qint16(AxisPageCodes::tickModeForIndex(index));
    switchBreakOn();
}

void AxisOptionsDialog::doAxisBreakMajorNumEdited(const QString &text)
{
    if (m_filling)
        return;
    // The guard keeps the combo's slot from running again; switchBreakOn does not test m_filling
    // and so still works under it.
    const QScopedValueRollback<bool> guard(m_filling, true);
    ABreakInfo &b = m_axis.breakInfo;
    // The rule of doBubbleLevelsValueEdited again: other text than a count selects the interval,
    // and a count ends only the automatic mode.
    if (!AxisValueText::isCountText(text)) {
        b.postBreakMajorTickMode = ATics::FixedInterval;
        ui->axisBreakMajorTickCombo->setCurrentIndex(2);
    } else if (b.postBreakMajorTickMode == ATics::AutomaticTicks) {
        b.postBreakMajorTickMode = ATics::FixedCount;
        ui->axisBreakMajorTickCombo->setCurrentIndex(1);
    }
    switchBreakOn();
}

void AxisOptionsDialog::doAxisBreakMinorNumEdited(const QString &)
{
    if (m_filling)
        return;
    const QScopedValueRollback<bool> guard(m_filling, true);
    ABreakInfo &b = m_axis.breakInfo;
    // Minor ticks are shown as either automatic or counted, so typing can only lead from the first
    // to the second.
    if (b.postBreakMinorTickMode == ATics::AutomaticTicks) {
        b.postBreakMinorTickMode = ATics::FixedCount;
        ui->axisBreakMinorTickCombo->setCurrentIndex(1);
    }
    switchBreakOn();
}

// Another scale after the break has ticks of its own to find.
void AxisOptionsDialog::doAxisBreakPostIntervalChanged(int index)
{
    ABreakInfo &b = m_axis.breakInfo;
    if (m_filling || index < 0 || index == b.postBreakIntervalChoice)
        return;
    const QScopedValueRollback<bool> guard(m_filling, true);
    // Both modes go back to automatic before the new choice is stored, and the guard keeps the two
    // combo boxes from reporting this as the user's choice.
    b.postBreakMajorTickMode = ATics::AutomaticTicks;
    b.postBreakMinorTickMode = ATics::AutomaticTicks;
    ui->axisBreakMajorTickCombo->setCurrentIndex(0);
    ui->axisBreakMinorTickCombo->setCurrentIndex(0);
    // Has to be stored before updateBreakLocks, which derives the locks from it.
    b.postBreakIntervalChoice = qint16(index);
    switchBreakOn();
    updateBreakLocks();
}

// ---- Ticks and grids page ----------------------------------------------------------

bool AxisOptionsDialog::circleGrid() const
{
    // A row of the grid lists means something else on a circular grid. gridIndex and gridStyle
    // both get this answer, so that a row is turned into a style by the same list it was chosen
    // from.
    return plotType() == PlotType::Polar
        && m_working.generalOptions.polarGridType == GeneralPlotOptions::CircularPolarGrid;
}

// On a linked second axis only a custom link has ticks and labels of its own.
bool AxisOptionsDialog::axisControlsLocked() const
{
    // A pie is locked as well. The labels page uses this test as it stands; the colours page adds
    // the bubble size axis.
    return (m_linkedSecond && m_link.linkMode != ALink::CustomTicksAndLabels) || plotType() == PlotType::Pie;
}

void AxisOptionsDialog::fillTicks()
{
    using namespace AxisPageCodes;
    const ATics &major = m_axis.majorTics;
    ATics &minor = m_axis.minorTics;
    ui->axisTicksMajorTickCombo->setCurrentIndex(tickDisplayIndex(major.insideTicks, major.outsideTicks));
    ui->axisTicksMinorTickCombo->setCurrentIndex(tickDisplayIndex(minor.insideTicks, minor.outsideTicks));
    ui->axisTicksMajorGridCombo->setCurrentIndex(gridIndex(major.grid, circleGrid()));
    ui->axisTicksMinorGridCombo->setCurrentIndex(gridIndex(minor.grid, circleGrid()));
    ui->axisTicksMajorNumCombo->setCurrentIndex(tickModeIndex(major.tickMode));
    ui->axisTicksMajorNumEdit->setText(levelText());
    // A logarithmic axis has 10 minor ticks. The count is corrected in m_axis itself while the
    // page is filled, so it is stored even if the user changes nothing.
    if (m_axis.isLogarithmic())
        minor.count = kLogMinorTicks;
    ui->axisTicksMinorNumCombo->setCurrentIndex(minor.tickMode == ATics::FixedCount ? 1 : 0);
    ui->axisTicksMinorNumEdit->setText(QString::number(minor.count));
    updateTickControls();
}

void AxisOptionsDialog::updateTickControls()
{
    // The levels of the bubble size axis are set on the limits page, so the ticks page is locked
    // for it as for a linked axis without a custom link.
    const bool none = (m_linkedSecond && m_link.linkMode != ALink::CustomTicksAndLabels) || bubbleSizeAxis()
        || plotType() == PlotType::Pie;
    for (QComboBox *c : {ui->axisTicksMajorTickCombo, ui->axisTicksMajorGridCombo, ui->axisTicksMinorTickCombo,
                         ui->axisTicksMinorGridCombo})
        c->setEnabled(!none);
    bool majorFixed = none, minorFixed = none;
    if (!none) {
        // On the bin page the number of major ticks is locked too, while the minor ticks stay free
        // unless the scale is logarithmic.
        majorFixed = m_axis.isLogarithmic() || m_histPage;
        minorFixed = m_axis.isLogarithmic();
    }
    ui->axisTicksMajorNumCombo->setEnabled(!majorFixed);
    ui->axisTicksMajorNumEdit->setReadOnly(majorFixed);
    ui->axisTicksMinorNumCombo->setEnabled(!minorFixed);
    ui->axisTicksMinorNumEdit->setReadOnly(minorFixed);
}

void AxisOptionsDialog::readTicks()
{
    ATics &major = m_axis.majorTics;
    ATics &minor = m_axis.minorTics;
    const QString majorText = ui->axisTicksMajorNumEdit->text();
    // Follows the rule of readBreaks: a count is read each time, a step only if typed or if
    // m_working still holds another mode, which means that the interval was chosen since the axis
    // was loaded or last applied.
    if (major.tickMode != ATics::FixedInterval) {
        major.count = AxisPageCodes::boundedInteger(majorText, 1, kMostTicks, 1);
    } else if (ui->axisTicksMajorNumEdit->isModified()
               || settingsAxis(m_working, m_tab).majorTics.tickMode != ATics::FixedInterval) {
        m_axis.limits.majorStep = AxisValueText::readInterval(majorText, m_axis.limits.stepUnit, m_axis.labelFormat,
                                                              m_labelKind);
    }
    // Here 0 minor ticks are accepted, unlike after a break, where 1 is the least. The major count
    // has to be settled first, as it limits the minor one.
    const int count = AxisPageCodes::boundedInteger(ui->axisTicksMinorNumEdit->text(), 0, kMostTicks, 0);
    minor.count = qint32(AxisPageCodes::limitedMinorCount(count, major.count));
}

void AxisOptionsDialog::doMajorTicDisplayChanged(int index)
{
    if (m_filling)
        return;
    // One row stands for a pair of flags, ticks inside and ticks outside, which are written
    // through the two references. fillTicks goes the other way with tickDisplayIndex.
    AxisPageCodes::tickDisplayFlags(index, m_axis.majorTics.insideTicks, m_axis.majorTics.outsideTicks);
}

void AxisOptionsDialog::doMinorTicDisplayChanged(int index)
{
    if (m_filling)
        return;
    AxisPageCodes::tickDisplayFlags(index, m_axis.minorTics.insideTicks, m_axis.minorTics.outsideTicks);
}

void AxisOptionsDialog::doMajorGridDisplayChanged(int index)
{
    if (m_filling)
        return;
    m_axis.majorTics.grid = qint16(AxisPageCodes::gridStyle(index, circleGrid()));
}

void AxisOptionsDialog::doMinorGridDisplayChanged(int index)
{
    if (m_filling)
        return;
    m_axis.minorTics.grid = qint16(AxisPageCodes::gridStyle(index, circleGrid()));
}

void AxisOptionsDialog::doMajorTicNumberCombo(int index)
{
    if (m_filling)
        return;
    // Only the mode is stored. The text still in the field is read by the new mode in readTicks,
    // so choosing the interval while 5 stands there gives a step of 5.
    m_axis.majorTics.tickMode = qint16(AxisPageCodes::tickModeForIndex(index));
}

void AxisOptionsDialog::doMinorTicNumberCombo(int index)
{
    if (m_filling)
        return;
    m_axis.minorTics.tickMode = qint16(AxisPageCodes::tickModeForIndex(index));
}

void AxisOptionsDialog::doMajorTicNumberEdited(const QString &text)
{
    if (m_filling)
        return;
    const QScopedValueRollback<bool> guard(m_filling, true);
    ATics &t = m_axis.majorTics;
    // A fixed interval is kept when a count is typed, because a plain number is a valid step as
    // well.
    if (!AxisValueText::isCountText(text)) {
        t.tickMode = ATics::FixedInterval;
        ui->axisTicksMajorNumCombo->setCurrentIndex(2);
    } else if (t.tickMode == ATics::AutomaticTicks) {
        t.tickMode = ATics::FixedCount;
        ui->axisTicksMajorNumCombo->setCurrentIndex(1);
    }
}

void AxisOptionsDialog::doMinorTicNumberEdited(const QString &)
{
    if (m_filling)
        return;
    const QScopedValueRollback<bool> guard(m_filling, true);
    if (m_axis.minorTics.tickMode == ATics::AutomaticTicks) {
        m_axis.minorTics.tickMode = ATics::FixedCount;
        ui->axisTicksMinorNumCombo->setCurrentIndex(1);
    }
}

// ---- Labels page -----------------------------------------------------------------

void AxisOptionsDialog::fillLabels()
{
    using namespace AxisPageCodes;
    const AxisPosition &p = m_axis.position;
    const LabelFormat &f = m_axis.labelFormat;
    ui->axisLabelsPlacementCombo->setCurrentIndex(placementIndex(p.labelPlacement));
    ui->axisLabelsPlacmentEdit->setText(QString::number(p.everyNth));
    // Only the controls of the axis's own label kind are filled. Dates and times share the same
    // two combo boxes, so these get their lists anew each time.
    if (m_labelKind == AxisValueText::NumberKind) {
        const int format = notationIndex(f.notation);
        ui->axisLabelsFormatCombo->setCurrentIndex(format);
        ui->axisLabelsDigitsCombo->setCurrentIndex(std::clamp<int>(f.digits, 0, kMostDigits));
        // During filling this may move the shown digits from 0 to 1 without storing it, because
        // the digits slot is held off by m_filling.
        updateDigitsChoice(format);
        ui->axisLabelsNotationCombo->setCurrentIndex(exponentStyleIndex(f.optionsB));
        ui->axisLabelsShowThousandsCheck->setChecked(f.showThousands());
        ui->axisLabelsPrefixCheck->setChecked(f.showPrefix());
        ui->axisLabelsSuffixCheck->setChecked(f.showSuffix());
        ui->axisLabelsPrefixEdit->setText(f.prefix);
        ui->axisLabelsSuffixEdit->setText(f.suffix);
    } else if (m_labelKind == AxisValueText::DateKind) {
        ui->dateFormatCombo->clear();
        for (const QString &name : dateFormatNames())
            ui->dateFormatCombo->addItem(name);
        ui->dateFormatCombo->setCurrentIndex(f.dateFormat);
        fillDatePrecisionChoices(f.dateFormat);
    } else {
        fillTimeFormatChoices();
    }
    ui->axisLabelsShortYearCheck->setChecked(f.shortYear());
    ui->axisLabelsShowZerosCheck->setChecked(f.showTrailingZeros());
    updateLabelControls();
}

void AxisOptionsDialog::updateDigitsChoice(int formatIndex)
{
    // Significant digits start at 1 and decimals at 0, so a choice of 0 is moved to 1 before that
    // row is disabled. When the user changes the format, this move runs
    // doLabelsNumberDigitsChanged, which stores the 1.
    const bool significant = AxisPageCodes::countsSignificantDigits(formatIndex);
    ui->axisLabelsDigitsLabel->setText(appMenuText(significant ? kDigitsText : kDecimalsText));
    if (significant && ui->axisLabelsDigitsCombo->currentIndex() == 0)
        ui->axisLabelsDigitsCombo->setCurrentIndex(1);
    setComboItemEnabled(ui->axisLabelsDigitsCombo, 0, !significant);
}

void AxisOptionsDialog::fillDatePrecisionChoices(int dateCode)
{
    // Also needed when doDateFormatChanged calls this: clearing and refilling move the index, and
    // doDateDigitsChanged would overwrite the digits before they are used below to choose the row.
    const QScopedValueRollback<bool> guard(m_filling, true);
    QComboBox *c = ui->datePrecisionCombo;
    c->clear();
    for (int n : AxisPageCodes::datePrecisionTexts(dateCode))
        c->addItem(appMenuText(n));
    c->setCurrentIndex(AxisPageCodes::datePrecisionIndex(dateCode, m_axis.labelFormat.digits));
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void AxisOptionsDialog::fillTimeFormatChoices()
{
    // Called from doDateFormatChanged, this rebuilds the very list whose signal is being handled.
    // The guard keeps that slot from running again and the digits from being overwritten on the
    // way.
    const QScopedValueRollback<bool> guard(m_filling, true);
    const LabelFormat &f = m_axis.labelFormat;
    ui->dateFormatCombo->clear();
    for (const QString &name : timeFormatNames())
        ui->dateFormatCombo->addItem(name);
    ui->dateFormatCombo->setCurrentIndex(f.timeFormat);
    ui->datePrecisionCombo->clear();
    for (const QString &digits : digitChoiceList())
        ui->datePrecisionCombo->addItem(digits);
    ui->datePrecisionCombo->setCurrentIndex(f.digits);
}

void AxisOptionsDialog::updateLabelControls()
{
    // The bubble size axis keeps its label settings free, although its ticks and colours are
    // locked.
    const bool locked = axisControlsLocked();
    // The pointer type is spelled out because the list mixes combo boxes and check boxes, for
    // which no common type would be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->axisLabelsPlacementCombo, ui->axisLabelsFormatCombo, ui->axisLabelsDigitsCombo,
             ui->axisLabelsNotationCombo, ui->dateFormatCombo, ui->datePrecisionCombo, ui->axisLabelsShowZerosCheck,
             ui->axisLabelsShowThousandsCheck, ui->axisLabelsPrefixCheck, ui->axisLabelsSuffixCheck,
             ui->axisLabelsShortYearCheck})
        w->setEnabled(!locked);
    for (QLineEdit *e : {ui->axisLabelsPlacmentEdit, ui->axisLabelsPrefixEdit, ui->axisLabelsSuffixEdit})
        e->setReadOnly(locked);
}

void AxisOptionsDialog::doLabelsNumberPlacementChanged(int index)
{
    if (m_filling)
        return;
    m_axis.position.labelPlacement = qint16(AxisPageCodes::placementForIndex(index));
}

void AxisOptionsDialog::doLabelsNumberPlacementEdited(const QString &)
{
    if (m_filling)
        return;
    // Stores the placement through the combo's own signal.
    ui->axisLabelsPlacementCombo->setCurrentIndex(1);
}

void AxisOptionsDialog::doLabelsNumberFormatChanged(int index)
{
    if (m_filling || index < 0)
        return;
    m_axis.labelFormat.notation = qint16(AxisPageCodes::notationForIndex(index));
    // The list is adjusted after the notation is stored, because the change may alter both the
    // label beside the digits and the digits themselves.
    updateDigitsChoice(index);
}

void AxisOptionsDialog::doLabelsNumberDigitsChanged(int index)
{
    if (m_filling || index < 0)
        return;
    m_axis.labelFormat.digits = qint16(std::clamp(index, 0, kMostDigits));
}

void AxisOptionsDialog::doLabelsNumberNotationChanged(int index)
{
    if (m_filling)
        return;
    // The exponent styles are alternatives kept in separate bits, so the old one has to be cleared
    // first or two would be set.
    m_axis.labelFormat.clearOptionBits(LabelFormat::ExponentStyleMask);
    m_axis.labelFormat.setOptionBits(AxisPageCodes::exponentStyleBit(index));
}

void AxisOptionsDialog::doLabelsNumberShowTrailingClicked(bool checked)
{
    if (!m_filling)
        m_axis.labelFormat.setShowTrailingZeros(checked);
}

void AxisOptionsDialog::doLabelsNumberShowThousandsClicked(bool checked)
{
    if (!m_filling)
        m_axis.labelFormat.setShowThousands(checked);
}

void AxisOptionsDialog::doLabelsNumberShowPrefixClicked(bool checked)
{
    if (!m_filling)
        m_axis.labelFormat.setShowPrefix(checked);
}

void AxisOptionsDialog::doLabelsNumberShowSuffixClicked(bool checked)
{
    if (!m_filling)
        m_axis.labelFormat.setShowSuffix(checked);
}

void AxisOptionsDialog::doLabelsDateShortYearClicked(bool checked)
{
    if (!m_filling)
        m_axis.labelFormat.setShortYear(checked);
}

void AxisOptionsDialog::doLabelsNumberPrefixEdited(const QString &text)
{
    if (m_filling)
        return;
    // Typing also turns the prefix on. Emptying the field leaves it on, with nothing to show.
    m_axis.labelFormat.prefix = text;
    m_axis.labelFormat.setShowPrefix(true);
    ui->axisLabelsPrefixCheck->setChecked(true);
}

void AxisOptionsDialog::doLabelsNumberSuffixEdited(const QString &text)
{
    if (m_filling)
        return;
    m_axis.labelFormat.suffix = text;
    m_axis.labelFormat.setShowSuffix(true);
    ui->axisLabelsSuffixCheck->setChecked(true);
}

void AxisOptionsDialog::doDateFormatChanged(int index)
{
    if (m_filling || index < 0)
        return;
    LabelFormat &f = m_axis.labelFormat;
    if (m_labelKind == AxisValueText::DateKind) {
        // The new code decides which precisions are offered, so it is stored first; the list is
        // then rebuilt and its row chosen from the digits kept so far.
        f.dateFormat = qint16(std::clamp(index, 0, kLastDateCode));
        fillDatePrecisionChoices(f.dateFormat);
    } else if (m_labelKind == AxisValueText::TimeKind) {
        f.timeFormat = qint16(std::clamp(index, 0, kLastTimeCode));
        fillTimeFormatChoices();
    }
}

void AxisOptionsDialog::doDateDigitsChanged(int index)
{
    if (m_filling)
        return;
    LabelFormat &f = m_axis.labelFormat;
    // For dates a row stands for a precision that AxisPageCodes translates; for times the row is
    // the number of digits itself. A row of -1 is ignored for times.
    if (m_labelKind == AxisValueText::DateKind)
        f.digits = qint16(AxisPageCodes::datePrecisionForIndex(index));
    else if (m_labelKind == AxisValueText::TimeKind && index >= 0)
        f.digits = qint16(std::clamp(index, 0, kMostDigits));
}

// ---- Colours page ----------------------------------------------------------------

void AxisOptionsDialog::fillColors()
{
    const AxisPosition &p = m_axis.position;
    ui->axisColorsAxisCombo->setCurrentColor(p.axisColor, true);
    ui->axisColorsMajorTickCombo->setCurrentColor(p.majorTickColor, true);
    ui->axisColorsMajorGridCombo->setCurrentColor(p.majorGridColor, true);
    // A minor colour linked to the major one is passed with false, as the slots for the major
    // colours and the links do.
    ui->axisColorsMinorTickCombo->setCurrentColor(p.minorTickColor, !p.linkTickColors);
    ui->axisColorsMinorGridCombo->setCurrentColor(p.minorGridColor, !p.linkGridColors);
    ui->axisColorsLinkTicksCheck->setChecked(p.linkTickColors);
    ui->axisColorsLinkGridsCheck->setChecked(p.linkGridColors);
    updateColorControls();
}

void AxisOptionsDialog::updateColorControls()
{
    const bool none = axisControlsLocked() || bubbleSizeAxis();
    const AxisPosition &p = m_axis.position;
    // A combo box that cannot be used is also told not to show a value. For the minor colours this
    // holds as well while they are linked to the major ones.
    auto set = [](ColorCombo *c, bool on) {
        c->setEnabled(on);
        c->setShowValue(on);
    };
    set(ui->axisColorsAxisCombo, !none);
    set(ui->axisColorsMajorTickCombo, !none);
    set(ui->axisColorsMajorGridCombo, !none);
    set(ui->axisColorsMinorTickCombo, !none && !p.linkTickColors);
    set(ui->axisColorsMinorGridCombo, !none && !p.linkGridColors);
    ui->axisColorsLinkTicksCheck->setEnabled(!none);
    ui->axisColorsLinkGridsCheck->setEnabled(!none);
}

void AxisOptionsDialog::axisColorChanged(int color)
{
    if (!m_filling)
        m_axis.position.axisColor = qint16(color);
}

void AxisOptionsDialog::minorTickColorChanged(int color)
{
    if (!m_filling)
        m_axis.position.minorTickColor = qint16(color);
}

void AxisOptionsDialog::minorGridColorChanged(int color)
{
    if (!m_filling)
        m_axis.position.minorGridColor = qint16(color);
}

void AxisOptionsDialog::majorTickColorChanged(int color)
{
    if (m_filling)
        return;
    AxisPosition &p = m_axis.position;
    p.majorTickColor = qint16(color);
    // A linked minor colour is stored as a copy, so each change of the major colour has to be
    // repeated in it and in its combo box.
    if (p.linkTickColors) {
        p.minorTickColor = qint16(color);
        ui->axisColorsMinorTickCombo->setCurrentColor(color, false);
    }
}

void AxisOptionsDialog::majorGridColorChanged(int color)
{
    if (m_filling)
        return;
    AxisPosition &p = m_axis.position;
    p.majorGridColor = qint16(color);
    if (p.linkGridColors) {
        p.minorGridColor = qint16(color);
        ui->axisColorsMinorGridCombo->setCurrentColor(color, false);
    }
}

void AxisOptionsDialog::linkTickColorsClicked(bool checked)
{
    if (m_filling)
        return;
    AxisPosition &p = m_axis.position;
    p.linkTickColors = checked;
    // Once unlinked, the minor colour starts from the major one and can then be changed by itself.
    if (!checked)
        p.minorTickColor = p.majorTickColor;
    ui->axisColorsMinorTickCombo->setCurrentColor(p.minorTickColor, !checked);
    ui->axisColorsMinorTickCombo->setEnabled(!checked);
}

void AxisOptionsDialog::linkGridColorsClicked(bool checked)
{
    if (m_filling)
        return;
    // The rule of linkTickColorsClicked, applied to the grid colours.
    AxisPosition &p = m_axis.position;
    p.linkGridColors = checked;
    if (!checked)
        p.minorGridColor = p.majorGridColor;
    ui->axisColorsMinorGridCombo->setCurrentColor(p.minorGridColor, !checked);
    ui->axisColorsMinorGridCombo->setEnabled(!checked);
}

// ---- All tab ---------------------------------------------------------------------

void AxisOptionsDialog::fillAllPage()
{
    // This is called outside fillAxisPages and needs a guard of its own. Otherwise the thickness
    // slots would store the percentage of the chosen row over the one the settings hold.
    const QScopedValueRollback<bool> guard(m_filling, true);
    const GeneralPlotOptions &g = m_working.generalOptions;
    const AxisOptions &a = m_working.axes;
    ui->allColorsInteriorCombo->setCurrentColor(g.interiorColor, true);
    ui->allColorsTransparentInteriorCheck->setChecked(g.interiorColor == kTransparent);
    ui->allColorsBackgroundCombo->setCurrentColor(g.backgroundColor, true);
    ui->allColorsTransparentBackgroundCheck->setChecked(g.backgroundColor == kTransparent);
    ui->allTicMajorInLenEdit->setText(QString::number(a.majorInsideTickLength));
    ui->allTicMajorOutLenEdit->setText(QString::number(a.majorOutsideTickLength));
    ui->allTicMinorInLenEdit->setText(QString::number(a.minorInsideTickLength));
    ui->allTicMinorOutLenEdit->setText(QString::number(a.minorOutsideTickLength));
    ui->allThicknessTicCombo->setCurrentIndex(scaleIndexForPercent(a.tickThickness));
    ui->allThicknessGridCombo->setCurrentIndex(scaleIndexForPercent(a.gridThickness));
    ui->allThicknessAxisCombo->setCurrentIndex(scaleIndexForPercent(a.axisThickness));
}

// Lengths in points, at least one; a number too big for the record is held
// at the largest it stores rather than wrapped.
void AxisOptionsDialog::applyTickLengths()
{
    // The length fields have no slots. Their text stays in them across tab changes and is read
    // here, for OK and Preview.
    AxisOptions &a = m_working.axes;
    auto read = [](const QLineEdit *e) {
        return qint16(AxisPageCodes::boundedInteger(e->text(), 1, kMostShort, 1));
    };
    a.majorInsideTickLength = read(ui->allTicMajorInLenEdit);
    a.majorOutsideTickLength = read(ui->allTicMajorOutLenEdit);
    a.minorInsideTickLength = read(ui->allTicMinorInLenEdit);
    a.minorOutsideTickLength = read(ui->allTicMinorOutLenEdit);
}

void AxisOptionsDialog::interiorColorChanged(int color)
{
    if (m_filling)
        return;
    // Picking a colour ends transparency, so the box is cleared with it.
    m_working.generalOptions.interiorColor = qint16(color);
    ui->allColorsTransparentInteriorCheck->setChecked(false);
}

void AxisOptionsDialog::backgroundColorChanged(int color)
{
    if (m_filling)
        return;
    m_working.generalOptions.backgroundColor = qint16(color);
    ui->allColorsTransparentBackgroundCheck->setChecked(false);
}

void AxisOptionsDialog::transparentInteriorClicked(bool checked)
{
    // Clearing the box stores nothing: the setting stays transparent until a colour is picked, as
    // the earlier colour is not kept.
    if (m_filling || !checked)
        return;
    m_working.generalOptions.interiorColor = kTransparent;
    ui->allColorsInteriorCombo->setCurrentColor(kTransparent, true);
}

void AxisOptionsDialog::transparentBackgroundClicked(bool checked)
{
    if (m_filling || !checked)
        return;
    m_working.generalOptions.backgroundColor = kTransparent;
    ui->allColorsBackgroundCombo->setCurrentColor(kTransparent, true);
}

void AxisOptionsDialog::tickThicknessChanged(int index)
{
    // The row is stored as the percentage it stands for, here and in the two slots below;
    // fillAllPage goes the other way with scaleIndexForPercent.
    if (!m_filling)
        m_working.axes.tickThickness = qint16(scalePercentForIndex(index));
}

void AxisOptionsDialog::gridThicknessChanged(int index)
{
    if (!m_filling)
        m_working.axes.gridThickness = qint16(scalePercentForIndex(index));
}

void AxisOptionsDialog::axisThicknessChanged(int index)
{
    if (!m_filling)
        m_working.axes.axisThickness = qint16(scalePercentForIndex(index));
}
