#include "core/PictureSplicer.h"

#include "core/IsoChecksum.h"

#include <QDataStream>
#include <QIODevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <utility>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A picture's header: the tag, the checksum of everything after it, the
// format version, the begin command with the bounding rectangle and the
// record count.
constexpr int kChecksumAt = 4;
constexpr int kChecked = 6;
constexpr int kVersionAt = 6;
constexpr int kRectAt = 12;
constexpr int kRecordsAt = 28;
constexpr int kHeaderSize = 32;
// Older formats keep no bounding rectangle in the header.
constexpr int kFirstRectFormat = 4;

struct SplicerState
{
    std::vector<PictureSplicer *> active;
    // Buffers kept from one picture to the next, so that a large picture's
    // segments are written into memory already in use.
    std::vector<std::unique_ptr<QByteArray>> spare;
};

SplicerState &state()
{
    thread_local SplicerState s;
    return s;
}

qint32 readInt(const char *p)
{
    return qFromBigEndian<qint32>(p);
}

void writeInt(char *p, qint32 v)
{
    qToBigEndian(v, p);
}

// Byte ranges read one after another, with the picture stream's length in
// front.
class PieceReader : public QIODevice
{
public:
    void add(const char *data, qint64 length)
    {
        if (length > 0)
            m_pieces.push_back({data, length});
    }
    qint64 total() const
    {
        qint64 n = 0;
        for (const Range &r : m_pieces)
            n += r.length;
        return n;
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 done = 0;
        while (done < maxSize && m_next < m_pieces.size()) {
            const Range &r = m_pieces[m_next];
            const qint64 n = std::min(maxSize - done, r.length - m_offset);
            std::memcpy(data + done, r.data + m_offset, size_t(n));
            done += n;
            m_offset += n;
            if (m_offset == r.length) {
                ++m_next;
                m_offset = 0;
            }
        }
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Range
    {
        const char *data;
        qint64 length;
    };
    std::vector<Range> m_pieces;
    size_t m_next = 0;
    qint64 m_offset = 0;
};

} // namespace

PictureSplicer::PictureSplicer(QPicture &picture) : m_picture(picture)
{
    SplicerState &s = state();
    if (s.spare.empty()) {
        m_store = new QByteArray;
        m_store->reserve(4096);   // a reserved capacity outlives resize(0)
    } else {
        m_store = s.spare.back().release();
        s.spare.pop_back();
    }
    m_store->resize(0);
    s.active.push_back(this);
}

PictureSplicer::~PictureSplicer()
{
    SplicerState &s = state();
    s.active.erase(std::remove(s.active.begin(), s.active.end(), this), s.active.end());
    m_store->resize(0);
    s.spare.emplace_back(m_store);
}

PictureSplicer *PictureSplicer::of(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Picture)
        return nullptr;
    for (PictureSplicer *s : state().active)
        if (painter.device() == &s->m_picture)
            return s;
    return nullptr;
}

PictureSegment::Place PictureSplicer::beginSegment(QPainter &painter)
{
    // Drawing an empty rectangle writes the state the painter holds and no
    // record of its own.
    const QRectF none;
    painter.drawRects(&none, 1);
    m_pendingAt = int(m_picture.size());
    m_pendingStart = m_store->size();

    PictureSegment::Place place;
    if (m_pendingAt >= kHeaderSize)
        place.formatVersion = qFromBigEndian<quint16>(m_picture.data() + kVersionAt);
    place.transform = painter.transform();
    place.clipping = painter.hasClipping();
    if (place.clipping)
        place.clipBounds = painter.clipBoundingRect();
    place.pen = painter.pen();
    place.brush = painter.brush();
    place.brushOrigin = painter.brushOrigin();
    place.hints = painter.renderHints();
    place.picture = &m_picture;
    return place;
}

int PictureSplicer::nextStart() const
{
    return m_store->size();
}

bool PictureSplicer::endSegment(const PictureSegment &segment)
{
    // The picture must not have grown meanwhile: the segment's records go
    // where it was begun.
    const bool placed = m_pendingAt >= kHeaderSize && int(m_picture.size()) == m_pendingAt;
    const bool taken = !segment.failed() && placed;
    if (!taken || segment.recordCount() == 0) {
        m_store->resize(m_pendingStart);
    } else {
        Piece piece;
        piece.at = m_pendingAt;
        piece.start = m_pendingStart;
        piece.end = m_store->size();
        piece.records = segment.recordCount();
        piece.bounds = segment.bounds();
        m_pieces.append(piece);
    }
    m_pendingAt = -1;
    return taken;
}

bool PictureSplicer::finish()
{
    if (m_pieces.isEmpty())
        return true;
    const QVector<Piece> pieces = std::exchange(m_pieces, {});
    const char *data = m_picture.data();
    const int size = int(m_picture.size());
    if (!data || size < kHeaderSize || std::memcmp(data, "QPIC", 4) != 0
        || qFromBigEndian<quint16>(data + kVersionAt) < kFirstRectFormat)
        return false;

    // The header with the segments' records counted and their bounds
    // joined to the picture's, as its engine joins a record's.
    char header[kHeaderSize];
    std::memcpy(header, data, kHeaderSize);
    qint64 records = quint32(readInt(header + kRecordsAt));
    QRect bounds(readInt(header + kRectAt), readInt(header + kRectAt + 4), readInt(header + kRectAt + 8),
                 readInt(header + kRectAt + 12));
    for (const Piece &p : pieces) {
        records += p.records;
        const QRect &b = p.bounds;
        if (!(b.width() > 0 || b.height() > 0))
            continue;
        if (bounds.width() > 0 || bounds.height() > 0) {
            const int minx = std::min(b.left(), bounds.left());
            const int miny = std::min(b.top(), bounds.top());
            const int maxx = std::max(b.x() + b.width(), bounds.x() + bounds.width());
            const int maxy = std::max(b.y() + b.height(), bounds.y() + bounds.height());
            bounds = QRect(minx, miny, maxx - minx, maxy - miny);
        } else {
            bounds = b;
        }
    }
    writeInt(header + kRecordsAt, qint32(quint32(records)));
    writeInt(header + kRectAt, bounds.x());
    writeInt(header + kRectAt + 4, bounds.y());
    writeInt(header + kRectAt + 8, bounds.width());
    writeInt(header + kRectAt + 12, bounds.height());

    // The bytes in their new order, read once into the picture.
    PieceReader reader;
    char length[4];
    reader.add(length, 4);
    reader.add(header, kHeaderSize);
    int at = kHeaderSize;
    for (const Piece &p : pieces) {
        reader.add(data + at, p.at - at);
        reader.add(m_store->constData() + p.start, p.end - p.start);
        at = p.at;
    }
    reader.add(data + at, size - at);
    const qint64 total = reader.total() - 4;
    if (total > std::numeric_limits<int>::max())
        return false;
    writeInt(length, qint32(total));

    IsoChecksum sum;
    sum.add(header + kChecked, kHeaderSize - kChecked);
    at = kHeaderSize;
    for (const Piece &p : pieces) {
        sum.add(data + at, p.at - at);
        sum.add(m_store->constData() + p.start, p.end - p.start);
        at = p.at;
    }
    sum.add(data + at, size - at);
    qToBigEndian<quint16>(sum.value(), header + kChecksumAt);

    QPicture spliced;
    reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QDataStream in(&reader);
    in >> spliced;
    m_store->resize(0);
    if (in.status() != QDataStream::Ok || qint64(spliced.size()) != total)
        return false;
    m_picture = spliced;
    return true;
}
