#pragma once

#include "app/core/CascadePlacement.h"
#include "app/core/WindowBase.h"
#include "fit/GeneralFitTable.h"
#include "plot/Plot.h"
#include "plot/PlotSettings.h"

#include <QPoint>

// The plot document window as far as the window register, the window
// limits and the close rules need it: ids, the live count, the plot it
// shows, and closing with its save question.
class PlotWindow : public WindowBase
{
    Q_OBJECT
public:
    static constexpr int MaxLive = 50;

    PlotWindow(const PlotSettings &settings, const GeneralFitTable &fits, int plotType,
               QWidget *parent = nullptr);
    // A new window whose plot is a copy of source's.
    PlotWindow(const PlotWindow &source, QWidget *parent);
    ~PlotWindow() override;

    // Whether another plot window may be made while extra more are allowed.
    static bool canCreate(int extra);

    Plot *plot() const { return m_plot; }
    int plotType() const { return m_plot->settings.plotType; }
    const PlotSettings &settings() const { return m_plot->settings; }
    const GeneralFitTable &generalFits() const { return m_plot->generalFits; }

    // The plot's current-plot flag: set on the plot of the latest plot command.
    bool isCurrentPlot() const { return m_plot->isCurrentPlot(); }
    void setCurrentPlot(bool on) { m_plot->setCurrentPlot(on); }

    // Whether the window is an embedded item of another program.
    bool isOleItem() const;

    void updateGalleryShortcut();
    void auto_refresh(int a, int b, int c);

    bool okToClose() override;

    static void resetPlacement();

public slots:
    bool closeWindow(ZPWinSaveOptions option = WinSaveOption::AskWhenModified) override;
    bool doClose(bool withoutSaving = false) override;
    bool doSave() override;
    bool doSaveAs() override;
    // Asks for a new name when newName is empty.
    void doRename(QString newName = QString()) override;
    void adjustWindowPosition(bool restart = false) override;
    void receiveWindowPositionMove() override;

    // The plot menu commands. Each forwards to its plot operation; until
    // the plot has that operation it says the command is not implemented.
    // (PlotWindowCommands.cpp)
    void doAxisOptions();
    void doPlotOptions();
    void doVariableSettings();
    void doTextOptions();
    void doEditValueLabelFormat();
    void doEditEqnLabelFormat();
    void doSavePlotLayout();
    void doPlotSizeDialog();
    void doPlotViewDialog();
    void doRulerGridDialog();
    void doTogglePlotTools();
    // 0 left, 1 right, 2 top, 3 bottom, 4 vertical centre, 5 horizontal centre.
    void doAlignObjects(int how);
    void doShiftLevelUp();
    void doShiftToFront();
    void doShiftLevelDown();
    void doShiftToBack();
    void doGroupSelection();
    void doUnGroupSelection();
    void doEditSelectedObject();
    void doEditColorPalette();
    void doEditArrowHeads();
    void doCurveFit(int code);
    void doFitOptions();
    void doGeneralFitMenu();
    void doExportAllFits();
    void doSetDisplayLegend(bool on);
    void doSetDisplayTitle(bool on);
    void doSetDisplayEqn(bool on);
    void doSetErrorBars();
    void doSetAddValues(bool on);
    void doSetOverlayMarkers(bool on);
    void doExtractData();
    void doUpdatePlotNow();
    virtual void doDuplicateSelection();
    // The embedding commands: no embedding server exists here, so a window
    // is never an embedded item and these do nothing.
    void doCopyOleObject();
    void doOleObjectSettings();

protected:
    // The layout window: an id from the plot-window counter, not counted
    // among the live plot windows.
    PlotWindow(QWidget *parent, int kind);

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:
    qint32 plotWindowId = 0;
    // Plot windows alive, the layout window not counted.
    static int liveCount;

private:
    void setPlot(Plot *plot);

    static qint32 s_lastId;
    static CascadePlacement s_cascade;

    Plot *m_plot = nullptr;   // child of the window
};
