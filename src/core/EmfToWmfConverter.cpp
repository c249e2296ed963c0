/*
 * Turns an enhanced metafile into a 16-bit Windows metafile that also carries the source bytes.
 * convert() lets run() check the input, choose one divisor for the coordinates and pass the
 * records in order to convertRecord(), which appends their counterparts to m_body. The escape
 * comments holding the source go in front of that body, and the headers are filled last because
 * they need the final sizes. m_slots maps source handles to object indices, while m_used says
 * which indices are taken. The divisor must be set before coord() is first called.
 */
#include "core/EmfToWmfConverter.h"

#include "core/EmfRecordTypes.h"

#include <QTextCodec>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// The positive end of a signed 16-bit word; coord() clamps to -32768..32767.
constexpr int MostCoordinate = 32767;
// Counts are written as signed words too, so this also limits the number of polygons in a record
// and the bytes of a text.
constexpr int MostPolyPoints = 32767;

// Reads through a byte pointer, so p needs no alignment. Callers check the bounds first.
quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

qint32 i32(const char *p)
{
    return qFromLittleEndian<qint32>(p);
}

// Every step-th point of a polygon too long for a 16-bit count.
QVector<qint32> thinned(const char *points, quint32 count)
{
    // Division rounded up: 32767 points give step 1 and all stay, 32768 give step 2 and 16384
    // stay. A count of 0 gives step 0, but then the loop does not run.
    const quint32 step = (count + MostPolyPoints - 1) / MostPolyPoints;
    QVector<qint32> xy;
    for (quint32 i = 0; i < count; i += step) {
        xy.append(i32(points + 8 * i));
        xy.append(i32(points + 8 * i + 4));
    }
    return xy;
}

} // namespace

// Returns an empty array when run() rejects the input; a partly built body is never handed out.
QByteArray EmfToWmfConverter::convert(const QByteArray &emf, Header header)
{
    EmfToWmfConverter converter(emf);
    if (!converter.run())
        return QByteArray();

    QByteArray out;
    // The header of nine words, filled once the sizes are known.
    out.fill('\0', 18);
    // Has to precede the header fields below: it adds to the size of out and can raise
    // m_maxRecordWords.
    converter.writeEscapes(out);
    out.append(converter.m_body);
    // Includes the nine header words. Records are padded to whole words, so the halving is exact;
    // the placeable header is added later and not counted.
    const quint32 totalWords = quint32(out.size() / 2);
    char *h = out.data();
    qToLittleEndian<quint16>(1, h);        // a memory metafile
    qToLittleEndian<quint16>(9, h + 2);    // header words
    qToLittleEndian<quint16>(0x0300, h + 4);
    qToLittleEndian<quint32>(totalWords, h + 6);
    // createObject() reuses free indices, so the size of m_used is the most objects alive at once,
    // not the number created.
    qToLittleEndian<quint16>(quint16(converter.m_used.size()), h + 10);
    qToLittleEndian<quint32>(converter.m_maxRecordWords, h + 12);
    qToLittleEndian<quint16>(0, h + 16);
    if (header == MemoryHeader)
        return out;

    // The left and top of the bounding box stay zero, matching the window origin that run()
    // writes; only right and bottom are filled in.
    QByteArray placeable(22, '\0');
    char *p = placeable.data();
    qToLittleEndian<quint32>(0x9AC6CDD7, p);
    qToLittleEndian<qint16>(converter.coord(converter.m_windowWidth), p + 10);
    qToLittleEndian<qint16>(converter.coord(converter.m_windowHeight), p + 12);
    // Device pixels are 96 to the inch; coordinates are pixels divided down.
    qToLittleEndian<quint16>(quint16(std::max(1, int(std::lround(96.0 / converter.m_divisor)))), p + 14);
    // The check word is the XOR of the ten words before it, so it is computed after they are all
    // set.
    quint16 check = 0;
    for (int i = 0; i < 20; i += 2)
        check ^= qFromLittleEndian<quint16>(p + i);
    qToLittleEndian<quint16>(check, p + 20);
    return placeable + out;
}

// Cuts the source into chunks of at most 8192 bytes, one escape record each. 20000 bytes give 3
// records of 8192, 8192 and 3616 bytes, whose "bytes still to come" fields read 11808, 3616 and 0.
// Checksum, chunk count and total are the same in each record.
void EmfToWmfConverter::writeEscapes(QByteArray &out)
{
    quint16 sum = 0;
    for (int i = 0; i + 1 < m_emf.size(); i += 2)
        sum = quint16(sum + qFromLittleEndian<quint16>(m_emf.constData() + i));
    // The two's complement of the word sum, so that sum and checksum add up to zero in 16 bits.
    const quint16 checksum = quint16(0x10000 - sum);
    const quint32 total = quint32(m_emf.size());
    const quint32 chunks = (total + Wmf::CommentChunkBytes - 1) / Wmf::CommentChunkBytes;
    for (quint32 sent = 0; sent < total;) {
        const quint32 chunk = std::min<quint32>(Wmf::CommentChunkBytes, total - sent);
        QByteArray r;
        auto p16 = [&r](quint16 v) {
            const quint16 le = qToLittleEndian(v);
            r.append(reinterpret_cast<const char *>(&le), 2);
        };
        auto p32 = [&r](quint32 v) {
            const quint32 le = qToLittleEndian(v);
            r.append(reinterpret_cast<const char *>(&le), 4);
        };
        // Placeholder for the record size, filled in once the data and its padding are in place.
        p32(0);
        p16(Wmf::Escape);
        p16(Wmf::MetafileComment);
        // Counts bytes, not words, and leaves out the padding: a full chunk gives 34 + 8192 =
        // 8226.
        p16(quint16(Wmf::CommentFixedBytes + chunk));
        p32(Wmf::CommentIdentifier);
        p32(Wmf::CommentEnhancedMetafile);
        p32(Wmf::CommentVersion);
        p16(checksum);
        p32(0);
        p32(chunks);
        p32(chunk);
        p32(total - sent - chunk);
        p32(total);
        r.append(m_emf.constData() + sent, int(chunk));
        if (r.size() % 2)
            r.append('\0');
        qToLittleEndian<quint32>(quint32(r.size() / 2), r.data());
        m_maxRecordWords = std::max(m_maxRecordWords, quint32(r.size() / 2));
        out.append(r);
        sent += chunk;
    }
}

// Records -----------------------------------------------------------------------

void EmfToWmfConverter::put16(qint16 v)
{
    const qint16 le = qToLittleEndian(v);
    m_body.append(reinterpret_cast<const char *>(&le), 2);
}

void EmfToWmfConverter::put32(quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    m_body.append(reinterpret_cast<const char *>(&le), 4);
}

// Writes a zero size that endRecord() replaces. The start is kept as an offset because appending
// may move the buffer, and there is only one, so records cannot be nested.
void EmfToWmfConverter::beginRecord(quint16 function)
{
    m_recordStart = m_body.size();
    put32(0);
    put16(qint16(function));
}

// The size is in words and includes the size and function fields: a record without parameters is 6
// bytes, so 3 words.
void EmfToWmfConverter::endRecord()
{
    if (m_body.size() % 2)
        m_body.append('\0');
    const quint32 words = quint32(m_body.size() - m_recordStart) / 2;
    qToLittleEndian<quint32>(words, m_body.data() + m_recordStart);
    m_maxRecordWords = std::max(m_maxRecordWords, words);
}

// Words go out in the order given. The format stores the parameters of most calls last first, so
// callers list them reversed, such as height before width.
void EmfToWmfConverter::record(quint16 function, const QVector<qint16> &words)
{
    beginRecord(function);
    for (qint16 w : words)
        put16(w);
    endRecord();
}

// Divides, rounds and clamps: with divisor 3, 70000 becomes 23333; with divisor 1, 40000 is held
// at 32767. Without the clamp the cast would wrap to the other side of the drawing.
qint16 EmfToWmfConverter::coord(qint32 v) const
{
    const double scaled = std::round(double(v) / m_divisor);
    return qint16(std::max<double>(-MostCoordinate - 1, std::min<double>(MostCoordinate, scaled)));
}

// Creation records carry no index: a reader puts a new object in its lowest free place. This
// search copies that rule, so each call must be paired with one creation record, in the same
// order.
int EmfToWmfConverter::createObject()
{
    int index = int(std::find(m_used.begin(), m_used.end(), false) - m_used.begin());
    if (index == m_used.size())
        m_used.append(true);
    else
        m_used[index] = true;
    return index;
}

bool EmfToWmfConverter::run()
{
    const char *d = m_emf.constData();
    const int n = m_emf.size();
    // 88 bytes is the smallest header, which makes the fixed header reads below valid.
    if (n < 88 || u32(d) != Emf::Header || u32(d + 40) != Emf::Signature)
        return false;
    // The walks below are bounded by the size the header declares; bytes after it are not read as
    // records.
    const quint32 declared = u32(d + 48);
    if (declared > quint32(n) || declared < 88)
        return false;

    // First the window extent, which decides how far coordinates are
    // divided to fit 16 bits.
    m_windowWidth = u32(d + 32) ? int(std::lround(u32(d + 32) * 96 / 2540.0)) : 1;
    // Without an extent record the right and bottom edges of the frame serve, in hundredths of a
    // millimetre: 29700 * 96 / 2540 rounds to 1123 pixels. Zero becomes 1 so that the extent is
    // not empty.
    m_windowHeight = u32(d + 36) ? int(std::lround(u32(d + 36) * 96 / 2540.0)) : 1;
    for (quint32 at = u32(d + 4); at + 8 <= declared;) {
        const quint32 type = u32(d + at), size = u32(d + at + 4);
        // A size of at least 8 keeps the walk moving forward, and the last test keeps the record
        // inside the declared bytes.
        if (size < 8 || size % 4 || size > declared - at)
            return false;
        // The first extent record decides and ends this walk. Only its magnitude is used, so a
        // negative extent does not flip the drawing.
        if (type == Emf::SetWindowExtEx && size >= 16) {
            m_windowWidth = std::abs(i32(d + at + 8));
            m_windowHeight = std::abs(i32(d + at + 12));
            break;
        }
        at += size;
    }
    // Rounded up so that the larger side fits: an extent of 100000 gives 4, so it is written as
    // 25000, and the placeable header then states 96 / 4 = 24 units to the inch.
    m_divisor = std::max(1, int((std::max(m_windowWidth, m_windowHeight) + MostCoordinate - 1) / MostCoordinate));

    // -1 marks a handle that has no object.
    m_slots.fill(-1, 16);
    // Windows metafiles have no stock objects, so an empty pen and an empty brush are created
    // first, at indices 0 and 1, for SelectObject to use in their place.
    m_nullPen = createObject();
    record(Wmf::CreatePenIndirect, {qint16(Emf::PenNull), 0, 0, 0, 0});
    m_nullBrush = createObject();
    record(Wmf::CreateBrushIndirect, {qint16(Emf::BrushNull), 0, 0, 0});
    // The mode comes before the extent, since a window extent only takes effect in a scalable
    // mapping mode.
    record(Wmf::SetMapMode, {Emf::MapAnisotropic});
    record(Wmf::SetWindowOrg, {0, 0});
    record(Wmf::SetWindowExt, {coord(m_windowHeight), coord(m_windowWidth)});

    bool ended = false;
    for (quint32 at = u32(d + 4); at + 8 <= declared && !ended;) {
        const quint32 type = u32(d + at), size = u32(d + at + 4);
        // Checked again because the first walk stops at the extent record and has not seen what
        // follows it.
        if (size < 8 || size % 4 || size > declared - at)
            return false;
        if (type == Emf::EndOfFile)
            ended = true;
        else if (!convertRecord(type, d + at, size))
            return false;
        at += size;
    }
    // Input that runs out before its end record counts as cut off and is refused.
    if (!ended)
        return false;
    record(Wmf::EndOfFile, {});
    return true;
}

// One record; false for one too short for what it says it holds.
bool EmfToWmfConverter::convertRecord(quint32 type, const char *r, quint32 size)
{
    // Takes 64 bits so that sizes computed from counts cannot wrap: 0x20000000 points of 8 bytes
    // would come to 0 in 32 bits. Each case calls it before reading the fields it covers.
    auto need = [size](quint64 bytes) { return bytes <= size; };
    auto slot = [this](quint32 handle) -> int & {
        if (handle >= quint32(m_slots.size()))
            m_slots.resize(int(std::min<quint32>(handle + 1, 65536)));
        static int none = -1;
        return handle < quint32(m_slots.size()) ? m_slots[int(handle)] : none;
    };
    switch (type) {
    case Emf::SetBkMode:
    case Emf::SetPolyFillMode:
    case Emf::SetTextAlign:
        if (!need(12))
            return false;
        // The mode values are the same in both formats, so the low word can be passed on.
        record(type == Emf::SetBkMode         ? Wmf::SetBkMode
               : type == Emf::SetPolyFillMode ? Wmf::SetPolyFillMode
                                              : Wmf::SetTextAlign,
               {qint16(u32(r + 8))});
        return true;
    case Emf::SetTextColor:
    case Emf::SetBkColor: {
        if (!need(12))
            return false;
        const quint32 c = u32(r + 8);
        // A colour is one 32-bit value, so its low word comes first even though separate
        // parameters are reversed.
        record(type == Emf::SetTextColor ? Wmf::SetTextColor : Wmf::SetBkColor,
               {qint16(c & 0xFFFF), qint16(c >> 16)});
        return true;
    }
    case Emf::SaveDC:
        record(Wmf::SaveDC, {});
        return true;
    case Emf::RestoreDC:
        // -1 means the state saved last, whatever level the source record names.
        record(Wmf::RestoreDC, {-1});
        return true;
    case Emf::IntersectClipRect:
    case Emf::Rectangle:
    case Emf::Ellipse: {
        if (!need(24))
            return false;
        const quint16 f = type == Emf::IntersectClipRect ? Wmf::IntersectClipRect
                          : type == Emf::Rectangle       ? Wmf::Rectangle
                                                         : Wmf::Ellipse;
        // Reversed parameters: bottom, right, top, left.
        record(f, {coord(i32(r + 20)), coord(i32(r + 16)), coord(i32(r + 12)), coord(i32(r + 8))});
        return true;
    }
    case Emf::ExtCreatePen: {
        if (!need(52))
            return false;
        // The reference stays valid through createObject(), which changes m_used and not m_slots.
        int &s = slot(u32(r + 8));
        if (s >= 0)
            m_used[s] = false;
        s = createObject();
        // Drops the geometric type bit, which lies above 16 bits, and keeps dash style, cap and
        // join.
        quint32 style = u32(r + 28) & 0xFFFF;
        // The simple pen record has no room for a dash array, so custom dashes become plain ones:
        // 0x10207 is cut to 0x0207 and turns into 0x0201, keeping its flat cap.
        if ((style & 0xF) == Emf::PenUserStyle)
            style = (style & ~0xFu) | Emf::PenDash;
        // At least 1, so that thin lines do not round to zero: width 1 with divisor 4 would. The
        // zero written after the width is the unused y of a point.
        const qint32 width = std::max(1, int(std::lround(double(u32(r + 32)) / m_divisor)));
        const quint32 color = u32(r + 40);
        record(Wmf::CreatePenIndirect, {qint16(style), qint16(std::min(width, MostCoordinate)), 0,
                                        qint16(color & 0xFFFF), qint16(color >> 16)});
        return true;
    }
    case Emf::CreateBrushIndirect: {
        if (!need(24))
            return false;
        int &s = slot(u32(r + 8));
        if (s >= 0)
            m_used[s] = false;
        s = createObject();
        const quint32 color = u32(r + 16);
        // Object records follow the field order of the structure, so nothing is reversed here.
        record(Wmf::CreateBrushIndirect,
               {qint16(u32(r + 12)), qint16(color & 0xFFFF), qint16(color >> 16), qint16(u32(r + 20))});
        return true;
    }
    case Emf::ExtCreateFontIndirectW: {
        if (!need(12 + 92))
            return false;
        int &s = slot(u32(r + 8));
        if (s >= 0)
            m_used[s] = false;
        s = createObject();
        const char *lf = r + 12;
        beginRecord(Wmf::CreateFontIndirect);
        // Height and width are lengths and are scaled, keeping their sign; the next three values
        // are angles and weight, which must not be.
        for (int i = 0; i < 2; ++i)
            put16(coord(i32(lf + 4 * i)));
        for (int i = 2; i < 5; ++i)
            put16(qint16(i32(lf + 4 * i)));
        // Eight one-byte fields that are laid out alike in both formats.
        m_body.append(lf + 20, 8);
        QString face;
        for (int i = 0; i < 32; ++i) {
            const quint16 c = qFromLittleEndian<quint16>(lf + 28 + 2 * i);
            if (!c)
                break;
            face.append(QChar(c));
        }
        // Cut to 31 bytes and filled to 32, so the fixed-size name always ends in a zero byte.
        QByteArray name = face.toLatin1().left(31);
        name.append(QByteArray(32 - name.size(), '\0'));
        m_body.append(name);
        endRecord();
        return true;
    }
    case Emf::SelectObject: {
        if (!need(12))
            return false;
        // Stock objects other than the empty pen and brush leave index at -1, and no selection is
        // written.
        const quint32 handle = u32(r + 8);
        int index = -1;
        if (handle == Emf::NullPen)
            index = m_nullPen;
        else if (handle == Emf::NullBrush)
            index = m_nullBrush;
        else if (!(handle & Emf::StockObject))
            index = slot(handle);
        if (index >= 0)
            record(Wmf::SelectObject, {qint16(index)});
        return true;
    }
    case Emf::DeleteObject: {
        if (!need(12))
            return false;
        const quint32 handle = u32(r + 8);
        if (handle & Emf::StockObject)
            return true;
        int &s = slot(handle);
        if (s >= 0) {
            // The record and the freed index belong together: the reader frees its place too, so
            // the next object created gets the same index on both sides.
            record(Wmf::DeleteObject, {qint16(s)});
            m_used[s] = false;
            s = -1;
        }
        return true;
    }
    case Emf::Polygon:
    case Emf::Polyline: {
        if (!need(28))
            return false;
        const quint32 count = u32(r + 24);
        if (!need(28 + quint64(count) * 8))
            return false;
        const char *pts = r + 28;
        if (type == Emf::Polyline) {
            // Long lines go out in pieces that share their end points.
            for (quint32 start = 0; start + 1 < count; start += MostPolyPoints - 1) {
                // 40000 points go out as points 0 to 32766, then 7234 points starting again at
                // 32766, so the line has no gap. A single point writes nothing.
                const quint32 k = std::min<quint32>(MostPolyPoints, count - start);
                beginRecord(Wmf::Polyline);
                put16(qint16(k));
                for (quint32 i = start; i < start + k; ++i) {
                    put16(coord(i32(pts + 8 * i)));
                    put16(coord(i32(pts + 8 * i + 4)));
                }
                endRecord();
            }
            return true;
        }
        // A filled shape cannot be cut into pieces like a line, so points are left out instead.
        const QVector<qint32> xy = thinned(pts, count);
        beginRecord(Wmf::Polygon);
        put16(qint16(xy.size() / 2));
        for (qint32 v : xy)
            put16(coord(v));
        endRecord();
        return true;
    }
    case Emf::PolyPolygon:
    case Emf::PolyPolyline: {
        if (!need(32))
            return false;
        const quint32 parts = u32(r + 24), total = u32(r + 28);
        if (!need(32 + quint64(parts) * 4 + quint64(total) * 8))
            return false;
        const char *counts = r + 32;
        const char *pts = counts + 4 * quint64(parts);
        // Summed in 64 bits so that it cannot wrap. Since the sum is at most total, the point
        // reads below stay inside the record.
        quint64 used = 0;
        for (quint32 i = 0; i < parts; ++i)
            used += u32(counts + 4 * i);
        if (used > total)
            return false;
        // There is no record for several polylines at once, so each part becomes its own, split as
        // above.
        if (type == Emf::PolyPolyline) {
            quint64 offset = 0;
            for (quint32 i = 0; i < parts; ++i) {
                const quint32 c = u32(counts + 4 * i);
                for (quint32 start = 0; start + 1 < c; start += MostPolyPoints - 1) {
                    const quint32 k = std::min<quint32>(MostPolyPoints, c - start);
                    beginRecord(Wmf::Polyline);
                    put16(qint16(k));
                    for (quint32 j = start; j < start + k; ++j) {
                        put16(coord(i32(pts + 8 * (offset + j))));
                        put16(coord(i32(pts + 8 * (offset + j) + 4)));
                    }
                    endRecord();
                }
                offset += c;
            }
            return true;
        }
        QVector<QVector<qint32>> polys;
        quint64 offset = 0;
        // The number of polygons has to fit a signed word; parts beyond 32767 are dropped.
        for (quint32 i = 0; i < parts && polys.size() < MostPolyPoints; ++i) {
            const quint32 c = u32(counts + 4 * i);
            polys.append(thinned(pts + 8 * offset, c));
            offset += c;
        }
        // All the counts come before the first point, and they are the counts after thinning,
        // which is why the polygons are collected beforehand.
        beginRecord(Wmf::PolyPolygon);
        put16(qint16(polys.size()));
        for (const QVector<qint32> &p : polys)
            put16(qint16(p.size() / 2));
        for (const QVector<qint32> &p : polys)
            for (qint32 v : p)
                put16(coord(v));
        endRecord();
        return true;
    }
    case Emf::StretchDIBits: {
        if (!need(80))
            return false;
        const quint32 offBmi = u32(r + 48), cbBmi = u32(r + 52), offBits = u32(r + 56), cbBits = u32(r + 60);
        // Bitmap header and bits must adjoin, because they are copied below as one block.
        if (!need(quint64(offBmi) + cbBmi) || !need(quint64(offBits) + cbBits) || offBits != offBmi + cbBmi)
            return false;
        const qint32 x = i32(r + 24), y = i32(r + 28), cx = i32(r + 72), cy = i32(r + 76);
        beginRecord(Wmf::StretchDIB);
        put32(u32(r + 68));
        put16(qint16(u32(r + 64)));
        // The source rectangle is in pixels of the bitmap and stays unscaled; only the target
        // rectangle goes through coord().
        put16(qint16(i32(r + 44)));   // source height, width, y, x
        put16(qint16(i32(r + 40)));
        put16(qint16(i32(r + 36)));
        put16(qint16(i32(r + 32)));
        put16(coord(cy));
        put16(coord(cx));
        put16(coord(y));
        put16(coord(x));
        m_body.append(r + offBmi, int(cbBmi + cbBits));
        endRecord();
        return true;
    }
    case Emf::ExtTextOutW: {
        if (!need(76))
            return false;
        const qint32 x = i32(r + 36), y = i32(r + 40);
        const quint32 chars = u32(r + 44), offString = u32(r + 48), offDx = u32(r + 72);
        // An offset of 0 means that there are no advances, so that array is only checked when
        // present.
        if (!need(quint64(offString) + 2 * quint64(chars)) || (offDx && !need(quint64(offDx) + 4 * quint64(chars))))
            return false;
        QString text;
        for (quint32 i = 0; i < chars; ++i)
            text.append(QChar(qFromLittleEndian<quint16>(r + offString + 2 * i)));
        QTextCodec *codec = QTextCodec::codecForName("windows-1252");
        QByteArray bytes;
        QVector<qint16> dx;
        // Builds one byte and one advance per character. A surrogate pair becomes a single "?"
        // with both advances added, say 10 + 0 = 10, so the text after it keeps its place.
        for (quint32 i = 0; i < chars; ++i) {
            qint32 advance = offDx ? i32(r + offDx + 4 * i) : 0;
            QString one(text.at(int(i)));
            if (text.at(int(i)).isHighSurrogate() && i + 1 < chars) {
                one.append(text.at(int(i + 1)));
                advance += offDx ? i32(r + offDx + 4 * (i + 1)) : 0;
                ++i;
            }
            QByteArray b = codec ? codec->fromUnicode(one) : one.toLatin1();
            if (b.size() != 1 || (b == "?" && one != QLatin1String("?")))
                b = "?";
            bytes.append(b);
            dx.append(coord(advance));
        }
        // The length is a signed word; longer text is left out without failing the conversion.
        if (bytes.size() > MostPolyPoints)
            return true;
        beginRecord(Wmf::ExtTextOut);
        put16(coord(y));
        put16(coord(x));
        put16(qint16(bytes.size()));
        // No options, so no rectangle follows and the string comes next.
        put16(0);
        m_body.append(bytes);
        // The advances must start on a word boundary; the length written above does not count this
        // byte.
        if (bytes.size() % 2)
            m_body.append('\0');
        for (qint16 v : dx)
            put16(v);
        endRecord();
        return true;
    }
    // Record types without a case are passed over and do not fail the conversion.
    default:
        // The mapping is the comment's own; world transforms and comments
        // are not written by our engine.
        return true;
    }
}
