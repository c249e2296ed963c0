#pragma once

#include "plot/PictureOffer.h"
#include "plot/PlotPictureRendering.h"

#include <QByteArray>
#include <QPicture>

#include <functional>

class Plot;
class PictureMimeData;
class QMimeData;

// Copy, cut and paste of a plot's items, or of the whole plot as a
// picture, through the system clipboard. Every paste and cut is one undo
// step of the plot's recorder.
//
// A copy of the selection offers the plot-objects stream and the picture
// formats of the selection at 72 dots per inch; a copy with nothing
// selected runs the picture settings (the application's record for copies,
// AppRecord<ImageExportOptions>, which keeps what is accepted) and offers
// the whole plot as a picture at their scale, without the stream.
//
// Paste takes the first of these that the clipboard holds: the objects
// stream, table cells, the picture record, an image, text (as a table).
class PlotClipboard
{
public:
    static constexpr int WindowsPictureLimit = 20000000;

    // The offer made; a test puts another in place, and resetPictureOffer
    // brings the platform's back, with the Windows limit.
    static PictureOffer pictureOffer();
    static void setPictureOffer(PictureOffer offer);
    static void resetPictureOffer();
    // Picture records of this size or more are not offered on Windows.
    static void setPictureSizeLimit(int bytes);
    // Enhanced-metafile bytes of a picture at a resolution: empty until a
    // converter is installed (an empty function removes it).
    using MetafileConverter = std::function<QByteArray(const QPicture &picture, double resolution)>;
    static void setMetafileConverter(MetafileConverter converter);

    // Clipboard data with the picture formats of the offer for a picture
    // recorded at the resolution; they are made when they are asked for.
    static PictureMimeData *pictureMimeData(const QPicture &picture, double resolution, PictureOffer offer);

    // What a copy puts on the clipboard; null for nothing (nothing to
    // write, the settings cancelled, an empty picture).
    static QMimeData *copyMimeData(Plot &plot, const LayoutBackgroundPainter &background = LayoutBackgroundPainter());
    // False when something was put on the clipboard.
    static bool copy(Plot &plot, const LayoutBackgroundPainter &background = LayoutBackgroundPainter());
    // A copy of the selection, then its deletion; nothing without one.
    static void cut(Plot &plot, const LayoutBackgroundPainter &background = LayoutBackgroundPainter());
    // 0 when something was pasted, else nonzero.
    static int paste(Plot &plot);
    static int pasteMimeData(Plot &plot, const QMimeData &data);
};
