/*
 * Parses short plot script statements through the shared plotScriptState() and compares the result
 * code, the error position, the recorded prompts and the state left behind. The tests go through
 * parse(), which loads the text first and then runs the parser on what was loaded. State,
 * application import format and prompt recorder outlive a single parse, so init() puts them back
 * before each test row. Table rows carry their own expectations: statements use a function over
 * the state, groups a text made by describeGroups(). The remaining tests cover slot reuse, script
 * file lookup, random input and memory growth.
 */
#include "core/AppServices.h"
#include "core/AppFolders.h"
#include "core/TextImportFormat.h"
#include "core/TextSyntaxChars.h"
#include "files/DocumentKindHandlers.h"
#include "plotscript/PlotScriptKeywords.h"
#include "plotscript/PlotScriptParser.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptTokens.h"
#include "support/CoreTestMain.h"
#include "support/HeapPeak.h"
#include "support/RecordingDocumentKinds.h"
#include "support/RecordingPromptService.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <tuple>

namespace {

using Check = std::function<bool(const PlotScriptState &)>;

// result is 0 for an accepted statement and 1 for a refused one. position is -1 when there is no
// place to point at, else the number of characters up to the end of the refused token or of the
// text.
struct Outcome
{
    int result = 0;
    int position = 0;
};

Outcome parse(const QString &text)
{
    Outcome o;
    // Loading has to come first: parsePlotScript() takes no argument and works on the text held in
    // the shared state. The variable for the error position is also handed over here, so it is
    // read only after both calls.
    loadPlotScriptState(text, o.position);
    o.result = parsePlotScript();
    return o;
}

// Every field of all 40 slots, used or not: what the record holds and
// copies on.
bool sameSlots(const PlotDataSelection &a, const PlotDataSelection &b)
{
    // Equal counts are checked apart from the slots, because the loop below runs over the full
    // capacity and would not notice which slots are in use.
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < PlotDataSelection::MaxEntries; ++i) {
        const PlotDataSelectionEntry &x = a.entries[i];
        const PlotDataSelectionEntry &y = b.entries[i];
        // std::tie makes tuples of references, so the fields are compared one by one without
        // copying an entry. A field added to PlotDataSelectionEntry must be added to both lists,
        // or leftovers in it go unnoticed.
        if (std::tie(x.dataWindowId, x.columnCount, x.columns, x.firstRow, x.lastRow, x.firstColumn, x.lastColumn,
                     x.rangeFromSelection, x.secondWindowId, x.groupWord, x.columnFlags)
            != std::tie(y.dataWindowId, y.columnCount, y.columns, y.firstRow, y.lastRow, y.firstColumn, y.lastColumn,
                        y.rangeFromSelection, y.secondWindowId, y.groupWord, y.columnFlags))
            return false;
    }
    return true;
}

RecordingPromptService &prompts()
{
    // The pointer is dereferenced unchecked, so a recording service must be installed before the
    // first test runs.
    return *RecordingPromptService::installed();
}

// The groups of the record: entries "window:columns" with Y2 columns
// marked ', second-X entries with ^; entries joined by "; ", groups by
// " | ".
QString describeGroups(const PlotScriptRecord &r)
{
    // Example: a double X group "x 1 y 2 x2 3 y 4" becomes "-1:1,2; ^-1:3,4". A record without
    // groups and a record with one group without entries both give an empty string.
    QStringList groups;
    for (const PlotDataSelection &g : r.groups) {
        QStringList entries;
        for (const PlotDataSelectionEntry &e : g.entries) {
            QStringList columns;
            for (int i = 0; i < e.usedColumns(); ++i)
                columns << QString::number(e.columns[size_t(i)]) + (e.columnFlag(i) ? QStringLiteral("'") : QString());
            QString entry = QString::number(e.dataWindowId) + QLatin1Char(':') + columns.join(QLatin1Char(','));
            // A second-X entry has the top bit of groupWord set, which makes the signed value
            // negative; testing the sign is enough to find it.
            if (e.groupWord < 0)
                entry.prepend(QLatin1Char('^'));
            // -1 is the value for no separate second window, so it is left out and the expected
            // texts in the table stay short.
            if (e.secondWindowId != -1)
                entry += QStringLiteral(" second window %1").arg(e.secondWindowId);
            entries << entry;
        }
        groups << entries.join(QStringLiteral("; "));
    }
    return groups.join(QStringLiteral(" | "));
}

} // namespace

// Lets a std::function travel through the QVariant-based test table, as addColumn and QFETCH need.
// The macro specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Check)

class PlotScriptParserTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void statements_data();
    void statements();
    void pictureStatementsReset();
    void groups_data();
    void groups();
    void groupStartsFromCleanSlots_data();
    void groupStartsFromCleanSlots();
    void titlesAndLegendsStayWhenTheGroupFails();
    void scriptFileLooksForTheScript();
    void randomInputNeverBreaksTheParser();
    void secondParseAllocatesNothing();

private:
    // Copied when the test object is constructed, before a test can change the application's
    // format; init() restores from this copy.
    TextImportFormat m_format = appTextImportFormat();
};

void PlotScriptParserTest::init()
{
    appTextImportFormat() = m_format;
    // Replaces the whole state, because some options survive from one statement to the next:
    // exportmeta, for instance, keeps the picture type of an earlier exportpict.
    plotScriptState() = PlotScriptState();
    prompts().clear();
}

void PlotScriptParserTest::statements_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("position");
    QTest::addColumn<Check>("check");
    using S = const PlotScriptState &;
    // Takes the columns in the order text, result, position, check. The check runs for refused
    // statements too, so a row can also state what the parser had stored before it stopped.
    auto row = [](const char *name, const char *text, int result, int position, Check check) {
        QTest::newRow(name) << QString::fromUtf8(text) << result << position << check;
    };
    row("empty", "", 0, -1, [](S s) { return s.argumentPath.isEmpty(); });
    row("blank", " \r\n\t ", 0, -1, [](S s) { return s.argumentPath.isEmpty(); });
    row("open alone", "open", 0, -1, [](S s) { return s.argumentPath.isEmpty(); });
    // The sign = after an option word is optional, and a repeated option overwrites the earlier
    // value, so the second path is the one that stays.
    row("open two files", "open file \"a.ypc\" file = \"b c.ypc\"", 0, -1,
        [](S s) { return s.argumentPath == QStringLiteral("b c.ypc"); });
    row("upper-case words", "OPEN File \"x\"", 0, -1, [](S s) { return s.argumentPath == QStringLiteral("x"); });
    // Numbers outside the range are clamped, not refused: -3 becomes 0 and 1e30 becomes
    // 2147483647, the largest 32-bit integer.
    row("skip -3", "loaddata skip -3", 0, -1, [](S s) { return s.importFormat.linesSkipped == 0; });
    row("skip 1e30", "loaddata skip 1e30", 0, -1,
        [](S s) { return s.importFormat.linesSkipped == 2147483647; });
    // A number the option does not accept fails without an error position: the words are well
    // formed, only the value is refused. 2 is accepted in the next row.
    row("del_number 4", "loaddata del_number 4", 1, -1, [](S) { return true; });
    row("del_number 2", "loaddata del_number = 2", 0, -1, [](S s) { return s.importFormat.delimiterCount == 2; });
    row("loaddata options",
        "loaddata\nfile \"d.txt\"\ndelimiter comma position 3 4 read_titles no title_format \"t\" data_format \"v\"", 0, -1,
        [](S s) {
            const TextImportFormat &f = s.importFormat;
            return s.argumentPath == QStringLiteral("d.txt") && f.delimiterKind == 4 && s.loadRow == 3 && s.loadColumn == 4
                && !f.readTitles && f.titleFormat == QStringLiteral("t") && f.dataFormat == QStringLiteral("v");
        });
    // A quoted delimiter gives kind 3 and keeps only the first character, so ";x" becomes ';'. An
    // empty string keeps kind 3 with a null character. The spelling delimeter is accepted beside
    // delimiter.
    row("other delimiter", "loaddata delimeter \";x\"", 0, -1,
        [](S s) { return s.importFormat.delimiterKind == 3 && s.importFormat.otherDelimiter == QLatin1Char(';'); });
    row("empty delimiter", "loaddata delimiter = \"\"", 0, -1,
        [](S s) { return s.importFormat.delimiterKind == 3 && s.importFormat.otherDelimiter == QChar(); });
    // The scale in percent is dpi * 100 / 72, rounded: 144 gives 200, and 100 gives 138.9, stored
    // as 139.
    row("dpi 144", "exportpict dpi 144", 0, -1, [](S s) { return s.pictureScale == 200; });
    row("dpi 100", "exportpict dpi 100", 0, -1, [](S s) { return s.pictureScale == 139; });
    // The scale is held to the 16-bit range: a huge dpi ends at 32767, and the negative overflow
    // of the next row at -32768.
    row("dpi 1e9", "exportmeta dpi 1e9", 0, -1, [](S s) { return s.pictureScale == 32767; });
    row("dpi -1e999", "exportmeta dpi -1e999", 0, -1, [](S s) { return s.pictureScale == -32768; });
    // auto sets a flag and leaves the size at 0, while a number sets the size and no flag. Width
    // and height are independent, as the next row shows with x_size 3 beside y_size auto.
    row("x_size = auto", "exportmeta x_size = auto", 0, -1, [](S s) {
        return (s.pictureFlags & ScriptPictureFlag::AutoWidth) && s.xSize == 0;
    });
    row("x_size = 3", "exportmeta x_size = 3 y_size auto", 0, -1, [](S s) {
        return s.xSize == 3 && s.pictureFlags == ScriptPictureFlag::AutoHeight;
    });
    row("exportpict options",
        "exportpict type png compression jpeg_low compression tiff_zip units cm size fix_frame scale 50 "
        "post_pict yes hires_pict yes grayscale yes cmyk yes transparent_background yes min_whitespace yes "
        "file \"p.png\"",
        0, -1, [](S s) {
            return s.pictureType == 8 && s.jpegQuality == 4 && s.tiffCompression == 2 && s.sizeMode == 2
                && s.pictureScale == 50 && s.pictureFlags == 0x33f && s.pictureFile == QStringLiteral("p.png");
        });
    // The flags are compared as a whole, so this also shows that units inch adds no bit of its
    // own.
    row("hires in exportmeta", "exportmeta hires yes units inch", 0, -1,
        [](S s) { return s.pictureFlags == ScriptPictureFlag::HighResolution; });
    // Each picture statement has its own option words. The position is the end of the word that
    // does not belong: "exportmeta" is 10 characters, the space and "type" add 5, which gives 15.
    row("type in exportmeta", "exportmeta type tiff", 1, 15, [](S) { return true; });
    row("hires in exportpict", "exportpict hires yes", 1, 16, [](S) { return true; });
    // save yes sets the flag and a later save no does not take it away. On its own, save no sets
    // nothing, as the next row shows.
    row("save yes then no", "close_options save yes save no", 0, -1,
        [](S s) { return s.windowFlags == ScriptWindowFlag::SaveOrFileNamed; });
    row("save no", "close_options save no window 3 wintype = plot", 0, -1,
        [](S s) { return s.windowFlags == ScriptWindowFlag::PlotWindows && s.windowNumber == 3; });
    // SaveOrFileNamed is shared by two statements: close_options sets it for save yes, save_window
    // for a file name.
    row("save_window", "save_window window 1e30 file \"w.yda\" wintype data", 0, -1, [](S s) {
        return s.windowNumber == 2147483647 && s.argumentPath == QStringLiteral("w.yda")
            && s.windowFlags == (ScriptWindowFlag::SaveOrFileNamed | ScriptWindowFlag::DataWindows);
    });
    row("file in close_options", "close_options file \"x\"", 1, 18, [](S) { return true; });
    row("misspelt option", "open fille \"x\"", 1, 10, [](S) { return true; });
    // Options take effect as they are read, so the path "a" is already stored when the stray text
    // "b" makes the statement fail.
    row("text after the last option", "open file \"a\" \"b\"", 1, 17,
        [](S s) { return s.argumentPath == QStringLiteral("a"); });
    row("no second statement", "open file \"a\" open", 1, 18, [](S) { return true; });
    row("unknown command", "  plot", 1, 6, [](S) { return true; });
    row("value missing at the end", "loaddata skip", 1, 13, [](S) { return true; });
    // One = is skipped before a value, a second one is not. The position 25 is just after the
    // second sign, not after the word that follows.
    row("= before a word", "close_options wintype = = plot", 1, 25, [](S) { return true; });
    row("ref_dir folder", "ref_dir directory = \"/tmp/x\"", 0, -1,
        [](S s) { return s.argumentPath == QStringLiteral("/tmp/x"); });
    // A bare word picks one of the folders in appFolders(), while quoted text, as in the row
    // above, is stored as the path itself.
    row("ref_dir home", "ref_dir directory home", 0, -1, [](S s) { return s.argumentPath == appFolders()->homeFolder; });
    row("ref_dir desktop", "ref_dir directory = desktop", 0, -1,
        [](S s) { return s.argumentPath == appFolders()->desktopFolder; });
    row("ref_dir documents", "ref_dir directory documents", 0, -1,
        [](S s) { return s.argumentPath == appFolders()->defaultFolder; });
    row("ref_dir program", "ref_dir directory app_directory", 0, -1,
        [](S s) { return s.argumentPath == appFolders()->applicationFolder; });
    // A bare script statement gives a default record except for templateValue, which becomes 1,
    // and it sets the axis options back as well.
    row("script start", "script", 0, -1, [](S s) {
        PlotScriptRecord expected;
        expected.templateValue = 1;
        return s.scriptRecord == expected && s.axisOptions[0].majorValue == 1.0;
    });
    row("script record options",
        "script auto_print yes auto_save = true print_mode layout plot_type scatter prefix \"run \" save_mode png", 0, -1,
        [](S s) {
            const PlotScriptRecord &r = s.scriptRecord;
            return r.autoPrint && r.autoSave && r.printOption == 1 && r.templateValue == 2
                && r.prefix == QStringLiteral("run ") && r.saveFormat == ScriptSaveFormat::Png;
        });
    row("save_mode metafile", "script save_mode metafile", 0, -1,
        [](S s) { return s.scriptRecord.saveFormat == ScriptSaveFormat::Emf; });
    row("save_mode pict", "script save_mode pict save_mode bmp", 0, -1,
        [](S s) { return s.scriptRecord.saveFormat == ScriptSaveFormat::Bmp; });
}

void PlotScriptParserTest::statements()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(int, position);
    QFETCH(Check, check);
    // Arguments of an earlier statement do not carry over.
    plotScriptState().argumentPath = QStringLiteral("earlier");
    // Rows such as "save no" compare the flags for equality, so bits left over from this value
    // would make them fail.
    plotScriptState().windowFlags = 7;
    const Outcome o = parse(text);
    QCOMPARE(o.result, result);
    QCOMPARE(o.position, position);
    QVERIFY(check(plotScriptState()));
    // These statements report failure through the result and position alone, so refused ones must
    // show no prompt either.
    QCOMPARE(prompts().count(), 0);
}

void PlotScriptParserTest::pictureStatementsReset()
{
    PlotScriptState &s = plotScriptState();
    // Gives the three values that exportmeta must keep something other than their defaults: type 6
    // instead of 0, JPEG quality 2 instead of 0, TIFF compression 0 instead of 3.
    QCOMPARE(parse(QStringLiteral("exportpict type jpeg compression jpeg_good compression tiff_none scale 20 "
                                  "x_size 2 file \"a\"")).result, 0);
    // exportmeta keeps the picture type, JPEG quality and TIFF compression.
    QCOMPARE(parse(QStringLiteral("exportmeta")).result, 0);
    QCOMPARE(s.pictureType, 6);
    QCOMPARE(s.jpegQuality, 2);
    QCOMPARE(s.tiffCompression, 0);
    // Scale, size, flags and file name go back to their defaults with each picture statement, so
    // the 20, the 2 and "a" from above must be gone.
    QCOMPARE(s.pictureScale, 100);
    QCOMPARE(s.xSize, 0.0);
    QCOMPARE(s.pictureFlags, 0);
    QVERIFY(s.pictureFile.isEmpty());
    QCOMPARE(parse(QStringLiteral("exportpict")).result, 0);
    QCOMPARE(s.pictureType, 0);
    QCOMPARE(s.jpegQuality, 0);
    QCOMPARE(s.tiffCompression, 3);
    // Two loaddata statements: the second starts from the application's format.
    QCOMPARE(parse(QStringLiteral("loaddata skip 4")).result, 0);
    // The parser changes only the copy in its state. Storing it back as the application's format
    // is what lets the 4 skipped lines reach the second loaddata, which itself changes only
    // read_titles.
    appTextImportFormat() = s.importFormat;
    QCOMPARE(parse(QStringLiteral("loaddata read_titles no")).result, 0);
    QCOMPARE(s.importFormat.linesSkipped, 4);
    QVERIFY(!s.importFormat.readTitles);
}

void PlotScriptParserTest::groups_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    // The error position: "" none (-1), "$" the end of the text, else just
    // after the first place that text stands.
    QTest::addColumn<QString>("after");
    QTest::addColumn<QVector<int>>("messages");
    QTest::addColumn<QString>("groups");
    // In this table a refused group gives either an error position or a message number, not both:
    // the position for text that does not fit the grammar or a column number out of range, the
    // message for a group that breaks a rule of its plot type, a size limit or the window
    // numbering.
    auto row = [](const char *name, const QString &text, int result, const char *after, QVector<int> messages,
                  const QString &groups) {
        QTest::newRow(name) << text << result << QString::fromUtf8(after) << messages << groups;
    };
    auto script = [](const char *type, const char *body) {
        return QStringLiteral("script plot_type %1 begin_group %2 end_group").arg(QLatin1String(type), QLatin1String(body));
    };
    // Window positions are stored negated so that they differ from real window ids: without a
    // window option the entry gets -1, and window 2 gives -2.
    row("line x 1 y 2 y 3", script("line", "x 1 y 2 y 3"), 0, "", {}, QStringLiteral("-1:1,2,3"));
    // 120 answers a dependent column with no X before it, 124 an X that gets no dependent column
    // before the next X or the end of the group.
    row("y alone", script("line", "y 2"), 1, "", {120}, QString());
    row("x x", script("scatter", "x 1 x 2"), 1, "", {124}, QString());
    row("two entries", script("line", "x 1 y 2 x 3 y 4"), 0, "", {}, QStringLiteral("-1:1,2; -1:3,4"));
    row("X on a histogram", script("histogram", "x 1"), 1, "x 1", {}, QStringLiteral(""));
    // A histogram has no X, so a new window starts a new entry: column 1 goes to -1 and column 3
    // to -2.
    row("histogram windows", script("histogram", "y 1 window 2 y 3"), 0, "", {}, QStringLiteral("-1:1; -2:3"));
    row("histogram window first", script("histogram", "window 3 y 1 to 3"), 0, "", {}, QStringLiteral("-3:1,2,3"));
    row("y 1 to 5", script("histogram", "y 1 to 5"), 0, "", {}, QStringLiteral("-1:1,2,3,4,5"));
    // A range may run downwards and keeps its direction, here 5, 4, 3, 2, 1.
    row("y 5 to 1", script("box", "y 5 to 1"), 0, "", {}, QStringLiteral("-1:5,4,3,2,1"));
    row("x 1000", script("line", "x 1000"), 1, "x 1000", {}, QStringLiteral(""));
    // After a y number the parser must look one token ahead for "to" before it can judge the
    // column, so the error is placed after end_group. An x takes no range and is refused at once,
    // as in the row above.
    row("y 1000 reads the next token", script("histogram", "y 1000"), 1, "end_group", {}, QStringLiteral(""));
    row("y 1e30 to 5", script("histogram", "y 1e30 to 5"), 1, "to 5", {}, QStringLiteral(""));
    row("window 0", script("line", "window 0"), 1, "", {147}, QString());
    // The position is clamped to 2147483647 and then negated. Zero and negative positions are
    // refused with 147 instead.
    row("window 1e30", script("line", "window 1e30 x 1 y 2"), 0, "", {}, QStringLiteral("-2147483647:1,2"));
    row("window -1e999", script("line", "window -1e999"), 1, "", {147}, QString());
    row("double Y without y2", script("double_y", "x 1 y 2"), 1, "", {122}, QString());
    row("double Y with y2", script("double_y", "x 1 y 2 y2 3"), 0, "", {}, QStringLiteral("-1:1,2,3'"));
    row("double X without x2", script("double_x", "x 1 y 2"), 1, "", {119}, QString());
    // x2 opens a second entry marked as second X, and the y after it belongs to that entry.
    // Without an x2 the group ends in 119.
    row("double X with x2", script("double_x", "x 1 y 2 x2 3 y 4"), 0, "", {}, QStringLiteral("-1:1,2; ^-1:3,4"));
    row("double X starts with y", script("double_x", "y 4"), 1, "", {120}, QString());
    row("bubble sizes", script("bubble", "x 1 y 2 y2 3"), 0, "", {}, QStringLiteral("-1:1,2,3'"));
    row("empty group", script("line", ""), 0, "", {}, QStringLiteral(""));
    row("X without dependents", script("line", "x 1 y 2 x 3"), 1, "", {124}, QString());
    row("y2 range", script("double_y", "x 1 y 2 y2 3 to 4"), 0, "", {}, QStringLiteral("-1:1,2,3',4'"));
    // A column plot keeps one entry for the group: the second x replaces column 1 in the first
    // slot, and both y columns stay.
    row("second X on a column plot", script("column", "x 1 y 2 x 3 y 4"), 0, "", {}, QStringLiteral("-1:3,2,4"));
    // The entry already has its window when window 2 is read, so column 3 still joins the entry of
    // window -1, unlike in a histogram.
    row("column window then y", script("column", "x 1 y 2 window 2 y 3"), 0, "", {}, QStringLiteral("-1:1,2,3"));
    row("two groups", QStringLiteral("script begin_group x 1 y 2 end_group begin_group window 2 x 1 y 3 end_group"),
        0, "", {}, QStringLiteral("-1:1,2 | -2:1,3"));
    row("group not ended", QStringLiteral("script begin_group x 1 y 2"), 1, "$", {}, QStringLiteral(""));
    row("syntax error in a group", QStringLiteral("script begin_group x 1 linear"), 1, "$", {}, QStringLiteral(""));
    // The group is checked at end_group with the type known by then, the default 1. The plot_type
    // that follows comes too late, so the lone x fails with 124.
    row("options before the type", QStringLiteral("script begin_group x 1 end_group plot_type histogram"), 1, "", {124}, QString());

    QString many;
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral("x 1 y 2 ");
    // The byte array behind constData() is a temporary that lives until the end of the whole
    // statement, long enough for script() to copy it.
    row("40 entries", script("line", many.toLatin1().constData()), 0, "", {},
        QStringList(QVector<QString>(40, QStringLiteral("-1:1,2")).toList()).join(QStringLiteral("; ")).toUtf8().constData());
    row("41st entry", script("line", (many + QStringLiteral("x 1 y 2")).toLatin1().constData()), 1, "", {123}, QString());
    // The x takes one slot and the range 99, which fills the 100 slots of an entry; the single y 5
    // after it is refused.
    row("101st column", script("line", "x 1 y 1 to 99 y 5"), 1, "", {123}, QString());
    QString hundred = QStringLiteral("-1:1");
    for (int c = 1; c <= 99; ++c)
        hundred += QLatin1Char(',') + QString::number(c);
    // A range that is too long is cut without a message: beside the x there is room for columns 1
    // to 99 only, and the rest up to 500 is dropped.
    row("range cut at 100 slots", script("line", "x 1 y 1 to 500"), 0, "", {}, hundred);
    row("101 variables in a histogram", script("histogram", "y 1 to 99 window 2 y 1 to 2"), 1, "", {123}, QString());
    // In a histogram the variables are counted over all entries: 99 from the first window and 1
    // from the second make 100, which is already refused although neither entry is full.
    row("100 variables in a histogram", script("histogram", "y 1 to 99 window 2 y 1"), 1, "", {123}, QString());
}

void PlotScriptParserTest::groups()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QString, after);
    QFETCH(QVector<int>, messages);
    QFETCH(QString, groups);
    const Outcome o = parse(text);
    QCOMPARE(o.result, result);
    // Example: in "script plot_type line begin_group x 1000 end_group" the text "x 1000" starts at
    // 34 and is 6 long, so the expected position is 40.
    const int position = after.isEmpty() ? -1
        : after == QStringLiteral("$") ? text.size() : text.indexOf(after) + after.size();
    QCOMPARE(o.position, position);
    QCOMPARE(prompts().numbers(), messages);
    QCOMPARE(describeGroups(plotScriptState().scriptRecord), groups);
    // A group that ended leaves no entry behind; a failure inside one
    // leaves what it had, until the next script statement.
    if (result == 0)
        QCOMPARE(plotScriptState().groupSelection.count(), 0);
}

void PlotScriptParserTest::groupStartsFromCleanSlots_data()
{
    // Statements parsed first, the statement whose last group is checked,
    // and a statement giving that group alone on an untouched state.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("alone");
    // Fills far more than the later groups use: x 1 and y 1 to 60 take 61 slots of the first
    // entry, where the groups checked afterwards take two or three. A slot that is not cleared
    // therefore shows up in sameSlots().
    const QString wide = QStringLiteral("x 1 y 1 to 60 x2 3 window 4 y 4 y2 9");
    const QString doubleX = QStringLiteral("script plot_type double_x begin_group window 1 x 5 y 6 x2 7 y 8 end_group");
    QTest::newRow("after a wider group in the same statement")
        << QString()
        << QStringLiteral("script plot_type double_x begin_group %1 end_group begin_group window 1 x 5 y 6 x2 7 y 8 end_group").arg(wide)
        << doubleX;
    QTest::newRow("after a group left open")
        << QStringLiteral("script plot_type double_x begin_group %1").arg(wide)
        << QStringLiteral("script plot_type line begin_group x 5 y 6 end_group")
        << QStringLiteral("script plot_type line begin_group x 5 y 6 end_group");
    QTest::newRow("after a syntax error inside a group")
        << QStringLiteral("script plot_type double_y begin_group %1 linear").arg(wide)
        << QStringLiteral("script plot_type double_y begin_group x 2 y 5 y2 3 end_group")
        << QStringLiteral("script plot_type double_y begin_group x 2 y 5 y2 3 end_group");
    QTest::newRow("after a group refused for too many variables")
        << QStringLiteral("script plot_type histogram begin_group y 1 to 99 window 2 y 1 end_group")
        << QStringLiteral("script plot_type histogram begin_group y 3 end_group")
        << QStringLiteral("script plot_type histogram begin_group y 3 end_group");
}

void PlotScriptParserTest::groupStartsFromCleanSlots()
{
    QFETCH(QString, before);
    QFETCH(QString, statement);
    QFETCH(QString, alone);
    // Each preparing statement in the table is meant to fail, since a failure inside a group
    // leaves its entries in the working selection.
    if (!before.isEmpty())
        QCOMPARE(parse(before).result, 1);
    QCOMPARE(parse(statement).result, 0);
    // Copied out before the state is replaced in the next line, because the second parse writes a
    // new record.
    const QVector<PlotDataSelection> groups = plotScriptState().scriptRecord.groups;
    plotScriptState() = PlotScriptState();
    QCOMPARE(parse(alone).result, 0);
    // Refers to the live record, so no further parse may happen before the comparison.
    const QVector<PlotDataSelection> &fresh = plotScriptState().scriptRecord.groups;
    QCOMPARE(fresh.size(), 1);
    QVERIFY(!groups.isEmpty());
    QVERIFY(sameSlots(groups.last(), fresh.first()));
}

void PlotScriptParserTest::titlesAndLegendsStayWhenTheGroupFails()
{
    // Legends of one group are joined with the group separator. It is fixed here so that "a;b" can
    // be expected, and put back when the function returns, also after a failed check.
    QScopedValueRollback<QChar> separator(textSyntaxChars()->groupSeparator, QLatin1Char(';'));
    const Outcome o = parse(QStringLiteral(
        "script begin_group title \"one\" legend \"a\" legend \"b\" x 1 y 2 end_group "
        "begin_group legend \"c\" title \"two\" y 2 end_group"));
    QCOMPARE(o.result, 1);
    QCOMPARE(prompts().numbers(), QVector<int>{120});
    const PlotScriptRecord &r = plotScriptState().scriptRecord;
    // Titles and legends enter the record as they are read, but a group only once it has passed
    // its checks. After the failure there are two titles and one group.
    QCOMPARE(r.titles, (QVector<QString>{QStringLiteral("one"), QStringLiteral("two")}));
    QCOMPARE(r.legends, (QVector<QString>{QStringLiteral("a;b"), QStringLiteral("c")}));
    QCOMPARE(r.groups.size(), 1);
    // The next script statement starts clean.
    QCOMPARE(parse(QStringLiteral("script")).result, 0);
    QVERIFY(plotScriptState().scriptRecord.titles.isEmpty());
}

void PlotScriptParserTest::scriptFileLooksForTheScript()
{
    RecordingDocumentKinds &kinds = RecordingDocumentKinds::instance();
    kinds.clear();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The relative name in the statement is looked up in this folder, so the result does not
    // depend on where the test is started.
    QScopedValueRollback<QString> base(appFolders()->baseFolder, dir.path());
    QFile file(dir.filePath(QStringLiteral("x.ysc")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    // The file must exist before the parse, because the statement opens a script only when it
    // finds one. The content does not matter here.
    file.close();

    PlotScriptState &s = plotScriptState();
    // "x.yda" names the plot script x.ysc; with no plot script window in
    // front the record stays, and the statement goes on.
    Outcome o = parse(QStringLiteral("script file \"x.yda\" prefix \"p\""));
    QCOMPARE(o.result, 0);
    QCOMPARE(kinds.paths(QStringLiteral("openScriptFile")), QStringList{dir.filePath(QStringLiteral("x.ysc"))});
    QCOMPARE(s.scriptRecord.prefix, QStringLiteral("p"));
    QCOMPARE(s.scriptRecord.templateValue, 1);
    // No such script: nothing opened and nothing said.
    o = parse(QStringLiteral("script file \"y.yda\" auto_print yes"));
    QCOMPARE(o.result, 0);
    // The recorder is not cleared between the two statements, so a count of 1 means that the
    // second one opened nothing.
    QCOMPARE(kinds.count(QStringLiteral("openScriptFile")), 1);
    QCOMPARE(prompts().count(), 0);
    QVERIFY(s.scriptRecord.autoPrint);
    // Takes the handlers out again for the tests that follow.
    setDocumentKindHandlers(nullptr);
}

void PlotScriptParserTest::randomInputNeverBreaksTheParser()
{
    // The fixed seed gives the same 3000 texts in each run, so a failure can be repeated; the
    // checks on result and position also print the text.
    QRandomGenerator random(150151);
    const ScriptKeyword *table = scriptKeywords();
    const int words = scriptKeywordCount();
    const char *pieces[] = {"=", "(", ")", "\"t\"", "\"", "12", "-3.5", "1e30", "1e999", "0", "41", ";", "2 days"};
    // The number of entries must match the bounded(8) that picks from them.
    const char *commands[] = {"script", "open", "loaddata", "exportpict", "exportmeta", "ref_dir", "close_options",
                              "save_window"};
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // Odd rounds have no command in front, so they mostly test the refusal of the first word,
        // while even rounds get further into the options.
        if (round % 2 == 0)
            text = QLatin1String(commands[random.bounded(8)]);
        const int n = int(random.bounded(60));
        for (int i = 0; i < n; ++i) {
            text += QLatin1Char(' ');
            const quint32 pick = random.bounded(10);
            // Seven picks in ten are keywords and two are pieces, so that many texts stay close to
            // the grammar; the last is a character from 1 to 0x2fff, as the upper bound is
            // exclusive.
            if (pick < 7)
                text += QLatin1String(table[random.bounded(words)].literal);
            else if (pick < 9)
                text += QLatin1String(pieces[random.bounded(int(sizeof(pieces) / sizeof(pieces[0])))]);
            else
                text += QChar(ushort(random.bounded(1, 0x3000)));
        }
        // Cuts the text anywhere, even inside a word or string. The + 1 allows the full length and
        // keeps the bound above zero for an empty text.
        if (round % 7 == 0)
            text = text.left(int(random.bounded(text.size() + 1)));
        // Only the prompts are cleared. The parser state stays, so each round also starts from
        // whatever the round before left behind.
        prompts().clear();
        const Outcome o = parse(text);
        QVERIFY2(o.result == 0 || o.result == 1, qPrintable(text));
        QVERIFY2(o.position == -1 || (o.position >= 0 && o.position <= text.size()), qPrintable(text));
        // The stack capacity and the number of groups must stay bounded whatever the input is.
        QVERIFY(plotScriptParserStackCapacity() <= 10000);
        QVERIFY(plotScriptState().scriptRecord.groups.size() <= 100);
    }
}

void PlotScriptParserTest::secondParseAllocatesNothing()
{
    // The benchmark's statement shape at a smaller size: groups of 40
    // entries.
    QString text = QStringLiteral("script plot_type line");
    // 20 groups of 40 entries, each with one x and one y, give 800 entries; the y columns run from
    // 2 to 41.
    for (int g = 0; g < 20; ++g) {
        text += QStringLiteral(" begin_group");
        for (int e = 0; e < 40; ++e)
            text += QStringLiteral(" x 1 y %1").arg(e + 2);
        text += QStringLiteral(" end_group");
    }
    QCOMPARE(parse(text).result, 0);
    QCOMPARE(plotScriptState().scriptRecord.groups.size(), 20);
    // Still 200 after 800 entries: the stack depth does not follow the length of the statement.
    QCOMPARE(plotScriptParserStackCapacity(), 200);
    HeapPeak peak;
    // Measuring starts after the first parse, so the buffers it had to create are not counted.
    peak.start();
    QCOMPARE(parse(text).result, 0);
    // Read before the next check, so that only the parse lies between start and reading.
    const qint64 grown = peak.grown();
    QCOMPARE(plotScriptState().scriptRecord.groups.size(), 20);
#if defined(__SANITIZE_ADDRESS__)
    QCOMPARE(grown, qint64(0));
#else
    // Without AddressSanitizer growth below 65536 bytes is accepted, where the other branch
    // demands exactly zero.
    QVERIFY(grown < 64 * 1024);
#endif
}

// The moc include after this line is needed because the Q_OBJECT class is defined in this source
// file.
ZP_CORE_TEST_MAIN(PlotScriptParserTest)
#include "tst_PlotScriptParser.moc"
