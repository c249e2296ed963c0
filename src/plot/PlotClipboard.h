#pragma once

#include "plot/PlotPictureRendering.h"

#include <QByteArray>
#include <QPicture>

#include <functional>

class Plot;
class QMimeData;

// The formats a picture of a plot is offered in, by platform: the Windows
// offer (the picture record and metafile bytes below a size limit, and an
// image), the PDF/TIFF offer (the picture record, TIFF and PDF bytes) and
// the plain offer (the picture record and an image). This platform makes
// the plain one.
enum class PictureOffer { Windows, PdfTiff, Plain };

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

    // The picture formats of the offer for a picture recorded at the
    // resolution.
    static void addPictureFormats(QMimeData &data, const QPicture &picture, double resolution, PictureOffer offer);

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
