#pragma once

#include "core/ImageExportOptions.h"
#include "plot/LabelFormat.h"
#include "plot/PlotFrameGeometry.h"
#include "plot/PlotSettings.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <functional>

class Plot;

// The plot dialogs that the plot's commands run.
enum class PlotDialogKind {
    AxisOptions, ErrorBars, PlotOptions, VariableSettings, TextOptions, EquationFormat, ValueLabelFormat,
    PlotSize, PlotView, RulersAndGrids, SaveLayout,
    // The style tables and the picture settings of the plot window.
    ArrowHeads, ColorPalette, ImageExportSettings,
    // The text tool's "More Fonts..." and "More..." sizes.
    FontSelection, CustomFontSize,
    // The formula of a second axis's custom link (the request's page is
    // the axis, 2 Y2 or 3 X2; the answer's settings carry the link).
    AxisFormula
};

// The fields of the Set Plot Size dialog, in hundredths of an inch.
struct PlotSizeFields
{
    QPointF origin;
    QSizeF axisSize;
    QSizeF frameSize;
    int orientation = 0;
    bool changeOrigin = false;
    bool changeAxisSize = false;
    bool changeFrameSize = false;
};

// What a command asks of its dialog: the dialog, the page or variable it
// opens at, and for the number formats whether the values are dates.
struct PlotDialogRequest
{
    PlotDialogKind kind = PlotDialogKind::PlotOptions;
    int page = 0;
    int plotType = 0;
    bool dateFormat = false;
    // The plot whose command asks (Save Layout records its layout).
    Plot *plot = nullptr;
};

// The records the dialog edits, filled by the command from the plot
// before the dialog runs, and what the dialog reports besides accept: its
// change code, the text options' mask per label kind and mode, the reset
// of the layout defaults.
struct PlotDialogAnswer
{
    PlotSettings settings;
    LabelFormat format;
    PlotSizeFields sizes;
    int percent = 100;
    bool showRulers = false;
    bool showGrid = false;
    int changeCode = 0;
    QVector<int> textMasks;
    int textMode = 0;
    bool resetDefaults = false;
    // The style tables and picture settings: the arrowhead table with the
    // style it opens at, the 72 colours, the export settings.
    QVector<ArrowHeadSpec> arrowHeads;
    int arrowStyle = 0;
    QVector<QColor> palette;
    ImageExportOptions imageExport;
    // Save Layout: the layout recorded, or the type's built-in defaults.
    PlotFrameGeometry frameGeometry;
    // Font Selection: the family it opens at and, accepted, the one chosen.
    // Set Font Size leaves its size in the application's custom font size.
    QString fontFamily;
};

// The one seam every plot dialog command goes through. The dialogs are
// not there yet: the standard step says the command is not implemented
// and answers false, nothing changed; for the picture settings it accepts
// them as they are. Tests put a step of their own in place.
class PlotDialogPrompt
{
public:
    using Prompt = std::function<bool(const PlotDialogRequest &request, PlotDialogAnswer &answer)>;

    static bool run(const PlotDialogRequest &request, PlotDialogAnswer &answer);
    // The font family and custom font size dialogs of the foundation, run
    // for those two kinds; false for any other kind.
    static bool runFontDialog(const PlotDialogRequest &request, PlotDialogAnswer &answer);
    // An empty prompt brings the standard step back.
    static void setPrompt(Prompt prompt);
};
