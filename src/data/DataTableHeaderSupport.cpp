/*
 * Provides the resize grip test, the menu contents and the menu run for the grid's headers.
 * execHeaderContextMenu reads the Shift key once, hides the variants that do not match, builds the
 * menu from the entry list and shows both variants again when the menu closes. The visibility
 * belongs to the shared actions, so the hiding and the restoring have to stay paired.
 */
#include "data/DataTableHeaderSupport.h"

#include "core/AppServices.h"
#include "core/AppShell.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QStyle>

#include <utility>

bool isInSectionHandle(const QHeaderView *header, Qt::Orientation orientation, int position)
{
    if (!header)
        return false;
    const int visual = header->visualIndexAt(position);
    if (visual < 0)
        return false;
    const int logical = header->logicalIndex(visual);
    const int start = header->sectionViewportPosition(logical);
    const int size = header->sectionSize(logical);
    const QStyle *style = header->style();
    const int grip = style ? style->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header) : 1;
    // With a start of 100, a size of 80 and a grip of 4, positions 100 to 103 count as the start
    // and 177 to 179 as the end.
    bool atStart = position < start + grip;
    bool atEnd = position > start + size - grip;
    // In a right-to-left row of columns a section's start is on its right.
    if (orientation == Qt::Horizontal && header->isRightToLeft())
        std::swap(atStart, atEnd);
    if (atStart) {
        // Hidden sections are skipped: if nothing visible lies before this one, its start edge has
        // no section to resize.
        for (int v = visual - 1; v >= 0; --v) {
            if (!header->isSectionHidden(header->logicalIndex(v)))
                return true;
        }
        return false;
    }
    return atEnd;
}

QVector<int> columnHeaderMenuEntries(bool shift)
{
    QVector<int> entries;
    if (shift)
        entries << 33 << 35 << 37;
    else
        entries << 32 << 34 << 36;
    entries << SeparatorEntry << 45 << SeparatorEntry << 101 << 100 << 102 << 105 << SeparatorEntry << 108 << 111
            << 112 << 182 << SeparatorEntry << 110;
    return entries;
}

QVector<int> rowHeaderMenuEntries(bool shift)
{
    QVector<int> entries;
    if (shift)
        entries << 33 << 35 << 37;
    else
        entries << 32 << 34 << 36;
    // Clear is one of the plain variants, hidden while Shift is held.
    entries << 38 << SeparatorEntry << 45 << SeparatorEntry << 103 << 104 << 105 << SeparatorEntry << 182;
    return entries;
}

void showCutCopyPasteActions(bool visible, bool titles)
{
    if (!appShell())
        return;
    const int first = titles ? 33 : 32;
    // The two variants interleave, so a step of 2 stays within one.
    for (int id = first; id <= 39; id += 2) {
        if (QAction *a = appAction(id))
            a->setVisible(visible);
    }
}

void execHeaderContextMenu(QWidget *parent, const QPoint &globalPosition, bool columnHeader)
{
    if (!appShell())
        return;
    // The physical key now, not the state of the last input event.
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    // The flag is inverted because this call hides: with Shift held the plain set goes, without it
    // the titled one.
    showCutCopyPasteActions(false, !shift);
    // The parent can go while the menu runs, and takes the menu with it.
    QPointer<QMenu> menu = new QMenu(parent);
    const QVector<int> entries = columnHeader ? columnHeaderMenuEntries(shift) : rowHeaderMenuEntries(shift);
    // A number that yields no action adds no entry.
    for (int id : entries) {
        if (id == SeparatorEntry)
            menu->addSeparator();
        else if (QAction *a = appAction(id))
            menu->addAction(a);
    }
    menu->exec(globalPosition + QPoint(10, 10));
    // If the parent took the menu along, data() is null and the delete does nothing.
    delete menu.data();
    showCutCopyPasteActions(true, false);
    showCutCopyPasteActions(true, true);
}
