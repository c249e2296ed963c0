/*
 * Shows the general plot options on eight pages and carries them between the controls and the
 * plot's settings. Stored values go to the widgets in fillControls; collectOptions reads them
 * back, limits them to their ranges and answers a code telling how far the plot must be rebuilt.
 * Preview writes the settings and asks the plot to rebuild while the dialog stays open, so three
 * copies matter: the options being edited, the options saved at opening, and a copy of the whole
 * settings. OK writes the edited options, and Cancel puts the saved ones back if a preview has
 * changed them.
 */
#include "dialogs/PlotOptions.h"

#include "core/DialogGeometry.h"
#include "core/NamedWidget.h"
#include "core/PlotTypeCodes.h"
#include "dialogs/StepPlotStyle.h"
#include "plot/Plot.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// A row of the group list is also the index of its page, so this count, the names below and the
// order in which setupUi adds the pages must change together.
constexpr int kPageCount = 8;
// The bits of the histogram word that the Histogram page owns; the others
// (the reference value's place, wider X limits, a script's size bit) are
// set elsewhere and must survive the dialog.
constexpr qint32 kBinPageBits = GeneralPlotOptions::FixedBinCount | GeneralPlotOptions::BinsByNumber
    | GeneralPlotOptions::BinsBySize | GeneralPlotOptions::BinSizeEntered;
// The subset whose change makes a histogram need the larger rebuild; collectOptions compares these
// two bits with the saved ones.
constexpr qint32 kBinMethodBits = GeneralPlotOptions::BinsByNumber | GeneralPlotOptions::BinsBySize;

const char *const kGroupNames[kPageCount] = {"General", "Bar", "Histogram", "Pie",
                                             "Polar", "Probability", "Step", "Dot"};
// The position in this list is the value stored in summaryDisplay: Mean is 0, Median 1. Reordering
// it would change what stored plots show.
const char *const kSummaryNames[] = {"Mean", "Median", "First",         "Last",      "Minimum",
                                     "Maximum", "Sum", "Count",         "RMS",       "Std Deviation",
                                     "Variance", "Std Error", "Skewness", "Kurtosis"};

// A whole number typed into an edit: text that is no number counts as 0;
// a number too long for the type still counts as very large, not as 0.
qint64 wholeNumber(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    if (ok)
        return v;
    // Reached when the conversion failed, either through overflow or because the text is no
    // number. Digits alone with an optional sign mean overflow; "12.5" does not match and becomes
    // 0.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    // Far outside the ranges used by the callers, so a line thickness of twenty nines ends at its
    // upper limit of 10000.
    if (digits.match(text).hasMatch())
        return text.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min() / 2
                                                 : std::numeric_limits<qint64>::max() / 2;
    return 0;
}

// Limits in 64 bits before narrowing. With the order reversed, 70000 would wrap to 4464 in 16 bits
// and pass as a valid thickness instead of becoming 10000. Both limits must themselves fit 16
// bits. Text that is no number becomes 0 and is then raised to the lower limit.
qint16 clamped(const QLineEdit *edit, int low, int high)
{
    return qint16(std::clamp<qint64>(wholeNumber(edit), low, high));
}

void showNumber(QLineEdit *edit, int value)
{
    edit->setText(QString::number(value));
}

// A pair of radio buttons over one field: a stored value outside the
// pair's codes checks neither, and then reading back keeps the field.
void fillPair(QButtonGroup *group, QRadioButton *one, QRadioButton *zero, int value)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // both are set. Otherwise refilling with a value outside the pair would leave the old choice
    // showing.
    group->setExclusive(false);
    one->setChecked(value == 1);
    zero->setChecked(value == 0);
    group->setExclusive(true);
}

// The buttons must come in the same order as in fillPair, the one for code 1 first. With neither
// checked the field is left alone.
void readPair(const QRadioButton *one, const QRadioButton *zero, qint16 &field)
{
    if (one->isChecked())
        field = 1;
    else if (zero->isChecked())
        field = 0;
}

} // namespace

// The dialog's widgets by their object names.
struct PlotOptions::Form
{
    QListWidget *plotGroupList = nullptr;
    QFrame *verticalLine = nullptr;
    QStackedWidget *controlStack = nullptr;
    QPushButton *defaultsButton = nullptr;
    QPushButton *previewButton = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    QCheckBox *missingDataCheck = nullptr;
    QLineEdit *lineThicknessEdit = nullptr;
    QLineEdit *markerThicknessEdit = nullptr;
    QLineEdit *defaultMarkerSizeEdit = nullptr;
    QLineEdit *errorBarLengthEdit = nullptr;

    QLineEdit *columnOffsetEdit = nullptr;
    QCheckBox *drawColumnFrameCheck = nullptr;
    QCheckBox *adjustLogBaselineCheck = nullptr;
    QCheckBox *blackColumnFrameCheck = nullptr;
    QComboBox *summaryCombo = nullptr;

    QButtonGroup *binMethodGroup = nullptr;
    QRadioButton *binSizeButton = nullptr;
    QRadioButton *numberOfBinsButton = nullptr;
    QButtonGroup *numberOfBinsGroup = nullptr;
    QRadioButton *autoNumberButton = nullptr;
    QRadioButton *fixedNumberButton = nullptr;
    QLineEdit *fixedNumberEdit = nullptr;

    QCheckBox *drawPieFrameCheck = nullptr;
    QCheckBox *showPieValuesCheck = nullptr;

    QButtonGroup *polarDataTypeGroup = nullptr;
    QRadioButton *rThetaButton = nullptr;
    QRadioButton *xyButton = nullptr;
    QButtonGroup *polarGridTypeGroup = nullptr;
    QRadioButton *circleGridButton = nullptr;
    QRadioButton *squareGridButton = nullptr;
    QLineEdit *referenceAngleEdit = nullptr;
    QButtonGroup *polarDirectionGroup = nullptr;
    QRadioButton *clockwiseButton = nullptr;
    QRadioButton *counterclockwiseButton = nullptr;

    QButtonGroup *probDistributionGroup = nullptr;
    QRadioButton *linearProbButton = nullptr;
    QRadioButton *normalProbButton = nullptr;

    StepPlotStyle *stepDisplayWidget = nullptr;
    QButtonGroup *stepTypeGroup = nullptr;
    QRadioButton *horizontalStepButton = nullptr;
    QRadioButton *verticalStepButton = nullptr;
    QRadioButton *horizMidStepButton = nullptr;
    QRadioButton *verticalMidStepButton = nullptr;

    QLineEdit *dotVarOffsetEdit = nullptr;
    QCheckBox *dotScatterOverlappingButton = nullptr;
    QCheckBox *dotScatterDuplicateButton = nullptr;
    QCheckBox *dotDrawDupesAsLineButton = nullptr;
    QCheckBox *dotShowMeanButton = nullptr;
    QCheckBox *dotShowMedianButton = nullptr;

    void setupUi(QDialog *dialog);

private:
    QWidget *page(const char *name, QFormLayout *&layout);
    QLineEdit *percentRow(QFormLayout *layout, const char *labelName, const char *text, const char *editName,
                          const char *percentName);
    QRadioButton *radio(QButtonGroup *group, const char *name, const char *text);
    QButtonGroup *group(QDialog *dialog, const char *name);
};

// Appends to the stack, so the order of the calls fixes the page numbers. The new page's layout is
// handed back through the reference, replacing the previous page's.
QWidget *PlotOptions::Form::page(const char *name, QFormLayout *&layout)
{
    auto *w = named(new QWidget, name);
    layout = new QFormLayout(w);
    controlStack->addWidget(w);
    return w;
}

// Without a name for the percent sign the row has just its edit, as for the marker size, the error
// bar length and the reference angle.
QLineEdit *PlotOptions::Form::percentRow(QFormLayout *layout, const char *labelName, const char *text,
                                         const char *editName, const char *percentName)
{
    auto *edit = named(new QLineEdit, editName);
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    if (percentName)
        row->addWidget(named(new QLabel(QStringLiteral("%")), percentName));
    layout->addRow(named(new QLabel(tr(text)), labelName), row);
    return edit;
}

// The group governs exclusivity but neither places nor owns the button; the caller has to add it
// to a layout, which gives it a parent.
QRadioButton *PlotOptions::Form::radio(QButtonGroup *g, const char *name, const char *text)
{
    auto *b = named(new QRadioButton(tr(text)), name);
    g->addButton(b);
    return b;
}

// Parented to the dialog, which deletes it. Separate groups let the two choices on the Histogram
// page, which share one parent widget, be made independently.
QButtonGroup *PlotOptions::Form::group(QDialog *dialog, const char *name)
{
    auto *g = named(new QButtonGroup(dialog), name);
    g->setExclusive(true);
    return g;
}

void PlotOptions::Form::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("PlotOptions"));
    dialog->setWindowTitle(tr("Plot Options"));
    dialog->resize(434, 297);

    auto *outer = new QVBoxLayout(dialog);
    auto *top = new QHBoxLayout;
    plotGroupList = named(new QListWidget, "plotGroupList");
    // One row for each page, in page order.
    for (const char *g : kGroupNames)
        plotGroupList->addItem(tr(g));
    plotGroupList->setMaximumWidth(110);
    verticalLine = named(new QFrame, "verticalLine");
    verticalLine->setFrameShape(QFrame::VLine);
    verticalLine->setFrameShadow(QFrame::Sunken);
    controlStack = named(new QStackedWidget, "controlStack");
    top->addWidget(plotGroupList);
    top->addWidget(verticalLine);
    top->addWidget(controlStack, 1);
    outer->addLayout(top, 1);

    QFormLayout *l = nullptr;
    // General
    page("generalStack", l);
    missingDataCheck = named(new QCheckBox(tr("Missing Data Breaks")), "missingDataCheck");
    l->addRow(missingDataCheck);
    lineThicknessEdit =
        percentRow(l, "lineThicknessLabel", "Line Thickness:", "lineThicknessEdit", "lineThickPercentLabel");
    markerThicknessEdit = percentRow(l, "markerThicknessLabel", "Marker Thickness:", "markerThicknessEdit",
                                     "markerThickPercentLabel");
    defaultMarkerSizeEdit = percentRow(l, "label_5", "Default Marker Size:", "defaultMarkerSizeEdit", nullptr);
    errorBarLengthEdit = percentRow(l, "label_6", "Error Bar Length:", "errorBarLengthEdit", nullptr);

    // Bar
    page("barStack", l);
    columnOffsetEdit =
        percentRow(l, "columnOffsetLabel", "Column Offset:", "columnOffsetEdit", "columnOffsetPercentLabel");
    drawColumnFrameCheck = named(new QCheckBox(tr("Draw Column Frame")), "drawColumnFrameCheck");
    adjustLogBaselineCheck = named(new QCheckBox(tr("Adjust Log Baseline")), "adjustLogBaselineCheck");
    blackColumnFrameCheck = named(new QCheckBox(tr("Black Column Frame")), "blackColumnFrameCheck");
    l->addRow(drawColumnFrameCheck);
    l->addRow(adjustLogBaselineCheck);
    l->addRow(blackColumnFrameCheck);
    l->addRow(named(new QLabel(tr("Summary Column Plot")), "summaryPlotLabel"));
    summaryCombo = named(new QComboBox, "summaryCombo");
    for (const char *s : kSummaryNames)
        summaryCombo->addItem(tr(s));
    l->addRow(named(new QLabel(tr("Display:")), "displayLabel"), summaryCombo);

    // Histogram
    page("histogramStack", l);
    l->addRow(named(new QLabel(tr("Create a Histogram by:")), "histogramMethodLabel"));
    binMethodGroup = group(dialog, "binMethodGroup");
    binSizeButton = radio(binMethodGroup, "binSizeButton", "Specifying the Bin Size");
    numberOfBinsButton = radio(binMethodGroup, "numberOfBinsButton", "Specifying the Number of Bins");
    l->addRow(binSizeButton);
    l->addRow(numberOfBinsButton);
    l->addRow(named(new QLabel(tr("Number of Bins:")), "numberOfBinsLabel"));
    numberOfBinsGroup = group(dialog, "numberOfBinsGroup");
    autoNumberButton = radio(numberOfBinsGroup, "autoNumberButton", "Auto");
    fixedNumberButton = radio(numberOfBinsGroup, "fixedNumberButton", "Fixed");
    fixedNumberEdit = named(new QLineEdit, "fixedNumberEdit");
    l->addRow(autoNumberButton);
    l->addRow(fixedNumberButton, fixedNumberEdit);

    // Pie
    page("pieStack", l);
    drawPieFrameCheck = named(new QCheckBox(tr("Draw Pie Frame")), "drawPieFrameCheck");
    showPieValuesCheck = named(new QCheckBox(tr("Display Pie Values")), "showPieValuesCheck");
    l->addRow(drawPieFrameCheck);
    l->addRow(showPieValuesCheck);

    // Polar
    page("polarStack", l);
    polarDataTypeGroup = group(dialog, "polarDataTypeGroup");
    rThetaButton = radio(polarDataTypeGroup, "rThetaButton", "Theta, R");
    xyButton = radio(polarDataTypeGroup, "xyButton", "X, Y");
    auto *dataRow = new QHBoxLayout;
    dataRow->addWidget(rThetaButton);
    dataRow->addWidget(xyButton);
    l->addRow(named(new QLabel(tr("Data Format:")), "polarDataFormatLabel"), dataRow);
    polarGridTypeGroup = group(dialog, "polarGridTypeGroup");
    circleGridButton = radio(polarGridTypeGroup, "circleGridButton", "Circle");
    squareGridButton = radio(polarGridTypeGroup, "squareGridButton", "Square");
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(circleGridButton);
    gridRow->addWidget(squareGridButton);
    l->addRow(named(new QLabel(tr("Grid Type:")), "gridTypeLabel"), gridRow);
    referenceAngleEdit = percentRow(l, "referenceAngleLabel", "Reference Angle:", "referenceAngleEdit", nullptr);
    polarDirectionGroup = group(dialog, "polarDirectionGroup");
    clockwiseButton = radio(polarDirectionGroup, "clockwiseButton", "Clockwise");
    counterclockwiseButton = radio(polarDirectionGroup, "counterclockwiseButton", "Counter-Clockwise");
    l->addRow(clockwiseButton);
    l->addRow(counterclockwiseButton);

    // Probability
    page("probStack", l);
    l->addRow(named(new QLabel(tr("Distribution:")), "probDistributionLabel"));
    probDistributionGroup = group(dialog, "probDistributionGroup");
    linearProbButton = radio(probDistributionGroup, "linearProbButton", "Linear");
    normalProbButton = radio(probDistributionGroup, "normalProbButton", "Normal");
    l->addRow(linearProbButton);
    l->addRow(normalProbButton);

    // Step
    {
        // Built by hand, as it needs a row of picture and buttons instead of a form. It is added
        // to the stack at this point to take index 6, matching Step in the group names.
        auto *w = named(new QWidget, "stepStack");
        auto *row = new QHBoxLayout(w);
        stepDisplayWidget = named(new StepPlotStyle, "stepDisplayWidget");
        stepDisplayWidget->setFixedSize(100, 100);
        auto *buttons = new QVBoxLayout;
        stepTypeGroup = group(dialog, "stepTypeGroup");
        horizontalStepButton = radio(stepTypeGroup, "horizontalStepButton", "Horizontal Start");
        verticalStepButton = radio(stepTypeGroup, "verticalStepButton", "Vertical Start");
        horizMidStepButton = radio(stepTypeGroup, "horizMidStepButton", "Horizontal Midpoint");
        verticalMidStepButton = radio(stepTypeGroup, "verticalMidStepButton", "Vertical Midpoint");
        for (QRadioButton *b : {horizontalStepButton, verticalStepButton, horizMidStepButton, verticalMidStepButton})
            buttons->addWidget(b);
        buttons->addStretch(1);
        row->addWidget(stepDisplayWidget, 0, Qt::AlignTop);
        row->addLayout(buttons);
        controlStack->addWidget(w);
    }

    // Dot
    page("dotStack", l);
    dotVarOffsetEdit =
        percentRow(l, "dotVarOffsetlabel", "Variable Offset:", "dotVarOffsetEdit", "dotVarOffPercentLabel");
    dotScatterOverlappingButton =
        named(new QCheckBox(tr("Scatter Overlapping Points")), "dotScatterOverlappingButton");
    dotScatterDuplicateButton = named(new QCheckBox(tr("Scatter Duplicate Points")), "dotScatterDuplicateButton");
    dotDrawDupesAsLineButton = named(new QCheckBox(tr("Draw Duplicates as a Line")), "dotDrawDupesAsLineButton");
    dotShowMeanButton = named(new QCheckBox(tr("Show Variable Mean")), "dotShowMeanButton");
    dotShowMedianButton = named(new QCheckBox(tr("Show Variable Median")), "dotShowMedianButton");
    for (QCheckBox *b : {dotScatterOverlappingButton, dotScatterDuplicateButton, dotDrawDupesAsLineButton,
                         dotShowMeanButton, dotShowMedianButton})
        l->addRow(b);

    auto *bottom = new QHBoxLayout;
    defaultsButton = named(new QPushButton(tr("Defaults")), "defaultsButton");
    previewButton = named(new QPushButton(tr("Preview")), "previewButton");
    // Push buttons in a dialog react to Enter when focused unless this is switched off; with it
    // off, Enter does not start a preview.
    previewButton->setAutoDefault(false);
    buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal),
                      "buttonBox");
    bottom->addWidget(defaultsButton);
    bottom->addWidget(previewButton);
    bottom->addStretch(1);
    bottom->addWidget(buttonBox);
    outer->addLayout(bottom);
    controlStack->setCurrentIndex(0);

    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    // Tab order in page order, chained pair by pair. It comes last because setTabOrder needs both
    // widgets in the same window, which holds once the pages are in the stack and the stack is in
    // the dialog's layout. A new control has to be entered here at its place.
    QWidget *order[] = {plotGroupList, missingDataCheck, lineThicknessEdit, markerThicknessEdit,
                        defaultMarkerSizeEdit, errorBarLengthEdit, columnOffsetEdit, drawColumnFrameCheck,
                        adjustLogBaselineCheck, blackColumnFrameCheck, summaryCombo, binSizeButton,
                        numberOfBinsButton, autoNumberButton, fixedNumberButton, fixedNumberEdit,
                        drawPieFrameCheck, showPieValuesCheck, rThetaButton, xyButton, circleGridButton,
                        squareGridButton, referenceAngleEdit, clockwiseButton, counterclockwiseButton,
                        linearProbButton, normalProbButton, horizontalStepButton, verticalStepButton,
                        horizMidStepButton, verticalMidStepButton, dotVarOffsetEdit,
                        dotScatterOverlappingButton, dotScatterDuplicateButton, dotDrawDupesAsLineButton,
                        dotShowMeanButton, dotShowMedianButton, defaultsButton};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---------------------------------------------------------------------------

PlotOptions::PlotOptions(PlotSettings *settings, int *result, Plot *plot, QWidget *parent)
    : QDialog(parent), form(new Form), plot(plot), settings(settings), settingsCopy(*settings), resultCode(result),
      hasPlot(plot != nullptr)
{
    // Two copies from the same source: one is changed by the controls, the other stays as it was
    // for Cancel and for finding out what changed. They must be set before firstFilling, which
    // shows the first one. The settings pointer must not be null, while the plot and the result
    // may be.
    options = settings->generalOptions;
    savedOptions = options;
    form->setupUi(this);
    DialogGeometry::restore(this);
    firstFilling();
}

PlotOptions::~PlotOptions()
{
    // The widgets and button groups belong to the dialog and are deleted by Qt; only the struct of
    // pointers is freed here.
    delete form;
}

void PlotOptions::firstFilling()
{
    form->controlStack->setCurrentIndex(0);
    form->plotGroupList->setCurrentRow(0);
    // Filled before the connections are made, so loading the values runs none of the slots. For
    // that reason fillControls sets the step picture and the enabled state of the duplicates box
    // itself.
    fillControls();

    connect(form->plotGroupList, &QListWidget::currentRowChanged, this, &PlotOptions::groupListChanged);
    connect(form->plotGroupList, &QListWidget::itemSelectionChanged, this, &PlotOptions::groupListSelectionChanged);
    connect(form->fixedNumberEdit, &QLineEdit::textEdited, this, &PlotOptions::dofixedNumberEditChanged);
    // Uses clicked, which setChecked does not emit, so refilling the controls from the defaults
    // does not run this slot.
    connect(form->dotDrawDupesAsLineButton, &QCheckBox::clicked, this, &PlotOptions::doDotDrawDupsAsLine);
    connect(form->horizontalStepButton, &QRadioButton::toggled, this, &PlotOptions::doHorizStart);
    connect(form->verticalStepButton, &QRadioButton::toggled, this, &PlotOptions::doVertStart);
    connect(form->horizMidStepButton, &QRadioButton::toggled, this, &PlotOptions::doHorizMiddle);
    connect(form->verticalMidStepButton, &QRadioButton::toggled, this, &PlotOptions::doVertMiddle);
    connect(form->previewButton, &QPushButton::clicked, this, &PlotOptions::doPreviewClicked);
    connect(form->defaultsButton, &QPushButton::clicked, this, &PlotOptions::doSetDefaultsClicked);

    // Without a plot there is nothing to rebuild; doPreviewClicked tests the same flag.
    form->previewButton->setEnabled(hasPlot);

    // Starts on the page that belongs to the plot's type, with the focus in that page's main
    // number edit. Types not listed stay on General, and pages without a number edit leave the
    // focus unset. A histogram, for example, opens on row 2 with the bin count focused.
    int row = 0;
    QWidget *focus = form->lineThicknessEdit;
    switch (settings->plotType) {
    case PlotType::StackColumn:
    case PlotType::Column:
    case PlotType::HorizontalBar:
    case PlotType::StackBar:
    case PlotType::DoubleYColumn:
    case PlotType::DoubleYBar:
    case PlotType::SummaryColumn:
    case PlotType::FloatingColumn:
    case PlotType::FloatingBar:
        row = 1;
        focus = form->columnOffsetEdit;
        break;
    case PlotType::Histogram:
        row = 2;
        focus = form->fixedNumberEdit;
        break;
    case PlotType::Pie:
        row = 3;
        focus = nullptr;
        break;
    case PlotType::Polar:
        row = 4;
        focus = form->referenceAngleEdit;
        break;
    case PlotType::Probability:
    case PlotType::XYProbability:
        row = 5;
        focus = nullptr;
        break;
    case PlotType::Step:
        row = 6;
        focus = nullptr;
        break;
    case PlotType::Dot:
        row = 7;
        focus = form->dotVarOffsetEdit;
        break;
    default:
        break;
    }
    if (focus)
        focus->setFocus();
    form->plotGroupList->setCurrentRow(row);
    // Row 0 was already current: no signal showed the page.
    groupListChanged(row);
}

void PlotOptions::fillControls()
{
    Form &f = *form;
    const GeneralPlotOptions &o = options;
    f.missingDataCheck->setChecked(o.breakLinesAtMissingData);
    showNumber(f.lineThicknessEdit, o.lineThickness);
    showNumber(f.markerThicknessEdit, o.markerThickness);
    showNumber(f.defaultMarkerSizeEdit, o.defaultMarkerSize);
    showNumber(f.errorBarLengthEdit, o.errorBarLength);

    showNumber(f.columnOffsetEdit, o.columnOffset);
    f.drawColumnFrameCheck->setChecked(o.drawColumnFrame);
    f.adjustLogBaselineCheck->setChecked(o.adjustLogBaseline);
    f.blackColumnFrameCheck->setChecked(o.blackColumnFrame);
    // A stored value without an entry shows as no selection, and collectOptions then keeps it.
    f.summaryCombo->setCurrentIndex(o.summaryDisplay >= 0 && o.summaryDisplay < f.summaryCombo->count()
                                        ? o.summaryDisplay
                                        : -1);

    // The two method bits are independent in the word, so both buttons may have to be off. That
    // needs exclusivity lifted, as in fillPair.
    f.binMethodGroup->setExclusive(false);
    f.binSizeButton->setChecked(o.optionWord & GeneralPlotOptions::BinsBySize);
    f.numberOfBinsButton->setChecked(o.optionWord & GeneralPlotOptions::BinsByNumber);
    f.binMethodGroup->setExclusive(true);
    // Exactly one of these two is true, so the exclusive group can stay as it is: checking the
    // right one unchecks the other.
    f.autoNumberButton->setChecked(!(o.optionWord & GeneralPlotOptions::FixedBinCount));
    f.fixedNumberButton->setChecked(o.optionWord & GeneralPlotOptions::FixedBinCount);
    showNumber(f.fixedNumberEdit, o.numberOfBins);

    f.drawPieFrameCheck->setChecked(o.drawPieFrame);
    f.showPieValuesCheck->setChecked(o.showPieValues);

    fillPair(f.polarDataTypeGroup, f.rThetaButton, f.xyButton, o.polarDataType);
    fillPair(f.polarGridTypeGroup, f.circleGridButton, f.squareGridButton, o.polarGridType);
    showNumber(f.referenceAngleEdit, o.polarReferenceAngle);
    fillPair(f.polarDirectionGroup, f.clockwiseButton, f.counterclockwiseButton, o.polarDirection);

    // Normal is code 1 and Linear code 0, although Linear comes first on the page; the reading
    // side passes them in the same order.
    fillPair(f.probDistributionGroup, f.normalProbButton, f.linearProbButton, o.probabilityScale);

    QRadioButton *steps[] = {f.horizontalStepButton, f.verticalStepButton, f.horizMidStepButton,
                             f.verticalMidStepButton};
    // A step type outside 0 to 3 checks no button and draws style 0. Unlike the pairs above, it is
    // not kept: collectOptions reads no checked button as 0.
    f.stepTypeGroup->setExclusive(false);
    int shown = 0;
    for (int i = 0; i < 4; ++i) {
        steps[i]->setChecked(o.stepType == i);
        if (o.stepType == i)
            shown = i;
    }
    f.stepTypeGroup->setExclusive(true);
    f.stepDisplayWidget->setStepStyle(shown);

    showNumber(f.dotVarOffsetEdit, o.dotVariableOffset);
    f.dotScatterOverlappingButton->setChecked(o.dotScatterOverlapping);
    f.dotScatterDuplicateButton->setChecked(o.dotScatterDuplicates);
    f.dotDrawDupesAsLineButton->setChecked(o.dotDuplicatesAsLine);
    f.dotShowMeanButton->setChecked(o.dotShowMean);
    f.dotShowMedianButton->setChecked(o.dotShowMedian);
    // Scattering duplicates and drawing them as a line are offered as alternatives, so the first
    // is greyed out while the second is on. Its tick stays and is still collected.
    f.dotScatterDuplicateButton->setEnabled(!o.dotDuplicatesAsLine);
}

// Brings the controls into the options and answers the rebuild code: 1 for an ordinary change, 2
// for a changed distribution on a probability plot, 3 for a changed bin method on a histogram.
// Runs on OK, on each preview, and on Cancel after a preview. The edits themselves are not
// rewritten, so a number out of range stays visible as typed while its limited value is stored.
int PlotOptions::collectOptions()
{
    Form &f = *form;
    GeneralPlotOptions &o = options;
    o.breakLinesAtMissingData = f.missingDataCheck->isChecked();
    o.lineThickness = clamped(f.lineThicknessEdit, 1, 10000);
    o.markerThickness = clamped(f.markerThicknessEdit, 1, 10000);
    o.defaultMarkerSize = clamped(f.defaultMarkerSizeEdit, 0, 127);
    // The cap length is kept in 16 bits.
    o.errorBarLength = clamped(f.errorBarLengthEdit, 0, std::numeric_limits<qint16>::max());

    o.columnOffset = clamped(f.columnOffsetEdit, 0, 100);
    o.drawColumnFrame = f.drawColumnFrameCheck->isChecked();
    o.adjustLogBaseline = f.adjustLogBaselineCheck->isChecked();
    o.blackColumnFrame = f.blackColumnFrameCheck->isChecked();
    // No selection has index -1, which would be stored as a value; the old one is kept instead.
    if (f.summaryCombo->currentIndex() >= 0)
        o.summaryDisplay = qint16(f.summaryCombo->currentIndex());

    // Collected apart from the stored word so that the page's bits can be replaced in one step.
    qint32 bins = 0;
    if (f.binSizeButton->isChecked())
        bins |= GeneralPlotOptions::BinsBySize;
    if (f.numberOfBinsButton->isChecked())
        bins |= GeneralPlotOptions::BinsByNumber;
    if (f.fixedNumberButton->isChecked())
        bins |= GeneralPlotOptions::FixedBinCount;
    // Clears the page's own bits and adds the new ones, leaving the rest of the word alone.
    // BinSizeEntered is among the cleared bits and is set again further down when bins go by size.
    o.optionWord = (o.optionWord & ~kBinPageBits) | bins;
    o.numberOfBins = clamped(f.fixedNumberEdit, 1, GeneralPlotOptions::MaxBins);

    o.drawPieFrame = f.drawPieFrameCheck->isChecked();
    o.showPieValues = f.showPieValuesCheck->isChecked();

    readPair(f.rThetaButton, f.xyButton, o.polarDataType);
    readPair(f.circleGridButton, f.squareGridButton, o.polarGridType);
    // The remainder keeps the sign, so the angle lies between -359 and 359: 725 becomes 5 and -90
    // stays -90. A number above a million is first cut to 1000000 and so ends at 280.
    o.polarReferenceAngle = qint16(std::clamp<qint64>(wholeNumber(f.referenceAngleEdit), -1000000, 1000000) % 360);
    readPair(f.clockwiseButton, f.counterclockwiseButton, o.polarDirection);

    readPair(f.normalProbButton, f.linearProbButton, o.probabilityScale);

    // Codes 0 to 3 in the order of the buttons, matching the styles the four step slots pass to
    // the picture.
    o.stepType = f.verticalStepButton->isChecked()      ? 1
                 : f.horizMidStepButton->isChecked()    ? 2
                 : f.verticalMidStepButton->isChecked() ? 3
                                                        : 0;

    o.dotVariableOffset = clamped(f.dotVarOffsetEdit, 0, 100);
    o.dotScatterOverlapping = f.dotScatterOverlappingButton->isChecked();
    o.dotScatterDuplicates = f.dotScatterDuplicateButton->isChecked();
    o.dotDuplicatesAsLine = f.dotDrawDupesAsLineButton->isChecked();
    o.dotShowMean = f.dotShowMeanButton->isChecked();
    o.dotShowMedian = f.dotShowMedianButton->isChecked();

    // Both flags are set here and not cleared again. If Normal is previewed on a plot opened as
    // Linear and Linear is then chosen back, the scale equals the saved one, but the plot was
    // rebuilt in between and the answer must still be 2.
    if ((o.optionWord & kBinMethodBits) != (savedOptions.optionWord & kBinMethodBits))
        binMethodChanged = true;
    if (o.probabilityScale != savedOptions.probabilityScale)
        distributionChanged = true;

    // The flags count only for the plot types they concern; changing the bin method while a pie is
    // open still answers 1. No type meets both conditions, so the order of the two tests does not
    // matter.
    const int type = settings->plotType;
    int code = 1;
    if (distributionChanged && (type == PlotType::Probability || type == PlotType::XYProbability))
        code = 2;
    if (binMethodChanged && type == PlotType::Histogram) {
        code = 3;
        // A rebuild after a previewed change starts again from the X axis
        // the dialog opened with.
        if (hasPlot && previewed)
            settings->axes.xAxis = settingsCopy.axes.xAxis;
    }
    // Done after the comparison above, which looks at the method bits alone and is not affected by
    // it.
    if (o.optionWord & GeneralPlotOptions::BinsBySize)
        setFlagBits(o.optionWord, GeneralPlotOptions::BinSizeEntered);
    return code;
}

// Turns the code into the plot's rebuild signal: codes 2 and 3 also ask for the fits to be
// recalculated, and code 3 passes 4 as the first argument where the others pass 0. A null plot
// does nothing.
void PlotOptions::rebuildForCode(Plot *plot, int code)
{
    if (!plot)
        return;
    const PlotRebuildFlags fits =
        code == 2 || code == 3 ? PlotRebuildFlags(PlotRebuildFlag::RecalcFits) : PlotRebuildFlags();
    emit plot->rebuildThePlot(code == 3 ? 4 : 0, fits, 0);
}

void PlotOptions::accept()
{
    // Collected before the settings are written, since it fills the options and works out the code
    // against the saved ones. The result pointer may be null, and the caller then gets no code.
    const int code = collectOptions();
    if (resultCode)
        *resultCode = code;
    settings->generalOptions = options;
    DialogGeometry::save(this);
    QDialog::accept();
}

void PlotOptions::reject()
{
    // After a preview the plot shows changed options, so the caller gets a real rebuild code and
    // the settings get the saved options back. Collecting here serves the code, and on a histogram
    // whose method changed it also resets the X axis; the collected options are dropped. Without a
    // preview the general options were never written, and -1 reports that nothing is to be done.
    if (previewed) {
        const int code = collectOptions();
        if (resultCode)
            *resultCode = code;
        settings->generalOptions = savedOptions;
    } else if (resultCode) {
        *resultCode = -1;
    }
    QDialog::reject();
}

void PlotOptions::groupListChanged(int row)
{
    // A list without a current row reports -1, which shows page 0. The upper limit keeps the index
    // within the stack.
    row = std::clamp(row, 0, kPageCount - 1);
    if (form->controlStack->currentIndex() != row)
        form->controlStack->setCurrentIndex(row);
}

void PlotOptions::groupListSelectionChanged()
{
    QListWidget *list = form->plotGroupList;
    // The list can lose its selection while a row is still current; selecting that row again keeps
    // the highlight on the page shown. This raises the signal once more, but the selection is then
    // no longer empty and the slot does nothing.
    if (list->selectedItems().isEmpty() && list->currentItem())
        list->currentItem()->setSelected(true);
}

void PlotOptions::doHorizStart(bool checked)
{
    // Switching between two buttons reports both the one going off and the one coming on. Acting
    // on the latter alone keeps the picture from depending on the order of the two signals.
    if (checked)
        form->stepDisplayWidget->setStepStyle(0);
}

void PlotOptions::doVertStart(bool checked)
{
    if (checked)
        form->stepDisplayWidget->setStepStyle(1);
}

void PlotOptions::doHorizMiddle(bool checked)
{
    if (checked)
        form->stepDisplayWidget->setStepStyle(2);
}

void PlotOptions::doVertMiddle(bool checked)
{
    if (checked)
        form->stepDisplayWidget->setStepStyle(3);
}

void PlotOptions::doDotDrawDupsAsLine(bool checked)
{
    // Kept in the options at once, though collectOptions reads the box again; the line below keeps
    // the duplicates box in step with it, as fillControls does when loading.
    options.dotDuplicatesAsLine = checked;
    form->dotScatterDuplicateButton->setEnabled(!checked);
}

void PlotOptions::dofixedNumberEditChanged(const QString &text)
{
    // Deleting the number is no choice of a method, so the buttons stay as they are. An edit left
    // empty is collected as 0 and raised to 1.
    if (text.isEmpty())
        return;
    // Typing a count selects both "by number" and "Fixed". An exclusive group will not uncheck its
    // checked button, so it is the calls with true that move each choice and turn the other button
    // off.
    form->binSizeButton->setChecked(false);
    form->numberOfBinsButton->setChecked(true);
    form->autoNumberButton->setChecked(false);
    form->fixedNumberButton->setChecked(true);
}

void PlotOptions::doPreviewClicked(bool)
{
    if (!hasPlot)
        return;
    // Set before collecting, so that this preview already starts a histogram from the opening X
    // axis if its bin method changed. It also makes Cancel restore the saved options from now on.
    previewed = true;
    const int code = collectOptions();
    // Written before the signal is emitted, so whatever reads the settings during the rebuild
    // finds the new options.
    settings->generalOptions = options;
    rebuildForCode(plot, code);
    focusOk();
}

void PlotOptions::doSetDefaultsClicked(bool)
{
    // The defaults come from a fresh settings record of no particular plot type, so they do not
    // depend on the plot being edited. They go into the edited options and the controls only: the
    // settings change on OK or Preview, and Cancel still returns to the options saved at opening.
    PlotSettings fresh(PlotType::None);
    fresh.resetToDefaults();
    options = fresh.generalOptions;
    fillControls();
    focusOk();
}

void PlotOptions::focusOk()
{
    // The button box answers null for a button it does not have, hence the test. After Preview and
    // Defaults the focus lands here, so Enter accepts the dialog.
    if (QPushButton *ok = form->buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}
