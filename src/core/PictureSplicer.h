#pragma once

#include "core/PictureSegment.h"

#include <QByteArray>
#include <QVector>

class QPainter;
class QPicture;

// Puts segments of drawing recorded apart (PictureSegment) into a picture
// once its painter has ended, each where it was begun, as if it had been
// drawn on the picture there: the header's record count, bounding
// rectangle and checksum follow.
//
// A splicer is made for a picture before a painter begins on it; drawing
// code that finds one for its painter (of) may record a segment, others
// draw on the picture as usual. finish() is called after the painter has
// ended and before the picture is used.
class PictureSplicer
{
public:
    explicit PictureSplicer(QPicture &picture);
    ~PictureSplicer();

    PictureSplicer(const PictureSplicer &) = delete;
    PictureSplicer &operator=(const PictureSplicer &) = delete;

    // The splicer of the picture the painter paints on, or null.
    static PictureSplicer *of(const QPainter &painter);

    // A segment to be begun here: the painter's pending state is written to
    // the picture first, so that the segment starts from the state its
    // records are played in. The segment records into buffer() from
    // nextStart(); endSegment takes it once its painter has ended.
    PictureSegment::Place beginSegment(QPainter &painter);
    QByteArray &buffer() { return *m_store; }
    int nextStart() const;
    // True when the segment was taken; a failed one, or one begun before
    // the picture grew, is dropped, and the caller draws on the picture.
    bool endSegment(const PictureSegment &segment);

    // The picture with its segments; false (the picture as recorded, its
    // segments lost) when it cannot be read back, or for a picture of an
    // older format.
    bool finish();

private:
    struct Piece
    {
        int at = 0;       // the picture's bytes before the segment
        int start = 0;    // the segment's bytes in the store
        int end = 0;
        int records = 0;
        QRect bounds;
    };

    QPicture &m_picture;
    QByteArray *m_store;
    QVector<Piece> m_pieces;
    int m_pendingAt = -1;
    int m_pendingStart = 0;
};
