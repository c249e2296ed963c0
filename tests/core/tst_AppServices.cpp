/*
 * Checks small shared helpers: rounding to an integer, looking up strings, converting to wide
 * characters, enabling combo box items, and access to locales and modifier keys. The tests are
 * independent of each other and concentrate on the limits, such as ties, overflow, empty input and
 * null pointers.
 */
#include "core/AppServices.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QtTest>

#include <cmath>

class AppServicesTest : public QObject
{
    Q_OBJECT
private slots:
    void roundToInt_data();
    void roundToInt();
    void roundToIntMatchesFloorOverAGrid();
    void indexOfString_data();
    void indexOfString();
    void wcharVector();
    void comboItems();
    void locales();
    void modifiers();
};

// Ties go towards positive infinity and not away from zero: 2.5 gives 3, but -2.5 gives
// floor(-2.0) = -2.
void AppServicesTest::roundToInt_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("expected");
    QTest::newRow("0.5") << 0.5 << 1;
    QTest::newRow("2.5") << 2.5 << 3;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -1;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-2.6") << -2.6 << -3;
    QTest::newRow("-0.4") << -0.4 << 0;
    QTest::newRow("1e9") << 1e9 << 1000000000;
    QTest::newRow("-1e9 - 0.5") << -1e9 - 0.5 << -1000000000;
    // Converting an out-of-range double to int is undefined in C++, so huge values must be clamped
    // before the cast, and NaN, which has no nearest integer, gives 0.
    QTest::newRow("huge clamps") << 1e300 << std::numeric_limits<int>::max();
    QTest::newRow("-huge clamps") << -1e300 << std::numeric_limits<int>::min();
    QTest::newRow("nan") << std::nan("") << 0;
}

void AppServicesTest::roundToInt()
{
    QFETCH(double, x);
    QFETCH(int, expected);
    // The leading "::" is required, since the test method of the same name would otherwise hide
    // the function.
    QCOMPARE(::roundToInt(x), expected);
}

void AppServicesTest::roundToIntMatchesFloorOverAGrid()
{
    // Quarters and their neighbours one ulp away, on both sides of zero.
    for (int q = -4000; q <= 4000; ++q) {
        const double base = q / 4.0;
        for (double x : {base, std::nextafter(base, -1e9), std::nextafter(base, 1e9)}) {
            // The sum itself rounds, and the function must agree with that: the double just below
            // 0.5 plus 0.5 gives exactly 1.0, so 1 is expected there.
            const int expected = int(std::floor(x + 0.5));
            if (::roundToInt(x) != expected)
                QFAIL(qPrintable(QString::number(x, 'g', 17)));
        }
    }
}

void AppServicesTest::indexOfString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("expected");
    QTest::newRow("first ignoring case") << "abc" << QStringList{"ABC", "abc"} << 0;
    QTest::newRow("prefix is no match") << "ab" << QStringList{"abc"} << -1;
    QTest::newRow("empty list") << "ab" << QStringList{} << -1;
    QTest::newRow("later entry") << "Mean" << QStringList{"sum", "MEAN"} << 1;
}

void AppServicesTest::indexOfString()
{
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    QFETCH(int, expected);
    QCOMPARE(::indexOfString(text, list), expected);
}

void AppServicesTest::wcharVector()
{
    // The terminating zero is part of the vector, so even a null string gives one element.
    QCOMPARE(toWCharVector(QString()), QVector<wchar_t>{0});
    QCOMPARE(toWCharVector(QStringLiteral("ab")), (QVector<wchar_t>{L'a', L'b', 0}));
}

void AppServicesTest::comboItems()
{
    QComboBox combo;
    combo.addItems({"a", "b"});
    auto *model = qobject_cast<QStandardItemModel *>(combo.model());
    QVERIFY(model);
    setComboItemEnabled(&combo, 1, false);
    QVERIFY(!model->item(1)->isEnabled());
    setComboItemEnabled(&combo, 1, true);
    QVERIFY(model->item(1)->isEnabled());
    setComboItemEnabled(&combo, 7, false);   // no such row: nothing happens

    QComboBox other;
    // The combo box is made the parent of the model, which is then deleted along with it.
    other.setModel(new QStringListModel({"x"}, &other));
    setComboItemEnabled(&other, 0, false);   // not a standard item model
    setComboItemEnabled(nullptr, 0, false);
}

void AppServicesTest::locales()
{
    QCOMPARE(cLocale().language(), QLocale::C);
    // Comparing addresses shows that repeated calls return the same object, not a new one each
    // time.
    QCOMPARE(&cLocale(), &cLocale());
    QCOMPARE(&systemLocale(), &systemLocale());
    QCOMPARE(systemLocale().name(), QLocale::system().name());
}

void AppServicesTest::modifiers()
{
    // The flags start as true so that the test can see them being cleared. It presumes that no
    // modifier key is held down while it runs.
    bool s = true, c = true, m = true, a = true;
    QVERIFY(!readKeyboardModifiers(s, c, m, a));
    QVERIFY(!s && !c && !m && !a);
    bool keys[4] = {true, true, true, true};
    QVERIFY(!queryModifierKeys(keys));
    QVERIFY(!keys[0] && !keys[1] && !keys[2] && !keys[3]);
}

QTEST_MAIN(AppServicesTest)
#include "tst_AppServices.moc"
