/*
 * Checks a label format's default values, its option bits and its QDataStream record. Records are
 * compared byte for byte with stored fixtures, so a changed field order or width shows up at once.
 * The writing and reading tests share label_format_set.bin, so the field values in both and the
 * fixture have to change together.
 */
#include "core/ZPException.h"
#include "plot/LabelFormat.h"
#include "support/Fixtures.h"

#include <QDataStream>
#include <QtTest>

namespace {

QByteArray written(const LabelFormat &f)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << f;
    return bytes;
}

} // namespace

class LabelFormatTest : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void optionBits();
    void goldenRecords();
    void readBack();
    void badRecords_data();
    void badRecords();
};

void LabelFormatTest::defaults()
{
    const LabelFormat f;
    QCOMPARE(int(f.notation), 2);
    QCOMPARE(int(f.dateFormat), 0);
    QCOMPARE(int(f.timeFormat), 0);
    QCOMPARE(int(f.digits), 4);
    QCOMPARE(int(f.optionsA), 0);
    QCOMPARE(int(f.optionsB), 0);
    QVERIFY(f.prefix.isEmpty() && f.suffix.isEmpty());
}

void LabelFormatTest::optionBits()
{
    LabelFormat f;
    f.setShowTrailingZeros(true);
    f.setShowThousands(true);
    f.setUsesTimeCode(true);
    // Three setters fill the low bits, 1 + 2 + 4 = 7. Dropping thousands leaves 5, so its bit is 2
    // and the other two are untouched.
    QCOMPARE(int(f.optionsA), 7);
    f.setShowThousands(false);
    QCOMPARE(int(f.optionsA), 5);
    QVERIFY(f.showTrailingZeros() && !f.showThousands() && f.usesTimeCode());

    f.setShowPrefix(true);
    f.setShowSuffix(true);
    f.setShortYear(true);
    QCOMPARE(int(f.optionsB), 7);
    f.setShowPrefix(false);
    QVERIFY(!f.showPrefix() && f.showSuffix() && f.shortYear());

    // the notation list clears the exponent styles, then sets its own
    f.setOptionBits(LabelFormat::ExponentLetter);
    f.clearOptionBits(LabelFormat::ExponentStyleMask);
    f.setOptionBits(LabelFormat::ExponentTimesTen);
    // 0x26 is 0x20 for the new style plus 0x06, the suffix and short-year bits left from above:
    // clearing by the mask must spare them.
    QCOMPARE(int(f.optionsB), 0x26);
}

void LabelFormatTest::goldenRecords()
{
    QCOMPARE(written(LabelFormat()), fixtureBytes("plot", "label_format_default.bin"));
    LabelFormat f;
    // The six numbers all differ, so two fields written in swapped order cannot give the same
    // bytes.
    f.notation = 1;
    f.dateFormat = 3;
    f.timeFormat = 7;
    f.digits = 12;
    f.optionsA = 5;
    f.optionsB = 0x43;
    f.prefix = QStringLiteral("$");
    f.suffix = QStringLiteral("%");
    QCOMPARE(written(f), fixtureBytes("plot", "label_format_set.bin"));
}

void LabelFormatTest::readBack()
{
    QByteArray bytes = fixtureBytes("plot", "label_format_set.bin");
    QDataStream in(&bytes, QIODevice::ReadOnly);
    LabelFormat f;
    in >> f;
    QCOMPARE(in.status(), QDataStream::Ok);
    // The reader must consume the whole record; leftover bytes would shift whatever follows it in
    // a longer stream.
    QVERIFY(in.atEnd());
    QCOMPARE(int(f.notation), 1);
    QCOMPARE(int(f.dateFormat), 3);
    QCOMPARE(int(f.timeFormat), 7);
    QCOMPARE(int(f.digits), 12);
    QCOMPARE(int(f.optionsA), 5);
    QCOMPARE(int(f.optionsB), 0x43);
    QCOMPARE(f.prefix, QStringLiteral("$"));
    QCOMPARE(f.suffix, QStringLiteral("%"));
    QCOMPARE(written(f), bytes);

    LabelFormat copy(f);
    QVERIFY(copy == f);
    copy.suffix.clear();
    QVERIFY(copy != f);
}

void LabelFormatTest::badRecords_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");
    QTest::newRow("version 2") << "label_format_version2.bin" << 10 << 15;
    QTest::newRow("another tag") << "label_format_wrong_tag.bin" << 9 << 14;
}

void LabelFormatTest::badRecords()
{
    QFETCH(QString, fixture);
    QFETCH(int, type);
    QFETCH(int, error);
    QByteArray bytes = fixtureBytes("plot", fixture);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    LabelFormat f;
    // 9 differs from the default of 4, so the last check can tell an untouched format from one
    // that was reset.
    f.digits = 9;
    try {
        in >> f;
        // QFAIL records the failure and returns from the function; it does not throw, so the
        // handler below is not entered.
        QFAIL("no exception");
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), type);
        QCOMPARE(e.errorId(), error);
    }
    // A refused record must leave the caller's digits as they were.
    QCOMPARE(int(f.digits), 9);
}

QTEST_GUILESS_MAIN(LabelFormatTest)
#include "tst_LabelFormat.moc"
