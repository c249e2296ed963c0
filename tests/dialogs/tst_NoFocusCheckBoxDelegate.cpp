// The check-box cells of the plot dialogs: the box in the middle of the
// cell, toggled only there, by the left button or Space/Select, and never
// a focus frame.
#include "dialogs/NoFocusCheckBoxDelegate.h"
#include "support/CoreTestMain.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

struct Table
{
    Table()
    {
        table.setRowCount(2);
        table.setColumnCount(4);
        table.setItemDelegate(&delegate);
        for (int c = 0; c < 4; ++c)
            table.setColumnWidth(c, 90);
        table.verticalHeader()->setDefaultSectionSize(34);
        auto add = [this](int row, int column, Qt::ItemFlags flags, bool checkable) {
            auto *item = new QTableWidgetItem;
            item->setFlags(flags);
            if (checkable)
                item->setCheckState(Qt::Unchecked);
            table.setItem(row, column, item);
        };
        add(0, 0, Qt::ItemIsUserCheckable | Qt::ItemIsEnabled, true);
        add(0, 1, Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsUserTristate, true);
        add(0, 2, Qt::ItemIsUserCheckable, true);                         // disabled
        add(0, 3, Qt::ItemIsEnabled, true);                               // not user-checkable
        add(1, 0, Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable, true);
        add(1, 1, Qt::ItemIsEnabled | Qt::ItemIsSelectable, false);
        table.resize(420, 160);
        table.show();
    }
    Qt::CheckState state(int row, int column) const { return table.item(row, column)->checkState(); }
    QRect cell(int row, int column) const { return table.visualItemRect(table.item(row, column)); }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(table.viewport(), button, Qt::NoModifier, at);
    }
    void clickCentre(int row, int column) { click(cell(row, column).center()); }
    QImage image() { return table.viewport()->grab().toImage(); }

    NoFocusCheckBoxDelegate delegate;
    QTableWidget table;
};

// The bounding box of the pixels where two pictures differ.
QRect differingPixels(const QImage &a, const QImage &b)
{
    QRect box;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class NoFocusCheckBoxDelegateTest : public QObject
{
    Q_OBJECT

private slots:
    void togglesOnlyInTheBox();
    void keysAndStates();
    void hitBoxIsTheDecorationInTheMiddle();
    void paintsTheBoxCentredWithoutFocus();
};

void NoFocusCheckBoxDelegateTest::togglesOnlyInTheBox()
{
    Table t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.table));
    t.clickCentre(0, 0);
    QCOMPARE(t.state(0, 0), Qt::Checked);
    t.clickCentre(0, 0);
    QCOMPARE(t.state(0, 0), Qt::Unchecked);
    // Where a plain cell has its box, at the left edge, nothing toggles.
    const QRect c = t.cell(0, 0);
    t.click(QPoint(c.left() + 6, c.center().y()));
    QCOMPARE(t.state(0, 0), Qt::Unchecked);
    t.click(c.center(), Qt::RightButton);
    QCOMPARE(t.state(0, 0), Qt::Unchecked);
    // A tristate cell steps through its three states.
    for (Qt::CheckState s : {Qt::PartiallyChecked, Qt::Checked, Qt::Unchecked}) {
        t.clickCentre(0, 1);
        QCOMPARE(t.state(0, 1), s);
    }
    // Disabled or not user-checkable: no change.
    t.clickCentre(0, 2);
    t.clickCentre(0, 3);
    QCOMPARE(t.state(0, 2), Qt::Unchecked);
    QCOMPARE(t.state(0, 3), Qt::Unchecked);
    // The press on the box neither selects the cell nor moves the current
    // cell; a press beside it does.
    t.table.setCurrentCell(1, 1);
    t.table.clearSelection();
    t.clickCentre(1, 0);
    QCOMPARE(t.state(1, 0), Qt::Checked);
    QVERIFY(!t.table.item(1, 0)->isSelected());
    QCOMPARE(t.table.currentColumn(), 1);
}

void NoFocusCheckBoxDelegateTest::keysAndStates()
{
    Table t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.table));
    t.table.setFocus();
    t.table.setCurrentCell(0, 0);
    QTest::keyClick(&t.table, Qt::Key_Space);
    QCOMPARE(t.state(0, 0), Qt::Checked);
    // Select has no character for QTest's key clicks.
    QKeyEvent select(QEvent::KeyPress, Qt::Key_Select, Qt::NoModifier);
    QCoreApplication::sendEvent(&t.table, &select);
    QCOMPARE(t.state(0, 0), Qt::Unchecked);
    QTest::keyClick(&t.table, Qt::Key_A);
    QCOMPARE(t.state(0, 0), Qt::Unchecked);
    t.table.setCurrentCell(0, 2);
    QTest::keyClick(&t.table, Qt::Key_Space);
    QCOMPARE(t.state(0, 2), Qt::Unchecked);
}

// Only the decoration-sized box in the middle of the cell toggles: a click
// just beside it, still well inside the cell, does not.
void NoFocusCheckBoxDelegateTest::hitBoxIsTheDecorationInTheMiddle()
{
    Table t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.table));
    const int half = t.table.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &t.table) / 2;
    const QPoint centre = t.cell(0, 0).center();
    for (int dx : {half + 3, -half - 3}) {
        t.click(centre + QPoint(dx, 0));
        QCOMPARE(t.state(0, 0), Qt::Unchecked);
    }
    t.click(centre + QPoint(0, half + 3));
    QCOMPARE(t.state(0, 0), Qt::Unchecked);
    t.click(centre + QPoint(half - 2, half - 2));
    QCOMPARE(t.state(0, 0), Qt::Checked);
    // A press or a double-click on the box alone changes nothing.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
        QMouseEvent e(type, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(t.table.viewport(), &e);
        QCOMPARE(t.state(0, 0), Qt::Checked);
    }
}

void NoFocusCheckBoxDelegateTest::paintsTheBoxCentredWithoutFocus()
{
    Table t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.table));
    t.table.activateWindow();
    t.table.setFocus();
    t.table.setCurrentCell(1, 1);
    const QImage off = t.image();
    t.table.item(0, 0)->setCheckState(Qt::Checked);
    const QImage on = t.image();
    const QRect cell = t.cell(0, 0);
    const QRect changed = differingPixels(off, on);
    QVERIFY(!changed.isEmpty());
    QVERIFY2(cell.contains(changed), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(changed.x()).arg(changed.y()).arg(changed.width()).arg(changed.height())));
    // The mark sits in the middle of the cell.
    QVERIFY(qAbs(changed.center().x() - cell.center().x()) <= 2);
    QVERIFY(qAbs(changed.center().y() - cell.center().y()) <= 2);

    // The current cell of a focused table looks as any other.
    QVERIFY(t.table.hasFocus());
    t.table.setCurrentCell(0, 0);
    const QImage focused = t.image();
    t.table.setCurrentCell(1, 1);
    const QImage elsewhere = t.image();
    QCOMPARE(differingPixels(focused.copy(cell), elsewhere.copy(cell)), QRect());
}

ZP_CORE_TEST_MAIN(NoFocusCheckBoxDelegateTest)
#include "tst_NoFocusCheckBoxDelegate.moc"
