/*
 * Checks reading and writing of macro library documents against fixture files, in-memory byte code
 * and files written into a temporary directory. Each test works on a LibraryRig, whose host()
 * hands the reader and writer pointers to a calculator, macro list, formula entry and fit table;
 * results are then compared on those objects. Successful file reads and writes return 0 and failed
 * ones 1, and failures are judged by comparing snapshots taken before and after. The folder
 * settings behind appFolders() and the write fault hook live outside the rig, so init() and
 * cleanup() must reset them around each test.
 */
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaEntry.h"
#include "calc/MacroListing.h"
#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/DocumentHeader.h"
#include "files/LegacyGeneralFitTable.h"
#include "files/LegacyProgramRecord.h"
#include "files/MacroDocument.h"
#include "files/MacroLibraryFile.h"
#include "files/MacroLibraryHost.h"
#include "fit/GeneralFitTable.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"
#include "support/MacroSource.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

const QString Folder = QStringLiteral("files");

// The objects a macro library lives in, as the application holds them.
struct LibraryRig
{
    // Members are constructed in declaration order, so frame is complete by the time
    // FormulaEntry's constructor receives it; keep entry declared after frame.
    LibraryRig() : entry(new FormulaEntry(&frame))
    {
        // The table starts with one default fit rather than none, which is why appending a file of
        // two fits gives a count of three, and why the limit test clears the table first.
        fits.setDefault();
    }
    MacroLibraryHost host()
    {
        // The host holds only pointers into this rig, so it can be built afresh for each call but
        // must not outlive the rig.
        MacroLibraryHost h;
        h.calculator = &calculator;
        h.macroList = &list;
        h.formulaEntry = entry;
        h.fits = &fits;
        return h;
    }
    // Everything a read may change, as bytes: the document this library
    // would write, the calculator's whole program buffer and the library's
    // file state.
    QByteArray snapshot()
    {
        // The buffer writes straight into this array. Two snapshots are equal only if every value
        // streamed below is equal, so one comparison covers the whole library.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        // The document is produced by the same writer that saves files, so what a save would store
        // is part of the comparison, including macros, texts and fits.
        MacroDocument::writeMacroDocument(out, host().currentContents());
        const AppFolders &folders = *appFolders();
        // The folder settings are streamed too, because a successful replace changes the library
        // name, and a failed read must leave that alone as well.
        out << calculator.program << calculator.degrees << folders.macroLibraryName << folders.macroFolder
            << folders.macroLibraryFlag << folders.macroLibraryModified;
        return bytes;
    }

    Calculator calculator;
    CalcEqnList list;
    QWidget frame;
    FormulaEntry *entry;
    GeneralFitTable fits;
};

QVector<CalculatorEqn> numberedMacros(const QString &prefix, int n)
{
    // The index serves as both name suffix and program text: prefix "Old" with n = 3 gives Old0,
    // Old1 and Old2, so a test can tell from a name which list a macro came from and where it
    // stood.
    QVector<CalculatorEqn> macros;
    for (int i = 0; i < n; ++i)
        macros.append(namedMacro(prefix + QString::number(i), QString::number(i)));
    return macros;
}

QByteArray operandBytes(const CProgramData &program, int step)
{
    // A step is one opcode byte followed by four operand bytes. With five bytes per step, step 1
    // starts at 5 and its operand at 6. The bytes come back as stored, with no conversion, so
    // tests can check their order.
    return program.steps.mid(step * CProgramData::StepBytes + 1, 4);
}

QString fixture(const QString &name)
{
    // A missing fixture only warns and its path is still returned; the warning then names the file
    // when a later check in the caller fails.
    const QString path = fixturePath(Folder, name);
    if (!QFileInfo::exists(path))
        qWarning("missing fixture %s", qPrintable(path));
    return path;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that can't be opened gives an empty array, the same result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Opening with WriteOnly truncates, so a shorter cut leaves no tail of the longer one before
    // it. A partial write counts as failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The byte code of the older layout for a program of today: operands
// big-endian, each double's halves over 110/111 swapped back, the strings
// as 254 entries after the end step.
QByteArray legacyCodeOf(const CProgramData &program)
{
    QByteArray code;
    // lastStep() is an index, not a count, so the loop runs up to and including it; an empty
    // program still has step 0.
    const int last = program.lastStep();
    for (int i = 0; i <= last; ++i) {
        const int op = program.opcodeAt(i);
        const char *p = program.steps.constData() + i * CProgramData::StepBytes;
        // Today's pair holds the low half first, each half little-endian. For 1.5, which is
        // 3FF80000 00000000, the operands are 00000000 and 0000f83f. Joining them and reversing
        // all eight bytes gives 3ff80000 00000000, so the high half lands under 110 and the low
        // half under 111, as the older layout has it.
        if (op == CProgramData::DoubleLowOpcode) {
            char pair[8];
            std::memcpy(pair, p + 1, 4);
            std::memcpy(pair + 4, p + CProgramData::StepBytes + 1, 4);
            std::reverse(pair, pair + 8);
            code.append(char(110)).append(pair, 4).append(char(111)).append(pair + 4, 4);
            // The pair used up two steps; without this extra increment the 111 step would be
            // written a second time as an ordinary step.
            ++i;
            continue;
        }
        char operand[4];
        std::memcpy(operand, p + 1, 4);
        // Other operands are single four-byte values, so reversing them alone turns little-endian
        // into big-endian: 2.0 goes from 00000040 to 40000000.
        std::reverse(operand, operand + 4);
        code.append(char(op)).append(operand, 4);
    }
    // Step 255 ends the code, and the string entries count as strings only after it.
    code.append(char(255)).append(4, '\0');
    for (int s = 0; s < program.strings.size(); ++s) {
        // Empty strings get no entry. The index travels with each entry, so the gap doesn't shift
        // the strings that follow.
        if (program.strings.at(s).isEmpty())
            continue;
        char index[4];
        // The string index is stored as a big-endian float, like a step operand, and not as an
        // integer.
        qToBigEndian<float>(float(s), index);
        // Cutting at 31 characters leaves room for at least one zero in the 32-byte text field. An
        // entry is therefore 37 bytes: opcode, four index bytes and the text.
        QByteArray text = program.strings.at(s).toLatin1().left(31);
        text.append(32 - text.size(), '\0');
        code.append(char(254)).append(index, 4).append(text);
    }
    return code;
}

} // namespace

// The macro library document: every version read field by field, the
// legacy byte code and fit records, the limits, the staged replace and
// append, the write, and damaged or forged files that change nothing.
class MacroDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around every test function and around every data row, so
    // rows don't share a rig.
    void init();
    void cleanup();

    void readsVersion11();
    void readsVersion12();
    void readsVersion13WithoutMacros();
    void readsVersion14();
    void readsVersion16();
    void version16WithoutMacrosKeepsTheList();
    void appendAddsMacrosAndFitsOnly();
    void appendStopsAtTheLimits();
    void legacyByteCode();
    // Qt Test pairs a slot named with the suffix _data with the test of the same name and runs
    // that test once per row.
    void legacyByteCodeCutShort_data();
    void legacyByteCodeCutShort();
    void convertedProgramListsLikeItsSource();
    void legacyFitTableRoundTrip();
    void roundTripWritesTheSameBytes();
    void failedWriteKeepsTheOldFile();
    void everyCutFails_data();
    void everyCutFails();
    void forgedCountsFail_data();
    void forgedCountsFail();

private:
    std::unique_ptr<LibraryRig> m_rig;
    // One directory serves the whole test object, so files from earlier tests may still be in it;
    // tests use their own file names.
    QTemporaryDir m_dir;
};

void MacroDocumentTest::init()
{
    // A new rig drops whatever the previous test or row left in the calculator, list and fits.
    m_rig = std::make_unique<LibraryRig>();
    *appFolders() = AppFolders();
    // A marker name: it is still "Before" after a read that must not take over the library, and
    // replaced after one that does.
    appFolders()->macroLibraryName = QStringLiteral("Before");
}

void MacroDocumentTest::cleanup()
{
    // The fault hook outlives the rig. Clearing it here, and not in the test that sets it, covers
    // a test that returns early on a failed comparison; otherwise later writes would fail too.
    setMacroFileWriteFault({});
    m_rig.reset();
}

void MacroDocumentTest::readsVersion11()
{
    LibraryRig &rig = *m_rig;
    // Three macros are put in first, so that the count of two further down proves replacement and
    // not appending.
    rig.list.setMacros(numberedMacros(QStringLiteral("Old"), 3));
    QCOMPARE(readMacroFile(fixture("macro_v11.eqn"), false, rig.host()), 0);

    // The single-fit form: its flags from the header, slot 0.
    QCOMPARE(rig.fits.count(), 1);
    const GeneralFit &fit = rig.fits.entryAt(0);
    // The name expected here is the text that a default fit record also carries, as the legacy
    // table test shows.
    QCOMPARE(fit.name, appText(839));
    QVERIFY(fit.usePartials);
    QVERIFY(fit.weightData);
    QCOMPARE(fit.parameterCount, 2);
    // 6 is binary 110: bits 1 and 2 are set and bit 0 is clear, which matches the m1 and m2 of the
    // equation.
    QCOMPARE(fit.parameterMask, 6u);
    QCOMPARE(fit.equation, QStringLiteral("m1+m2*x"));
    QCOMPARE(fit.partialText(0), QStringLiteral("1"));
    QCOMPARE(fit.partialText(1), QStringLiteral("x"));
    QCOMPARE(fit.allowableError, 0.5);
    QCOMPARE(rig.fits.slotOfEntry(0), 0);

    // The calculator form with bit 15 set: an empty program.
    QCOMPARE(rig.calculator.program.lastStep(), 0);
    QCOMPARE(rig.calculator.program.opcodeAt(0), 0);
    QVERIFY(!rig.calculator.degrees);

    QCOMPARE(rig.list.count(), 2);
    const CalculatorEqn &first = rig.list.macroAt(0);
    QCOMPARE(first.name, QStringLiteral("First"));
    QCOMPARE(first.degreeMode, 0);
    // A double fills two steps, one for each half, so a macro of just 1.5 has two steps.
    QCOMPARE(first.maxSteps, 2);
    QCOMPARE(first.doubleAt(0), 1.5);
    // A name that fills its 20 bytes keeps all of them.
    const CalculatorEqn &second = rig.list.macroAt(1);
    QCOMPARE(second.name, QStringLiteral("TwentyCharsNameXXXXX"));
    QCOMPARE(second.degreeMode, 1);
    QCOMPARE(second.opcodeAt(0), 59);
    QCOMPARE(second.operandAt(0), 2.0f);
    // The count is the highest index used plus one: a string at index 2 makes it 3, even where
    // lower entries are empty.
    QCOMPARE(second.stringCount, 3);
    QCOMPARE(second.stringAt(2), QStringLiteral("hello"));

    for (int i = 1; i <= 7; ++i)
        QCOMPARE(rig.entry->formulaText(i), QStringLiteral("F%1 line").arg(i));
    // A field without a zero ends at its 256th byte.
    QCOMPARE(rig.entry->formulaText(8), QString(255, QLatin1Char('8')));
    QCOMPARE(rig.entry->formulaText(0), QStringLiteral("note\nline two\n"));
    QCOMPARE(rig.list.libraryText(), QStringLiteral("lib one\nlib two"));

    // The file is the library's now.
    QCOMPARE(appFolders()->macroLibraryName, QStringLiteral("macro_v11"));
    QVERIFY(appFolders()->macroLibraryFlag);
    QVERIFY(!appFolders()->macroLibraryModified);
    // Both sides are made absolute, so the check doesn't depend on the form in which the folder
    // was stored.
    QCOMPARE(QFileInfo(appFolders()->macroFolder).absoluteFilePath(),
             QFileInfo(fixture("macro_v11.eqn")).absolutePath());
}

void MacroDocumentTest::readsVersion12()
{
    LibraryRig &rig = *m_rig;
    QCOMPARE(readMacroFile(fixture("macro_v12.eqn"), false, rig.host()), 0);

    // The length holds three records, whatever the count says; each fit
    // sits in the last slot that names it.
    QCOMPARE(rig.fits.count(), 3);
    QCOMPARE(rig.fits.entryAt(0).name, QStringLiteral("alpha"));
    QCOMPARE(rig.fits.entryAt(1).name, QStringLiteral("beta"));
    QCOMPARE(rig.fits.entryAt(2).name, QStringLiteral("gamma"));
    // Entry order and slot order differ on purpose: alpha is in slot 1, beta in 5 and gamma in 0,
    // so a reader that mixed up the two would fail here.
    QCOMPARE(rig.fits.slotOfEntry(0), 1);
    QCOMPARE(rig.fits.slotOfEntry(1), 5);
    QCOMPARE(rig.fits.slotOfEntry(2), 0);
    QVERIFY(rig.fits.entryAt(0).usePartials && !rig.fits.entryAt(0).weightData);
    QVERIFY(!rig.fits.entryAt(1).usePartials && rig.fits.entryAt(1).weightData);
    QVERIFY(rig.fits.entryAt(2).usePartials && rig.fits.entryAt(2).weightData);
    QCOMPARE(rig.fits.entryAt(2).partialText(2), QStringLiteral("x*x"));
    QCOMPARE(rig.fits.entryAt(2).allowableError, 0.25);

    // The calculator program with its source, in the calculator's buffer.
    const CProgramData &program = rig.calculator.program;
    // The calculator's program keeps its full fixed size after a read, whereas a macro such as the
    // version 11 one is only as long as its steps.
    QCOMPARE(program.maxSteps, Calculator::ProgramSteps);
    QCOMPARE(program.opcodeAt(0), 110);
    QCOMPARE(program.opcodeAt(1), 111);
    // 1.5 is 3FF80000 00000000. The low half, all zero, ends up under 110, and the high half under
    // 111 with its bytes reversed to 0000f83f.
    QCOMPARE(operandBytes(program, 0), QByteArray::fromHex("00000000"));
    QCOMPARE(operandBytes(program, 1), QByteArray::fromHex("0000f83f"));
    QCOMPARE(program.doubleAt(0), 1.5);
    QCOMPARE(program.opcodeAt(2), 59);
    QCOMPARE(program.operandAt(2), 2.0f);
    QCOMPARE(program.opcodeAt(3), 0);
    // Index 2.9 lands in string 2, 250 in 99, NaN in 0.
    QCOMPARE(program.stringAt(2), QStringLiteral("two"));
    QCOMPARE(program.stringAt(99), QStringLiteral("last"));
    QCOMPARE(program.stringAt(0), QStringLiteral("zero"));
    QCOMPARE(program.source, QStringLiteral("1.5\nRCL$ 2"));
    QVERIFY(rig.calculator.degrees);

    QCOMPARE(rig.list.count(), 1);
    QCOMPARE(rig.list.macroAt(0).name, QStringLiteral("Sourced"));
    QCOMPARE(rig.list.macroAt(0).source, QStringLiteral("src\ntwo"));
    QCOMPARE(rig.entry->formulaText(8), QStringLiteral("last"));
    QCOMPARE(rig.entry->formulaText(0), QStringLiteral("n"));
    QCOMPARE(rig.list.libraryText(), QStringLiteral("one\ntwo\n"));
}

void MacroDocumentTest::readsVersion13WithoutMacros()
{
    LibraryRig &rig = *m_rig;
    rig.list.setMacros(numberedMacros(QStringLiteral("Old"), 3));
    rig.list.setLibraryText(QStringLiteral("kept"));
    rig.calculator.setProgram(compileMacroSource(QStringLiteral("42|sto 7")));
    // Copies taken before the read; the checks below compare the calculator and fits with them to
    // prove that parts absent from the document are left as they were.
    const CProgramData program = rig.calculator.program;
    const GeneralFitTable fits = rig.fits;

    QCOMPARE(readMacroFile(fixture("macro_v13.eqn"), false, rig.host()), 0);
    // The older layout always replaces the macro list; what it lacks stays.
    QCOMPARE(rig.list.count(), 0);
    QCOMPARE(rig.list.libraryText(), QStringLiteral("kept"));
    QVERIFY(rig.calculator.program == program);
    QVERIFY(rig.fits == fits);
    // Each text is different and the first is empty, so a reader that was off by one field would
    // be caught.
    const char *lines[] = {"", "a", "b", "c", "d", "e", "f", "g", "h"};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(rig.entry->formulaText(i), QString::fromLatin1(lines[i]));
}

void MacroDocumentTest::readsVersion14()
{
    LibraryRig &rig = *m_rig;
    QCOMPARE(readMacroFile(fixture("macro_v14.eqn"), false, rig.host()), 0);
    QCOMPARE(rig.fits.count(), 1);
    QCOMPARE(rig.fits.entryAt(0).name, QStringLiteral("beta"));
    QCOMPARE(rig.fits.entryAt(0).equation, QStringLiteral("m1*exp(x)"));
    QCOMPARE(rig.fits.slotOfEntry(0), 0);
    QCOMPARE(rig.calculator.program.doubleAt(0), 1.5);
    QCOMPARE(rig.calculator.program.source, QStringLiteral("1.5"));
    QVERIFY(!rig.calculator.degrees);
    QCOMPARE(rig.list.count(), 1);
    QCOMPARE(rig.list.macroAt(0).name, QStringLiteral("Only"));
    QCOMPARE(rig.list.macroAt(0).stringAt(2), QStringLiteral("hello"));
    QCOMPARE(rig.entry->formulaText(0), QStringLiteral("fourteen"));
    QCOMPARE(rig.entry->formulaText(8), QStringLiteral("x"));
    QCOMPARE(rig.list.libraryText(), QStringLiteral("fourteen lib"));
}

void MacroDocumentTest::readsVersion16()
{
    LibraryRig &rig = *m_rig;
    QCOMPARE(readMacroFile(fixture("macro_v16.eqn"), false, rig.host()), 0);
    const CProgramData &program = rig.calculator.program;
    QCOMPARE(program.opcodeAt(0), 6);
    QCOMPARE(program.operandAt(0), 3.0f);
    QCOMPARE(program.opcodeAt(1), 59);
    QCOMPARE(program.stringAt(1), QStringLiteral("text"));
    // The only text sits at index 1; index 0 must stay null and not pick up a neighbour's text.
    QVERIFY(program.stringAt(0).isNull());
    QCOMPARE(program.source, QStringLiteral("source one\nsource two"));
    QVERIFY(!rig.calculator.degrees);

    QCOMPARE(rig.list.count(), 2);
    QCOMPARE(rig.list.macroAt(0).name, QStringLiteral("Mac A"));
    QCOMPARE(rig.list.macroAt(0).degreeMode, 1);
    QCOMPARE(rig.list.macroAt(0).opcodeAt(0), 7);
    QCOMPARE(rig.list.macroAt(1).name, QStringLiteral("Mac B"));
    QCOMPARE(rig.list.macroAt(1).degreeMode, 0);
    QCOMPARE(rig.list.macroAt(1).stringAt(1), QStringLiteral("y"));
    QCOMPARE(rig.list.libraryText(), QStringLiteral("LIB(x) = x*2"));
    for (int i = 0; i < 9; ++i)
        QCOMPARE(rig.entry->formulaText(i), QStringLiteral("line %1").arg(i));
    QCOMPARE(rig.fits.count(), 2);
    QCOMPARE(rig.fits.entryAt(0).name, QStringLiteral("one"));
    QVERIFY(rig.fits.entryAt(0).usePartials);
    QCOMPARE(rig.fits.entryAt(0).partialText(0), QStringLiteral("x"));
    QCOMPARE(rig.fits.entryAt(1).name, QStringLiteral("two"));
    QVERIFY(rig.fits.entryAt(1).weightData);
    QCOMPARE(rig.fits.entryAt(1).allowableError, 2.0);
    // The slots are crossed, with entry 0 in slot 1 and entry 1 in slot 0, so entry order can't
    // pass for slot order.
    QCOMPARE(rig.fits.slotOfEntry(0), 1);
    QCOMPARE(rig.fits.slotOfEntry(1), 0);
}

void MacroDocumentTest::version16WithoutMacrosKeepsTheList()
{
    LibraryRig &rig = *m_rig;
    const QVector<CalculatorEqn> macros = numberedMacros(QStringLiteral("Keep"), 4);
    rig.list.setMacros(macros);
    QCOMPARE(readMacroFile(fixture("macro_v16_no_macros.eqn"), false, rig.host()), 0);
    // Unlike version 13, a version 16 document without macros leaves the list as it was. The
    // library text is still replaced, so the read did take effect.
    QVERIFY(rig.list.macros() == macros);
    QCOMPARE(rig.list.libraryText(), QStringLiteral("LIB(x) = x*2"));
}

void MacroDocumentTest::appendAddsMacrosAndFitsOnly()
{
    LibraryRig &rig = *m_rig;
    rig.list.setMacros(numberedMacros(QStringLiteral("Old"), 2));
    rig.list.setLibraryText(QStringLiteral("kept"));
    rig.entry->setFormulaText(3, QStringLiteral("kept line"));
    const CProgramData program = rig.calculator.program;
    // The spy is attached after setMacros(), so it counts only what the append itself emits.
    QSignalSpy macrosChanged(&rig.list, &CalcEqnList::macrosChanged);

    QCOMPARE(readMacroFile(fixture("macro_v16.eqn"), true, rig.host()), 0);
    QCOMPARE(rig.list.count(), 4);
    QCOMPARE(rig.list.macroAt(0).name, QStringLiteral("Old0"));
    QCOMPARE(rig.list.macroAt(2).name, QStringLiteral("Mac A"));
    // The list told its menus once.
    QCOMPARE(macrosChanged.count(), 1);
    QCOMPARE(rig.list.menuActions().size(), 4);
    // One default fit from the rig plus two from the file; the file's fits go after the existing
    // one, in file order.
    QCOMPARE(rig.fits.count(), 3);
    QCOMPARE(rig.fits.entryAt(2).name, QStringLiteral("two"));
    QCOMPARE(rig.list.libraryText(), QStringLiteral("kept"));
    QCOMPARE(rig.entry->formulaText(3), QStringLiteral("kept line"));
    QVERIFY(rig.calculator.program == program);
    // Appending does not make the file the library's.
    QCOMPARE(appFolders()->macroLibraryName, QStringLiteral("Before"));
}

void MacroDocumentTest::appendStopsAtTheLimits()
{
    // A library of 40 macros and 2 fits, written by the program.
    LibraryRig source;
    source.list.setMacros(numberedMacros(QStringLiteral("New"), 40));
    source.fits.clear();
    source.fits.appendFit(GeneralFit(QStringLiteral("n1")));
    source.fits.appendFit(GeneralFit(QStringLiteral("n2")));
    const QString path = m_dir.filePath(QStringLiteral("forty.eqn"));
    QCOMPARE(writeMacroFile(path, source.host()), 0);

    LibraryRig &rig = *m_rig;
    rig.list.setMacros(numberedMacros(QStringLiteral("Old"), 70));
    rig.fits.clear();
    for (int i = 0; i < 29; ++i)
        rig.fits.appendFit(GeneralFit(QStringLiteral("f%1").arg(i)));
    QCOMPARE(readMacroFile(path, true, rig.host()), 0);
    // 70 old macros leave room for 30 of the 40 new ones: New0 goes to index 70, New29 to 99, and
    // the last ten are dropped without an error.
    QCOMPARE(rig.list.count(), 100);
    QCOMPARE(rig.list.macroAt(69).name, QStringLiteral("Old69"));
    QCOMPARE(rig.list.macroAt(70).name, QStringLiteral("New0"));
    QCOMPARE(rig.list.macroAt(99).name, QStringLiteral("New29"));
    // With 29 fits present there is one place left, so n1 is taken and n2 dropped; the read still
    // returns 0.
    QCOMPARE(rig.fits.count(), 30);
    QCOMPARE(rig.fits.entryAt(29).name, QStringLiteral("n1"));

    // Replacing keeps the first 100 of a longer list.
    source.list.setMacros(numberedMacros(QStringLiteral("Many"), 130));
    QCOMPARE(writeMacroFile(path, source.host()), 0);
    QCOMPARE(readMacroFile(path, false, rig.host()), 0);
    QCOMPARE(rig.list.count(), 100);
    // The list held Old and New names before this read, so Many99 at the end shows that all of it
    // was replaced.
    QCOMPARE(rig.list.macroAt(99).name, QStringLiteral("Many99"));
}

void MacroDocumentTest::legacyByteCode()
{
    // 1.5 over 110/111, then three string entries after the end step.
    auto entry = [](float index, const char *text) {
        char bytes[4];
        qToBigEndian<float>(index, bytes);
        QByteArray e(1, char(254));
        e.append(bytes, 4);
        QByteArray t(text);
        t.append(32 - t.size(), '\0');
        return e + t;
    };
    // The hex reads as 110 with the high half of 1.5, 111 with its zero low half, opcode 59 with
    // operand 2.0, and the end step 255.
    QByteArray code = QByteArray::fromHex("6e3ff80000" "6f00000000" "3b40000000" "ff00000000");
    code += entry(2.9f, "two") + entry(250.0f, "last") + entry(std::numeric_limits<float>::quiet_NaN(), "nan")
            + entry(std::numeric_limits<float>::infinity(), "inf") + entry(-7.0f, "neg");
    const CProgramData program = legacyProgramToProgramData(code, QStringLiteral("src"));
    QCOMPARE(program.maxSteps, 3);
    // Three steps of five bytes: the end step and the string entries are not carried into the
    // converted steps.
    QCOMPARE(program.steps.size(), 15);
    QCOMPARE(operandBytes(program, 0), QByteArray::fromHex("00000000"));
    QCOMPARE(operandBytes(program, 1), QByteArray::fromHex("0000f83f"));
    QCOMPARE(program.opcodeAt(1), 111);
    QCOMPARE(program.doubleAt(0), 1.5);
    QCOMPARE(program.operandAt(2), 2.0f);
    QCOMPARE(program.stringAt(2), QStringLiteral("two"));
    // 250 and infinity are both limited to index 99, and the later entry replaces "last".
    QCOMPARE(program.stringAt(99), QStringLiteral("inf"));
    // NaN and -7 both go to 0; the later entry wins.
    QCOMPARE(program.stringAt(0), QStringLiteral("neg"));
    // Index 99 is in use, so the table has 100 entries, though only three of them were given text.
    QCOMPARE(program.stringCount, 100);
    QCOMPARE(program.source, QStringLiteral("src"));

    // Without strings the table keeps one entry; without steps one empty
    // step remains, so that the program reads back.
    const CProgramData empty = legacyProgramToProgramData(QByteArray(), QString());
    QCOMPARE(empty.stringCount, 1);
    QCOMPARE(empty.maxSteps, 1);
    QCOMPARE(empty.opcodeAt(0), 0);
}

void MacroDocumentTest::legacyByteCodeCutShort_data()
{
    QTest::addColumn<QByteArray>("code");
    // The expected step count is never below 1, since code without a usable step still converts to
    // one empty step.
    QTest::addColumn<int>("steps");
    // Under the sanitizers these would read past the buffer if a step were
    // handled without all of its bytes.
    QTest::newRow("110 in the last step") << QByteArray::fromHex("0740000000" "6e3ff80000") << 2;
    QTest::newRow("110 cut") << QByteArray::fromHex("6e3ff8") << 1;
    QTest::newRow("operand cut") << QByteArray::fromHex("0740") << 1;
    // After one whole step and the end step comes a string entry with a single text byte out of
    // 32. It is dropped, which leaves the string count at its minimum of 1.
    QTest::newRow("string entry cut") << QByteArray::fromHex("0740000000" "ff00000000" "fe4000000041") << 1;
    QTest::newRow("string entry before the end") << QByteArray::fromHex("fe400000") << 1;
    QTest::newRow("end step cut") << QByteArray::fromHex("0740000000" "ff") << 1;
}

void MacroDocumentTest::legacyByteCodeCutShort()
{
    QFETCH(QByteArray, code);
    QFETCH(int, steps);
    const CProgramData program = legacyProgramToProgramData(code, QString());
    QCOMPARE(program.maxSteps, steps);
    QCOMPARE(program.steps.size(), steps * CProgramData::StepBytes);
    QCOMPARE(program.stringCount, 1);
}

void MacroDocumentTest::convertedProgramListsLikeItsSource()
{
    const CProgramData compiled =
        compileMacroSource(QStringLiteral("\"Out\"|1.5|sto 3|42|sto 7|\"Two\"|4|sto 0|view 1"));
    // Makes sure the source really compiled to a program of some length; the comparisons below
    // would prove little on an empty one.
    QVERIFY(compiled.lastStep() > 4);
    const CProgramData converted = legacyProgramToProgramData(legacyCodeOf(compiled), compiled.source);
    QCOMPARE(listProgram(converted), listProgram(compiled));
    for (int i = 0; i <= compiled.lastStep(); ++i) {
        QCOMPARE(converted.opcodeAt(i), compiled.opcodeAt(i));
        // Operands are compared as raw bytes, so that both halves of a double are checked exactly,
        // and not as floats that mean nothing on their own.
        QCOMPARE(operandBytes(converted, i), operandBytes(compiled, i));
    }
    for (int s = 0; s < compiled.strings.size(); ++s)
        QCOMPARE(converted.stringAt(s).isEmpty() ? QString() : converted.stringAt(s),
                 compiled.stringAt(s).isEmpty() ? QString() : compiled.stringAt(s));
}

void MacroDocumentTest::legacyFitTableRoundTrip()
{
    GeneralFitTable table;
    for (int i = 0; i < 6; ++i) {
        GeneralFit fit(QStringLiteral("fit %1").arg(i));
        fit.equation = QStringLiteral("m1*x+%1").arg(i);
        fit.setPartial(0, QStringLiteral("x"));
        // Steps of 2 and 3 give every combination of the two flags among the fits that survive:
        // both for 0, neither for 1, partials alone for 2 and weights alone for 3.
        fit.usePartials = i % 2 == 0;
        fit.weightData = i % 3 == 0;
        fit.parameterCount = 1;
        fit.parameterMask = 2;
        fit.allowableError = 0.5;
        // Every fit gets the slot of its own index, except the fifth, which goes to slot 20 and so
        // falls outside the legacy menu.
        table.appendFit(fit, i == 4 ? 20 : i);
    }
    QCOMPARE(table.slotOfEntry(4), 20);

    // The fifth fit, in slot 20, is left out; the sixth's slot names its
    // record, not its place in the library.
    const LegacyGeneralFitTable legacy = LegacyGeneralFitTable::fromFitTable(table, 1);
    QCOMPARE(legacy.count, qint16(5));
    // Slot 5 holds the sixth fit, whose record moved down to index 4 when the fifth was left out.
    // Slot 4 has no fit and reads -1.
    QCOMPARE(legacy.menuSlots[5], qint16(4));
    QCOMPARE(legacy.menuSlots[4], qint16(-1));

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << legacy;
    }
    QCOMPARE(bytes.size(), 44 + 5 * LegacyGeneralFitRecord::Version2Bytes);
    // The leading big-endian length counts what follows it and not its own four bytes: 40 plus
    // five records, against 44 plus five records in total.
    QCOMPARE(qFromBigEndian<qint32>(bytes.constData()), 40 + 5 * LegacyGeneralFitRecord::Version2Bytes);

    QDataStream in(bytes);
    LegacyGeneralFitTable read;
    in >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    const GeneralFitTable back = read.toFitTable();
    QCOMPARE(back.count(), 5);
    // Indexes in the original table of the fits that were kept. For these the slot equals the
    // index, so the same array gives the expected slots: record 4 comes back in slot 5.
    const int kept[] = {0, 1, 2, 3, 5};
    for (int i = 0; i < 5; ++i) {
        const GeneralFit &original = table.entryAt(kept[i]);
        const GeneralFit &fit = back.entryAt(i);
        QCOMPARE(fit.name, original.name);
        QCOMPARE(fit.equation, original.equation);
        QCOMPARE(fit.partialText(0), QStringLiteral("x"));
        QCOMPARE(fit.usePartials, original.usePartials);
        QCOMPARE(fit.weightData, original.weightData);
        QCOMPARE(fit.allowableError, 0.5);
        QCOMPARE(back.slotOfEntry(i), kept[i]);
    }

    // An empty table still holds one default record, so that its length
    // is right; reading it back gives that record.
    QByteArray empty;
    {
        QDataStream out(&empty, QIODevice::WriteOnly);
        out << LegacyGeneralFitTable::fromFitTable(GeneralFitTable(), 1);
    }
    QCOMPARE(empty.size(), 44 + LegacyGeneralFitRecord::Version2Bytes);
    QDataStream emptyIn(empty);
    LegacyGeneralFitTable one;
    emptyIn >> one;
    QCOMPARE(one.records.size(), 1);
    QCOMPARE(one.toFitTable().entryAt(0).name, appText(839));
    // The expected value is 0.1f widened to double, about 0.1000000015, which QCOMPARE tells apart
    // from 0.1. The 0.5 used above is exact in both types.
    QCOMPARE(one.toFitTable().entryAt(0).allowableError, double(0.1f));
}

void MacroDocumentTest::roundTripWritesTheSameBytes()
{
    LibraryRig &rig = *m_rig;
    QVector<CalculatorEqn> macros;
    macros.append(namedMacro(QStringLiteral("Strings"), QStringLiteral("\"Out\"|4|sto 0|view 1"), 0));
    macros.append(namedMacro(QStringLiteral("Degrees"), QStringLiteral("5|sto 3"), 1));
    rig.list.setMacros(macros);
    rig.list.setLibraryText(QStringLiteral("HALF(x) = x/2\nDOUBLE(x) = x*2\n"));
    for (int i = 0; i < 9; ++i)
        rig.entry->setFormulaText(i, QStringLiteral("text %1\nsecond").arg(i));
    rig.entry->refreshCurrentButton();
    rig.calculator.setProgram(compileMacroSource(QStringLiteral("\"S\"|1.5|sto 7")));
    rig.calculator.setDegreeMode(false);
    rig.fits.clear();
    // 30 is the most fits a table takes on append, so the round trip covers a full one.
    for (int i = 0; i < 30; ++i) {
        GeneralFit fit(QStringLiteral("fit %1").arg(i));
        fit.equation = QStringLiteral("m1+m2*x");
        fit.weightData = i % 2;
        rig.fits.appendFit(fit);
    }
    const QString first = m_dir.filePath(QStringLiteral("first.eqn"));
    const QString second = m_dir.filePath(QStringLiteral("second.eqn"));
    QCOMPARE(writeMacroFile(first, rig.host()), 0);
    const QByteArray bytes = fileBytes(first);
    // The document opens with its version as a big-endian 16-bit number, and the writer produces
    // version 16.
    QCOMPARE(qFromBigEndian<qint16>(bytes.constData()), qint16(16));
    // The eight flag bytes: units, no text format, every part, reserved.
    QCOMPARE(bytes.mid(44, 8), QByteArray::fromHex("0300010101010100"));

    // Reading into a new rig means that everything found there came from the file and not from the
    // rig that wrote it.
    LibraryRig fresh;
    QCOMPARE(readMacroFile(first, false, fresh.host()), 0);
    QVERIFY(fresh.list.macros() == macros);
    QCOMPARE(fresh.fits.count(), 30);
    QCOMPARE(fresh.entry->formulaText(5), QStringLiteral("text 5\nsecond"));
    QVERIFY(!fresh.calculator.degrees);
    QCOMPARE(fresh.calculator.program.stringAt(0), QStringLiteral("S"));
    QCOMPARE(writeMacroFile(second, fresh.host()), 0);
    // Comparing whole files also catches losses in fields that aren't checked one by one above.
    QCOMPARE(fileBytes(second), bytes);
}

void MacroDocumentTest::failedWriteKeepsTheOldFile()
{
    LibraryRig &rig = *m_rig;
    const QString path = m_dir.filePath(QStringLiteral("kept.eqn"));
    QCOMPARE(writeMacroFile(path, rig.host()), 0);
    const QByteArray before = fileBytes(path);
    // Taken after the good write, so it includes kept.eqn and whatever earlier tests left; any
    // extra name afterwards comes from the failed write.
    const QStringList files = QDir(m_dir.path()).entryList(QDir::Files);
    // Changes the library, so that a write which wrongly went through would produce different
    // bytes.
    rig.list.setMacros(numberedMacros(QStringLiteral("Lost"), 5));
    // The hook puts the output stream into a failed state, so writeMacroFile() has to notice the
    // status and return 1.
    setMacroFileWriteFault([](QDataStream &out) { out.setStatus(QDataStream::WriteFailed); });
    QCOMPARE(writeMacroFile(path, rig.host()), 1);
    QCOMPARE(fileBytes(path), before);
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), files);
}

void MacroDocumentTest::everyCutFails_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"macro_v11.eqn", "macro_v12.eqn", "macro_v13.eqn", "macro_v14.eqn", "macro_v16.eqn"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void MacroDocumentTest::everyCutFails()
{
    QFETCH(QString, name);
    const QByteArray whole = fixtureBytes(Folder, name);
    // Guards the loop below: with a fixture that failed to load it would run no cuts and the test
    // would prove nothing.
    QVERIFY(whole.size() > 512);
    LibraryRig &rig = *m_rig;
    rig.list.setMacros(numberedMacros(QStringLiteral("Mine"), 3));
    rig.entry->setFormulaText(2, QStringLiteral("mine"));
    const QByteArray before = rig.snapshot();
    const QString path = m_dir.filePath(QStringLiteral("cut.eqn"));
    // Runs from the empty file up to one byte short of the whole; the whole file is read at the
    // end.
    for (int cut = 0; cut < whole.size(); ++cut) {
        // Every cut through the stream reader; every 61st also through the
        // file with the whole library compared.
        QBuffer buffer;
        buffer.setData(whole.left(cut));
        buffer.open(QIODevice::ReadOnly);
        MacroLibraryContents contents;
        // The stream reader returns zero on success, so the negation is true exactly when a cut
        // file was accepted.
        if (!MacroDocument::readMacroStream(&buffer, contents))
            QFAIL(qPrintable(QStringLiteral("a cut at %1 was read").arg(cut)));
        if (cut % 61 == 0 || cut == whole.size() - 1) {
            QVERIFY(writeBytes(path, whole.left(cut)));
            // 61 is odd, so its multiples alternate between even and odd: cut 0 is read as a
            // replace, 61 as an append, 122 as a replace again.
            QCOMPARE(readMacroFile(path, cut % 2 == 1, rig.host()), 1);
            QCOMPARE(rig.snapshot(), before);
        }
    }
    // The complete file must still load into the same rig, which shows that the cuts failed
    // because of the missing bytes and not for some other reason.
    QCOMPARE(readMacroFile(fixture(name), false, rig.host()), 0);
}

void MacroDocumentTest::forgedCountsFail_data()
{
    QTest::addColumn<QString>("name");
    // Rows come from the directory listing, so a further forged_*.eqn file is tested without a
    // change here.
    const QStringList names =
        QDir(QFileInfo(fixture("macro_v11.eqn")).absolutePath()).entryList({QStringLiteral("forged_*.eqn")});
    // Without this lower bound, a wrong folder or an empty listing would yield no rows to test.
    QVERIFY(names.size() >= 20);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void MacroDocumentTest::forgedCountsFail()
{
    QFETCH(QString, name);
    LibraryRig &rig = *m_rig;
    rig.list.setMacros(numberedMacros(QStringLiteral("Mine"), 2));
    const QByteArray before = rig.snapshot();
    QCOMPARE(readMacroFile(fixture(name), false, rig.host()), 1);
    QCOMPARE(rig.snapshot(), before);
    // The append runs on the same rig, and the first snapshot still applies because the replace
    // before it was just shown to change nothing.
    QCOMPARE(readMacroFile(fixture(name), true, rig.host()), 1);
    QCOMPARE(rig.snapshot(), before);
}

// The test class is declared with Q_OBJECT in a .cpp file, so its moc output has to be included
// below for the slots to be found and the file to link.
ZP_CORE_TEST_MAIN(MacroDocumentTest)
#include "tst_MacroDocument.moc"
