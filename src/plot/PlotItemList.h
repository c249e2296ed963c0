#pragma once

#include "objects/PListObject.h"
#include "objects/PObjectHost.h"
#include "objects/PlotObject.h"
#include "plot/PlotLabel.h"

#include <QVector>

class GroupObject;
class PlotItemHost;
class QDataStream;

// What the reader of the item lists found wrong and mended.
struct ItemListDamage
{
    int droppedEntries = 0;    // entries freed: no valid item, or one claimed twice
    int repairedLinks = 0;     // links, first members and back links rewritten
    int reattachedEntries = 0; // entries in no chain, put at the end of the root's
    int emptiedHolders = 0;    // holders whose flag and object disagree
    int freedSlots = 0;        // labels and objects in use that no entry names
    bool isClean() const
    {
        return droppedEntries == 0 && repairedLinks == 0 && reattachedEntries == 0 && emptiedHolders == 0
            && freedSlots == 0;
    }
};

// A plot's items: the order list of entries chained in groups (entry 1 the
// root group), the label list and the object list, with their slots and
// limits, the group tree, adding, linking and deleting items, group frames,
// searches and the rebuild's mark-and-sweep of labels and fit tables. It is
// the host of the objects it holds; mappings and window effects come from
// the plot through its PlotItemHost. Every chain walk is bounded by the
// order list's size, so no walk can loop.
class PlotItemList : public PObjectHost
{
public:
    static constexpr int kOrderStart = 100, kOrderStep = 100, kOrderLimit = 1200;
    static constexpr int kObjectStart = 50, kObjectStep = 50, kObjectLimit = 500;
    static constexpr int kLabelStart = 50, kLabelStep = 50, kLabelLimit = 500;
    static constexpr int kRoot = 1;

    // The entries of a chain, in order, for a range-for: the walk follows
    // the next links from the first entry and ends at a link that leaves
    // the list, or after as many steps as the list has entries, so a
    // damaged chain cannot loop. Each entry's next link is read when the
    // walk reaches it, before the loop's body runs, so the body may delete
    // the entry it is given (deleting unlinks that entry alone).
    class Chain
    {
    public:
        class iterator
        {
        public:
            int operator*() const { return m_item; }
            iterator &operator++()
            {
                m_item = m_next;
                arrive();
                return *this;
            }
            bool operator!=(const iterator &other) const { return m_item != other.m_item; }

        private:
            friend class Chain;
            iterator(const QVector<PListObject> *order, int item) : m_order(order), m_item(item) { arrive(); }
            void arrive()
            {
                if (m_item <= 0 || m_item >= m_order->size() || m_steps++ > m_order->size()) {
                    m_item = -1;
                    return;
                }
                m_next = m_order->at(m_item).next;
            }
            const QVector<PListObject> *m_order;
            int m_item;
            int m_next = -1;
            int m_steps = 0;
        };
        iterator begin() const { return iterator(m_order, m_first); }
        iterator end() const { return iterator(m_order, -1); }

    private:
        friend class PlotItemList;
        Chain(const QVector<PListObject> *order, int first) : m_order(order), m_first(first) {}
        const QVector<PListObject> *m_order;
        int m_first;
    };
    // The chain that starts at first, and the members of a group.
    Chain chain(int first) const { return Chain(&order, first); }
    Chain children(int group) const { return Chain(&order, firstChildOf(group)); }

    // Lists at their start sizes with the root group.
    explicit PlotItemList(PlotItemHost *host);
    // The source's lists (objects cloned) with both full flags clear.
    PlotItemList(const PlotItemList &source, PlotItemHost *host);
    PlotItemList(const PlotItemList &) = delete;
    PlotItemList &operator=(const PlotItemList &) = delete;
    ~PlotItemList() override;

    PlotItemHost *host() const { return m_host; }
    // The plot that maps and repaints for the lists; null maps nothing.
    void setHost(PlotItemHost *host) { m_host = host; }

    // Lists and slots.
    static QVector<PListObject> newOrderList(int n);
    static QVector<PlotLabel> newLabelList(int n);
    void initOrderListRange(int first, int last);
    void initOrderList();
    // The lists of a new plot: their starting sizes, nothing in them but
    // the root group.
    void resetToStart();
    int findFreeOrderSlot();
    int allocateObjectSlot();
    int allocateLabelSlot();
    bool growOrderList(int n);
    bool growObjectList(int n);
    bool growLabelList(int n);
    bool isOrderSlotUsed(int i) const;
    bool isObjectSlotUsed(int i) const;
    bool isLabelSlotUsed(int i) const;

    // Adding items; each returns the order index or -1.
    int insertOrderListItem(int group, int before, int itemIndex, int itemType, int wantedOrderIndex);
    int addGroupItem(int group, int before, int subtype, int wantedOrderIndex);
    int addObjectItem(const PlotObject &holder, int group, int before, int wantedOrderIndex, bool select);
    int addNewLabelItem(const PlotLabel &label, int group, int before, int wantedOrderIndex, bool select);
    int addLabelItem(const PlotLabel &label, int wantedLabelSlot, int group, int before,
                     int wantedOrderIndex, bool select);
    int ensurePlotDataObject();

    // Links and tree queries.
    void linkOrderListItem(int group, int before, int item);
    void unlinkOrderListItem(int item);
    void unlinkOrderListEntry(PListObject &entry);
    int parentGroupOf(int item) const override;
    int firstChildOf(int group) const;
    int lastOfChain(int item) const;
    GroupObject *groupObjectOf(int item) const;
    int firstChildOfEntry(const PListObject &entry) const;
    GroupObject *groupObjectOfEntry(const PListObject &entry) const;
    bool isGroupItem(int item) const;
    bool isEmptyGroup(int item) const;
    int entryKind(const PListObject &entry) const;
    int itemKind(int item) const override;
    int labelKind(int labelIndex) const;
    int countChildren(int group) const;
    int countItemsOfKind(int group, int kind) const;
    int findItemOfKind(int group, int kind, int subtype, int n) const;
    int findMainGroup() const;
    bool isPlotBoundItem(int item) const;

    // Deleting.
    void deleteOrderListItem(int item);
    void eraseOrderListEntry(int entry);
    void deleteItemChain(int first);
    void deleteGroupMembers(int item);
    void eraseLabel(int labelIndex);
    bool hideInsteadOfDelete(int kind, int entry);
    int recalcGroupList(int group);

    // Group frames.
    void recalcGroupFrame(int group);
    void recalcGroupTreeFrames(int group);
    void recalcMainGroupFrame();
    void recalcGroupFrames(int group);

    // Marks and sweeps of the rebuild; the sweeps walk once, going on from
    // the item after each one they delete.
    void markGroupLabels(int group);
    int firstMarkedLabelChild(int group) const;
    void deleteMarkedLabels(int group);
    void refreshLinkedTables(int group);
    void deleteMarkedLinkedTables(int group);

    // Selection as far as adding items needs it.
    void selectItem(int item, bool repaint);

    // Repainting.
    void updateLabelArea(int labelIndex);
    void updateObjectArea(int objectIndex);
    void updateItemArea(int item);

    // The page bounds of a label, an entry's item.
    QRectF labelPageBounds(int labelIndex, int mode) const;
    QRectF itemPageBounds(int item, int mode) const;

    // Records: the order list (int32 count, entry records), the object list
    // (int32 count, then per slot its int16 kind, -1 when empty, and the
    // holder record) and the label list (int32 count, label records).
    void write(QDataStream &out, int writeMode) const;
    // Counts are bounded by the limits before anything is allocated; the
    // links are then checked and mended (validate). On a throw the lists
    // are left as they were.
    ItemListDamage read(QDataStream &in);
    // Mends the lists so that every in-use entry but the root lies in
    // exactly one chain of the tree under the root, links agree both ways,
    // every entry names an in-use slot of its list that no other entry
    // names, and every empty group holds minus its own index.
    ItemListDamage validate();

    // PObjectHost.
    double resolution() const override;
    QRectF pageRect() const override;
    QPointF mapPlotToPagePoint(const QPointF &p) const override;
    QPointF mapPageToPlotPoint(const QPointF &p) const override;
    QPointF mapPlotToTargetPoint(const QPointF &p, const QRectF &target) const override;
    QColor paletteColor(int index) const override;
    bool hasNoBackground() const override;
    QColor pageBackgroundColor() const override;
    bool showsGrid() const override;
    bool usesMetricUnits() const override;
    void drawItemChain(QPainter &painter, const QRectF &target, double resolution, double textScale,
                       int start, bool onScreen, int outputMode) override;
    void moveItemChain(int first, const QPointF &offsetOrPoint, bool relative) override;
    QRectF itemsBoundingRect(int first, int boundsMode) const override;
    void scaleItemChain(int first, const QRectF &oldPage, const QRectF &newPage, bool repaint) override;
    QRectF labelBoundsAt(int orderIndex, int boundsMode) const override;
    QRectF legendBoxRect(int orderIndex) const override;
    void setLegendBoxRect(int orderIndex, const QRectF &plotRect) override;
    QRectF legendBoxRectForScale(QPainter &painter, int orderIndex, double resolution, double textScale,
                                 const QRectF &page) override;
    void arrangeLegendLabels(const QRectF &pageRect, int group) override;
    bool drawPlotData(QPainter &painter, const QRectF &target, double resolution, int outputMode) override;
    PlotAreaHost *plotArea() const override;
    QPointF mapWidgetToPagePoint(const QPointF &widgetPoint) const override;
    QVector<ArrowHeadSpec> arrowHeadTable() const override;
    TableLabelOptions tableLabelOptions() const override;
    void repaintObjects() override;

    QVector<PListObject> order;
    // Never shared with another vector: objects are changed in place.
    QVector<PlotObject> objects;
    QVector<PlotLabel> labels;
    bool objectsFull = false;
    bool labelsFull = false;

    // What an order entry in use holds: its object and the object's
    // holder, or its label; null for another entry.
    AbstractPObject *objectOf(int item) const;
    PlotObject *holderOf(int item);
    PlotLabel *labelOf(int item);
    const PlotLabel *labelOf(int item) const;

private:
    bool isItem(int i) const { return i > 0 && i < order.size() && !(order.at(i).flags & PListObject::Free); }
    void markModified();
    int countItemsOfKindIn(int group, int kind, int depth) const;
    int findItemOfKindIn(int group, int kind, int subtype, int n, int depth) const;
    void markLabelsIn(int group, int depth);
    void deleteMarkedLabelsIn(int group, int depth);
    void forLinkedTables(int group, int depth, bool sweep);
    void recalcTreeIn(int group, int depth);
    void recalcFramesIn(int group, int depth);

    PlotItemHost *m_host;
    int m_drawDepth = 0;
};
