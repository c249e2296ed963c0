#pragma once

#include "objects/PListObject.h"
#include "objects/PlotObject.h"
#include "plot/PlotLabel.h"

#include <QString>
#include <QVector>

class QDataStream;

// The byte forms in which plot items leave and enter a plot.
//
// The plot-objects stream (clipboard, Duplicate): a big-endian QDataStream
// at stream version 19 holding the int32 magic, the identity text, the
// int32 header version 18, the int16 content kind 3, the int32 item count
// and the items. An item is its int32 kind (0 a label, else the drawing
// object's kind), then the label record or the object holder record (both
// at document version 0), and for a group (kind 10) the int32 member count
// and the members, each a full item.
//
// The item snapshot (the delete command's undo): one item in the same
// grammar, no header, every item preceded by its int32 order index and
// followed, after its kind, by the int16 label or object slot and the
// int16 order-entry flags it had, so that undo gives back the very lists.
//
// Either form is read whole into Items before anything reaches a plot; a
// stream that is not in the form is refused, so that a damaged one adds
// nothing. Counts are bounded by the order list's limit and by the bytes
// left, nesting by MaxDepth, and the reading stops at the first error of
// the stream.
class PlotObjectsStream
{
public:
    static constexpr int StreamVersion = 19;   // QDataStream::Qt_5_13
    static constexpr qint32 HeaderVersion = 18;
    static constexpr qint16 ContentKind = 3;
    // At most this many items in a whole stream (each takes an order entry).
    static constexpr int MaxItems = 1200;
    static constexpr int MaxDepth = 64;

    // One item as read, with its members.
    struct Item
    {
        qint32 kind = 0;
        // Of the snapshot form only.
        qint32 orderIndex = -1;
        qint16 slot = -1;
        qint16 entryFlags = PListObject::Visible;
        PlotLabel label;
        PlotObject object;
        QVector<Item> members;
    };

    static QString mimeType();

    // The header, the stream set to StreamVersion.
    static void writeHeader(QDataStream &out);
    // Whether the magic, identity and content kind are the stream's; the
    // header's version becomes the stream's when it lies in 1..19, any
    // other keeps the stream's own (set to StreamVersion first).
    static bool readHeader(QDataStream &in);

    // The item record that follows an item's kind (and, in a snapshot, its
    // slot and flags): the label or the holder record.
    static void writeLabelRecord(QDataStream &out, const PlotLabel &label);
    static void writeObjectRecord(QDataStream &out, const PlotObject &holder);

    // The int32 count and the items of a stream body (after the header).
    // Throws ZPException on a damaged body; a count below 1 gives no items.
    static QVector<Item> readItems(QDataStream &in);
    // One snapshot item and its members; throws ZPException when damaged.
    static Item readSnapshotItem(QDataStream &in);

private:
    static void readItem(QDataStream &in, Item &item, bool snapshot, int depth, int &budget);
};
