#include "plotwindow/PlotWindow.h"

#include "core/AppServices.h"
#include "core/ImageExportOptions.h"
#include "core/MemoryBudget.h"
#include "core/PictureFileExport.h"
#include "plot/PlotClipboard.h"
#include "plot/PlotPictureRendering.h"

#include <new>

namespace {

// Pictures of a layout page show its background under the items.
LayoutBackgroundPainter backgroundOf(PlotWindow &window)
{
    if (!window.isLayoutMode())
        return LayoutBackgroundPainter();
    return [&window](QPainter &painter, const QRectF &source, const QRectF &target, double resolution) {
        window.drawLayoutBackground(painter, source, target, resolution, 1);
    };
}

} // namespace

void PlotWindow::doCut(bool)
{
    PlotClipboard::cut(*m_plot, backgroundOf(*this));
    m_plot->redrawPage();
}

void PlotWindow::doCopy(bool)
{
    PlotClipboard::copy(*m_plot, backgroundOf(*this));
    // A copy changes nothing on the page: the kept page image repaints it.
    m_plot->update();
}

void PlotWindow::doPaste(bool)
{
    PlotClipboard::paste(*m_plot);
    m_plot->redrawPage();
}

bool PlotWindow::exportPicture(const QString &path, int code, const ImageExportOptions &settings)
{
    // Scripts can pass any scale; the drawing divides by it.
    if (pictureExportDialogKind(code) < 0 || settings.scalePercent < 1)
        return true;
    if (pictureExportRefused(*m_plot, settings, pictureExportDialogKind(code) > 0, true))
        return true;
    try {
        QPicture picture;
        renderPlotToPicture(*m_plot, picture, settings, backgroundOf(*this));
        return writePictureFile(picture, path, code, settings);
    } catch (const std::bad_alloc &) {
        // The file is written only once every byte is in hand: nothing
        // was replaced.
        showMessage(NotEnoughMemoryMessage);
        return true;
    }
}
