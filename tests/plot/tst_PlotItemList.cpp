/*
 * Tests the item tree of a plot, which lives in three lists: order entries, objects and labels. An
 * order entry names a slot in the object or label list, siblings are chained by next and previous,
 * and both ends of a chain hold the negated index of the group. Most tests build a tree through
 * the list's add calls, edit it, and let invariantError work out the tree rules again from the raw
 * entries. Others write a list to bytes and read it back whole, damaged or cut short, or draw into
 * an image and compare pixels. Each test makes its own FakePlotItemHost and lists, so no state
 * passes from one test to the next.
 */
#include "core/ZPException.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/LegendBoxObject.h"
#include "objects/LineObject.h"
#include "objects/PlotDataObject.h"
#include "objects/TableObject.h"
#include "plot/PlotItemList.h"
#include "support/FakePlotItemHost.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

namespace {

// The reset comes before the assignments so that it cannot undo them. The default kind 0 is the
// one countItemsOfKind(1, 0) looks for in the tests below.
PlotLabel textLabel(const QString &text, const QPointF &position, qint16 kind = 0)
{
    PlotLabel label;
    label.reset();
    label.text = ZPLabel(text, ZPStyleRun(QFont(QStringLiteral("DejaVu Sans"), 12), 7, 0));
    label.position = position;
    label.kind = kind;
    return label;
}

// The rectangle is in plot units, ten to a page point with the fake host, so 1000 here lies at 100
// on the page.
PlotObject boxHolder(const QRectF &plotRect)
{
    return PlotObject(new BoxObject(plotRect, ObjectAttributes()));
}

// Checks the lists from scratch, sharing no code with them: entry 0 all
// zeros, the root a group of type 1; from the root, every chain links both
// ways, starts and ends at minus its group, and every in-use entry but 0
// and 1 lies in exactly one chain; every entry names an in-use slot of its
// list, no slot is named twice and no slot in use is named by none; free
// entries carry no links.
QString invariantError(const PlotItemList &l)
{
    // An empty result means a sound tree, otherwise the first broken rule is returned as text. The
    // order of the passes matters: the first proves that every entry names a valid slot, and the
    // chain walk after it reads objects through those slots without testing them again.
    const int size = l.order.size();
    if (size < 2)
        return QStringLiteral("order list too short");
    if (l.order.at(0) != PListObject(0, 0, 0, 0, 0))
        return QStringLiteral("entry 0 not zero");
    // seen counts, per order entry, how often a chain reaches it. The two reference counters
    // count, per slot, how many entries name it.
    QVector<int> seen(size, 0);
    QVector<int> labelRefs(l.labels.size(), 0), objectRefs(l.objects.size(), 0);
    for (int i = 1; i < size; ++i) {
        const PListObject &e = l.order.at(i);
        // A free entry is not counted as a reference, whatever item index it still holds.
        if (e.flags & PListObject::Free) {
            if (e.next != -1 || e.previous != -1)
                return QStringLiteral("free entry %1 has links").arg(i);
            continue;
        }
        // The range tests stand before the slot is read, so a wild index is reported instead of
        // being used. Bit 1 of a label's flags marks its slot as free; an object slot must also
        // hold an object.
        if (e.itemType == PListObject::LabelItem) {
            if (e.itemIndex < 0 || e.itemIndex >= l.labels.size() || (l.labels.at(e.itemIndex).flags & 1))
                return QStringLiteral("entry %1 names no label in use").arg(i);
            ++labelRefs[e.itemIndex];
        } else {
            if (e.itemIndex < 0 || e.itemIndex >= l.objects.size() || !l.objects.at(e.itemIndex).object()
                || (l.objects.at(e.itemIndex).flags & 1))
                return QStringLiteral("entry %1 names no object").arg(i);
            ++objectRefs[e.itemIndex];
        }
    }
    // Works in both directions: a free slot must be named by no entry and a used one by exactly
    // one. If two entries name label 3, its count is 2 and that is the error returned.
    for (int k = 0; k < labelRefs.size(); ++k)
        if (labelRefs.at(k) != ((l.labels.at(k).flags & 1) ? 0 : 1))
            return QStringLiteral("label %1 named %2 times").arg(k).arg(labelRefs.at(k));
    for (int k = 0; k < objectRefs.size(); ++k)
        if (objectRefs.at(k) != (l.objects.at(k).object() ? 1 : 0))
            return QStringLiteral("object %1 named %2 times").arg(k).arg(objectRefs.at(k));
    // Returns null for free entries, labels and objects other than groups (kind 10). It trusts the
    // item index and the object behind it, so it may be called only after the pass above has
    // checked them.
    const auto groupOf = [&](int i) -> const GroupObject * {
        const PListObject &e = l.order.at(i);
        if ((e.flags & 1) || e.itemType == 1)
            return nullptr;
        const AbstractPObject *o = l.objects.at(e.itemIndex).object();
        return o->kind == 10 ? static_cast<const GroupObject *>(o) : nullptr;
    };
    // The root has no siblings, so both its links stay at -1.
    const GroupObject *root = groupOf(1);
    if (!root || root->groupType != 1 || l.order.at(1).next != -1 || l.order.at(1).previous != -1)
        return QStringLiteral("bad root");
    // The vector serves as a worklist: sub-groups are appended while it is walked, and the loop
    // ends when every group reachable from the root has been handled. No group gets in twice,
    // since a second visit to its entry is refused by the seen count before the append.
    QVector<int> groups{1};
    for (int k = 0; k < groups.size(); ++k) {
        const int g = groups.at(k);
        const int first = groupOf(g)->firstMember;
        if (first < 0) {
            // An empty group 7 must hold -7. A first member of 0 is not negative, so it goes on to
            // the chain walk and is refused there.
            if (first != -g)
                return QStringLiteral("empty group %1 holds %2").arg(g).arg(first);
            continue;
        }
        // The first member points back at the negated group, the later ones at the member before
        // them, so the expected value starts at -g and then follows c.
        int previous = -g;
        int c = first;
        for (int steps = 0;; ++steps) {
            if (steps > size)
                return QStringLiteral("chain of %1 loops").arg(g);
            // Refuses 0 and also 1, because the root can be nobody's child.
            if (c <= 1 || c >= size || (l.order.at(c).flags & 1))
                return QStringLiteral("chain of %1 reaches %2").arg(g).arg(c);
            if (++seen[c] > 1)
                return QStringLiteral("entry %1 in two chains").arg(c);
            if (l.order.at(c).previous != previous)
                return QStringLiteral("entry %1 previous %2, not %3").arg(c).arg(l.order.at(c).previous).arg(previous);
            if (groupOf(c))
                groups.append(c);
            const int n = l.order.at(c).next;
            // Only a negative link may end a chain, and it must name the group being walked: the
            // last member of group 5 has next -5. A link of 0 is carried into the next turn and
            // refused there.
            if (n < 0) {
                if (n != -g)
                    return QStringLiteral("chain of %1 ends in %2").arg(g).arg(n);
                break;
            }
            previous = c;
            c = n;
        }
    }
    // Finds entries that are in use but cut off from the root, such as two groups that hold each
    // other. Their own links can look right, yet the walk from the root never gets to them.
    for (int i = 2; i < size; ++i)
        if (!(l.order.at(i).flags & 1) && seen.at(i) != 1)
            return QStringLiteral("entry %1 in no chain").arg(i);
    return QString();
}

// A macro and not a function, because QVERIFY2 leaves the function it stands in when it fails;
// inside a helper it would end only the helper and the test would run on. The loop wrapper gives
// error its own scope, so the check can be used several times in one test.
#define CHECK_INVARIANTS(list)                              \
    do {                                                    \
        const QString error = invariantError(list);         \
        QVERIFY2(error.isEmpty(), qPrintable(error));       \
    } while (0)

// The order indices of a chain, first to last.
QVector<int> chainOf(const PlotItemList &l, int group)
{
    // The result is a copy of the indices, so callers can unlink or delete the items while they
    // iterate over it.
    QVector<int> chain;
    // The test for c > 0 stops at the negated group index, which also covers an empty group. The
    // size limit makes the walk end even if the links form a loop.
    for (int c = l.firstChildOf(group); c > 0 && chain.size() <= l.order.size(); c = l.order.at(c).next)
        chain.append(c);
    return chain;
}

// Starts at entry 1, so the root is included and the result is not empty for a sound list. The
// random test relies on that when it picks a group.
QVector<int> groupItems(const PlotItemList &l)
{
    QVector<int> groups;
    for (int i = 1; i < l.order.size(); ++i)
        if (l.isGroupItem(i))
            groups.append(i);
    return groups;
}

// Serves as a snapshot: equal bytes before and after a call show that it changed nothing that gets
// written.
QByteArray listBytes(const PlotItemList &l)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    l.write(out, 0);
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. The slot whose name ends in _data
// is not a test itself but supplies the rows for its namesake.
class PlotItemListTest : public QObject
{
    Q_OBJECT
private slots:
    void startState();
    void fullOrderListLeavesNoHalfMadeItem();
    void objectAndLabelLimits();
    void linking();
    void randomEditsKeepTheTree();
    void deletingGroupsAndWalkingUp();
    void hidingInsteadOfDeleting();
    void findingByKind();
    void plotDataItem();
    void sweeps();
    void groupFrames();
    void recordsReadBackIdentically();
    void corruptedLinkTables_data();
    void corruptedLinkTables();
    void hostileCounts();
    void rootDrawsBackgroundAndGridOnScreenOnly();
    void legendBoxFollowsTheLabelsInPictures();
    void movingAndResizingGroups();
};

void PlotItemListTest::startState()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    // The starting sizes are not the limits: later tests fill the lists to 1200 entries, 500
    // objects and 500 labels.
    QCOMPARE(l.order.size(), 100);
    QCOMPARE(l.objects.size(), 50);
    QCOMPARE(l.labels.size(), 50);
    CHECK_INVARIANTS(l);
    const GroupObject *root = l.groupObjectOf(1);
    QVERIFY(root);
    // The root is group 1, so its empty mark is -1. The cast is needed because QCOMPARE wants the
    // same type on both sides.
    QCOMPARE(root->firstMember, qint16(-1));
    QCOMPARE(root->rect, FakePlotItemHost::plotUnits());
    // The root does not count as an empty group even though it has no members here.
    QVERIFY(!l.isEmptyGroup(1));
    // A copy is independent and starts with clear full flags.
    l.objectsFull = true;
    PlotItemList copy(l, &host);
    QVERIFY(!copy.objectsFull);
    copy.addGroupItem(1, -1, 2, -1);
    QCOMPARE(l.countChildren(1), 0);
    QCOMPARE(copy.countChildren(1), 1);
    // Deleting labels changes only the groups of the copy it happens in.
    const int group = l.addGroupItem(1, -1, 2, -1);
    const int label = l.addNewLabelItem(textLabel(QStringLiteral("x"), QPointF()), group, -1, -1, false);
    // The first member is stored in the group object, not in the order entry. If the two lists
    // shared that object, deleting the label in the copy would empty the group of the original as
    // well.
    PlotItemList second(l, &host);
    second.deleteOrderListItem(label);
    QCOMPARE(second.firstChildOf(group), -group);
    QCOMPARE(l.firstChildOf(group), label);
    CHECK_INVARIANTS(l);
    CHECK_INVARIANTS(second);
}

void PlotItemListTest::fullOrderListLeavesNoHalfMadeItem()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    // Entries 2 .. 1199 taken, each naming a label slot outside any use.
    for (int i = 2; i < 1200; ++i)
        QCOMPARE(l.insertOrderListItem(1, -1, 0, 1, -1), i);
    // 1200 entries is the limit. The refused insert must return -1 and leave the size as it is.
    QCOMPARE(l.order.size(), 1200);
    QCOMPARE(l.findFreeOrderSlot(), -1);
    QCOMPARE(l.insertOrderListItem(1, -1, 0, 1, -1), -1);
    QCOMPARE(l.order.size(), 1200);

    // Adding an item needs a slot for its content and an order entry. The count is taken before
    // and after the refused calls to show that a slot taken early is given back when no entry can
    // be had.
    const int labelsInUse = std::count_if(l.labels.cbegin(), l.labels.cend(),
                                          [](const PlotLabel &x) { return !(x.flags & 1); });
    QCOMPARE(l.addNewLabelItem(textLabel(QStringLiteral("x"), QPointF()), 1, -1, -1, false), -1);
    QCOMPARE(l.addGroupItem(1, -1, 2, -1), -1);
    QCOMPARE(l.addObjectItem(boxHolder(QRectF(0, 0, 10, 10)), 1, -1, -1, false), -1);
    QCOMPARE(std::count_if(l.labels.cbegin(), l.labels.cend(), [](const PlotLabel &x) { return !(x.flags & 1); }),
             labelsInUse);
    QVERIFY(!l.isLabelSlotUsed(0));
    // Object slot 0 belongs to the root's group, so the search for leftover objects starts at 1.
    for (int i = 1; i < l.objects.size(); ++i)
        QVERIFY(!l.isObjectSlotUsed(i));
    // The two flags speak of the object and label lists only; a full order list must not set them.
    QVERIFY(!l.objectsFull);
    QVERIFY(!l.labelsFull);
    // A wanted entry must exist and be free.
    QCOMPARE(l.insertOrderListItem(1, -1, 0, 1, 5), -1);
    // The entries run from 0 to 1199, so 1200 is one past the end and is refused.
    QCOMPARE(l.insertOrderListItem(1, -1, 0, 1, 1200), -1);
}

void PlotItemListTest::objectAndLabelLimits()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    QVector<int> boxes;
    for (int i = 1; i < 500; ++i) {   // the root holds object 0
        const int item = l.addObjectItem(boxHolder(QRectF(i, i, 10, 10)), 1, -1, -1, false);
        QVERIFY(item > 0);
        boxes.append(item);
    }
    // 499 boxes and the root's group make 500, the limit of the object list.
    QCOMPARE(l.objects.size(), 500);
    QCOMPARE(l.allocateObjectSlot(), -1);
    QVERIFY(l.objectsFull);
    // A group needs an object slot too, so it is refused here although the order list still has
    // room: 499 boxes plus entries 0 and 1 make 501 of 1200.
    QCOMPARE(l.addGroupItem(1, -1, 2, -1), -1);
    // The slot number has to be read now, since the entry no longer stands for the box after the
    // delete.
    const int freed = l.order.at(boxes.at(200)).itemIndex;
    l.deleteOrderListItem(boxes.at(200));
    QVERIFY(!l.objectsFull);
    QCOMPARE(l.allocateObjectSlot(), freed);
    // The slot was allocated without an order entry to name it, so it is cleared again before the
    // tree is checked.
    l.objects[freed].clear();
    CHECK_INVARIANTS(l);

    PlotItemList m(&host);
    QVector<int> texts;
    for (int i = 0; i < 500; ++i)
        texts.append(m.addNewLabelItem(textLabel(QString::number(i), QPointF(i, i)), 1, -1, -1, false));
    // All 500 label slots are available, slot 0 included, because the root takes an object slot
    // and no label slot.
    QVERIFY(!texts.contains(-1));
    QCOMPARE(m.addNewLabelItem(textLabel(QStringLiteral("501st"), QPointF()), 1, -1, -1, false), -1);
    QVERIFY(m.labelsFull);
    QCOMPARE(m.labels.size(), 500);
    const int label = m.order.at(texts.at(7)).itemIndex;
    m.deleteOrderListItem(texts.at(7));
    QVERIFY(!m.labelsFull);
    const int again = m.addNewLabelItem(textLabel(QStringLiteral("again"), QPointF()), 1, -1, -1, false);
    // The freed label slot and the freed order entry are reused independently of each other; with
    // one free label slot in a full list, the new text can only land there.
    QCOMPARE(m.order.at(again).itemIndex, qint16(label));
    QCOMPARE(again, texts.at(7));   // the lowest free entry
    CHECK_INVARIANTS(m);
    // A label wanted in a given free slot gets it.
    m.deleteOrderListItem(again);
    const int wanted = m.addLabelItem(textLabel(QStringLiteral("w"), QPointF()), label, 1, -1, -1, false);
    QCOMPARE(m.order.at(wanted).itemIndex, qint16(label));
}

void PlotItemListTest::linking()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    const int g = l.addGroupItem(1, -1, 2, -1);
    QVERIFY(l.isEmptyGroup(g));
    QCOMPARE(l.firstChildOf(g), -g);
    // The second argument names the sibling the new item goes in front of, and -1 puts it at the
    // end of the chain.
    const int a = l.addGroupItem(g, -1, 2, -1);
    const int b = l.addGroupItem(g, -1, 2, -1);
    QCOMPARE(chainOf(l, g), (QVector<int>{a, b}));
    const int front = l.addGroupItem(g, a, 2, -1);       // before the first child
    QCOMPARE(chainOf(l, g), (QVector<int>{front, a, b}));
    // A new first member has to take over the mark of the group from the old one, and the group's
    // first member has to move to it.
    QCOMPARE(l.order.at(front).previous, qint16(-g));
    const int middle = l.addGroupItem(g, b, 2, -1);
    QCOMPARE(chainOf(l, g), (QVector<int>{front, a, middle, b}));
    QCOMPARE(l.order.at(b).next, qint16(-g));
    QCOMPARE(l.lastOfChain(front), b);
    QCOMPARE(l.parentGroupOf(middle), g);
    // A negative link can be passed as it stands: minus g answers g, so the mark at the end of a
    // chain leads to its group.
    QCOMPARE(l.parentGroupOf(-g), g);
    // A group index that is no group links into the root.
    const int label = l.addNewLabelItem(textLabel(QStringLiteral("t"), QPointF()), 1, -1, -1, false);
    const int stray = l.addGroupItem(label, -1, 2, -1);
    QCOMPARE(l.parentGroupOf(stray), 1);
    // A place in another chain is no place in this one: the item goes last.
    const int last = l.addGroupItem(1, a, 2, -1);
    QCOMPARE(chainOf(l, 1).last(), last);
    // Unlinking the only child leaves the group empty.
    const int solo = l.addGroupItem(a, -1, 2, -1);
    l.unlinkOrderListItem(solo);
    QCOMPARE(l.firstChildOf(a), -a);
    QCOMPARE(l.order.at(solo).next, qint16(-1));
    // After unlinking, the entry is still in use but lies in no chain, so it must be linked again
    // before the invariants are checked.
    l.linkOrderListItem(b, -1, solo);
    QCOMPARE(chainOf(l, b), (QVector<int>{solo}));
    QCOMPARE(l.countChildren(g), 4);
    // The three are g, stray and last, directly under the root. The groups inside g are left out
    // because a group that matches is not searched further. A count of labels does go into groups,
    // as findingByKind shows.
    QCOMPARE(l.countItemsOfKind(1, 10), 3);       // groups are counted, not entered
    QCOMPARE(l.countItemsOfKind(1, 0), 1);
    CHECK_INVARIANTS(l);
    // Queries on nonsense indices answer nothing.
    for (int bad : {-5, 0, 5000}) {
        QCOMPARE(l.firstChildOf(bad), -1);
        QVERIFY(!l.isGroupItem(bad));
        l.deleteOrderListItem(bad);
        l.unlinkOrderListItem(bad);
    }
    QCOMPARE(l.insertOrderListItem(-1, -1, 0, 2, -1), -1);
    CHECK_INVARIANTS(l);
}

void PlotItemListTest::randomEditsKeepTheTree()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    // The fixed seed repeats the same edits on each run, so the step and op in a failure message
    // lead back to the same edit.
    QRandomGenerator random(4242);
    // Needs a non-empty vector; the callers below test for empty ones first or pass the groups,
    // which always include the root.
    const auto pick = [&](const QVector<int> &v) { return v.at(int(random.bounded(quint32(v.size())))); };
    const auto anyItem = [&]() {
        QVector<int> items;
        for (int i = 2; i < l.order.size(); ++i)
            if (l.isOrderSlotUsed(i))
                items.append(i);
        return items;
    };
    // Gives -1, the end of the chain, for an empty group and in one case out of three otherwise.
    // Any other answer is a member of this same chain.
    const auto placeIn = [&](int group) {
        const QVector<int> chain = chainOf(l, group);
        return chain.isEmpty() || random.bounded(3) == 0 ? -1 : pick(chain);
    };
    for (int step = 0; step < 4000; ++step) {
        // Additions first, to reach the limits of the lists, then everything.
        const int op = int(random.bounded(step < 2500 ? 3 : 7));
        const QVector<int> groups = groupItems(l);
        const int g = pick(groups);
        switch (op) {
        case 0:
            l.addNewLabelItem(textLabel(QStringLiteral("L%1").arg(step), QPointF(step % 6000, 100)), g,
                              placeIn(g), -1, false);
            break;
        case 1:
            l.addObjectItem(boxHolder(QRectF(step % 5000, 50, 200, 100)), g, placeIn(g), -1, false);
            break;
        case 2:
            // Both types are made because they behave differently once empty: recalcGroupList
            // deletes a group of type 2 but keeps one of type 11.
            l.addGroupItem(g, placeIn(g), random.bounded(2) ? 2 : 11, -1);
            break;
        case 3: {
            const QVector<int> items = anyItem();
            if (items.isEmpty())
                break;
            const int item = pick(items);
            // The parent must be found before the item is gone. recalcGroupList may then delete
            // the parent and emptied groups above it, which is why the list of groups is built
            // anew at every step.
            const int parent = l.parentGroupOf(item);
            l.deleteOrderListItem(item);
            l.recalcGroupList(parent);
            break;
        }
        case 4: {   // group some children of g
            const QVector<int> chain = chainOf(l, g);
            if (chain.isEmpty())
                break;
            QVector<int> chosen;
            for (int c : chain)
                if (random.bounded(2))
                    chosen.append(c);
            if (chosen.isEmpty())
                break;
            // The new group takes the place of the first chosen child and the chosen ones are then
            // appended to it in chain order. From a, b, c, d with b and d chosen, the chain
            // becomes a, made, c, with b and d inside made. If no group can be made, nothing has
            // been moved yet.
            const int made = l.addGroupItem(g, chosen.first(), 2, -1);
            if (made < 0)
                break;
            for (int c : chosen) {
                l.unlinkOrderListItem(c);
                l.linkOrderListItem(made, -1, c);
            }
            break;
        }
        case 5: {   // ungroup a user group into its parent
            QVector<int> users;
            for (int x : groups)
                if (x != 1 && l.groupObjectOf(x)->groupType == 2)
                    users.append(x);
            if (users.isEmpty())
                break;
            const int u = pick(users);
            const int parent = l.parentGroupOf(u);
            // Each child goes in front of u, so together they take its place in their old order:
            // x, u, y with p and q in u becomes x, p, q, u, y. The group is deleted last and
            // empty, because deleting a group deletes its members.
            for (int c : chainOf(l, u)) {
                l.unlinkOrderListItem(c);
                l.linkOrderListItem(parent, u, c);
            }
            QVERIFY(l.isEmptyGroup(u));
            l.deleteOrderListItem(u);
            break;
        }
        case 6: {   // mark, spare some, sweep
            // The labels below g are marked at every depth, about half of them are cleared again
            // by hand, and the sweep must then remove just the ones still marked.
            l.markGroupLabels(g);
            QSet<int> spared;
            QVector<int> stack{g};
            while (!stack.isEmpty()) {
                // The stack may grow inside this loop because the chain being iterated is a
                // separate copy.
                for (int c : chainOf(l, stack.takeLast())) {
                    if (l.order.at(c).itemType == 1) {
                        PlotLabel &label = l.labels[l.order.at(c).itemIndex];
                        QVERIFY(label.flags & PlotLabel::RebuildMark);
                        if (random.bounded(2)) {
                            label.flags = 0;
                            spared.insert(c);
                        }
                    } else if (l.isGroupItem(c)) {
                        stack.append(c);
                    }
                }
            }
            l.deleteMarkedLabels(g);
            for (int c : spared)
                QVERIFY(l.isOrderSlotUsed(c) && l.order.at(c).itemType == 1);
            // The second walk checks the other direction: the loop above proves that no spared
            // label was lost, this one that no marked label was left behind.
            stack = {g};
            while (!stack.isEmpty())
                for (int c : chainOf(l, stack.takeLast())) {
                    if (l.order.at(c).itemType == 1)
                        QVERIFY(spared.contains(c));
                    else if (l.isGroupItem(c))
                        stack.append(c);
                }
            break;
        }
        }
        // Checked after every step and not just at the end, so the message names the edit that
        // broke the tree.
        const QString error = invariantError(l);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("step %1 op %2: %3").arg(step).arg(op).arg(error)));
    }
    // Proves that the run got past the 100 entries a new list starts with, so growing the list was
    // part of it.
    QVERIFY(l.order.size() > 100);
}

void PlotItemListTest::deletingGroupsAndWalkingUp()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    const int outer = l.addGroupItem(1, -1, 2, -1);
    const int inner = l.addGroupItem(outer, -1, 2, -1);
    const int only = l.addObjectItem(boxHolder(QRectF(0, 0, 100, 100)), inner, -1, -1, false);
    // Deleting the only child, then walking up: both user groups go.
    l.deleteOrderListItem(only);
    // The result is the group at which the walk ended. Here inner and then outer were found empty
    // and deleted on the way, which leaves the root.
    QCOMPARE(l.recalcGroupList(inner), 1);
    QVERIFY(!l.isOrderSlotUsed(inner));
    QVERIFY(!l.isOrderSlotUsed(outer));
    QCOMPARE(l.firstChildOf(1), -1);
    CHECK_INVARIANTS(l);

    // The main group and a builder label group stay, with empty frames.
    for (int subtype : {3, 11}) {
        const int keep = l.addGroupItem(1, -1, subtype, -1);
        const int child = l.addObjectItem(boxHolder(QRectF(0, 0, 100, 100)), keep, -1, -1, false);
        // The frame is first made non-empty, so that the null frame further down shows that it was
        // cleared and not just never set.
        l.recalcGroupFrame(keep);
        QVERIFY(!l.groupObjectOf(keep)->rect.isEmpty());
        l.deleteOrderListItem(child);
        // The walk ends at the empty group that stays, so the result is the group itself and not
        // the root.
        QCOMPARE(l.recalcGroupList(keep), keep);
        QVERIFY(l.isOrderSlotUsed(keep));
        QVERIFY(l.groupObjectOf(keep)->rect.isNull());
    }
    // A group that still has children gets its frame and the walk goes on up.
    const int parent = l.addGroupItem(1, -1, 2, -1);
    const int child = l.addGroupItem(parent, -1, 2, -1);
    l.addObjectItem(boxHolder(QRectF(1000, 1000, 1000, 1000)), child, -1, -1, false);
    QCOMPARE(l.recalcGroupList(child), 1);
    // The box covers its 1-point outline: half a point around, and one
    // device pixel more at the right and bottom.
    const QRectF covered(995, 995, 1020, 1020);
    // In plot units the left edge is 1000 - 5 = 995 and the right edge 2000 + 5 + 10 = 2015, which
    // makes the width 1020. The outer group gets the same frame, as it holds nothing else.
    QCOMPARE(l.groupObjectOf(child)->rect, covered);
    QCOMPARE(l.groupObjectOf(parent)->rect, covered);

    // Deleting a group deletes its members at every depth.
    const int deep = l.addNewLabelItem(textLabel(QStringLiteral("deep"), QPointF(10, 10)), child, -1, -1, false);
    // Both slot numbers are read while the entries still name them; after the delete there is no
    // way back from an entry to its slot.
    const int holder = l.order.at(child).itemIndex;
    const int label = l.order.at(deep).itemIndex;
    l.deleteOrderListItem(parent);
    QVERIFY(!l.isOrderSlotUsed(parent) && !l.isOrderSlotUsed(child) && !l.isOrderSlotUsed(deep));
    QVERIFY(!l.objects.at(holder).hasObject());
    QVERIFY(!l.isLabelSlotUsed(label));
    CHECK_INVARIANTS(l);
    // Erasing a free entry changes nothing.
    const QByteArray before = listBytes(l);
    // Must be set up before the call that gives the message. Qt Test also fails the test if the
    // message does not come, so this checks the warning as well.
    QTest::ignoreMessage(QtDebugMsg, "Warning: just tried to erase an empty order list item in the plot");
    l.eraseOrderListEntry(parent);
    QCOMPARE(listBytes(l), before);
}

void PlotItemListTest::hidingInsteadOfDeleting()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    const int title = l.addNewLabelItem(textLabel(QStringLiteral("Title"), QPointF(), 8), 1, -1, -1, false);
    const int text = l.addNewLabelItem(textLabel(QStringLiteral("text"), QPointF()), 1, -1, -1, false);
    const int legend = l.addGroupItem(1, -1, 7, -1);
    const int legend2 = l.addGroupItem(1, -1, 8, -1);
    const int fits = l.addGroupItem(1, -1, 9, -1);
    const int user = l.addGroupItem(1, -1, 2, -1);
    ZPTable linked;
    linked.setLinkedToFit(true);
    const int fitTable = l.addObjectItem(PlotObject(new TableObject(QPointF(), linked, ObjectAttributes())), 1, -1, -1, false);
    const int table = l.addObjectItem(PlotObject(new TableObject), 1, -1, -1, false);
    const int box = l.addObjectItem(boxHolder(QRectF(0, 0, 1, 1)), 1, -1, -1, false);
    // deletes is the expected return value: true leaves the deletion to the caller, false means
    // that the host was asked to hide the item. hidden is the name the fake host records for such
    // a request.
    struct Case { int entry; bool deletes; const char *hidden; };
    const Case cases[] = {{title, false, "title"}, {text, true, ""},       {legend, false, "legend"},
                          {legend2, true, ""},     {fits, false, "fits"},  {user, true, ""},
                          {fitTable, false, "fits"}, {table, true, ""},    {box, true, ""}};
    for (const Case &c : cases) {
        host.hidden.clear();
        // The call decides but deletes nothing itself; fitLabel's counterpart fitTable is still
        // there to be deleted further down.
        QCOMPARE(l.hideInsteadOfDelete(l.itemKind(c.entry), c.entry), c.deletes);
        QCOMPARE(host.hidden.join(QString()), QString::fromLatin1(c.hidden));
    }
    // Deleting a fit's label or table tells the fit.
    const int fitLabel = l.addNewLabelItem(textLabel(QStringLiteral("y=x"), QPointF(), 4), 1, -1, -1, false);
    // The host is told the label or object slot and not the order entry, so both slots are noted
    // before the entries go.
    const int fitLabelSlot = l.order.at(fitLabel).itemIndex;
    const int fitTableSlot = l.order.at(fitTable).itemIndex;
    l.deleteOrderListItem(fitLabel);
    l.deleteOrderListItem(fitTable);
    QCOMPARE(host.detachedLabels, QVector<int>{fitLabelSlot});
    QCOMPARE(host.detachedTables, QVector<int>{fitTableSlot});
    // Plot-bound items are those the objects stream leaves behind.
    QVERIFY(l.isPlotBoundItem(legend));
    QVERIFY(!l.isPlotBoundItem(user));
    // The two rules differ: the group of type 9 is hidden instead of deleted, yet it is not bound
    // to the plot. The legend is both.
    QVERIFY(!l.isPlotBoundItem(fits));
    QVERIFY(!l.isPlotBoundItem(box));
    QVERIFY(!l.isPlotBoundItem(text));
}

void PlotItemListTest::findingByKind()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    const int a = l.addNewLabelItem(textLabel(QStringLiteral("a"), QPointF()), 1, -1, -1, false);
    const int g = l.addGroupItem(1, -1, 5, -1);
    const int g1 = l.addNewLabelItem(textLabel(QStringLiteral("g1"), QPointF()), g, -1, -1, false);
    const int g2 = l.addNewLabelItem(textLabel(QStringLiteral("g2"), QPointF()), g, -1, -1, false);
    const int b = l.addNewLabelItem(textLabel(QStringLiteral("b"), QPointF()), 1, -1, -1, false);
    // The sub-group counts from 1 again and is searched before the next
    // sibling: the second label of one chain level is found inside g.
    QCOMPARE(l.findItemOfKind(1, 0, -1, 1), a);
    // Traced: a is the first label under the root, then g is searched with a fresh count, where g1
    // is the first and g2 the second. The search ends there and b is not reached.
    QCOMPARE(l.findItemOfKind(1, 0, -1, 2), g2);
    QCOMPARE(l.findItemOfKind(g, 0, -1, 2), g2);
    QCOMPARE(l.findItemOfKind(g, 0, -1, 1), g1);
    // There are four labels in all, but no single chain holds three of them, so a third one is not
    // found.
    QCOMPARE(l.findItemOfKind(1, 0, -1, 3), -1);
    QCOMPARE(l.findItemOfKind(1, 10, 5, 1), g);
    QCOMPARE(l.findItemOfKind(1, 10, 7, 1), -1);
    QCOMPARE(l.findMainGroup(), -1);
    QCOMPARE(l.countItemsOfKind(1, 0), 4);
    Q_UNUSED(b);
}

void PlotItemListTest::plotDataItem()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    // The label is there first so that the next checks can tell a main group placed in front from
    // one merely appended.
    l.addNewLabelItem(textLabel(QStringLiteral("first"), QPointF()), 1, -1, -1, false);
    const int main = l.ensurePlotDataObject();
    QVERIFY(main > 0);
    QCOMPARE(l.firstChildOf(1), main);   // drawn first
    QCOMPARE(l.groupObjectOf(main)->groupType, qint16(3));
    const int data = l.findItemOfKind(main, 11, -1, 1);
    QVERIFY(data > 0);
    // A second call finds what the first one made and adds nothing.
    QCOMPARE(l.ensurePlotDataObject(), main);
    QCOMPARE(l.countItemsOfKind(1, 11), 1);
    QVERIFY(l.isPlotBoundItem(data));
    host.type = 16;   // text plots keep none
    // For this plot type the call removes the data object but keeps the main group, even though
    // the group is now empty.
    QCOMPARE(l.ensurePlotDataObject(), main);
    QCOMPARE(l.findItemOfKind(main, 11, -1, 1), -1);
    QVERIFY(l.isOrderSlotUsed(main));
    CHECK_INVARIANTS(l);
}

void PlotItemListTest::sweeps()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    const int main = l.ensurePlotDataObject();
    const int ticks = l.addGroupItem(main, -1, 4, -1);
    QVector<int> items;
    // Labels 0 to 2 go into main and 3 to 5 into its sub-group, so the sweep has work on two
    // levels.
    for (int i = 0; i < 6; ++i)
        items.append(l.addNewLabelItem(textLabel(QString::number(i), QPointF(100 * i, 0)), i < 3 ? main : ticks, -1, -1, false));
    const int outside = l.addNewLabelItem(textLabel(QStringLiteral("free"), QPointF()), 1, -1, -1, false);
    l.markGroupLabels(main);
    // The chain of main is the data object, ticks, then labels 0 to 2. Getting label 0 shows that
    // only direct children are looked at; a search that entered ticks would meet label 3 first.
    QCOMPARE(l.firstMarkedLabelChild(main), items.at(0));
    QCOMPARE(l.firstMarkedLabelChild(ticks), items.at(3));
    QVERIFY(!(l.labels.at(l.order.at(outside).itemIndex).flags & PlotLabel::RebuildMark));
    // Reused labels lose their marks; the rest go.
    for (int keep : {items.at(1), items.at(4)})
        l.labels[l.order.at(keep).itemIndex].flags = 0;
    l.deleteMarkedLabels(main);
    QCOMPARE(chainOf(l, ticks), QVector<int>{items.at(4)});
    // mid(1) skips the plot data object at the head of the chain. The rest shows that main kept
    // its sub-group and the one label whose mark was cleared.
    QCOMPARE(chainOf(l, main).mid(1), (QVector<int>{ticks, items.at(1)}));
    QVERIFY(l.isOrderSlotUsed(outside));
    CHECK_INVARIANTS(l);

    // Fit tables: marked for refresh, the ones still marked after the
    // rebuild go.
    ZPTable linked;
    linked.setLinkedToFit(true);
    const int t1 = l.addObjectItem(PlotObject(new TableObject(QPointF(), linked, ObjectAttributes())), ticks, -1, -1, false);
    const int t2 = l.addObjectItem(PlotObject(new TableObject(QPointF(), linked, ObjectAttributes())), 1, -1, -1, false);
    const int plain = l.addObjectItem(PlotObject(new TableObject), 1, -1, -1, false);
    l.refreshLinkedTables(1);
    // The refresh sets link bit 2 on the linked tables. Clearing it on t2 plays the part of a
    // rebuild that used this table again, so only t1 is still marked when the sweep comes. The
    // plain table is not linked and stays.
    auto *second = static_cast<TableObject *>(l.objects.at(l.order.at(t2).itemIndex).object());
    QVERIFY(second->table.isLinkBit2Set());
    second->table.setLinkBit2(false);
    l.deleteMarkedLinkedTables(1);
    QVERIFY(!l.isOrderSlotUsed(t1));
    QVERIFY(l.isOrderSlotUsed(t2));
    QVERIFY(l.isOrderSlotUsed(plain));
    CHECK_INVARIANTS(l);
}

void PlotItemListTest::groupFrames()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    const int main = l.ensurePlotDataObject();
    const int user = l.addGroupItem(1, -1, 2, -1);
    const int inner = l.addGroupItem(user, -1, 2, -1);
    l.addObjectItem(boxHolder(QRectF(1000, 1000, 1000, 1000)), inner, -1, -1, false);
    const int hidden = l.addObjectItem(boxHolder(QRectF(5000, 5000, 500, 500)), user, -1, -1, false);
    // If the hidden box counted, the outer frame would stretch past 5500, so the small frame
    // expected below proves that it is left out.
    l.order[hidden].setVisible(false);
    // Depth first: the inner frame is known before the outer one unites it.
    l.recalcGroupTreeFrames(user);
    // The box covers half its 1-point outline around it and a device pixel
    // more at the right and bottom; a group frame adds nothing.
    const QRectF covered(995, 995, 1020, 1020);
    QCOMPARE(l.groupObjectOf(inner)->rect, covered);
    QCOMPARE(l.groupObjectOf(user)->rect, covered);   // hidden items do not count
    // The main group takes its members' wide bounds: the plot area's
    // inner frame with its line and 20 points around.
    l.recalcMainGroupFrame();
    // That is 0 to 6000 widened by 210 on every side, 200 of which are the 20 points.
    QCOMPARE(l.groupObjectOf(main)->rect, QRectF(-210, -210, 6420, 6420));
    // A group is hit only inside its members' union.
    const GroupObject *g = l.groupObjectOf(user);
    // The points are in page points: 150 is 1500 in plot units and lies inside, while 99 is 990
    // and falls just left of the covered edge at 995.
    QVERIFY(g->contains(l, QPointF(150, 150)));
    QVERIFY(!g->contains(l, QPointF(99, 150)));
}

void PlotItemListTest::recordsReadBackIdentically()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    l.ensurePlotDataObject();
    const int legend = l.addGroupItem(1, -1, 7, -1);
    l.addObjectItem(PlotObject(new LegendBoxObject(QRectF(100, 100, 900, 500), ObjectAttributes())), legend, -1, -1, false);
    l.addNewLabelItem(textLabel(QStringLiteral("entry"), QPointF(200, 300), 1), legend, -1, -1, false);
    const int user = l.addGroupItem(1, -1, 2, -1);
    l.addObjectItem(PlotObject(new LineObject(ArrowHeadSpec(3), QLineF(0, 0, 100, 100), ObjectAttributes())), user, -1, -1, false);
    // Deleting a label leaves a free entry and a free label slot behind, so the stream also has to
    // carry unused places correctly.
    const int gone = l.addNewLabelItem(textLabel(QStringLiteral("gone"), QPointF()), 1, -1, -1, false);
    l.deleteOrderListItem(gone);
    const QByteArray bytes = listBytes(l);
    PlotItemList back(&host);
    QDataStream in(bytes);
    const ItemListDamage damage = back.read(in);
    QVERIFY(damage.isClean());
    // Being at the end proves that the reader took exactly as many bytes as were written.
    QVERIFY(in.atEnd());
    // Writing the list again and comparing bytes covers every stored field without naming each
    // one.
    QCOMPARE(listBytes(back).toHex(), bytes.toHex());
    CHECK_INVARIANTS(back);
}

// The number picks the case in the switch of corruptedLinkTables. The second column is false where
// the damage touches a label itself or the slot an entry names for it; a label may then be lost in
// mending. Pure link damage must lose none.
void PlotItemListTest::corruptedLinkTables_data()
{
    QTest::addColumn<int>("corruption");
    QTest::addColumn<bool>("keepsAllLabels");
    QTest::newRow("cycle back to the first") << 0 << true;
    QTest::newRow("next out of range") << 1 << true;
    QTest::newRow("next to entry 0") << 2 << true;
    QTest::newRow("previous wrong") << 3 << true;
    QTest::newRow("first member out of range") << 4 << true;
    QTest::newRow("group contains itself") << 5 << true;
    QTest::newRow("two entries name one label") << 6 << false;
    QTest::newRow("entry names a free label") << 7 << false;
    QTest::newRow("entry names an object past the list") << 8 << true;
    QTest::newRow("groups inside each other") << 9 << true;
    QTest::newRow("root is a label") << 10 << false;
    QTest::newRow("negative link to no group") << 11 << true;
    QTest::newRow("root is a label, object list full") << 12 << false;
}

void PlotItemListTest::corruptedLinkTables()
{
    QFETCH(int, corruption);
    QFETCH(bool, keepsAllLabels);
    FakePlotItemHost host;
    PlotItemList l(&host);
    const int outer = l.addGroupItem(1, -1, 2, -1);
    const int inner = l.addGroupItem(outer, -1, 2, -1);
    QVector<int> texts;
    for (int i = 0; i < 4; ++i)
        texts.append(l.addNewLabelItem(textLabel(QString::number(i), QPointF(100 * i, 100)), inner, -1, -1, false));
    const int box = l.addObjectItem(boxHolder(QRectF(0, 0, 500, 500)), 1, -1, -1, false);
    // The list is sound up to here, so whatever damage the reader reports comes from the switch.
    CHECK_INVARIANTS(l);
    const auto groupOf = [&](int i) { return l.groupObjectOf(i); };
    switch (corruption) {
    // The last label should end the chain with minus inner; pointing at the first one instead
    // closes a loop.
    case 0: l.order[texts.at(3)].next = qint16(texts.at(0)); break;
    case 1: l.order[texts.at(1)].next = 5000; break;
    case 2: l.order[texts.at(1)].next = 0; break;
    case 3: l.order[texts.at(2)].previous = qint16(texts.at(0)); break;
    // 30000 still fits a qint16 but lies far beyond the 1200 entries a list can have.
    case 4: groupOf(inner)->firstMember = 30000; break;
    case 5: groupOf(inner)->firstMember = qint16(inner); break;
    case 6: l.order[texts.at(2)].itemIndex = l.order.at(texts.at(1)).itemIndex; break;
    case 7: l.labels[l.order.at(texts.at(2)).itemIndex].flags = 1; break;
    // Only four objects are in use, so the object list still has its 50 starting slots and 499 is
    // past its end.
    case 8: l.order[box].itemIndex = 499; break;
    // outer holds inner, and inner now starts with outer, so a walk that goes down without a check
    // would never end.
    case 9: groupOf(inner)->firstMember = qint16(outer); break;
    case 10: l.order[1].itemType = 1; l.order[1].itemIndex = 0; break;
    // A negative link looks like a proper end of chain, but entry 77 is no group.
    case 11: l.order[texts.at(3)].next = -77; break;
    case 12:
        // Fills the list until an add is refused, so that no free object slot is left in which to
        // build a new root group.
        while (l.addObjectItem(boxHolder(QRectF(0, 0, 5, 5)), 1, -1, -1, false) > 0) {
        }
        l.order[1].itemType = 1;
        l.order[1].itemIndex = 0;
        break;
    }
    // The damaged list is written as it stands; it is the reading side that has to notice and mend
    // it.
    const QByteArray bytes = listBytes(l);
    PlotItemList back(&host);
    QDataStream in(bytes);
    const ItemListDamage damage = back.read(in);
    QVERIFY(!damage.isClean());
    CHECK_INVARIANTS(back);
    // Every walk ends, and the mended lists can be edited and drawn.
    QVERIFY(back.countItemsOfKind(1, 0) <= 4);
    if (keepsAllLabels)
        QCOMPARE(back.countItemsOfKind(1, 0), 4);
    back.markGroupLabels(1);
    back.deleteMarkedLabels(1);
    // Mark and sweep start at the root, so a count of zero shows that each label left can be
    // reached through the chains.
    QCOMPARE(back.countItemsOfKind(1, 0), 0);
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    // No pixels are compared here; the drawing only has to come to an end on the mended chains.
    back.drawItemChain(painter, QRectF(0, 0, 100, 100), 72, 1, 1, true, 0);
    CHECK_INVARIANTS(back);
    // Deleting the whole chain under the root must still leave a sound list with the root in
    // place.
    back.deleteItemChain(back.firstChildOf(1));
    CHECK_INVARIANTS(back);
}

void PlotItemListTest::hostileCounts()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    l.addGroupItem(1, -1, 2, -1);
    const QByteArray good = listBytes(l);
    const QByteArray before = good;
    struct Case { int offset; QByteArray value; };
    // The stream starts with a 4-byte count followed by 16 bytes per entry. With 100 entries the
    // object count therefore lies at 4 + 1600 = 1604.
    const int objectsAt = 4 + l.order.size() * 16;
    const Case cases[] = {
        {0, QByteArray("\x00\x00\x13\x88", 4)},           // 5000 order entries
        {0, QByteArray("\xff\xff\xff\xff", 4)},           // -1
        {objectsAt, QByteArray("\x7f\xff\xff\xff", 4)},   // two billion objects
    };
    for (const Case &c : cases) {
        QByteArray bad = good;
        // Four bytes replace four, so everything behind the count stays where it was and the count
        // is the only thing wrong.
        bad.replace(c.offset, 4, c.value);
        PlotItemList target(&host);
        // Gives the target content of its own, so that a read which changed it before throwing
        // would show in the bytes compared below.
        target.addGroupItem(1, -1, 9, -1);
        const QByteArray targetBefore = listBytes(target);
        QDataStream in(bad);
        try {
            target.read(in);
            QFAIL("a hostile count was read");
        } catch (const ZPException &e) {
            // Type and number are both checked, so that some other exception cannot pass for the
            // refusal of the count.
            QCOMPARE(e.type(), 8);
            QCOMPARE(e.errorId(), 16);
        }
        QCOMPARE(listBytes(target), targetBefore);
    }
    // Cut short anywhere: a throw, never a half-read list.
    for (int cut : {3, 20, good.size() / 2, good.size() - 1}) {
        PlotItemList target(&host);
        QDataStream in(good.left(cut));
        QVERIFY_EXCEPTION_THROWN(target.read(in), ZPException);
        CHECK_INVARIANTS(target);
    }
    Q_UNUSED(before);
}

void PlotItemListTest::rootDrawsBackgroundAndGridOnScreenOnly()
{
    FakePlotItemHost host;
    host.background = QColor(0, 200, 0);
    host.grid = true;
    PlotItemList l(&host);
    // An empty root still draws its page.
    for (int mode : {0, 1, 2}) {
        // 600 pixels at 72 per inch match the 600-point page, so a pixel is a point and the inch
        // line falls on x = 72.
        QImage image(600, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&image);
            l.drawItemChain(painter, QRectF(0, 0, 600, 600), 72, 1, 1, true, mode);
        }
        QCOMPARE(image.pixelColor(5, 5), QColor(0, 200, 0));
        // An inch line at x = 72: grey over green on screen only.
        QCOMPARE(image.pixelColor(72, 5) != QColor(0, 200, 0), mode == 0);
    }
    // An invalid colour stands for no background, so the page must stay white. Mode 1 keeps the
    // grid, which is still on, out of this picture.
    host.background = QColor();
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        l.drawItemChain(painter, QRectF(0, 0, 100, 100), 72, 1, 1, true, 1);
    }
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
}

void PlotItemListTest::legendBoxFollowsTheLabelsInPictures()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    const int legend = l.addGroupItem(1, -1, 7, -1);
    const QRectF stored(1000, 1000, 3000, 1000);   // page (100, 100, 300, 100)
    l.addObjectItem(PlotObject(new LegendBoxObject(stored, ObjectAttributes())), legend, -1, -1, false);
    // The box was added first and is therefore the first child; the label comes after it.
    const int box = l.firstChildOf(legend);
    l.addNewLabelItem(textLabel(QStringLiteral("Sample"), QPointF(1200, 1300)), legend, -1, -1, false);
    // At twice the text size the box is fitted around the labels measured
    // at that scale, in a 1200-pixel picture of the page.
    const QRectF page(0, 0, 1200, 1200);
    QImage image(1200, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    const QRectF scaled = l.legendBoxRectForScale(painter, box, 144, 2, page);
    QVERIFY(scaled != stored);
    // The stored box is 300 points wide and the legend holds one short word, so a box fitted
    // around it must be narrower.
    QVERIFY(scaled.width() < stored.width());
    // At a text scale of 1 nothing is measured anew and the stored rectangle comes back unchanged.
    QCOMPARE(l.legendBoxRectForScale(painter, box, 144, 1, page), stored);
    // Drawing into a picture uses it; the stored box comes back afterwards.
    QImage picture(1200, 1200, QImage::Format_RGB32);
    QImage widget(1200, 1200, QImage::Format_RGB32);
    // Both images get the same call except for the mode: 1 draws a picture, 0 the screen.
    for (auto [target, mode] : {std::pair<QImage *, int>{&picture, 1}, {&widget, 0}}) {
        target->fill(Qt::white);
        QPainter p(target);
        l.drawItemChain(p, page, 144, 2, 1, false, mode);
    }
    // The fitted rectangle is for the drawing alone. If it stayed in the object, the next drawing
    // or save would start from it.
    QCOMPARE(l.legendBoxRect(box), stored);
    // The fitted box is in plot units and has to be mapped to the pixels of the page before a
    // point on its edge can be looked up.
    const QRectF device = mapRectBetweenRects(scaled, FakePlotItemHost::plotUnits(), page);
    // Looks at the right edge of the fitted box, 10 pixels below its top corner. Two neighbouring
    // columns are accepted, since rounding can put the thin line in either.
    QVERIFY(picture.pixelColor(device.topRight().toPoint() + QPoint(-1, 10)) != QColor(Qt::white)
            || picture.pixelColor(device.topRight().toPoint() + QPoint(0, 10)) != QColor(Qt::white));
    // On screen the box keeps its stored size, so the same spot lies off any line and stays white.
    QCOMPARE(widget.pixelColor(device.topRight().toPoint() + QPoint(0, 10)), QColor(Qt::white));
    QVERIFY(picture != widget);
}

void PlotItemListTest::movingAndResizingGroups()
{
    FakePlotItemHost host;
    PlotItemList l(&host);
    const int g = l.addGroupItem(1, -1, 2, -1);
    const int line = l.addObjectItem(PlotObject(new LineObject(ArrowHeadSpec(), QLineF(1000, 1000, 2000, 3000), ObjectAttributes())),
                                     g, -1, -1, false);
    const int box = l.addObjectItem(boxHolder(QRectF(2000, 1000, 1000, 1000)), g, -1, -1, false);
    GroupObject *group = l.groupObjectOf(g);
    // Bare bounds of the members: page (100, 100)-(300, 300).
    group->rect = l.mapPageToPlotRect(l.itemsBoundingRect(group->firstMember, 4));
    QCOMPARE(group->rect, QRectF(1000, 1000, 2000, 2000));
    const auto lineOf = [&]() { return static_cast<LineObject *>(l.objects.at(l.order.at(line).itemIndex).object())->line; };
    const auto boxOf = [&]() { return static_cast<BoxObject *>(l.objects.at(l.order.at(box).itemIndex).object())->rect; };
    // Twice the size from the same top-left: the line's ends scale with it.
    group->setGeometry(l, QRectF(100, 100, 400, 400));
    // From 200 to 400 points is a factor of 2 around (1000, 1000), so the far end (2000, 3000)
    // moves to (3000, 5000).
    QCOMPARE(lineOf(), QLineF(1000, 1000, 3000, 5000));
    // The left edge was 1000 units from the group's corner and is now 2000 away, and the sides
    // double from 1000 to 2000.
    QCOMPARE(boxOf(), QRectF(3000, 1000, 2000, 2000));
    // Tested with contains and not for equality, because the group's frame also takes in the
    // outline around the box.
    QVERIFY(group->rect.contains(QRectF(1000, 1000, 4000, 4000)));
    const int modifiedBefore = host.modified;
    Q_UNUSED(modifiedBefore);
    // With true the point acts as an offset in page points: 10 and 20 add 100 and 200 plot units
    // to each coordinate, and the sizes stay as they are.
    group->moveTo(l, QPointF(10, 20), true);
    QCOMPARE(lineOf(), QLineF(1100, 1200, 3100, 5200));
    QCOMPARE(boxOf(), QRectF(3100, 1200, 2000, 2000));
    QVERIFY(group->rect.contains(QRectF(1100, 1200, 4000, 4000)));
    CHECK_INVARIANTS(l);
}

// QTEST_MAIN also creates the application object that fonts and painting need. The moc output is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(PlotItemListTest)
#include "tst_PlotItemList.moc"
