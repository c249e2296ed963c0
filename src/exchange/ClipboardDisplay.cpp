/*
 * Paints a table, an image or a picture into the widget, or a cross when it holds nothing.
 * setContents drops the old contents and stores the new; paintEvent then draws by m_showing. A
 * picture is played into m_drawn once for each widget size and pixel ratio, either during the
 * paint or by the drawer, whose result comes back through receivePictureDrawn. Images and pictures
 * share the fitting rule of fittedRect, while a table is drawn unscaled.
 */
#include "exchange/ClipboardDisplay.h"

#include "core/ColorPalette.h"
#include "exchange/BackgroundPictureDrawer.h"
#include "exchange/ClipboardContents.h"
#include "objects/AppTableLabelOptions.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr double TableResolution = 72;
constexpr double TableTextScale = 1.0;
const QSize EmptySizeHint(200, 100);

// The painter's scale that takes content of that size to the fitted size;
// 1 along a side without length.
QSizeF fittingScale(const QSizeF &content, const QSizeF &fitted)
{
    // Content of 400 x 200 fitted to 100 x 50 gives 0.25 on both sides. The test for zero avoids a
    // division by zero for a picture that is a bare horizontal or vertical line.
    return QSizeF(content.width() > 0 ? fitted.width() / content.width() : 1.0,
                  content.height() > 0 ? fitted.height() / content.height() : 1.0);
}

} // namespace

ClipboardDisplay::ClipboardDisplay(QWidget *parent)
    : QWidget(parent), m_drawer(new BackgroundPictureDrawer(this))
{
    connect(m_drawer, &BackgroundPictureDrawer::drawn, this, &ClipboardDisplay::receivePictureDrawn);
}

ClipboardDisplay::~ClipboardDisplay() = default;

void ClipboardDisplay::setContents(const ClipboardContents &contents)
{
    // Clears every kind first, so that only the member belonging to m_showing holds data, and a
    // text, which sets nothing below, leaves the cross.
    clearContents();
    switch (contents.kind) {
    case ClipboardContents::Kind::Table:
        m_table = contents.table;
        m_showing = Showing::Table;
        break;
    case ClipboardContents::Kind::Image:
        m_image = contents.image;
        m_showing = Showing::Image;
        break;
    case ClipboardContents::Kind::Picture:
        m_picture = contents.picture;
        m_showing = Showing::Picture;
        break;
    case ClipboardContents::Kind::Text:
        break;
    }
    // The size hint depends on the contents, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void ClipboardDisplay::clearContents()
{
    forgetDrawnPicture();
    m_showing = Showing::Nothing;
    m_table = ZPTable();
    m_image = QImage();
    m_picture = QPicture();
    update();
}

bool ClipboardDisplay::isDrawingPicture() const
{
    return m_drawer->isBusy();
}

void ClipboardDisplay::forgetDrawnPicture()
{
    // Drawing still under way belongs to the old picture and must not end up as the image of the
    // next one.
    m_drawer->cancel();
    m_drawn = QImage();
    // An invalid size and a ratio of 0 match no real widget, which makes the next paint of a
    // picture draw it anew.
    m_requestedSize = QSize();
    m_requestedRatio = 0;
}

void ClipboardDisplay::receivePictureDrawn(const QImage &image)
{
    m_drawn = image;
    update();
    emit pictureDrawn();
}

QSize ClipboardDisplay::sizeHint() const
{
    switch (m_showing) {
    case Showing::Table:
        return m_table.bounds.size().toSize();
    case Showing::Image:
        return m_image.size();
    case Showing::Picture:
        return m_picture.boundingRect().size();
    case Showing::Nothing:
        break;
    }
    return EmptySizeHint;
}

QRectF ClipboardDisplay::fittedRect(const QRectF &content, const QRectF &area)
{
    const double cw = content.width();
    const double ch = content.height();
    if ((cw <= area.width() && ch <= area.height()) || !(cw > 0) || !(ch > 0))
        return content;
    double r = cw / ch;
    if (std::abs(r) <= 1e-12)
        r = 1;
    QSizeF s = area.size();
    // The longer side of the content is fitted first and the other follows from the ratio; if that
    // one overflows, the roles are swapped. Content of 300 x 400 in an area of 50 x 100 has r =
    // 0.75: height 100 asks for width 75, too wide, so width 50 gives a height of about 66.7.
    if (ch > cw) {
        s.setWidth(s.height() * r);
        if (s.width() > area.width()) {
            s = area.size();
            s.setHeight(s.width() / r);
        }
    } else {
        s.setHeight(s.width() / r);
        if (s.height() > area.height()) {
            s = area.size();
            s.setWidth(s.height() * r);
        }
    }
    return QRectF(QPointF(0, 0), s);
}

QTransform ClipboardDisplay::pictureMapping(const QRectF &bounds, const QRectF &area)
{
    const QSizeF scale = fittingScale(bounds.size(), fittedRect(bounds, area).size());
    QTransform t;
    // QTransform applies the last call to a point first: the bounds' corner moves to the origin,
    // then comes the scale, then the area's corner. With bounds of 400 x 200 at (10, 20) and an
    // area of 100 x 100 at (0, 0), the point (410, 220) goes to (400, 200) and then to (100, 50).
    t.translate(area.left(), area.top());
    t.scale(scale.width(), scale.height());
    t.translate(-bounds.left(), -bounds.top());
    return t;
}

void ClipboardDisplay::paintEvent(QPaintEvent *event)
{
    if (!event->rect().isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    const QRect area = rect();
    switch (m_showing) {
    case Showing::Table:
        m_table.draw(p, appColorPalette(), area.topLeft(), appTableLabelOptions(), TableResolution,
                     TableTextScale, false);
        break;
    case Showing::Picture: {
        const qreal ratio = p.device()->devicePixelRatioF();
        // A new size keeps showing the last drawing until its own arrives.
        if (m_requestedSize != size() || m_requestedRatio != ratio) {
            // Noted before the drawing starts, so that repaints while the drawer is working do not
            // request the same picture again.
            m_requestedSize = size();
            m_requestedRatio = ratio;
            const QTransform mapping = pictureMapping(m_picture.boundingRect(), area);
            // The limit itself belongs to the background: by default 262,143 bytes are drawn here
            // and 262,144 by the drawer.
            if (qint64(m_picture.size()) < m_backgroundBytes)
                m_drawn = BackgroundPictureDrawer::drawPicture(m_picture, size(), ratio, mapping);
            else
                m_drawer->request(m_picture, size(), ratio, mapping);
        }
        if (!m_drawn.isNull())
            p.drawImage(0, 0, m_drawn);
        break;
    }
    case Showing::Image: {
        const QRectF fitted = fittedRect(QRectF(m_image.rect()), area);
        // Only the fitted size is used; the position comes from the area's corner.
        p.drawImage(QRectF(area.topLeft(), fitted.size()), m_image);
        break;
    }
    case Showing::Nothing:
        p.drawLine(area.topLeft(), area.bottomRight());
        p.drawLine(area.bottomLeft(), area.topRight());
        break;
    }
}
