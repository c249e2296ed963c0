#pragma once

#include "dialogs/PlotSelectionDialog.h"
#include "support/ModalDialogDriver.h"

#include <QAbstractButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>

// Drives the variable selection dialog as a user does: clicks in the middle
// of the cells of its column table (on a check column that is the box) and
// on its buttons by their object names.
struct PlotSelectionDriver
{
    PlotSelectionDialog *dialog = nullptr;

    QTableWidget *table() const { return dialog->findChild<QTableWidget *>(QStringLiteral("columnList")); }
    QAbstractButton *button(const char *name) const
    {
        return dialog->findChild<QAbstractButton *>(QLatin1String(name));
    }
    void click(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTableWidget *t = table();
        QTableWidgetItem *item = t->item(row, column);
        QVERIFY2(item, qPrintable(QStringLiteral("no cell %1, %2").arg(row).arg(column)));
        t->scrollToItem(item);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, modifiers, t->visualItemRect(item).center());
    }
    // Ticks the box of a role on a row.
    void tick(int row, PlotSelectionColumnRole role) const
    {
        click(row, dialog->selectionLayout().columnOfRole(role));
    }
    void press(const char *name) const
    {
        QAbstractButton *b = button(name);
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The steps act on the dialog that the next command opens, as soon as
    // it shows (whenModalShown).
    static void whenShown(std::function<void(const PlotSelectionDriver &)> steps)
    {
        whenModalShown<PlotSelectionDialog>([steps](PlotSelectionDialog *d) { steps(PlotSelectionDriver{d}); });
    }
    // The next dialog gets one row ticked as X, one as Y, and Plot pressed.
    static void whenShownPlotXY(int xRow, int yRow)
    {
        whenShown([xRow, yRow](const PlotSelectionDriver &dialog) {
            dialog.tick(xRow, PlotSelectionColumnRole::X);
            dialog.tick(yRow, PlotSelectionColumnRole::Y);
            dialog.press("plotButton");
        });
    }
};
