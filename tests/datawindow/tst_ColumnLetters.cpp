#include "data/ColumnLetterName.h"

#include <QtTest>

// Column names by position, against a spreadsheet odometer that counts
// A, B, ... Z, AA, AB, ... by carrying from the last letter.
class ColumnLettersTest : public QObject
{
    Q_OBJECT

private slots:
    void everyWindowColumnMatchesTheOdometer();
    void namedPositions_data();
    void namedPositions();
};

namespace {

void advance(QString &name)
{
    for (int i = name.size() - 1; i >= 0; --i) {
        if (name[i] != QLatin1Char('Z')) {
            name[i] = QChar(name[i].unicode() + 1);
            return;
        }
        name[i] = QLatin1Char('A');
    }
    name.prepend(QLatin1Char('A'));
}

} // namespace

void ColumnLettersTest::everyWindowColumnMatchesTheOdometer()
{
    QString expected = QStringLiteral("A");
    // Past the last window column too, where the three-letter range ends.
    for (int position = 0; position < 20000; ++position) {
        QCOMPARE(columnLetterName(position), expected);
        advance(expected);
    }
}

void ColumnLettersTest::namedPositions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "A";
    QTest::newRow("last single") << 25 << "Z";
    QTest::newRow("first double") << 26 << "AA";
    QTest::newRow("AZ") << 51 << "AZ";
    QTest::newRow("BA") << 52 << "BA";
    QTest::newRow("last double") << 701 << "ZZ";
    QTest::newRow("first triple") << 702 << "AAA";
    QTest::newRow("last window column") << 999 << "ALL";
    QTest::newRow("negative") << -1 << "";
}

void ColumnLettersTest::namedPositions()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QCOMPARE(columnLetterName(position), name);
}

QTEST_GUILESS_MAIN(ColumnLettersTest)
#include "tst_ColumnLetters.moc"
