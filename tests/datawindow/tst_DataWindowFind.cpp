/*
 * Checks how a data window finds text in its cells, from the test of a single cell up to the whole
 * Find command. Most tests fill the same small sheet and compare the cell that became current, or
 * the lack of a move, with a position worked out from that sheet. The lower-level tests pass
 * start, flags and range straight to findInRange, while the doFind tests rely on the shared
 * settings, the current cell and the selection. Prompt and beep are replaced by hooks before each
 * test, so the dialog's answer is scripted and beeps are counted; the hooks capture the test
 * object and are removed after each test.
 */
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/FindText.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "data/DataTableModel.h"
#include "data/NumberFormatting.h"
#include "datawindow/CellSearch.h"
#include "datawindow/DataWindow.h"
#include "support/CommaMode.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/DataWindowPtr.h"

#include <QTextCursor>

namespace {

using Fixture = DataWindowFixture;

// Case and whole cell, as most of the searches below.
const FindOptions Exact = FindOption::CaseSensitive | FindOption::WholeWords;

// The sheet every scan runs on ("-" is a cell without a value, "!" masked):
//
//        c0 general c1 text  c2 fixed 2   c3 text
//   r0   5          abc      1.50         -
//   r1   15         Abc      -            5
//   r2   25         -        2.25         -
//   r3   -          x5       -            ABC
//   r4   1.5        -        1.0e+20      -
//   r5   5!         -        -            -
void fillSheet(DataWindow *w)
{
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::DoubleType, false));
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::DoubleType, false));
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(3, AbstractDataColumn::TextType, false));
    // Without trailing zeros 1.5 shows as "1.5" and 5 as "5", so a whole-cell search for either
    // can hit this column.
    ColumnInfo *general = w->worksheet()->columnInfo(0);
    general->setNotation(2);
    general->setDigits(6);
    general->flags &= ~NumberFormat::TrailingZeros;
    // Two digits with trailing zeros turn the same 1.5 into "1.50", which holds "5" and "1.5" as
    // parts but equals neither. That difference separates the whole-cell rows from the partial
    // ones.
    ColumnInfo *fixed = w->worksheet()->columnInfo(2);
    fixed->setNotation(1);
    fixed->setDigits(2);
    fixed->flags |= NumberFormat::TrailingZeros;
    // Pairs of row and value. Row 3 is left out on purpose: the empty-cell check in
    // cellTestMovesTheCurrentCellOnAMatch needs a cell without a value there.
    for (const auto &cell : {std::pair<int, double>{0, 5}, {1, 15}, {2, 25}, {4, 1.5}, {5, 5}})
        w->worksheet()->setCellValue(cell.first, 0, cell.second);
    // The masked cell keeps its value 5. It is the last whole "5" in the sheet, so several
    // backward and wrapping searches end on it.
    w->worksheet()->column(0)->setMasked(5);
    w->worksheet()->setCellText(0, 1, QStringLiteral("abc"));
    w->worksheet()->setCellText(1, 1, QStringLiteral("Abc"));
    w->worksheet()->setCellText(3, 1, QStringLiteral("x5"));
    w->worksheet()->setCellValue(0, 2, 1.5);
    w->worksheet()->setCellValue(2, 2, 2.25);
    // Large enough to be shown with an exponent even in this column; the "E+" searches depend on
    // the lower-case e in "1.0e+20".
    w->worksheet()->setCellValue(4, 2, 1e20);
    w->worksheet()->setCellText(1, 3, QStringLiteral("5"));
    w->worksheet()->setCellText(3, 3, QStringLiteral("ABC"));
}

// Gives "row,column", the form used in the found column of scan_data, so a failed comparison
// prints a readable position.
QString cellName(const DataTableCell &cell)
{
    return QStringLiteral("%1,%2").arg(cell.row).arg(cell.column);
}

// Reads the text through the table model, so the tests compare with what the grid displays and not
// with the stored number. The model takes a non-const window, hence the cast; only data() is
// called on it.
QString shown(const DataWindow &w, int row, int column)
{
    DataTableModel model(const_cast<DataWindow *>(&w));
    return model.data(model.index(row, column)).toString();
}

} // namespace

// Each test builds its own window, while the find settings and the two hooks are shared by the
// whole process. init() therefore puts both into a known state before every test and every data
// row.
class DataWindowFindTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sheetShowsWhatTheScansExpect();
    void cellTestMovesTheCurrentCellOnAMatch();
    void scan_data();
    void scan();
    void commaDecimalPointIsSearchedAsShown();
    void dateColumnsAreSearchedByTheirText();
    void numberColumnsAreRuledOutOnlyByForeignCharacters();

    void findAgainWithWrapFindsTheCurrentCell();
    void cancelRunsThePreviousSearch();
    void acceptedDialogBecomesTheSharedSettings();
    void emptyTextAsksEachTimeAndSearchesNothing();
    void nothingFoundBeepsOnceAndMovesNothing();
    void blockSelectionIsSearchedAndKept();
    void focusedNoteIsSearchedInstead();

private:
    // What the dialog shows, and what it answers.
    QVector<FindSettings> m_prompts;
    // False plays the Cancel button: the record is left as it was offered and m_answer is ignored.
    bool m_accept = false;
    FindSettings m_answer;
    // Counts beeps since init(), so a test can tell one beep from none or several.
    int m_beeps = 0;
};

void DataWindowFindTest::init()
{
    m_prompts.clear();
    m_accept = false;
    m_answer = FindSettings();
    m_beeps = 0;
    FindText::setPrompt([this](FindSettings &record, QWidget *) {
        // Stored before the answer overwrites the record, so m_prompts holds what the dialog was
        // offered, not what it returned.
        m_prompts.append(record);
        if (m_accept)
            record = m_answer;
        return m_accept;
    });
    setAppBeepHook([this] { ++m_beeps; });
    AppSettings &s = appSettings();
    // An empty text makes even Find Again ask, so a test that expects no dialog has to set
    // findText first.
    s.findText.clear();
    s.findCaseSensitive = true;
    s.findWholeWords = true;
    s.findBackward = false;
    s.findWrap = true;
}

// Both hooks hold a pointer to this test object and would outlive it if they stayed installed.
void DataWindowFindTest::cleanup()
{
    FindText::setPrompt(nullptr);
    setAppBeepHook(nullptr);
}

void DataWindowFindTest::sheetShowsWhatTheScansExpect()
{
    // The scans below are written against the grid's own texts.
    Fixture f(4, 6);
    fillSheet(f.window);
    QCOMPARE(shown(*f.window, 0, 0), QStringLiteral("5"));
    QCOMPARE(shown(*f.window, 1, 0), QStringLiteral("15"));
    QCOMPARE(shown(*f.window, 4, 0), QStringLiteral("1.5"));
    QCOMPARE(shown(*f.window, 0, 2), QStringLiteral("1.50"));
    QCOMPARE(shown(*f.window, 4, 2), QStringLiteral("1.0e+20"));
}

void DataWindowFindTest::cellTestMovesTheCurrentCellOnAMatch()
{
    Fixture f(4, 6);
    fillSheet(f.window);
    // The cell shows "1.50", so a whole-cell search for "1.5" fails although the stored number is
    // 1.5.
    QVERIFY(!f->cellMatches(0, 2, QStringLiteral("1.5"), Exact));
    // An empty search text does not match an empty cell, even without the whole-cell flag. The
    // check after it shows that neither failed test moved the current cell.
    QVERIFY(!f->cellMatches(3, 0, QString(), FindOption::CaseSensitive));
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(0, 0));
    QVERIFY(f->cellMatches(4, 0, QStringLiteral("1.5"), Exact));
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(4, 0));
}

void DataWindowFindTest::scan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<DataTableCellRange>("range");
    QTest::addColumn<bool>("skipStart");
    QTest::addColumn<QString>("found");

    // An end of -1 stands for the last row or column, so this range covers the sheet whatever its
    // size.
    const DataTableCellRange all(0, 0, -1, -1);
    // Forward, row by row, left to right.
    QTest::newRow("whole 5 skips 15 and 1.50") << "5" << 0 << 0 << true << true << false << false << all << true << "1,3";
    QTest::newRow("part 5 finds 1.50 first") << "5" << 0 << 0 << true << false << false << false << all << true << "0,2";
    // Starts on the "1.50" that the row above finds; skipping it leads past the empty (0,3) to
    // "15" at (1,0).
    QTest::newRow("part 5 then 15") << "5" << 0 << 2 << true << false << false << false << all << true << "1,0";
    QTest::newRow("masked cell is searched") << "5" << 1 << 3 << true << true << false << false << all << true << "5,0";
    QTest::newRow("without skip the start matches") << "5" << 0 << 0 << true << true << false << false << all << false << "0,0";
    QTest::newRow("end without wrap") << "5" << 5 << 0 << true << true << false << false << all << true << "none";
    // The same start as the row above: nothing follows (5,0), so only the wrap flag turns "none"
    // into a match at the top.
    QTest::newRow("end with wrap starts over") << "5" << 5 << 0 << true << true << false << true << all << true << "0,0";
    // Backward, right to left, row by row upwards.
    QTest::newRow("backward") << "5" << 1 << 3 << true << true << true << false << all << true << "0,0";
    QTest::newRow("backward within the row") << "5" << 5 << 3 << true << true << true << false << all << true << "5,0";
    QTest::newRow("backward from the first cell") << "5" << 0 << 0 << true << true << true << false << all << true << "none";
    // Going back from (0,0) continues at (5,3) and runs leftwards over empty cells to the masked 5
    // at (5,0).
    QTest::newRow("backward wraps to the last cell") << "5" << 0 << 0 << true << true << true << true << all << true << "5,0";
    // Case and whole words.
    QTest::newRow("case") << "abc" << 0 << 0 << true << true << false << false << all << true << "0,1";
    // Skipping the start applies to the first step only. (0,1) holds the only exact "abc", so the
    // scan goes all the way round and accepts the cell it began on.
    QTest::newRow("only match wraps to itself") << "abc" << 0 << 1 << true << true << false << true << all << true << "0,1";
    QTest::newRow("no case") << "abc" << 0 << 1 << false << true << false << false << all << true << "1,1";
    QTest::newRow("no case, part") << "BC" << 1 << 1 << false << false << false << false << all << true << "3,3";
    QTest::newRow("1.5 is not 1.50") << "1.5" << 0 << 0 << true << true << false << false << all << true << "4,0";
    QTest::newRow("1.5 is in 1.50") << "1.5" << 0 << 0 << true << false << false << false << all << true << "0,2";
    QTest::newRow("exponent without case") << "E+" << 0 << 0 << false << false << false << false << all << true << "4,2";
    // Wrap is on so that the whole sheet is covered: the failure comes from the case of the E, not
    // from reaching the end.
    QTest::newRow("exponent with case") << "E+" << 0 << 0 << true << false << false << true << all << true << "none";
    QTest::newRow("letter in a text cell") << "x" << 0 << 0 << true << false << false << false << all << true << "3,1";
    // Ranges.
    QTest::newRow("range wraps inside") << "5" << 0 << 0 << true << true << false << true
                                        << DataTableCellRange(0, 0, 2, 1) << true << "0,0";
    QTest::newRow("range from its start") << "5" << 1 << 1 << true << true << false << false
                                          << DataTableCellRange(1, 1, 5, 3) << true << "1,3";
    // Passes "25", "x5" and "1.5", which contain a 5 without being one, before reaching the 5 in
    // the last row.
    QTest::newRow("range to the last row") << "5" << 2 << 0 << true << true << false << false
                                           << DataTableCellRange(2, 0, -1, -1) << true << "5,0";
    // (0,0) lies outside the range, so the scan begins at its first cell (3,2). Starting from the
    // unclamped cell could return "abc" at (0,1) instead of "ABC" at (3,3).
    QTest::newRow("start clamped into the range") << "abc" << 0 << 0 << false << true << false << false
                                                  << DataTableCellRange(3, 2, 5, 3) << true << "3,3";
    // The only "15" is at (1,0), above the range. Wrapping must go to the end of the range, not to
    // the rest of the sheet.
    QTest::newRow("backward wrap in a range") << "15" << 3 << 1 << true << true << true << true
                                              << DataTableCellRange(3, 0, 5, 1) << true << "none";
}

void DataWindowFindTest::scan()
{
    QFETCH(QString, text);
    QFETCH(int, startRow);
    QFETCH(int, startColumn);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(bool, backward);
    QFETCH(bool, wrap);
    QFETCH(DataTableCellRange, range);
    QFETCH(bool, skipStart);
    QFETCH(QString, found);

    Fixture f(4, 6);
    fillSheet(f.window);
    // Puts the current cell on the start, so that the last check can tell a failed scan that left
    // it alone from one that moved it.
    f.grid.setCurrentCell(DataTableCell(startRow, startColumn), true, false);
    FindOptions options;
    options.setFlag(FindOption::CaseSensitive, caseSensitive);
    options.setFlag(FindOption::WholeWords, wholeWords);
    options.setFlag(FindOption::Backward, backward);
    options.setFlag(FindOption::Wrap, wrap);
    options.setFlag(FindOption::SkipStart, skipStart);
    const bool matched = f->findInRange(text, startRow, startColumn, options, range.startRow, range.startColumn,
                                        range.endRow, range.endColumn);
    QCOMPARE(matched ? cellName(f->worksheet()->currentCell()) : QStringLiteral("none"), found);
    if (!matched)
        QCOMPARE(f->worksheet()->currentCell(), DataTableCell(startRow, startColumn));
}

void DataWindowFindTest::commaDecimalPointIsSearchedAsShown()
{
    // Set before the window is made and alive until the test ends, so filling, display and search
    // all run with the comma.
    const CommaMode comma(true);
    Fixture f(4, 6);
    fillSheet(f.window);
    QCOMPARE(shown(*f.window, 4, 0), QStringLiteral("1,5"));
    QVERIFY(f->findInRange(QStringLiteral("1,5"), 0, 0, Exact | FindOption::SkipStart, 0, 0, -1, -1));
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(4, 0));
    // Wrap makes the search cover the whole sheet, so the point form is shown to match nowhere,
    // not merely nowhere after the start.
    QVERIFY(!f->findInRange(QStringLiteral("1.5"), 0, 0, Exact | FindOption::Wrap | FindOption::SkipStart, 0, 0,
                            -1, -1));
}

void DataWindowFindTest::dateColumnsAreSearchedByTheirText()
{
    // Dates may be shown with month and day names: a letter must not rule
    // out a date column as it does a number column.
    Fixture f(2, 3);
    QVERIFY(!f->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TimeType, false));
    f->worksheet()->setCellValue(2, 1, 86400.0 * 40000);
    ColumnInfo *info = f->worksheet()->columnInfo(1);
    QString text;
    // Tries format codes until the date shows a letter. The loop stops with that code still set on
    // the column, so the search below runs against exactly the text that was captured.
    for (int code = 0; code < 64 && text.isEmpty(); ++code) {
        info->dateFormat = qint16(code);
        const QString candidate = shown(*f.window, 2, 1);
        if (std::any_of(candidate.cbegin(), candidate.cend(), [](QChar ch) { return ch.isLetter(); }))
            text = candidate;
    }
    QVERIFY2(!text.isEmpty(), "no date format shows a name");
    QVERIFY(f->findInRange(text, 0, 0, Exact | FindOption::SkipStart, 0, 0, -1, -1));
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(2, 1));
}

void DataWindowFindTest::numberColumnsAreRuledOutOnlyByForeignCharacters()
{
    Fixture f(5, 2);
    const int types[] = {AbstractDataColumn::FloatType, AbstractDataColumn::TextType, AbstractDataColumn::TimeType,
                         AbstractDataColumn::DoubleType, AbstractDataColumn::LongType};
    for (int c = 0; c < 5; ++c)
        QVERIFY(!f->worksheet()->changeColumnTypeRaw(c, types[c], false));
    // Builds a fresh search for the text and returns one letter per column, y where the column may
    // hold a match and n where it is ruled out. "nyynn" thus means that only the text and date
    // columns remain.
    const auto candidates = [&](const QString &text, bool caseSensitive) {
        const CellSearch search(*f->worksheet(), text, caseSensitive ? FindOption::CaseSensitive : FindOptions());
        QString out;
        for (int c = 0; c < 5; ++c)
            out += search.columnCanMatch(c) ? QLatin1Char('y') : QLatin1Char('n');
        return out;
    };
    // Float, text, date, double, long.
    QCOMPARE(candidates(QStringLiteral("-1,234.5e+07"), true), QStringLiteral("yyyyy"));
    // A capital E does not rule out number columns even with case on, although the sheet shows a
    // small e. This test only narrows the columns; the cell comparison still decides, as in the
    // "exponent with case" row.
    QCOMPARE(candidates(QStringLiteral("1E"), true), QStringLiteral("yyyyy"));
    // The space is enough to exclude the three number columns, though both digits could occur in
    // them.
    QCOMPARE(candidates(QStringLiteral("1 2"), true), QStringLiteral("nyynn"));
    QCOMPARE(candidates(QStringLiteral("n"), false), QStringLiteral("nyynn"));
    // An empty text excludes every column, the text column included.
    QCOMPARE(candidates(QString(), true), QStringLiteral("nnnnn"));
}

// The current cell is the only match, so Find Again skips it, wraps and finds it again. That
// counts as found: no beep.
void DataWindowFindTest::findAgainWithWrapFindsTheCurrentCell()
{
    Fixture f(4, 6);
    fillSheet(f.window);
    appSettings().findText = QStringLiteral("abc");
    f.grid.setCurrentCell(DataTableCell(0, 1), true, false);
    f.grid.calls.clear();
    f->doFind(true);
    QVERIFY(m_prompts.isEmpty());
    QCOMPARE(m_beeps, 0);
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(0, 1));
    // Already current: the grid is not asked to move.
    QVERIFY(f.grid.calls.isEmpty());
}

// m_accept stays false, so the dialog is cancelled, yet the search still runs with the settings it
// was offered.
void DataWindowFindTest::cancelRunsThePreviousSearch()
{
    Fixture f(4, 6);
    fillSheet(f.window);
    AppSettings &s = appSettings();
    s.findText = QStringLiteral("ABC");
    s.findCaseSensitive = false;
    s.findWholeWords = false;
    f->doFind(false);
    QCOMPARE(m_prompts.size(), 1);
    QCOMPARE(m_prompts.at(0).findText, QStringLiteral("ABC"));
    QVERIFY(!m_prompts.at(0).caseSensitive);
    // The previous text with the previous flags: "abc" without case.
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(0, 1));
    QCOMPARE(s.findText, QStringLiteral("ABC"));
    QCOMPARE(m_beeps, 0);
}

void DataWindowFindTest::acceptedDialogBecomesTheSharedSettings()
{
    Fixture f(4, 6);
    fillSheet(f.window);
    m_accept = true;
    m_answer.findText = QStringLiteral("5");
    m_answer.wholeWords = false;
    m_answer.searchBackward = true;
    m_answer.wrapSearch = true;
    f->doFind(false);
    // Backward from the first cell wraps to the last match.
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(5, 0));
    const AppSettings &s = appSettings();
    QCOMPARE(s.findText, QStringLiteral("5"));
    QVERIFY(!s.findWholeWords);
    QVERIFY(s.findBackward);
    // Find Again goes on from there without the dialog.
    f->doFind(true);
    QCOMPARE(m_prompts.size(), 1);
    // Going back from (5,0), the next cell containing a 5 is "1.5" at (4,0). A whole-cell search
    // would have passed it, so this also proves that the partial flag was kept.
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(4, 0));
}

// Every prompt is cancelled, so the text stays empty and the second call has to ask again. Having
// nothing to search for is not a failed search, hence no beep.
void DataWindowFindTest::emptyTextAsksEachTimeAndSearchesNothing()
{
    Fixture f(4, 6);
    fillSheet(f.window);
    f->doFind(true);
    f->doFind(true);
    QCOMPARE(m_prompts.size(), 2);
    QCOMPARE(m_beeps, 0);
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(0, 0));
}

void DataWindowFindTest::nothingFoundBeepsOnceAndMovesNothing()
{
    Fixture f(4, 6);
    fillSheet(f.window);
    f.grid.selectRange(DataTableCellRange(1, 0, 3, 2));
    // Forgets the calls made by selecting the block, so that any call left afterwards comes from
    // the search.
    f.grid.calls.clear();
    appSettings().findText = QStringLiteral("zzz");
    f->doFind(true);
    QCOMPARE(m_beeps, 1);
    QVERIFY(f.grid.calls.isEmpty());
    QCOMPARE(f->worksheet()->selectionRange(), DataTableCellRange(1, 0, 3, 2));
}

void DataWindowFindTest::blockSelectionIsSearchedAndKept()
{
    Fixture f(4, 6);
    fillSheet(f.window);
    AppSettings &s = appSettings();
    s.findText = QStringLiteral("5");
    s.findWholeWords = false;
    const DataTableCellRange block(1, 0, 2, 2);
    f.grid.selectRange(block);
    // Within the block: 15, 25, 2.25 and round again to 15; never the 5
    // outside it.
    QStringList visited;
    // Four rounds for three matches: the last one shows that the search wraps inside the block.
    // Each round also checks that moving the current cell did not shrink the selection, which
    // would change the range of the next search.
    for (int i = 0; i < 4; ++i) {
        f->doFind(true);
        visited << cellName(f->worksheet()->currentCell());
        QCOMPARE(f->worksheet()->selectionRange(), block);
    }
    QCOMPARE(visited.join(QLatin1Char(' ')), QStringLiteral("2,0 2,2 1,0 2,0"));
    QCOMPARE(m_beeps, 0);

    // With a single cell selected the found cell becomes the selection.
    f.grid.setCurrentCell(DataTableCell(0, 0), true, false);
    // The search now covers the sheet again and finds "1.50" at (0,2), a cell outside the earlier
    // block.
    f->doFind(true);
    QCOMPARE(f->worksheet()->selectionRange(), DataTableCellRange::fromCell(DataTableCell(0, 2)));
}

// Uses a real, shown window because the choice between note and cells depends on keyboard focus.
void DataWindowFindTest::focusedNoteIsSearchedInstead()
{
    WindowPtr w(new DataWindow(4, 6));
    fillSheet(w.get());
    w->show();
    QApplication::setActiveWindow(w.get());
    w->showPostedNote();
    editor_area *note = w->noteEditor();
    note->setText(QStringLiteral("one abc two ABC"), true);
    note->setEditorFocus();
    // Focus may arrive only after events have been processed, so this waits for it. Searching
    // earlier could run on the cells instead.
    QTRY_VERIFY(w->noteHasFocus());
    const DataTableCell before = w->worksheet()->currentCell();

    m_accept = true;
    m_answer.findText = QStringLiteral("ABC");
    w->doFind(false);
    QCOMPARE(note->editor()->textCursor().selectedText(), QStringLiteral("ABC"));
    // Counting from 0, "abc" starts at 4 and "ABC" at 12, so the lower-case word was not taken as
    // the match. The sheet holds "ABC" at (3,3) too, which is why the current cell is checked
    // next.
    QCOMPARE(note->editor()->textCursor().selectionStart(), 12);
    QCOMPARE(w->worksheet()->currentCell(), before);
    QCOMPARE(m_beeps, 0);
}

ZP_CORE_TEST_MAIN(DataWindowFindTest)
#include "tst_DataWindowFind.moc"
