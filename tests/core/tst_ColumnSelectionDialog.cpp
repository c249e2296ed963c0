// The column selection dialog run modally on the offscreen platform,
// answered with clicks on its rows and its button box.
#include "core/ColumnSelectionDialog.h"
#include "support/CoreTestMain.h"
#include "support/ModalDialogDriver.h"
#include "support/MouseGestures.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

const QStringList Names = {QStringLiteral("Time"), QStringLiteral("Dose"), QStringLiteral("Response"),
                           QStringLiteral("Weight"), QStringLiteral("Error")};

void clickRow(QTableWidget *t, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool twice = false)
{
    QTableWidgetItem *item = t->item(row, 0);
    QVERIFY(item);
    t->scrollToItem(item);
    const QPoint at = t->visualItemRect(item).center();
    if (twice)
        doubleClick(t->viewport(), at);
    else
        QTest::mouseClick(t->viewport(), Qt::LeftButton, modifiers, at);
}

QList<int> selectedRows(const QTableWidget *t)
{
    QList<int> rows;
    for (const QTableWidgetItem *item : t->selectedItems())
        rows.append(item->row());
    return rows;
}

} // namespace

class ColumnSelectionDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void indexInAndOut_data();
    void indexInAndOut();
    void geometryKeptOnlyWhenAccepted();
};

void ColumnSelectionDialogTest::form()
{
    int index = 1;
    ColumnSelectionDialog d(&index, Names);
    QCOMPARE(d.objectName(), QStringLiteral("ColumnSelectionDialog"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Select Column"));
    QCOMPARE(d.size(), QSize(275, 350));
    QTableWidget *t = d.findChild<QTableWidget *>(QStringLiteral("columnList"));
    QCOMPARE(t, d.columnList());
    QCOMPARE(t->columnCount(), 1);
    QCOMPARE(t->rowCount(), Names.size());
    for (int r = 0; r < Names.size(); ++r)
        QCOMPARE(t->item(r, 0)->text(), Names.at(r));
    QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(t->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(t->horizontalHeader()->isHidden());
    QVERIFY(t->horizontalHeader()->stretchLastSection());
    QVERIFY(!t->verticalHeader()->isHidden());

    ColumnSelectionDialog titled(&index, Names, QStringLiteral("Select Weighting Column"));
    QCOMPARE(titled.windowTitle(), QStringLiteral("Select Weighting Column"));
}

void ColumnSelectionDialogTest::indexInAndOut_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("steps");   // "" buttons alone, "ctrl" Ctrl+click the current row,
                                          // "click 4" a click on row 4, "double" a double-click on row 3
    QTest::addColumn<int>("current");     // the current row on opening; -1 none
    QTest::addColumn<int>("afterOk");
    QTest::newRow("index 2") << Names << 2 << "" << 2 << 2;
    QTest::newRow("index -1: none, OK gives 0") << Names << -1 << "" << -1 << 0;
    QTest::newRow("past the end: none, OK gives 0") << Names << 5 << "" << -1 << 0;
    QTest::newRow("far past the end") << Names << 9999 << "" << -1 << 0;
    QTest::newRow("empty list") << QStringList() << 0 << "" << -1 << 0;
    QTest::newRow("index -1, click on row 4") << Names << -1 << "click 4" << -1 << 4;
    QTest::newRow("ctrl+click on the selected row") << Names << 1 << "ctrl" << 1 << 1;
    QTest::newRow("double-click on row 3") << Names << 0 << "double" << 0 << 3;
}

void ColumnSelectionDialogTest::indexInAndOut()
{
    QFETCH(QStringList, names);
    QFETCH(int, index);
    QFETCH(QString, steps);
    QFETCH(int, current);
    QFETCH(int, afterOk);
    for (const bool ok : {true, false}) {
        if (steps == QLatin1String("double") && !ok)
            continue;   // a double-click accepts; there is no Cancel to press
        int caller = index;
        ColumnSelectionDialog d(&caller, names);
        const int result = execWith<ColumnSelectionDialog>(d, [&](ColumnSelectionDialog *dialog) {
            QTableWidget *t = dialog->columnList();
            // Active, as for the user, so that the list has the focus.
            QApplication::setActiveWindow(dialog);
            QCOMPARE(QApplication::focusWidget(), t);
            QCOMPARE(t->currentRow(), current);
            QCOMPARE(selectedRows(t), current < 0 ? QList<int>() : QList<int>{current});
            if (steps == QLatin1String("ctrl")) {
                clickRow(t, current, Qt::ControlModifier);
                // Ctrl+click would clear it; the dialog selects it again.
                QCOMPARE(selectedRows(t), QList<int>{current});
                QCOMPARE(t->currentRow(), current);
            } else if (steps.startsWith(QLatin1String("click "))) {
                const int row = steps.mid(6).toInt();
                clickRow(t, row);
                QCOMPARE(selectedRows(t), QList<int>{row});
            } else if (steps == QLatin1String("double")) {
                clickRow(t, 3, Qt::NoModifier, true);
                QVERIFY(!dialog->isVisible());
                return;
            }
            pressStandardButton(dialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        QCOMPARE(result, int(ok ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(caller, ok ? afterOk : index);
    }
}

void ColumnSelectionDialogTest::geometryKeptOnlyWhenAccepted()
{
    int index = 0;
    const auto make = [&] { return std::make_unique<ColumnSelectionDialog>(&index, Names); };
    const auto ok = [](ColumnSelectionDialog *d) { pressStandardButton(d, QDialogButtonBox::Ok); };
    checkGeometryKeptOnAccept<ColumnSelectionDialog>(
        make, ok, [](ColumnSelectionDialog *d) { pressStandardButton(d, QDialogButtonBox::Cancel); });
    // The double-click accepts as OK does, so it keeps the geometry too.
    checkGeometryKeptOnAccept<ColumnSelectionDialog>(make, [](ColumnSelectionDialog *d) {
        clickRow(d->columnList(), 2, Qt::NoModifier, true);
    }, [](ColumnSelectionDialog *d) { pressStandardButton(d, QDialogButtonBox::Cancel); });
}

ZP_CORE_TEST_MAIN(ColumnSelectionDialogTest)
#include "tst_ColumnSelectionDialog.moc"
