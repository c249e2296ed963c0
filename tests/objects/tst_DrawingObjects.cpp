/*
 * Checks drawing objects through two routes: their byte records and their page geometry. Record
 * tests write objects with helper functions, compare the bytes with stored fixtures or with a
 * second write, then damage or cut the bytes and expect ZPException with the target unchanged.
 * Geometry tests call objects through a small fake host whose resolution and units are set before
 * the call, and compare the results with worked numbers. The remaining tests cover the factory,
 * holder copying, selection bits and the page grid as painted into an image. Each test builds its
 * own objects, so the tests can run in any order.
 */
#include "core/GeometryHelpers.h"
#include "core/RecordTags.h"
#include "core/ZPException.h"
#include "objects/ArcObject.h"
#include "objects/BezierObject.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/ImageObject.h"
#include "objects/LayoutObject.h"
#include "objects/LegendBoxObject.h"
#include "objects/LineObject.h"
#include "objects/MacPictObject.h"
#include "objects/OvalObject.h"
#include "objects/PListObject.h"
#include "objects/PObjectHost.h"
#include "objects/PictureObject.h"
#include "objects/PlotDataObject.h"
#include "objects/PlotObject.h"
#include "objects/PolygonObject.h"
#include "objects/RBoxObject.h"
#include "objects/TableObject.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtTest>

#include <memory>

namespace {

// Ten plot units make one page point and both squares start at the origin, so converting is a
// plain scale: plot (1000, 500) is page (100, 50). The expected values in the geometry tests rest
// on this ratio.
const QRectF Page(0, 0, 600, 600);
const QRectF PlotUnits(0, 0, 6000, 6000);

// A 600-point page that is the plot-unit square, at a chosen resolution.
class FakeHost : public PObjectHost
{
public:
    double resolution() const override { return dpi; }
    QRectF pageRect() const override { return Page; }
    QPointF mapPlotToPagePoint(const QPointF &p) const override { return mapPointBetweenRects(p, PlotUnits, Page); }
    QPointF mapPageToPlotPoint(const QPointF &p) const override { return mapPointBetweenRects(p, Page, PlotUnits); }
    QColor paletteColor(int) const override { return Qt::black; }
    bool hasNoBackground() const override { return true; }
    QColor pageBackgroundColor() const override { return Qt::white; }
    bool showsGrid() const override { return false; }
    bool usesMetricUnits() const override { return metric; }
    // The host has no items behind it: chain calls do nothing and rectangle lookups return empty
    // ones. A test that needs a group's members or a legend's labels would have to give these
    // overrides real answers.
    void drawItemChain(QPainter &, const QRectF &, double, double, int, bool, int) override {}
    void moveItemChain(int, const QPointF &, bool) override {}
    QRectF itemsBoundingRect(int, int) const override { return QRectF(); }
    void scaleItemChain(int, const QRectF &, const QRectF &, bool) override {}
    int itemKind(int) const override { return -1; }
    // A negative index gives its own positive value as the group, so -5 gives 5; zero and above
    // give -1.
    int parentGroupOf(int i) const override { return i < 0 ? -i : -1; }
    QRectF labelBoundsAt(int, int) const override { return QRectF(); }
    QRectF legendBoxRect(int) const override { return QRectF(); }
    void setLegendBoxRect(int, const QRectF &) override {}
    QRectF legendBoxRectForScale(QPainter &, int, double, double, const QRectF &) override { return QRectF(); }
    void arrangeLegendLabels(const QRectF &, int) override {}

    // Public so that a test can change the resolution or units between calls on one host.
    double dpi = 72;
    bool metric = false;
};

// Returns an empty array when the file cannot be opened, which is why the caller must check for
// emptiness before comparing. ZP_FIXTURE_DIR has to be a string literal, since it is joined to the
// next literal at compile time.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(ZP_FIXTURE_DIR "/objects/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QByteArray holderBytes(const PlotObject &holder)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writePlotObject(out, holder, 0);
    return bytes;
}

// The bytes of the bare object, without the holder's frame that holderBytes adds. Byte offsets
// used by the tests count from the start of whichever of the two made the array.
QByteArray objectBytes(const AbstractPObject &o)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    o.write(out, 0);
    return bytes;
}

// A holder made from a kind and read from bytes, as the document reader does.
PlotObject readHolder(int kind, const QByteArray &bytes)
{
    PlotObject holder;
    // The object is made before the stream is read, so the caller has to pass the kind that the
    // bytes were written from.
    holder.createObjectByKind(kind);
    QDataStream in(bytes);
    in >> holder;
    return holder;
}

// One object of every kind with fields away from their defaults.
QVector<AbstractPObject *> objectsOfEveryKind()
{
    const ObjectAttributes a = [] {
        ObjectAttributes r;
        // Indexes 1 to 6 receive 3 to 8. With no value repeated, two fields exchanged between
        // writing and reading would show up.
        for (int n = 1; n <= 6; ++n)
            r.setByIndex(n, n + 2);
        return r;
    }();
    // The vector holds raw pointers and does not delete them. Each caller hands every element to a
    // PlotObject or a unique_ptr. The list has fifteen entries, as many as the kinds
    // factoryMakesEveryKind expects to be made, so a new kind needs an entry here too.
    QVector<AbstractPObject *> all;
    all << new LineObject(ArrowHeadSpec(4), QLineF(1.5, 2, 3000, 4000.25), a);
    all << new BoxObject(QRectF(10, 20, 300, 400), a);
    all << new RBoxObject(QRectF(11, 21, 301, 401), a);
    all << new OvalObject(QRectF(12, 22, 302, 402), a);
    auto *polygon = new PolygonObject(a);
    polygon->rect = QRectF(0, 0, 100, 100);
    polygon->points = {QPointF(0, 0), QPointF(100, 0), QPointF(50, 100)};
    polygon->closed = true;
    all << polygon;
    all << new ArcObject(QRectF(13, 23, 303, 403), 3, a);
    auto *bezier = new BezierObject(a);
    bezier->rect = QRectF(0, 0, 10, 10);
    // The three lists run in parallel, one incoming and one outgoing point for each anchor, so
    // they must keep the same length.
    bezier->anchors = {QPointF(0, 0), QPointF(10, 10)};
    bezier->incoming = {QPointF(1, 1), QPointF(9, 9)};
    bezier->outgoing = {QPointF(2, 2), QPointF(11, 11)};
    all << bezier;
    ZPTable table;
    table.bounds = QRectF(0, 0, 80, 40);
    table.rows = 1;
    table.columns = 2;
    table.setLinkedToFit(true);
    // One row of two columns needs exactly these two cells. The second has a character outside
    // ASCII and a font family of its own, so text encoding and per-cell style are both exercised.
    table.cells = {{ZPTableCellStyle(), QStringLiteral("a")}, {ZPTableCellStyle(), QStringLiteral("\u00b5")}};
    table.cells[1].style.fontFamily = QStringLiteral("DejaVu Sans");
    all << new TableObject(QPointF(100, 200), table, a);
    // The length is passed because the data starts with a zero byte; without it the array would
    // end there and be empty.
    all << new MacPictObject(QRectF(1, 2, 3, 4), QByteArray("\x00\x11\x02\xff", 4), QRectF(0, 0, 72, 72), a);
    all << new GroupObject(5, 2, a, 7, -1);
    auto *data = new PlotDataObject(a);
    data->selectedElement = 2;
    data->hitElement = 1;
    all << data;
    all << new LegendBoxObject(QRectF(100, 100, 500, 250), a);
    auto *layout = new LayoutObject(a);
    layout->rect = QRectF(0, 0, 3000, 2000);
    layout->plotWindowId = 2;
    layout->flags = 3;
    layout->geometry.naturalSize = true;
    layout->geometry.offset = QSizeF(12.5, 7);
    layout->geometry.frameSize = QSizeF(400, 300);
    layout->geometry.pageSize = QSizeF(850, 1100);
    all << layout;
    QImage image(4, 3, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so without the fill the image content would be
    // unpredictable.
    image.fill(QColor(10, 20, 30));
    all << new ImageObject(QRectF(5, 5, 40, 30), image, a);
    QPicture picture;
    {
        // The painter lives in its own block because the recording is complete only once the
        // painter has ended, and the picture is copied into an object right after.
        QPainter p(&picture);
        p.drawLine(0, 0, 10, 10);
    }
    all << new PictureObject(QRectF(6, 6, 60, 60), picture, QRectF(0, 0, 10, 10), a);
    return all;
}

} // namespace

// Qt Test runs the private slots as tests, and calls a slot named with _data first to supply the
// rows for the test of the same name. There are no data members, so nothing carries over from one
// test to the next.
class DrawingObjectsTest : public QObject
{
    Q_OBJECT
private slots:
    void recordsMatchTheirLayouts_data();
    void recordsMatchTheirLayouts();
    void recordsOfEveryKindReadBackIdentically();
    void wrongTagOrVersionThrowsAndKeepsTheObject();
    void cutRecordThrows();
    void hostileCountsThrowBeforeAllocating();
    void factoryMakesEveryKind();
    void holderCopiesAreIndependent();
    void orderEntryBits();
    void handleAt_data();
    void handleAt();
    void isNearSegment();
    void rectangleBounds();
    void rectangleMoveAndResize();
    void pageGridLines_data();
    void pageGridLines();
};

void DrawingObjectsTest::recordsMatchTheirLayouts_data()
{
    // Each row pairs stored bytes with freshly written ones. A kind of -1 marks rows that are not
    // a bare object record, such as holders and order entries; those are compared but not read
    // back through the factory.
    QTest::addColumn<QByteArray>("golden");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("kind");
    GroupObject group(7, 2, ObjectAttributes(), -1, -1);
    group.rect = QRectF(100.5, 200.25, 3000, 1500);
    QTest::newRow("group") << fixture("group.bin") << objectBytes(group) << 10;
    ObjectAttributes a;
    a.fillPattern = 3; a.foreColor = 12; a.backColor = 4; a.lineWidth = 5; a.lineStyle = 2;
    QTest::newRow("arc") << fixture("arc.bin") << objectBytes(ArcObject(QRectF(10, 20, 30, 40), 2, a)) << 6;
    ObjectAttributes b;
    b.lineWidth = 2;
    QTest::newRow("line") << fixture("line.bin")
                          << objectBytes(LineObject(ArrowHeadSpec(1), QLineF(1, 2, 3000, 4000), b)) << 1;
    QTest::newRow("holder of a box")
        << fixture("holder_box.bin") << holderBytes(PlotObject(new BoxObject(QRectF(0, 0, 600, 300), ObjectAttributes())))
        << -1;
    QTest::newRow("empty holder") << fixture("holder_empty.bin") << holderBytes(PlotObject()) << -1;
    QByteArray entry;
    {
        QDataStream out(&entry, QIODevice::WriteOnly);
        out << PListObject(6, 2, 3, 5, -4);
    }
    QTest::newRow("order entry") << fixture("plistobject.bin") << entry << -1;
}

void DrawingObjectsTest::recordsMatchTheirLayouts()
{
    QFETCH(QByteArray, golden);
    QFETCH(QByteArray, written);
    QFETCH(int, kind);
    // A fixture that could not be opened arrives here as an empty array, and is reported as such
    // rather than as a byte mismatch.
    QVERIFY(!golden.isEmpty());
    QCOMPARE(written.toHex(), golden.toHex());
    if (kind < 0)
        return;
    // Read through the factory and written again: the same bytes.
    std::unique_ptr<AbstractPObject> o(PlotObject::makeObject(kind));
    QDataStream in(golden);
    o->read(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    // An Ok status alone would also be seen if the reader stopped early; being at the end shows
    // that the whole record was consumed.
    QVERIFY(in.atEnd());
    QCOMPARE(objectBytes(*o).toHex(), golden.toHex());
}

void DrawingObjectsTest::recordsOfEveryKindReadBackIdentically()
{
    for (AbstractPObject *o : objectsOfEveryKind()) {
        // The holder keeps this very pointer, so o stays usable for the comparisons below until
        // the holder goes out of scope at the end of the round.
        const PlotObject holder(o);
        const QByteArray bytes = holderBytes(holder);
        const PlotObject back = readHolder(holder.kind(), bytes);
        // Must come before the attribute check, which dereferences the object.
        QVERIFY2(back.hasObject(), qPrintable(QString::number(holder.kind())));
        QCOMPARE(back.kind(), holder.kind());
        QCOMPARE(back.object()->attributes, o->attributes);
        // Comparing a second write covers the fields particular to each kind without needing an
        // equality operator for every class.
        QCOMPARE(holderBytes(back).toHex(), bytes.toHex());
    }
    // Doubles stay doubles on a stream set to single precision.
    const BoxObject box(QRectF(0.1, 0.2, 0.3, 0.4), ObjectAttributes());
    QByteArray single;
    QDataStream out(&single, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    box.write(out, 0);
    // objectBytes uses a stream at its default double precision. Values such as 0.1 have no exact
    // binary form, so a pass through float would change both their bits and the record's length.
    QCOMPARE(single, objectBytes(box));
}

void DrawingObjectsTest::wrongTagOrVersionThrowsAndKeepsTheObject()
{
    for (AbstractPObject *o : objectsOfEveryKind()) {
        const PlotObject holder(o);
        const QByteArray good = objectBytes(*o);
        const QByteArray original = objectBytes(*o);
        struct Case { int offset; char value; int type; int error; };
        // Byte 3 lies in the tag and byte 5 in the version, and each must lead to its own
        // exception type and error id. The offsets hold for every kind, because all records open
        // with the same header.
        const Case cases[] = {{3, char(0x7F), 9, 14}, {5, char(0x09), 10, 15}};
        for (const Case &c : cases) {
            QByteArray bad = good;
            bad[c.offset] = c.value;
            // A clone has the same content as the good record, so any change made by the failed
            // read shows in the comparison after the catch.
            std::unique_ptr<AbstractPObject> target(o->clone());
            QDataStream in(bad);
            // Written out by hand because QVERIFY_EXCEPTION_THROWN checks only the class of the
            // exception, not its type and id.
            try {
                target->read(in);
                QFAIL(qPrintable(QStringLiteral("kind %1 read a bad record").arg(o->kind)));
            } catch (const ZPException &e) {
                QCOMPARE(e.type(), c.type);
                QCOMPARE(e.errorId(), c.error);
            }
            QCOMPARE(objectBytes(*target), original);
        }
    }
    // The holder's own frame is checked too.
    QByteArray bad = holderBytes(PlotObject());
    // An empty holder has no object to read, so the exception has to come from the holder's own
    // frame.
    bad[5] = 2;
    PlotObject holder;
    QDataStream in(bad);
    QVERIFY_EXCEPTION_THROWN(in >> holder, ZPException);
}

void DrawingObjectsTest::cutRecordThrows()
{
    // Cut anywhere past the header, every record throws and leaves the
    // object as it was.
    for (AbstractPObject *o : objectsOfEveryKind()) {
        std::unique_ptr<AbstractPObject> owned(o);
        const QByteArray good = objectBytes(*o);
        // The three lengths stop just after the six-byte header, in the middle, and one byte
        // short. The last shows that even the final field is checked for a short read.
        for (int cut : {8, good.size() / 2, good.size() - 1}) {
            // A fresh default object, not a clone: fields stored by a partial read would equal
            // those of a clone and go unnoticed, while here they differ from the defaults.
            std::unique_ptr<AbstractPObject> target(PlotObject::makeObject(o->kind));
            const QByteArray before = objectBytes(*target);
            QDataStream in(good.left(cut));
            QVERIFY_EXCEPTION_THROWN(target->read(in), ZPException);
            QCOMPARE(objectBytes(*target), before);
        }
    }
}

void DrawingObjectsTest::hostileCountsThrowBeforeAllocating()
{
    // A polygon claiming four billion points, a table claiming a million
    // cells, a picture claiming a gigabyte: each refused at the count.
    PolygonObject polygon;
    QByteArray bytes = objectBytes(polygon);
    // The count follows six header bytes and a rectangle of four 8-byte doubles, so it starts at
    // byte 38. The new value is 4,294,967,280 unsigned, or -16 if taken as signed.
    bytes.replace(6 + 32, 4, QByteArray("\xff\xff\xff\xf0", 4));
    {
        QDataStream in(bytes);
        QVERIFY_EXCEPTION_THROWN(polygon.read(in), ZPException);
    }
    TableObject table;
    table.table.rows = 1;
    QByteArray t = objectBytes(table);
    // The cell count is the last int32 before the kind and attributes.
    const int countAt = t.size() - 2 - 18 - 4;
    // Counting back from the end works only while the table has no cells, since they would lie
    // between the count and the tail. The tail is 2 + 18 bytes, and the count itself takes 4. The
    // new value is 1,000,000.
    t.replace(countAt, 4, QByteArray("\x00\x0f\x42\x40", 4));
    {
        QDataStream in(t);
        QVERIFY_EXCEPTION_THROWN(table.read(in), ZPException);
    }
    MacPictObject pict;
    QByteArray p = objectBytes(pict);
    // Two rectangles of 32 bytes each come before the length, putting it at byte 70. The new value
    // is 1,073,741,824.
    p.replace(6 + 64, 4, QByteArray("\x40\x00\x00\x00", 4));
    {
        QDataStream in(p);
        QVERIFY_EXCEPTION_THROWN(pict.read(in), ZPException);
    }
}

void DrawingObjectsTest::factoryMakesEveryKind()
{
    // Runs one past both ends of the range and over the gaps at 13 and 14. For those numbers the
    // holder stays without an object and reports kind 0xFFFF.
    for (int kind = -1; kind <= 18; ++kind) {
        PlotObject holder;
        holder.createObjectByKind(kind);
        const bool makes = kind >= 1 && kind <= 17 && kind != 13 && kind != 14;
        QCOMPARE(holder.hasObject(), makes);
        // The flags are 0 even when no object was made, unlike after clear(), which sets Empty.
        // Use hasObject() to find out whether there is an object.
        QCOMPARE(holder.flags, qint16(0));
        QCOMPARE(holder.kind(), makes ? kind : 0xFFFF);
        if (makes)
            QCOMPARE(holder.object()->attributes, ObjectAttributes());
    }
    PlotObject holder(new BoxObject);
    holder.clear();
    QCOMPARE(holder.flags, qint16(PlotObject::Empty));
    QCOMPARE(holder.kind(), 0xFFFF);
}

void DrawingObjectsTest::holderCopiesAreIndependent()
{
    PlotObject first(new BoxObject(QRectF(1, 2, 3, 4), ObjectAttributes()));
    first.flags = PlotObject::BeingDrawn;
    PlotObject copy(first);
    // The copy must have its own object; the edit through it below would otherwise change the
    // first holder as well.
    QVERIFY(copy.object() != first.object());
    QCOMPARE(copy.flags, first.flags);
    static_cast<BoxObject *>(copy.object())->rect = QRectF(9, 9, 9, 9);
    QCOMPARE(static_cast<BoxObject *>(first.object())->rect, QRectF(1, 2, 3, 4));
    PlotObject assigned;
    assigned = first;
    // Self-assignment must keep the object. An operator that deleted its own object before cloning
    // the source would lose the rectangle checked next.
    assigned = assigned;
    QCOMPARE(static_cast<BoxObject *>(assigned.object())->rect, QRectF(1, 2, 3, 4));
    // A vector of holders grows without losing or sharing objects.
    QVector<PlotObject> list(2);
    list[1].setObject(new OvalObject);
    // Growing from 2 to 500 forces the vector to move its holders to new storage.
    list.resize(500);
    QCOMPARE(list.at(1).kind(), int(AbstractPObject::Oval));
    // The two vectors share storage until the write through other[1] detaches it, which copies the
    // holders. Clearing the copy must leave the one in list alone.
    QVector<PlotObject> other = list;
    other[1].clear();
    QCOMPARE(list.at(1).kind(), int(AbstractPObject::Oval));
}

void DrawingObjectsTest::orderEntryBits()
{
    struct Case { qint16 flags; int mode; };
    // Without bit 2 the mode is 0 whatever else is set. With it the mode is 1, plus one for each
    // of the bits 8 and 0x10, so 2 | 8 | 0x10 gives 3.
    const Case cases[] = {{2, 1}, {2 | 8, 2}, {2 | 0x10, 2}, {2 | 8 | 0x10, 3}, {0, 0}, {8 | 0x10 | 4, 0}, {1 | 8, 0}};
    for (const Case &c : cases)
        QCOMPARE(PListObject(c.flags, 2, 0, 0, 0).selectionMode(), c.mode);
    PListObject e(4, 1, 7, 9, -3);
    e.setSelected(true);
    e.setPartSelected(true);
    e.setPartSelected(false);
    QCOMPARE(e.flags, qint16(4 | 2));
    // clear() and assign() replace the first three values only; the last two, 9 and -3, survive
    // both.
    e.clear();
    QCOMPARE(e, PListObject(1, 0, -1, 9, -3));
    e.assign(4, 2, 5);
    QCOMPARE(e, PListObject(4, 2, 5, 9, -3));
}

void DrawingObjectsTest::handleAt_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<QPointF>("point");
    // Corners are 0 to 3 and sides 4 to 7, both clockwise, from the top-left corner and from the
    // top side; -1 means no handle.
    QTest::addColumn<int>("handle");
    // Rectangle (100, 100)-(200, 200); at 144 dpi s = 0.5, corner squares of
    // side 4, a 1-point line: bands reach 0.5 outside and 1.5 inside.
    QTest::newRow("top-left corner") << 144.0 << 0 << QPointF(100, 100) << 0;
    // The point is 1.5 and 0.5 inside the two edges, so it lies in the left and the top band as
    // well as in the corner square. Corners have to be tested first.
    QTest::newRow("corner wins over both bands") << 144.0 << 0 << QPointF(101.5, 100.5) << 0;
    QTest::newRow("corner square edge") << 144.0 << 0 << QPointF(101.9, 98.1) << 0;
    QTest::newRow("top-right") << 144.0 << 0 << QPointF(201, 99) << 1;
    QTest::newRow("bottom-right") << 144.0 << 0 << QPointF(200, 200) << 2;
    QTest::newRow("bottom-left") << 144.0 << 0 << QPointF(98.5, 201.5) << 3;
    QTest::newRow("just inside the top edge") << 144.0 << 0 << QPointF(150, 101.5) << 4;
    QTest::newRow("just outside the top edge") << 144.0 << 0 << QPointF(150, 99.5) << 4;
    // The band ends at 101.5, which still counts as a hit in the row for just inside the top edge;
    // 101.6 is beyond it.
    QTest::newRow("past the top band") << 144.0 << 0 << QPointF(150, 101.6) << -1;
    QTest::newRow("above the top band") << 144.0 << 0 << QPointF(150, 99.4) << -1;
    QTest::newRow("beside a corner, in the band") << 144.0 << 0 << QPointF(102.1, 99.6) << 4;
    QTest::newRow("beside a corner, above the band") << 144.0 << 0 << QPointF(102.1, 98.1) << -1;
    QTest::newRow("right") << 144.0 << 0 << QPointF(199, 150) << 5;
    QTest::newRow("bottom") << 144.0 << 0 << QPointF(150, 198.6) << 6;
    QTest::newRow("left") << 144.0 << 0 << QPointF(101, 150) << 7;
    QTest::newRow("inside") << 144.0 << 0 << QPointF(150, 150) << -1;
    QTest::newRow("wide line widens the band") << 144.0 << 9 << QPointF(150, 105.4) << 4;
    // At 72 dpi the corner squares are twice as large.
    QTest::newRow("72 dpi corner") << 72.0 << 0 << QPointF(103, 100) << 0;
    // The point is 3 from the corner. At 72 dpi the square reaches 4 and takes it; at 144 dpi it
    // reaches only 2, so the top band gets the hit.
    QTest::newRow("144 dpi same point is the edge") << 144.0 << 0 << QPointF(103, 100) << 4;
}

void DrawingObjectsTest::handleAt()
{
    QFETCH(double, dpi);
    QFETCH(int, lineWidth);
    QFETCH(QPointF, point);
    QFETCH(int, handle);
    FakeHost host;
    host.dpi = dpi;
    BoxObject box;
    box.attributes.lineWidth = qint16(lineWidth);
    // The rectangle is passed in page points, so the box's own rectangle stays at its default and
    // only its line width matters.
    QCOMPARE(box.handleAt(QRectF(100, 100, 100, 100), host, point), handle);
}

// The arguments are the point, the two ends and the tolerance. The first check has a squared
// distance of 1 + 1 = 2 against a limit of 0 + 2, so the limit itself counts as near.
void DrawingObjectsTest::isNearSegment()
{
    const BoxObject o;
    // a = b: the squared distance against tolerance + 2.
    QVERIFY(o.isNearSegment(QPointF(1, 1), QPointF(0, 0), QPointF(0, 0), 0));
    QVERIFY(o.isNearSegment(QPointF(1.7, 0), QPointF(0, 0), QPointF(0, 0), 1));   // 2.89 <= 3
    QVERIFY(!o.isNearSegment(QPointF(1.8, 0), QPointF(0, 0), QPointF(0, 0), 1));  // 3.24 > 3
    // The line, not the segment: far beyond b is still near.
    QVERIFY(o.isNearSegment(QPointF(1000, 1), QPointF(0, 0), QPointF(10, 0), 0));
    // At tolerance 0 a point 1 away from the line is near, and one 1.5 away is not.
    QVERIFY(!o.isNearSegment(QPointF(5, 1.5), QPointF(0, 0), QPointF(10, 0), 0));
}

void DrawingObjectsTest::rectangleBounds()
{
    FakeHost host;
    BoxObject box(QRectF(1000, 1000, 1000, 500), ObjectAttributes());   // page (100, 100, 100, 50)
    const QRectF page(100, 100, 100, 50);
    // Widths are in half points: 2 is a 1-point line reaching 0.5 past each edge, 4 a 2-point line
    // reaching 1. The extra device pixel for an odd width is 1 point at 72 dpi, giving 0.5 + 1 =
    // 1.5, and half a point at 144 dpi, giving 1.0.
    struct Case { double dpi; int width; int mode; QRectF expected; };
    const Case cases[] = {
        // 1 point: odd, so the right and bottom take one device pixel more.
        {72, 2, 0, page.adjusted(-0.5, -0.5, 1.5, 1.5)},
        {144, 2, 0, page.adjusted(-0.5, -0.5, 1.0, 1.0)},
        // 2 points: even.
        {72, 4, 0, page.adjusted(-1, -1, 1, 1)},
        {72, 4, 1, page.adjusted(-2, -2, 2, 2)},
        {72, 4, 2, page.adjusted(-22, -22, 22, 22)},
        {144, 4, 3, page.adjusted(-5, -5, 5, 5)},
        {72, 4, 4, page},
        {72, 4, 9, page},
    };
    for (const Case &c : cases) {
        host.dpi = c.dpi;
        box.attributes.lineWidth = qint16(c.width);
        QCOMPARE(box.bounds(host, c.mode), c.expected);
    }
    // An empty box gives a null rectangle, not one grown by the line width.
    QVERIFY(BoxObject().bounds(host, 0).isNull());
    // The loop leaves a 2-point line behind. With 1 point at 72 dpi the mode 0 bounds end at
    // (201.5, 151.5), which places (201, 151) inside and x = 202 outside.
    box.attributes.lineWidth = 2;
    host.dpi = 72;
    QVERIFY(box.contains(host, QPointF(201, 151)));
    QVERIFY(!box.contains(host, QPointF(202, 150)));
    QCOMPARE(box.hitHandle(host, QPointF(99.5, 99.5), 0), 0);
}

void DrawingObjectsTest::rectangleMoveAndResize()
{
    FakeHost host;
    BoxObject box(QRectF(1000, 1000, 1000, 500), ObjectAttributes());
    // Positions are in page points. True means an offset, so (10, -5) adds (100, -50) plot units;
    // false means the new top-left corner. The size stays the same either way.
    box.moveTo(host, QPointF(10, -5), true);
    QCOMPARE(box.rect, QRectF(1100, 950, 1000, 500));
    box.moveTo(host, QPointF(0, 0), false);
    QCOMPARE(box.rect, QRectF(0, 0, 1000, 500));
    box.setGeometry(host, QRectF(50, 60, 20, 10));
    QCOMPARE(box.rect, QRectF(500, 600, 200, 100));
    // Point lists follow their rectangle.
    PolygonObject polygon;
    polygon.rect = QRectF(0, 0, 100, 100);
    polygon.points = {QPointF(0, 0), QPointF(100, 50)};
    // The new rectangle is 200 by 400 plot units, a scale of 2 across and 4 down, which takes
    // (100, 50) to (200, 200).
    polygon.setGeometry(host, QRectF(0, 0, 20, 40));
    QCOMPARE(polygon.points, (QVector<QPointF>{QPointF(0, 0), QPointF(200, 200)}));
    // One page point adds 10 plot units to every vertex. The rectangle then measures 200 by 200
    // around the vertices, not the 400 height asked for above, as no vertex reached the old bottom
    // edge.
    polygon.moveTo(host, QPointF(1, 1), true);
    QCOMPARE(polygon.points.at(1), QPointF(210, 210));
    // The rectangle is the one around the vertices.
    QCOMPARE(polygon.rect, QRectF(10, 10, 200, 200));
    // A line resized with its bare bounds scales its ends.
    LineObject line(ArrowHeadSpec(), QLineF(1000, 1000, 2000, 3000), ObjectAttributes());
    // The ends span 1000 by 2000 plot units and the new rectangle is 2000 by 4000. Both directions
    // double from (1000, 1000), so the far end lands on (3000, 5000).
    line.setGeometry(host, QRectF(100, 100, 200, 400));
    QCOMPARE(line.line, QLineF(1000, 1000, 3000, 5000));
}

void DrawingObjectsTest::pageGridLines_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<bool>("metric");
    // Counts fit lines strictly between the edges: at 72 dpi 18 to 288 makes 16, and at 100 dpi 25
    // to 275 makes 11, since column 300 is outside the image.
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("step");   // 0: not a whole number of pixels
    // 300 pixels wide. Inches at 72 dpi: 8 subdivisions, the even ones:
    // every 18 pixels. At 100 dpi every 25. At 150 dpi all 8: 18.75.
    // Centimetres at 72 dpi: 4 subdivisions, the middle one: 14.17.
    QTest::newRow("inch 72") << 72.0 << false << 16 << 18;
    QTest::newRow("inch 100") << 100.0 << false << 11 << 25;
    QTest::newRow("inch 150, every subdivision") << 150.0 << false << 15 << 0;
    QTest::newRow("inch 30, halves") << 30.0 << false << 19 << 0;
    QTest::newRow("cm 72") << 72.0 << true << 21 << 0;
    // A centimetre is 39.37 pixels and a fifth of it 7.87, so the 38th line falls at 299.2, just
    // within the image.
    QTest::newRow("cm 100, fifths") << 100.0 << true << 38 << 0;
}

void DrawingObjectsTest::pageGridLines()
{
    QFETCH(double, dpi);
    QFETCH(bool, metric);
    QFETCH(int, columns);
    QFETCH(int, step);
    FakeHost host;
    host.dpi = dpi;
    host.metric = metric;
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter must end before the pixels are read, hence the block.
        QPainter painter(&image);
        GroupObject().drawPageGrid(painter, QRectF(0, 0, 300, 300), host);
    }
    // Along a row that lies on no horizontal line, count the grey columns.
    const int row = 1;
    int grey = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, row);
        if (c == Qt::white)
            continue;
        // Light grey is 192; halfway to white's 255 is 223.5, so 224 is expected with one level
        // allowed for rounding.
        ++grey;
        // Light grey at half alpha over white.
        QVERIFY2(qAbs(c.red() - 224) <= 1 && c.red() == c.green() && c.green() == c.blue(),
                 qPrintable(c.name()));
        // A step of 0 skips the check, as lines at fractional positions land on no regular
        // multiple, and the remainder by zero is undefined.
        if (step)
            QCOMPARE(x % step, 0);
    }
    QCOMPARE(grey, columns);
    // Nothing is drawn into pictures or printouts: the group draws no grid
    // there (checked with the item lists); here the grid stays inside its
    // rectangle.
    QImage clipped(300, 300, QImage::Format_RGB32);
    clipped.fill(Qt::white);
    {
        QPainter painter(&clipped);
        GroupObject().drawPageGrid(painter, QRectF(0, 0, 100, 100), host);
    }
    // Row 50 is within the rectangle's height, so a line running on past its right side would be
    // seen here.
    for (int x = 100; x < 300; ++x)
        QCOMPARE(clipped.pixelColor(x, 50), QColor(Qt::white));
}

// Supplies main() and creates the application object before the tests run. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(DrawingObjectsTest)
#include "tst_DrawingObjects.moc"
