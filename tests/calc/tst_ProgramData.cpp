/*
 * Checks how a macro program is held in memory and in a byte record. A step takes five bytes, an
 * opcode followed by a four-byte operand, and the expected buffer sizes follow from that. The
 * first tests cover new programs, double constants, compaction, copying and assignment. The later
 * ones work from a golden record in a fixture file and from goldenMacro(), which compiles the
 * program that record holds: they write it, read it back, damage single fields or cut it short. A
 * read that fails must throw and leave its target as it was.
 */
#include "core/ZPException.h"
#include "calc/CalculatorEqn.h"
#include "calc/MacroCompiler.h"
#include "support/CoreTestMain.h"
#include "support/SequentialDevice.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QtTest>

#include <cstring>

namespace {

// Ends the process when the file cannot be opened, because a helper that returns a value cannot
// fail the running test by itself.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ZP_FIXTURE_DIR "/calc/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// Uses a stream with default settings, as readFrom does, so multi-byte numbers are big-endian
// unless the operator changes that.
template <typename T>
QByteArray written(const T &value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << value;
    return bytes;
}

// Takes the target by reference so that a caller can still inspect it after the read operator has
// thrown.
template <typename T>
void readFrom(const QByteArray &bytes, T &value)
{
    QDataStream in(bytes);
    in >> value;
}

// The program the golden records hold.
CalculatorEqn goldenMacro()
{
    // Compiled into a roomy buffer and compacted below. The text gives five steps: one for sto,
    // two for the double 0.1, one for the string and one for the plus. The last step is therefore
    // 4, and four empty steps behind it make 9.
    CProgramData program(2000, 100);
    QString errorLine;
    const int result = compileMacroProgram(QStringLiteral("sto 5\n0.1\n\"abc\"\n+ ; add\n"),
                                           errorLine, program);
    if (result != 0)
        qFatal("golden program does not compile");
    return CalculatorEqn(program.compactProgram(), 1, QStringLiteral("Mean"));
}

// The opcode is not zero, so the step counts as used although its operand is 0.
CProgramData withStepAt(int maxSteps, int stringCount, int step)
{
    CProgramData p(maxSteps, stringCount);
    p.setStep(step, 2, 0.0f);
    return p;
}

} // namespace

// The slots keep no state between them. A slot whose name ends in _data supplies the rows for the
// slot it is named after.
class tst_ProgramData : public QObject
{
    Q_OBJECT

private slots:
    void newProgramIsEmpty();
    void doubleConstantsAreBitExact();
    void compactKeepsFourEmptyStepsAfterTheLast_data();
    void compactKeepsFourEmptyStepsAfterTheLast();
    void compactDropsTheEmptyTailOfTheStringTable_data();
    void compactDropsTheEmptyTailOfTheStringTable();
    void copyProgramIntoNeverShrinksTheTarget();
    void copyProgramIntoTakesALargerProgramWhole();
    void macroAssignmentAndConstructors();
    void macroRecordMatchesTheGoldenBytes();
    void recordReadTakesItsCountsFromWhatWasRead();
    void recordErrors_data();
    void recordErrors();
    void truncatedRecordsThrowAndChangeNothing();
    void sequentialDeviceReadsTheRecord();
    void metaTypeTravelsInAVariant();
};

void tst_ProgramData::newProgramIsEmpty()
{
    const CProgramData p(2000, 100);
    QCOMPARE(p.maxSteps, 2000);
    QCOMPARE(p.stringCount, 100);
    // 2000 steps of five bytes, all zero.
    QCOMPARE(p.steps, QByteArray(10000, '\0'));
    QCOMPARE(p.strings.size(), 100);
    for (const QString &s : p.strings)
        QVERIFY(s.isNull());
    // An empty program answers 0 and not -1, the same as a program whose only used step is step 0.
    QCOMPARE(p.lastStep(), 0);
    QCOMPARE(p.firstFreeString(), 0);
    QVERIFY(p.source.isEmpty());

    const CProgramData none(5, 0);
    QCOMPARE(none.strings.size(), 0);
    // Without a string table there is no free entry, and -1 says so.
    QCOMPARE(none.firstFreeString(), -1);

    const CalculatorEqn eqn(QStringLiteral("m"));
    // A macro made from a name alone has the full working size and starts with degree mode 1.
    QCOMPARE(eqn.maxSteps, 2000);
    QCOMPARE(eqn.stringCount, 100);
    QCOMPARE(eqn.degreeMode, 1);
    QCOMPARE(eqn.name, QStringLiteral("m"));
}

void tst_ProgramData::doubleConstantsAreBitExact()
{
    // The values include one that binary cannot hold exactly, negative zero, the largest double
    // and the smallest denormal. They are compared with memcmp because == would accept 0.0 for
    // -0.0.
    for (const double v : {0.1, 1e-300, -0.0, 1.7976931348623157e308, 4.9e-324}) {
        CProgramData p(10, 1);
        p.setDoubleSteps(3, v);
        // A double takes two neighbouring steps with an opcode for each half, so setting it at
        // step 3 also occupies step 4.
        QCOMPARE(p.opcodeAt(3), 110);
        QCOMPARE(p.opcodeAt(4), 111);
        const double back = p.doubleAt(3);
        QVERIFY(std::memcmp(&back, &v, sizeof v) == 0);
        // The operand bytes are the little-endian double, low half first.
        unsigned char le[8];
        std::memcpy(le, &v, 8);   // the test host is little-endian
        // Step 3 starts at byte 15, so its operand is at 16 to 19. Step 4 starts at 20, with its
        // operand at 21 to 24.
        QCOMPARE(QByteArray(p.steps.constData() + 16, 4), QByteArray(reinterpret_cast<char *>(le), 4));
        QCOMPARE(QByteArray(p.steps.constData() + 21, 4), QByteArray(reinterpret_cast<char *>(le + 4), 4));

        // The same bits must also survive the trip through a record.
        CalculatorEqn eqn(p, 0, QStringLiteral("d"));
        CalculatorEqn read;
        readFrom(written(eqn), read);
        const double again = read.doubleAt(3);
        QVERIFY(std::memcmp(&again, &v, sizeof v) == 0);
    }
    // A pair that would not fit, and steps outside the buffer, read as empty.
    CProgramData p(3, 1);
    // Step 2 is the last of three, so the second half would need a step 3 that does not exist. The
    // first half must not be left behind alone.
    p.setDoubleSteps(2, 1.0);
    QCOMPARE(p.opcodeAt(2), 0);
    QCOMPARE(p.opcodeAt(-1), 0);
    QCOMPARE(p.opcodeAt(3), 0);
    QCOMPARE(p.operandAt(7), 0.0f);
}

void tst_ProgramData::compactKeepsFourEmptyStepsAfterTheLast_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<int>("kept");
    // A last step of -1 means that no step is set. The size kept is the last step plus 5, so step
    // 20 gives 25, and an empty program counts as last step 0 and gives 5.
    QTest::newRow("empty program") << 2000 << -1 << 5;
    QTest::newRow("step 0") << 2000 << 0 << 5;
    QTest::newRow("step 20") << 2000 << 20 << 25;
    // Compacting can also enlarge: the last step 9 of a capacity of 10 needs 14 steps.
    QTest::newRow("last step of the capacity") << 10 << 9 << 14;
    QTest::newRow("capacity below five") << 2 << 1 << 6;
}

void tst_ProgramData::compactKeepsFourEmptyStepsAfterTheLast()
{
    QFETCH(int, capacity);
    QFETCH(int, lastStep);
    QFETCH(int, kept);
    CProgramData p(capacity, 3);
    if (lastStep >= 0)
        p = withStepAt(capacity, 3, lastStep);
    p.source = QStringLiteral("kept\n");
    const CProgramData c = p.compactProgram();
    QCOMPARE(c.maxSteps, kept);
    QCOMPARE(c.steps.size(), kept * 5);
    // The compact program may be shorter or longer than the original, so only the part both have
    // is compared.
    QCOMPARE(c.steps.left(qMin(p.steps.size(), c.steps.size())),
             p.steps.left(qMin(p.steps.size(), c.steps.size())));
    // Whatever was added must be zero. From 10 steps to 14 that is 70 - 50 = 20 bytes; when the
    // program shrank, both sides are empty.
    QCOMPARE(c.steps.mid(p.steps.size()), QByteArray(qMax(0, kept * 5 - p.steps.size()), '\0'));
    QCOMPARE(c.lastStep(), p.lastStep());
    QCOMPARE(c.source, p.source);
}

void tst_ProgramData::compactDropsTheEmptyTailOfTheStringTable_data()
{
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QStringList>("kept");
    const QString null;
    const QString empty = QStringLiteral("");
    // One entry remains even when there is nothing in the table.
    QTest::newRow("all null") << QStringList{null, null, null} << QStringList{null};
    // Null and empty strings both count as unused, but the first entry stays the kind it was.
    QTest::newRow("all empty") << QStringList{empty, null, empty} << QStringList{empty};
    // The null between a and b stays, because dropping it would change the index of b.
    QTest::newRow("hole kept") << QStringList{QStringLiteral("a"), null, QStringLiteral("b"), null}
                               << QStringList{QStringLiteral("a"), null, QStringLiteral("b")};
    QTest::newRow("no table") << QStringList{} << QStringList{null};
}

void tst_ProgramData::compactDropsTheEmptyTailOfTheStringTable()
{
    QFETCH(QStringList, table);
    QFETCH(QStringList, kept);
    CProgramData p(10, 0);
    p.setStrings(table.toVector());
    const CProgramData c = p.compactProgram();
    QCOMPARE(c.stringCount, kept.size());
    QCOMPARE(c.strings.size(), kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        QCOMPARE(c.strings.at(i), kept.at(i));
        // QString compares null and empty as equal, so the difference needs a check of its own.
        QCOMPARE(c.strings.at(i).isNull(), kept.at(i).isNull());
    }
}

void tst_ProgramData::copyProgramIntoNeverShrinksTheTarget()
{
    CalculatorEqn macro(QStringLiteral("m"));
    QString errorLine;
    QCOMPARE(compileMacroProgram(QStringLiteral("\"a\"\n\"b\"\nsto 3\n2.5\n+\nrcl 3\n*\n"), errorLine,
                                 macro),
             0);
    const CProgramData small = macro.compactProgram();
    // The seven lines give eight steps, since 2.5 takes two. The last step is 7, and 7 + 5 = 12.
    QCOMPARE(small.maxSteps, 12);
    QCOMPARE(small.stringCount, 2);

    CProgramData target(2000, 100);
    // Leftovers well beyond the small program, in a late step and a late string, which the copy
    // has to wipe.
    target.setStep(1500, 7, 3.0f);
    target.strings[50] = QStringLiteral("old");
    target.source = QStringLiteral("old\n");
    target.copyProgramInto(small);
    QCOMPARE(target.maxSteps, 2000);
    QCOMPARE(target.steps.size(), 10000);
    // The 12 steps fill the first 60 bytes. The rest of the buffer must be zero, or step 1500
    // would still be part of the program.
    QCOMPARE(target.steps.left(60), small.steps);
    QCOMPARE(target.steps.mid(60), QByteArray(10000 - 60, '\0'));
    QCOMPARE(target.stringCount, 100);
    QCOMPARE(target.strings.at(0), QStringLiteral("a"));
    QCOMPARE(target.strings.at(1), QStringLiteral("b"));
    QVERIFY(target.strings.at(50).isNull());
    QCOMPARE(target.source, small.source);

    // Copying a program onto itself must not clear the source before it has been read.
    target.copyProgramInto(target);
    QCOMPARE(target.strings.at(0), QStringLiteral("a"));
}

void tst_ProgramData::copyProgramIntoTakesALargerProgramWhole()
{
    // Both the steps and the strings exceed the target, so the target has to take over the larger
    // sizes and the very last entries.
    CProgramData big = withStepAt(3000, 120, 2999);
    big.strings[119] = QStringLiteral("z");
    CProgramData target(2000, 100);
    target.copyProgramInto(big);
    QCOMPARE(target.maxSteps, 3000);
    QCOMPARE(target.steps, big.steps);
    QCOMPARE(target.stringCount, 120);
    QCOMPARE(target.strings, big.strings);
}

void tst_ProgramData::macroAssignmentAndConstructors()
{
    CProgramData p = withStepAt(8, 2, 4);
    p.strings[1] = QStringLiteral("s");
    p.source = QStringLiteral("c\n");
    const CalculatorEqn a(p, 0, QStringLiteral("A"));
    CalculatorEqn b(QStringLiteral("B"));
    b = a;
    QVERIFY(b == a);
    // Compares the program part alone, apart from name and angle mode.
    QCOMPARE(static_cast<const CProgramData &>(b), p);
    // Assigning through this reference makes the next line a self-assignment, which must leave the
    // macro intact.
    CalculatorEqn &self = b;
    b = self;
    QVERIFY(b == a);
    const CalculatorEqn c(a);
    QVERIFY(c == a);
    b.setName(QStringLiteral("renamed"));
    QCOMPARE(b.name, QStringLiteral("renamed"));
    // 35 bytes at five a step give the new capacity of 7.
    b.setSteps(QByteArray(35, '\0'), QStringLiteral("x\n"));
    QCOMPARE(b.maxSteps, 7);
    QCOMPARE(b.source, QStringLiteral("x\n"));
    // Clearing empties the source and the strings but keeps the capacity.
    b.clearProgram();
    QCOMPARE(b.maxSteps, 7);
    QVERIFY(b.source.isEmpty());
    QVERIFY(b.strings.at(1).isNull());
}

void tst_ProgramData::macroRecordMatchesTheGoldenBytes()
{
    const QByteArray golden = fixture("macro_record.bin");
    const CalculatorEqn macro = goldenMacro();
    QCOMPARE(written(macro), golden);

    CalculatorEqn read(QStringLiteral("before"));
    readFrom(golden, read);
    QVERIFY(read == macro);
    QCOMPARE(read.degreeMode, 1);
    QCOMPARE(read.maxSteps, 9);
    QCOMPARE(read.stringCount, 1);

    CProgramData program;
    QDataStream in(golden);
    // Skips the part in front of the embedded program: 4 bytes of tag, 2 of version, 1 more byte,
    // and the name "Mean" as a 4-byte length and 8 bytes of UTF-16. The program must then be
    // readable alone and reach exactly to the end.
    in.skipRawData(4 + 2 + 1 + 4 + 8);
    in >> program;
    QCOMPARE(program, static_cast<const CProgramData &>(macro));
    QVERIFY(in.atEnd());
}

void tst_ProgramData::recordReadTakesItsCountsFromWhatWasRead()
{
    const QByteArray bytes = fixture("macro_record_counts.bin");
    CalculatorEqn read;
    readFrom(bytes, read);
    // The sizes must agree with the data that arrived: 45 step bytes make 9 steps, and one string
    // makes a table of one.
    QCOMPARE(read.maxSteps, 9);
    QCOMPARE(read.steps.size(), 45);
    QCOMPARE(read.stringCount, 1);
    QCOMPARE(read.strings.size(), 1);

    CProgramData program;
    QDataStream in(bytes);
    in.skipRawData(4 + 2 + 1 + 4 + 8);
    in >> program;
    QCOMPARE(program.maxSteps, 9);
    QCOMPARE(program.stringCount, 1);
}

void tst_ProgramData::recordErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");

    const QByteArray golden = fixture("macro_record.bin");
    QTest::newRow("embedded program of version 2") << fixture("macro_record_program_v2.bin") << 10 << 15;

    QByteArray otherTag = golden;
    // Numbers are big-endian, so index 3 is the low byte of the four-byte tag, and index 5 further
    // down is the low byte of the two-byte version.
    otherTag[3] = 0x0A;
    QTest::newRow("macro tag") << otherTag << 9 << 14;
    QByteArray otherVersion = golden;
    otherVersion[5] = 2;
    QTest::newRow("macro version") << otherVersion << 10 << 15;
    QByteArray embeddedTag = golden;
    // The macro's own fields take 19 bytes, so this is index 22, the low byte of the embedded
    // program's tag.
    embeddedTag[4 + 2 + 1 + 12 + 3] = 0x07;
    QTest::newRow("embedded tag") << embeddedTag << 9 << 14;

    // The step bytes: 4 bytes of length at this offset, then 45 bytes.
    const int lengthAt = golden.indexOf(QByteArray::fromHex("0000002d"));
    QVERIFY(lengthAt > 0);
    // Replaces the length and the step bytes but keeps everything before and after them, so only
    // the step field is wrong. The length 0xFFFFFFFF is how a null QByteArray is streamed, and no
    // bytes follow it.
    auto withStepLength = [&](quint32 length) {
        QByteArray b = golden;
        const QByteArray tail = b.mid(lengthAt + 4 + 45);
        b.truncate(lengthAt);
        QDataStream out(&b, QIODevice::Append);
        out << length;
        b += QByteArray(int(length == 0xFFFFFFFFu ? 0 : length), '\1') + tail;
        return b;
    };
    // 44 is not a multiple of five.
    QTest::newRow("steps not whole") << withStepLength(44) << 8 << 16;
    QTest::newRow("no steps") << withStepLength(0) << 8 << 16;
    QTest::newRow("null steps") << withStepLength(0xFFFFFFFFu) << 8 << 16;

    QByteArray hugeStrings = golden;
    // Changing the high byte makes the count larger than two billion, which must be refused by
    // comparing it with the data. With 0xFF, in the row after this, the sign bit is set and the
    // count is negative.
    hugeStrings[4 + 2 + 1 + 12 + 6 + 8 + 0] = 0x7F;
    QTest::newRow("string count beyond the stream") << hugeStrings << 8 << 16;
    QByteArray negativeStrings = golden;
    negativeStrings[4 + 2 + 1 + 12 + 6 + 8 + 0] = char(0xFF);
    QTest::newRow("negative string count") << negativeStrings << 8 << 16;
}

void tst_ProgramData::recordErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(int, error);
    CalculatorEqn read(QStringLiteral("untouched"));
    const CalculatorEqn before = read;
    try {
        readFrom(bytes, read);
        QFAIL("no exception");
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), type);
        QCOMPARE(e.errorId(), error);
    }
    // The read may change its target only after the whole record has proved good.
    QVERIFY(read == before);
}

void tst_ProgramData::truncatedRecordsThrowAndChangeNothing()
{
    const QByteArray golden = fixture("macro_record.bin");
    // Tries each cut from no bytes up to one byte short. QDataStream only sets a status when data
    // runs out, so the read operator has to notice that at whichever field the cut falls and
    // throw.
    for (int length = 0; length < golden.size(); ++length) {
        CalculatorEqn read(QStringLiteral("untouched"));
        const CalculatorEqn before = read;
        bool thrown = false;
        try {
            readFrom(golden.left(length), read);
        } catch (const ZPException &) {
            thrown = true;
        }
        QVERIFY2(thrown, qPrintable(QString::number(length)));
        QVERIFY(read == before);
    }
}

void tst_ProgramData::sequentialDeviceReadsTheRecord()
{
    const QByteArray golden = fixture("macro_record.bin");
    // A sequential device cannot seek, and its size() tells only what is available now, so reading
    // the record must depend on neither.
    SequentialDevice device(golden);
    QDataStream in(&device);
    CalculatorEqn read;
    in >> read;
    QVERIFY(read == goldenMacro());
}

void tst_ProgramData::metaTypeTravelsInAVariant()
{
    // Registration under a name is what lets a QVariant find the type again when it is read from a
    // stream.
    registerProgramMetaTypes();
    QVERIFY(QMetaType::type("CProgramData") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("CalculatorEqn") != QMetaType::UnknownType);
    const CalculatorEqn macro = goldenMacro();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << QVariant::fromValue(macro);
    }
    QDataStream in(bytes);
    QVariant back;
    in >> back;
    QVERIFY(back.value<CalculatorEqn>() == macro);
}

ZP_CORE_TEST_MAIN(tst_ProgramData)
#include "tst_ProgramData.moc"
