#include "dialogs/AxisOptionsDialog.h"

#include "ui_AxisOptions.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "data/NumberFormatting.h"
#include "dialogs/AxisFormula.h"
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
constexpr int kAxisItemCount = 6;
constexpr int kFirstAllItemText = 564;    // "Colors", "Tick Length", "Thickness"
constexpr int kAllItemCount = 3;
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

constexpr int kGeneralNotation = 2;
constexpr int kMinBubbleSize = 3;
constexpr int kMaxBubbleSize = 300;
// The bin and the bubble pages of the limits stack.
enum LimitsPage { BasicPage = 0, HistogramPage = 1, BubblePage = 2 };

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
    return std::min(std::fabs(a), std::fabs(b)) >= 1e12 * std::fabs(a - b);
}

bool limitsMoved(const Axis &now, const Axis &before)
{
    const ALimits &l = now.limits;
    if (!(l.isMinFixed() || l.isMaxFixed()))
        return false;
    return !nearlyEqual(l.minimum, before.limits.minimum) || !nearlyEqual(l.maximum, before.limits.maximum);
}

bool minAboveMax(const Axis &a)
{
    return (a.limits.isMinFixed() || a.limits.isMaxFixed()) && a.limits.minimum > a.limits.maximum;
}

bool zeroInterval(const Axis &a)
{
    return a.majorTics.tickMode == ATics::FixedInterval && a.limits.majorStep == 0;
}

qint16 shortFromText(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? qint16(std::clamp(v, -32768, 32767)) : qint16(0);
}

} // namespace

QByteArray AxisOptionsDialog::s_geometry;

void AxisOptionsDialog::setFormulaRunner(FormulaRunner runner)
{
    formulaRunner() = std::move(runner);
}

AxisOptionsDialog::AxisOptionsDialog(PlotSettings *settings, int *result, int tab, Plot *plot, QWidget *parent)
    : QDialog(parent), ui(new Ui::AxisOptions), m_caller(settings), m_plot(plot), m_initial(*settings),
      m_working(*settings), m_result(result), m_hasPlot(plot != nullptr)
{
    m_palette = plot && !plot->colorPalette.isEmpty() ? plot->colorPalette : appColorPalette();
    ui->setupUi(this);
    installEventFilter(this);
    if (!s_geometry.isEmpty())
        restoreGeometry(s_geometry);
    initControls();
    ui->axisAllTabs->setCurrentIndex(std::clamp(tab, 0, int(AllTab)));

    const int firstType = m_caller->plotType;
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
    return probabilityTypeOnNormalScale() && (m_tab == XTab || m_tab == X2Tab);
}

QString AxisOptionsDialog::valueText(double v) const
{
    return AxisValueText::valueText(v, m_axis.labelFormat, m_labelKind);
}

double AxisOptionsDialog::readValue(const QLineEdit *edit) const
{
    return AxisValueText::readValue(edit->text(), m_axis.labelFormat, m_labelKind);
}

QString AxisOptionsDialog::levelText() const
{
    const ATics &t = m_axis.majorTics;
    if (t.tickMode == ATics::FixedInterval)
        return AxisValueText::intervalText(m_axis.limits.majorStep, m_axis.limits.stepUnit, m_axis.labelFormat,
                                           m_labelKind);
    return QString::number(t.count);
}

// ---- Set-up ----------------------------------------------------------------

void AxisOptionsDialog::initControls()
{
    ui->previewButton->setEnabled(m_hasPlot);
    if (m_axisMode)
        showAxisItems();
    else
        showAllItems();

    if (m_plot) {
        const int t = plotType();
        auto ask = [&](int axisId, int tab) {
            short code = 0;
            bool timeCode = false;
            if (!m_plot->dateColumnFormatForAxis(axisId, code, timeCode))
                return;
            m_labelKinds[tab] = timeCode ? AxisValueText::TimeKind : AxisValueText::DateKind;
            settingsAxis(m_working, tab).labelFormat.setUsesTimeCode(timeCode);
        };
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
    fillAxisPages();
    connectControls();
}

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
}

// ---- Item list and tabs ------------------------------------------------------

void AxisOptionsDialog::showAxisItems()
{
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
    const QSignalBlocker b(ui->itemGroupList);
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
    QListWidget *list = ui->itemGroupList;
    if (list->selectedItems().isEmpty() && list->currentItem())
        list->currentItem()->setSelected(true);
}

void AxisOptionsDialog::doTabBarChanged(int tab)
{
    if (tab > AllTab || tab == m_tab || tab < 0)
        return;
    applyCurrentAxis();
    if (tab == AllTab && m_axisMode) {
        showAllItems();
        m_axisMode = false;
    } else if (tab != AllTab && !m_axisMode) {
        showAxisItems();
        m_axisMode = true;
    }
    m_tab = tab;
    loadCurrentAxis();
    fillAxisPages();
}

bool AxisOptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::KeyPress
            && (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)) {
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
    const int t = plotType();
    if (m_tab != AllTab) {
        m_basicPage = true;
        m_histPage = m_bubblePage = false;
    }
    m_linkedSecond = false;
    switch (m_tab) {
    case XTab:
        m_axis = m_working.axes.xAxis;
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
    const QScopedValueRollback<bool> guard(m_filling, true);
    if (m_histPage)
        fillHistogramBins();
    else if (m_bubblePage)
        fillBubbleSizes();
    else
        fillBasicLimits();
}

void AxisOptionsDialog::updateAnchorAutoCheck()
{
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
    for (QLineEdit *e : {ui->axisMinValueEdit, ui->axisMaxValueEdit, ui->axisAnchorValueEdit})
        e->setReadOnly(m_linkedSecond);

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
    const bool scaleFixed = m_linkedSecond || (m_tab == XTab && !isValueAxis(t, XAxisId))
        || (m_tab == YTab && !isValueAxis(t, YAxisId));
    ui->axisScaleCombo->setEnabled(!scaleFixed);

    QComboBox *link = ui->axisLinkCombo;
    link->clear();
    if (m_linkedSecond) {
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
        link->setCurrentIndex(-1);
    }
}

void AxisOptionsDialog::fillHistogramBins()
{
    GeneralPlotOptions &g = m_working.generalOptions;
    if (!(g.optionWord & (GeneralPlotOptions::ReferenceAtBinMiddle | GeneralPlotOptions::ReferenceAtBinEdge)))
        setFlagBits(g.optionWord, GeneralPlotOptions::ReferenceAtBinEdge);
    ui->histAxisRefLocMiddleButton->setChecked(g.optionWord & GeneralPlotOptions::ReferenceAtBinMiddle);
    ui->histAxisRefLocEdgeButton->setChecked(g.optionWord & GeneralPlotOptions::ReferenceAtBinEdge);
    if (m_labelKind == AxisValueText::NumberKind || m_axis.labelFormat.usesTimeCode()) {
        ui->histAxisBinSizeEdit->setText(formatNumber(g.binSize, 12, kGeneralNotation, false));
    } else {
        // A bin on a date axis is a duration.
        LabelFormat f = AxisValueText::displayFormat(m_axis.labelFormat, m_labelKind);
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
    const int mode = m_axis.majorTics.tickMode;
    ui->bubbleAxisLevelsCombo->setCurrentIndex(mode == ATics::AutomaticTicks ? 0 : mode == ATics::FixedCount ? 1 : 2);
    ui->bubbleAxisScaleCombo->setCurrentIndex(g.bubbleScale == 1 ? 0 : 1);
    ui->bubbleAxisNumLevelsEdit->setText(levelText());
}

// Only edits the user typed in are read back: a value shown with fewer
// digits than it has keeps its full value unless it was retyped.
void AxisOptionsDialog::readBasicLimits()
{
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
    g.binSize = size == 0 || !std::isfinite(size) ? 1.0 : size;
    if (ui->histAxisRefValueEdit->isModified()) {
        QString text = ui->histAxisRefValueEdit->text();
        const double v = parseNumberInPlace(text);
        g.referenceValue = std::isfinite(v) ? v : 0.0;
    }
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
        if (m_axis.majorTics.tickMode != ATics::FixedInterval) {
            bool ok = false;
            const int n = text.trimmed().toInt(&ok);
            m_axis.majorTics.count = ok ? std::max(n, 1) : 1;
        } else {
            m_axis.limits.majorStep = AxisValueText::readInterval(text, m_axis.limits.stepUnit, m_axis.labelFormat,
                                                                  m_labelKind);
        }
    }
    bool ok = false;
    const int size = ui->bubbleAxisMaxSizeEdit->text().trimmed().toInt(&ok);
    m_working.generalOptions.bubbleMaximumSize = qint16(std::clamp(ok ? size : 0, kMinBubbleSize, kMaxBubbleSize));
}

void AxisOptionsDialog::applyCurrentAxis()
{
    if (m_tab == AllTab)
        return;
    if (m_histPage)
        readHistogramBins();
    else if (m_bubblePage)
        readBubbleSizes();
    else
        readBasicLimits();

    const int t = plotType();
    AxisOptions &a = m_working.axes;
    auto followPrimary = [this](Axis &second) {
        second.limits.minimum = m_axis.limits.minimum;
        second.limits.maximum = m_axis.limits.maximum;
        second.limits.anchor = m_axis.limits.anchor;
    };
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
    if (scaleChanged || ((xLimits || xFlags) && fitsReachLimits) || m_fitsFlag) {
        result = 2;
        m_fitsFlag = true;
    }
    if ((xFlags || yFlags || xLimits || yLimits) && m_hasPlot) {
        m_working.preZoomLimits = w.copyLimits();
        m_working.zoomed = true;
    }

    int message = 0;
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

void AxisOptionsDialog::writeCaller(const PlotSettings &from)
{
    AxisOptions &c = m_caller->axes;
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
    applyCurrentAxis();
    const int result = checkSettings();
    *m_result = result;
    if (result == -1)
        return;
    writeCaller(m_working);
    s_geometry = saveGeometry();
    QDialog::accept();
}

void AxisOptionsDialog::reject()
{
    if (m_previewed) {
        writeCaller(m_initial);
        *m_result = 2;
        if (m_initial.plotType == PlotType::Histogram && m_initial.generalOptions.binsBySize())
            setFlagBits(m_caller->generalOptions.optionWord, GeneralPlotOptions::BinSizeEntered);
    } else {
        *m_result = -1;
    }
    QDialog::reject();
}

void AxisOptionsDialog::doPreviewClicked(bool)
{
    if (m_plot) {
        applyCurrentAxis();
        m_previewed = true;
        const int result = checkSettings();
        writeCaller(m_working);
        if (result > 0)
            m_plot->previewSettingsRebuild(result == 2);
    }
    if (QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

void AxisOptionsDialog::doSetDefaultsClicked(bool)
{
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
    loadCurrentAxis();
    fillAxisPages();
    if (QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

// ---- Limits page -------------------------------------------------------------

void AxisOptionsDialog::doAxisMaxAutoClicked(bool checked)
{
    if (m_filling)
        return;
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
    m_axis.limits.anchorAutomatic = false;
    ui->axisAnchorAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doAxisReverseDirectionClicked(bool checked)
{
    if (m_filling)
        return;
    m_axis.position.reverseDirection = checked;
}

void AxisOptionsDialog::doAxisScaleChanged(int index)
{
    if (m_filling || index < 0 || index == m_axis.position.scaleType)
        return;
    const QScopedValueRollback<bool> guard(m_filling, true);
    ABreakInfo &b = m_axis.breakInfo;
    const bool autoPostBreak = b.postBreakIntervalChoice == ABreakInfo::AutoScale;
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
        if (autoPostBreak) {
            b.postBreakMajorTickMode = ATics::AutomaticTicks;
            b.postBreakMinorTickMode = ATics::AutomaticTicks;
            b.postBreakMinorCount = 10;
            ui->axisBreakMinorTickEdit->setText(QString::number(10));
            ui->axisBreakMajorTickCombo->setCurrentIndex(0);
            ui->axisBreakMinorTickCombo->setCurrentIndex(0);
        }
    } else if (m_axis.isLogarithmic() && isLinearScaleType(index)) {
        m_axis.majorTics.tickMode = ATics::AutomaticTicks;
        m_axis.minorTics.tickMode = ATics::AutomaticTicks;
        ui->axisTicksMajorNumCombo->setCurrentIndex(0);
        ui->axisTicksMinorNumCombo->setCurrentIndex(0);
        ui->axisTicksMajorNumCombo->setEnabled(true);
        ui->axisTicksMinorNumCombo->setEnabled(true);
        ui->axisTicksMajorNumEdit->setReadOnly(false);
        ui->axisTicksMinorNumEdit->setReadOnly(false);
    }
    m_axis.position.scaleType = qint16(index);
    const bool breakTicksFixed = (autoPostBreak && m_axis.isLogarithmic()) || b.hasLogPostBreakScale();
    ui->axisBreakMajorTickCombo->setEnabled(!breakTicksFixed);
    ui->axisBreakMinorTickCombo->setEnabled(!breakTicksFixed);
    ui->axisBreakMajorTickEdit->setReadOnly(breakTicksFixed);
    ui->axisBreakMinorTickEdit->setReadOnly(breakTicksFixed);

    const int t = plotType();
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
}

void AxisOptionsDialog::doAxisLinkingActivated(int index)
{
    if (m_filling || !m_linkedSecond || index != ALink::CustomTicksAndLabels)
        return;
    AxisFormula formula(&m_link, m_tab == X2Tab, m_axis.isLinear(), this);
    if (formulaRunner())
        formulaRunner()(formula);
    else
        formula.exec();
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
    m_axis.majorTics.tickMode = index == 0 ? ATics::AutomaticTicks : index == 1 ? ATics::FixedCount
                                                                              : ATics::FixedInterval;
}

void AxisOptionsDialog::doBubbleLevelsValueEdited(const QString &text)
{
    if (m_filling)
        return;
    const QScopedValueRollback<bool> guard(m_filling, true);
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
