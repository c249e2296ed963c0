#pragma once

#include <QPoint>
#include <QVector>
#include <Qt>

class QHeaderView;
class QWidget;

// Helpers shared by the grid's column and row headers.

// Whether a point at position (x for a horizontal header, y for a vertical
// one, in viewport coordinates) lies on the resize grip of a section. The
// grip at a section's start edge counts only when a visible section lies
// before it.
bool isInSectionHandle(const QHeaderView *header, Qt::Orientation orientation, int position);

// The entries of a header's context menu: application action numbers in
// menu order, SeparatorEntry for a separator. Shift chooses the titled Cut,
// Copy and Paste.
constexpr int SeparatorEntry = -1;
QVector<int> columnHeaderMenuEntries(bool shift);
QVector<int> rowHeaderMenuEntries(bool shift);

// Shows or hides, in the whole program, the plain (titles false: 32, 34,
// 36, 38) or the titled (33, 35, 37, 39) Cut, Copy, Paste and Clear.
void showCutCopyPasteActions(bool visible, bool titles);

// Runs a context menu of the application's actions at the global position
// moved 10 pixels right and down. While it is open only the variants of
// Cut, Copy, Paste and Clear that match Shift (as held now) are shown;
// afterwards both variants are shown again.
void execHeaderContextMenu(QWidget *parent, const QPoint &globalPosition, bool columnHeader);
