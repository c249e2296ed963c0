/*
 * Checks how plot objects are stored in and restored from older binary records, with fixture files
 * as the reference. A PlotObject holder goes out through writtenSlot() and comes back through
 * readSlot(), and held<T>() then looks at the object inside. The w_ files fix the exact bytes of
 * the writer, carbon_read.json lists the fields expected from the reader, and the v7_ files hold
 * still older line and shape records that are converted into holders. The last tests cut these
 * fixtures short or overwrite their length fields and look at the stream status, which is how a
 * reader reports damage.
 */
#include "core/MacTableRecord.h"
#include "files/CarbonArcObject.h"
#include "files/CarbonAttributes.h"
#include "files/CarbonBezierObject.h"
#include "files/CarbonBoxFamilyObject.h"
#include "files/CarbonLayoutObject.h"
#include "files/CarbonLineObject.h"
#include "files/CarbonMacPictObject.h"
#include "files/CarbonObjectSlot.h"
#include "files/CarbonPatternMap.h"
#include "files/CarbonPolygonObject.h"
#include "files/CarbonTableObject.h"
#include "files/CarbonWriteContext.h"
#include "files/LegacyLineRecord.h"
#include "files/LegacyShapeRecord.h"
#include "files/LegacyWidthCode.h"
#include "objects/ArcObject.h"
#include "objects/BezierObject.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/ImageObject.h"
#include "objects/LayoutObject.h"
#include "objects/LegendBoxObject.h"
#include "objects/LineObject.h"
#include "objects/MacPictObject.h"
#include "objects/MacTableConversion.h"
#include "objects/OvalObject.h"
#include "objects/PlotDataObject.h"
#include "objects/PlotObject.h"
#include "objects/PolygonObject.h"
#include "objects/RBoxObject.h"
#include "objects/TableObject.h"
#include "objects/ShapeTestHost.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"
#include "support/SequentialDevice.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cmath>
#include <functional>
#include <limits>

namespace {

QByteArray fixture(const QString &name)
{
    return fixtureBytes(QStringLiteral("files"), name);
}

ObjectAttributes attrs(int fill, int pen, int fore, int back, int width, int style)
{
    // Takes plain ints and narrows them to the 16-bit fields, so a value such as 300 survives here
    // and is cut to a byte only by the record.
    ObjectAttributes a;
    a.fillPattern = qint16(fill);
    a.penPattern = qint16(pen);
    a.foreColor = qint16(fore);
    a.backColor = qint16(back);
    a.lineWidth = qint16(width);
    a.lineStyle = qint16(style);
    return a;
}

ObjectAttributes attrsOf(const QJsonValue &v)
{
    // The order in the file is fill, pen, fore, back, width, style. A missing entry reads as 0,
    // since a const QJsonArray gives an undefined value past its end.
    const QJsonArray a = v.toArray();
    return attrs(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt(), a[5].toInt());
}

QRectF rectOf(const QJsonValue &v)
{
    // The four numbers are x, y, width and height, not two corners.
    const QJsonArray a = v.toArray();
    return QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
}

QVector<QPointF> pointsOf(const QJsonValue &v)
{
    QVector<QPointF> points;
    for (const QJsonValue &p : v.toArray())
        points << QPointF(p.toArray()[0].toDouble(), p.toArray()[1].toDouble());
    return points;
}

QByteArray writtenSlot(const PlotObject &holder, const CarbonWriteContext &context = CarbonWriteContext())
{
    // QDataStream writes big-endian unless told otherwise, which is also the order that putInt32()
    // uses when it patches these bytes.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeCarbonPlotObject(out, holder, context);
    return bytes;
}

// Reads one slot from the front of the bytes; the status and how far the
// stream got come back too.
PlotObject readSlot(const QByteArray &bytes, QDataStream::Status *status = nullptr, qint64 *consumed = nullptr)
{
    // The stream runs over a buffer of our own, not straight over the byte array, so that the
    // buffer's position can tell how many bytes the slot took.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    PlotObject holder;
    readCarbonPlotObject(in, MacFontTable(), holder);
    if (status)
        *status = in.status();
    if (consumed)
        *consumed = buffer.pos();
    return holder;
}

// Null when the holder's object is of another class, so a test can try one class after another.
// The pointer is borrowed: in a one-line use on readSlot() the temporary holder lives to the end
// of the full expression, but longer uses must keep the holder in a variable.
template <class T>
T *held(const PlotObject &holder)
{
    return dynamic_cast<T *>(holder.object());
}

void putInt32(QByteArray &b, int at, qint32 v)
{
    // Highest byte first: the largest qint32 becomes 7F FF FF FF and -1 becomes four FF bytes. The
    // bytes are replaced in place, so at + 3 must lie inside the array and the total size stays
    // the same.
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((quint32(v) >> (24 - 8 * i)) & 0xFF);
}

// A holder made by the function, written and compared with the file.
struct WriteCase
{
    const char *file;
    // Called once for its case; the new object is handed to the holder. A null result stands for
    // an empty slot.
    std::function<AbstractPObject *()> make;
    CarbonWriteContext context;
};

} // namespace

class CarbonRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the slots in this order and pairs each _data slot with its test by name, so the
    // two must be renamed together.
    void patternMaps();
    void attributesKeepTheirCodes();
    void writerGivesGoldenBytes();
    void tableWriter();
    void readerGivesFixtureFields();
    void slotsAreReadInStep();
    void roundTrips();
    void oversizedCodesDraw();
    void olderLineRecord();
    void olderShapeRecords();
    void widthCodes_data();
    void widthCodes();
    void cutAtEveryOffset();
    void forgedLengths_data();
    void forgedLengths();
    void forgedLengthsOnSequentialDevice();
};

void CarbonRecordsTest::patternMaps()
{
    // Legacy 0..21 and back, the inverse on every modern index a legacy
    // code gives; the others fall to 5 and 21.
    const int toModern[] = {0, 1, 2, 3, 4, 5, 14, 13, 20, 10, 16, 8, 9, 7, 15, 22, 11, 18, 19, 12, 6, 17};
    // The table needs 22 different values for the way back to be exact. For example legacy 6 gives
    // modern 14, and modern 14 gives 6 again; modern 21 is not in the table.
    for (int code = 0; code < 22; ++code) {
        QCOMPARE(int(legacyPatternToPattern(code)), toModern[code]);
        QCOMPARE(int(patternToLegacyPattern(toModern[code])), code);
    }
    QCOMPARE(int(legacyPatternToPattern(15)), 22);
    QCOMPARE(int(patternToLegacyPattern(22)), 15);
    // Codes outside 0..21 share one fallback on either side of the range, so a byte above 127
    // gives 5 whether it arrives signed or unsigned.
    QCOMPARE(int(legacyPatternToPattern(200)), 5);   // -56 as a signed byte
    QCOMPARE(int(legacyPatternToPattern(-1)), 5);
    QCOMPARE(int(legacyPatternToPattern(22)), 5);
    for (int modern : {21, 23, -1, 1000})
        QCOMPARE(int(patternToLegacyPattern(modern)), 21);
    // The fallback does not lead back: modern 21 becomes legacy 21, which is modern 17. From there
    // on it is stable, as 17 and legacy 21 map to each other.
    QCOMPARE(int(legacyPatternToPattern(patternToLegacyPattern(21))), 17);
}

void CarbonRecordsTest::attributesKeepTheirCodes()
{
    // Patterns go through the legacy map, the other four are just cut to a byte: 15 becomes 14, 23
    // has no legacy code and becomes 21, and 300 becomes 300 - 256 = 44.
    const CarbonAttributes c = CarbonAttributes::fromObjectAttributes(attrs(15, 23, 205, 300, 200, 255));
    QCOMPARE(int(c.fillPattern), 14);
    QCOMPARE(int(c.penPattern), 21);
    QCOMPARE(int(c.foreColor), 205);
    QCOMPARE(int(c.backColor), 300 & 0xFF);
    // Width and style are unsigned bytes; as signed ones 200 and 255 would come back as -56 and
    // -1.
    QCOMPARE(int(c.lineWidth), 200);
    QCOMPARE(int(c.lineStyle), 255);
    // What was lost stays lost: pen pattern 23 returns as 17 and back colour 300 as 44, while fill
    // pattern 15 is restored through legacy 14.
    const ObjectAttributes back = c.toObjectAttributes();
    QCOMPARE(back, attrs(15, 17, 205, 44, 200, 255));
}

void CarbonRecordsTest::writerGivesGoldenBytes()
{
    CarbonWriteContext metric;
    metric.metricUnits = true;
    metric.pageSize = QSize(612, 792);
    CarbonWriteContext inches = metric;
    // Differs from the metric context in the units alone, so both layout cases share one page
    // size.
    inches.metricUnits = false;

    const QVector<WriteCase> cases = {
        {"w_line.bin",
         [] {
             return new LineObject(ArrowHeadSpec(ArrowHeadSpec::FilledBarb), QLineF(100.4, 200.6, 3000, 4000.5),
                                   attrs(22, 1, 12, 3, 5, 2));
         },
         {}},
        {"w_box.bin", [] { return new BoxObject(QRectF(10.5, 20.25, 300, 150), attrs(21, 23, 300, 0, 200, 8)); }, {}},
        {"w_rbox.bin", [] { return new RBoxObject(QRectF(0, 0, 100, 50), attrs(6, 17, 1, 2, 3, 4)); }, {}},
        {"w_oval.bin", [] { return new OvalObject(QRectF(-10, -20, 30, 40), attrs(12, 0, 7, 0, 0, 0)); }, {}},
        {"w_legendbox.bin", [] { return new LegendBoxObject(QRectF(1000, 2000, 500, 600), ObjectAttributes()); }, {}},
        {"w_polygon.bin",
         [] {
             auto *p = new PolygonObject(attrs(2, 1, 7, 0, 1, 0));
             QVector<QPointF> points;
             // 120 points are more than the 100 that the record keeps, and the 0.4 adds a fraction
             // that its two-byte coordinates cannot hold.
             for (int i = 0; i < 120; ++i)
                 points << QPointF(10 * i, 5 * i + 0.4);
             p->setPoints(points);
             p->setClosed(true);
             p->setRect(QRectF(0, 0, 1190, 595));
             return p;
         },
         {}},
        {"w_arc_q1.bin", [] { return new ArcObject(QRectF(10, 20, 30, 40), 1, attrs(3, 1, 12, 4, 5, 2)); }, {}},
        {"w_arc_q2.bin", [] { return new ArcObject(QRectF(10, 20, 30, 40), 2, attrs(3, 1, 12, 4, 5, 2)); }, {}},
        {"w_bezier.bin",
         [] {
             auto *b = new BezierObject(ObjectAttributes());
             // 34 anchors make 102 points, three more than the record keeps, so this golden file
             // also fixes where a curve is cut.
             for (int i = 0; i < 34; ++i) {
                 b->incoming << QPointF(30 * i, 10);
                 b->anchors << QPointF(30 * i + 10, 20.5);
                 b->outgoing << QPointF(30 * i + 20, 30);
             }
             b->rect = QRectF(0, 0, 1020, 30);
             return b;
         },
         {}},
        {"w_group.bin",
         [] {
             auto *g = new GroupObject(7, 2, ObjectAttributes(), -1, 3);
             g->rect = QRectF(100, 200, 300, 400);
             return g;
         },
         {}},
        {"w_plotdata.bin",
         [] {
             auto *d = new PlotDataObject(ObjectAttributes());
             d->selectedElement = 2;
             d->hitElement = -1;
             return d;
         },
         {}},
        {"w_pict.bin",
         [] {
             // Skips the 4-byte slot header and 26 more bytes, 30 in all. The picture's length
             // stands at offset 26 and takes 4 bytes, so the rest of the fixture is exactly the
             // picture data.
             const QByteArray bytes = fixture(QStringLiteral("r_pict.bin")).mid(Carbon_Object::HeaderBytes + 26);
             return new MacPictObject(QRectF(10, 10, 200, 100), bytes, QRectF(1, 2, 3, 4), ObjectAttributes());
         },
         {}},
        {"w_layout_own.bin",
         [] {
             LayoutGeometry g;
             g.naturalSize = false;
             g.anchorIsPage = true;
             g.offset = QSizeF(150.4, 250);
             g.frameSize = QSizeF(400, 300);
             g.pageSize = QSizeF(500.5, 0);
             auto *item = new LayoutObject(QRectF(0, 0, 300, 200), 3, g, attrs(0, 1, 1, 0, 0, 8));
             item->setFlags(LayoutObject::Hidden);
             return item;
         },
         metric},
        {"w_layout_plot.bin",
         [] {
             LayoutGeometry g;
             g.offset = QSizeF(10, 20);
             g.frameSize = QSizeF(400, 0);
             g.pageSize = QSizeF(500, 0);
             auto *item = new LayoutObject(QRectF(50, 60, 70, 80), 0, g, ObjectAttributes());
             return item;
         },
         inches},
        {"w_empty.bin", [] { return nullptr; }, {}},
        // Images and pictures have no legacy kind: an empty slot.
        {"w_empty.bin", [] { return new ImageObject(ObjectAttributes()); }, {}},
        {"w_box_far.bin",
         [] {
             // Values that no 32-bit integer can hold, and a NaN edge. Converting such a double
             // straight to an integer is undefined in C++, so the writer has to bring it into
             // range first; the golden file fixes what comes out.
             QRectF r;
             r.setCoords(1e10, -1e10, std::numeric_limits<double>::quiet_NaN(), 5);
             return new BoxObject(r, ObjectAttributes());
         },
         {}},
    };
    for (const WriteCase &c : cases) {
        const QString file = QString::fromLatin1(c.file);
        AbstractPObject *object = c.make();
        // A null object is not handed over, so the holder stays as constructed and must be written
        // as an empty slot.
        PlotObject holder;
        if (object)
            holder.setObject(object);
        const QByteArray golden = fixture(file);
        const QByteArray bytes = writtenSlot(holder, c.context);
        // Prints both byte strings before the check below, which on failure names just the file
        // and ends the test.
        if (bytes != golden)
            qWarning().noquote() << file << "written" << bytes.toHex() << "\n  golden" << golden.toHex();
        QVERIFY2(bytes == golden, qPrintable(file));
    }
    // The layout item keeps the window number it was given.
    LayoutObject item(QRectF(), 17, LayoutGeometry(), ObjectAttributes());
    // The item lives on the stack, so the holder is given a heap copy, like the objects made with
    // new elsewhere.
    PlotObject holder(item.clone());
    // Builds the record without writing it, so that the field can be looked at directly.
    const Carbon_LayoutObject record(holder, false, QSize());
    QCOMPARE(int(record.plotWindow), 17);
}

void CarbonRecordsTest::tableWriter()
{
    ZPTable table;
    table.setSize(2, 2, true);
    table.cells[0].text = QStringLiteral("x");
    // Cells are stored row by row: in a table of two columns, row 1 and column 1 is cell 1 * 2 + 1
    // = 3, which is read back with cellAt(1, 1) below.
    table.cells[3].text = QStringLiteral("long text");
    PlotObject holder(new TableObject(QPointF(120.4, 80), table, attrs(3, 1, 7, 0, 0, 0)));
    CarbonWriteContext context;
    // Added before anything is written: the expected record below is laid out with the same
    // context, and the two match only if both see the same fonts.
    context.fonts.addFamily(QStringLiteral("DejaVu Sans"));
    const QByteArray bytes = writtenSlot(holder, context);

    // MacPoint takes the vertical coordinate first, so x 120.4 and y 80 become {80, 120}. As the
    // expected record comes from the conversion itself, this test fixes the framing around the
    // table and not the bytes within it.
    const MacTableRecord expected = MacTableConversion::fromTable(table, MacPoint{80, 120}, context.fonts,
                                                                  context.tableLabelOptions, nullptr);
    const QByteArray record = expected.toBytes();
    // With an empty record the comparison below would prove nothing about the table.
    QVERIFY(!record.isEmpty());
    QByteArray head;
    // The parts add up to 4 + 8 + 6 + 4 + 2 + 2 + 4 = 30 bytes, which puts the length at offset
    // 26, where forgedLengths() overwrites it.
    QDataStream h(&head, QIODevice::WriteOnly);
    // Header, the laid-out rectangle at 72 dpi, attributes, 4 reserved
    // bytes, two int16 0, the length.
    h << quint8(0) << quint8(8) << quint8(0) << quint8(0) << expected.bounds << qint8(3) << qint8(1) << quint8(7)
      << quint8(0) << quint8(0) << quint8(0) << qint32(0) << qint16(0) << qint16(0) << qint32(record.size());
    QCOMPARE(bytes, head + record);
    QVERIFY(expected.bounds.right > expected.bounds.left);

    // And back: the table stands at the record's position.
    const PlotObject back = readSlot(bytes);
    const auto *t = held<TableObject>(back);
    QVERIFY(t);
    // The fraction of 120.4 is gone for good, because the record keeps whole numbers.
    QCOMPARE(t->position, QPointF(120, 80));
    QCOMPARE(t->table.rows, 2);
    QCOMPARE(t->table.cellAt(1, 1).text, QStringLiteral("long text"));
}

void CarbonRecordsTest::readerGivesFixtureFields()
{
    const QJsonArray cases = QJsonDocument::fromJson(fixture(QStringLiteral("carbon_read.json"))).array();
    // An unreadable or unparsable list gives an empty array, and the loop would then pass without
    // testing anything.
    QVERIFY(cases.size() > 20);
    for (const QJsonValue &v : cases) {
        const QJsonObject c = v.toObject();
        const QString file = c[QStringLiteral("file")].toString();
        // Below zero marks a file of several slots, 0 a slot that must give no object, and any
        // other value is the kind the holder must report.
        const int kind = c[QStringLiteral("kind")].toInt();
        if (kind < 0)
            continue;   // a row of slots, read in slotsAreReadInStep
        const QByteArray bytes = fixture(file);
        QDataStream::Status status;
        qint64 consumed = 0;
        const PlotObject holder = readSlot(bytes, &status, &consumed);
        QVERIFY2(status == QDataStream::Ok, qPrintable(file));
        // Slots follow one another without an index, so a reader that stops early or late would
        // misread whatever comes next even if this object looks right.
        QVERIFY2(consumed == bytes.size(), qPrintable(file));
        if (kind == 0) {
            QVERIFY2(!holder.hasObject() && holder.flags == PlotObject::Empty, qPrintable(file));
            continue;
        }
        QVERIFY2(holder.hasObject() && holder.kind() == kind && holder.flags == 0, qPrintable(file));
        const AbstractPObject *object = holder.object();
        QVERIFY2(object->attributes == attrsOf(c[QStringLiteral("attributes")]), qPrintable(file));
        // Listed just for the kinds that keep a rectangle; where it is listed, the cast must
        // succeed as well.
        if (c.contains(QStringLiteral("rect"))) {
            const auto *r = dynamic_cast<const RectPObject *>(object);
            QVERIFY2(r && r->rect == rectOf(c[QStringLiteral("rect")]), qPrintable(file));
        }
        // From here on each block runs only for its own class, since held() gives null for the
        // others.
        if (const auto *line = held<LineObject>(holder)) {
            const QJsonArray l = c[QStringLiteral("line")].toArray();
            QCOMPARE(line->line, QLineF(l[0].toDouble(), l[1].toDouble(), l[2].toDouble(), l[3].toDouble()));
            const QJsonArray a = c[QStringLiteral("arrow")].toArray();
            QCOMPARE(line->arrow.length, qint16(a[0].toInt()));
            QCOMPARE(line->arrow.width, qint16(a[1].toInt()));
            QCOMPARE(line->arrow.inset, qint16(a[2].toInt()));
            QCOMPARE(line->arrow.style, qint16(a[3].toInt()));
        }
        if (const auto *polygon = held<PolygonObject>(holder)) {
            QCOMPARE(polygon->closed, c[QStringLiteral("closed")].toBool());
            QCOMPARE(polygon->points, pointsOf(c[QStringLiteral("points")]));
        }
        // The list holds the curve as one row of points while the object keeps three separate
        // lists, so they are joined before comparing.
        if (const auto *curve = held<BezierObject>(holder))
            QVERIFY2(curve->interleavedPoints() == pointsOf(c[QStringLiteral("points")]), qPrintable(file));
        if (const auto *arc = held<ArcObject>(holder))
            QVERIFY2(arc->quadrant == c[QStringLiteral("quadrant")].toInt(), qPrintable(file));
        if (const auto *group = held<GroupObject>(holder)) {
            const QJsonArray g = c[QStringLiteral("group")].toArray();
            QCOMPARE(int(group->firstMember), g[0].toInt());
            QCOMPARE(int(group->groupType), g[1].toInt());
            QCOMPARE(int(group->selectedMember), g[2].toInt());
            QCOMPARE(int(group->hitMember), g[3].toInt());
        }
        if (const auto *area = held<PlotDataObject>(holder)) {
            const QJsonArray e = c[QStringLiteral("elements")].toArray();
            QCOMPARE(int(area->selectedElement), e[0].toInt());
            QCOMPARE(int(area->hitElement), e[1].toInt());
        }
        if (const auto *table = held<TableObject>(holder)) {
            const QJsonArray p = c[QStringLiteral("position")].toArray();
            QCOMPARE(table->position, QPointF(p[0].toDouble(), p[1].toDouble()));
            QCOMPARE(table->table.rows, c[QStringLiteral("rows")].toInt());
            QCOMPARE(table->table.columns, c[QStringLiteral("columns")].toInt());
            const QJsonArray texts = c[QStringLiteral("texts")].toArray();
            // Goes by the number of texts listed, which must not exceed the number of cells,
            // because at() does not allow an index past the end.
            for (int i = 0; i < texts.size(); ++i)
                QCOMPARE(table->table.cells.at(i).text, texts[i].toString());
            const QJsonArray f = c[QStringLiteral("frame")].toArray();
            QCOMPARE(int(table->table.frame.style), f[0].toInt());
            QCOMPARE(int(table->table.frame.color), f[1].toInt());
        }
        if (const auto *picture = held<MacPictObject>(holder)) {
            QCOMPARE(picture->pictureFrame, rectOf(c[QStringLiteral("frame")]));
            QCOMPARE(picture->pictBytes, QByteArray::fromHex(c[QStringLiteral("pict")].toString().toLatin1()));
        }
        if (const auto *item = held<LayoutObject>(holder)) {
            QCOMPARE(int(item->plotWindowId), c[QStringLiteral("window")].toInt());
            QCOMPARE(int(item->flags), c[QStringLiteral("flags")].toInt());
            // Two flags come first, then three width and height pairs: offset, frame size and page
            // size.
            const QJsonArray g = c[QStringLiteral("geometry")].toArray();
            QCOMPARE(item->geometry.naturalSize, g[0].toBool());
            QCOMPARE(item->geometry.anchorIsPage, g[1].toBool());
            QCOMPARE(item->geometry.offset, QSizeF(g[2].toDouble(), g[3].toDouble()));
            QCOMPARE(item->geometry.frameSize, QSizeF(g[4].toDouble(), g[5].toDouble()));
            QCOMPARE(item->geometry.pageSize, QSizeF(g[6].toDouble(), g[7].toDouble()));
        }
    }
}

void CarbonRecordsTest::slotsAreReadInStep()
{
    // An empty slot, a sub-object, three EPS records (second blocks of 3,
    // 0 and -1 bytes), two unknown kinds and a line: every slot is read
    // whole, only the line gives an object, and the stream ends with it.
    const QByteArray bytes = fixture(QStringLiteral("r_stream.bin"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    // One entry for each of the eight slots (1 + 1 + 3 + 2 + 1), with 0 where no object may
    // appear.
    const QVector<int> kinds = {0, 0, 0, 0, 0, 0, 0, 1};
    for (int k : kinds) {
        PlotObject holder;
        readCarbonPlotObject(in, MacFontTable(), holder);
        // A slot that gives no object is not an error: the reader steps over it with the status
        // still Ok, or the slots after it could not be read.
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(holder.hasObject(), k != 0);
        if (k == 0) {
            QCOMPARE(int(holder.flags), int(PlotObject::Empty));
        } else {
            const auto *line = held<LineObject>(holder);
            QVERIFY(line);
            // The line is the last slot, so these numbers also show that the seven before it were
            // stepped over by the right number of bytes.
            QCOMPARE(line->line, QLineF(2, 1, 4, 3));
            QCOMPARE(line->arrow, ArrowHeadSpec(ArrowHeadSpec::NoHead));
        }
    }
    QVERIFY(buffer.atEnd());

    // The sub-object and EPS records keep their blocks (and write them back).
    buffer.seek(Carbon_Object::HeaderBytes + Carbon_Object::SlotFillerBytes);
    // Called one level below the slot reader, because the holder drops records that it has no
    // object for. The buffer was moved just past the empty first slot, whose size is the header
    // plus its filler.
    const std::unique_ptr<Carbon_Object> sub = readCarbonObject(in, MacFontTable());
    QCOMPARE(sub->kind(), int(Carbon_Object::SubKind));
    QByteArray again;
    QDataStream out(&again, QIODevice::WriteOnly);
    sub->write(out);
    QCOMPARE(again, bytes.mid(Carbon_Object::HeaderBytes + Carbon_Object::SlotFillerBytes, again.size()));
    // Header 4, fixed fields 22, then two blocks of 3 and 5 bytes, each behind a 4-byte length: 42
    // in all. The check is needed because the comparison above takes its length from the output
    // and would accept an empty one.
    QCOMPARE(again.size(), 4 + 22 + 4 + 3 + 4 + 5);
}

void CarbonRecordsTest::roundTrips()
{
    // Arcs: quadrant 1 writes code 2 and reads back 1; 2 writes 1.
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const PlotObject holder(new ArcObject(QRectF(0, 0, 10, 10), quadrant, ObjectAttributes()));
        const Carbon_ArcObject record(holder);
        // The swap of 1 and 2 is its own inverse, so mapping a quadrant twice gives the same
        // quadrant again.
        QCOMPARE(int(record.quadrantCode()), Carbon_ArcObject::mapQuadrant(quadrant));
        QCOMPARE(held<ArcObject>(readSlot(writtenSlot(holder)))->quadrant, quadrant);
    }
    QCOMPARE(Carbon_ArcObject::mapQuadrant(1), 2);
    QCOMPARE(Carbon_ArcObject::mapQuadrant(2), 1);

    // A polygon of 120 points: count 100, length 400, the first 100 back.
    auto *polygon = new PolygonObject;
    for (int i = 0; i < 120; ++i)
        polygon->points << QPointF(i, -i);
    const PlotObject polygonHolder(polygon);
    const QByteArray polygonBytes = writtenSlot(polygonHolder);
    QDataStream p(polygonBytes);
    // Skips header 4, rectangle 8, attributes 6 and 4 reserved bytes. The count then stands at 22,
    // the closed flag at 24, the pad at 25 and the length at 26.
    p.skipRawData(4 + 8 + 6 + 4);
    qint16 count = 0;
    qint8 closed = 0, pad = 0;
    qint32 length = 0;
    p >> count >> closed >> pad >> length;
    QCOMPARE(int(count), 100);
    // 100 points of two 16-bit coordinates each, 4 bytes a point.
    QCOMPARE(length, 400);
    // The polygon is still reachable through its plain pointer because polygonHolder, which now
    // has it, lives to the end of the test.
    QCOMPARE(held<PolygonObject>(readSlot(polygonBytes))->points, polygon->points.mid(0, 100));

    // A curve of 34 anchors: 99 points, 33 anchors back.
    auto *curve = new BezierObject;
    for (int i = 0; i < 34; ++i) {
        curve->incoming << QPointF(i, 1);
        curve->anchors << QPointF(i, 2);
        curve->outgoing << QPointF(i, 3);
    }
    const PlotObject curveHolder(curve);
    // Only whole anchors are kept: 33 * 3 = 99, while a 34th would make 102.
    QCOMPARE(int(Carbon_BezierObject(curveHolder).count), 99);
    QCOMPARE(held<BezierObject>(readSlot(writtenSlot(curveHolder)))->anchors, curve->anchors.mid(0, 33));

    // Groups carry their four fields; layout items their size mode.
    auto *group = new GroupObject(-1, 9, ObjectAttributes(), 4, -7);
    const PlotObject groupHolder(group);
    const PlotObject groupBack = readSlot(writtenSlot(groupHolder));
    const auto *g = held<GroupObject>(groupBack);
    QCOMPARE(g->firstMember, qint16(-1));
    QCOMPARE(g->groupType, qint16(9));
    QCOMPARE(g->selectedMember, qint16(4));
    QCOMPARE(g->hitMember, qint16(-7));
    for (bool natural : {true, false}) {
        LayoutGeometry geometry;
        geometry.naturalSize = natural;
        // Set opposite to the natural size flag, so that mixing up the two in the record would
        // show in both passes.
        geometry.anchorIsPage = !natural;
        geometry.offset = QSizeF(12, 34);
        geometry.frameSize = QSizeF(500, 0);
        geometry.pageSize = QSizeF(600, 700);
        const PlotObject holder(new LayoutObject(QRectF(1, 2, 3, 4), 5, geometry, ObjectAttributes()));
        // Natural size is stored as mode 2 and a set size as mode 3; reading has to turn the mode
        // back into the flag.
        QCOMPARE(int(Carbon_LayoutObject(holder, false, QSize()).sizeMode), natural ? 2 : 3);
        const PlotObject back = readSlot(writtenSlot(holder));
        const auto *item = held<LayoutObject>(back);
        QCOMPARE(item->geometry, geometry);
        QCOMPARE(item->plotWindowId, 5);
    }

    // Patterns: 22 is written as 15 and comes back; 21 and 23 come back as 17.
    for (const auto &pair : {qMakePair(22, 22), qMakePair(21, 17), qMakePair(23, 17), qMakePair(15, 15)}) {
        // Through the legacy codes: 22 to 15 to 22, 21 to 21 to 17, 23 to 21 to 17, and 15 to 14
        // to 15. Fill and pen get the same value, so both are seen to use the same map.
        const PlotObject holder(new BoxObject(QRectF(0, 0, 1, 1), attrs(pair.first, pair.first, 7, 0, 0, 0)));
        const PlotObject back = readSlot(writtenSlot(holder));
        QCOMPARE(int(back.object()->attributes.fillPattern), pair.second);
        QCOMPARE(int(back.object()->attributes.penPattern), pair.second);
    }

    // A PICT keeps its bytes and takes the frame from them.
    const QByteArray pict = fixture(QStringLiteral("r_pict.bin")).mid(Carbon_Object::HeaderBytes + 26);
    // The frame passed in is empty, so the 100 by 50 found at the end can have come from nowhere
    // but the picture data.
    const PlotObject pictHolder(new MacPictObject(QRectF(0, 0, 10, 10), pict, QRectF(), ObjectAttributes()));
    const PlotObject pictBack = readSlot(writtenSlot(pictHolder));
    const auto *picture = held<MacPictObject>(pictBack);
    QCOMPARE(picture->pictBytes, pict);
    QCOMPARE(picture->pictureFrame, QRectF(0, 0, 100, 50));
}

void CarbonRecordsTest::oversizedCodesDraw()
{
    // Codes are kept as read, and drawing them falls back on every table
    // lookup: patterns, colours, widths, dashes and arrowheads.
    const QByteArray line = fixture(QStringLiteral("r_line.bin"));
    const PlotObject lineHolder = readSlot(line);
    // Kept as an unsigned byte; read as a signed one it would be -56.
    QCOMPARE(int(lineHolder.object()->attributes.lineWidth), 200);
    QCOMPARE(int(lineHolder.object()->attributes.foreColor), 205);
    QCOMPARE(int(held<LineObject>(lineHolder)->arrow.style), -1);

    ShapeTestHost host;
    QVector<PlotObject> holders;
    holders << lineHolder;
    // Chosen for both readings of a byte: signed they are -56, -1 and 127, unsigned 200, 255 and
    // 127, so a lookup meets indexes below its table as well as beyond it.
    for (int code : {200, 255, 127}) {
        const ObjectAttributes a = CarbonAttributes{qint8(code), qint8(code), quint8(code), quint8(code),
                                                    quint8(code), quint8(code)}
                                       .toObjectAttributes();
        holders << PlotObject(new BoxObject(QRectF(100, 100, 3000, 3000), a));
        holders << PlotObject(new OvalObject(QRectF(100, 100, 3000, 3000), a));
        // The code also serves as quadrant here, far outside 0..3.
        holders << PlotObject(new ArcObject(QRectF(100, 100, 3000, 3000), code, a));
        auto *l = new LineObject(a);
        l->setLine(QLineF(10, 10, 5000, 4000));
        ArrowHeadSpec arrow;
        // Goes through a signed byte first, so 200 becomes -56 and 255 becomes -1, the way a style
        // code arrives from a record.
        arrow.style = qint16(qint8(code));
        l->setArrowHead(arrow);
        holders << PlotObject(l);
    }
    for (const PlotObject &h : holders) {
        QImage image(host.devicePage().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Nothing is compared afterwards; the case is passed when each object has been drawn
        // without a crash or a failed assertion.
        h.object()->draw(painter, host, host.dpi, 1.0, host.devicePage(), 0, false, AbstractPObject::Widget, false);
    }
}

void CarbonRecordsTest::olderLineRecord()
{
    // int16 1, start (10, 20), end (30, 40), arrow code 1, width code 2, red.
    LegacyLineRecord record;
    QDataStream in(fixture(QStringLiteral("v7_line.bin")));
    in >> record;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(record.start, (MacPoint{10, 20}));
    QCOMPARE(record.end, (MacPoint{30, 40}));
    QCOMPARE(int(record.arrowCode), 1);
    QCOMPARE(int(record.widthCode), 2);
    QCOMPARE(int(record.colour), 205);

    QVector<ArrowHeadSpec> table = ShapeTestHost::defaultArrowHeads();
    // Makes this entry unlike the default heads, so the match below shows that the head is taken
    // from the table passed in and not made from the style number.
    table[2].length = 99;
    PlotObject holder;
    convertLegacyLineRecord(record, holder, false, table);
    const auto *line = held<LineObject>(holder);
    QVERIFY(line);
    // The record's points have the vertical coordinate first: start (10, 20) is x 20 and y 10.
    QCOMPARE(line->line, QLineF(20, 10, 40, 30));
    // Width code 2 gives 8 here and 3 in the second conversion, where the fine flag is set, as
    // listed in widthCodes_data(). Colour 205 becomes fore colour 2.
    QCOMPARE(line->attributes, attrs(1, 1, 2, 0, 8, 0));
    QCOMPARE(line->arrow, table[2]);
    // Converts into the same holder again, so the pointer taken above should not be used from here
    // on; the object is fetched anew.
    convertLegacyLineRecord(record, holder, true, table);
    QCOMPARE(int(held<LineObject>(holder)->attributes.lineWidth), 3);

    // Arrow codes 0, 1, 2 take entries 1, 2, 3; any other entry 0. A table
    // without the entry gives that style's own head.
    for (const auto &pair : {qMakePair(0, 1), qMakePair(2, 3), qMakePair(-1, 0), qMakePair(3, 0), qMakePair(77, 0)}) {
        record.arrowCode = qint16(pair.first);
        convertLegacyLineRecord(record, holder, false, table);
        QCOMPARE(held<LineObject>(holder)->arrow, table[pair.second]);
        convertLegacyLineRecord(record, holder, false, {});
        QCOMPARE(held<LineObject>(holder)->arrow, ArrowHeadSpec(qint16(pair.second)));
    }

    // The constructed defaults, written: 16 bytes.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << LegacyLineRecord();
    // In order: int16 1, start (0, 0), end (0, 0), arrow code -1, width code 0 and colour 33,
    // which is 2 + 4 + 4 + 2 + 2 + 2 bytes.
    QCOMPARE(bytes.toHex(), QByteArray("00010000000000000000ffff00000021"));
}

void CarbonRecordsTest::olderShapeRecords()
{
    // Shape code 12: a picture whose frame is its rectangle; fill code 3
    // in red: fore colour 2, fill pattern 15.
    LegacyShapeRecord record;
    QDataStream in(fixture(QStringLiteral("v7_shape_pict.bin")));
    in >> record;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    PlotObject holder;
    convertLegacyShapeRecord(record, holder, false, -1);
    const auto *picture = held<MacPictObject>(holder);
    QVERIFY(picture);
    QCOMPARE(picture->rect, QRectF(6, 5, 100, 50));
    QCOMPARE(picture->pictureFrame, picture->rect);
    QCOMPARE(picture->pictBytes, record.pict);
    // Width 4 turns into 1 once the fine flag is set, which is width code 1. The last argument
    // gives the back colour: 6 is taken as it is, and -1 leaves 0.
    QCOMPARE(picture->attributes, attrs(15, 1, 2, 0, 4, 0));
    convertLegacyShapeRecord(record, holder, true, 6);
    QCOMPARE(holder.object()->attributes, attrs(15, 1, 2, 6, 1, 0));

    // An oval in blue, grey fill, no line.
    QDataStream oval(fixture(QStringLiteral("v7_shape_oval.bin")));
    oval >> record;
    // The same record held the picture a moment ago, so reading a shape without one must clear the
    // old bytes.
    QVERIFY(oval.atEnd() && record.pict.isEmpty());
    convertLegacyShapeRecord(record, holder, false, -1);
    QVERIFY(held<OvalObject>(holder));
    QCOMPARE(holder.object()->attributes, attrs(8, 1, 1, 0, 0, ObjectAttributes::NoLine));

    // Shape codes and fill codes.
    for (const auto &pair : {qMakePair(1, int(AbstractPObject::RBox)), qMakePair(0, int(AbstractPObject::Box)),
                             qMakePair(8, int(AbstractPObject::Box)), qMakePair(-1, int(AbstractPObject::Box)),
                             qMakePair(9, int(AbstractPObject::MacPict))}) {
        // Codes 9 and 12 give pictures and 1 a rounded box, while 0, 8 and the negative code all
        // end as a plain box.
        record.shapeCode = qint16(pair.first);
        QCOMPARE(convertLegacyShapeRecord(record, holder, false, -1).kind(), pair.second);
    }
    // Back to a plain box, since the loop above left the picture code in the record.
    record.shapeCode = 0;
    for (const auto &pair : {qMakePair(0, 0), qMakePair(1, 8), qMakePair(2, 1), qMakePair(4, 0), qMakePair(-1, 0)}) {
        // Together with code 3 above, which gives 15, this covers the four known fill codes; 4 and
        // -1 lie just outside them and give 0, as code 0 does.
        record.fillCode = qint16(pair.first);
        QCOMPARE(int(convertLegacyShapeRecord(record, holder, false, -1).object()->attributes.fillPattern), pair.second);
    }

    // Written and read back, the picture bytes with it.
    LegacyShapeRecord pictRecord;
    pictRecord.shapeCode = 12;
    pictRecord.pict = QByteArray("abc");
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << pictRecord << LegacyShapeRecord();
    // Only the picture record has a length and data behind its 22 fixed bytes: 22 + 4 + 3, then 22
    // for the default one, 51 in all. Hence the offset 22 in forgedLengths_data().
    QCOMPARE(bytes.size(), 22 + 4 + 3 + 22);
    QDataStream back(bytes);
    LegacyShapeRecord a, b;
    back >> a >> b;
    QCOMPARE(a.pict, QByteArray("abc"));
    // The second record comes out right only if the first took exactly its 29 bytes.
    QCOMPARE(int(b.shapeCode), -1);
    QVERIFY(back.atEnd());
}

void CarbonRecordsTest::widthCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("fine");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<int>("shapeWidth");
    QTest::addColumn<int>("shapeStyle");
    // For codes 0 to 2 lines and shapes agree: 0, 1 and 3 with the fine flag, 2, 4 and 8 without
    // it.
    QTest::newRow("0 fine") << 0 << true << 0 << 0 << 0;
    QTest::newRow("0") << 0 << false << 2 << 2 << 0;
    QTest::newRow("1 fine") << 1 << true << 1 << 1 << 0;
    QTest::newRow("1") << 1 << false << 4 << 4 << 0;
    QTest::newRow("2 fine") << 2 << true << 3 << 3 << 0;
    QTest::newRow("2") << 2 << false << 8 << 8 << 0;
    // Codes 3 and 4 only mean something for shapes.
    QTest::newRow("3 fine") << 3 << true << 0 << 10 << 0;
    QTest::newRow("3") << 3 << false << 0 << 10 << 0;
    // Code 4 selects a line style, not a width, so the width stays 0 and the style becomes 8 with
    // or without the fine flag.
    QTest::newRow("4") << 4 << false << 0 << 0 << 8;
    QTest::newRow("4 fine") << 4 << true << 0 << 0 << 8;
    QTest::newRow("5") << 5 << false << 0 << 0 << 0;
    QTest::newRow("-1") << -1 << true << 0 << 0 << 0;
}

void CarbonRecordsTest::widthCodes()
{
    QFETCH(int, code);
    QFETCH(bool, fine);
    QFETCH(int, lineWidth);
    QFETCH(int, shapeWidth);
    QFETCH(int, shapeStyle);
    // Each row is put through both functions, and the line one must leave the style at 0 even for
    // code 4.
    const LegacyWidthCode line = LegacyWidthCode::ofLine(code, fine);
    QCOMPARE(int(line.lineWidth), lineWidth);
    QCOMPARE(int(line.lineStyle), 0);
    const LegacyWidthCode shape = LegacyWidthCode::ofShape(code, fine);
    QCOMPARE(int(shape.lineWidth), shapeWidth);
    QCOMPARE(int(shape.lineStyle), shapeStyle);
}

void CarbonRecordsTest::cutAtEveryOffset()
{
    // Every fixture cut short anywhere reads without harm, and a cut inside
    // a slot leaves the stream failed for the document reader to report.
    QStringList files = {QStringLiteral("r_stream.bin"), QStringLiteral("r_table.bin"), QStringLiteral("r_pict.bin")};
    for (const QJsonValue &v : QJsonDocument::fromJson(fixture(QStringLiteral("carbon_read.json"))).array())
        files << v.toObject()[QStringLiteral("file")].toString();
    for (const char *w : {"w_line.bin", "w_polygon.bin", "w_bezier.bin", "w_layout_own.bin", "w_pict.bin"})
        files << QString::fromLatin1(w);
    for (const QString &file : files) {
        const QByteArray whole = fixture(file);
        // Runs from no bytes at all up to one byte short, so the uncut file is never among the
        // cases.
        for (int n = 0; n < whole.size(); ++n) {
            QDataStream::Status status;
            readSlot(whole.left(n), &status);
            // That file holds eight slots and readSlot() takes just the first, so a cut further
            // back leaves a complete slot and the status Ok. The other files hold one slot each,
            // where any cut must show.
            if (file != QLatin1String("r_stream.bin"))
                QVERIFY2(status != QDataStream::Ok, qPrintable(QStringLiteral("%1 cut at %2").arg(file).arg(n)));
        }
    }
    for (const char *v7 : {"v7_line.bin", "v7_shape_pict.bin", "v7_shape_oval.bin"}) {
        const QByteArray whole = fixture(QString::fromLatin1(v7));
        const bool isLine = QByteArray(v7) == "v7_line.bin";
        for (int n = 0; n < whole.size(); ++n) {
            QDataStream in(whole.left(n));
            if (isLine) {
                LegacyLineRecord line;
                in >> line;
            } else {
                LegacyShapeRecord shape;
                in >> shape;
            }
            QVERIFY(in.status() != QDataStream::Ok);
        }
    }
}

void CarbonRecordsTest::forgedLengths_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("at");   // offset of the int32 length
    // Wider than the field, so that the sum below is made without overflow; it is narrowed when it
    // is written into the bytes.
    QTest::addColumn<qint64>("value");
    const struct
    {
        const char *file;
        int at;
    } fields[] = {
        {"r_polygon_short_count.bin", 26},
        {"r_bezier_6.bin", 26},
        {"r_table.bin", 26},
        {"r_pict.bin", 26},
        {"v7_shape_pict.bin", 22},
    };
    for (const auto &f : fields) {
        const QByteArray bytes = fixture(QString::fromLatin1(f.file));
        // The bytes that really follow the length field. A 29-byte shape record with its length at
        // 22 has 29 - 22 - 4 = 3, so left + 1 claims 4, the smallest length that is too long.
        const qint64 left = bytes.size() - f.at - 4;
        for (qint64 value : {qint64(-1), qint64(std::numeric_limits<qint32>::max()), left + 1,
                             qint64(std::numeric_limits<qint32>::min())})
            QTest::addRow("%s %lld", f.file, value) << QString::fromLatin1(f.file) << f.at << value;
    }
}

void CarbonRecordsTest::forgedLengths()
{
    QFETCH(QString, file);
    QFETCH(int, at);
    QFETCH(qint64, value);
    QByteArray bytes = fixture(file);
    // Only the field changes and the file keeps its size, so the claim and the bytes present
    // disagree.
    putInt32(bytes, at, qint32(value));
    QDataStream::Status status;
    // The older shape records are no slots and are read with their own operator.
    if (file.startsWith(QLatin1String("v7"))) {
        QDataStream in(bytes);
        LegacyShapeRecord record;
        in >> record;
        status = in.status();
        QVERIFY(record.pict.isEmpty());
    } else {
        const PlotObject holder = readSlot(bytes, &status);
        // The reader may still give a polygon, but then one without points, not one filled with
        // part of the data.
        if (const auto *polygon = held<PolygonObject>(holder))
            QVERIFY(polygon->points.isEmpty());
    }
    // Not ReadPastEnd: the length itself must be rejected, even when it is just one byte too long.
    // A QDataStream keeps its first error, so a later short read cannot cover this status.
    QCOMPARE(status, QDataStream::ReadCorruptData);
}

void CarbonRecordsTest::forgedLengthsOnSequentialDevice()
{
    // A device that cannot tell its size: the claimed length is never
    // allocated ahead of the bytes that arrive.
    QByteArray bytes = fixture(QStringLiteral("r_pict.bin"));
    putInt32(bytes, 26, std::numeric_limits<qint32>::max());
    // Comparing the claim with the bytes left is not possible here. The reader finds out only when
    // the data runs dry, and still has to report the same status as in forgedLengths().
    SequentialDevice device(bytes);
    QDataStream in(&device);
    PlotObject holder;
    readCarbonPlotObject(in, MacFontTable(), holder);
    QCOMPARE(in.status(), QDataStream::ReadCorruptData);

    // The sub-object's two lengths and the EPS record's.
    const QByteArray stream = fixture(QStringLiteral("r_stream.bin"));
    const int sub = Carbon_Object::HeaderBytes + Carbon_Object::SlotFillerBytes;
    // The sub-object's record takes 42 bytes, as checked in slotsAreReadInStep(), and the first
    // EPS record begins right behind it.
    const int eps = sub + 4 + 22 + 4 + 3 + 4 + 5;
    // Each second length stands behind the first one's 4 bytes and its block: 3 bytes in the
    // sub-object, 2 in the EPS record. If the fixture's blocks change size, these offsets must
    // follow.
    for (int at : {sub + 26, sub + 26 + 4 + 3, eps + 34, eps + 34 + 4 + 2}) {
        for (qint32 value : {-1, std::numeric_limits<qint32>::max()}) {
            QByteArray forged = stream;
            putInt32(forged, at, value);
            // The buffer works directly on the patched copy, which is made anew for each value so
            // that no earlier patch remains in it.
            QBuffer buffer(&forged);
            buffer.open(QIODevice::ReadOnly);
            QDataStream s(&buffer);
            // Three slots are enough: the empty one, the sub-object and the first EPS record. Once
            // one has failed the stream keeps its error, so reading on does not hide it.
            for (int i = 0; i < 3; ++i)
                readCarbonPlotObject(s, MacFontTable(), holder);
            // An EPS second block of -1 bytes is no block.
            const bool noBlock = at == eps + 34 + 4 + 2 && value == -1;
            // Of the eight combinations seven must fail. The one left, -1 in the EPS record's
            // second length, must read as Ok, so a general ban on negative lengths would break it.
            QVERIFY2((s.status() == QDataStream::Ok) == noBlock, qPrintable(QString::number(at)));
        }
    }
}

ZP_CORE_TEST_MAIN(CarbonRecordsTest)
#include "tst_CarbonRecords.moc"
