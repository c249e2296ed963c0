#include "core/AppServices.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "objects/LineObject.h"
#include "objects/PictureObject.h"
#include "objects/PlotDataObject.h"
#include "plot/Plot.h"
#include "plot/PlotObjectsStream.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"

#include <QDataStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

QString pythonProgram() { return QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// A 375-point square page over 6000 plot units: 16 units a point.
void setPage(Plot &plot)
{
    PlotDimensions &d = plot.settings.dimensions;
    d.pageRect = d.innerRect = QRectF(0, 0, 375, 375);
    d.plotUnitRect = QRectF(0, 0, 6000, 6000);
}

PlotLabel labelAt(const QString &text, double x, double y)
{
    PlotLabel l;
    l.reset();
    l.setText(text);
    l.position = QPointF(x, y);
    return l;
}

ObjectAttributes lineAttributes()
{
    ObjectAttributes a;
    a.lineWidth = 2;
    return a;
}

// The item lists as bytes, selection left out (see the undo tests).
QByteArray itemBytes(const Plot &plot)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const PlotItemList &items = plot.items;
    for (const PListObject &e : items.order) {
        PListObject c = e.isFree() ? PListObject() : e;
        c.flags = qint16(c.flags & ~(PListObject::Selected | PListObject::PartSelected));
        out << c;
    }
    for (int i = 0; i < items.labels.size(); ++i) {
        out << bool(items.isLabelSlotUsed(i));
        if (items.isLabelSlotUsed(i))
            items.labels.at(i).write(out);
    }
    for (int i = 0; i < items.objects.size(); ++i) {
        out << bool(items.isObjectSlotUsed(i));
        if (items.isObjectSlotUsed(i))
            writePlotObject(out, items.objects.at(i), 0);
    }
    return bytes;
}

// The items of the golden stream, made directly: a label, a line and a
// user group holding a box and a user group with a label.
struct GoldenItems
{
    int label, line, group, box, inner, innerLabel;
};

GoldenItems addGoldenItems(Plot &plot)
{
    PlotItemList &items = plot.items;
    GoldenItems g;
    g.label = items.addNewLabelItem(labelAt("Sample", 1500, 4250.5), kRoot, -1, -1, false);
    // The golden's head: style 1 with its defaults 44, 16 and 28.
    auto *line = new LineObject(ArrowHeadSpec(1), QLineF(100, 200, 3000, 4000), lineAttributes());
    g.line = items.addObjectItem(PlotObject(line), kRoot, -1, -1, false);
    g.group = items.addGroupItem(kRoot, -1, GroupObject::UserGroup, -1);
    g.box = items.addObjectItem(PlotObject(new BoxObject(QRectF(160, 320, 800, 480), ObjectAttributes())), g.group, -1,
                                -1, false);
    g.inner = items.addGroupItem(g.group, -1, GroupObject::UserGroup, -1);
    g.innerLabel = items.addNewLabelItem(labelAt("Inner", 640, 960), g.inner, -1, -1, false);
    items.recalcGroupTreeFrames(kRoot);
    return g;
}

const PlotLabel &labelOf(const Plot &plot, int item)
{
    return plot.items.labels.at(plot.items.order.at(item).itemIndex);
}

AbstractPObject *objectOf(const Plot &plot, int item)
{
    return plot.items.objects.at(plot.items.order.at(item).itemIndex).object();
}

QVector<int> childrenOf(const Plot &plot, int group)
{
    QVector<int> out;
    for (int c : plot.items.children(group))
        out.append(c);
    return out;
}

bool isSelected(const Plot &plot, int item)
{
    return plot.items.order.at(item).flags & PListObject::Selected;
}

QJsonObject parseInPython(const QByteArray &stream)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("written.bin");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(stream) != stream.size())
        return QJsonObject();
    f.close();
    QProcess p;
    p.start(pythonProgram(), {sourcePath("tests/plot/fixtures/objects_stream.py"), "--parse", path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

class PlotObjectsStreamTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { RecordingPromptService::installed()->clear(); }

    // The golden stream read into a plot: every record's fields, the tree
    // of groups, the copies selected at the top only.
    void goldenStreamReadsIntoItems()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot);
        const QVector<int> added = plot.readObjectsStream(fixtureBytes("plot", "objects_stream.bin"), kRoot, true);
        QCOMPARE(added.size(), 3);
        QCOMPARE(childrenOf(plot, kRoot), added);
        QCOMPARE(plot.items.itemKind(added[0]), 0);
        QCOMPARE(labelOf(plot, added[0]).text.text(), QStringLiteral("Sample"));
        QCOMPARE(labelOf(plot, added[0]).position, QPointF(1500, 4250.5));
        QCOMPARE(static_cast<LineObject *>(objectOf(plot, added[1]))->line, QLineF(100, 200, 3000, 4000));
        QCOMPARE(objectOf(plot, added[1])->attributes.lineWidth, qint16(2));
        const int group = added[2];
        QCOMPARE(plot.items.groupObjectOf(group)->groupType, qint16(GroupObject::UserGroup));
        const QVector<int> members = childrenOf(plot, group);
        QCOMPARE(members.size(), 2);
        QCOMPARE(static_cast<BoxObject *>(objectOf(plot, members[0]))->rect, QRectF(160, 320, 800, 480));
        QVERIFY(plot.items.isGroupItem(members[1]));
        const QVector<int> inner = childrenOf(plot, members[1]);
        QCOMPARE(inner.size(), 1);
        QCOMPARE(labelOf(plot, inner[0]).text.text(), QStringLiteral("Inner"));
        // The group's frame is worked out again from its members.
        QVERIFY(plot.items.groupObjectOf(group)->rect.contains(QRectF(160, 320, 800, 480)));
        for (int c : added)
            QVERIFY(isSelected(plot, c));
        QVERIFY(!isSelected(plot, members[0]) && !isSelected(plot, inner[0]));
        QVERIFY(plot.items.validate().isClean());
        QCOMPARE(RecordingPromptService::installed()->count(), 0);
    }

    // What the program writes, parsed by the script, is what the script
    // composes.
    void writtenStreamParsesInPython()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot);
        const GoldenItems g = addGoldenItems(plot);
        plot.selectItem(g.label, false);
        plot.selectItem(g.line, false);
        plot.selectItem(g.group, false);
        const QJsonObject written = parseInPython(plot.writeObjectsStream(kRoot));
        const QJsonObject golden = parseInPython(fixtureBytes("plot", "objects_stream.bin"));
        QVERIFY(!written.isEmpty() && !golden.isEmpty());
        QCOMPARE(written.value("magic").toDouble(), double(0xAB00EF00u));
        QCOMPARE(written.value("identity").toString(), QStringLiteral("corvalumetry/plot-objects-binary"));
        QCOMPARE(written.value("version").toInt(), 18);
        QCOMPARE(written.value("content").toInt(), 3);
        QCOMPARE(written.value("trailing").toInt(), 0);
        QCOMPARE(written.value("items"), golden.value("items"));

        // Only the line selected: one item; nothing selected: no bytes.
        plot.deselectAllItems(kRoot, false);
        plot.selectItem(g.line, false);
        QCOMPARE(parseInPython(plot.writeObjectsStream(kRoot)).value("items").toArray().size(), 1);
        plot.deselectAllItems(kRoot, false);
        QVERIFY(plot.writeObjectsStream(kRoot).isEmpty());
    }

    // The header's version is taken from 1 to 19 and otherwise the
    // reader's own is kept; another magic, identity or kind adds nothing
    // and says nothing.
    void headers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("added");
        QTest::newRow("version -5") << "objects_stream_version_minus5.bin" << 3;
        QTest::newRow("version 0") << "objects_stream_version_0.bin" << 3;
        QTest::newRow("version 20") << "objects_stream_version_20.bin" << 3;
        QTest::newRow("version 99") << "objects_stream_version_99.bin" << 3;
        QTest::newRow("magic") << "objects_stream_magic.bin" << 0;
        QTest::newRow("identity") << "objects_stream_identity.bin" << 0;
        QTest::newRow("kind") << "objects_stream_kind.bin" << 0;
        QTest::newRow("count 0") << "objects_stream_count_zero.bin" << 0;
        QTest::newRow("count -1") << "objects_stream_count_minus1.bin" << 0;
    }
    void headers()
    {
        QFETCH(QString, name);
        QFETCH(int, added);
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot);
        QCOMPARE(plot.readObjectsStream(fixtureBytes("plot", name), kRoot, true).size(), added);
        QCOMPARE(RecordingPromptService::installed()->count(), 0);
    }

    // Damaged streams add nothing at all and show one message.
    void damagedStreamsAddNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("count 1201") << "objects_stream_count_1201.bin";
        QTest::newRow("count 2^31-1") << "objects_stream_count_max.bin";
        QTest::newRow("members -1") << "objects_stream_members_minus1.bin";
        QTest::newRow("members 1201") << "objects_stream_members_1201.bin";
        QTest::newRow("nested 10000 deep") << "objects_stream_deep.bin";
    }
    void damagedStreamsAddNothing()
    {
        QFETCH(QString, name);
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot);
        addGoldenItems(plot);
        const QByteArray before = itemBytes(plot);
        QVERIFY(plot.readObjectsStream(fixtureBytes("plot", name), kRoot, true).isEmpty());
        QCOMPARE(itemBytes(plot), before);
        QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{16});
    }

    // Cut at every offset, and mutated at random: never part of a paste,
    // never a damaged list.
    void cutsAndMutations()
    {
        const QByteArray golden = fixtureBytes("plot", "objects_stream.bin");
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot);
        const QByteArray before = itemBytes(plot);
        for (int n = 0; n < golden.size(); ++n) {
            QVERIFY(plot.readObjectsStream(golden.left(n), kRoot, true).isEmpty());
            QCOMPARE(itemBytes(plot), before);
        }
        std::mt19937 rng(76);
        for (int round = 0; round < 400; ++round) {
            QByteArray bytes = golden;
            const int changes = 1 + int(rng() % 4);
            for (int k = 0; k < changes; ++k)
                bytes[int(rng() % uint(bytes.size()))] = char(rng());
            Plot target(PlotSettings(), GeneralFitTable(), nullptr);
            setPage(target);
            const QVector<int> added = target.readObjectsStream(bytes, kRoot, true);
            QVERIFY(added.size() <= 3);
            QVERIFY(target.items.validate().isClean());
        }
    }

    // Plot parts are never written: a selection inside the main group
    // travels as one picture of that group, over its bounds and a point.
    void selectionInsideMainGroupIsAPicture()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot);
        PlotItemList &items = plot.items;
        const int main = items.addGroupItem(kRoot, -1, GroupObject::MainGroup, -1);
        items.addObjectItem(PlotObject(new PlotDataObject), main, -1, -1, false);
        const int legend = items.addGroupItem(main, -1, GroupObject::Legend, -1);
        items.addNewLabelItem(labelAt("legend", 1600, 1600), legend, -1, -1, false);
        const int box = items.addObjectItem(
            PlotObject(new BoxObject(QRectF(3200, 3200, 800, 800), ObjectAttributes())), kRoot, -1, -1, false);
        items.recalcGroupTreeFrames(kRoot);
        items.order[legend].setSelected(true);
        plot.selectItem(box, false);

        const QByteArray bytes = plot.writeObjectsStream(kRoot);
        QDataStream in(bytes);
        QVERIFY(PlotObjectsStream::readHeader(in));
        const QVector<PlotObjectsStream::Item> read = PlotObjectsStream::readItems(in);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].kind, int(AbstractPObject::Picture));
        QCOMPARE(read[1].kind, int(AbstractPObject::Box));
        const auto *picture = static_cast<const PictureObject *>(read[0].object.object());
        const QRectF bounds = plot.entryBoundsDeep(main, 0, false).adjusted(-1, -1, 1, 1);
        QCOMPARE(picture->sourceRect(), bounds);
        QCOMPARE(picture->rect, plot.mapPageToPlotRect(bounds));
        QVERIFY(picture->picture().size() > 0);
        QCOMPARE(picture->attributes.lineStyle, qint16(ObjectAttributes::NoLine));
        QCOMPARE(picture->attributes.lineWidth, qint16(1));

        // The main group selected without a selection inside: nothing of it.
        plot.deselectAllItems(kRoot, false);
        plot.selectItem(box, false);
        QDataStream again(plot.writeObjectsStream(kRoot));
        QVERIFY(PlotObjectsStream::readHeader(again));
        QCOMPARE(PlotObjectsStream::readItems(again).size(), 1);
    }

    // Layout items stay on the layout page; plot-data items and the plot's
    // own groups never come in from outside.
    void itemsAPlotDoesNotTake()
    {
        Plot source(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(source);
        const int layout = source.items.addObjectItem(
            PlotObject(new LayoutObject(QRectF(0, 0, 800, 800), -1, LayoutGeometry(), ObjectAttributes())), kRoot,
            -1, -1, false);
        const int box = source.items.addObjectItem(
            PlotObject(new BoxObject(QRectF(0, 0, 80, 80), ObjectAttributes())), kRoot, -1, -1, false);
        source.selectItem(layout, false);
        source.selectItem(box, false);
        Plot target(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(target);
        const QVector<int> added = target.readObjectsStream(source.writeObjectsStream(kRoot), kRoot, true);
        QCOMPARE(added.size(), 1);
        QCOMPARE(target.items.itemKind(added[0]), int(AbstractPObject::Box));
    }

    // The snapshot gives an item back in its order places and slots.
    void snapshotRestoresPlaces()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot);
        const GoldenItems g = addGoldenItems(plot);
        const QByteArray before = itemBytes(plot);
        QByteArray snapshot;
        {
            QDataStream out(&snapshot, QIODevice::WriteOnly);
            plot.writeItemSnapshot(out, g.group);
        }
        const int follower = plot.items.order.at(g.group).next;
        plot.items.deleteOrderListItem(g.group);
        QVERIFY(itemBytes(plot) != before);
        QDataStream in(snapshot);
        QCOMPARE(plot.readItemSnapshot(in, kRoot, follower), g.group);
        QCOMPARE(itemBytes(plot), before);

        // A place taken meanwhile: nothing restored, nothing left behind.
        plot.items.deleteOrderListItem(g.group);
        const int squatter = plot.items.addNewLabelItem(labelAt("x", 0, 0), kRoot, -1, g.innerLabel, false);
        QCOMPARE(squatter, g.innerLabel);
        const QByteArray taken = itemBytes(plot);
        QDataStream again(snapshot);
        QCOMPARE(plot.readItemSnapshot(again, kRoot), -1);
        QCOMPARE(itemBytes(plot), taken);
        QVERIFY(plot.items.validate().isClean());

        // Cut snapshots restore nothing.
        for (int n = 0; n < snapshot.size(); ++n) {
            QDataStream cut(snapshot.left(n));
            QCOMPARE(plot.readItemSnapshot(cut, kRoot), -1);
        }
        QCOMPARE(itemBytes(plot), taken);
    }
};

ZP_CORE_TEST_MAIN(PlotObjectsStreamTest)
#include "tst_PlotObjectsStream.moc"
