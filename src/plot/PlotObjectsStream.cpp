#include "plot/PlotObjectsStream.h"

#include "core/ClipboardHeader.h"
#include "core/StreamFormatInfo.h"
#include "core/StreamPrimitives.h"
#include "objects/AbstractPObject.h"
#include "objects/PObjectHost.h"

#include <QDataStream>

namespace {

// The least an item takes on the stream: its int32 kind.
constexpr qint64 kLeastItemBytes = 4;

void checkStatus(const QDataStream &in)
{
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
}

// Reads an int32 count of items and checks it against the bytes left and
// what the whole stream may still hold.
qint32 readCount(QDataStream &in, int budget)
{
    qint32 n = 0;
    in >> n;
    checkStatus(in);
    checkStreamCount(in, n, kLeastItemBytes, budget);
    return n;
}

} // namespace

QString PlotObjectsStream::mimeType()
{
    return StreamFormatInfo().plotObjectsMime;
}

void PlotObjectsStream::writeHeader(QDataStream &out)
{
    out.setVersion(StreamVersion);
    out << StreamFormatInfo().magic << mimeType() << HeaderVersion << ContentKind;
}

bool PlotObjectsStream::readHeader(QDataStream &in)
{
    in.setVersion(StreamVersion);
    if (!ClipboardHeader::check(in, mimeType()))
        return false;
    qint16 kind = 0;
    in >> kind;
    return in.status() == QDataStream::Ok && kind == ContentKind;
}

void PlotObjectsStream::writeLabelRecord(QDataStream &out, const PlotLabel &label)
{
    label.write(out);
}

void PlotObjectsStream::writeObjectRecord(QDataStream &out, const PlotObject &holder)
{
    writePlotObject(out, holder, 0);
}

QVector<PlotObjectsStream::Item> PlotObjectsStream::readItems(QDataStream &in)
{
    QVector<Item> items;
    qint32 n = 0;
    in >> n;
    checkStatus(in);
    if (n < 1)
        return items;
    checkStreamCount(in, n, kLeastItemBytes, MaxItems);
    int budget = MaxItems;
    items.resize(n);
    for (Item &item : items)
        readItem(in, item, false, 0, budget);
    return items;
}

PlotObjectsStream::Item PlotObjectsStream::readSnapshotItem(QDataStream &in)
{
    Item item;
    int budget = MaxItems;
    readItem(in, item, true, 0, budget);
    return item;
}

void PlotObjectsStream::readItem(QDataStream &in, Item &item, bool snapshot, int depth, int &budget)
{
    if (depth > MaxDepth || budget <= 0)
        throwDamagedStream();
    --budget;
    if (snapshot) {
        in >> item.orderIndex;
        checkStatus(in);
    }
    in >> item.kind;
    checkStatus(in);
    if (snapshot) {
        in >> item.slot >> item.entryFlags;
        checkStatus(in);
    }
    if (item.kind == PObjectHost::LabelItemKind) {
        item.label.read(in);
        checkStatus(in);
        return;
    }
    item.object.createObjectByKind(item.kind);
    if (!item.object.hasObject())
        throwDamagedStream();   // no object has that kind
    in >> item.object;
    checkStatus(in);
    if (item.kind != AbstractPObject::Group)
        return;
    const qint32 n = readCount(in, budget);
    item.members.resize(n);
    for (Item &member : item.members)
        readItem(in, member, snapshot, depth + 1, budget);
}
