#pragma once

#include "data/DataTableCell.h"

#include <QAbstractItemView>
#include <QPointer>

#include <functional>

class DataTableModel;
class QHeaderView;
class QItemSelectionModel;
class QMouseEvent;

// The press-and-release state that the grid's column and row headers share:
// a press that selects remembers the cell that becomes current at the
// release, a press on a resize grip is reported at the release, and a
// Shift press switches the pane to extended selection for its duration.
class HeaderPressTracker
{
public:
    // Both may be null; view is the pane whose selection mode Shift
    // switches.
    HeaderPressTracker(QAbstractItemView *view, QItemSelectionModel *selectionModel);

    // What a release has to report.
    struct Release
    {
        bool placeCurrent = false;   // make `current` the current cell
        DataTableCell current;
        bool resizeFinished = false; // a grip press ended
        bool adjustMenus = false;
    };

    // A left press in a header with the modifiers held now. A plain press
    // and a Shift press go to the header's own handling (basePress);
    // answers true when the press is the one that pops up the macro menu:
    // the modifiers in macroModifiers held and no other. Every other
    // combination is ignored.
    bool mousePress(QHeaderView *header, QMouseEvent *event, const DataTableModel *model,
                    const std::function<void()> &basePress, Qt::KeyboardModifiers macroModifiers);

    void pressOnGrip() { pressInHandle = true; }
    // A Shift press outside a grip: the selection grows from the current
    // cell, which stays current (cell (0, 0) when there is none).
    void shiftPress();
    // After a Shift press on a section: every column (row) from the
    // anchor's to the section's becomes the selection. QHeaderView alone
    // would extend from the section pressed last, not from the current cell.
    void extendSelectionTo(const DataTableModel *model, Qt::Orientation orientation, int section);
    // QHeaderView reports the section pressed; cell is the anchor that
    // section gives, when no anchor was taken yet.
    void sectionPressed(const DataTableCell &cell);
    // Ends the press: the anchor is clamped into the model and into the
    // selection when that covers more than one cell.
    Release release(const DataTableModel *model);

    bool isRangeSelecting() const { return rangeSelecting; }
    bool isPressInHandle() const { return pressInHandle; }
    DataTableCell anchor() const { return anchorCell; }

private:
    QPointer<QAbstractItemView> view;
    QPointer<QItemSelectionModel> selectionModel;
    bool rangeSelecting = false;
    DataTableCell anchorCell;
    bool pressInHandle = false;
    bool selectionModeChanged = false;
    QAbstractItemView::SelectionMode savedSelectionMode = QAbstractItemView::ExtendedSelection;
};
