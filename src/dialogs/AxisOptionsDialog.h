#pragma once

#include "plot/ALink.h"
#include "plot/Axis.h"
#include "plot/PlotSettings.h"

#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QVector>

#include <functional>

class Plot;
class QLineEdit;

namespace Ui {
class AxisOptions;
}

// "Axis Options": the four axes of one set of plot settings. Every control
// edits a working copy (the shown axis through a working axis and, on a
// linked X2 or Y2 tab, a working link); OK and Preview check the copy and
// write it into the caller's settings, Cancel after a Preview writes the
// settings the dialog began with back. The result cell gets -1 (nothing to
// do, or a check failed), 1 (rebuild) or 2 (rebuild and recalculate the
// fits: a scale changed, or X limits changed while the fits reach to the
// axis limits; once 2, later checks stay 2). Without a plot it edits the
// settings for new plots and has no Preview.
class AxisOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // Runs the formula dialog of a custom link; tests put a runner of their
    // own in place of exec() (an empty one brings exec() back).
    using FormulaRunner = std::function<int(QDialog &dialog)>;
    static void setFormulaRunner(FormulaRunner runner);

    AxisOptionsDialog(PlotSettings *settings, int *result, int tab, Plot *plot, QWidget *parent = nullptr);
    ~AxisOptionsDialog() override;

    const PlotSettings &workingSettings() const { return m_working; }
    const Axis &workingAxis() const { return m_axis; }
    const ALink &workingLink() const { return m_link; }
    int currentTab() const { return m_tab; }

public slots:
    void accept() override;
    void reject() override;

    void doTabBarChanged(int tab);
    void doGroupListRowChanged(int row);
    void doGroupListSelectionChanged();
    void doPreviewClicked(bool checked);
    void doSetDefaultsClicked(bool checked);

    // Limits, scale and link.
    void doAxisScaleChanged(int index);
    void doAxisLinkingChanged(int index);
    void doAxisLinkingActivated(int index);
    void doAxisMaxAutoClicked(bool checked);
    void doAxisMinAutoClicked(bool checked);
    void doAxisAnchorAutoClicked(bool checked);
    void doAxisReverseDirectionClicked(bool checked);
    void doAxisMaxEdited(const QString &text);
    void doAxisMinEdited(const QString &text);
    void doAxisAnchorEdited(const QString &text);
    // Histogram bins.
    void doHistRefValueMiddle(bool checked);
    void doHistRefValueEdge(bool checked);
    void doHistExpandYes(bool checked);
    void doHistExpandNo(bool checked);
    void doHistBinsAddMaxEdited(const QString &text);
    void doHistBinsSubMinEdited(const QString &text);
    // Bubble sizes.
    void doBubbleMaxValueEdited(const QString &text);
    void doBubbleAnchorValueEdited(const QString &text);
    void doBubbleMinValueEdited(const QString &text);
    void doBubbleLevelsValueEdited(const QString &text);
    void doBubbleLevelsComboChanged(int index);
    void doBubbleScaleComboChanged(int index);
    // Position.
    void doPositionAtBaseClicked(bool checked);
    void doPositionAtPercentClicked(bool checked);
    void doPositionAtValueClicked(bool checked);
    void doAxisPositionPercentEdited(const QString &text);
    void doAxisPositionValueEdited(const QString &text);
    void doNoAxisClicked(bool checked);
    void doSwapXYClicked(bool checked);
    // Breaks.
    void doAxisShowBreakClicked(bool checked);
    void doAxisBreakOmitFromEdited(const QString &text);
    void doAxisBreakOmitToEdited(const QString &text);
    void doAxisBreakPositionEdited(const QString &text);
    void doAxisBreakGapWidthEdited(const QString &text);
    void doAxisBreakCapLengthEdited(const QString &text);
    void doAxisBreakGapStyleChanged(int index);
    void doAxisBreakPostIntervalChanged(int index);
    void doAxisBreakMajorTickChanged(int index);
    void doAxisBreakMinorTickChanged(int index);
    void doAxisBreakMajorNumEdited(const QString &text);
    void doAxisBreakMinorNumEdited(const QString &text);
    // Ticks and grids.
    void doMajorTicDisplayChanged(int index);
    void doMajorGridDisplayChanged(int index);
    void doMajorTicNumberCombo(int index);
    void doMajorTicNumberEdited(const QString &text);
    void doMinorTicDisplayChanged(int index);
    void doMinorGridDisplayChanged(int index);
    void doMinorTicNumberCombo(int index);
    void doMinorTicNumberEdited(const QString &text);
    // Tick labels.
    void doLabelsNumberPlacementChanged(int index);
    void doLabelsNumberPlacementEdited(const QString &text);
    void doLabelsNumberFormatChanged(int index);
    void doLabelsNumberDigitsChanged(int index);
    void doLabelsNumberNotationChanged(int index);
    void doLabelsNumberShowTrailingClicked(bool checked);
    void doLabelsNumberShowThousandsClicked(bool checked);
    void doLabelsNumberShowPrefixClicked(bool checked);
    void doLabelsNumberShowSuffixClicked(bool checked);
    void doLabelsNumberPrefixEdited(const QString &text);
    void doLabelsNumberSuffixEdited(const QString &text);
    void doLabelsDateShortYearClicked(bool checked);
    void doDateFormatChanged(int index);
    void doDateDigitsChanged(int index);
    // Colours of the axis.
    void axisColorChanged(int color);
    void majorTickColorChanged(int color);
    void minorTickColorChanged(int color);
    void majorGridColorChanged(int color);
    void minorGridColorChanged(int color);
    void linkTickColorsClicked(bool checked);
    void linkGridColorsClicked(bool checked);
    // The All tab.
    void interiorColorChanged(int color);
    void backgroundColorChanged(int color);
    void transparentInteriorClicked(bool checked);
    void transparentBackgroundClicked(bool checked);
    void tickThicknessChanged(int index);
    void gridThicknessChanged(int index);
    void axisThicknessChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int plotType() const { return m_working.plotType; }
    bool normalProbabilityAxis() const;
    bool probabilityTypeOnNormalScale() const;
    Axis &settingsAxis(PlotSettings &s, int tab) const;

    void initControls();
    void connectControls();
    void showAxisItems();
    void showAllItems();
    void showItems(int firstText, int count, int &rowLeft, int rowShown);
    void loadCurrentAxis();
    void fillAxisPages();
    void fillBasicLimits();
    void fillHistogramBins();
    void fillBubbleSizes();
    void readBasicLimits();
    void readHistogramBins();
    void readBubbleSizes();
    void updateAnchorAutoCheck();
    // Position, breaks, ticks and grids.
    void updatePositionTexts();
    void fillPosition();
    void readPosition();
    LabelFormat positionFormat(bool value) const;
    bool breakAvailable() const;
    bool bubbleSizeAxis() const;
    QString omitText(double v) const;
    double readOmitValue(const QLineEdit *edit) const;
    bool breakTicksLocked() const;
    void switchBreakOn();
    void updateBreakLocks();
    void fillBreaks();
    void readBreaks();
    void fillTicks();
    void readTicks();
    void updateTickControls();
    bool circleGrid() const;
    // Labels, colours and the All tab.
    void fillLabels();
    void updateDigitsChoice(int formatIndex);
    void fillDatePrecisionChoices(int dateCode);
    void fillTimeFormatChoices();
    void updateLabelControls();
    void fillColors();
    void updateColorControls();
    bool axisControlsLocked() const;
    void fillAllPage();
    void applyTickLengths();
    void applyCurrentAxis();
    int checkSettings();
    // The working settings into the caller's, keeping the caller's stored
    // axis points and second swap flag.
    void writeCaller(const PlotSettings &from);
    QString valueText(double v) const;
    double readValue(const QLineEdit *edit) const;
    QString levelText() const;

    Ui::AxisOptions *ui;
    PlotSettings *m_caller;
    Plot *m_plot;
    PlotSettings m_initial;
    PlotSettings m_working;
    Axis m_axis;
    ALink m_link;
    int *m_result;
    int m_axisRow = 0;
    int m_allRow = 0;
    int m_tab = 0;
    int m_labelKinds[4] = {0, 0, 0, 0};   // by tab X, Y, X2, Y2
    int m_labelKind = 0;
    QVector<QColor> m_palette;
    bool m_hasPlot = false;
    bool m_previewed = false;
    bool m_basicPage = true;
    bool m_histPage = false;
    bool m_bubblePage = false;
    bool m_linkedSecond = false;
    bool m_axisMode = true;
    bool m_filling = false;
    bool m_fitsFlag = false;

    static QByteArray s_geometry;
};
