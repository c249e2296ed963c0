/*
 * Checks the helpers that recognise and write the words and numbers in date and time text. Each
 * _data function fills a table for the test of the same name, so a new case needs just a new row.
 * Units are numbers, from 0 for the second to 6 for the year. The helpers answer partly through
 * reference arguments, which the tests preset to values such as -1 or 99 to show what a call
 * writes and what it leaves alone.
 */
#include "data/DateTimeWords.h"
#include "support/CoreTestMain.h"

#include <QtTest>

class DateTimeWordsTest : public QObject
{
    Q_OBJECT
private slots:
    void monthNames_data();
    void monthNames();
    void digitRuns_data();
    void digitRuns();
    void unitWords_data();
    void unitWords();
    void unitSuffix_data();
    void unitSuffix();
    void appendUnitWord_data();
    void appendUnitWord();
};

void DateTimeWordsTest::monthNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("length");
    QTest::newRow("Jan") << "Jan 5" << 0 << 1 << 3;
    QTest::newRow("any case") << "5 dEC" << 2 << 12 << 3;
    // Three letters decide and three are reported, so the rest of a long name is left for the
    // caller to deal with.
    QTest::newRow("long name") << "September" << 0 << 9 << 3;
    QTest::newRow("not at the position") << "5 May" << 0 << 0 << -1;
    // Fewer than three letters left is no match; month 0 and length -1 stand for that.
    QTest::newRow("cut short") << "Ma" << 0 << 0 << -1;
    QTest::newRow("past the end") << "May" << 3 << 0 << -1;
}

void DateTimeWordsTest::monthNames()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, month);
    QFETCH(int, length);
    int got = -1;
    QCOMPARE(matchMonthName(text, position, got), month);
    QCOMPARE(got, length);
}

void DateTimeWordsTest::digitRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("end");
    // The colon is skipped, then "034" is read: the value is 34, the count 3 includes the leading
    // zero, and the position ends at 6, just behind the digits.
    QTest::newRow("after separators") << "12:034 x" << 2 << 34u << 3 << 6;
    QTest::newRow("at a digit") << "2023" << 0 << 2023u << 4 << 4;
    // The search for a digit runs to the end of the text, so the position ends at 5 although
    // nothing was read.
    QTest::newRow("no digit left") << "12 ab" << 2 << 0u << 0 << 5;
    QTest::newRow("largest") << "4294967295" << 0 << 4294967295u << 10 << 10;
    // The value stops at the largest 32-bit number, but the remaining digits are still consumed:
    // the count is 11 and the position rests on the slash.
    QTest::newRow("too large holds at the largest") << "99999999999/1" << 0 << 4294967295u << 11 << 11;
}

void DateTimeWordsTest::digitRuns()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(uint, value);
    QFETCH(int, count);
    QFETCH(int, end);
    int position = start;
    int got = -1;
    QCOMPARE(uint(readUnsignedDigits(text, position, got)), value);
    QCOMPARE(got, count);
    QCOMPARE(position, end);
}

void DateTimeWordsTest::unitWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("unit");
    const char *words[] = {"second", "seconds", "minute", "minutes", "hour", "hours", "day", "days",
                           "week", "weeks", "month", "months", "year", "years"};
    // The words stand in pairs of singular and plural, so half the index is the unit: "hours" has
    // index 5 and gives 2. The bound must grow with the array.
    for (int i = 0; i < 14; ++i)
        QTest::addRow("%s", words[i]) << QString::fromLatin1(words[i]) << 0 << i / 2;
    QTest::newRow("sec") << "5 sec" << 2 << 0;
    QTest::newRow("min") << "5 MIN" << 2 << 1;
    QTest::newRow("any case") << "Hours" << 0 << 2;
    // The match starts at the position itself; a unit word further inside, as in "parsecs", does
    // not count.
    QTest::newRow("no unit") << "parsecs" << 0 << -1;
    QTest::newRow("cut short") << "hou" << 0 << -1;
}

void DateTimeWordsTest::unitWords()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, unit);
    QCOMPARE(matchTimeUnitWord(text, position), unit);
}

void DateTimeWordsTest::unitSuffix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rest");
    QTest::addColumn<int>("unit");
    QTest::newRow("with a blank") << "5 days" << "5 " << 3;
    QTest::newRow("joined") << "5days" << "5" << 3;
    QTest::newRow("word alone") << "days" << "" << 3;
    // Blanks after the word go away with it, but the one between number and word stays.
    QTest::newRow("capitals, trailing blanks") << "3 MINUTES  " << "3 " << 1;
    // An unknown word is cut off all the same; just the unit stays unset.
    QTest::newRow("no unit word") << "3 parsecs" << "3 " << 99;
    QTest::newRow("no word") << "3  " << "3" << 99;
    QTest::newRow("empty") << "" << "" << 99;
}

void DateTimeWordsTest::unitSuffix()
{
    QFETCH(QString, text);
    QFETCH(QString, rest);
    QFETCH(int, unit);
    // 99 is no unit, so finding it afterwards proves that the call did not write one.
    qint16 got = 99;
    takeTimeUnitSuffix(text, got);
    QCOMPARE(text, rest);
    QCOMPARE(int(got), unit);
}

void DateTimeWordsTest::appendUnitWord_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("plural");
    QTest::addColumn<QString>("text");
    QTest::newRow("seconds") << 0 << 1 << "5 seconds";
    QTest::newRow("day") << 3 << 0 << "5 day";
    QTest::newRow("years") << 6 << 1 << "5 years";
    // A unit outside 0 to 6 adds nothing, not even the blank that comes before a word.
    QTest::newRow("no such unit") << 7 << 0 << "5";
    QTest::newRow("negative unit") << -1 << 1 << "5";
}

void DateTimeWordsTest::appendUnitWord()
{
    QFETCH(int, unit);
    QFETCH(int, plural);
    QFETCH(QString, text);
    QString got = QStringLiteral("5");
    appendTimeUnitWord(got, unit, plural);
    QCOMPARE(got, text);
}

ZP_CORE_TEST_MAIN(DateTimeWordsTest)
#include "tst_DateTimeWords.moc"
