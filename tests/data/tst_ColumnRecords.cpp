/*
 * Checks how the five column types write their cells to a stream and read them back, both as
 * records with a header and as raw blocks whose layout depends on the document version.
 * fixtureColumn() holds the cells behind the golden files, and otherColumn() gives a target filled
 * with different ones, so that untouched and replaced cells can be told apart. Around a read that
 * must fail, state() takes a snapshot of the whole column before and after. Since state() uses the
 * column's own writer, the golden write tests support all the others. initTestCase() must run
 * first to fix the text encoding.
 */
#include "core/ZPException.h"
#include "data/AbstractDataColumn.h"
#include "core/TextCodecList.h"
#include "support/Fixtures.h"
#include "support/SequentialDevice.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// The cells of the golden fixtures (tests/data/fixtures/column_records.py).
const qint16 kStatus[6] = {0, 1, 3, 2, -32767, 0x0101};
// Picked for the edges of the type: 1.79e308 is close to the largest double, 5e-324 is the
// smallest one above zero, and -0.1 has no exact binary form.
const double kDoubles[6] = {0.0, 1.5, -0.1, 1.79e308, 5e-324, -2.5};
// Kept as doubles because the column interface takes doubles. 0.1 changes when it is stored in 4
// bytes, and 3.4e38 is just under the largest float.
const double kFloats[6] = {1.5, -0.25, 3.4e38, 0.1, 0.0, -1e-30};
// Includes both ends of the signed 32-bit range.
const double kLongs[6] = {0, -1, 2147483647, -2147483648.0, 2, -2};
const double kTimes[6] = {0.0, 3.2e9, -86400.5, 1.79e308, 2082844800.0, 1e-3};

// The texts cover an empty string beside a null one, characters that take one byte in Windows-1252
// although the euro sign is not in Latin-1, and 60 characters where a raw block keeps 50.
QStringList fixtureTexts()
{
    // Row 2 is never written, so it stays a null string.
    return {QStringLiteral("alpha"), QStringLiteral(""), QString(), QStringLiteral("Gr\u00fc\u00dfe \u20ac"),
            QString(60, QLatin1Char('x')), QStringLiteral("B")};
}

// The text type would also land on the doubles, but callers branch on text before they ask for
// values.
const double *fixtureValues(int type)
{
    switch (type) {
    case AbstractDataColumn::FloatType: return kFloats;
    case AbstractDataColumn::LongType: return kLongs;
    case AbstractDataColumn::TimeType: return kTimes;
    default: return kDoubles;
    }
}

DataColumnPtr fixtureColumn(int type)
{
    // The arrays above have six entries each, so the row count here and the loop bounds go with
    // them.
    const DataColumnPtr c = createUntitledColumn(type, 6);
    const QStringList texts = fixtureTexts();
    for (int r = 0; r < 6; ++r) {
        // The status word is set before the cell, so a cell setter that changed it would show up
        // in the golden bytes.
        c->setStatusWord(r, quint16(kStatus[r]));
        if (type == AbstractDataColumn::TextType) {
            if (!texts[r].isNull())
                c->setText(r, texts[r]);
        } else {
            c->setValueRaw(r, fixtureValues(type)[r]);
        }
    }
    return c;
}

// A column of the same type whose every cell differs from the fixture's, to
// read into.
DataColumnPtr otherColumn(int type, int rows = 6)
{
    const DataColumnPtr c = createColumn(type, ColumnInfo(QStringLiteral("target")), rows);
    for (int r = 0; r < rows; ++r) {
        // The words 0x7000 to 0x7005 of a six-row target do not occur in the fixtures, which makes
        // a kept word easy to tell from one that was read.
        c->setStatusWord(r, quint16(0x7000 + r));
        // Both setters are called whatever the type. Later tests rely on numeric columns keeping
        // 1000 + r after the setText call, and on text columns ending up with the text, which is
        // why that call comes last.
        c->setValue(r, 1000 + r);
        c->setText(r, QStringLiteral("old %1").arg(r));
    }
    // One fit is added so that the tests can see that reading cells leaves the list of fits alone.
    c->curveFits << ColumnCurveFit(3);
    return c;
}

QByteArray written(const std::function<void(QDataStream &)> &writer,
                   QDataStream::ByteOrder order = QDataStream::BigEndian,
                   QDataStream::FloatingPointPrecision precision = QDataStream::DoublePrecision)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(18);
    // Byte order and precision belong to the stream and not to the data, so a reader has to be
    // given the same byte order again.
    out.setByteOrder(order);
    out.setFloatingPointPrecision(precision);
    writer(out);
    return bytes;
}

// Everything a column holds, exactly: null and empty texts apart, values by
// their bits.
QByteArray state(const AbstractDataColumn &c)
{
    return written([&](QDataStream &s) {
        // The counts go in ahead of the parts they describe, so two different columns cannot run
        // together into the same bytes. Info and fits are included because a failed read must not
        // touch them either.
        s << qint32(c.type()) << qint32(c.rowCount()) << c.info << qint32(c.curveFits.size());
        for (const ColumnCurveFit &fit : c.curveFits)
            fit.write(s);
        c.writeAll(s, 0);
    });
}

// Record means a tag, a version and a row count before the cells. Raw means bare cells, so the row
// count and the document version have to come from the caller.
enum ReadKind { Record, Raw };

// Reads bytes into the column the way a document reader would; answers the
// exception's type and error id, or (0, 0) when the read succeeded.
QPair<int, int> readInto(AbstractDataColumn &c, const QByteArray &bytes, ReadKind kind, int count, int version,
                         bool sequential = false)
{
    // The version matters for raw blocks alone; a record carries its own, and the argument is then
    // ignored.
    return readRecordBytes(bytes, sequential, [&](QDataStream &in) {
        if (kind == Record)
            c.read(in, count);
        else
            c.readRaw(in, count, version);
    });
}

// Ordered by the numeric column type, because the loops below use the same t as the index here and
// as the type.
const char *const kTypeNames[] = {"float", "text", "time", "double", "long"};

const char *recordFixture(int type)
{
    switch (type) {
    case AbstractDataColumn::FloatType: return "float_record.bin";
    case AbstractDataColumn::TextType: return "text_record.bin";
    case AbstractDataColumn::TimeType: return "time_record.bin";
    case AbstractDataColumn::LongType: return "long_record.bin";
    default: return "double_record.bin";
    }
}

// Must list the same types as recordFixture(); a type missing from either falls through to the
// double file.
const char *rawFixture(int type)
{
    switch (type) {
    case AbstractDataColumn::FloatType: return "float_raw.bin";
    case AbstractDataColumn::TextType: return "text_raw.bin";
    case AbstractDataColumn::TimeType: return "time_raw.bin";
    case AbstractDataColumn::LongType: return "long_raw.bin";
    default: return "double_raw.bin";
    }
}

// Stricter than == for zeros and looser for NaN: 0.0 and -0.0 count as different, while two NaNs
// count as the same.
bool sameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

// Lets Qt Test keep a ReadKind in a data table and fetch it again. The macro has to stand at
// global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(ReadKind)

class ColumnRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot once before all the others.
    void initTestCase();
    void goldenWrites_data();
    void goldenWrites();
    void readsGoldenRecords_data();
    void readsGoldenRecords();
    void partialReadsKeepLaterRows();
    void olderDocumentLayouts();
    void refusals_data();
    void refusals();
    void truncatedAtEveryOffset_data();
    void truncatedAtEveryOffset();
    void corruptAtEveryOffset_data();
    void corruptAtEveryOffset();
    void littleEndianStreams_data();
    void littleEndianStreams();
    void millionRowRoundTrip();
};

void ColumnRecordsTest::initTestCase()
{
    // Static, because the application list is set by pointer and is still needed after this
    // function has returned.
    static TextCodecList list;
    // Raw text blocks hold one byte per character here, so the encoding is fixed to the one the
    // golden files use and does not follow the locale of the machine.
    list.setCurrentIndex(list.indexOfName(QStringLiteral("Windows-1252")));
    TextCodecList::setApplicationList(&list);
}

void ColumnRecordsTest::goldenWrites_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<ReadKind>("kind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("fixture");

    // A count of -1 means up to the last row. A count of 99 on six rows must be cut to six, both
    // in the cells and in the row count in the header, or the bytes would differ from the same
    // golden file.
    for (int t = 0; t < 5; ++t) {
        QTest::addRow("%s record", kTypeNames[t]) << t << Record << 6 << 0 << -1 << recordFixture(t);
        QTest::addRow("%s record, count past the end", kTypeNames[t]) << t << Record << 6 << 0 << 99 << recordFixture(t);
        QTest::addRow("%s raw", kTypeNames[t]) << t << Raw << 6 << 0 << -1 << rawFixture(t);
    }
    const int d = AbstractDataColumn::DoubleType;
    // Rows 2 to 4 of the fixture; partialReadsKeepLaterRows() reads this file again and finds its
    // first cell under index 2 of the array.
    QTest::newRow("double record, rows 2..4") << d << Record << 6 << 2 << 3 << "double_record_part.bin";
    // A column without rows and a count of 0 in a filled column have to give the same bytes: a
    // header with a row count of 0.
    QTest::newRow("double record, 0-row column") << d << Record << 0 << 0 << -1 << "double_record_empty.bin";
    QTest::newRow("double record, count 0") << d << Record << 6 << 3 << 0 << "double_record_empty.bin";
    // A start of -4 is moved to 0 and the count of -1 still runs to the end, so the whole record
    // comes out.
    QTest::newRow("double record, start clamped") << d << Record << 6 << -4 << -1 << "double_record.bin";
    QTest::newRow("text record, 0 rows") << int(AbstractDataColumn::TextType) << Record << 0 << 0 << -1
                                         << "text_record_empty.bin";
    QTest::newRow("double raw, rows 1..3") << d << Raw << 6 << 1 << 3 << "double_raw_part.bin";
    QTest::newRow("text raw, rows 3..4") << int(AbstractDataColumn::TextType) << Raw << 6 << 3 << 2
                                         << "text_raw_part.bin";
}

void ColumnRecordsTest::goldenWrites()
{
    QFETCH(int, type);
    QFETCH(ReadKind, kind);
    QFETCH(int, rows);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, fixture);

    // fixtureColumn() makes six rows whatever is asked, so the table may say just 6 or 0 here.
    const DataColumnPtr c = rows ? fixtureColumn(type) : createUntitledColumn(type, 0);
    const QByteArray golden = fixtureBytes(QStringLiteral("data"), fixture);
    // Floats take 4 bytes and doubles 8 whatever the stream's precision.
    for (auto precision : {QDataStream::DoublePrecision, QDataStream::SinglePrecision}) {
        const QByteArray bytes = written(
            [&](QDataStream &s) {
                if (kind == Record)
                    c->write(s, start, count, 0);
                else
                    c->writeRaw(s, start, count);
            },
            QDataStream::BigEndian, precision);
        QCOMPARE(bytes.toHex(), golden.toHex());
    }
    // For the rows that cover the whole column, the short forms without a range have to give the
    // same bytes as the ranged calls.
    if (start == 0 && count == -1) {
        const QByteArray all = written([&](QDataStream &s) {
            if (kind == Record)
                c->writeAll(s, 0);
            else
                c->writeRawAll(s);
        });
        QCOMPARE(all, golden);
    }
}

void ColumnRecordsTest::readsGoldenRecords_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<ReadKind>("kind");
    for (int t = 0; t < 5; ++t) {
        QTest::addRow("%s record", kTypeNames[t]) << t << Record;
        QTest::addRow("%s raw", kTypeNames[t]) << t << Raw;
    }
}

void ColumnRecordsTest::readsGoldenRecords()
{
    QFETCH(int, type);
    QFETCH(ReadKind, kind);

    // Every cell starts out different from the fixture, so a row that the reader left out cannot
    // pass by chance.
    const DataColumnPtr c = otherColumn(type);
    const ColumnInfo info = c->info;
    const QByteArray golden =
        fixtureBytes(QStringLiteral("data"), kind == Record ? recordFixture(type) : rawFixture(type));
    QCOMPARE(readInto(*c, golden, kind, 6, 12), qMakePair(0, 0));

    QCOMPARE(c->rowCount(), 6);
    // The cells are all that a read replaces: name, format and fits belong to the column and are
    // not in these bytes.
    QCOMPARE(c->info, info);
    QCOMPARE(c->curveFits.size(), 1);
    const QStringList texts = fixtureTexts();
    for (int r = 0; r < 6; ++r) {
        QCOMPARE(c->statusWord(r), quint16(kStatus[r]));
        if (type == AbstractDataColumn::TextType) {
            // Raw blocks hold at most 50 bytes of text and no null strings.
            const QString expected = kind == Raw ? texts[r].left(50) : texts[r];
            // Cutting by characters equals cutting by bytes here, since each character takes one
            // byte in Windows-1252. The row of 60 x comes back as 50.
            QCOMPARE(c->text(r), expected);
            // QString treats null and empty as equal, so QCOMPARE on the texts does not tell them
            // apart and the null state needs a check of its own.
            if (kind == Record)
                QCOMPARE(c->text(r).isNull(), expected.isNull());
        } else {
            const double v = fixtureValues(type)[r];
            // A float column gives back the nearest float widened again: 0.1 returns as about
            // 0.100000001. Comparing with the plain double would fail.
            const double expected = type == AbstractDataColumn::FloatType ? double(float(v)) : v;
            QVERIFY2(sameDouble(c->value(r), expected), qPrintable(QString::number(r)));
        }
    }
}

void ColumnRecordsTest::partialReadsKeepLaterRows()
{
    // A record of 3 rows fills rows 0..2 and leaves the rest.
    const DataColumnPtr d = otherColumn(AbstractDataColumn::DoubleType);
    // The file holds fixture rows 2 to 4, but reading starts at row 0 of the target, hence the r +
    // 2 below.
    QCOMPARE(readInto(*d, fixtureBytes("data", "double_record_part.bin"), Record, 3, 12), qMakePair(0, 0));
    for (int r = 0; r < 3; ++r) {
        QVERIFY(sameDouble(d->value(r), kDoubles[r + 2]));
        QCOMPARE(d->statusWord(r), quint16(kStatus[r + 2]));
    }
    for (int r = 3; r < 6; ++r) {
        QCOMPARE(d->value(r), 1000.0 + r);
        QCOMPARE(d->statusWord(r), quint16(0x7000 + r));
    }

    // A raw text block keeps the later status words but empties the later
    // texts.
    const DataColumnPtr t = otherColumn(AbstractDataColumn::TextType);
    // Two blocks of text go to rows 0 and 1, and they come from rows 3 and 4 of the fixture.
    QCOMPARE(readInto(*t, fixtureBytes("data", "text_raw_part.bin"), Raw, 2, 10), qMakePair(0, 0));
    QCOMPARE(t->text(0), fixtureTexts()[3]);
    QCOMPARE(t->text(1), QString(50, QLatin1Char('x')));
    QCOMPARE(t->statusWord(0), quint16(kStatus[3]));
    QCOMPARE(t->statusWord(1), quint16(kStatus[4]));
    for (int r = 2; r < 6; ++r) {
        QVERIFY(t->text(r).isEmpty());
        QCOMPARE(t->statusWord(r), quint16(0x7000 + r));
    }

    // A 0-row record changes nothing.
    const DataColumnPtr e = otherColumn(AbstractDataColumn::DoubleType);
    // The snapshot also covers the info and the fits, so this shows more than unchanged cells.
    const QByteArray before = state(*e);
    QCOMPARE(readInto(*e, fixtureBytes("data", "double_record_empty.bin"), Record, 0, 12), qMakePair(0, 0));
    QCOMPARE(state(*e), before);
}

void ColumnRecordsTest::olderDocumentLayouts()
{
    const QByteArray oldText = fixtureBytes("data", "text_raw_v9.bin");
    // Versions 1 and 9 must read alike, as both lie before the change at version 10.
    for (int version : {1, 9}) {
        const DataColumnPtr t = otherColumn(AbstractDataColumn::TextType, 5);
        QCOMPARE(readInto(*t, oldText, Raw, 3, version), qMakePair(0, 0));
        QCOMPARE(t->text(0), QStringLiteral("old"));
        QCOMPARE(t->text(1), QString(20, QLatin1Char('A')));   // the 21st byte is taken as NUL
        QCOMPARE(t->text(2), QStringLiteral("ab"));
        QVERIFY(t->text(3).isEmpty() && t->text(4).isEmpty());
        // Two rows lie beyond the block. Their status words stay at 0x7003 and 0x7004 even though
        // their texts were emptied.
        QCOMPARE(t->statusWordsRange(0, -1), (QVector<qint16>{1, 1, 3, 0x7003, 0x7004}));
    }
    // From version 10 on the fields are 51 bytes, more than this block holds.
    const DataColumnPtr t = otherColumn(AbstractDataColumn::TextType, 5);
    const QByteArray before = state(*t);
    // Three rows of 51 bytes and a 2-byte status word need 159 bytes. The refusal has to come
    // before any text is emptied, as the snapshot shows.
    QCOMPARE(readInto(*t, oldText, Raw, 3, 10), qMakePair(8, 16));
    QCOMPARE(state(*t), before);

    const QByteArray oldTime = fixtureBytes("data", "time_raw_v6.bin");
    const DataColumnPtr time = otherColumn(AbstractDataColumn::TimeType);
    // Up to version 6 a time value is a 4-byte float: three rows take 3 * (4 + 2) = 18 bytes.
    QCOMPARE(readInto(*time, oldTime, Raw, 3, 6), qMakePair(0, 0));
    QCOMPARE(time->value(0), double(2.5e9f));
    QCOMPARE(time->value(1), -1.0);
    QCOMPARE(time->value(2), 0.5);
    QCOMPARE(time->statusWordsRange(0, 3), (QVector<qint16>{1, 0, 1}));
    // Numeric raw blocks, unlike text ones, leave the values after the last row read as they were.
    QCOMPARE(time->value(3), 1003.0);
    // Version 7 reads doubles: 3 rows need 30 bytes, the block has 18.
    const DataColumnPtr time7 = otherColumn(AbstractDataColumn::TimeType);
    QCOMPARE(readInto(*time7, oldTime, Raw, 3, 7), qMakePair(8, 16));
    QCOMPARE(time7->value(0), 1000.0);
    // Only time blocks changed their width: a double block is read alike.
    const DataColumnPtr d = otherColumn(AbstractDataColumn::DoubleType);
    // Read with the old version 6 on purpose: if the narrow layout were applied to doubles too,
    // the second value would not be 1.5.
    QCOMPARE(readInto(*d, fixtureBytes("data", "double_raw.bin"), Raw, 6, 6), qMakePair(0, 0));
    QCOMPARE(d->value(1), 1.5);
}

void ColumnRecordsTest::refusals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ReadKind>("kind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("errorType");
    QTest::addColumn<int>("errorId");

    // Works on its own copy of the record and stores the version high byte first, so -1 becomes FF
    // FF. The other bytes stay valid, which leaves the version as the sole reason to refuse.
    auto withVersion = [](QByteArray b, qint16 v) {
        b[4] = char(quint16(v) >> 8);
        b[5] = char(v & 0xFF);
        return b;
    };
    for (int t = 0; t < 5; ++t) {
        const QByteArray golden = fixtureBytes("data", recordFixture(t));
        const char *n = kTypeNames[t];
        QTest::addRow("%s version 2", n) << t << withVersion(golden, 2) << Record << 6 << 6 << 10 << 15;
        QTest::addRow("%s version 0", n) << t << withVersion(golden, 0) << Record << 6 << 6 << 10 << 15;
        QTest::addRow("%s version -1", n) << t << withVersion(golden, -1) << Record << 6 << 6 << 10 << 15;
        // The record states 6 rows, and the reader has to insist on the number it was told to
        // expect, whether that is smaller or larger.
        QTest::addRow("%s fewer rows expected", n) << t << golden << Record << 6 << 5 << 17 << 16;
        // The column has 8 rows here, so a lack of room cannot be what causes the refusal.
        QTest::addRow("%s more rows expected", n) << t << golden << Record << 8 << 7 << 17 << 16;
        // The row counts agree, but the column has 4 rows for 6 cells. This has an error pair of
        // its own, since the stream is in order and the target is at fault.
        QTest::addRow("%s column too short", n) << t << golden << Record << 4 << 6 << 1 << 4;
        QTest::addRow("%s raw, column too short", n) << t << fixtureBytes("data", rawFixture(t)) << Raw << 4 << 6 << 1
                                                     << 4;
        // A raw block has no stored count to compare with, so a negative count from the caller
        // must be caught by itself.
        QTest::addRow("%s raw, negative count", n) << t << fixtureBytes("data", rawFixture(t)) << Raw << 4 << -1 << 8
                                                   << 16;
        QTest::addRow("%s empty stream", n) << t << QByteArray() << Record << 6 << 6 << 9 << 14;
        // Every class refuses every other class's record.
        for (int other = 0; other < 5; ++other) {
            // Gives 5 * 4 = 20 rows. The tag is what tells the types apart, so the outcome is the
            // error for a wrong tag.
            if (other != t) {
                QTest::addRow("%s record into %s", kTypeNames[other], n)
                    << t << fixtureBytes("data", recordFixture(other)) << Record << 6 << 6 << 9 << 14;
            }
        }
    }

    // A count that the stream cannot hold is refused before anything is
    // allocated for it.
    const QByteArray million = written([](QDataStream &s) {
        // Ten header bytes and one double, where a million rows need 10,000,000 bytes after the
        // header.
        s << qint32(0xF0000004) << qint16(1) << qint32(1000000) << 1.5;
    });
    // The column really has a million rows and the expected count matches, so the short stream is
    // the one thing left to object to.
    QTest::newRow("million rows claimed, one present")
        << int(AbstractDataColumn::DoubleType) << million << Record << 1000000 << 1000000 << 8 << 16;
    // The stored and the expected count are both -3, so a test for equality alone would let the
    // record pass.
    QTest::newRow("negative count expected and stored")
        << int(AbstractDataColumn::DoubleType)
        << written([](QDataStream &s) { s << qint32(0xF0000004) << qint16(1) << qint32(-3); }) << Record << 6 << -3
        << 8 << 16;

    // Builds a record of two rows whose first text is a sound "ab" in two-byte characters. The
    // second gets any length and any bytes, so the fault is met after one row has been parsed and
    // that row must not stick.
    auto textRecord = [](quint32 length, const QByteArray &tail) {
        return written([&](QDataStream &s) {
            s << qint32(0xF0000007) << qint16(1) << qint32(2) << quint32(4);
            // writeRawData adds no length of its own, and the size is given because the literal
            // contains zero bytes.
            s.writeRawData("\0a\0b", 4);
            s << length;
            s.writeRawData(tail.constData(), tail.size());
            s << qint16(1) << qint16(1);
        });
    };
    const int x = AbstractDataColumn::TextType;
    // The length is even, so it passes the check for whole characters and has to fail on the size
    // of the stream.
    QTest::newRow("text length past the stream") << x << textRecord(0x7FFFFFF0u, QByteArray("\0c", 2)) << Record << 6 << 2 << 8 << 16;
    // All three bytes are present, so it is the odd length that must be refused.
    QTest::newRow("text length odd") << x << textRecord(3, QByteArray("\0c\0", 3)) << Record << 6 << 2 << 8 << 16;
    // One below 0xFFFFFFFF, which QDataStream uses to mark a null string. As a signed 32-bit
    // number it is -2, so a signed comparison with the bytes left would let it through.
    QTest::newRow("text length 0xFFFFFFFE") << x << textRecord(0xFFFFFFFEu, QByteArray()) << Record << 6 << 2 << 8 << 16;
}

void ColumnRecordsTest::refusals()
{
    QFETCH(int, type);
    QFETCH(QByteArray, bytes);
    QFETCH(ReadKind, kind);
    QFETCH(int, rows);
    QFETCH(int, count);
    QFETCH(int, errorType);
    QFETCH(int, errorId);

    // The number of rows comes from the table, because some cases depend on a target that is
    // larger or smaller than the record.
    const DataColumnPtr c = otherColumn(type, rows);
    const QByteArray before = state(*c);
    QCOMPARE(readInto(*c, bytes, kind, count, 12), qMakePair(errorType, errorId));
    QCOMPARE(state(*c), before);
}

void ColumnRecordsTest::truncatedAtEveryOffset_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<ReadKind>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("version");

    // Version 12 stands for the newer raw layout; the last two rows of the table add the older
    // ones, whose cells are narrower.
    for (int t = 0; t < 5; ++t) {
        QTest::addRow("%s record", kTypeNames[t]) << t << recordFixture(t) << Record << 6 << 12;
        QTest::addRow("%s raw", kTypeNames[t]) << t << rawFixture(t) << Raw << 6 << 12;
    }
    const int d = AbstractDataColumn::DoubleType;
    // A record without rows still has a header, and each cut inside it must be refused.
    QTest::newRow("double record, 0 rows") << d << "double_record_empty.bin" << Record << 0 << 12;
    QTest::newRow("text record, 0 rows") << int(AbstractDataColumn::TextType) << "text_record_empty.bin" << Record
                                         << 0 << 12;
    QTest::newRow("text raw, version 9") << int(AbstractDataColumn::TextType) << "text_raw_v9.bin" << Raw << 3 << 9;
    QTest::newRow("time raw, version 6") << int(AbstractDataColumn::TimeType) << "time_raw_v6.bin" << Raw << 3 << 6;
}

void ColumnRecordsTest::truncatedAtEveryOffset()
{
    QFETCH(int, type);
    QFETCH(QString, fixture);
    QFETCH(ReadKind, kind);
    QFETCH(int, count);
    QFETCH(int, version);

    const QByteArray golden = fixtureBytes("data", fixture);
    // One target serves all the cuts. That works because each failed read must leave it as it was,
    // and the loop stops at the first that does not.
    const DataColumnPtr c = otherColumn(type);
    const QByteArray before = state(*c);
    for (bool sequential : {false, true}) {
        for (int length = 0; length < golden.size(); ++length) {
            const QPair<int, int> result = readInto(*c, golden.left(length), kind, count, version, sequential);
            if (result.first == 0 || state(*c) != before) {
                QFAIL(qPrintable(QStringLiteral("cut at %1 of %2 bytes%3: %4")
                                     .arg(length)
                                     .arg(golden.size())
                                     .arg(sequential ? " (sequential)" : "")
                                     .arg(result.first == 0 ? "read passed" : "column changed")));
            }
        }
        // Whole, it reads.
        const DataColumnPtr fresh = otherColumn(type);
        // A new target takes the whole block, so the shared one stays unchanged for the second
        // pass. Without this check, a reader that refused everything would pass the test.
        QCOMPARE(readInto(*fresh, golden, kind, count, version, sequential), qMakePair(0, 0));
    }
}

void ColumnRecordsTest::corruptAtEveryOffset_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<ReadKind>("kind");

    for (int t = 0; t < 5; ++t) {
        QTest::addRow("%s record", kTypeNames[t]) << t << recordFixture(t) << Record;
        QTest::addRow("%s raw", kTypeNames[t]) << t << rawFixture(t) << Raw;
    }
}

void ColumnRecordsTest::corruptAtEveryOffset()
{
    QFETCH(int, type);
    QFETCH(QString, fixture);
    QFETCH(ReadKind, kind);

    // A changed byte either is refused, leaving the column as it was, or
    // reads as some other cell; it never runs away with memory or time.
    const QByteArray golden = fixtureBytes("data", fixture);
    // This column is never read into; it supplies the snapshot that each new target is compared
    // with after a refusal.
    const DataColumnPtr c = otherColumn(type);
    const QByteArray before = state(*c);
    int refused = 0;
    for (int offset = 0; offset < golden.size(); ++offset) {
        // The three values set all bits, all but the top bit, and the top bit alone. In the high
        // byte of a count or length they give negative and very large numbers.
        for (char value : {char(0xFF), char(0x7F), char(0x80)}) {
            QByteArray bytes = golden;
            if (bytes[offset] == value)
                continue;
            bytes[offset] = value;
            // A changed byte may read without complaint and alter the cells, so each attempt needs
            // its own target.
            const DataColumnPtr target = otherColumn(type);
            if (readInto(*target, bytes, kind, 6, 12).first != 0) {
                ++refused;
                QCOMPARE(state(*target), before);
            }
        }
    }
    // A header has 4 bytes of tag, 2 of version and 4 of row count. None of them already equals
    // one of the three values, so none is skipped and 3 * 10 = 30 refusals are due. Raw blocks
    // have no header, so no such number holds for them.
    if (kind == Record)
        QVERIFY(refused >= 3 * 10);   // every tag, version and count byte at least
}

void ColumnRecordsTest::littleEndianStreams_data()
{
    QTest::addColumn<int>("type");
    for (int t = 0; t < 5; ++t)
        QTest::newRow(kTypeNames[t]) << t;
}

void ColumnRecordsTest::littleEndianStreams()
{
    QFETCH(int, type);

    // The same record through QDataStream's own operators, value by value.
    const DataColumnPtr c = fixtureColumn(type);
    const QByteArray expected = written(
        [&](QDataStream &s) {
            // In the order of the numeric column types, as the index below is the type itself.
            static const qint32 tags[] = {qint32(0xF0000003), qint32(0xF0000007), qint32(0xF0000006),
                                          qint32(0xF0000004), qint32(0xF0000005)};
            s << tags[type] << qint16(1) << qint32(6);
            for (int r = 0; r < 6; ++r) {
                switch (type) {
                case AbstractDataColumn::FloatType:
                    // QDataStream widens a float to 8 bytes while its precision is set to double,
                    // so the precision must be changed for the 4-byte form.
                    s.setFloatingPointPrecision(QDataStream::SinglePrecision);
                    s << float(c->value(r));
                    break;
                case AbstractDataColumn::TextType: s << c->text(r); break;
                case AbstractDataColumn::LongType: s << qint32(c->value(r)); break;
                default: s << c->value(r); break;
                }
            }
            // The status words follow as one block after all the values and are not mixed in with
            // them.
            for (int r = 0; r < 6; ++r)
                s << qint16(c->statusWord(r));
        },
        QDataStream::LittleEndian);
    const QByteArray bytes = written([&](QDataStream &s) { c->writeAll(s, 0); }, QDataStream::LittleEndian);
    QCOMPARE(bytes.toHex(), expected.toHex());

    const DataColumnPtr back = otherColumn(type);
    // The record does not carry the info or the fits, so they are copied across; otherwise the
    // snapshots at the end would differ for that reason alone.
    back->info = c->info;
    back->curveFits = c->curveFits;
    // QBuffer asks for a pointer to a non-const array, but the buffer is opened for reading and
    // does not change it.
    QBuffer buffer(const_cast<QByteArray *>(&bytes));
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    // readInto() offers no choice of byte order, so the stream is set up by hand here. An
    // exception would not be turned into a pair but would escape the test.
    in.setByteOrder(QDataStream::LittleEndian);
    back->read(in, 6);
    QCOMPARE(state(*back), state(*c));
}

void ColumnRecordsTest::millionRowRoundTrip()
{
    const DataColumnPtr c = createUntitledColumn(AbstractDataColumn::DoubleType, 1000000);
    // Writes straight into the column's storage, which holds the doubles in one block, in row
    // order.
    double *values = static_cast<double *>(c->data());
    for (int r = 0; r < 1000000; ++r) {
        values[r] = r * 0.1 - 3;
        // The cast keeps the low 16 bits, so the words repeat after 65536 rows: row 65536 has word
        // 0 again.
        c->setStatusWord(r, quint16(r));
    }
    const QByteArray bytes = written([&](QDataStream &s) { c->writeAll(s, 0); });
    // Ten header bytes, then 8 for the value and 2 for the status word of each row: 10,000,010 in
    // all.
    QCOMPARE(bytes.size(), 10 + 1000000 * 10);
    const DataColumnPtr back = createUntitledColumn(AbstractDataColumn::DoubleType, 1000000);
    QCOMPARE(readInto(*back, bytes, Record, 1000000, 12), qMakePair(0, 0));
    // Compares 8,000,000 bytes at once, so the values must agree bit for bit and not just within
    // QCOMPARE's tolerance for doubles.
    QVERIFY(std::memcmp(back->constData(), c->constData(), 8 * 1000000) == 0);
    QCOMPARE(back->statusWords(), c->statusWords());
}

// As in the other tests, the .moc include must come after the class that it serves.
QTEST_MAIN(ColumnRecordsTest)
#include "tst_ColumnRecords.moc"
