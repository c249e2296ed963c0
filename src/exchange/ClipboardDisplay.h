#pragma once

#include "objects/ZPTable.h"

#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QTransform>
#include <QWidget>

class BackgroundPictureDrawer;
struct ClipboardContents;

// The clipboard window's picture area: a table at its top-left corner, or
// a picture or an image drawn at its top-left corner and shrunk to fit
// when it is larger than the area, its aspect ratio kept; a cross when it
// holds nothing.
//
// A picture is drawn once for the display's size into an image that later
// paints show. A large one (a plot of a million points plays for longer
// than its copy took) is drawn away from the GUI thread, so that a copy
// does not wait for its preview; until its image arrives the area stays
// blank.
class ClipboardDisplay : public QWidget
{
    Q_OBJECT
public:
    enum class Showing { Nothing, Table, Image, Picture };

    // Pictures of at least this many bytes are drawn in the background.
    static constexpr qint64 DefaultBackgroundBytes = 256 * 1024;

    explicit ClipboardDisplay(QWidget *parent = nullptr);
    ~ClipboardDisplay() override;

    // Takes the table, image or picture of the contents; a text leaves the
    // display empty.
    void setContents(const ClipboardContents &contents);
    void clearContents();
    Showing showing() const { return m_showing; }

    // The table's size, else the image's, else the picture's bounding
    // size, else 200 x 100.
    QSize sizeHint() const override;

    // Where content of that rectangle is drawn in the area: unchanged when
    // it fits (or has no width or height, so no ratio to keep), else the
    // largest rectangle of its aspect ratio inside the area, at (0, 0).
    static QRectF fittedRect(const QRectF &content, const QRectF &area);
    // The mapping that draws a picture of those bounds in the area: its
    // bounding rectangle's corner on the area's, scaled to the fitted size.
    static QTransform pictureMapping(const QRectF &bounds, const QRectF &area);

    void setBackgroundBytes(qint64 bytes) { m_backgroundBytes = bytes; }
    // A picture's image is being drawn in the background.
    bool isDrawingPicture() const;

signals:
    // The picture's image drawn in the background has arrived and is shown.
    void pictureDrawn();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void receivePictureDrawn(const QImage &image);
    void forgetDrawnPicture();

    Showing m_showing = Showing::Nothing;
    ZPTable m_table;
    QImage m_image;
    QPicture m_picture;

    // The picture drawn for the display's size and device pixel ratio.
    QImage m_drawn;
    QSize m_requestedSize;
    qreal m_requestedRatio = 0;
    qint64 m_backgroundBytes = DefaultBackgroundBytes;
    BackgroundPictureDrawer *m_drawer = nullptr;
};
