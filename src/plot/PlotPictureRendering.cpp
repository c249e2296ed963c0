#include "plot/PlotPictureRendering.h"

#include "core/AppServices.h"
#include "core/GeometryHelpers.h"
#include "core/ImageExportOptions.h"
#include "core/PictureExportLimits.h"
#include "core/PictureSplicer.h"
#include "objects/AbstractPObject.h"
#include "plot/Plot.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRoot = PlotItemList::kRoot;
// Requested sizes, in hundredths of an inch, beyond which no picture is
// asked for (a kilometre); they keep huge values from qRound.
constexpr double kLargestSize = 1e7;

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// The resolution of a scale percentage: at least one dot per inch.
double scaleResolution(int percent)
{
    return std::max(1.0, percent / 100.0 * 72);
}

void preparePainter(QPainter &painter)
{
    painter.setPen(QPen(QBrush(Qt::black), 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
}

// A size of the settings: negative or not finite counts as 0.
double requestedSize(double v)
{
    return std::isfinite(v) && v > 0 ? std::min(v, kLargestSize) : 0.0;
}

// An aspect ratio of 0 or not finite counts as 1.
double saneAspect(double a)
{
    return std::isfinite(a) && std::fabs(a) > kDegenerateExtent ? a : 1.0;
}

} // namespace

QRectF scaleRectToResolution(const QRectF &rect, double resolution)
{
    if (qFuzzyCompare(resolution, 72.0))
        return rect;
    const double k = resolution / 72;
    return QRectF(rect.left() * k, rect.top() * k, rect.width() * k, rect.height() * k);
}

PlotExportRects Plot::exportRects(const ImageExportOptions &s) const
{
    const QRectF page = settings.dimensions.pageRect;
    const double k = scaleResolution(s.scalePercent);
    QRectF r = page;
    if (s.minimalWhiteSpace) {
        QRectF content;
        if (groupContentBounds(kRoot, content, 0) > 0 && !content.isEmpty())
            r = content.adjusted(-4, -4, 4, 4);
    }
    QRectF t = page;
    if (!s.sameSizeAsPlot) {
        double a = page.height() / page.width();
        if (s.minimalWhiteSpace && s.useFrameSize)
            a = r.height() / r.width();
        double w, h;
        if (s.useFrameSize) {
            w = requestedSize(s.frameSize.width());
            h = requestedSize(s.frameSize.height());
        } else {
            w = requestedSize(s.axisSize.width());
            h = requestedSize(s.axisSize.height());
            const QRectF frame = settings.axisFrameRectOnPage();
            a = frame.height() / frame.width();
        }
        a = saneAspect(a);
        if (std::fabs(h) <= kDegenerateExtent)
            h = std::min(w * a, kLargestSize);
        else if (std::fabs(w) <= kDegenerateExtent)
            w = std::min(h / a, kLargestSize);
        t = QRectF(0, 0, qRound(w * 72 / 100), qRound(h * 72 / 100));
        if (!s.useFrameSize) {
            // The size asked for is the axes frame's: the page grows around it.
            const QRectF mapped =
                mapRectBetweenRects(settings.dimensions.internalRect(), settings.axisFrameRect(), t);
            t = QRectF(0, 0, finiteOr(mapped.width(), t.width()), finiteOr(mapped.height(), t.height()));
        }
        if (s.minimalWhiteSpace) {
            const QRectF items = mapRectBetweenRects(r, page, t);
            if (s.useFrameSize) {
                // The items' box fills the size asked for.
                const QRectF requested = t;
                t = mapRectBetweenRects(t, items, t);
                r = requested;
            } else {
                r = items;
            }
        } else {
            r = t;
        }
    }
    PlotExportRects rects;
    rects.source = r;
    rects.clip = scaleRectToResolution(r, k);
    rects.target = scaleRectToResolution(t, k);
    return rects;
}

double pictureResolution(const Plot &plot, const ImageExportOptions &s)
{
    double r = scaleResolution(s.scalePercent);
    const PlotExportRects rects = plot.exportRects(s);
    if (!s.sameSizeAsPlot) {
        const QRectF q = scaleRectToResolution(plot.settings.dimensions.pageRect, r);
        const QRectF &t = rects.target;
        if (!qFuzzyCompare(t.width(), q.width()) || !qFuzzyCompare(t.height(), q.height())) {
            auto factor = [](double target, double extent) {
                const double f = std::fabs(extent) <= kDegenerateExtent ? 100 : 100 * target / extent;
                return std::isfinite(f) ? std::max(f, 1.0) : 100.0;
            };
            const double fx = factor(t.width(), q.width());
            const double fy = factor(t.height(), q.height());
            r = std::max(1, qRound(std::min((fx + fy) / 2 * r / 100, 1e6)));
        }
    }
    return r;
}

bool pictureExportRefused(const Plot &plot, const ImageExportOptions &s, bool raster, bool report)
{
    // The resolution the file declares; a size of its own changes the
    // pixels, not it.
    const double dpi = scaleResolution(s.scalePercent);
    const QSizeF pixels = plot.exportRects(s).clip.size();
    const PictureExportLimits::Fit fit = PictureExportLimits::fit(dpi, pixels, raster);
    if (fit == PictureExportLimits::Fit::Fits)
        return false;
    if (report)
        showText(PictureExportLimits::refusalText(fit, dpi, pixels));
    else
        appBeep();
    return true;
}

QPicture &renderPlotToPicture(Plot &plot, QPicture &picture, const ImageExportOptions &s,
                              const LayoutBackgroundPainter &background)
{
    const double r = pictureResolution(plot, s);
    const PlotExportRects rects = plot.exportRects(s);
    plot.relayoutTables(kRoot, r);
    {
        PictureSplicer splicer(picture);
        {
            QPainter painter(&picture);
            preparePainter(painter);
            painter.setClipRect(rects.clip, Qt::ReplaceClip);
            if (background)
                background(painter, rects.source, rects.target, r);
            plot.drawItemChain(painter, rects.target, r, r / 72, kRoot, false, AbstractPObject::Copy);
        }
        splicer.finish();
    }
    picture.setBoundingRect(rects.clip.toRect());
    plot.relayoutTables(kRoot, plot.resolution());
    return picture;
}

QPicture &renderSelectionToPicture(Plot &plot, QPicture &picture, double resolution)
{
    const double x = std::isfinite(resolution) ? std::max(resolution, 1.0) : 72.0;
    const PlotItemList &items = plot.items;
    QRectF b;
    plot.selectedItemsBounds(kRoot, b, 0);
    const int main = items.findMainGroup();
    const bool mainWhole = main >= 0 && plot.countSelectedItems(main, 1) >= 1;
    if (mainWhole)
        b = b.united(plot.itemsBoundingRect(items.firstChildOf(main), 0));
    b.adjust(-4, -4, 4, 4);
    plot.relayoutTables(kRoot, x);
    const QRectF page = plot.settings.dimensions.pageRect;
    const QRectF q = scaleRectToResolution(page, x);
    {
        PictureSplicer splicer(picture);
        {
            QPainter painter(&picture);
            preparePainter(painter);
            b = mapRectBetweenRects(b, page, q);
            for (int c : items.children(kRoot)) {
                const PListObject &e = items.order.at(c);
                if (e.isVisible() && ((e.flags & PListObject::Selected) || (c == main && mainWhole)))
                    plot.drawItem(painter, q, x, x / 72, c, false, AbstractPObject::Copy);
            }
        }
        splicer.finish();
    }
    picture.setBoundingRect(b.toRect());
    plot.relayoutTables(kRoot, plot.resolution());
    return picture;
}
