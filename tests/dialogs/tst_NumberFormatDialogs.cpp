// Number Format and Numeric Format, driven through their object names: what
// each opens with, what the user's steps leave in the caller's record on OK,
// and that Cancel leaves the record alone.
#include "dialogs/NumberFormatDate.h"
#include "dialogs/NumberFormatDouble.h"
#include "plot/LabelFormat.h"
#include "plotwindow/pickers/NotationCombo.h"
#include "support/CoreTestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>

#include <functional>

namespace {

// The lookup goes through all descendants and matches name and type together: a widget of another
// class under the same name counts as missing. Subclasses of T are found too. Callers use the
// pointer unchecked, so the warning is what tells which name did not match.
template <class T = QComboBox>
T *field(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no %s", name);
    return w;
}

// Reads the flag from the item itself, which works because a QComboBox holds its rows in a
// QStandardItemModel unless it is given another model. A row that does not exist also answers
// false.
bool rowEnabled(QComboBox *combo, int row)
{
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    return model && model->item(row) && model->item(row)->isEnabled();
}

// Texts in row order, so one comparison covers the wording, the order and the number of entries.
QStringList items(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Picks an entry as the user does, so that the combo's slot runs.
void pick(QWidget *dialog, const char *name, int entry)
{
    // setCurrentIndex() signals a change only when the index differs, so picking the entry already
    // shown runs no slot.
    field(dialog, name)->setCurrentIndex(entry);
}

// Sends real key events because QLineEdit emits textEdited() for typing but not for setText(). An
// empty text sends only the Delete key, which is how the tests clear an edit.
void typeInto(QWidget *dialog, const char *name, const QString &text)
{
    if (!dialog->isVisible())
        dialog->show();
    QLineEdit *edit = field<QLineEdit>(dialog, name);
    // Focus and selection come before the Delete key, so that one key press clears the whole old
    // text; the dialog is shown above because a hidden window cannot hold focus.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The notation codes are not the combo's order: 0 is Scientific, 1 Fixed, 2 General and 3
// Engineering, while the combo lists General, Fixed, Scientific, Engineering. So entry 0 stands
// for code 2, and entry 2 for code 0.
LabelFormat numbers(int notation, int digits, int optionsB = 0)
{
    LabelFormat f;
    f.notation = qint16(notation);
    f.digits = qint16(digits);
    f.optionsB = qint16(optionsB);
    return f;
}

// Here digits is a precision code that says how much of the date is shown, not a number of
// decimals: with date format 0, code 2 shows the month and code 3 month and day.
LabelFormat dates(int dateFormat, int digits)
{
    LabelFormat f;
    f.dateFormat = qint16(dateFormat);
    f.digits = qint16(digits);
    return f;
}

using Steps = std::function<void(QDialog *)>;

} // namespace

// Lets the type travel through the QVariant-based test columns. The macro has to stand at global
// scope, after the type is complete and before the first addColumn() or QFETCH that uses it.
Q_DECLARE_METATYPE(LabelFormat)
Q_DECLARE_METATYPE(Steps)

class NumberFormatDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void numberSteps_data();
    void numberSteps();
    void generalAndEngineeringShowADigit();
    void prefixBoxFollowsItsText();
    void dateSteps_data();
    void dateSteps();
    void timeMode();
    void cancelLeavesTheRecord();
};

void NumberFormatDialogsTest::numberSteps_data()
{
    QTest::addColumn<LabelFormat>("opening");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("exponentEntry");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<LabelFormat>("stored");

    // Typed as Steps rather than auto, since the row's << operator takes the column type from its
    // argument and a bare lambda would not match. It is a callable that does nothing, because
    // numberSteps() calls it unconditionally.
    const Steps none = [](QDialog *) {};
    LabelFormat engineering = numbers(3, 0);
    // Without a single step by the user, OK still stores the 1 that was shown in place of the 0.
    LabelFormat engineeringOut = numbers(3, 1);
    QTest::newRow("Engineering with 0 digits shows 1") << engineering << "Engineering" << "1" << 0 << none
                                                       << engineeringOut;
    // Fixed allows 0 digits again, so after the switch entry 0 can be picked and is stored as 0,
    // not raised to 1.
    QTest::newRow("Engineering 0 digits, then Fixed with 0")
        << engineering << "Engineering" << "1" << 0 << Steps([](QDialog *d) {
               pick(d, "formatCombo", 1);
               pick(d, "digitsCombo", 0);
           })
        << numbers(1, 0);
    // An unknown notation is replaced on OK by the code of the entry shown: 7 opens on General,
    // whose code is 2.
    QTest::newRow("notation 7 opens as General and stores 2") << numbers(7, 4) << "General" << "4" << 0 << none
                                                              << numbers(2, 4);
    QTest::newRow("Scientific keeps 0 decimals") << numbers(0, 0) << "Scientific" << "0" << 0 << none << numbers(0, 0);
    // The digits list ends at 16, so 40 selects the last entry and OK writes 16 back.
    QTest::newRow("digits above 16 clamp") << numbers(1, 40) << "Fixed" << "16" << 0 << none << numbers(1, 16);
    // The first style bit set chooses the entry; OK leaves only its bit among
    // the style bits and keeps the prefix, suffix and short-year bits.
    QTest::newRow("bits 0x20 and 0x40") << numbers(2, 3, 0x20 | 0x40 | 0x4) << "General" << "3" << 2 << none
                                        << numbers(2, 3, 0x20 | 0x4);
    // Bit 0x80 stands for entry 4; entry 0 has no bit of its own, so picking it leaves optionsB at
    // 0.
    QTest::newRow("upper-case letter") << numbers(0, 2, 0x80) << "Scientific" << "2" << 4
                                       << Steps([](QDialog *d) { pick(d, "notationCombo", 0); })
                                       << numbers(0, 2, 0);
    // Entry 1 of the notation combo stands for bit 0x10. The two check boxes go through the
    // record's own setters, so this row does not depend on which bits they use.
    LabelFormat flagsOut = numbers(2, 3, 0x10);
    flagsOut.setShowThousands(true);
    flagsOut.setShowTrailingZeros(true);
    QTest::newRow("style and check boxes") << numbers(2, 3) << "General" << "3" << 0 << Steps([](QDialog *d) {
        pick(d, "notationCombo", 1);
        field<QCheckBox>(d, "thousandsCheckBox")->setChecked(true);
        field<QCheckBox>(d, "trailingZerosCheckBox")->setChecked(true);
    }) << flagsOut;
}

void NumberFormatDialogsTest::numberSteps()
{
    QFETCH(LabelFormat, opening);
    QFETCH(QString, format);
    QFETCH(QString, digits);
    QFETCH(int, exponentEntry);
    QFETCH(Steps, steps);
    QFETCH(LabelFormat, stored);
    // The dialog works on a pointer to this copy, so the fetched opening value stays unchanged for
    // the comparison below.
    LabelFormat record = opening;
    NumberFormatDouble dialog(&record);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Number Format"));
    QCOMPARE(items(field(&dialog, "formatCombo")),
             QStringList({"General", "Fixed", "Scientific", "Engineering"}));
    QCOMPARE(field(&dialog, "digitsCombo")->count(), 17);
    QCOMPARE(field<NotationCombo>(&dialog, "notationCombo")->count(), 5);
    QCOMPARE(field(&dialog, "formatCombo")->currentText(), format);
    QCOMPARE(field(&dialog, "digitsCombo")->currentText(), digits);
    QCOMPARE(field<NotationCombo>(&dialog, "notationCombo")->currentIndex(), exponentEntry);
    // Opening must not write, even where the display already differs: a record with 40 digits
    // shows 16 but still holds 40 until OK.
    QVERIFY(record == opening);
    steps(&dialog);
    dialog.accept();
    QCOMPARE(record.notation, stored.notation);
    QCOMPARE(record.digits, stored.digits);
    // Compared as hexadecimal text so that a failure prints the flag words in a form where single
    // bits can be read.
    QCOMPARE(QString::number(record.optionsA, 16), QString::number(stored.optionsA, 16));
    QCOMPARE(QString::number(record.optionsB, 16), QString::number(stored.optionsB, 16));
}

// Entry 0 of the digits combo is disabled for General and Engineering and enabled for Fixed, and
// the label changes between Digits and Decimals along with it.
void NumberFormatDialogsTest::generalAndEngineeringShowADigit()
{
    LabelFormat record = numbers(3, 0);
    NumberFormatDouble dialog(&record);
    QComboBox *digits = field(&dialog, "digitsCombo");
    QLabel *label = field<QLabel>(&dialog, "digitsLabel");
    QCOMPARE(label->text(), QStringLiteral("Digits:"));
    QVERIFY(!rowEnabled(digits, 0));
    pick(&dialog, "formatCombo", 1);
    QCOMPARE(label->text(), QStringLiteral("Decimals:"));
    QVERIFY(rowEnabled(digits, 0));
    pick(&dialog, "digitsCombo", 0);
    // With 0 selected under Fixed, going back to General disables the very entry that is current,
    // so the selection has to move on to 1.
    pick(&dialog, "formatCombo", 0);
    QCOMPARE(label->text(), QStringLiteral("Digits:"));
    QCOMPARE(digits->currentText(), QStringLiteral("1"));
    QVERIFY(!rowEnabled(digits, 0));
}

// Typing drives the check box both ways: a first character checks it, and emptying the edit
// unchecks it. The box can still be cleared by hand without losing the text.
void NumberFormatDialogsTest::prefixBoxFollowsItsText()
{
    LabelFormat record = numbers(2, 4);
    record.suffix = QStringLiteral(" m");
    record.setShowSuffix(true);
    NumberFormatDouble dialog(&record);
    QCheckBox *prefix = field<QCheckBox>(&dialog, "prefixCheckBox");
    QCheckBox *suffix = field<QCheckBox>(&dialog, "suffixCheckBox");
    QVERIFY(!prefix->isChecked());
    QVERIFY(suffix->isChecked());
    QCOMPARE(field<QLineEdit>(&dialog, "suffixEdit")->text(), QStringLiteral(" m"));
    typeInto(&dialog, "prefixEdit", QStringLiteral("$"));
    QVERIFY(prefix->isChecked());
    typeInto(&dialog, "suffixEdit", QString());
    QVERIFY(!suffix->isChecked());
    typeInto(&dialog, "prefixEdit", QString());
    QVERIFY(!prefix->isChecked());
    // The text goes back even with its box unchecked.
    typeInto(&dialog, "prefixEdit", QStringLiteral("ab"));
    // Typing "ab" has just checked the box, so it must be cleared after the typing; the other way
    // round the typing would check it again.
    prefix->setChecked(false);
    dialog.accept();
    QCOMPARE(record.prefix, QStringLiteral("ab"));
    QVERIFY(!record.showPrefix());
    QCOMPARE(record.suffix, QString());
    QVERIFY(!record.showSuffix());
}

void NumberFormatDialogsTest::dateSteps_data()
{
    QTest::addColumn<LabelFormat>("opening");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("precisionAfter");
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<int>("digits");

    const Steps none = [](QDialog *) {};
    // y/m/d with the time precision: the whole date is shown, the code kept.
    QTest::newRow("y/m/d with 6") << dates(8, 6) << "y/month/d" << none << "y/month/d" << 8 << 6;
    // Format 11 adds the time, so the same code 6 that showed the whole date now shows date and
    // time.
    QTest::newRow("y/m/d -> y/m/d H:M:S") << dates(8, 6) << "y/month/d"
                                          << Steps([](QDialog *d) { pick(d, "formatCombo", 11); })
                                          << "y/month/d H:M:S" << 11 << 6;
    // Format 3 has no time part, so code 6 has nothing to stand for there and drops to 5, the
    // whole date.
    QTest::newRow("y/m/d -> y/m/d H:M:S -> d-m-y") << dates(8, 6) << "y/month/d" << Steps([](QDialog *d) {
        pick(d, "formatCombo", 11);
        pick(d, "formatCombo", 3);
    }) << "d/month/y" << 3 << 5;
    QTest::newRow("digits 2 on month/day/y") << dates(0, 2) << "month" << none << "month" << 0 << 2;
    // The combo's entries are not the codes: on this format code 2 is entry 0, so entry 1 stores
    // 3.
    QTest::newRow("digits 2, the second entry picked") << dates(0, 2) << "month"
                                                       << Steps([](QDialog *d) { pick(d, "digitsCombo", 1); })
                                                       << "month/day" << 0 << 3;
    // The shown precision stays day/month across the format change, but its code goes from 4 to 3.
    QTest::newRow("digits 4 on d-month-y") << dates(2, 4) << "day/month"
                                           << Steps([](QDialog *d) { pick(d, "formatCombo", 6); })
                                           << "day/month" << 6 << 3;
    // Code 1 shows the first entry of either format, and the format change leaves it at 1 although
    // the text goes from year to month.
    QTest::newRow("first entry keeps a low code") << dates(12, 1) << "year"
                                                  << Steps([](QDialog *d) { pick(d, "formatCombo", 4); })
                                                  << "month" << 4 << 1;
    QTest::newRow("short year") << dates(1, 5) << "month/d/y"
                                << Steps([](QDialog *d) { field<QCheckBox>(d, "shortYearCheckBox")->setChecked(true); })
                                << "month/d/y" << 1 << 5;
}

void NumberFormatDialogsTest::dateSteps()
{
    QFETCH(LabelFormat, opening);
    QFETCH(QString, precision);
    QFETCH(Steps, steps);
    QFETCH(QString, precisionAfter);
    QFETCH(int, dateFormat);
    QFETCH(int, digits);
    LabelFormat record = opening;
    NumberFormatDate dialog(&record);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Numeric Format"));
    QVERIFY(!dialog.isTimeMode());
    QCOMPARE(field(&dialog, "formatCombo")->count(), 14);
    QCOMPARE(field<QLabel>(&dialog, "digitslabel")->text(), QStringLiteral("Precision:"));
    QCOMPARE(field(&dialog, "digitsCombo")->currentText(), precision);
    // The working copy holds the code as opened, even where several codes show the same text.
    QCOMPARE(dialog.workingCopy().digits, opening.digits);
    steps(&dialog);
    QCOMPARE(field(&dialog, "digitsCombo")->currentText(), precisionAfter);
    dialog.accept();
    QCOMPARE(int(record.dateFormat), dateFormat);
    QCOMPARE(int(record.digits), digits);
    // No column holds the short-year flag; the record is compared with the box, which can still be
    // read after accept().
    QCOMPARE(record.shortYear(), field<QCheckBox>(&dialog, "shortYearCheckBox")->isChecked());
}

void NumberFormatDialogsTest::timeMode()
{
    LabelFormat record;
    record.setUsesTimeCode(true);
    record.setShortYear(true);
    record.timeFormat = 2;
    record.digits = 3;
    record.dateFormat = 9;
    NumberFormatDate dialog(&record);
    // Shown first because a child of a dialog that was never shown reports isHidden() too;
    // afterwards only a box hidden on purpose does.
    dialog.show();
    QVERIFY(dialog.isTimeMode());
    QVERIFY(field<QCheckBox>(&dialog, "shortYearCheckBox")->isHidden());
    QCOMPARE(field<QLabel>(&dialog, "digitslabel")->text(), QStringLiteral("Decimals:"));
    QComboBox *formats = field(&dialog, "formatCombo");
    QCOMPARE(items(formats), QStringList({"D:H:M:S.S", "H:M:S.S", "M:S.S", "S.S", "D", "D:H", "D:H:M", "H", "H:M",
                                          "M"}));
    // Time formats are stored as the row number, so code 2 is M:S.S and row 8, picked below, is
    // H:M.
    QCOMPARE(formats->currentIndex(), 2);
    QComboBox *decimals = field(&dialog, "digitsCombo");
    QCOMPARE(decimals->count(), 17);
    QCOMPARE(decimals->currentText(), QStringLiteral("3"));
    pick(&dialog, "formatCombo", 8);
    pick(&dialog, "digitsCombo", 16);
    dialog.accept();
    QCOMPARE(int(record.timeFormat), 8);
    QCOMPARE(int(record.digits), 16);
    // The date format and the short-year flag have no part in time mode and must come through OK
    // unchanged.
    QCOMPARE(int(record.dateFormat), 9);
    QVERIFY(record.shortYear());
    QVERIFY(record.usesTimeCode());
}

void NumberFormatDialogsTest::cancelLeavesTheRecord()
{
    // This record would change on OK even without a step, as Engineering raises 0 digits to 1, so
    // the test also catches such a correction leaking out on Cancel.
    LabelFormat number = numbers(3, 0, 0x40);
    const LabelFormat numberBefore = number;
    {
        // The inner scope destroys the dialog before the comparison, so a write from its
        // destructor would show up as well.
        NumberFormatDouble dialog(&number);
        pick(&dialog, "formatCombo", 1);
        typeInto(&dialog, "prefixEdit", QStringLiteral("x"));
        dialog.reject();
    }
    QVERIFY(number == numberBefore);
    LabelFormat date = dates(8, 6);
    const LabelFormat dateBefore = date;
    {
        NumberFormatDate dialog(&date);
        pick(&dialog, "formatCombo", 3);
        dialog.reject();
    }
    QVERIFY(date == dateBefore);
}

// The macro supplies the program's entry point; the moc file is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
ZP_CORE_TEST_MAIN(NumberFormatDialogsTest)
#include "tst_NumberFormatDialogs.moc"
