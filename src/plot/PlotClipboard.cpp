#include "plot/PlotClipboard.h"

#include "core/AppRecord.h"
#include "core/ImageExportOptions.h"
#include "core/PictureConversion.h"
#include "core/StreamFormatInfo.h"
#include "core/TextHelpers.h"
#include "objects/TableClipboard.h"
#include "objects/TableText.h"
#include "objects/ZPTable.h"
#include "plot/PictureMimeData.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plot/PlotObjectsStream.h"
#include "plot/PlotUndoStep.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <memory>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

// Undo texts (MiscStrings).
constexpr int kCutText = 505;
constexpr int kPasteText = 506;
constexpr int kPasteTableText = 507;
constexpr int kPasteImageText = 508;

struct OfferState
{
    PictureOffer offer = PictureOffer::Plain;
    int limit = PlotClipboard::WindowsPictureLimit;
    PlotClipboard::MetafileConverter metafile;
};

OfferState &state()
{
    static OfferState s;
    return s;
}

const StreamFormatInfo &formats()
{
    static const StreamFormatInfo info;
    return info;
}

QClipboard *clipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

QMimeData *selectionMimeData(Plot &plot)
{
    const QByteArray objects = plot.writeObjectsStream(kRoot);
    if (objects.isEmpty())
        return nullptr;
    QPicture picture;
    renderSelectionToPicture(plot, picture, 72);
    QMimeData *data = PlotClipboard::pictureMimeData(picture, 72, PlotClipboard::pictureOffer());
    data->setData(PlotObjectsStream::mimeType(), objects);
    return data;
}

QMimeData *wholePlotMimeData(Plot &plot, const LayoutBackgroundPainter &background)
{
    ImageExportOptions &stored = AppRecord<ImageExportOptions>::get();
    PlotDialogRequest request;
    request.kind = PlotDialogKind::ImageExportSettings;
    request.plotType = plot.settings.plotType;
    request.plot = &plot;
    PlotDialogAnswer answer;
    answer.imageExport = stored;
    if (!PlotDialogPrompt::run(request, answer))
        return nullptr;
    stored = answer.imageExport;
    QPicture picture;
    renderPlotToPicture(plot, picture, stored, background);
    // A null picture is the one whose record is empty.
    if (picture.isNull())
        return nullptr;
    return PlotClipboard::pictureMimeData(picture, stored.scalePercent * 72.0 / 100, PlotClipboard::pictureOffer());
}

// Every paste: the items deselected first (not part of the step), one
// undo macro, the selection announced at the end.
template <class Paste>
int pasteAs(Plot &plot, int textId, Paste paste)
{
    plot.deselectItems(kRoot, -1, false, true);
    PlotEditRecorder &recorder = plot.editRecorder();
    PlotUndoStep step(recorder, textId);
    const int result = paste();
    step.end();
    emit plot.selectionChanged();
    return result;
}

} // namespace

PictureOffer PlotClipboard::pictureOffer()
{
    return state().offer;
}

void PlotClipboard::setPictureOffer(PictureOffer offer)
{
    state().offer = offer;
}

void PlotClipboard::resetPictureOffer()
{
    state().offer = PictureOffer::Plain;
    state().limit = WindowsPictureLimit;
}

void PlotClipboard::setPictureSizeLimit(int bytes)
{
    state().limit = bytes;
}

void PlotClipboard::setMetafileConverter(MetafileConverter converter)
{
    state().metafile = std::move(converter);
}

PictureMimeData *PlotClipboard::pictureMimeData(const QPicture &picture, double resolution, PictureOffer offer)
{
    PictureMimeData::Offer o;
    o.platform = offer;
    o.sizeLimit = state().limit;
    o.metafile = state().metafile;
    return new PictureMimeData(picture, resolution, std::move(o));
}

QMimeData *PlotClipboard::copyMimeData(Plot &plot, const LayoutBackgroundPainter &background)
{
    return plot.hasSelectedItems(1) ? selectionMimeData(plot) : wholePlotMimeData(plot, background);
}

bool PlotClipboard::copy(Plot &plot, const LayoutBackgroundPainter &background)
{
    std::unique_ptr<QMimeData> data(copyMimeData(plot, background));
    QClipboard *board = clipboard();
    if (!data || !board)
        return true;
    board->clear();
    board->setMimeData(data.release());
    return false;
}

void PlotClipboard::cut(Plot &plot, const LayoutBackgroundPainter &background)
{
    if (!plot.hasSelectedItems(1))
        return;
    copy(plot, background);
    PlotEditRecorder &recorder = plot.editRecorder();
    PlotUndoStep step(recorder, kCutText);
    plot.deleteSelection();
    step.end();
}

int PlotClipboard::paste(Plot &plot)
{
    QClipboard *board = clipboard();
    const QMimeData *data = board ? board->mimeData() : nullptr;
    return data ? pasteMimeData(plot, *data) : 1;
}

int PlotClipboard::pasteMimeData(Plot &plot, const QMimeData &data)
{
    const StreamFormatInfo &f = formats();
    if (data.hasFormat(PlotObjectsStream::mimeType())) {
        // A stream that adds nothing leaves no step behind: the stream
        // opens the macro itself once it has been read whole.
        plot.deselectItems(kRoot, -1, false, true);
        plot.readObjectsStream(data.data(PlotObjectsStream::mimeType()), kRoot, true, kPasteText);
        emit plot.selectionChanged();
        return 0;
    }
    if (data.hasFormat(f.tableCellsMime)) {
        const QByteArray bytes = data.data(f.tableCellsMime);
        return pasteAs(plot, kPasteTableText, [&] {
            return bytes.isEmpty() ? 1 : int(plot.addTableObject(tableFromClipboardBytes(bytes), kRoot, true));
        });
    }
    if (data.hasFormat(f.pictureMime)) {
        const QPicture picture = pictureFromClipboardBytes(data.data(f.pictureMime));
        return pasteAs(plot, kPasteImageText, [&] {
            return picture.isNull() ? 1 : int(plot.addPictureObject(picture, kRoot, true));
        });
    }
    if (data.hasImage()) {
        const QImage image = imageFromMimeData(data);
        return pasteAs(plot, kPasteImageText, [&] {
            return image.isNull() ? 1 : int(plot.addImageObject(image, kRoot, true));
        });
    }
    if (data.hasText()) {
        QString text = data.text();
        normalizeLineEnds(text);
        return pasteAs(plot, kPasteTableText, [&] {
            return text.isEmpty() ? 1 : int(plot.addTableObject(makeTableFromTextWithDefaults(text, false), kRoot, true));
        });
    }
    return 1;
}
