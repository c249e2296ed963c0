/*
 * Checks that CompoundFile and CompoundStream give back the exact bytes of named streams, and that
 * a damaged or shortened file ends in a failed call instead of wrong bytes. The usual path is a
 * QFile or QBuffer handed to a reader, open(), openStream() filling a unique_ptr by name, and
 * readAll() draining it in pieces for comparison by SHA-256 or with bytes read earlier. Expected
 * results come from text lists beside the samples, which readCases() turns into rows. Wherever a
 * reader is built its device is declared first, so the device outlives the reader that closes it.
 */
#include "exchange/CompoundFile.h"
#include "exchange/CompoundStream.h"
#include "files/CompoundFileSignature.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

namespace {

QString samplePath(const QString &name)
{
    return sourcePath(QStringLiteral("tests/exchange/samples/") + name);
}

// The whole stream read in pieces of the given length; false when a read
// failed before the end.
bool readAll(CompoundStream &stream, QByteArray &out, int piece)
{
    // Callers may reuse one array for several streams, as twoFilesAtOnce() does, so what an
    // earlier call left must go first.
    out.clear();
    QByteArray buffer(piece, '\0');
    for (;;) {
        qint64 got = 0;
        const bool ok = stream.read(buffer.data(), piece, got);
        // The bytes are kept before ok is looked at, since callers check what came through ahead
        // of a failure. In twoFilesAtOnce() that is 1024 bytes, no multiple of the 700-byte piece,
        // so some read there falls short.
        out.append(buffer.constData(), int(got));
        if (!ok)
            return false;
        // A successful read of no bytes is the end of the stream.
        if (got == 0)
            return true;
        // Stops a reader that goes on delivering past the stream's size, as one going round in a
        // sector chain would; the loop could otherwise run without end.
        if (out.size() > stream.size())
            return false;
    }
}

// toHex() gives lower-case digits and the comparison is bytewise, so the lists must hold their
// digests in lower case.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One expected result. A size of -1 and an empty digest mean that the list gave none.
struct StreamCase
{
    QString file;
    QByteArray name;
    QString outcome;
    qint64 size = -1;
    QByteArray digest;
};

// Lines of "<file> <name> <outcome> [size] [sha256]" (the name in hex
// when hexNames), comments and "open"/"noopen" lines left out.
QVector<StreamCase> readCases(const QByteArray &text, bool hexNames)
{
    QVector<StreamCase> cases;
    for (const QByteArray &line : text.split('\n')) {
        // simplified() drops a carriage return at the end and folds runs of blanks, so no field
        // comes out empty. A blank inside a name would shift the fields after it, which names in
        // hex avoid.
        const QList<QByteArray> f = line.simplified().split(' ');
        // Blank lines give one empty field and "open" lines two, so both fall to the count of
        // three.
        if (line.startsWith('#') || f.size() < 3)
            continue;
        StreamCase c;
        c.file = QString::fromLatin1(f.at(0));
        c.name = hexNames ? QByteArray::fromHex(f.at(1)) : f.at(1);
        // The hex list has no outcome column: size and digest stand one field further left, and
        // its streams are all expected to read whole.
        if (hexNames) {
            c.outcome = QStringLiteral("whole");
            c.size = f.at(2).toLongLong();
            // value() gives an empty array for a missing field, where at() would be out of range.
            c.digest = f.value(3);
        } else {
            c.outcome = QString::fromLatin1(f.at(2));
            // A line of three fields, enough for a refused stream, gets -1 here and an empty
            // digest below.
            c.size = f.size() > 3 ? f.at(3).toLongLong() : -1;
            c.digest = f.value(4);
        }
        cases.append(c);
    }
    return cases;
}

} // namespace

// The slots share no members, so they can run alone or in any order. A slot with a _data partner
// runs once for each row the partner adds.
class CompoundFileTest : public QObject
{
    Q_OBJECT

private slots:
    void signature_data();
    void signature();
    void otherProgramsStreams_data();
    void otherProgramsStreams();
    void otherProgramsLayout();
    void readPositions_data();
    void readPositions();
    void randomSeeks();
    void namesIgnoreCase();
    void twoFilesAtOnce();
    void handBuiltOpen();
    void handBuiltStreams_data();
    void handBuiltStreams();
    void cutAtEveryOffset();
    void deviceClosedWithReader();
};

void CompoundFileTest::signature_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("compound");
    const QByteArray sig = compoundFileSignature();
    // The rows close in on the comparison from both sides: seven matching bytes are too short, the
    // right length with a different byte at index 7 fails, and bytes after the signature do no
    // harm.
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("seven bytes") << sig.left(7) << false;
    QTest::newRow("signature alone") << sig << true;
    // replace() changes the array in place, so it works on a copy of sig.
    QTest::newRow("one byte off") << QByteArray(sig).replace(7, 1, "\xE0") << false;
    QTest::newRow("text") << QByteArray("Name\tValue\n1\t2\n") << false;
    QTest::newRow("signature and more") << sig + QByteArray(1000, 'x') << true;
}

// The open dispatcher and the reader share this one test.
void CompoundFileTest::signature()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, compound);
    QTemporaryDir dir;
    // The name ends in .xls in each row, the text row too, so the answer has to come from the
    // bytes.
    const QString path = dir.filePath(QStringLiteral("book.xls"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what QFile still buffers; isCompoundFile() is given the path and would
    // otherwise find less than was written.
    file.close();
    QCOMPARE(isCompoundFile(path), compound);
    // A path that leads to no file answers false instead of failing.
    QVERIFY(!isCompoundFile(QString()));
    QVERIFY(!isCompoundFile(dir.filePath(QStringLiteral("missing.xls"))));
    QVERIFY(isCompoundFile(samplePath(QStringLiteral("lo_text.doc"))));
}

void CompoundFileTest::otherProgramsStreams_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("digest");
    QFile list(samplePath(QStringLiteral("streams.txt")));
    QVERIFY(list.open(QIODevice::ReadOnly));
    const QVector<StreamCase> cases = readCases(list.readAll(), true);
    // Keeps a list that is empty or no longer parses from leaving the test with next to nothing to
    // compare.
    QVERIFY(cases.size() >= 15);
    for (const StreamCase &c : cases) {
        QTest::newRow(qPrintable(c.file + QLatin1Char(' ') + QString::fromLatin1(c.name)))
            << c.file << c.name << c.size << c.digest;
    }
}

// Files of LibreOffice and xlwt: every stream equals what olefile read.
void CompoundFileTest::otherProgramsStreams()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, name);
    QFETCH(qint64, size);
    QFETCH(QByteArray, digest);
    QFile device(samplePath(file));
    CompoundFile reader(&device);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    std::unique_ptr<CompoundStream> stream;
    QVERIFY(reader.openStream(name, stream));
    QCOMPARE(stream->size(), size);
    // The format keeps streams shorter than 4096 bytes in the mini stream: 4095 bytes belong
    // there, 4096 do not.
    QCOMPARE(stream->isInMiniStream(), size < 4096);
    QCOMPARE(stream->position(), qint64(0));
    // Pieces of 37 bytes straddle sector borders at changing places, 512 and 4096 fall on them,
    // and 100000 spans many sectors in one call or reaches past the end of a shorter stream.
    for (int piece : {1, 37, 512, 4096, 100000}) {
        qint64 at = -1;
        // The pass before left the position at the end, where a read gives nothing; without the
        // seek the second pass would compare an empty array.
        QVERIFY(stream->seek(0, CompoundStream::FromStart, at));
        QByteArray bytes;
        QVERIFY(readAll(*stream, bytes, piece));
        QCOMPARE(bytes.size(), int(size));
        QCOMPARE(sha256(bytes), digest);
    }
}

// The cases the samples were made for.
void CompoundFileTest::otherProgramsLayout()
{
    QFile device(samplePath(QStringLiteral("lo_mini_stream.xls")));
    CompoundFile reader(&device);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    // More than four entries: a directory of two sectors.
    QVERIFY(reader.directory().size() > 4);
    const CompoundDirEntry *last = nullptr;
    for (const CompoundDirEntry &e : reader.directory()) {
        if (e.name == "DocumentSummaryInformation")
            last = &e;
    }
    QVERIFY(last);
    // A table sector of 512 bytes holds 128 entries of four bytes, for sectors 0 to 127. A start
    // of 128 or more therefore needs the second table sector.
    QVERIFY(last->startSector >= 128);
    QCOMPARE(last->type, qint32(CompoundDirEntry::Stream));
    // The format puts the root storage in the first directory entry.
    QCOMPARE(reader.directory().first().type, qint32(CompoundDirEntry::Root));
}

void CompoundFileTest::readPositions_data()
{
    // 4095 and 4096 bytes lie on the two sides of the mini stream limit, so the same steps run
    // over both kinds of storage. 65536 bytes make a chain of 128 sectors of 512 bytes.
    QTest::addColumn<QString>("file");
    QTest::newRow("mini stream of 4095 bytes") << QStringLiteral("lo_mini_stream.xls");
    QTest::newRow("regular stream of 4096 bytes") << QStringLiteral("lo_4096_stream.xls");
    QTest::newRow("regular stream of 65536 bytes") << QStringLiteral("xlwt_sheets.xls");
}

void CompoundFileTest::readPositions()
{
    QFETCH(QString, file);
    QFile device(samplePath(file));
    CompoundFile reader(&device);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    std::unique_ptr<CompoundStream> stream;
    QVERIFY(reader.openStream("Workbook", stream));
    const qint64 size = stream->size();
    QByteArray whole;
    // The straight read from start to end is the reference for the pieces read after seeks.
    QVERIFY(readAll(*stream, whole, 4096));

    char buffer[100];
    qint64 at = 0;
    qint64 got = -1;
    // Fewer bytes than asked for is a success. With 4095 bytes the seek goes to 4085, the read
    // gives 10 and the position ends at 4095.
    QVERIFY(stream->seek(size - 10, CompoundStream::FromStart, at));
    QCOMPARE(at, size - 10);
    QVERIFY(stream->read(buffer, 100, got));
    QCOMPARE(got, qint64(10));
    QCOMPARE(QByteArray(buffer, 10), whole.right(10));
    QCOMPARE(stream->position(), size);
    QVERIFY(stream->read(buffer, 100, got));
    QCOMPARE(got, qint64(0));
    // A seek past the end is allowed and it is the read from there that fails, unlike the read
    // exactly at the end just above.
    QVERIFY(stream->seek(1, CompoundStream::FromCurrent, at));
    QCOMPARE(at, size + 1);
    QVERIFY(!stream->read(buffer, 100, got));
    QCOMPARE(got, qint64(0));
    // Back from the current position, and a position below 0 refused.
    QVERIFY(stream->seek(-101, CompoundStream::FromCurrent, at));
    // size + 1 - 101 is size - 100, so this also shows that the failed read left the position
    // where it was. With 4095 bytes it is 3995.
    QCOMPARE(at, size - 100);
    QVERIFY(stream->read(buffer, 100, got));
    QCOMPARE(QByteArray(buffer, int(got)), whole.right(100));
    // From size this would lead to -1. The refused seek must not move the position.
    QVERIFY(!stream->seek(-size - 1, CompoundStream::FromCurrent, at));
    QCOMPARE(stream->position(), size);
    QVERIFY(stream->read(buffer, 0, got));
    QCOMPARE(got, qint64(0));
}

void CompoundFileTest::randomSeeks()
{
    const std::pair<const char *, const char *> samples[] = {
        {"lo_mini_stream.xls", "Workbook"}, {"xlwt_sheets.xls", "Workbook"}, {"lo_text.doc", "WordDocument"}};
    for (const auto &sample : samples) {
        QFile device(samplePath(QString::fromLatin1(sample.first)));
        CompoundFile reader(&device);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        std::unique_ptr<CompoundStream> stream;
        QVERIFY(reader.openStream(sample.second, stream));
        QByteArray whole;
        QVERIFY(readAll(*stream, whole, 333));
        // A fixed seed gives the same 500 positions in each run, so a failure can be repeated.
        QRandomGenerator random(131);
        QByteArray buffer(3000, '\0');
        for (int i = 0; i < 500; ++i) {
            // bounded() leaves out its upper limit. The added 1 lets the end itself be drawn,
            // where a read gives 0 bytes.
            const qint64 from = random.bounded(int(whole.size()) + 1);
            const int length = random.bounded(3000);
            qint64 at = 0;
            qint64 got = 0;
            QVERIFY(stream->seek(from, CompoundStream::FromStart, at));
            QVERIFY(stream->read(buffer.data(), length, got));
            // With 4095 bytes, a start at 4000 and a length of 2000, got must be 95.
            QCOMPARE(got, qMin<qint64>(length, whole.size() - from));
            QCOMPARE(buffer.left(int(got)), whole.mid(int(from), int(got)));
        }
    }
}

void CompoundFileTest::namesIgnoreCase()
{
    QFile device(samplePath(QStringLiteral("lo_4096_stream.xls")));
    CompoundFile reader(&device);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    std::unique_ptr<CompoundStream> stream;
    // The last name is just the beginning of "Workbook" and opens it too: the asked name has to
    // match from the start, in any case, but need not be complete. A longer name or one from the
    // middle is refused below.
    for (const char *name : {"Workbook", "WORKBOOK", "workbook", "wOrK"}) {
        QVERIFY2(reader.openStream(name, stream), name);
        QCOMPARE(stream->name(), QByteArray("Workbook"));
    }
    // Emptied first, so that the check below tells whether a refused open put a stream into it.
    stream.reset();
    QVERIFY(!reader.openStream("Workbooks", stream));
    QVERIFY(!reader.openStream("Book", stream));
    QVERIFY(!stream);
    // Storages and the root are no streams.
    QVERIFY(!reader.openStream("Root Entry", stream));
    QVERIFY(reader.openStream("summaryinformation", stream));
    QCOMPARE(stream->name(), QByteArray("SummaryInformation"));
}

// Each reader keeps its own allocation-table sector: two files of the same
// layout whose tables differ in one entry, their chains walked in turn,
// each follow their own table.
void CompoundFileTest::twoFilesAtOnce()
{
    QFile first(fixturePath(QStringLiteral("exchange"), QStringLiteral("small.cfb")));
    QFile second(fixturePath(QStringLiteral("exchange"), QStringLiteral("fat_cycle.cfb")));
    CompoundFile sound(&first);
    CompoundFile damaged(&second);
    QVERIFY(sound.open(QIODevice::ReadOnly));
    QVERIFY(damaged.open(QIODevice::ReadOnly));
    // The second round opens the streams in the other order. A table sector shared by the readers
    // would then belong to the other file, so a mix-up cannot hide behind one lucky order.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<CompoundStream> a;
        std::unique_ptr<CompoundStream> b;
        if (round == 0) {
            QVERIFY(sound.openStream("Workbook", a));
            QVERIFY(damaged.openStream("Workbook", b));
        } else {
            QVERIFY(damaged.openStream("Workbook", b));
            QVERIFY(sound.openStream("Workbook", a));
        }
        QByteArray bytes;
        QVERIFY(readAll(*a, bytes, 700));
        QCOMPARE(sha256(bytes), QByteArray("eda5e3ef676418e2243189e385dd23fd57b4eb91c20ed2d0b83586900273fa4b"));
        // The damaged chain yields 1024 bytes, as much as two sectors of 512 bytes hold, before
        // the read fails.
        QVERIFY(!readAll(*b, bytes, 700));
        QCOMPARE(bytes.size(), 1024);
    }
}

void CompoundFileTest::handBuiltOpen()
{
    const QByteArray expect = fixtureBytes(QStringLiteral("exchange"), QStringLiteral("expect.txt"));
    int files = 0;
    for (const QByteArray &line : expect.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // The list also has stream lines of three or more fields; those are left to
        // handBuiltStreams(), whose readCases() in turn skips the lines of two.
        if (f.size() != 2)
            continue;
        ++files;
        QFile device(fixturePath(QStringLiteral("exchange"), QString::fromLatin1(f.at(0))));
        CompoundFile reader(&device);
        // A second field other than "open" means that open() must fail.
        QVERIFY2(reader.open(QIODevice::ReadOnly) == (f.at(1) == "open"), line.constData());
    }
    QVERIFY(files >= 14);
}

void CompoundFileTest::handBuiltStreams_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("digest");
    const QVector<StreamCase> cases =
        readCases(fixtureBytes(QStringLiteral("exchange"), QStringLiteral("expect.txt")), false);
    for (const StreamCase &c : cases) {
        QTest::newRow(qPrintable(c.file + QLatin1Char(' ') + QString::fromLatin1(c.name)))
            << c.file << c.name << c.outcome << c.size << c.digest;
    }
}

// Damaged files open, fail or read, and never read outside what they hold.
void CompoundFileTest::handBuiltStreams()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, name);
    QFETCH(QString, outcome);
    QFETCH(qint64, size);
    QFETCH(QByteArray, digest);
    QFile device(fixturePath(QStringLiteral("exchange"), file));
    CompoundFile reader(&device);
    // Damage that prevents opening is the matter of handBuiltOpen(); a file with stream lines has
    // to open, however broken its chains are.
    QVERIFY(reader.open(QIODevice::ReadOnly));
    std::unique_ptr<CompoundStream> stream;
    const bool opened = reader.openStream(name, stream);
    // A refusal must leave the pointer empty as well as return false.
    if (outcome == QLatin1String("refused")) {
        QVERIFY(!opened);
        QVERIFY(!stream);
        return;
    }
    QVERIFY(opened);
    QCOMPARE(stream->size(), size);
    QByteArray bytes;
    const bool whole = readAll(*stream, bytes, 300);
    if (outcome == QLatin1String("whole")) {
        QVERIFY(whole);
        QCOMPARE(sha256(bytes), digest);
    } else {
        // The remaining outcome is a stream that opens with its declared size but breaks off on
        // the way, so fewer bytes than the size arrive.
        QVERIFY(!whole);
        QCOMPARE(stream->error(), CompoundStream::Error::Read);
        QVERIFY(bytes.size() < size);
    }
}

// Every prefix of a sound file: each opens or not, and each stream it
// opens reads what the file holds of it or fails, within its size.
void CompoundFileTest::cutAtEveryOffset()
{
    const QByteArray whole = fixtureBytes(QStringLiteral("exchange"), QStringLiteral("small.cfb"));
    QVERIFY(!whole.isEmpty());
    const QByteArray names[] = {"Workbook", "Notes", "Empty", "Exact", "Last"};
    QByteArray expected[5];
    {
        // QBuffer takes a pointer to an array it may change, and whole is const.
        QByteArray copy = whole;
        QBuffer device(&copy);
        CompoundFile reader(&device);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        for (int i = 0; i < 5; ++i) {
            std::unique_ptr<CompoundStream> stream;
            QVERIFY(reader.openStream(names[i], stream));
            QVERIFY(readAll(*stream, expected[i], 4096));
        }
    }
    int opened = 0;
    int complete = 0;
    // The range includes the uncut file, so the last round is one in which opening and reading
    // have just worked.
    for (int cut = 0; cut <= whole.size(); ++cut) {
        QByteArray bytes = whole.left(cut);
        QBuffer device(&bytes);
        CompoundFile reader(&device);
        if (!reader.open(QIODevice::ReadOnly))
            continue;
        ++opened;
        for (int i = 0; i < 5; ++i) {
            std::unique_ptr<CompoundStream> stream;
            if (!reader.openStream(names[i], stream))
                continue;
            QByteArray got;
            // A read that reports success must have the full content, even from a shortened file.
            if (readAll(*stream, got, 1000)) {
                QCOMPARE(got, expected[i]);
                ++complete;
            } else {
                // Before a failure the stream may give a part from its beginning, or nothing, but
                // no other bytes.
                QVERIFY(expected[i].startsWith(got));
            }
        }
    }
    // Without these counts the loop would also pass if no prefix opened at all.
    QVERIFY(opened > 0);
    QVERIFY(complete > 0);
}

void CompoundFileTest::deviceClosedWithReader()
{
    QFile device(samplePath(QStringLiteral("xlwt_small.xls")));
    {
        // The device is handed over closed and the reader opens it. The block ends the reader's
        // life while the device lives on, so its state can be looked at afterwards.
        CompoundFile reader(&device);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        QVERIFY(device.isOpen());
    }
    QVERIFY(!device.isOpen());
    // A buffer without any bytes has no header to read, so open() fails.
    QBuffer empty;
    CompoundFile reader(&empty);
    QVERIFY(!reader.open(QIODevice::ReadOnly));
}

ZP_CORE_TEST_MAIN(CompoundFileTest)
#include "tst_CompoundFile.moc"
