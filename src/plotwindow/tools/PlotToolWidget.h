#pragma once

#include <QPointer>
#include <QWidget>

class Plot;
class PlotAxisOptionsTool;
class PlotAxisSwapTool;
class PlotColorTool;
class PlotInteriorTool;
class PlotLineStyleTool;
class PlotPatternTool;
class PlotToolGroup;
class PlotVarMarkerFillTool;

// The plot's tool palette: the tool group at the top and below it the style
// tools that fit what is selected in the plot, each holding the selection's
// values. It talks to its plot only by signals and slots and reloads its
// tools whenever the plot's selection changes. Drawing and variable
// attributes go through the plot's undoable attribute operations; the
// plot-wide settings (interior, background, frame, axis switches and
// colours) are set directly, become the defaults of new plots and are not
// undoable.
class PlotToolWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlotToolWidget(Plot *plot, QWidget *parent = nullptr);
    ~PlotToolWidget() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    PlotToolGroup *toolGroup() const { return m_toolGroup; }
    PlotColorTool *drawingColorTool() const { return m_drawingColor; }
    PlotPatternTool *patternTool() const { return m_pattern; }
    PlotLineStyleTool *lineTool() const { return m_line; }
    PlotColorTool *plotColorTool() const { return m_plotColor; }
    PlotInteriorTool *interiorTool() const { return m_interior; }
    PlotColorTool *axisColorTool() const { return m_axisColor; }
    PlotAxisSwapTool *axisSwapTool() const { return m_axisSwap; }
    PlotAxisOptionsTool *axisOptionsTool() const { return m_axisOptions; }
    PlotColorTool *variableColorTool() const { return m_varColor; }
    PlotVarMarkerFillTool *variableMarkerTool() const { return m_varMarker; }
    PlotLineStyleTool *variableLineTool() const { return m_varLine; }
    // 0 X, 1 Y, 2 Y2, 3 X2, -1 none.
    int selectedAxis() const { return m_selectedAxis; }

public slots:
    void updateToolValues();
    void showInteriorChanged(bool value);
    void showBackgroundChanged(bool value);
    void showFrameChanged(bool value);
    void noAxisChanged(bool value);
    void swapXYChanged(bool value);
    void axisColorChanged(int value);
    void gridColorChanged(int value);
    void doVarLineColorChange(int value);
    void doVarFillColorChange(int value);
    void doVarLineStyleChange(int value);
    void doVarLineWidthChange(int value);
    void doVarFillPatChange(int value);
    void doVarMarkerIdChange(int value);
    void doVarMarkerSizeChange(int value);
    void doVarMarkerNumChange(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showDrawingTools(bool show);
    void hideContextTools();
    void loadDrawingTools();
    void loadDataAreaTools();
    void loadAxisTools(int selection);
    void loadVariableTools();

    QPointer<Plot> m_plot;
    PlotToolGroup *m_toolGroup = nullptr;
    PlotColorTool *m_drawingColor = nullptr;
    PlotPatternTool *m_pattern = nullptr;
    PlotLineStyleTool *m_line = nullptr;
    PlotColorTool *m_plotColor = nullptr;
    PlotInteriorTool *m_interior = nullptr;
    PlotColorTool *m_axisColor = nullptr;
    PlotAxisSwapTool *m_axisSwap = nullptr;
    PlotAxisOptionsTool *m_axisOptions = nullptr;
    PlotColorTool *m_varColor = nullptr;
    PlotVarMarkerFillTool *m_varMarker = nullptr;
    PlotLineStyleTool *m_varLine = nullptr;
    int m_selectedAxis = -1;
};
