/*
 * Checks the in-memory fit and its library, above all how entries and slots stay matched while
 * fits are added, moved and looked up. Most cases are short scripts: run carries one out on a new
 * table and answers the last step's result, and state then lists the table from both sides,
 * entries with their slots and slots with their entries. The remaining tests cover a single fit's
 * defaults, copying, and the spare entry an empty library answers with.
 */
#include "fit/GeneralFitTable.h"
#include "support/CoreTestMain.h"

#include <QtTest>

// The general fit definition and the library's operations: entries, slots
// and the lookups the menus, plots and fits use.
class GeneralFitTableTest : public QObject
{
    Q_OBJECT

private slots:
    void fitDefaultsAndPartials();
    void copiesCarryTheRunTimeFields();
    void operations_data();
    void operations();
    void emptyLibraryAnswersADefaultEntry();
};

namespace {

// Runs a script of operations separated by "; " on table and answers the
// last operation's answer as text (empty for those that answer nothing):
//   default | clear | fill N | append NAME[/SLOT] | assign ENTRY/SLOT |
//   slotOfEntry I | slotOfName [NAME] | slotValue S | isSlotUsed S |
//   isValidEntry I | entryOfSlot S | entryAt I
QString run(GeneralFitTable &table, const QString &script)
{
    QString answer;
    for (const QString &step : script.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const QString op = step.section(QLatin1Char(' '), 0, 0);
        // Takes everything after the first space, later spaces included, so "slotOfName Hill "
        // looks for a name with a trailing space.
        const QString arg = step.section(QLatin1Char(' '), 1);
        const QString first = arg.section(QLatin1Char('/'), 0, 0);
        // A step without a slash passes -1, which the table takes as no wish for a certain slot.
        // Other negative numbers are passed on as they are and mean slot 0.
        const int second = arg.contains(QLatin1Char('/')) ? arg.section(QLatin1Char('/'), 1).toInt() : -1;
        // Cleared at every step, so an answer from an earlier step cannot pass for the last one's.
        answer.clear();
        if (op == QLatin1String("default")) {
            table.setDefault();
        } else if (op == QLatin1String("clear")) {
            table.clear();
        } else if (op == QLatin1String("fill")) {
            // No slot is given, so each fit takes the first free one. On a new table fit i lands
            // in slot i, which filled relies on.
            for (int i = 0; i < first.toInt(); ++i)
                table.appendFit(GeneralFit(QStringLiteral("f%1").arg(i)));
        } else if (op == QLatin1String("append")) {
            answer = QString::number(table.appendFit(GeneralFit(first), second));
        } else if (op == QLatin1String("assign")) {
            table.assignSlot(first.toInt(), second);
        } else if (op == QLatin1String("slotOfEntry")) {
            answer = QString::number(table.slotOfEntry(first.toInt()));
        } else if (op == QLatin1String("slotOfName")) {
            answer = QString::number(table.slotOfName(first));
        } else if (op == QLatin1String("slotValue")) {
            answer = QString::number(table.slotValue(first.toInt()));
        } else if (op == QLatin1String("isSlotUsed")) {
            answer = table.isSlotUsed(first.toInt()) ? QStringLiteral("true") : QStringLiteral("false");
        } else if (op == QLatin1String("isValidEntry")) {
            answer = table.isValidEntry(first.toInt()) ? QStringLiteral("true") : QStringLiteral("false");
        } else if (op == QLatin1String("entryOfSlot")) {
            answer = QLatin1Char('"') + table.entryOfSlot(first.toInt()).name + QLatin1Char('"');
        } else if (op == QLatin1String("entryAt")) {
            answer = QLatin1Char('"') + table.entryAt(first.toInt()).name + QLatin1Char('"');
        } else {
            // Stops the whole run, so a misspelt step cannot pass as one that does nothing.
            qFatal("unknown step %s", qPrintable(step));
        }
    }
    return answer;
}

// "name@slot,..." of the entries in order, "/", then "slot=entry,..." of
// every slot that is not free.
QString state(const GeneralFitTable &table)
{
    // The entries are listed through slotOfEntry and the slots through slotValues. The two halves
    // come from different calls, so a mismatch between them shows up: "a@5,b@0/0=1,5=0" has a as
    // entry 0 in slot 5 and b as entry 1 in slot 0.
    QStringList entries;
    for (int i = 0; i < table.count(); ++i)
        entries << table.entryAt(i).name + QLatin1Char('@') + QString::number(table.slotOfEntry(i));
    QStringList slotList;
    for (int s = 0; s < table.slotValues().size(); ++s) {
        if (table.slotValues().at(s) != -1)
            slotList << QStringLiteral("%1=%2").arg(s).arg(table.slotValues().at(s));
    }
    return entries.join(QLatin1Char(',')) + QLatin1Char('/') + slotList.join(QLatin1Char(','));
}

// The state of "fill n": fi in slot i.
QString filled(int n)
{
    QStringList entries;
    QStringList slotList;
    for (int i = 0; i < n; ++i) {
        // Both places in the pattern take the same number, so n = 2 gives "f0@0,f1@1/0=0,1=1".
        entries << QStringLiteral("f%1@%1").arg(i);
        slotList << QStringLiteral("%1=%1").arg(i);
    }
    return entries.join(QLatin1Char(',')) + QLatin1Char('/') + slotList.join(QLatin1Char(','));
}

} // namespace

void GeneralFitTableTest::fitDefaultsAndPartials()
{
    GeneralFit fit(QStringLiteral("Hill"));
    QCOMPARE(fit.name, QStringLiteral("Hill"));
    QVERIFY(!fit.usePartials);
    QVERIFY(!fit.weightData);
    QCOMPARE(fit.allowableError, 0.1);
    QVERIFY(fit.equation.isEmpty());
    QCOMPARE(fit.partials.size(), 9);
    QCOMPARE(fit.parameterCount, 0);
    QCOMPARE(fit.parameterMask, 0u);
    QVERIFY(fit.parameterLabels.isEmpty());

    fit.setPartial(0, QStringLiteral("1"));
    fit.setPartial(8, QStringLiteral("M0^2"));
    // Valid places are 0 to 8. Writes outside them are ignored and do not lengthen the list, and
    // reads outside them give an empty text.
    fit.setPartial(9, QStringLiteral("outside"));
    fit.setPartial(-1, QStringLiteral("outside"));
    QCOMPARE(fit.partials.size(), 9);
    QCOMPARE(fit.partialText(0), QStringLiteral("1"));
    QCOMPARE(fit.partialText(8), QStringLiteral("M0^2"));
    QVERIFY(fit.partialText(9).isEmpty());
    QVERIFY(fit.partialText(-1).isEmpty());
    fit.clearPartials();
    // Clearing empties the texts but keeps nine places, so setPartial still works afterwards.
    QCOMPARE(fit.partials, QVector<QString>(9));

    // The labels are empty until this call, which fills in all nine whatever the parameter count
    // is.
    fit.resetParameterLabels();
    QCOMPARE(fit.parameterLabels.size(), 9);
    QCOMPARE(fit.parameterLabels.first(), QStringLiteral("m1"));
    QCOMPARE(fit.parameterLabels.last(), QStringLiteral("m9"));
}

void GeneralFitTableTest::copiesCarryTheRunTimeFields()
{
    GeneralFit fit(QStringLiteral("compiled"));
    // Equation compile results are not part of the stored record, but a copy in memory has to
    // carry them.
    fit.parameterCount = 3;
    fit.parameterMask = 0x0E;
    fit.resetParameterLabels();
    GeneralFitTable table;
    table.appendFit(fit);
    const GeneralFitTable copy = table;
    QCOMPARE(copy.entryAt(0).parameterCount, 3);
    QCOMPARE(copy.entryAt(0).parameterMask, 0x0Eu);
    QCOMPARE(copy.entryAt(0).parameterLabels.size(), 9);
    GeneralFitTable assigned;
    // The target already holds a fit, so the assignment must replace its content rather than add
    // to it.
    assigned.setDefault();
    assigned = table;
    QCOMPARE(assigned, table);
    // The copy is its own.
    assigned.entry(0).equation = QStringLiteral("m1");
    // Changing the assigned table must not reach back into the one it came from.
    QVERIFY(table.entryAt(0).equation.isEmpty());
}

void GeneralFitTableTest::operations_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expectedState");
    QTest::addColumn<QString>("expectedAnswer");

    QTest::newRow("a new table") << "" << "/" << "";
    QTest::newRow("a new table's slot 0 is free") << "isSlotUsed 0" << "/" << "false";
    QTest::newRow("the default library") << "default" << "fit 1@0/0=0" << "";
    // Thirty entries shrink to one, so setDefault has to clear the slots as well as the entries.
    QTest::newRow("the default replaces a full library") << "fill 30; default" << "fit 1@0/0=0" << "";
    QTest::newRow("clear") << "fill 5; clear" << "/" << "";
    QTest::newRow("30 entries") << "fill 30" << filled(30) << "";
    // A full table refuses the fit with -1 and stays exactly as it was.
    QTest::newRow("the 31st append") << "fill 30; append x" << filled(30) << "-1";
    // The answer is the entry's index, 1, and not its slot. Slot 5 is taken, so b goes to the
    // first free one, 0.
    QTest::newRow("slot 5 twice") << "append a/5; append b/5" << "a@5,b@0/0=1,5=0" << "1";
    // Slot numbers outside 0 to 29 are moved to the nearer end before use, and the same holds for
    // assign below.
    QTest::newRow("slot 40 is slot 29") << "append a/40" << "a@29/29=0" << "0";
    QTest::newRow("slot -7 is slot 0") << "append a/-7" << "a@0/0=0" << "0";

    // assignSlot's three cases, and an entry moving keeps one slot.
    QTest::newRow("assign: a free slot") << "append a/3; assign 0/7" << "a@7/7=0" << "";
    // The old slot is given up in the move: 5 is free afterwards. Only -1 has a meaning of its
    // own; -7 counts as slot 0.
    QTest::newRow("assign: -7 to slot 0") << "append a/5; assign 0/-7" << "a@0/0=0" << "";
    QTest::newRow("assign: 40 to slot 29") << "append a; assign 0/40" << "a@29/29=0" << "";
    QTest::newRow("assign: its own slot") << "append a/3; assign 0/3" << "a@3/3=0" << "";
    QTest::newRow("assign: a taken slot leaves a held one")
        << "append a/3; append b/4; assign 1/3" << "a@3,b@4/3=0,4=1" << "";
    // An entry that already has a slot stays there, while one without a slot would get the first
    // free one.
    QTest::newRow("assign: -1 keeps a held slot") << "append a/3; assign 0/-1" << "a@3/3=0" << "";
    // Slot 5 belongs to f5, and f0 keeps slot 0; the two are not swapped.
    QTest::newRow("assign: none free") << "fill 30; assign 0/5" << filled(30) << "";
    // An entry index is not moved into range as a slot number is: steps for entries 1 and -1
    // change nothing.
    QTest::newRow("assign: no such entry") << "append a; assign 1/5; assign -1/5" << "a@0/0=0" << "";

    QTest::newRow("slotOfEntry outside") << "append a/4; slotOfEntry 1" << "a@4/4=0" << "-1";
    QTest::newRow("slotOfEntry -1") << "append a/4; slotOfEntry -1" << "a@4/4=0" << "-1";
    QTest::newRow("slotOfName") << "append Hill/4; slotOfName Hill" << "Hill@4/4=0" << "4";
    // Names must match exactly, letter case and trailing spaces included.
    QTest::newRow("slotOfName in another case") << "append Hill/4; slotOfName hill" << "Hill@4/4=0" << "-1";
    QTest::newRow("slotOfName of a longer name") << "append Hill/4; slotOfName Hill " << "Hill@4/4=0" << "-1";
    QTest::newRow("slotOfName, the first of two") << "append a/2; append a/6; slotOfName a"
                                                  << "a@2,a@6/2=0,6=1" << "2";
    QTest::newRow("slotOfName empty") << "append a; slotOfName" << "a@0/0=0" << "-1";
    QTest::newRow("slotValue 40 is slot 29") << "fill 30; slotValue 40" << filled(30) << "29";
    // The number is taken as slot 0, which is free, hence -1. The entry in slot 4 plays no part.
    QTest::newRow("slotValue -3 is slot 0") << "append a/4; slotValue -3" << "a@4/4=0" << "-1";
    // Unlike slotValue, this does not move the number into range: slot 29 is used, yet 30 answers
    // false.
    QTest::newRow("isSlotUsed 30") << "fill 30; isSlotUsed 30" << filled(30) << "false";
    QTest::newRow("isSlotUsed -1") << "fill 30; isSlotUsed -1" << filled(30) << "false";
    QTest::newRow("isSlotUsed 29") << "fill 30; isSlotUsed 29" << filled(30) << "true";
    QTest::newRow("isValidEntry") << "fill 3; isValidEntry 2" << filled(3) << "true";
    QTest::newRow("isValidEntry past the end") << "fill 3; isValidEntry 3" << filled(3) << "false";
    QTest::newRow("entryOfSlot") << "append a/4; append b/9; entryOfSlot 9" << "a@4,b@9/4=0,9=1" << "\"b\"";
    // A free slot does not answer with nothing but with the first entry, so a caller that must
    // tell the two apart has to ask isSlotUsed first.
    QTest::newRow("entryOfSlot of a free slot is entry 0")
        << "append a/4; append b/9; entryOfSlot 5" << "a@4,b@9/4=0,9=1" << "\"a\"";
    QTest::newRow("entryOfSlot 99 is slot 29") << "fill 30; entryOfSlot 99" << filled(30) << "\"f29\"";
    // Three entries end at index 2, so 7 gives f2: the limit is the number of entries, not the 30
    // slots.
    QTest::newRow("entryAt clamps") << "fill 3; entryAt 7" << filled(3) << "\"f2\"";
    QTest::newRow("entryAt -2 is entry 0") << "fill 3; entryAt -2" << filled(3) << "\"f0\"";
}

void GeneralFitTableTest::operations()
{
    QFETCH(QString, script);
    QFETCH(QString, expectedState);
    QFETCH(QString, expectedAnswer);

    GeneralFitTable table;
    // The script has to run before state is taken, as it is what changes the table.
    QCOMPARE(run(table, script), expectedAnswer);
    QCOMPARE(state(table), expectedState);
    // The slot list keeps its full length whatever was done, even after clear.
    QCOMPARE(table.slotValues().size(), 30);
}

void GeneralFitTableTest::emptyLibraryAnswersADefaultEntry()
{
    GeneralFitTable table;
    QVERIFY(table.entryAt(0).name.isNull());
    // The spare entry is a complete fit with its nine partial texts, so callers can use it without
    // checking for an empty library.
    QCOMPARE(table.entryOfSlot(3).partials.size(), 9);
    // A write through the spare entry goes nowhere, and the next caller gets
    // a clean one.
    table.entry(0).name = QStringLiteral("lost");
    table.entryOfSlot(4).equation = QStringLiteral("m1");
    // Writing through the reference must not create an entry.
    QVERIFY(table.isEmpty());
    QVERIFY(table.entry(2).name.isNull());
    QVERIFY(table.entryOfSlot(2).equation.isNull());
    // Leftovers in the spare entry must not make two empty tables differ.
    QCOMPARE(table, GeneralFitTable());
}

ZP_CORE_TEST_MAIN(GeneralFitTableTest)
#include "tst_GeneralFitTable.moc"
