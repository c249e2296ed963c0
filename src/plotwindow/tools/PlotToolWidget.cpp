/*
 * Builds a plot's tool palette and keeps its controls in step with the plot's selection. The
 * constructor creates the tools once, stacks them in a single column and connects them; afterwards
 * they are shown, hidden and refilled, not rebuilt. A selection change enters at updateToolValues,
 * which reads a bit mask from the plot and passes control to the loaders for drawing items, data
 * area, axis or variable. Edits run the other way, from a tool's signal straight to the plot or
 * through a slot here that adds the selected axis or an attribute code. That axis is shared state,
 * set while loading and read by the axis slots.
 */
#include "plotwindow/tools/PlotToolWidget.h"

#include "core/AppServices.h"
#include "core/PlotTypeCodes.h"
#include "plot/Plot.h"
#include "plot/PlotTools.h"
#include "plotwindow/pickers/PlotColorTool.h"
#include "plotwindow/pickers/PlotInteriorTool.h"
#include "plotwindow/pickers/PlotLineStyleTool.h"
#include "plotwindow/pickers/PlotPatternTool.h"
#include "plotwindow/pickers/PlotVarMarkerFillTool.h"
#include "plotwindow/tools/PlotAxisOptionsTool.h"
#include "plotwindow/tools/PlotAxisSwapTool.h"
#include "plotwindow/tools/PlotToolGroup.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// MenuStrings of the pop-up titles.
constexpr int ForegroundColorText = 257;
constexpr int BackgroundColorText = 258;
constexpr int PenPatternText = 259;
constexpr int FillPatternText = 260;
constexpr int AxisColorText = 266;
constexpr int GridColorText = 268;
constexpr int InteriorColorText = 269;
constexpr int LineColorText = 271;
constexpr int FillColorText = 272;

// The selection kinds of Plot::selectionToolContext.
namespace Selection {
// These are bits, so one selection can carry several kinds: 40 is the data area (8) together with
// the X axis (32).
constexpr int Ordinary = 2;
constexpr int Variable = 4;
constexpr int DataArea = 8;
constexpr int YAxis = 16;
constexpr int XAxis = 32;
constexpr int Y2Axis = 64;
constexpr int X2Axis = 128;
// Ordinary is left out on purpose, because updateToolValues tests it first and this mask decides
// in the remaining branch whether the drawing tools must give way.
constexpr int AnyContext = Variable | DataArea | YAxis | XAxis | Y2Axis | X2Axis;
} // namespace Selection

// The codes of a plotted variable's attributes (Plot::applyAttributeToSelection).
namespace VariableCode {
// The same codes serve for reading in loadVariableTools and for writing in the doVar slots, so a
// changed value affects both directions.
constexpr int FillPattern = 1;
constexpr int LineWidth = 2;
constexpr int LineColor = 3;
constexpr int FillColor = 4;
constexpr int MarkerSize = 5;
constexpr int LineStyle = 6;
constexpr int Marker = 7;
constexpr int MarkerCount = 10;
} // namespace VariableCode

} // namespace

// The plot may be null: the palette is then still built from default attributes, but nothing is
// connected to a plot and the slots below do nothing.
PlotToolWidget::PlotToolWidget(Plot *plot, QWidget *parent)
    : QWidget(parent), m_plot(plot)
{
    // This is the address of the plot's own palette, not a copy, and all four colour tools are
    // given the same one.
    const QVector<QColor> *colors = plot ? &plot->colorPalette : nullptr;
    const ObjectAttributes drawing = plot ? plot->drawingAttributes : ObjectAttributes();

    m_toolGroup = new PlotToolGroup(plot);
    m_drawingColor = new PlotColorTool(colors, appMenuText(ForegroundColorText), appMenuText(BackgroundColorText));
    m_drawingColor->setColorValues(drawing.foreColor, true, drawing.backColor, true);
    m_pattern = new PlotPatternTool;
    m_pattern->setPatterns(drawing.penPattern, drawing.fillPattern);
    m_pattern->setLabelTexts(appMenuText(PenPatternText), appMenuText(FillPatternText));
    m_line = new PlotLineStyleTool;
    m_line->setLineValues(drawing.lineStyle, drawing.lineWidth);
    m_plotColor = new PlotColorTool(colors, appMenuText(InteriorColorText), appMenuText(BackgroundColorText));
    // The -1 values here and for the axis and variable tools are placeholders; the load methods
    // replace them before showing these tools.
    m_plotColor->setColorValues(-1, true, -1, true);
    m_interior = new PlotInteriorTool;
    m_interior->setChecks(true, true, true);
    m_axisColor = new PlotColorTool(colors, appMenuText(AxisColorText), appMenuText(GridColorText));
    m_axisColor->setColorValues(-1, true, -1, true);
    m_axisSwap = new PlotAxisSwapTool;
    m_axisSwap->setSwapValues(false, false);
    m_axisOptions = new PlotAxisOptionsTool(plot);
    m_axisOptions->setAxis(0);
    m_varColor = new PlotColorTool(colors, appMenuText(LineColorText), appMenuText(FillColorText));
    m_varColor->setColorValues(-1, true, -1, true);
    m_varMarker = new PlotVarMarkerFillTool;
    m_varLine = new PlotLineStyleTool;
    m_varLine->setPlainWidths(true);
    m_varLine->setLineValues(-1, -1);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // The tools were created without a parent. Adding them to this widget's layout makes them its
    // children, so Qt deletes them with the palette and the members can stay raw pointers. The
    // list also fixes the order from top to bottom.
    for (QWidget *w : std::initializer_list<QWidget *>{m_toolGroup, m_drawingColor, m_pattern, m_line, m_plotColor,
                                                        m_interior, m_axisColor, m_axisSwap, m_axisOptions, m_varColor,
                                                        m_varMarker, m_varLine})
        layout->addWidget(w);
    // The stretch takes up spare height, so the visible tools stay together at the top when others
    // are hidden.
    layout->addStretch();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    // Drawing tools need nothing added to their values, so their signals go directly to the plot.
    if (plot) {
        connect(m_toolGroup, &PlotToolGroup::currentToolChanged, plot, &Plot::receiveCurrentToolChanged);
        connect(m_toolGroup, &PlotToolGroup::alignToolSelected, plot, &Plot::receiveAlignToolSelection);
        connect(m_toolGroup, &PlotToolGroup::arrowToolSelected, plot, &Plot::receiveArrowToolSelection);
        connect(m_drawingColor, &PlotColorTool::color1Changed, plot, &Plot::receiveAttribForeColor);
        connect(m_drawingColor, &PlotColorTool::color2Changed, plot, &Plot::receiveAttribBackColor);
        connect(m_pattern, &PlotPatternTool::pattern1Changed, plot, &Plot::receiveAttribPenPattern);
        connect(m_pattern, &PlotPatternTool::pattern2Changed, plot, &Plot::receiveAttribFillPattern);
        connect(m_line, &PlotLineStyleTool::lineStyleChanged, plot, &Plot::receiveAttribLineStyle);
        connect(m_line, &PlotLineStyleTool::lineWidthChanged, plot, &Plot::receiveAttribLineWidth);
    }

    // An explicit hide is needed: Qt would otherwise show these children together with the palette
    // before anything is selected.
    for (QWidget *w : std::initializer_list<QWidget *>{m_plotColor, m_interior, m_axisColor, m_axisSwap, m_axisOptions})
        w->hide();
    if (plot) {
        connect(m_plotColor, &PlotColorTool::color1Changed, plot, &Plot::receivePlotInteriorColor);
        connect(m_plotColor, &PlotColorTool::color2Changed, plot, &Plot::receivePlotBackgroundColor);
    }
    // These pass through slots of this class because some need the selected axis and the interior
    // and background switches may have to be set back.
    connect(m_interior, &PlotInteriorTool::showInteriorChanged, this, &PlotToolWidget::showInteriorChanged);
    connect(m_interior, &PlotInteriorTool::showBackgroundChanged, this, &PlotToolWidget::showBackgroundChanged);
    connect(m_interior, &PlotInteriorTool::showFrameChanged, this, &PlotToolWidget::showFrameChanged);
    connect(m_axisColor, &PlotColorTool::color1Changed, this, &PlotToolWidget::axisColorChanged);
    connect(m_axisColor, &PlotColorTool::color2Changed, this, &PlotToolWidget::gridColorChanged);
    connect(m_axisSwap, &PlotAxisSwapTool::swapXYChanged, this, &PlotToolWidget::swapXYChanged);
    connect(m_axisSwap, &PlotAxisSwapTool::noAxisChanged, this, &PlotToolWidget::noAxisChanged);

    for (QWidget *w : std::initializer_list<QWidget *>{m_varColor, m_varMarker, m_varLine})
        w->hide();
    // A variable tool's signal carries just a value; each slot adds the attribute code that tells
    // the plot what the value means.
    connect(m_varColor, &PlotColorTool::color1Changed, this, &PlotToolWidget::doVarLineColorChange);
    connect(m_varColor, &PlotColorTool::color2Changed, this, &PlotToolWidget::doVarFillColorChange);
    connect(m_varMarker, &PlotVarMarkerFillTool::patternChanged, this, &PlotToolWidget::doVarFillPatChange);
    connect(m_varMarker, &PlotVarMarkerFillTool::markerChanged, this, &PlotToolWidget::doVarMarkerIdChange);
    connect(m_varMarker, &PlotVarMarkerFillTool::markerSizeChanged, this, &PlotToolWidget::doVarMarkerSizeChange);
    connect(m_varMarker, &PlotVarMarkerFillTool::markerNumChanged, this, &PlotToolWidget::doVarMarkerNumChange);
    connect(m_varLine, &PlotLineStyleTool::lineStyleChanged, this, &PlotToolWidget::doVarLineStyleChange);
    connect(m_varLine, &PlotLineStyleTool::lineWidthChanged, this, &PlotToolWidget::doVarLineWidthChange);

    if (plot)
        connect(plot, &Plot::selectionChanged, this, &PlotToolWidget::updateToolValues);
    // Done after the connections, so that a tool change signalled from here would already reach
    // the plot.
    m_toolGroup->setCurrentTool(PlotTool::Select);
}

PlotToolWidget::~PlotToolWidget() = default;

// With a layout installed, QWidget answers from the layout, which skips hidden tools, so the hint
// changes with the tools on show.
QSize PlotToolWidget::sizeHint() const
{
    return QWidget::sizeHint();
}

QSize PlotToolWidget::minimumSizeHint() const
{
    return QWidget::minimumSizeHint();
}

void PlotToolWidget::showDrawingTools(bool show)
{
    m_drawingColor->setVisible(show);
    m_pattern->setVisible(show);
    m_line->setVisible(show);
}

// Changes visibility alone. The tools keep their old values, which is why a loader sets the values
// again whenever it shows them.
void PlotToolWidget::hideContextTools()
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_plotColor, m_interior, m_axisColor, m_axisSwap,
                                                        m_axisOptions, m_varColor, m_varMarker, m_varLine})
        w->hide();
}

// Runs on every selectionChanged of the plot. It hides the context tools in both branches and lets
// the loaders show again what fits, so no tool of the previous selection is left over.
void PlotToolWidget::updateToolValues()
{
    if (!m_plot)
        return;
    const int selection = m_plot->selectionToolContext();
    // Cleared first, so that an axis from an earlier selection does not remain when the new one
    // has none; loadAxisTools sets it again.
    m_selectedAxis = -1;
    // Ordinary wins over every other bit: a mask of 2 | 8 shows the drawing tools and no data area
    // tools.
    if (selection & Selection::Ordinary) {
        loadDrawingTools();
        showDrawingTools(true);
        hideContextTools();
    } else {
        // One item of no kind the palette edits leaves the drawing tools as
        // they were.
        if (selection & Selection::AnyContext)
            showDrawingTools(false);
        hideContextTools();
        // Separate tests rather than an else chain, since the bits can combine; a mask of 40 loads
        // both the data area and the axis tools.
        if (selection & Selection::DataArea)
            loadDataAreaTools();
        if (selection & (Selection::YAxis | Selection::XAxis | Selection::Y2Axis | Selection::X2Axis))
            loadAxisTools(selection);
        if (selection & Selection::Variable)
            loadVariableTools();
    }
    update();
}

// Starts from the plot's drawing attributes and overrides them one by one with those of the
// selection. If the plot's line width is 2, an answer of 5 shows 5, while an answer of -1 leaves
// 2.
void PlotToolWidget::loadDrawingTools()
{
    const ObjectAttributes &current = m_plot->drawingAttributes;
    int fore = current.foreColor, back = current.backColor, pen = current.penPattern, fill = current.fillPattern;
    int style = current.lineStyle, width = current.lineWidth;
    if (m_plot->hasSelectedItems(1)) {
        // A negative answer (several items, a label) keeps the plot's own.
        auto take = [this](int attribute, int &value) {
            const int v = m_plot->selectionDrawingAttribute(attribute);
            if (v >= 0)
                value = v;
        };
        take(DrawingAttribute::ForeColor, fore);
        take(DrawingAttribute::BackColor, back);
        take(DrawingAttribute::PenPattern, pen);
        take(DrawingAttribute::FillPattern, fill);
        take(DrawingAttribute::LineStyle, style);
        take(DrawingAttribute::LineWidth, width);
    }
    m_drawingColor->setColorValues(fore, true, back, true);
    m_pattern->setPatterns(pen, fill);
    m_line->setLineValues(style, width);
    m_drawingColor->update();
    m_pattern->update();
    m_line->update();
}

// A colour of -1 stands for none, so it both goes to the colour tool and sets the matching switch
// of the interior tool.
void PlotToolWidget::loadDataAreaTools()
{
    const GeneralPlotOptions &g = m_plot->settings.generalOptions;
    m_plotColor->setColor1(g.interiorColor, true);
    m_plotColor->setColor2(g.backgroundColor, true);
    m_interior->setNoInterior(g.interiorColor == -1);
    m_interior->setNoBackground(g.backgroundColor == -1);
    // The option says whether to draw the frame and the tool wants the opposite, hence the
    // negation. The second argument is true for pie plots alone.
    m_interior->setNoFrame(!g.drawPieFrame, m_plot->settings.plotType == PlotType::Pie);
    m_plotColor->show();
    m_interior->show();
}

// Edits one axis at a time. With several axis bits set the first in the order Y, X, Y2, X2 wins,
// so 16 | 32 gives Y. The last branch takes X2 without a test, so the caller must make sure that
// at least one axis bit is set.
void PlotToolWidget::loadAxisTools(int selection)
{
    if (selection & Selection::YAxis)
        m_selectedAxis = Axis::YIndex;
    else if (selection & Selection::XAxis)
        m_selectedAxis = Axis::XIndex;
    else if (selection & Selection::Y2Axis)
        m_selectedAxis = Axis::Y2Index;
    else
        m_selectedAxis = Axis::X2Index;
    const Axis *axis = m_plot->settings.axes.axisById(m_selectedAxis);
    m_axisColor->setColorValues(axis->position.axisColor, true, axis->position.majorGridColor, true);
    m_axisColor->show();
    // The swap state belongs to the whole plot, the no-axis state to the selected axis.
    m_axisSwap->setSwapValues(m_plot->settings.axes.axesSwapped, axis->isNoAxis());
    m_axisSwap->show();
    m_axisOptions->show();
    m_axisOptions->setAxis(m_selectedAxis);
}

void PlotToolWidget::loadVariableTools()
{
    // The position in this array, not the code, indexes v below: v[4] is the marker and v[7] the
    // fill pattern, whose code is 1. Reordering it means changing the three setter calls too.
    const int codes[8] = {VariableCode::LineColor, VariableCode::FillColor, VariableCode::LineStyle,
                          VariableCode::LineWidth, VariableCode::Marker, VariableCode::MarkerSize,
                          VariableCode::MarkerCount, VariableCode::FillPattern};
    int v[8];
    // With Alt held the palette shows the first variable, whatever is
    // selected.
    const bool firstVariable = Plot::isAltKeyHeld() && !m_plot->settings.variables.isEmpty();
    for (int i = 0; i < 8; ++i)
        v[i] = firstVariable ? m_plot->settings.variables.at(0).attribute(codes[i])
                             : m_plot->selectionDrawingAttribute(codes[i]);
    m_varColor->setColorValues(v[0], true, v[1], true);
    m_varColor->show();
    m_varMarker->setMarkerValues(v[4], v[5], v[6], v[7]);
    m_varMarker->show();
    m_varLine->setLineValues(v[2], v[3]);
    m_varLine->show();
}

// The meaning is inverted on the way: true asks the plot to stop showing the interior. False is
// not passed on; the switch is put back instead.
void PlotToolWidget::showInteriorChanged(bool value)
{
    if (!m_plot)
        return;
    if (value) {
        m_plot->receiveShowInteriorChanged(false);
    } else {
        // The interior comes back by choosing its colour.
        m_interior->setNoInterior(true);
    }
}

// Works like showInteriorChanged: true removes the background, false just sets the switch again.
void PlotToolWidget::showBackgroundChanged(bool value)
{
    if (!m_plot)
        return;
    if (value)
        m_plot->receiveShowBackgroundChanged(false);
    else
        m_interior->setNoBackground(true);
}

// Unlike the interior and background, both values are passed on unchanged.
void PlotToolWidget::showFrameChanged(bool value)
{
    if (m_plot)
        m_plot->receiveShowFrameChanged(value);
}

// Here the value comes before the axis, while the two colour calls below take the axis first. Bool
// and int convert silently, so the compiler would not report swapped arguments.
void PlotToolWidget::noAxisChanged(bool value)
{
    if (m_plot)
        m_plot->receiveNoAxisChanged(value, m_selectedAxis);
}

// No axis is passed, because swapping concerns the plot as a whole.
void PlotToolWidget::swapXYChanged(bool value)
{
    if (m_plot)
        m_plot->receiveSwapXYChanged(value);
}

void PlotToolWidget::axisColorChanged(int value)
{
    if (m_plot)
        m_plot->receiveAxisColorChanged(m_selectedAxis, value);
}

void PlotToolWidget::gridColorChanged(int value)
{
    if (m_plot)
        m_plot->receiveGridColorChanged(m_selectedAxis, value);
}

// This and the following doVar slots differ only in the code they send; the plot itself decides
// which selected items receive the value.
void PlotToolWidget::doVarLineColorChange(int value)
{
    if (m_plot)
        m_plot->applyAttributeToSelection(VariableCode::LineColor, value);
}

void PlotToolWidget::doVarFillColorChange(int value)
{
    if (m_plot)
        m_plot->applyAttributeToSelection(VariableCode::FillColor, value);
}

void PlotToolWidget::doVarLineStyleChange(int value)
{
    if (m_plot)
        m_plot->applyAttributeToSelection(VariableCode::LineStyle, value);
}

void PlotToolWidget::doVarLineWidthChange(int value)
{
    if (m_plot)
        m_plot->applyAttributeToSelection(VariableCode::LineWidth, value);
}

void PlotToolWidget::doVarFillPatChange(int value)
{
    if (m_plot)
        m_plot->applyAttributeToSelection(VariableCode::FillPattern, value);
}

void PlotToolWidget::doVarMarkerIdChange(int value)
{
    if (m_plot)
        m_plot->applyAttributeToSelection(VariableCode::Marker, value);
}

void PlotToolWidget::doVarMarkerSizeChange(int value)
{
    if (m_plot)
        m_plot->applyAttributeToSelection(VariableCode::MarkerSize, value);
}

void PlotToolWidget::doVarMarkerNumChange(int value)
{
    if (m_plot)
        m_plot->applyAttributeToSelection(VariableCode::MarkerCount, value);
}

// Clears the background and draws a black frame. A one-pixel outline covers one column more than
// the rectangle's width, so width() - 1 puts the right edge on the last visible column: column 49
// for a width of 50.
void PlotToolWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.eraseRect(rect());
    painter.setPen(QPen(Qt::black, 1));
    // The bottom edge falls outside: the palette runs on below.
    painter.drawRect(QRect(0, 0, width() - 1, height()));
}
