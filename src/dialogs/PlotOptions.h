#pragma once

#include "plot/GeneralPlotOptions.h"
#include "plot/PlotSettings.h"

#include <QDialog>

class Plot;

// "Plot Options": the options that belong to a plot as a whole (line and
// marker thickness, missing-data breaks, columns, the Summary Column
// statistic, histogram bins, pie, polar, probability, step and dot
// options), on eight pages chosen from a list. The controls edit a working
// copy of the settings' general options; OK writes it back, Preview writes
// it and rebuilds the plot, Cancel after a Preview puts the options saved at
// construction back. Without a plot (the defaults of new plots) there is
// nothing to preview on.
//
// The result code the caller rebuilds by: -1 cancelled without a preview,
// 1 redraw, 2 the probability scale changed on a probability plot (fits
// recalculated), 3 the bin method changed on a histogram (rebuilt with
// mode 4 and fits recalculated).
class PlotOptions : public QDialog
{
    Q_OBJECT
public:
    struct Form;

    PlotOptions(PlotSettings *settings, int *result, Plot *plot, QWidget *parent = nullptr);
    ~PlotOptions() override;

    const GeneralPlotOptions &workingOptions() const { return options; }
    bool wasPreviewed() const { return previewed; }
    bool binMethodHasChanged() const { return binMethodChanged; }
    bool distributionHasChanged() const { return distributionChanged; }

    // Sets every control from the working options.
    void fillControls();
    // Reads every control into the working options, with their clamps, and
    // returns the result code.
    int collectOptions();

    // The rebuild a result code asks of a plot: code 3 mode 4 with fits
    // recalculated, code 2 fits recalculated, code 1 a plain rebuild.
    static void rebuildForCode(Plot *plot, int code);

public slots:
    void accept() override;
    void reject() override;
    void groupListChanged(int row);
    void groupListSelectionChanged();
    void doHorizStart(bool checked);
    void doVertStart(bool checked);
    void doHorizMiddle(bool checked);
    void doVertMiddle(bool checked);
    void doDotDrawDupsAsLine(bool checked);
    void dofixedNumberEditChanged(const QString &text);
    void doPreviewClicked(bool checked = false);
    void doSetDefaultsClicked(bool checked = false);

private:
    void firstFilling();
    void focusOk();

    Form *form = nullptr;
    Plot *plot = nullptr;
    PlotSettings *settings = nullptr;
    PlotSettings settingsCopy;
    // Named apart from QDialog::result(), which it would hide.
    int *resultCode = nullptr;
    bool hasPlot = false;
    bool previewed = false;
    bool binMethodChanged = false;
    bool distributionChanged = false;
    GeneralPlotOptions options;
    GeneralPlotOptions savedOptions;
};
