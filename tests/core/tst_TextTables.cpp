/*
 * Checks four tables of numbered texts: which numbers exist, what the texts are, and when they are
 * translated. Tables builds all four and picks one by name, so the data rows can name the table
 * they look into. A null string stands for a number without an entry, and the tests keep it apart
 * from an entry whose text is empty. The translation tests install a RecordingTranslator through
 * TranslatorGuard before or after a table is built, which shows that the texts are translated
 * while the table is constructed and stay fixed from then on.
 */
#include "core/ErrorStrings.h"
#include "core/FileTypes.h"
#include "core/MiscStrings.h"
#include "core/MenuStrings.h"

#include <QSet>
#include <QTranslator>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// Looks a number up in a table named by its class name, so that one data
// table can drive checks across all four tables.
struct Tables
{
    // All four tables are built with this object, so a translator has to be installed before it is
    // made to have any effect on the texts.
    ErrorStrings errors;
    MiscStrings misc;
    MenuStrings menus;
    FileTypes fileTypes;

    QString text(const QString &table, int number) const
    {
        if (table == QLatin1String("ErrorStrings"))
            return errors.text(number);
        if (table == QLatin1String("MiscStrings"))
            return misc.text(number);
        if (table == QLatin1String("MenuStrings"))
            return menus.text(number);
        if (table == QLatin1String("FileTypes"))
            return fileTypes.text(number);
        // A misspelt table name in a data row ends the run here. qFatal does not come back, so the
        // return below is never reached.
        qFatal("unknown table");
        return QString();
    }
    // Any name other than the first three is taken as FileTypes; only text() stops on an unknown
    // one.
    int count(const QString &table) const
    {
        if (table == QLatin1String("ErrorStrings"))
            return errors.count();
        if (table == QLatin1String("MiscStrings"))
            return misc.count();
        if (table == QLatin1String("MenuStrings"))
            return menus.count();
        return fileTypes.count();
    }
};

// Both ends are included, so range(0, 31) holds 32 numbers. If last is below first, the set is
// empty.
QSet<int> range(int first, int last)
{
    QSet<int> s;
    for (int n = first; n <= last; ++n)
        s.insert(n);
    return s;
}

// Answers every lookup with "context|source", except one pair that gets a
// fixed marker, and records how it was asked.
class RecordingTranslator : public QTranslator
{
public:
    // The base class reports itself empty as long as no translation is loaded, and
    // installTranslator asks for this.
    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        // A context seen for the first time starts at 0, so the size of the hash tells how many
        // contexts were asked for.
        ++calls[QString::fromLatin1(context)];
        // A plain lookup passes no disambiguation and leaves n at -1. A disambiguation is part of
        // the key under which a translation is found, so one that slipped in would make existing
        // translations miss.
        if (disambiguation != nullptr || n != -1)
            ++oddCalls;
        // The marker has nothing in common with the source text, so finding it in the table proves
        // that the translator's answer was stored.
        if (qstrcmp(context, "MiscStrings") == 0 && qstrcmp(sourceText, "Plot %1") == 0)
            return QStringLiteral("<translated plot name>");
        // The source is decoded as UTF-8 because some texts hold curly quotes and other characters
        // outside ASCII.
        return QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(sourceText);
    }

    // The counters are mutable because translate() is const in the base class.
    mutable QHash<QString, int> calls;
    mutable int oddCalls = 0;
};

// Keeps a translator installed for the length of a scope, so that it is removed even when a failed
// check leaves the test early. It does not own the translator, which has to be declared before the
// guard in order to outlive it.
struct TranslatorGuard
{
    explicit TranslatorGuard(QTranslator *t) : translator(t)
    {
        QCoreApplication::installTranslator(translator);
    }
    ~TranslatorGuard() { QCoreApplication::removeTranslator(translator); }
    QTranslator *translator;
};

} // namespace

class TextTablesTest : public QObject
{
    Q_OBJECT
private slots:
    void numbersWithText_data();
    void numbersWithText();
    void absentNumbers_data();
    void absentNumbers();
    void emptyTextIsPresent();
    void copiedDayTexts();
    void exactTexts_data();
    void exactTexts();
    void fileTypeExtensions();
    void fileKindOfExtension_data();
    void fileKindOfExtension();
    void translatedOnceUnderClassName();
    void laterTranslatorChangesNothing();
};

void TextTablesTest::numbersWithText_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("count");
    QTest::addColumn<QSet<int>>("numbers");

    // The numbers 0 to 156 are 157 entries; without 150 and with 170 to 172 that makes 159.
    QSet<int> errors = range(0, 156);
    errors.remove(150);
    errors.insert(170);
    errors.insert(171);
    errors.insert(172);
    // The runs hold 868, 4 and 4 numbers, 876 together. Taking out 675 and adding 901 leaves the
    // count at 876.
    QSet<int> misc = range(0, 867) + range(886, 889) + range(891, 894);
    misc.remove(675);
    misc.insert(901);
    QTest::newRow("ErrorStrings") << "ErrorStrings" << 159 << errors;
    QTest::newRow("MiscStrings") << "MiscStrings" << 876 << misc;
    // This table and the next have no gaps, so the count is one more than the highest number.
    QTest::newRow("MenuStrings") << "MenuStrings" << 520 << range(0, 519);
    QTest::newRow("FileTypes") << "FileTypes" << 32 << range(0, 31);
}

// Exactly the listed numbers have an entry: every other number in and
// around the table reads as a null text.
void TextTablesTest::numbersWithText()
{
    QFETCH(QString, table);
    QFETCH(int, count);
    QFETCH(QSet<int>, numbers);

    const Tables t;
    QCOMPARE(t.count(table), count);
    // Checks the row itself: a slip in the ranges above would otherwise look like a fault in the
    // table.
    QCOMPARE(numbers.size(), count);
    // The window reaches beyond both ends of each table, so gaps, negative numbers and numbers
    // past the end are all asked for. For ErrorStrings that is 1006 lookups, 847 of them for
    // absent numbers.
    for (int n = -5; n <= 1000; ++n) {
        const QString s = t.text(table, n);
        // The check is for null and not for empty, because an entry may hold an empty text.
        if (numbers.contains(n))
            QVERIFY2(!s.isNull(), qPrintable(QStringLiteral("%1 %2 missing").arg(table).arg(n)));
        else
            QVERIFY2(s.isNull(), qPrintable(QStringLiteral("%1 %2 unexpected").arg(table).arg(n)));
    }
    // Counted again because looking up an absent number must not add an entry.
    QCOMPARE(t.count(table), count);
}

void TextTablesTest::absentNumbers_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("number");
    // Number 150 is a gap inside the table, while 157 and 159 lie between the first run and 170.
    // As 159 is also the number of entries, it would slip through a check that only compared a
    // number with the count.
    QTest::newRow("error 150") << "ErrorStrings" << 150;
    QTest::newRow("error 157") << "ErrorStrings" << 157;
    QTest::newRow("error 159") << "ErrorStrings" << 159;
    QTest::newRow("error -1") << "ErrorStrings" << -1;
    // The extreme values show that the lookup copes with the whole range of int, where arithmetic
    // on the number could overflow.
    QTest::newRow("error INT_MIN") << "ErrorStrings" << INT_MIN;
    QTest::newRow("misc 675") << "MiscStrings" << 675;
    // These rows take the first number after a run, the single gap between two runs and the number
    // after the last entry.
    QTest::newRow("misc 868") << "MiscStrings" << 868;
    QTest::newRow("misc 890") << "MiscStrings" << 890;
    QTest::newRow("misc 902") << "MiscStrings" << 902;
    QTest::newRow("misc -1") << "MiscStrings" << -1;
    QTest::newRow("misc INT_MAX") << "MiscStrings" << INT_MAX;
    QTest::newRow("file type 32") << "FileTypes" << 32;
    QTest::newRow("file type -1") << "FileTypes" << -1;
    QTest::newRow("menu 520") << "MenuStrings" << 520;
    QTest::newRow("menu 522") << "MenuStrings" << 522;
    QTest::newRow("menu -1") << "MenuStrings" << -1;
}

void TextTablesTest::absentNumbers()
{
    QFETCH(QString, table);
    QFETCH(int, number);
    const Tables t;
    const int before = t.count(table);
    // Asked twice, so that a first lookup that changed the table could affect the second. An entry
    // added with a null text would still pass both checks; the count below is what would reveal
    // it.
    QVERIFY(t.text(table, number).isNull());
    QVERIFY(t.text(table, number).isNull());
    QCOMPARE(t.count(table), before);
}

void TextTablesTest::emptyTextIsPresent()
{
    const MiscStrings misc;
    // Number 75 has an entry with an empty text, whereas 675 has none. Code that tests only
    // isEmpty() cannot tell the two apart.
    QVERIFY(misc.text(75).isEmpty());
    QVERIFY(!misc.text(75).isNull());
    QVERIFY(misc.text(675).isNull());
}

void TextTablesTest::copiedDayTexts()
{
    const MiscStrings misc;
    QCOMPARE(misc.text(57), QStringLiteral("day"));
    QCOMPARE(misc.text(58), QStringLiteral("days"));
    // Entries 65 and 66 repeat 57 and 58. They are copies inside the table and not texts of their
    // own, which is why the translation test counts two lookups fewer than there are entries.
    QCOMPARE(misc.text(65), misc.text(57));
    QCOMPARE(misc.text(66), misc.text(58));
    QCOMPARE(misc.text(64), QStringLiteral("hours"));
    QCOMPARE(misc.text(67), QStringLiteral("week"));
}

// The texts are compared as stored: place markers such as %1 are not filled in, and blanks, line
// breaks and markup belong to the text. Most rows pick a text that trimming, escaping or a shift
// by one number would spoil.
void TextTablesTest::exactTexts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    // Odd spellings are the program's own and stay.
    QTest::newRow("error 0 spelling") << "ErrorStrings" << 0
                                      << QStringLiteral("Sorry, you cannnot add another column to this window.");
    QTest::newRow("error 12 grammar") << "ErrorStrings" << 12
                                      << QStringLiteral("Sorry, this data has a unrecognized header. It may not belong to Corvalumetry.");
    QTest::newRow("error 18 quoted arg") << "ErrorStrings" << 18
                                         << QStringLiteral("Warning, an error occurred while attempting to read the file: \"%1\"");
    QTest::newRow("error 20 no arg") << "ErrorStrings" << 20
                                     << QStringLiteral("Sorry, this file contains an unknown version number. It may be from a later version of Corvalumetry or the file may be damaged.");
    // The trailing blank is part of the text and would be lost if the table were trimmed.
    QTest::newRow("error 62 trailing blank") << "ErrorStrings" << 62 << QStringLiteral("Syntax error in cmd: ");
    QTest::newRow("error 75 trailing blank") << "ErrorStrings" << 75
                                             << QStringLiteral("Sorry, you specified a column that has not been allocated. Please create a column before using it. ");
    QTest::newRow("error 76 trailing blank") << "ErrorStrings" << 76
                                             << QStringLiteral("Sorry, you specified a position that has not been allocated. Please create a row/column before using it. ");
    // Two numbers with the same text keep an entry each, so neither may be dropped as a duplicate.
    QTest::newRow("error 87 twin") << "ErrorStrings" << 87 << QStringLiteral("Sorry, this formula macro definition is too long");
    QTest::newRow("error 88 twin") << "ErrorStrings" << 88 << QStringLiteral("Sorry, this formula macro definition is too long");
    QTest::newRow("error 95 ampersand") << "ErrorStrings" << 95 << QStringLiteral("Selection Range & Title Syntax Error.");
    // QString::arg() replaces a percent sign only when a place number follows, so these two stay
    // as they are.
    QTest::newRow("error 115 percent") << "ErrorStrings" << 115
                                       << QStringLiteral("The X axis values must be greater than 0% and less than 100%.");
    QTest::newRow("error 124 quotes") << "ErrorStrings" << 124
                                      << QStringLiteral("This plot requires two variables. Please select an \"Y\".");
    QTest::newRow("error 149") << "ErrorStrings" << 149 << QStringLiteral("The Default File Location does not exist!");
    QTest::newRow("error 151") << "ErrorStrings" << 151 << QStringLiteral("An error occurred starting the local OLE message server");
    QTest::newRow("error 156") << "ErrorStrings" << 156
                               << QStringLiteral("Unknown message was received from the ZP OLE Server: \"%1\"");

    QTest::newRow("misc 0 placeholder") << "MiscStrings" << 0 << QStringLiteral("Plot %1");
    // The leading line breaks and blanks are part of the text in this row and in the next.
    QTest::newRow("misc 11 breaks") << "MiscStrings" << 11 << QStringLiteral("\n\n      Empty Clipboard!");
    QTest::newRow("misc 12 breaks") << "MiscStrings" << 12 << QStringLiteral("\n\n      Table Style");
    QTest::newRow("misc 13 breaks") << "MiscStrings" << 13 << QStringLiteral("\n\n\n%1 Columns x %2 Rows");
    QTest::newRow("misc 14 curly quotes") << "MiscStrings" << 14 << QStringLiteral("Page #%1 - \u201C%2\u201D");
    QTest::newRow("misc 21") << "MiscStrings" << 21 << QStringLiteral("Print Formula");
    QTest::newRow("misc 22") << "MiscStrings" << 22 << QStringLiteral("Print Program");
    QTest::newRow("misc 27 quoted") << "MiscStrings" << 27 << QStringLiteral("\"Last Used Plot\"");
    // One blank here and two in the next row: the texts differ only in length.
    QTest::newRow("misc 34 blank") << "MiscStrings" << 34 << QStringLiteral(" ");
    QTest::newRow("misc 35 two blanks") << "MiscStrings" << 35 << QStringLiteral("  ");
    QTest::newRow("misc 42 quote mark") << "MiscStrings" << 42 << QStringLiteral("\"");
    QTest::newRow("misc 76 four blanks") << "MiscStrings" << 76 << QStringLiteral("Row: %1    Column: %2");
    QTest::newRow("misc 153 quoted arg") << "MiscStrings" << 153 << QStringLiteral("Save changes in \"%1\" before closing?");
    QTest::newRow("misc 161 blank paren") << "MiscStrings" << 161 << QStringLiteral(" (");
    QTest::newRow("misc 163 blank") << "MiscStrings" << 163 << QStringLiteral(" ");
    QTest::newRow("misc 164") << "MiscStrings" << 164 << QStringLiteral(";;");
    // Codec names fill 206 to 250 and their descriptions 251 to 295, 45 numbers each. The ends of
    // both runs match 45 apart, 206 with 251 and 250 with 295, so an entry added to one run alone
    // would break the pairing.
    QTest::newRow("misc 206 first codec") << "MiscStrings" << 206 << QStringLiteral("Windows-949");
    QTest::newRow("misc 250 last codec") << "MiscStrings" << 250 << QStringLiteral("UTF-32LE");
    QTest::newRow("misc 251 first encoding") << "MiscStrings" << 251 << QStringLiteral("Korean (Windows Korean)");
    QTest::newRow("misc 283 comma inside") << "MiscStrings" << 283 << QStringLiteral("Thai (Windows, Dos)");
    QTest::newRow("misc 295 last encoding") << "MiscStrings" << 295 << QStringLiteral("Unicode (UTF-32 Little-Endian)");
    // The same text stands under three numbers, 345, 362 and 408, and each has to be present.
    QTest::newRow("misc 345") << "MiscStrings" << 345 << QStringLiteral("< .0001");
    QTest::newRow("misc 362") << "MiscStrings" << 362 << QStringLiteral("< .0001");
    QTest::newRow("misc 408") << "MiscStrings" << 408 << QStringLiteral("< .0001");
    // This text uses the curly apostrophe U+2019 while 412 uses the straight one; they must not be
    // made alike.
    QTest::newRow("misc 378 apostrophe") << "MiscStrings" << 378 << QStringLiteral("Fisher\u2019s LSD");
    QTest::newRow("misc 412 straight apostrophe") << "MiscStrings" << 412 << QStringLiteral("Tukey's All Pairs Comparison");
    // The letter that follows this text is an entry of its own, 426, so the two neighbours are
    // checked together.
    QTest::newRow("misc 425") << "MiscStrings" << 425 << QStringLiteral("99% C");
    QTest::newRow("misc 426") << "MiscStrings" << 426 << QStringLiteral("L");
    QTest::newRow("misc 434 apostrophe") << "MiscStrings" << 434
                                         << QStringLiteral("Fisher\u2019s Least Significant Difference Comparison");
    QTest::newRow("misc 447 markup") << "MiscStrings" << 447 << QStringLiteral("F<sub>F</sub> statistic");
    QTest::newRow("misc 451 apostrophe") << "MiscStrings" << 451 << QStringLiteral("Kendall\u2019s Concordance");
    QTest::newRow("misc 454 leading blank") << "MiscStrings" << 454 << QStringLiteral(" Copy");
    QTest::newRow("misc 456 trailing blank") << "MiscStrings" << 456 << QStringLiteral("Result = ");
    QTest::newRow("misc 463") << "MiscStrings" << 463 << QStringLiteral("Zero");
    QTest::newRow("misc 464 degree") << "MiscStrings" << 464 << QStringLiteral("0\u00B0");
    QTest::newRow("misc 467 degree") << "MiscStrings" << 467 << QStringLiteral("270\u00B0");
    // Qt reads a single ampersand in a menu or button text as the mark of a shortcut letter and
    // shows a doubled one as a plain ampersand. Both forms are kept under separate numbers, so
    // they cannot stand in for each other.
    QTest::newRow("misc 581 one ampersand") << "MiscStrings" << 581 << QStringLiteral("Ticks & Labels");
    QTest::newRow("misc 582 two ampersands") << "MiscStrings" << 582 << QStringLiteral("Ticks && Labels");
    QTest::newRow("misc 583 one ampersand") << "MiscStrings" << 583 << QStringLiteral("Custom Ticks & Labels");
    QTest::newRow("misc 584 two ampersands") << "MiscStrings" << 584 << QStringLiteral("Custom Ticks && Labels");
    QTest::newRow("misc 586 rich text") << "MiscStrings" << 586
        << QStringLiteral("<html><head/><body><p>X2 = A * X<span style=\" font-size:18pt; vertical-align:super;\">B</span></p></body></html>");
    // Long names run from 590 to 618 and short ones from 619 to 647, 29 each. The two names of a
    // plot are 29 apart: Line Plot is 590 and Line is 619.
    QTest::newRow("misc 590 first long name") << "MiscStrings" << 590 << QStringLiteral("Line Plot");
    QTest::newRow("misc 618 last long name") << "MiscStrings" << 618 << QStringLiteral("Template Plot");
    QTest::newRow("misc 619 first short name") << "MiscStrings" << 619 << QStringLiteral("Line");
    QTest::newRow("misc 647 last short name") << "MiscStrings" << 647 << QStringLiteral("Template");
    QTest::newRow("misc 649 leading blank") << "MiscStrings" << 649 << QStringLiteral(" - Template in use");
    QTest::newRow("misc 655 no equals") << "MiscStrings" << 655 << QStringLiteral("X2, Position");
    QTest::newRow("misc 656") << "MiscStrings" << 656 << QStringLiteral("Y, Position =");
    QTest::newRow("misc 674") << "MiscStrings" << 674 << QStringLiteral("Theta");
    QTest::newRow("misc 676") << "MiscStrings" << 676 << QStringLiteral("Size");
    QTest::newRow("misc 679") << "MiscStrings" << 679 << QStringLiteral(" (%1)");
    // The first and last label of the run from 691 to 707 are checked, so a number added or lost
    // in between would move the last one.
    QTest::newRow("misc 691 first tick") << "MiscStrings" << 691 << QStringLiteral(".001");
    QTest::newRow("misc 707 last tick") << "MiscStrings" << 707 << QStringLiteral("99.999");
    // The doubled backslashes are single characters in the text, followed by plain letters. Here
    // \\n is a backslash and an n, not a line break.
    QTest::newRow("misc 740 backslashes") << "MiscStrings" << 740 << QStringLiteral("R\\u2\\n=");
    QTest::newRow("misc 742 backslashes") << "MiscStrings" << 742
                                          << QStringLiteral("Y = M0 + M1*x + ... M8*x\\u8\\n + M9*x\\u9");
    QTest::newRow("misc 761 backslash") << "MiscStrings" << 761 << QStringLiteral("Y = M0*e\\uM1*X");
    QTest::newRow("misc 780 backslashes") << "MiscStrings" << 780 << QStringLiteral("Adj. R\\u2\\n");
    // M2 and M9 are seven numbers apart, just as their digits are, so the run between them has no
    // gap and no extra entry.
    QTest::newRow("misc 809") << "MiscStrings" << 809 << QStringLiteral("M2");
    QTest::newRow("misc 816") << "MiscStrings" << 816 << QStringLiteral("M9");
    QTest::newRow("misc 840") << "MiscStrings" << 840 << QStringLiteral("m1 + m2 * M0; m1=1; m2=1;");
    // The command key text and the Ctrl text below are both in the table whatever system the test
    // runs on.
    QTest::newRow("misc 848 command key") << "MiscStrings" << 848 << QStringLiteral(" \u2318A");
    QTest::newRow("misc 849") << "MiscStrings" << 849 << QStringLiteral(" Ctrl+A");
    QTest::newRow("misc 854 trailing blank") << "MiscStrings" << 854 << QStringLiteral("Group ");
    QTest::newRow("misc 864 spelling") << "MiscStrings" << 864
                                       << QStringLiteral("Are your certain that you want to delete this script?");
    QTest::newRow("misc 866 trailing blank") << "MiscStrings" << 866 << QStringLiteral("Embedded plot in document: ");
    QTest::newRow("misc 889") << "MiscStrings" << 889 << QStringLiteral("Corvalumetry5.0");
    QTest::newRow("misc 893") << "MiscStrings" << 893
                              << QStringLiteral(":/default_files/resources/defaults/ZP_Macros.eqn");
    QTest::newRow("misc 901") << "MiscStrings" << 901
        << QStringLiteral("Sorry, you cannot create any more plot windows. Do you want to save plot \"%1\" before continuing?");

    QTest::newRow("menu 2") << "MenuStrings" << 2 << QStringLiteral("Corvalumetry Help");
    QTest::newRow("menu 45 trailing blank") << "MenuStrings" << 45 << QStringLiteral("Undo ");
    QTest::newRow("menu 46 trailing blank") << "MenuStrings" << 46 << QStringLiteral("Redo ");
    QTest::newRow("menu 178") << "MenuStrings" << 178 << QStringLiteral("UnGroup");
    QTest::newRow("menu 240 date code 13") << "MenuStrings" << 240 << QStringLiteral("y-month-d H:M:S");
    // The row names pair 241 with 433 and 244 with 436, 192 apart in both cases. Only the lower
    // number of each pair is looked up here.
    QTest::newRow("menu 241 repeats 433") << "MenuStrings" << 241 << QStringLiteral("D:H:M:S.S");
    QTest::newRow("menu 244 repeats 436") << "MenuStrings" << 244 << QStringLiteral("S.S");
    QTest::newRow("menu 442 time code 9") << "MenuStrings" << 442 << QStringLiteral("M");
    QTest::newRow("menu 455 backslash") << "MenuStrings" << 455 << QStringLiteral("1 10\\u3");
    QTest::newRow("menu 466 percent") << "MenuStrings" << 466 << QStringLiteral("% of Data");
    QTest::newRow("menu 480") << "MenuStrings" << 480 << QStringLiteral(".05");
    QTest::newRow("menu 514") << "MenuStrings" << 514 << QStringLiteral("800%");
    QTest::newRow("menu 519") << "MenuStrings" << 519 << QStringLiteral("All");
    QTest::newRow("menu 0") << "MenuStrings" << 0 << QStringLiteral("About Corvalumetry");
    QTest::newRow("menu 124 single ampersand") << "MenuStrings" << 124 << QStringLiteral("Rulers & Grids...");
    QTest::newRow("menu 126 doubled ampersand") << "MenuStrings" << 126 << QStringLiteral("Rulers && Grids...");
    QTest::newRow("menu 221") << "MenuStrings" << 221 << QStringLiteral("Menu Shortcuts...");
    QTest::newRow("menu 284") << "MenuStrings" << 284 << QStringLiteral("#Format");
    QTest::newRow("menu 300 apostrophe") << "MenuStrings" << 300 << QStringLiteral("Show Comma's");
    // Numbers 39 and 42 share the text Style but are separate entries, one for import and one for
    // export.
    QTest::newRow("menu 39 import style") << "MenuStrings" << 39 << QStringLiteral("Style");
    QTest::newRow("menu 42 export style") << "MenuStrings" << 42 << QStringLiteral("Style");
    QTest::newRow("menu 457") << "MenuStrings" << 457 << QStringLiteral("1x10\\u3");
}

void TextTablesTest::exactTexts()
{
    QFETCH(QString, table);
    QFETCH(int, number);
    QFETCH(QString, expected);
    // No translator is installed in this test, so the tables hold the source texts themselves.
    const Tables t;
    QCOMPARE(t.text(table, number), expected);
}

void TextTablesTest::fileTypeExtensions()
{
    // The position in this list is the number of the file type, so the order matters as much as
    // the spelling.
    const QStringList expected = {
        "txt", "csv", "dat", "yda", "ypc", "eqn", "ypl", "ysc", "yst", "yct", "xls",
        "xl3", "xl4", "xl5", "xl8", "xlsx", "pict", "pct", "eps", "epsf", "bmp", "gif",
        "jpg", "jpeg", "tif", "tiff", "png", "wmf", "emf", "svg", "pdf", "yprf",
    };
    const FileTypes types;
    QCOMPARE(types.count(), expected.size());
    for (int kind = 0; kind < expected.size(); ++kind) {
        QCOMPARE(types.text(kind), expected.at(kind));
        // The way back from extension to number only works because no extension occurs twice in
        // the table.
        QCOMPARE(types.kindOfExtension(expected.at(kind)), kind);
    }
    // The value for no match is one past the last type. A type added at the end would take 32
    // itself, so this constant would have to move with the table.
    QCOMPARE(FileTypes::NoKind, 32);
}

// The extension has to match a table entry exactly. Upper case, a leading dot, blanks at either
// end and a mere prefix all count as unknown, so a caller has to remove the dot and convert to
// lower case first.
void TextTablesTest::fileKindOfExtension_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("kind");
    QTest::newRow("txt") << "txt" << 0;
    QTest::newRow("yprf") << "yprf" << 31;
    QTest::newRow("xlsx") << "xlsx" << 15;
    QTest::newRow("pict") << "pict" << 16;
    QTest::newRow("pct") << "pct" << 17;
    // The spellings eps and epsf are two types with numbers of their own, as are jpg and jpeg, or
    // tif and tiff.
    QTest::newRow("eps") << "eps" << 18;
    QTest::newRow("epsf") << "epsf" << 19;
    QTest::newRow("jpg") << "jpg" << 22;
    QTest::newRow("jpeg") << "jpeg" << 23;
    QTest::newRow("tif") << "tif" << 24;
    QTest::newRow("tiff") << "tiff" << 25;
    QTest::newRow("upper case") << "TXT" << 32;
    QTest::newRow("mixed case") << "Png" << 32;
    QTest::newRow("leading dot") << ".txt" << 32;
    QTest::newRow("leading blank") << " txt" << 32;
    QTest::newRow("trailing blank") << "txt " << 32;
    QTest::newRow("prefix only") << "xl" << 32;
    QTest::newRow("empty") << "" << 32;
    QTest::newRow("null") << QString() << 32;
    QTest::newRow("unknown") << "doc" << 32;
}

void TextTablesTest::fileKindOfExtension()
{
    QFETCH(QString, extension);
    QFETCH(int, kind);
    const FileTypes types;
    QCOMPARE(types.kindOfExtension(extension), kind);
    // Known means the same as found: both calls must agree in every row.
    QCOMPARE(types.isKnownExtension(extension), kind != FileTypes::NoKind);
    // The open dispatcher passes 0 so that an unknown suffix reads as text.
    QCOMPARE(types.kindOfExtension(extension, 0), kind == FileTypes::NoKind ? 0 : kind);
    // A second fallback shows that the argument itself is returned. It also settles the txt row,
    // where a fallback of 0 could not be told from a match with type 0.
    QCOMPARE(types.kindOfExtension(extension, 7), kind == FileTypes::NoKind ? 7 : kind);
}

void TextTablesTest::translatedOnceUnderClassName()
{
    RecordingTranslator translator;
    // The order of these declarations matters: the translator is installed before the tables are
    // built, and at the end the guard removes it while it still exists.
    TranslatorGuard guard(&translator);

    const Tables t;
    // The calls are checked before any text is read, so they come from building the tables alone.
    QCOMPARE(translator.oddCalls, 0);
    QCOMPARE(translator.calls.value("ErrorStrings"), 159);
    // The two entries left out are 65 and 66, which are copied from 57 and 58 without a lookup of
    // their own.
    QCOMPARE(translator.calls.value("MiscStrings"), 876 - 2);
    QCOMPARE(translator.calls.value("FileTypes"), 32);
    QCOMPARE(translator.calls.value("MenuStrings"), t.menus.count());
    // Each table asks under its own class name and nothing else was translated meanwhile. Reading
    // with value() adds no key to the hash, so the size still counts only the contexts that were
    // asked for.
    QCOMPARE(translator.calls.size(), 4);

    QCOMPARE(t.misc.text(0), QStringLiteral("<translated plot name>"));
    QCOMPARE(t.misc.text(1), QStringLiteral("MiscStrings|Data %1"));
    // The curly quotes arrive intact, so the source text reached the translator as UTF-8.
    QCOMPARE(t.misc.text(14), QStringLiteral("MiscStrings|Page #%1 - \u201C%2\u201D"));
    // The copies carry the translated texts of 57 and 58.
    QCOMPARE(t.misc.text(65), QStringLiteral("MiscStrings|day"));
    QCOMPARE(t.misc.text(66), QStringLiteral("MiscStrings|days"));
    QCOMPARE(t.errors.text(62), QStringLiteral("ErrorStrings|Syntax error in cmd: "));
    QCOMPARE(t.menus.text(9), QStringLiteral("MenuStrings|New"));
    QCOMPARE(t.fileTypes.text(0), QStringLiteral("FileTypes|txt"));
    QCOMPARE(t.misc.count(), 876);
}

void TextTablesTest::laterTranslatorChangesNothing()
{
    // Built before the translator is installed, in the reverse order of the test above.
    const MiscStrings misc;
    RecordingTranslator translator;
    TranslatorGuard guard(&translator);
    QCOMPARE(misc.text(0), QStringLiteral("Plot %1"));
    // Not a single call was made, so reading a text takes the stored string and does not translate
    // again. A change of language therefore needs a new table.
    QCOMPARE(translator.calls.size(), 0);
}

// The tables hold plain strings, so a QCoreApplication is enough; it is also the object that the
// translators are installed on.
QTEST_GUILESS_MAIN(TextTablesTest)
#include "tst_TextTables.moc"
