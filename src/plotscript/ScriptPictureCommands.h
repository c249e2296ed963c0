#pragma once

#include "calc/FormulaRun.h"
#include "core/ImageExportOptions.h"

#include <QByteArray>

class PlotWindow;
struct PlotScriptState;

// The picture commands of formula scripts: the front plot copied to the
// clipboard (#PICT, #METAFILE) and exported by the options of an
// exportpict (#PICT/OPT) or exportmeta (#METAFILE/OPT) statement.

// The picture type code (core/PictureFileExport.h) of an exportpict type
// value: bitmap BMP, gif and png PNG, jpeg JPEG, svg SVG, pdf PDF, any
// other TIFF.
int scriptPictureCode(int pictureType);

// The export settings the statement left in the state, from the defaults
// of screen scaling choice 3: its scale, its size (mode 1 the axes, mode 2
// the frame, else the plot's own, lengths in inches or centimetres as its
// units say) and minimal white space; for exportpict also grey for the
// raster formats, transparency for PNG and TIFF, the JPEG quality and the
// TIFF compression. code receives the picture type code (EMF for
// exportmeta).
ImageExportOptions scriptPictureOptions(const PlotScriptState &state, bool metafile, int &code);

// The plot drawn at the options' scale. With pictureBytes the picture's
// TIFF bytes go there and the clipboard is left alone; without, the
// clipboard takes the picture record and its enhanced metafile (and an
// image) through PlotClipboard::pictureMimeData. True when nothing was
// drawn or converted, or the picture is beyond the export bounds (its
// message shown with report, else a beep).
bool copyPlotPicture(PlotWindow &window, const ImageExportOptions &options, QByteArray *pictureBytes,
                     bool report = true);

// What the state's exportpict (metafile false) or exportmeta statement
// asks: with its file option the picture written to that file (its folder
// must exist, else message 96) under the suffix of its type; without, the
// copy above. True on failure.
bool exportScriptPicture(PlotWindow &window, bool metafile, QByteArray *pictureBytes, FormulaRunFlags flags);
