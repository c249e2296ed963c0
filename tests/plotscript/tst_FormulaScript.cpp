#include "app/ZPApplication.h"
#include "calc/FormulaEntry.h"
#include "calc/FormulaEntryForm.h"
#include "calc/FormulaRun.h"
#include "calc/FormulaScript.h"
#include "calc/ProgramServices.h"
#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "plot/Plot.h"
#include "plotscript/FormulaScriptRunner.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotscript/ScriptCommandTable.h"
#include "plotscript/ScriptCommands.h"
#include "plotscript/ScriptPictureCommands.h"
#include "plotwindow/PlotWindow.h"
#include "support/Fixtures.h"
#include "support/ToolOutput.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>
#include <random>

namespace {

// With both flags an error becomes a message with an excerpt of the text. Without ReportErrors it
// is a beep and no message.
constexpr FormulaRunFlags Reported = FormulaRunFlag::ReportErrors | FormulaRunFlag::ShowErrorPosition;

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }
ScriptedDocumentDialogs *dialogs() { return ScriptedDocumentDialogs::installed(); }

const QString Python = QStringLiteral("/usr/bin/python3");

QString headerTool()
{
    return QStringLiteral(ZP_SOURCE_DIR "/tests/plotscript/tools/picture_headers.py");
}

// Runs the reader script on a picture file and returns the fields it prints as JSON. If the tool
// fails or prints something else the object is empty, so callers test for that or compare fields
// that would then be missing.
QJsonObject headers(const QString &kind, const QString &path)
{
    return QJsonDocument::fromJson(toolOutput(Python, {headerTool(), kind, path}).toUtf8()).object();
}

bool have(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// A short write counts as a failure as well. The folder must already exist, since QFile does not
// create it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The cell as text: empty without a value, numbers in the shortest form.
QString cellText(const DataWindow *w, int row, int column)
{
    const DataColumnPtr c = w->worksheet()->column(column);
    if (!c || row >= c->rowCount() || !c->hasValue(row))
        return QString();
    if (c->type() == AbstractDataColumn::TextType)
        return c->text(row);
    // Seventeen significant digits are enough to tell any two different doubles apart.
    return QString::number(c->value(row), 'g', 17);
}

// Has none of the checks cellText() makes, so the column must exist.
double cell(const DataWindow *w, int row, int column)
{
    return w->worksheet()->column(column)->value(row);
}

QString clipboardText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? data->text() : QString();
}

// The clipboard's text as lines of tab-separated fields, numbers written
// in their shortest form and lines ended by LF, whatever format and line
// end the copy used.
QString clipboardCells()
{
    QStringList lines;
    for (const QString &line : clipboardText().split(QRegularExpression(QStringLiteral("\r?\n")))) {
        QStringList fields;
        for (const QString &field : line.split(QLatin1Char('\t'))) {
            // A field that reads as a number is written again, so 2 and 2.000 compare equal. Names
            // and empty fields fail the conversion and stay as they are.
            bool number = false;
            const double x = field.toDouble(&number);
            fields << (number ? QString::number(x, 'g', 17) : field);
        }
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

// The view dialog of a statement that shows its value, recorded instead.
class RecordedViews : public ProgramServices
{
public:
    void view(QWidget *, const QString &, const QStringList &, const QVector<double> &values) override
    {
        // Keeps the first value of the statement; value(0) yields 0 for an empty list instead of
        // reading past its end.
        shown.append(values.value(0));
    }
    QVector<double> shown;
};

} // namespace

// Formula scripts run through the program's own runner: the reading rules,
// every kind of command over real windows and files, execute statements,
// the syntax report and hostile texts.
class FormulaScriptTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and around each row of a
    // data-driven one, so no row sees the windows of the one before.
    void init();
    void cleanup();

    void readingRules_data();
    void readingRules();
    void keywordTableInOrder();
    void dataBlockAsPythonReadsIt_data();
    void dataBlockAsPythonReadsIt();
    void failedPasteTurnsRecordingBackOn();
    void selectionIsOneUndoStep_data();
    void selectionIsOneUndoStep();
    void copyWithAndWithoutTitles();
    void pasteAtCurrentCellAndAtRange();
    void cutAndClearNeedABlock();
    void mergeFileAtClampedCell();
    void openAndDataFileCommands();
    void setDirectoryFailsOnMissingFolder();
    void saveWritesAndReadsBack();
    void saveChoosesItsWindow();
    void closeOptionsNumbering();
    void closeAndCloseAllLeaveToolWindows();
    void printCommandsNeedTheirWindow();
    void pictureExports_data();
    void pictureExports();
    void pictureOptionsOfTheStatement_data();
    void pictureOptionsOfTheStatement();
    void metafileExportHeader();
    void pictureCopyOffers();
    void pictureCopyAsTiffBytes();
    void pictureExportToBadFolder();
    void scriptBlockMakesTwoPlots();
    void scriptBlockReplacesTheTemplate();
    void scriptBlockReportsItsErrors();
    void noteRunRunsTheScript();
    void executeNestsFiveDeep();
    void executeReadsTheChosenFile();
    void executeRefusesTooLargeFile();
    void executeStopsWhenTheWindowIsGone();
    void syntaxErrorExcerpts_data();
    void syntaxErrorExcerpts();
    void scriptPageQuotesTheStatementAsTyped();
    void windowPositionsOfTheScriptPage_data();
    void windowPositionsOfTheScriptPage();
    void scriptLineInTheFormulaBox();
    void longLineOnTheScriptPage();
    void hostileScripts();

private:
    // A shown data window: row r of column c holds 10 c + r + 1.
    DataWindow *data(int columns, int rows);
    PlotWindow *plot();
    // Returns true when the script failed, as the runner does.
    static bool run(const QString &script, FormulaRunFlags flags = Reported);
    // Counts data windows only; plot, layout and tool windows are left out.
    int dataWindows() const;
    QVector<DataWindow *> dataWindowList() const;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // A data document written beside the test and opened by File > Open:
    // row r of column c holds 10 c + r + 1 + first.
    DataWindow *openData(const QString &name, int columns, int rows, double first);
    // The text on the script page (the note) or in the formula box (F1),
    // run with the Run button.
    FormulaEntry *runFromEntry(int index, const QString &text);

    // Owns the main window and its documents. cleanup() destroys it before counting the windows
    // still alive.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // The folder that relative names in scripts resolve to. It is replaced by a new one in the
    // next init().
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordedViews m_views;
    // The services that were installed before the test, held here so that cleanup() can put them
    // back.
    ProgramServices *m_services = nullptr;
    int m_beeps = 0;
    int m_prints = 0;
};

// The recorders are emptied first and the hooks installed after the counters are reset. The hooks
// capture this, so cleanup() has to remove them again.
void FormulaScriptTest::init()
{
    prompts()->clear();
    dialogs()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_beeps = 0;
    m_prints = 0;
    setAppBeepHook([this] { ++m_beeps; });
    // Counts the print requests in place of showing a dialog.
    PlotWindow::setPrintDialogRunner([this](QPrinter &, QWidget *, bool) {
        ++m_prints;
        return false;
    });
    m_views.shown.clear();
    // The old services must be read before m_views replaces them, or they could not be restored.
    m_services = programServices();
    setProgramServices(&m_views);
    // Script options are shared state that a parsed statement writes into. Starting from the
    // defaults is what lets the picture option tests name exact values.
    plotScriptState().resetScriptOptions();
    appFolders()->setBaseFolder(m_dir->path());
    QGuiApplication::clipboard()->clear();
}

// Hooks and services go back before the fixture is destroyed, and the live counts are compared
// after it. A window that outlives the main window therefore fails the test that left it behind.
void FormulaScriptTest::cleanup()
{
    PlotWindow::setPrintDialogRunner(nullptr);
    setAppBeepHook(nullptr);
    setProgramServices(m_services);
    appFolders()->setBaseFolder(QString());
    m_fixture.reset();
    QCOMPARE(PlotWindow::liveCount, 0);
    QCOMPARE(DataWindow::liveCount, 0);
}

// For example data(3, 3) holds 11, 12, 13 in column 1. The undo stack and the modified flag are
// cleared after filling, so a test can count the undo steps of its own script and can close the
// window without a question.
DataWindow *FormulaScriptTest::data(int columns, int rows)
{
    DataWindow *d = app()->createDataWindow(columns, rows, NewWindowFlag::Shown);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r)
            d->worksheet()->setCellValue(r, c, 10 * c + r + 1);
    }
    d->worksheet()->clearUndoStack();
    d->setModifiedFlag(false);
    return d;
}

PlotWindow *FormulaScriptTest::plot()
{
    return app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Scatter, NewWindowFlag::Shown);
}

bool FormulaScriptTest::run(const QString &script, FormulaRunFlags flags)
{
    return runFormulaScript(script, 0, flags);
}

// Asks for place 0, 1, 2 and so on until no window answers. The order is front to back, so first()
// is the data window that was shown last.
QVector<DataWindow *> FormulaScriptTest::dataWindowList() const
{
    QVector<DataWindow *> windows;
    for (int place = 0;; ++place) {
        auto *w = qobject_cast<DataWindow *>(app()->findWindow(place, WindowKind::Data, WindowFilter::AllWindows));
        if (!w)
            return windows;
        windows.append(w);
    }
}

// The inner block destroys the window that wrote the file before File > Open runs, so the returned
// window was built from the file alone. Returns null when the file can't be written, as
// writeDataFile() gives 0 for success.
DataWindow *FormulaScriptTest::openData(const QString &name, int columns, int rows, double first)
{
    const QString file = path(name);
    {
        DataWindow w(columns, rows);
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r)
                w.worksheet()->setCellValue(r, c, 10 * c + r + 1 + first);
        }
        if (writeDataFile(&w, file, 14, false) != 0)
            return nullptr;
        w.setModifiedFlag(false);
    }
    // The answer is queued first because File_Open() asks for the name at once.
    dialogs()->answer(file);
    app()->File_Open();
    return qobject_cast<DataWindow *>(app()->frontWindow(WindowKind::Data, WindowFilter::AllWindows));
}

// The order matters: the text is stored, its page is selected, and the Run button's state is
// brought up to date, because click() does nothing on a disabled button.
FormulaEntry *FormulaScriptTest::runFromEntry(int index, const QString &text)
{
    app()->showHideFormulaEntry(true);
    FormulaEntry *entry = app()->formulaEntry();
    entry->setFormulaText(index, text);
    entry->selectFButton(index);
    entry->setRunButtonState();
    entry->form().runButton->click();
    return entry;
}

int FormulaScriptTest::dataWindows() const
{
    return dataWindowList().size();
}

// Reading ---------------------------------------------------------------------

void FormulaScriptTest::readingRules_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QVector<int>>("messages");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("newWindows");
    QTest::addColumn<QString>("column1");   // the first data window's column 1 afterwards

    // What data(3, 3) puts in column 1, for the scripts that must leave it alone.
    const QString unchanged = QStringLiteral("11 12 13");
    // Blank lines and outer blanks are skipped. Column 0 holds 1 2 3, so c1 becomes 2 4 6.
    QTest::newRow("formula lines only")
        << "  c1 = c0 * 2  \n\n\t\nc2 = c1 + 1\n" << false << QVector<int>{} << 0 << 0 << "2 4 6";
    // The lines of a block run in order: 5 first, then 5 plus 1, 2, 3.
    QTest::newRow("formula block") << "#FORMULA\nc1 = 5\nc1 = c1 + c0\n#END" << false << QVector<int>{} << 0 << 0
                                   << "6 7 8";
    // Keywords are case-sensitive. The line falls through to the formula reader, which rejects it
    // with a syntax message, and c1 = 1 is not reached.
    QTest::newRow("lower-case keyword is a formula") << "#formula\nc1 = 1" << true << QVector<int>{85} << 0 << 0
                                                     << unchanged;
    QTest::newRow("keyword with blanks around it") << "   #DATA/NOTITLE  \n5\n #END " << false << QVector<int>{}
                                                   << 0 << 1 << unchanged;
    // Up to #END the lines are cell text, so #CLOSE/ALL closes nothing and the one new window
    // stays.
    QTest::newRow("keyword inside a block is text") << "#DATA\nname\n#COPY\n#CLOSE/ALL\n#END" << false
                                                    << QVector<int>{} << 0 << 1 << unchanged;
    // An #END without a block fails with a beep, and the formula lines collected before it are not
    // run: column 1 keeps its values.
    QTest::newRow("stray end") << "c1 = 7\n#END" << true << QVector<int>{} << 1 << 0 << unchanged;
    // Here c1 = 9 and the complete #DATA block have already run when the unclosed #SELECTION
    // fails, so the nines and the new window remain.
    QTest::newRow("missing end after commands")
        << "c1 = 9\n#DATA\na\n1\n#END\n#SELECTION\n-1 0 0 0" << true << QVector<int>{} << 1 << 1 << "9 9 9";
    // The #DATA block after the failure is not reached: no window is made.
    QTest::newRow("failing command ends the script")
        << "#SELECTION\nnone\n#END\n#DATA\na\n1\n#END" << true << QVector<int>{94} << 0 << 0 << unchanged;
    QTest::newRow("earlier commands keep their effects")
        << "c1 = 3\n#SELECTION\nnone\n#END\nc1 = 4" << true << QVector<int>{94} << 0 << 0 << "3 3 3";
    // Without a plot window #PICT can only beep, yet the script goes on to c1 = 8 and succeeds.
    QTest::newRow("immediate command result is not checked") << "#PICT\nc1 = 8" << false << QVector<int>{} << 1
                                                             << 0 << "8 8 8";
    QTest::newRow("empty script") << "\n \n\t\n" << false << QVector<int>{} << 0 << 0 << unchanged;
}

// The window d is read after the script has run, so a row added to the table must not close it.
// The expected window count includes d itself, hence 1 + newWindows.
void FormulaScriptTest::readingRules()
{
    QFETCH(QString, script);
    QFETCH(bool, failed);
    QFETCH(QVector<int>, messages);
    QFETCH(int, beeps);
    QFETCH(int, newWindows);
    QFETCH(QString, column1);
    DataWindow *d = data(3, 3);
    QCOMPARE(run(script), failed);
    QCOMPARE(prompts()->numbers(), messages);
    QCOMPARE(m_beeps, beeps);
    QCOMPARE(dataWindows(), 1 + newWindows);
    QStringList values;
    for (int r = 0; r < 3; ++r)
        values << cellText(d, r, 1);
    QCOMPARE(values.join(QLatin1Char(' ')), column1);
}

// Command numbers follow the order of this list with an offset of 2: #FORMULA, at index 0, is
// command 2 and #CLEAR, at index 23, is command 25. Inserting a keyword shifts the numbers of
// those after it, and with them the sets below.
void FormulaScriptTest::keywordTableInOrder()
{
    // The keyword lines and their commands, as the table lists them.
    const QStringList lines{"#FORMULA", "#SCRIPT", "#DATA", "#DATA/NOTITLE", "#CLOSE", "#CLOSE/ALL", "#PICT",
                            "#DATAFILE", "#PICT/OPT", "#SET_DIRECTORY", "#SELECTION", "#COPY", "#MERGEFILE",
                            "#PASTE", "#PLOT_PRINT", "#PAGE_PRINT", "#OPEN", "#METAFILE/OPT", "#METAFILE",
                            "#CLOSE/OPT", "#SAVE", "#CUT", "#CLEARDATA", "#CLEAR"};
    // Commands that take no block and therefore no #END: #CLOSE, #CLOSE/ALL, #PICT, #PLOT_PRINT,
    // #PAGE_PRINT and #METAFILE.
    const QVector<int> immediate{6, 7, 8, 16, 17, 20};
    for (int i = 0; i < lines.size(); ++i) {
        const ScriptKeyword *k = scriptKeywordOf(lines.at(i));
        QVERIFY2(k, qPrintable(lines.at(i)));
        QCOMPARE(k->command, i + 2);
        QCOMPARE(k->immediate, immediate.contains(i + 2));
        QCOMPARE(scriptKeywordOfCommand(i + 2), k);
    }
    // The lookup compares the whole line exactly. A trailing blank already makes it fail, so a
    // script line has to be trimmed before it is looked up.
    for (const char *other : {"#END", "#formula", "#DATA ", "#DATAX", "", "#", "FORMULA"})
        QVERIFY2(!scriptKeywordOf(QString::fromLatin1(other)), other);
    QVERIFY(isScriptBlockEnd(QStringLiteral("#END")));
    QVERIFY(!isScriptBlockEnd(QStringLiteral("#end")));
    // The blocks that take plot-script options begin with their statement.
    const QHash<int, QString> prefixes{{3, "script"},  {9, "loaddata"},       {10, "exportpict"},
                                       {11, "ref_dir"}, {14, "loaddata"},      {18, "open"},
                                       {19, "exportmeta"}, {21, "close_options"}, {22, "save_window"}};
    // A keyword without a prefix gives an empty string, and so does a number missing from the
    // hash, so this also proves that no other command carries a prefix.
    for (int command = 2; command <= 25; ++command) {
        const char *prefix = scriptKeywordOfCommand(command)->prefix;
        QCOMPARE(prefix ? QString::fromLatin1(prefix) : QString(), prefixes.value(command));
    }
    // The number for plain formula lines and the one past the end of the table have no keyword.
    QVERIFY(!scriptKeywordOfCommand(ScriptCommand::FormulaLines));
    QVERIFY(!scriptKeywordOfCommand(26));
}

// Cells -----------------------------------------------------------------------

void FormulaScriptTest::dataBlockAsPythonReadsIt_data()
{
    QTest::addColumn<bool>("titles");
    QTest::newRow("#DATA") << true;
    QTest::newRow("#DATA/NOTITLE") << false;
}

// The same block is read by the program and, beforehand, by Python into a JSON file, and the two
// are compared cell by cell.
void FormulaScriptTest::dataBlockAsPythonReadsIt()
{
    QFETCH(bool, titles);
    const QString text = QString::fromUtf8(fixtureBytes(QStringLiteral("plotscript"), QStringLiteral("data_block.tsv")));
    const QJsonObject read =
        QJsonDocument::fromJson(fixtureBytes(QStringLiteral("plotscript"), QStringLiteral("data_block.json"))).object();
    QVector<QJsonArray> rows;
    // Under #DATA/NOTITLE the title line is ordinary data, so it is expected as the first row and
    // the others move down by one.
    if (!titles)
        rows.append(read.value("titles").toArray());
    for (const QJsonValue &row : read.value("cells").toArray())
        rows.append(row.toArray());

    // The fixture has to end with a line break, or #END would join its last row and the block
    // would not close.
    QVERIFY(!run((titles ? "#DATA\n" : "#DATA/NOTITLE\n") + text + "#END\n"));
    QCOMPARE(dataWindows(), 1);
    DataWindow *w = dataWindowList().first();
    QCOMPARE(w->worksheet()->columnCount(), 10);
    QCOMPARE(w->worksheet()->rowCount(), 100);
    QVERIFY(w->modified);
    QVERIFY(!w->worksheet()->undoRecordingOff);
    // The window was filled with recording off: nothing to undo.
    QCOMPARE(w->undoStack()->count(), 0);
    if (titles) {
        const QJsonArray names = read.value("titles").toArray();
        for (int c = 0; c < names.size(); ++c)
            QCOMPARE(w->worksheet()->columnName(c), names.at(c).toString());
    }
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString want = rows.at(r).at(c).toString();
            const QString got = cellText(w, r, c);
            bool number = false;
            const double x = want.toDouble(&number);
            // Numeric columns are compared as doubles. In a text column even something that looks
            // like a number must come back as typed.
            if (number && w->worksheet()->column(c)->type() != AbstractDataColumn::TextType)
                QCOMPARE(cell(w, r, c), x);
            else
                QCOMPARE(got, want);
        }
    }
    // The row after the last one is empty: the final line break does not add a row.
    QCOMPARE(cellText(w, rows.size(), 0), QString());
}

// Filling a new window turns undo recording off. This forces the fill to fail halfway and checks
// that recording is on again afterwards.
void FormulaScriptTest::failedPasteTurnsRecordingBackOn()
{
    // One row more than a window may hold: the paste fails.
    QString text = QStringLiteral("#DATA/NOTITLE\n");
    text.reserve(2 * (Worksheet::MaxRows + 2) + 20);
    // The loop includes MaxRows itself, which makes MaxRows + 1 lines.
    for (int r = 0; r <= Worksheet::MaxRows; ++r)
        text += QStringLiteral("1\n");
    text += QStringLiteral("#END\n#DATA\nnever\n#END\n");
    QVERIFY(run(text));
    // The window of the failed paste stays open, and the second #DATA block is not run.
    QCOMPARE(dataWindows(), 1);
    DataWindow *w = dataWindowList().first();
    QVERIFY(!w->worksheet()->undoRecordingOff);
    QVERIFY(w->modified);
    // The recording is back: an edit is an undo step.
    w->pushCellDataChange(0, 0, 5, true);
    QCOMPARE(w->undoStack()->count(), 1);
    // An empty block makes no window.
    QVERIFY(run(QStringLiteral("#DATA\n#END")));
    QCOMPARE(dataWindows(), 1);
}

void FormulaScriptTest::selectionIsOneUndoStep_data()
{
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QRect>("selected");   // x columns, y rows
    // A first number of -1 selects everything. The window has 4 columns and 20 rows, so the far
    // corner is column 3, row 19.
    QTest::newRow("whole table") << "-1 0 0 0" << QRect(QPoint(0, 0), QPoint(3, 19));
    // A script gives start row, end row, start column, end column, whereas QPoint takes the column
    // first: 2 5 1 2 becomes (1, 2) to (2, 5).
    QTest::newRow("rows then columns") << "2 5 1 2" << QRect(QPoint(1, 2), QPoint(2, 5));
    QTest::newRow("put in order") << "5 2 2 1" << QRect(QPoint(1, 2), QPoint(2, 5));
    // Row 900 is reduced to 19 and column 50 to 3, the last of each.
    QTest::newRow("clamped") << "3 900 2 50" << QRect(QPoint(2, 3), QPoint(3, 19));
    // Reads as 4 0 1 0, and each pair is then put in order: rows 0 to 4, columns 0 to 1.
    QTest::newRow("non-numbers count 0") << "4 x 1 y" << QRect(QPoint(0, 0), QPoint(1, 4));
}

void FormulaScriptTest::selectionIsOneUndoStep()
{
    QFETCH(QString, numbers);
    QFETCH(QRect, selected);
    DataWindow *w = data(4, 20);
    QVERIFY(!run("#SELECTION\n" + numbers + "\n#END"));
    const DataTableCellRange range = w->worksheet()->selectionRange();
    QCOMPARE(QRect(QPoint(range.startColumn, range.startRow), QPoint(range.endColumn, range.endRow)), selected);
    // data() cleared the stack, so the single entry is the one the script added.
    QCOMPARE(w->undoStack()->count(), 1);
    QCOMPARE(w->undoStack()->text(0), appText(148));
    QVERIFY(prompts()->numbers().isEmpty());

    // No number at all, and a script without a data window.
    QVERIFY(run(QStringLiteral("#SELECTION\nnone at all\n#END")));
    QCOMPARE(prompts()->numbers(), QVector<int>{94});
    // The same failure without flags shows no message: the count stays at the 1 from before.
    QVERIFY(run(QStringLiteral("#SELECTION\nnone\n#END"), FormulaRunFlags()));
    QCOMPARE(prompts()->count(), 1);
    // No data window has this id, so the selection fails.
    QVERIFY(selectScriptRange(-5, 0, 0, 0, 0));
}

// Ranges are inclusive. Rows 1 to 2 of columns 0 to 1 hold 2, 12 and 3, 13. With title = yes the
// column names go in front as a line of their own.
void FormulaScriptTest::copyWithAndWithoutTitles()
{
    DataWindow *w = data(3, 5);
    w->pushSetColumnName(0, QStringLiteral("first"));
    w->pushSetColumnName(1, QStringLiteral("second"));
    QVERIFY(!run(QStringLiteral("#COPY\n1 2 0 1\n#END")));
    QCOMPARE(clipboardCells(), QStringLiteral("2\t12\n3\t13"));
    QVERIFY(!run(QStringLiteral("#COPY\ntitle = yes 0 1 0 1\n#END")));
    QCOMPARE(clipboardCells(), QStringLiteral("first\tsecond\n1\t11\n2\t12"));
    // A single cell is no block to copy.
    QGuiApplication::clipboard()->clear();
    // Fails without a message. The clipboard was emptied just before, so the old copy can't hide
    // the missing one.
    QVERIFY(run(QStringLiteral("#COPY\n4 4 1 1\n#END")));
    QCOMPARE(clipboardText(), QString());
    // The word title needs a yes or no after it. A number there makes the whole block unreadable,
    // which is message 95.
    QVERIFY(run(QStringLiteral("#COPY\ntitle 0 1 0 1\n#END")));
    QCOMPARE(prompts()->numbers(), QVector<int>{95});
}

void FormulaScriptTest::pasteAtCurrentCellAndAtRange()
{
    DataWindow *w = app()->createDataWindow(4, 10, NewWindowFlag::Shown);
    w->worksheet()->clearUndoStack();
    QGuiApplication::clipboard()->setText(QStringLiteral("7\t8\n9\t10"));
    // Sets the current cell to row 2, column 1, where a #PASTE with an empty block starts.
    w->pushSetCurrentCell(DataTableCell(2, 1), true, true);
    QVERIFY(!run(QStringLiteral("#PASTE\n#END")));
    QCOMPARE(cell(w, 2, 1), 7.0);
    QCOMPARE(cell(w, 2, 2), 8.0);
    QCOMPARE(cell(w, 3, 1), 9.0);
    QCOMPARE(cell(w, 3, 2), 10.0);
    QGuiApplication::clipboard()->setText(QStringLiteral("t\tu\n1\t2"));
    // The first clipboard line becomes the column names and the values start at row 6, column 0. A
    // range of one cell is accepted here because it names the starting corner, unlike in #COPY.
    QVERIFY(!run(QStringLiteral("#PASTE\ntitle yes 6 6 0 0\n#END")));
    QCOMPARE(w->worksheet()->columnName(0), QStringLiteral("t"));
    QCOMPARE(w->worksheet()->columnName(1), QStringLiteral("u"));
    QCOMPARE(cell(w, 6, 0), 1.0);
    QCOMPARE(cell(w, 6, 1), 2.0);
    QVERIFY(run(QStringLiteral("#PASTE\ntitle\n#END")));
    QCOMPARE(prompts()->numbers(), QVector<int>{95});
}

void FormulaScriptTest::cutAndClearNeedABlock()
{
    DataWindow *w = data(3, 6);
    // Takes rows 0 and 1 out of column 0 and closes the gap, so the 3 that stood in row 2 is now
    // in row 0.
    QVERIFY(!run(QStringLiteral("#CUT\n0 1 0 0\n#END")));
    QCOMPARE(clipboardCells(), QStringLiteral("1\n2"));
    // The cells below moved up.
    QCOMPARE(cell(w, 0, 0), 3.0);
    // Empties the cells without moving others: row 2 of column 1 still holds its 13.
    QVERIFY(!run(QStringLiteral("#CLEARDATA\n0 1 1 1\n#END")));
    QVERIFY(!w->worksheet()->column(1)->hasValue(0));
    QVERIFY(!w->worksheet()->column(1)->hasValue(1));
    QCOMPARE(cell(w, 2, 1), 13.0);   // cleared in place
    QVERIFY(!run(QStringLiteral("#CLEAR\ntitle yes 0 5 2 2\n#END")));
    QVERIFY(!w->worksheet()->column(2)->hasValue(0));
    QCOMPARE(w->worksheet()->columnName(2), QStringLiteral("C"));
    // A single cell: nothing happens and the script stops.
    QVERIFY(run(QStringLiteral("#CLEAR\n3 3 0 0\n#END")));
    QCOMPARE(cell(w, 3, 0), 6.0);
    QVERIFY(run(QStringLiteral("#CLEARDATA\nnothing\n#END")));
    QVERIFY(run(QStringLiteral("#CUT\nnothing\n#END")));
    // The single cell gave no message. A block without numbers is message 94 for #CLEARDATA and 95
    // for #CUT.
    QCOMPARE(prompts()->numbers(), (QVector<int>{94, 95}));
}

// Files -----------------------------------------------------------------------

void FormulaScriptTest::mergeFileAtClampedCell()
{
    DataWindow *w = data(2, 6);
    QVERIFY(writeFile(path("merge.txt"), "5\t6\n7\t8\n"));
    // The position is row 3, column 99. The window has two columns, so the merge starts in column
    // 1 and the second field goes into a third column that did not exist before.
    QVERIFY(!run("#MERGEFILE\nfile \"merge.txt\" delimiter = tab read_titles no position 3 99\n#END"));
    // Column 99 is the last one, 1.
    QCOMPARE(cell(w, 3, 1), 5.0);
    QCOMPARE(cell(w, 4, 1), 7.0);
    QCOMPARE(cell(w, 3, 2), 6.0);
    // The row above the merge position is unchanged.
    QCOMPARE(cell(w, 2, 1), 13.0);
    QCOMPARE(appTextImportFormat().delimiterKind, 0);
    // A missing file asks for one; cancelled, the script stops.
    QVERIFY(run(QStringLiteral("#MERGEFILE\nfile \"missing.txt\"\n#END")));
    QCOMPARE(dialogs()->shown.size(), 1);
    // A file name has to be quoted. The bare number is a syntax error and no second dialog
    // appears.
    QVERIFY(run(QStringLiteral("#MERGEFILE\nfile 12\n#END")));
    QCOMPARE(prompts()->numbers(), QVector<int>{85});
}

void FormulaScriptTest::openAndDataFileCommands()
{
    QVERIFY(writeFile(path("table.txt"), "a\tb\n1\t2\n"));
    // Unlike #MERGEFILE, this reads the file into a window of its own.
    QVERIFY(!run(QStringLiteral("#DATAFILE\nfile \"table.txt\" read_titles yes\n#END")));
    QCOMPARE(dataWindows(), 1);
    DataWindow *w = dataWindowList().first();
    QCOMPARE(w->worksheet()->columnName(1), QStringLiteral("b"));
    QCOMPARE(cell(w, 0, 1), 2.0);
    // #OPEN takes a document; the missing one is chosen in the dialog.
    DataWindow *saved = data(2, 3);
    QCOMPARE(writeDataFile(saved, path("doc.yda"), 14, true), 0);
    dialogs()->answer(path("doc.yda"));
    QVERIFY(!run(QStringLiteral("#OPEN\nfile \"nowhere.yda\"\n#END")));
    // The window from #DATAFILE, the one made by data() and the document just opened, which is in
    // front.
    QCOMPARE(dataWindows(), 3);
    QCOMPARE(dataWindowList().first()->filePath, QFileInfo(path("doc.yda")).absoluteFilePath());
    QVERIFY(run(QStringLiteral("#OPEN\nfile \"nowhere.yda\"\n#END")));   // cancelled
    QCOMPARE(dataWindows(), 3);
}

void FormulaScriptTest::setDirectoryFailsOnMissingFolder()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    QVERIFY(writeFile(path("sub/in.txt"), "4\n"));
    // Both steps are in one script, so in.txt is found only if the new base folder applies to the
    // commands that follow it.
    QVERIFY(!run(QStringLiteral("#SET_DIRECTORY\ndirectory = \"sub\"\n#END\n#DATAFILE\nfile \"in.txt\"\n#END")));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QDir(appFolders()->baseFolder).canonicalPath(), QDir(path("sub")).canonicalPath());
    QCOMPARE(dataWindows(), 1);
    // The failing command stops the script before #DATA, and the base folder keeps its last good
    // value.
    QVERIFY(run(QStringLiteral("#SET_DIRECTORY\ndirectory \"no such folder\"\n#END\n#DATA\nx\n1\n#END")));
    QCOMPARE(prompts()->numbers(), QVector<int>{97});
    QCOMPARE(dataWindows(), 1);
    QCOMPARE(QDir(appFolders()->baseFolder).canonicalPath(), QDir(path("sub")).canonicalPath());
}

void FormulaScriptTest::saveWritesAndReadsBack()
{
    DataWindow *w = data(3, 4);
    w->pushSetColumnName(2, QStringLiteral("third"));
    w->setModifiedFlag(true);
    // The extension follows the window type: saved.txt is written as saved.yda, and no file with
    // the typed name appears.
    QVERIFY(!run(QStringLiteral("#SAVE\nwindow 1 wintype data file \"saved.txt\"\n#END")));
    const QString file = QFileInfo(path("saved.yda")).absoluteFilePath();
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(!QFileInfo::exists(path("saved.txt")));
    // Saving from a script leaves the window as Save As would: it takes the file's path and name,
    // is no longer modified, can be saved in place and heads the recent files.
    QCOMPARE(w->filePath, file);
    QCOMPARE(w->name, QStringLiteral("saved"));
    QVERIFY(!w->modified);
    QVERIFY(w->canSaveInPlace);
    QCOMPARE(app()->recentFiles.entries().value(0).filePath(), file);
    // Read back into a window of its own.
    QVERIFY(!openDocumentFile(file, OpenFlags()));
    DataWindow *back = dataWindowList().first();
    QVERIFY(back != w);
    QCOMPARE(back->worksheet()->columnName(2), QStringLiteral("third"));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            QCOMPARE(cell(back, r, c), cell(w, r, c));
    }
    // A folder that does not exist.
    QVERIFY(run(QStringLiteral("#SAVE\nwindow 1 file \"none/x\"\n#END")));
    QCOMPARE(prompts()->numbers(), QVector<int>{96});
    // A file that cannot be written ends the script; the window keeps its file.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("taken.yda")));
    QVERIFY(run(QStringLiteral("#SAVE\nwindow 1 file \"taken\"\n#END\n#CLOSE/ALL")));
    QCOMPARE(prompts()->numbers(), (QVector<int>{96, 19}));
    QCOMPARE(w->filePath, file);
    // Two windows are still open, so #CLOSE/ALL after the failed save was not reached.
    QCOMPARE(dataWindows(), 2);
}

void FormulaScriptTest::saveChoosesItsWindow()
{
    DataWindow *d = data(2, 3);
    PlotWindow *p = plot();
    // The data window is older and of the other kind: window 1 counts among plot windows alone
    // once wintype is given.
    QVERIFY(!run(QStringLiteral("#SAVE\nwintype = plot window = 1 file = \"graph\"\n#END")));
    const QString plotFile = QFileInfo(path("graph.ypc")).absoluteFilePath();
    QVERIFY(QFileInfo::exists(plotFile));
    QCOMPARE(p->filePath, plotFile);
    QVERIFY(d->filePath.isEmpty());
    QVERIFY(!openDocumentFile(plotFile, OpenFlags()));
    QCOMPARE(app()->plotWindowCount(), 2);
    // Without a file the window's own Save runs: saved in place.
    QCOMPARE(writeDataFile(d, path("in_place.yda"), 14, true), 0);
    d->setFileName(path("in_place.yda"));
    d->canSaveInPlace = true;
    d->setModifiedFlag(true);
    QVERIFY(!run(QStringLiteral("#SAVE\nwintype data window 1\n#END")));
    QVERIFY(QFileInfo::exists(path("in_place.yda")));
    // There is one data window, and counting starts at 1, so both 2 and 0 name no window.
    QVERIFY(run(QStringLiteral("#SAVE\nwintype data window 2\n#END")));
    QVERIFY(run(QStringLiteral("#SAVE\nwindow 0\n#END")));
}

// Windows are numbered from the front. They are made in the order d1, d2, plot, d3, so the data
// windows count as d3 = 1, d2 = 2, d1 = 3, with the plot window left out.
void FormulaScriptTest::closeOptionsNumbering()
{
    const int d1 = data(2, 3)->windowId();
    DataWindow *second = data(2, 3);
    const int d2 = second->windowId();
    const int p = plot()->plotWindowId;
    const int d3 = data(2, 3)->windowId();
    // Windows are looked up by id, because a pointer to a closed window would dangle.
    auto open = [](int id) { return app()->dataWindowById(id) != nullptr; };
    // The second data window from the front: d2, modified, closed without
    // saving and without asking.
    second->setModifiedFlag(true);
    QVERIFY(!run(QStringLiteral("#CLOSE/OPT\nwindow 2 wintype = data\n#END")));
    QVERIFY(!open(d2) && open(d1) && open(d3));
    QCOMPARE(app()->plotWindowCount(), 1);
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(!run(QStringLiteral("#CLOSE/OPT\nwindow 1 wintype plot\n#END")));
    QVERIFY(!app()->plotWindowById(p));
    QVERIFY(open(d1) && open(d3));
    // Any window: the front document window, not a tool window.
    app()->showHideFormulaEntry(true);
    // The entry window is in front now but is not counted, so window 1 is d3.
    QVERIFY(!run(QStringLiteral("#CLOSE/OPT\nwindow 1\n#END")));
    QVERIFY(!open(d3) && open(d1));
    QVERIFY(app()->formulaEntry()->isVisible());
    // Only d1 is left, so there is no second window to close.
    QVERIFY(run(QStringLiteral("#CLOSE/OPT\nwindow 2\n#END")));
    QVERIFY(open(d1));
    // Saving first: the save goes through Save As, which is cancelled.
    app()->dataWindowById(d1)->setModifiedFlag(true);
    // The window has no file yet, which is why saving leads to Save As. No answer is queued, so
    // the save fails and the window must stay open.
    QVERIFY(run(QStringLiteral("#CLOSE/OPT\nwindow 1 save yes\n#END")));
    QVERIFY(open(d1));
    QVERIFY(run(QStringLiteral("#CLOSE/OPT\nwindow x\n#END")));
    QCOMPARE(prompts()->numbers(), QVector<int>{85});
}

void FormulaScriptTest::closeAndCloseAllLeaveToolWindows()
{
    data(2, 3);
    // A QPointer becomes null when its window is deleted, so the check below can tell whether the
    // wrong window was closed.
    QPointer<DataWindow> front = data(2, 3);
    plot();
    app()->showHideFormulaEntry(true);
    app()->createNewPlotScriptWin(true);
    // #CLOSE: the front document window, here the plot window.
    QVERIFY(!run(QStringLiteral("#CLOSE")));
    // The entry and script windows were opened after the plot window, yet #CLOSE passes over them.
    QCOMPARE(app()->plotWindowCount(), 0);
    QVERIFY(front);
    QVERIFY(!run(QStringLiteral("#CLOSE/ALL")));
    QCOMPARE(dataWindows(), 0);
    QVERIFY(app()->formulaEntry()->isVisible());
    QVERIFY(app()->plotScriptWindow()->isVisible());
    QCOMPARE(prompts()->count(), 0);
}

void FormulaScriptTest::printCommandsNeedTheirWindow()
{
    QVERIFY(!run(QStringLiteral("#PLOT_PRINT")));   // immediate: its result is not checked
    QCOMPARE(m_beeps, 1);
    QCOMPARE(m_prints, 0);
    plot();
    QVERIFY(!run(QStringLiteral("#PLOT_PRINT")));
    QCOMPARE(m_prints, 1);
    QString text;
    // Called directly to see the command's own result, which the script reader ignores for
    // immediate commands.
    QVERIFY(!runScriptCommand(text, ScriptCommand::PlotPrint, nullptr, 0, Reported));
    QCOMPARE(m_prints, 2);
    // Page printing needs a layout window, as plot printing needs a plot window.
    QVERIFY(app()->createNewLayoutWin(false));
    QVERIFY(!runScriptCommand(text, ScriptCommand::PagePrint, nullptr, 0, Reported));
    QCOMPARE(m_prints, 3);
}

// Pictures --------------------------------------------------------------------

void FormulaScriptTest::pictureExports_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("suffix");
    // The unscaled size is one pixel per point, so dpi 144 gives 144 / 72 = 2 and scale 200 gives
    // 200 / 100 = 2.
    QTest::addColumn<double>("scale");   // of the 72-dpi size
    QTest::newRow("png") << "type = png" << "png" << 1.0;
    QTest::newRow("gif is png") << "type gif dpi 144" << "png" << 2.0;
    QTest::newRow("bmp") << "type = bitmap scale 200" << "bmp" << 2.0;
    QTest::newRow("jpeg") << "type jpeg compression = jpeg_high" << "jpeg" << 1.0;
    QTest::newRow("tiff") << "type tiff compression tiff_none" << "tiff" << 1.0;
    // A type that is not recognised falls back to TIFF.
    QTest::newRow("other is tiff") << "type = pict" << "tiff" << 1.0;
    QTest::newRow("svg") << "type svg" << "svg" << 1.0;
    QTest::newRow("pdf") << "type pdf" << "pdf" << 1.0;
}

void FormulaScriptTest::pictureExports()
{
    QFETCH(QString, options);
    QFETCH(QString, suffix);
    QFETCH(double, scale);
    PlotWindow *p = plot();
    const QSizeF page = p->plot()->settings.dimensions.pageRect.size() * scale;
    // The typed suffix is replaced by that of the chosen type, so picture.any becomes picture.png
    // and so on.
    QVERIFY(!run("#PICT/OPT\n" + options + " file \"picture.any\"\n#END"));
    const QString file = path("picture." + suffix);
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    QVERIFY(prompts()->numbers().isEmpty());
    // Sizes may differ by up to 2 units, as page sizes need not be whole pixels.
    auto near = [](double got, double want) { return std::abs(got - want) <= 2; };
    if (suffix == "png" || suffix == "bmp" || suffix == "jpeg") {
        const QJsonObject h = headers(suffix, file);
        QVERIFY2(!h.isEmpty(), "the header reader ran");
        if (suffix == "png") {
            QVERIFY(h.value("signature").toBool());
            QCOMPARE(h.value("chunk").toString(), QStringLiteral("IHDR"));
        } else if (suffix == "bmp") {
            QCOMPARE(h.value("magic").toString(), QStringLiteral("BM"));
            // The size in the file header must equal the real length of the file, which a
            // truncated write would not satisfy.
            QCOMPARE(h.value("size").toInt(), h.value("actual").toInt());
        } else {
            QVERIFY(h.value("soi").toBool());
            QCOMPARE(h.value("components").toInt(), 3);
        }
        QVERIFY2(near(h.value("width").toDouble(), page.width()), qPrintable(QString::number(h.value("width").toInt())));
        QVERIFY(near(h.value("height").toDouble(), page.height()));
    } else if (suffix == "tiff") {
        // TIFF, SVG and PDF are read by separate programs. If one is not installed the row is
        // skipped and does not fail.
        if (!have(QStringLiteral("tiffinfo")))
            QSKIP("tiffinfo is not installed");
        const QString info = toolOutput(QStringLiteral("tiffinfo"), {file});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Image Width: (\\d+) Image Length: (\\d+)")).match(info);
        QVERIFY2(m.hasMatch(), qPrintable(info));
        QVERIFY(near(m.captured(1).toDouble(), page.width()));
        QVERIFY(near(m.captured(2).toDouble(), page.height()));
        // Checks both ways: the tiff_none row must be uncompressed and the row that falls back to
        // TIFF must not be.
        QCOMPARE(info.contains(QStringLiteral("Compression Scheme: None")), options.contains("tiff_none"));
    } else if (suffix == "svg") {
        if (!have(QStringLiteral("rsvg-convert")))
            QSKIP("rsvg-convert is not installed");
        const QString png = path("svg.png");
        QProcess render;
        render.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-f"), QStringLiteral("png"),
                                                      QStringLiteral("-o"), png, file});
        // The exit code is meaningful only once the process has finished.
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
        const QJsonObject h = headers(QStringLiteral("png"), png);
        // For SVG the test is that another renderer can draw it; the size is not compared with the
        // page.
        QVERIFY(h.value("width").toInt() > 0 && h.value("height").toInt() > 0);
    } else {
        if (!have(QStringLiteral("pdfinfo")))
            QSKIP("pdfinfo is not installed");
        const QString info = toolOutput(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))), qPrintable(info));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        QVERIFY(m.hasMatch());
        // pdfinfo gives points, and the PDF row has a scale of 1, so the page size is compared
        // directly.
        QVERIFY(near(m.captured(1).toDouble(), page.width()));
        QVERIFY(near(m.captured(2).toDouble(), page.height()));
    }
}

void FormulaScriptTest::pictureOptionsOfTheStatement_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("options");   // same/frame size, axis w x h, frame w x h, scale, white, colour, clear, q, c
    // The defaults: axes 400 wide, frame 500, colour, compression choice 1.
    QTest::newRow("defaults") << "exportpict" << 25 << "1 0 400x0 500x0 100 0 1 0 0 1";
    // Lengths are kept in hundredths of an inch: 4 and 3 inches become 400x300. The frame keeps
    // its default because the axes were fixed.
    QTest::newRow("fix the axes in inches") << "exportpict type png size fix_axis x_size 4 y_size = 3 scale 150"
                                            << 26 << "0 0 400x300 500x0 150 0 1 0 0 1";
    // 2.54 cm is one inch, so the width is 100. A size of auto is kept as 0.
    QTest::newRow("fix the frame in centimetres")
        << "exportpict type bmp size = fix_frame units cm x_size 2.54 y_size auto" << 20 << "0 1 400x0 100x0 100 0 1 0 0 1";
    QTest::newRow("grey and clear where they apply")
        << "exportpict type tiff grayscale yes transparent yes min_whitespace yes compression tiff_zip" << 25
        << "1 0 400x0 500x0 100 1 0 1 0 2";
    // The statement is accepted, but for this type the picture stays in colour and opaque.
    QTest::newRow("no grey or clear for svg")
        << "exportpict type svg grayscale yes transparent yes" << 29 << "1 0 400x0 500x0 100 0 1 0 0 1";
    // A dpi of 36 is half of 72, hence 50 percent. JPEG uses the quality field, here 4, and
    // transparency is dropped.
    QTest::newRow("jpeg quality") << "exportpict type jpeg compression jpeg_low transparent yes dpi 36" << 23
                                  << "1 0 400x0 500x0 50 0 1 0 4 1";
    QTest::newRow("metafile") << "exportmeta size fix_axis x_size 1 hires yes min_whitespace yes" << 28
                              << "0 0 100x0 500x0 100 1 1 0 0 1";
}

void FormulaScriptTest::pictureOptionsOfTheStatement()
{
    QFETCH(QString, statement);
    QFETCH(int, code);
    QFETCH(QString, options);
    // Parsing writes into the shared script state, which scriptPictureOptions() then reads. init()
    // has reset that state, so whatever a statement does not name has its default.
    QVERIFY(!parseScriptStatement(statement, Reported));
    // Starts at a value that no row expects, so a code that was not set would show.
    int got = -1;
    const ImageExportOptions o = scriptPictureOptions(plotScriptState(), statement.startsWith("exportmeta"), got);
    QCOMPARE(got, code);
    auto size = [](const QSizeF &s) { return QStringLiteral("%1x%2").arg(qRound(s.width())).arg(qRound(s.height())); };
    // All fields go into one string, so a failure prints the complete set beside the expected one.
    // The order is that of the options column.
    const QString shown = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                              .arg(int(o.sameSizeAsPlot))
                              .arg(int(o.useFrameSize))
                              .arg(size(o.axisSize), size(o.frameSize))
                              .arg(o.scalePercent)
                              .arg(int(o.minimalWhiteSpace))
                              .arg(int(o.useColor))
                              .arg(int(o.transparent))
                              .arg(o.quality)
                              .arg(o.compression);
    QCOMPARE(shown, options);
}

void FormulaScriptTest::metafileExportHeader()
{
    PlotWindow *p = plot();
    const QSizeF page = p->plot()->settings.dimensions.pageRect.size();
    // The name has no extension; .emf is added.
    QVERIFY(!run(QStringLiteral("#METAFILE/OPT\nfile = \"meta\" hires yes\n#END")));
    const QString file = path("meta.emf");
    QVERIFY(QFileInfo::exists(file));
    const QJsonObject h = headers(QStringLiteral("emf"), file);
    QCOMPARE(h.value("type").toInt(), 1);   // EMR_HEADER
    QVERIFY(h.value("signature").toBool());
    QCOMPARE(h.value("version").toInt(), 0x10000);
    QCOMPARE(h.value("bytes").toInt(), h.value("actual").toInt());
    // The record count and the byte count in the header must match what the reader finds by
    // walking the records, and the last record must end exactly at the end of the file.
    QCOMPARE(h.value("records").toInt(), h.value("walked").toInt());
    QCOMPARE(h.value("end").toInt(), h.value("actual").toInt());
    QCOMPARE(h.value("last").toInt(), 14);   // EMR_EOF
    // The frame in hundredths of a millimetre: the page in points.
    const QJsonArray frame = h.value("frame").toArray();
    // Hundredths of a millimetre to points: divide by 100 for millimetres, by 25.4 for inches,
    // then multiply by 72. A frame 2540 units wide is one inch, or 72 points.
    const double width = (frame.at(2).toDouble() - frame.at(0).toDouble()) / 100 / 25.4 * 72;
    const double height = (frame.at(3).toDouble() - frame.at(1).toDouble()) / 100 / 25.4 * 72;
    QVERIFY2(std::abs(width - page.width()) <= 2, qPrintable(QString::number(width)));
    QVERIFY(std::abs(height - page.height()) <= 2);
}

void FormulaScriptTest::pictureCopyOffers()
{
    QVERIFY(!run(QStringLiteral("#PICT")));
    QCOMPARE(m_beeps, 1);   // no plot window
    plot();
    // Plain and optioned forms of both commands must offer the same two formats. Without a file
    // name, the commands with options copy to the clipboard too.
    for (const QString &script : {QStringLiteral("#PICT"), QStringLiteral("#METAFILE"),
                                  QStringLiteral("#PICT/OPT\ntype png dpi 144\n#END"),
                                  QStringLiteral("#METAFILE/OPT\nscale 50\n#END")}) {
        // Emptied for each script, or the offer of the one before could pass for this one's.
        QGuiApplication::clipboard()->clear();
        QVERIFY2(!run(script), qPrintable(script));
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY2(data->formats().contains(QStringLiteral("corvalumetry/qpicture")), qPrintable(script));
        QVERIFY(data->formats().contains(QStringLiteral("image/x-emf")));
        const QByteArray emf = data->data(QStringLiteral("image/x-emf"));
        QVERIFY(emf.size() > 88);
        // In an EMF header the signature follows the type, the size and two rectangles: 4 + 4 + 16
        // + 16 = 40 bytes. The fixed header is 88 bytes long, so a file with any content is
        // larger.
        QCOMPARE(emf.mid(40, 4), QByteArray(" EMF"));
        QVERIFY(!data->data(QStringLiteral("corvalumetry/qpicture")).isEmpty());
    }
}

void FormulaScriptTest::pictureCopyAsTiffBytes()
{
    PlotWindow *p = plot();
    const QSizeF page = p->plot()->settings.dimensions.pageRect.size();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QByteArray tiff;
    QString text;
    // Given a byte array, the command puts the picture there as TIFF and leaves the clipboard
    // alone, which the kept text proves.
    QVERIFY(!runScriptCommand(text, ScriptCommand::Pict, &tiff, 0, Reported));
    QVERIFY(tiff.startsWith("II*") || tiff.startsWith("MM\0*"));
    QCOMPARE(clipboardText(), QStringLiteral("kept"));
    const QImage image = QImage::fromData(tiff, "TIFF");
    QVERIFY(std::abs(image.width() - page.width()) <= 2);
    // The options of the parse, through the same bytes.
    text = QStringLiteral("exportpict\nscale 200");
    QVERIFY(!runScriptCommand(text, ScriptCommand::PictOptions, &tiff, 0, Reported));
    // The command empties the text it was given, so it has to be set again before the next call.
    QVERIFY(text.isEmpty());
    QVERIFY(std::abs(QImage::fromData(tiff, "TIFF").width() - 2 * page.width()) <= 2);
    // A scale no picture can be drawn at.
    text = QStringLiteral("exportpict\nscale 0");
    QVERIFY(runScriptCommand(text, ScriptCommand::PictOptions, &tiff, 0, Reported));
}

void FormulaScriptTest::pictureExportToBadFolder()
{
    plot();
    // A missing folder is reported and not created. The message names the folder.
    QVERIFY(run(QStringLiteral("#PICT/OPT\ntype png file \"missing/folder/p\"\n#END")));
    QCOMPARE(prompts()->numbers(), QVector<int>{96});
    QVERIFY(prompts()->last().text.contains(QStringLiteral("missing/folder")));
    QVERIFY(run(QStringLiteral("#METAFILE/OPT\nfile \"missing/m\"\n#END"), FormulaRunFlags()));
    // Without flags the failure is a beep: the prompt count stays at 1.
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(m_beeps, 1);
}

// Plot scripts ----------------------------------------------------------------

void FormulaScriptTest::scriptBlockMakesTwoPlots()
{
    DataWindow *d = data(4, 6);
    app()->createNewPlotScriptWin(false);
    PlotScriptWindow *window = app()->plotScriptWindow();
    QVERIFY(window);
    QVERIFY(!run(QStringLiteral("#SCRIPT\nplot_type scatter\nbegin_group x 1 y 2 title \"One\" end_group\n"
                                "begin_group x 1 y 3 title \"Two\" end_group\n#END")));
    QCOMPARE(app()->plotWindowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        PlotWindow *w = app()->plotWindowFromTop(i);
        QCOMPARE(w->plotType(), int(PlotType::Scatter));
        QCOMPARE(w->plot()->dataSelection.dataWindowIdAt(0), qint32(d->windowId()));
    }
    QCOMPARE(window->scriptRecord().groups.size(), 2);
    QCOMPARE(window->scriptRecord().titles, (QVector<QString>{"One", "Two"}));
    // The options styled these plots only.
    QCOMPARE(plotScriptState().variableFlags, 0);
    QVERIFY(plotScriptState().axisOptions[0] == ScriptAxisOptions());
}

void FormulaScriptTest::scriptBlockReplacesTheTemplate()
{
    data(3, 4);
    app()->createNewPlotScriptWin(false);
    PlotScriptWindow *window = app()->plotScriptWindow();
    const QString script = QStringLiteral("#SCRIPT\nplot_type scatter begin_group x 0 y 1 end_group\n#END");
    // An unmodified template plot that the new script does not use goes.
    const int unused = plot()->plotWindowId;
    window->setTemplateWindowId(unused);
    QVERIFY(window->hasValidTemplate());
    QVERIFY(!run(script));
    QVERIFY(!app()->plotWindowById(unused));
    QCOMPARE(app()->plotWindowCount(), 1);
    QVERIFY(!window->scriptRecord().templateIsPlot);
    // A modified one asks first: kept when the question is cancelled, and
    // the script runs all the same.
    PlotWindow *edited = plot();
    edited->setModifiedFlag(true);
    window->setTemplateWindowId(edited->plotWindowId);
    prompts()->answerWith(QMessageBox::Cancel);
    QVERIFY(!run(script));
    QCOMPARE(prompts()->count(), 1);
    QVERIFY(app()->plotWindowById(edited->plotWindowId));
    // The plot of the first run, the edited template that was kept, and the plot of the second
    // run.
    QCOMPARE(app()->plotWindowCount(), 3);
}

void FormulaScriptTest::scriptBlockReportsItsErrors()
{
    data(3, 4);
    app()->createNewPlotScriptWin(false);
    QVERIFY(run(QStringLiteral("#SCRIPT\nplot_type nonsense\n#END")));
    QCOMPARE(prompts()->numbers(), QVector<int>{85});
    QCOMPARE(app()->plotWindowCount(), 0);
    // No groups: the run does not start.
    QVERIFY(run(QStringLiteral("#SCRIPT\nplot_type scatter\n#END"), FormulaRunFlags()));
    QCOMPARE(app()->plotWindowCount(), 0);
}

// The note and execute statements ------------------------------------------

void FormulaScriptTest::noteRunRunsTheScript()
{
    data(2, 3);
    app()->showHideFormulaEntry(true);
    FormulaEntry *entry = app()->formulaEntry();
    // In the note a semicolon starts a comment, in formula lines and in data rows alike. The row
    // therefore has two cells, and column 2 stays empty.
    entry->setFormulaText(FormulaEntry::NoteIndex, QStringLiteral("c1 = 4 ; the rest is a comment\n"
                                                                  "#DATA/NOTITLE\n7\t8 ; kept out\n#END\n"));
    entry->selectFButton(FormulaEntry::NoteIndex);
    entry->setRunButtonState();
    entry->form().runButton->click();
    QCOMPARE(prompts()->count(), 0);   // nothing left that says "not yet"
    QCOMPARE(dataWindows(), 2);
    // The new window is in front, so the original one is last in the list.
    DataWindow *made = dataWindowList().first();
    QCOMPARE(cell(made, 0, 1), 8.0);
    QVERIFY(!made->worksheet()->column(2)->hasValue(0));
    QCOMPARE(cell(dataWindowList().last(), 2, 1), 4.0);
}

void FormulaScriptTest::executeNestsFiveDeep()
{
    DataWindow *d = data(2, 3);
    // Script n makes a one-cell window holding n, and executes script n + 1.
    for (int n = 1; n <= 7; ++n) {
        const QByteArray text = QByteArray("; script ") + QByteArray::number(n) + "\n#DATA/NOTITLE\n"
                                + QByteArray::number(n) + " ; its number\n#END\nexecute(\"s"
                                + QByteArray::number(n + 1) + ".txt\") ; the next one\n";
        QVERIFY(writeFile(path(QStringLiteral("s%1.txt").arg(n)), text));
    }
    QVERIFY(!runFormulaEntry(d->windowId(), QStringLiteral("execute \"s1.txt\"; c1 = 99"), 0, Reported));
    QCOMPARE(prompts()->count(), 0);
    // Depth 1 to 5 ran; the statement in script 5, at depth 5, was skipped.
    const QVector<DataWindow *> windows = dataWindowList();
    // The original window plus five new ones. The newest is in front, so the window holding 5 is
    // at index 0 and the one holding 1 at index 4, which is 5 - n.
    QCOMPARE(windows.size(), 6);
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(cell(windows.at(5 - n), 0, 0), double(n));
    // The new windows are in front by now, but the rest of the text still works on the window
    // whose id was passed in.
    QCOMPARE(cell(d, 0, 1), 99.0);   // the text goes on after the file
    // Started deeper, fewer levels are left.
    QVERIFY(!runFormulaEntry(d->windowId(), QStringLiteral("execute \"s1.txt\""), 3, Reported));
    QCOMPARE(dataWindows(), 8);
    QVERIFY(!runFormulaEntry(d->windowId(), QStringLiteral("execute \"s1.txt\""), 5, Reported));
    QCOMPARE(dataWindows(), 8);
}

void FormulaScriptTest::executeReadsTheChosenFile()
{
    DataWindow *d = data(2, 3);
    QVERIFY(writeFile(path("elsewhere.txt"), "c1 = 42\n"));
    // One answer for two missing files: the first statement gets the chosen file, the second finds
    // the dialog cancelled.
    dialogs()->answer(path("elsewhere.txt"));
    QVERIFY(!runFormulaEntry(d->windowId(), QStringLiteral("execute \"not here.txt\""), 0, Reported));
    QCOMPARE(cell(d, 0, 1), 42.0);
    QCOMPARE(dialogs()->shown.size(), 1);
    // Cancelled: the text stops there.
    QVERIFY(runFormulaEntry(d->windowId(), QStringLiteral("execute(\"not here.txt\"); c1 = 1"), 0, Reported));
    QCOMPARE(cell(d, 0, 1), 42.0);
    // A script that fails ends the text.
    QVERIFY(writeFile(path("bad.txt"), "c1 = 2 + foo\n"));
    QVERIFY(runFormulaEntry(d->windowId(), QStringLiteral("execute \"bad.txt\"; c1 = 1"), 0, Reported));
    QCOMPARE(prompts()->numbers(), QVector<int>{85});
    QCOMPARE(cell(d, 0, 1), 42.0);
    // An unquoted name is no execute statement: a formula, which fails.
    QVERIFY(runFormulaEntry(d->windowId(), QStringLiteral("execute elsewhere"), 0, Reported));
    // An empty file runs nothing.
    QVERIFY(writeFile(path("empty.txt"), ""));
    // An empty file is a success, so the text goes on and column 1 becomes 3.
    QVERIFY(!runFormulaEntry(d->windowId(), QStringLiteral("execute \"empty.txt\"; c1 = 3"), 0, Reported));
    QCOMPARE(cell(d, 0, 1), 3.0);
}

void FormulaScriptTest::executeRefusesTooLargeFile()
{
    DataWindow *d = data(2, 3);
    // A sparse file of more bytes than any script of the limit can take.
    {
        QFile file(path("huge.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A character takes at most 4 bytes in UTF-8, so a file this long is over the limit
        // whatever it contains. resize() sets the length without writing the data.
        QVERIFY(file.resize(4 * qint64(MaxScriptFileCharacters) + 8));
    }
    QVERIFY(runFormulaEntry(d->windowId(), QStringLiteral("execute \"huge.txt\"; c1 = 1"), 0, Reported));
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
    QVERIFY(prompts()->last().text.contains(QStringLiteral("huge.txt")));
    // Column 1 still starts with 11: the refusal also ends the text after the statement.
    QCOMPARE(cell(d, 0, 1), 11.0);
    // Without flags the refusal is a beep, and the prompt count stays at 1.
    QVERIFY(runFormulaEntry(d->windowId(), QStringLiteral("execute \"huge.txt\""), 0, FormulaRunFlags()));
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(m_beeps, 1);
    QFile::remove(path("huge.txt"));
}

void FormulaScriptTest::executeStopsWhenTheWindowIsGone()
{
    DataWindow *d = data(2, 3);
    QVERIFY(writeFile(path("close.txt"), "#CLOSE/OPT\nwindow 1 wintype data\n#END\n"));
    QVERIFY(writeFile(path("more.txt"), "#DATA\nmore\n1\n#END\n"));
    // Taken before the run, as the script deletes the window and d must not be used afterwards.
    const int id = d->windowId();
    // The first file closes the window the text belongs to. The second statement is then not run,
    // or more.txt would have made a new window, but the call still reports success.
    QVERIFY(!runFormulaEntry(id, QStringLiteral("execute \"close.txt\"; execute \"more.txt\""), 0, Reported));
    QVERIFY(!app()->dataWindowById(id));
    QCOMPARE(dataWindows(), 0);
}

void FormulaScriptTest::syntaxErrorExcerpts_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("message");   // -1: a beep alone
    QTest::addColumn<QString>("shown");

    const int both = int(Reported);
    const int reported = int(FormulaRunFlag::ReportErrors);
    QTest::newRow("position 0") << 0 << both << 85 << "Syntax error at: ";
    QTest::newRow("position 1") << 1 << both << 85 << "Syntax error at: a";
    // The excerpt is the 21 characters before the position, with the line break shown as a blank.
    // At 21 it starts at the first character, at 22 it has moved on by one and loses the a.
    QTest::newRow("position 21") << 21 << both << 85 << "Syntax error at: a<cdefghi jklmnopqrst";
    QTest::newRow("position 22") << 22 << both << 85 << "Syntax error at: <cdefghi jklmnopqrstu";
    // The position is reduced to the text's length, 27, so the excerpt starts at index 27 - 21 =
    // 6, the g.
    QTest::newRow("past the end") << 500 << both << 85 << "Syntax error at: ghi jklmnopqrstuvwxyz";
    // Without a usable position, or without leave to show it, the message is the general one with
    // its own number.
    QTest::newRow("no position") << -1 << both << 86 << "Syntax Error!";
    QTest::newRow("position not shown") << 5 << reported << 86 << "Syntax Error!";
    QTest::newRow("not reported") << 5 << int(FormulaRunFlag::ShowErrorPosition) << -1 << QString();
}

void FormulaScriptTest::syntaxErrorExcerpts()
{
    QFETCH(int, position);
    QFETCH(int, flags);
    QFETCH(int, message);
    QFETCH(QString, shown);
    const QString text = QStringLiteral("a<cdefghi\njklmnopqrstuvwxyz");
    showScriptSyntaxError(text, position, FormulaRunFlags(flags));
    if (message == -1) {
        QCOMPARE(prompts()->count(), 0);
        QCOMPARE(m_beeps, 1);
        return;
    }
    QCOMPARE(prompts()->numbers(), QVector<int>{message});
    QCOMPARE(prompts()->last().text, shown);
    QCOMPARE(m_beeps, 0);
}

// Long, broken and random texts must come back with a result and leave the program usable. Apart
// from the first few scripts there is no expected outcome; what counts is that each run returns.
void FormulaScriptTest::hostileScripts()
{
    DataWindow *d = data(3, 5);
    // A block that never closes, a NUL, and lines that are nothing but blanks.
    QString unclosed = QStringLiteral("#DATA\n");
    for (int i = 0; i < 100000; ++i)
        unclosed += QStringLiteral("1\t2\n");
    QVERIFY(run(unclosed));
    // The block never closes, so its 100000 rows are read but no window is made for them.
    QCOMPARE(dataWindows(), 1);
    // A NUL is a character like others: it does not end the script, and in the selection it counts
    // as part of a field that is no number.
    const QString nul = QStringLiteral("#DATA/NOTITLE\n") + QChar(0) + QStringLiteral("\t1\n#END\n#SELECTION\n")
                        + QChar(0) + QStringLiteral(" 1 2 3\n#END\n");
    QVERIFY(!run(nul));
    QVERIFY(run(QStringLiteral("c1 = ") + QChar(0)));
    // A million lines: formula lines, read in one pass, then refused at once
    // for want of a data window.
    d->closeWindow(WinSaveOption::CloseWithoutSaving);
    MainWindowFixture::clearRegister();
    QString million;
    million.reserve(3000000);
    for (int i = 0; i < 1000000; ++i)
        million += QStringLiteral("x\n");
    QVERIFY(run(million));
    // Random bytes, and random lines among the keywords of the cell blocks.
    data(3, 5);
    // Only commands on cells are listed: random scripts must not write files, print or close
    // windows.
    const QStringList words{"#DATA", "#DATA/NOTITLE", "#FORMULA", "#END", "#SELECTION", "#COPY", "#PASTE",
                            "#CUT", "#CLEAR", "#CLEARDATA", "-1 0 0 0", "title yes 0 2 0 1", "1\t2", "c1 = c0"};
    // A fixed seed gives the same scripts on every run, so a failure can be repeated.
    std::mt19937 random(163);
    for (int round = 0; round < 150; ++round) {
        QString script;
        const int lines = int(random() % 20);
        for (int l = 0; l < lines; ++l) {
            // About half of the lines are known words and half are up to 39 random characters
            // below U+3000, a range without surrogates.
            if (random() % 2) {
                script += words.at(int(random() % words.size()));
            } else {
                const int n = int(random() % 40);
                for (int k = 0; k < n; ++k)
                    script += QChar(ushort(random() % 0x3000));
            }
            script += QLatin1Char('\n');
        }
        (void)run(script, round % 2 ? Reported : FormulaRunFlags());
        // Latin-1 maps each byte to one character, so all 256 values can occur, NUL and line
        // breaks included.
        QByteArray bytes(int(random() % 400), '\0');
        for (char &b : bytes)
            b = char(random());
        (void)run(QString::fromLatin1(bytes), FormulaRunFlags());
    }
    QVERIFY(dataWindows() >= 1);
}

// The statement near a syntax error is shown as typed: quotes, markup and
// entities are characters of the message, not HTML.
void FormulaScriptTest::scriptPageQuotesTheStatementAsTyped()
{
    QVERIFY(openData(QStringLiteral("quotes.yda"), 2, 5, 0));
    app()->createNewPlotScriptWin(false);
    // The second quoted string after title is what breaks the statement. The title before it
    // contains markup, so it lands in the excerpt.
    runFromEntry(FormulaEntry::NoteIndex, QStringLiteral("#SCRIPT\nbegin_group x 0 y 1 title \"<b>a\" \"&lt;\" end_group\n#END\n"));
    QCOMPARE(prompts()->numbers(), QVector<int>{85});
    const QString shown = prompts()->last().text;
    QVERIFY2(shown.startsWith(QStringLiteral("Syntax error at: ")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("title \"<b>a\" \"")), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("&quot;")) && !shown.contains(QStringLiteral("&amp;")), qPrintable(shown));
    QCOMPARE(app()->plotWindowCount(), 0);
}

void FormulaScriptTest::windowPositionsOfTheScriptPage_data()
{
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QVector<int>>("windows");   // per plot in the order made: 0 front, 1 behind
    QTest::addColumn<int>("message");            // -1 for none
    // One group with its window number left open, filled in by arg().
    const QString g = QStringLiteral("begin_group window %1 x 0 y 1 end_group\n");
    // The windows are those the groups first use, front first: the
    // numbers only tell the groups' windows apart.
    QTest::newRow("1 then 2") << g.arg(1) + g.arg(2) << QVector<int>{0, 1} << -1;
    QTest::newRow("2 then 1") << g.arg(2) + g.arg(1) << QVector<int>{0, 1} << -1;
    QTest::newRow("2 twice") << g.arg(2) + g.arg(2) << QVector<int>{0, 0} << -1;
    QTest::newRow("none named") << QStringLiteral("begin_group x 0 y 1 end_group\n") << QVector<int>{0} << -1;
    // Two data windows are open, so number 3 has none. The run stops with a message before any
    // plot is made.
    QTest::newRow("past the last window") << g.arg(1) + g.arg(3) << QVector<int>{} << 131;
}

void FormulaScriptTest::windowPositionsOfTheScriptPage()
{
    QFETCH(QString, groups);
    QFETCH(QVector<int>, windows);
    QFETCH(int, message);
    // The one opened last is in front, so the order of these two calls decides which is which.
    DataWindow *behind = openData(QStringLiteral("behind.yda"), 2, 5, 0);
    DataWindow *front = openData(QStringLiteral("front.yda"), 2, 5, 100);
    QVERIFY(behind && front && behind != front);
    app()->createNewPlotScriptWin(false);
    runFromEntry(FormulaEntry::NoteIndex, QStringLiteral("#SCRIPT\nplot_type scatter\n") + groups + QStringLiteral("#END\n"));
    QCOMPARE(prompts()->numbers(), message == -1 ? QVector<int>{} : QVector<int>{message});
    QCOMPARE(app()->plotWindowCount(), windows.size());
    const int ids[2] = {front->windowId(), behind->windowId()};
    for (int i = 0; i < windows.size(); ++i) {
        // Plot windows are listed front first, which is newest first. With two plots the first one
        // made is at place 2 - 1 - 0 = 1.
        const PlotWindow *made = app()->plotWindowFromTop(windows.size() - 1 - i);
        QCOMPARE(made->plot()->dataSelection.dataWindowIdAt(0), qint32(ids[windows.at(i)]));
    }
}

// A script line typed into the formula box is told where it belongs; on
// the script page the same line is a keyword and runs.
void FormulaScriptTest::scriptLineInTheFormulaBox()
{
    QVERIFY(openData(QStringLiteral("box.yda"), 2, 5, 0));
    // Index 1 is the first formula box, where a line that starts with # gets a message of its own.
    runFromEntry(1, QStringLiteral("#DATA"));
    QCOMPARE(prompts()->numbers(), QVector<int>{170});
    QCOMPARE(prompts()->last().text,
             QStringLiteral("Syntax error at: #\nLines that begin with \"#\" are script statements: they go on the "
                            "script page (the note button, F9) and run from there."));
    // A formula that is only wrong says nothing of scripts.
    prompts()->clear();
    runFromEntry(1, QStringLiteral("c1 = 2 +"));
    QCOMPARE(prompts()->numbers(), QVector<int>{85});
    // On the script page a line that is no keyword is a formula line.
    prompts()->clear();
    runFromEntry(FormulaEntry::NoteIndex, QStringLiteral("#formula\n"));
    QCOMPARE(prompts()->numbers(), QVector<int>{85});
    // The window from openData() is the only one: #DATA in the box did not run as a script.
    QCOMPARE(dataWindows(), 1);
}

// A pasted line of a megabyte without blanks: the page shows it in pieces
// and hands the text itself to Run (the part after ';' is a comment there,
// so a piece cut into lines of its own would fail as a formula).
void FormulaScriptTest::longLineOnTheScriptPage()
{
    DataWindow *w = openData(QStringLiteral("long.yda"), 3, 5, 0);
    QVERIFY(w);
    QString comment;
    while (comment.size() < 1000000)
        comment += QStringLiteral("c1=c2*2.5+sin(c3);");
    const QString text = QStringLiteral("c1=4;") + comment + QStringLiteral("\nc2=5\n");
    // Run with empty text to open the entry window and select the note. The empty script does
    // nothing, and the real text then arrives by paste.
    FormulaEntry *entry = runFromEntry(FormulaEntry::NoteIndex, QString());
    editor_area *area = entry->editor();
    QGuiApplication::clipboard()->setText(text);
    entry->doPaste();
    // The text read back must not contain the breaks the editor adds to show the long line in
    // pieces.
    QCOMPARE(area->plainText(), text);
    // The editor has more blocks than the text has whole pieces, so the line really was divided.
    QVERIFY(area->editor()->blockCount() > text.size() / simple_editor::PieceLength);
    entry->form().runButton->click();
    QCOMPARE(prompts()->count(), 0);
    // Column 1 is 4 in the last row as well. Had a piece run as a formula of its own, column 1
    // would hold something computed from columns 2 and 3.
    QCOMPARE(cell(w, 4, 1), 4.0);
    QCOMPARE(cell(w, 4, 2), 5.0);
    // Undo and redo of the paste give the same text back.
    area->undo();
    // The page was empty before the paste, so one undo takes all of it away.
    QCOMPARE(area->plainText(), QString());
    area->redo();
    QCOMPARE(area->plainText(), text);
    // Stored and shown again: the same text.
    entry->doFButton(1);
    entry->doFButton(FormulaEntry::NoteIndex);
    QCOMPARE(entry->formulaText(FormulaEntry::NoteIndex), text);
    QCOMPARE(area->plainText(), text);
}

ZP_TEST_MAIN(FormulaScriptTest)
#include "tst_FormulaScript.moc"
