#pragma once

#include "core/TextImportFormat.h"
#include "plot/PlotDataSelection.h"
#include "plotscript/PlotScriptRecord.h"
#include "plotscript/ScriptAxisOptions.h"
#include "plotscript/ScriptFitOptions.h"
#include "plotscript/ScriptVariableOptions.h"

#include <QString>
#include <QtGlobal>

#include <array>

// The bits of PlotScriptState::pictureFlags.
namespace ScriptPictureFlag {
enum : qint32 {
    FileNamed = 1 << 0,
    PostPict = 1 << 1,
    HighResolution = 1 << 2,   // "hires" and "hires_pict"
    MinWhitespace = 1 << 3,
    Grayscale = 1 << 4,
    Cmyk = 1 << 5,
    AutoWidth = 1 << 6,
    AutoHeight = 1 << 7,
    Centimetres = 1 << 8,      // clear: inches
    Transparent = 1 << 9
};
} // namespace ScriptPictureFlag

// The bits of PlotScriptState::windowFlags.
namespace ScriptWindowFlag {
enum : qint32 {
    SaveOrFileNamed = 1 << 0,  // close_options: save first; save_window: a file is named
    PlotWindows = 1 << 1,
    DataWindows = 1 << 2
};
} // namespace ScriptWindowFlag

// The bits of PlotScriptState::bubbleFlags.
namespace ScriptBubbleFlag {
enum : qint32 {
    ScaleGiven = 1 << 0,
    MaxSizeGiven = 1 << 1
};
} // namespace ScriptBubbleFlag

// The bits of PlotScriptState::histogramFlags.
namespace ScriptHistogramFlag {
enum : qint32 {
    FixedBinCount = 1 << 0,
    BinsByCount = 1 << 1,
    BinsBySize = 1 << 2,
    ReferenceAtMiddle = 1 << 3,
    ReferenceAtEdge = 1 << 4,
    ExpandLimits = 1 << 5,
    ReferenceValueGiven = 1 << 6,
    BinsAddedGiven = 1 << 7,
    BinsSubtractedGiven = 1 << 8,
    FixedBinSize = 1 << 9
};
} // namespace ScriptHistogramFlag

// The bits of PlotScriptState::variableFlags.
namespace ScriptVariableFlag {
enum : qint32 {
    FitColourLinked = 1 << 0,
    FitColourNotLinked = 1 << 1,
    DropColourLinked = 1 << 2,
    DropColourNotLinked = 1 << 3,
    ResetVariableSettings = 1 << 5   // every variable back to its defaults first
};
} // namespace ScriptVariableFlag

// The one interpreter state of the plot-script language, living for the
// whole run of the program. Every statement is loaded with
// loadPlotScriptState, parsed on its own, and its actions write here: the
// arguments of a command statement, and for a script statement the record
// with its groups and the options that style the plots built from it.
//
// The statement arguments (path, load position, window number and flags)
// are cleared by each load; the picture options by the exportpict and
// exportmeta statements; the script part (record, group, options, bubble
// and histogram block) by the next script statement, and the options also
// by resetScriptOptions after a run.
struct PlotScriptState
{
    static constexpr int AxisCount = 4;       // X, Y, Y2, X2, in this order
    static constexpr int VariableCount = 99;  // entry n - 1 for plotted variable n
    enum AxisRecord { XAxis, YAxis, Y2Axis, X2Axis };

    // Everything at its start values: the import format at the defaults
    // of a new record, scale 100 %, TIFF compression 3 (LZW), the record at
    // its defaults, the axis records reset, the rest zero.
    PlotScriptState();

    // The four axis records reset; variableFlags 0; the variable and fit
    // records zeroed; the bubble and histogram given bits cleared, bin
    // count 20, bin size 1 and the other bin values 0.
    void resetScriptOptions();

    // The working copy of the application's text import format, which
    // loaddata changes.
    TextImportFormat importFormat;

    // Statement arguments.
    QString argumentPath;
    qint32 loadRow = 0;
    qint32 loadColumn = 0;
    qint32 pictureScale = 100;   // percent; 100 is 72 dpi
    qint32 sizeMode = 0;         // 0 same as the plot, 1 fix the axes, 2 fix the frame
    double xSize = 0;
    double ySize = 0;
    qint32 pictureType = 0;      // a picture format token value
    qint32 pictureFlags = 0;     // ScriptPictureFlag
    qint32 jpegQuality = 0;      // 0 superb to 4 low
    qint32 tiffCompression = 3;  // 0 none, 1 PackBits, 2 ZIP, 3 LZW
    QString pictureFile;
    qint32 windowNumber = 0;
    qint32 windowFlags = 0;      // ScriptWindowFlag

    // Bubble and histogram options; values apply with their given bits.
    qint32 bubbleScale = 0;      // 1 by area, 0 by diameter
    qint32 maxBubbleSize = 0;    // 3 to 300
    qint32 bubbleFlags = 0;      // ScriptBubbleFlag
    qint32 histogramFlags = 0;   // ScriptHistogramFlag
    qint16 binCount = 20;
    double binSize = 1.0;
    double binReferenceValue = 0;
    qint16 binsAdded = 0;
    qint16 binsSubtracted = 0;

    PlotScriptRecord scriptRecord;
    // The group between begin_group and end_group.
    PlotDataSelection groupSelection;
    std::array<ScriptAxisOptions, AxisCount> axisOptions;
    qint32 variableFlags = 0;    // ScriptVariableFlag
    std::array<ScriptVariableOptions, VariableCount> variableOptions{};
    std::array<ScriptFitOptions, VariableCount> fitOptions{};
};

// The state, for the formula-script commands and the plot script run.
PlotScriptState &plotScriptState();

// Prepares one statement: copies the application's current text import
// format whole, empties argumentPath, sets the load position, the window
// number and the window flags to 0, remembers errorPosition and sets it
// to -1, and points the lexer at the start of the text. Nothing else of
// the state changes. errorPosition must outlive the parse; loading a new
// text ends any parse in progress.
void loadPlotScriptState(const QString &text, int &errorPosition);

// Stores the number of characters the lexer has consumed in the error
// position of the last load, for an action that fails at the text.
void setPlotScriptError();
