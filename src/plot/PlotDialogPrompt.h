#pragma once

#include "core/ImageExportOptions.h"
#include "objects/LayoutGeometry.h"
#include "plot/LabelFormat.h"
#include "plot/PlotFrameGeometry.h"
#include "plot/PlotLabel.h"
#include "plot/PlotSettings.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <functional>

class Plot;
class ZPTable;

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
    AxisFormula,
    // The editors of the items the mouse places and double-clicks: a
    // label's text ("Edit String", or "Edit Group Attributes"), a line's
    // own arrowhead (a table of one), a table's cells, a layout item's
    // size ("Plot Size").
    EditLabel, LineArrowHead, EditTable, LayoutItemSize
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
    // Edit Table: the table edited, written only on OK; the caller's.
    ZPTable *table = nullptr;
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
    // Edit Label: the label whose text, alignment, rotation and erase flag
    // the editor edits; one label's text and styles, or (singleLabel
    // false) the look of a group through it; its colour well disabled
    // where the colour follows a variable.
    PlotLabel label;
    bool singleLabel = true;
    bool colourEditable = true;
    // Plot Size: a layout item's place and size.
    LayoutGeometry layoutGeometry;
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
