#pragma once

#include "fit/GeneralFitTable.h"
#include "plotfit/GeneralFitLibraryDialogForm.h"

#include <QDialog>
#include <QPointer>

class Plot;
class QListWidgetItem;

// "General Curve Fits": the user arranges a fit library, creating,
// duplicating, renaming, removing, reordering (by dragging) and editing its
// entries. The rows are worked on alone and a new library is built only on
// OK, so Cancel leaves the caller's one untouched. Entries keep their slots,
// and so their fit codes; on OK the plot forgets the results under every
// code whose equation changed or changed hands, and the caller's refit
// flag asks for them to be computed again (GeneralFitLibraryArrangement).
class GeneralFitLibraryDialog : public QDialog
{
    Q_OBJECT
public:
    // The values each row of fitList carries.
    enum Role {
        EntryRole = Qt::UserRole + 1,   // the entry, a QVariant of "GeneralFit"
        EditedRole = Qt::UserRole + 2,  // bool: edited in the definition dialog
        SlotRole = Qt::UserRole + 3     // int: the slot held at the start, -1 for a new row
    };

    // plot may be null: nothing is then cleared and no refit asked for.
    GeneralFitLibraryDialog(Plot *plot, GeneralFitTable *table, bool *refit, QWidget *parent = nullptr);
    ~GeneralFitLibraryDialog() override;

    const GeneralFitLibraryDialogForm &form() const { return m_ui; }

public slots:
    void accept() override;

    void newFit();
    void duplicateFit();
    void removeFit();
    void editFit();
    void nameEditFinished();
    void selectionChanged();
    void currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);

private:
    // The current row when it is selected, else null.
    QListWidgetItem *selectedCurrentItem() const;
    void applyPendingNameEdit();
    void addRow(const GeneralFit &fit, int afterRow);
    static GeneralFit entryOf(const QListWidgetItem *item);

    GeneralFitLibraryDialogForm m_ui;
    QPointer<Plot> m_plot;
    GeneralFitTable *m_table;
    bool *m_refit;
};
