/*
 * Runs short programs in a calculator and answers the dialogs they open from test code. A program
 * passes through run() into the calculator, which reaches the dialogs through the installed
 * program services; SmallDialogRunner then hands each one to the handler of the current
 * DialogScript, which reads and fills its fields, accepts or rejects it and returns the result.
 * Other tests build the dialogs directly to check clipboard contents, size, saved settings and
 * geometry. The calculator and services are shared, so init() clears the registers and settings
 * that the tests depend on.
 */
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "calc/CProgInput.h"
#include "calc/CProgPrompt.h"
#include "calc/CProgView.h"
#include "calc/CProgramData.h"
#include "calc/Calculator.h"
#include "calc/DialogProgramServices.h"
#include "datawindow/SmallDialogRunner.h"
#include "objects/TableClipboard.h"
#include "objects/ZPTable.h"
#include "support/CommaMode.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/Fixtures.h"
#include "support/MacroSource.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QTextEdit>
#include <QTextTable>
#include <QtTest>

#include <cstdlib>
#include <functional>

namespace {


// The dialogs a run opens, handled by a function of the test in place of
// exec; the runner answers what the function returns.
class DialogScript
{
public:
    using Handler = std::function<int(QDialog &dialog)>;
    // The runner is set for the whole process and points at this object, so only one script can be
    // in force at a time and it must stay where it was created.
    explicit DialogScript(Handler handler) : m_handler(std::move(handler))
    {
        SmallDialogRunner::setRunner([this](QDialog &dialog) {
            ++opened;
            return m_handler(dialog);
        });
    }
    // Without this the runner would go on calling into a destroyed object.
    ~DialogScript() { SmallDialogRunner::setRunner(nullptr); }
    // Counts over the life of the script, so after two runs it covers the dialogs of both.
    int opened = 0;

private:
    Handler m_handler;
};

// The cells of the first table of the document, row by row (a merged cell
// reads once per row it spans, from its first column).
QVector<QStringList> tableRows(QTextEdit *edit, int *columns = nullptr, bool *topMerged = nullptr)
{
    QVector<QStringList> rows;
    QTextTable *table = nullptr;
    // A text table is also a frame, so it is found among the children of the root frame, and the
    // cast skips frames of other kinds.
    for (QTextFrame *frame : edit->document()->rootFrame()->childFrames()) {
        if ((table = qobject_cast<QTextTable *>(frame)))
            break;
    }
    // When there is no table the two optional results keep the values the caller gave them.
    if (!table)
        return rows;
    if (columns)
        *columns = table->columns();
    // In a table of one column every cell spans the full width, so that case does not count as
    // merged.
    if (topMerged)
        *topMerged = table->cellAt(0, 0).columnSpan() == table->columns() && table->columns() > 1;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList row;
        // Steps over the columns a merged cell covers: a title across two columns moves c from 0
        // to 2 and gives a row with one text. The minimum of 1 keeps the loop moving.
        for (int c = 0; c < table->columns(); c += std::max(1, table->cellAt(r, c).columnSpan())) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Selects from the first to the last position inside the cell, so the text comes
            // without neighbouring cells.
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            row.append(cursor.selectedText());
        }
        rows.append(row);
    }
    return rows;
}

} // namespace

class tst_ProgramDialogs : public QObject
{
    Q_OBJECT

private:
    // Must stay in front of the services, which are constructed with it; members are initialised
    // in the order they are declared.
    Calculator calc;
    // Stands in for opening a document: it records the path and answers false, which lets the run
    // go on.
    DialogProgramServices services{calc, [this](const QString &path) {
                                       opened.append(path);
                                       return false;
                                   }};
    // May be declared after the services because the function above touches it only when it is
    // called.
    QStringList opened;

    // Returns true when the run stopped early, as after a cancelled input or a failing command,
    // and false when it went through. Bars in the source separate its lines.
    bool run(DataWindow *w, const QString &source)
    {
        return calc.runProgram(w, compileMacroSource(source), nullptr, 0, 2);
    }

private slots:
    void initTestCase()
    {
        // The services are installed globally but belong to this object, so cleanupTestCase has to
        // take them out again.
        setProgramServices(&services);
        setAppBeepHook([] {});
    }
    void cleanupTestCase()
    {
        setProgramServices(nullptr);
        setAppBeepHook(nullptr);
    }
    // Called before each test function and before each row of a data-driven one, so registers set
    // by one test are not seen by the next.
    void init()
    {
        calc.clearRegisters();
        calc.clearStringRegisters();
        // The expected texts depend on this: with 5, the input fields show 1.5 as 1.50000.
        calc.displayDigits = 5;
        // Each new results box takes its check mark from this setting, and some tests change it.
        appSettings().macroResultsDataOnly = false;
    }

    // inpt 3: three rows with their labels and values, the other three
    // hidden; OK stores the typed values, Cancel ends the run and stores
    // nothing.
    void inputStoresTypedValues()
    {
        DataWindowFixture f(2, 3);
        for (int i = 0; i < 3; ++i) {
            calc.stringRegisters[i] = QStringLiteral("label %1").arg(i);
            calc.registers[i] = i + 0.5;
        }
        // Collected in the handler and compared after the run, because a failed check inside the
        // handler would leave only the handler.
        QStringList shownLabels;
        QStringList shownValues;
        QVector<bool> hidden;
        QString prompt;
        DialogScript script([&](QDialog &d) {
            // A cast to a reference throws if a different kind of dialog was opened.
            auto &input = dynamic_cast<CProgInput &>(d);
            prompt = input.findChild<QLabel *>(QStringLiteral("title"))->text();
            for (int i = 0; i < CProgInput::RowCount; ++i) {
                // The dialog is not on screen, so isVisible() would be false for each row.
                // isHidden() tells which rows were hidden on purpose.
                hidden.append(input.edit(i)->isHidden());
                if (!input.edit(i)->isHidden()) {
                    shownLabels.append(input.label(i)->text());
                    shownValues.append(input.edit(i)->text());
                    // Gives 10, 20 and 30 in the three visible rows, values that differ from those
                    // the registers start with.
                    input.edit(i)->setText(QString::number(10 * (i + 1)));
                }
            }
            input.accept();
            return int(input.result());
        });
        // The 7 stored in register 9 after the input shows that the program went on once the
        // dialog was accepted.
        QVERIFY(!run(f.window, QStringLiteral("\"Sizes\"|inpt 3|7|sto 9")));
        QCOMPARE(script.opened, 1);
        QCOMPARE(prompt, QStringLiteral("Sizes"));
        QCOMPARE(hidden, QVector<bool>({false, false, false, true, true, true}));
        QCOMPARE(shownLabels, QStringList({"label 0", "label 1", "label 2"}));
        QCOMPARE(shownValues, QStringList({"0.500000", "1.50000", "2.50000"}));
        QCOMPARE(calc.registers[0], 10.0);
        QCOMPARE(calc.registers[1], 20.0);
        QCOMPARE(calc.registers[2], 30.0);
        QCOMPARE(calc.registers[9], 7.0);
    }

    void inputCancelStopsTheRun()
    {
        DataWindowFixture f(2, 3);
        calc.registers[0] = 4.0;
        DialogScript script([](QDialog &d) {
            // Text is typed before the cancel, so an edit written straight through to the register
            // would be noticed.
            dynamic_cast<CProgInput &>(d).edit(0)->setText(QStringLiteral("99"));
            d.reject();
            return int(d.result());
        });
        QVERIFY(run(f.window, QStringLiteral("inpt 1|7|sto 9")));
        QCOMPARE(script.opened, 1);
        QCOMPARE(calc.registers[0], 4.0);
        // The store that follows the input must not have been reached.
        QCOMPARE(calc.registers[9], 0.0);
    }

    // More than six asked for: six rows, registers past 5 keep their values.
    void inputCapsAtSixRows()
    {
        DataWindowFixture f(2, 3);
        calc.registers[6] = 66.0;
        int rows = -1;
        DialogScript script([&](QDialog &d) {
            auto &input = dynamic_cast<CProgInput &>(d);
            rows = input.rows();
            // Fills all six rows. Register 5 belongs to the last one and becomes 1, while register
            // 6 would belong to a seventh.
            for (int i = 0; i < CProgInput::RowCount; ++i)
                input.edit(i)->setText(QStringLiteral("1"));
            input.accept();
            return int(input.result());
        });
        QVERIFY(!run(f.window, QStringLiteral("inpt 8")));
        QCOMPARE(rows, 6);
        QCOMPARE(calc.registers[5], 1.0);
        QCOMPARE(calc.registers[6], 66.0);
    }

    // prmt 4: alpha as the title, string register 4 as the description.
    void promptEditsOneRegister()
    {
        DataWindowFixture f(2, 3);
        calc.stringRegisters[4] = QStringLiteral("Width of the slit");
        calc.registers[4] = 2.0;
        QString title, description, shown;
        // The handler holds this by reference, so clearing it later makes the same handler cancel
        // the second run.
        bool accept = true;
        DialogScript script([&](QDialog &d) {
            auto &prompt = dynamic_cast<CProgPrompt &>(d);
            title = prompt.findChild<QLabel *>(QStringLiteral("promptTitle"))->text();
            description = prompt.findChild<QLabel *>(QStringLiteral("promptDescription"))->text();
            shown = prompt.valueEdit()->text();
            // Scientific notation is accepted as typed: -3.75 times 100 is -375.
            prompt.valueEdit()->setText(QStringLiteral("-3.75e2"));
            if (accept)
                prompt.accept();
            else
                prompt.reject();
            return int(prompt.result());
        });
        QVERIFY(!run(f.window, QStringLiteral("\"Slit\"|prmt 4")));
        QCOMPARE(title, QStringLiteral("Slit"));
        QCOMPARE(description, QStringLiteral("Width of the slit"));
        QCOMPARE(shown, QStringLiteral("2.00000"));
        QCOMPARE(calc.registers[4], -375.0);

        accept = false;
        // The cancelled prompt ends the run, so the store into register 9 is not reached.
        QVERIFY(run(f.window, QStringLiteral("\"Slit\"|prmt 4|1|sto 9")));
        QCOMPARE(calc.registers[4], -375.0);
        QCOMPARE(calc.registers[9], 0.0);
        // Texts of the program are shown as they stand, never as markup
        // (an <img> would read a local file).
        CProgPrompt markup(QStringLiteral("<img src=\"/etc/passwd\">"), QStringLiteral("<b>T</b>"), &calc.registers[0], 6);
        // The input box is given the address of this vector, so the vector is declared first and
        // outlives it.
        QVector<double> one{1.0};
        CProgInput input(QStringLiteral("<i>p</i>"), {QStringLiteral("<b>l</b>")}, &one, 6);
        // Looks at each label in both boxes, fixed ones included, since a label left on automatic
        // detection would render such text as markup.
        for (QLabel *label : markup.findChildren<QLabel *>() + input.findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // Values typed with the decimal comma, and shown with it.
    void commaModeValues_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("fraction") << 1.5 << "1,50000" << "2,5" << 2.5;
        // In comma mode the point is a grouping mark when typed, but the value shown has no
        // grouping.
        QTest::newRow("grouped") << 1234.5 << "1234,50" << "1.234,5" << 1234.5;
        QTest::newRow("exponent") << 1e-7 << "1,00000e-07" << "-3,25e2" << -325.0;
        // For the same reason a lone point does not start a fraction: "7.5" loses it and becomes
        // 75.
        QTest::newRow("point ignored") << 0.0 << "0,00000" << "7.5" << 75.0;
    }
    void commaModeValues()
    {
        QFETCH(double, before);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        const CommaMode comma(true);
        DataWindowFixture f(2, 3);
        calc.registers[0] = before;
        QString inputShown, promptShown;
        DialogScript script([&](QDialog &d) {
            // One run opens two kinds of dialog. The pointer cast gives null for the wrong kind,
            // so the handler can tell them apart.
            if (auto *input = dynamic_cast<CProgInput *>(&d)) {
                inputShown = input->edit(0)->text();
                input->edit(0)->setText(typed);
                input->accept();
            } else if (auto *prompt = dynamic_cast<CProgPrompt *>(&d)) {
                promptShown = prompt->valueEdit()->text();
                prompt->valueEdit()->setText(typed);
                prompt->accept();
            }
            return int(d.result());
        });
        // The input fills register 0, which is then copied to register 8, and the prompt edits
        // register 1. That register starts at zero, so the prompt shows 0,00000 whatever the row
        // holds.
        QVERIFY(!run(f.window, QStringLiteral("inpt 1|rcl 0|sto 8|prmt 1")));
        QCOMPARE(inputShown, shown);
        QCOMPARE(calc.registers[8], stored);
        QCOMPARE(promptShown, QStringLiteral("0,00000"));
        QCOMPARE(calc.registers[1], stored);
    }

    // view 3: one column with the title without labels; two columns with
    // the title merged over both when a string register is set.
    void viewTable()
    {
        DataWindowFixture f(2, 3);
        calc.registers[0] = 1.25;
        calc.registers[1] = -2.0;
        calc.registers[2] = 1.0 / 3.0;
        QVector<QStringList> rows;
        int columns = 0;
        bool merged = false;
        DialogScript script([&](QDialog &d) {
            auto &view = dynamic_cast<CProgView &>(d);
            rows = tableRows(view.resultsView(), &columns, &merged);
            // Closing the results with Cancel does not stop the run, unlike with the two input
            // dialogs, and the store into register 9 still happens.
            view.reject();
            return int(view.result());
        });
        QVERIFY(!run(f.window, QStringLiteral("\"Fit\"|view 3|1|sto 9")));
        QCOMPARE(calc.registers[9], 1.0);
        QCOMPARE(columns, 1);
        QVERIFY(!merged);
        // Values are cut to six significant digits here and not padded, so 1.25 stays as it is
        // while one third becomes 0.333333.
        QCOMPARE(rows, QVector<QStringList>({{"Fit"}, {"1.25"}, {"-2"}, {"0.333333"}}));

        // A single label is enough to bring in the label column. The rows without one get an empty
        // cell there.
        calc.stringRegisters[1] = QStringLiteral("slope");
        QVERIFY(!run(f.window, QStringLiteral("\"Fit\"|view 3")));
        QCOMPARE(columns, 2);
        QVERIFY(merged);
        QCOMPARE(rows, QVector<QStringList>({{"Fit"}, {"", "1.25"}, {"slope", "-2"}, {"", "0.333333"}}));
    }

    // The data-only copy: one value a line at 15 digits, CR LF between
    // lines and none after the last; compared with C's own formatting as
    // numbers (so -0 and 0 agree).
    void copyDataOnlyAgainstFixture()
    {
        // Trimming removes the final line break, which would otherwise give an empty last line
        // after the split.
        const QList<QByteArray> lines = fixtureBytes(QStringLiteral("calc"), QStringLiteral("macro_results.tsv"))
                                            .trimmed()
                                            .split('\n');
        QVERIFY(lines.size() >= 9);
        MacroResults results{QStringLiteral("Values"), {}, {}};
        QVector<double> expected;
        for (const QByteArray &line : lines) {
            const QList<QByteArray> fields = line.split('\t');
            // The first field is the value to be copied, the second the value its copied text must
            // read back as.
            results.values.append(std::strtod(fields.at(0).constData(), nullptr));
            expected.append(std::strtod(fields.at(1).constData(), nullptr));
        }
        // A label is present so that the checks on the number of lines and on their contents would
        // catch it in the copy.
        results.labels.append(QStringLiteral("ignored when data only"));

        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        // Must come before the view is built, because the box takes its state from the setting at
        // that point.
        appSettings().macroResultsDataOnly = true;
        CProgView view(results, 6);
        view.copyToClipboard();
        const QMimeData *data = clipboard->mimeData();
        QVERIFY(data);
        const QString text = data->text();
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
        // Separators stand only between values, so there is one fewer than there are values.
        QCOMPARE(text.count(QStringLiteral("\r\n")), results.values.size() - 1);
        const QStringList copied = text.split(QStringLiteral("\r\n"));
        QCOMPARE(copied.size(), expected.size());
        for (int i = 0; i < copied.size(); ++i) {
            bool ok = false;
            const double value = copied.at(i).toDouble(&ok);
            QVERIFY2(ok, qPrintable(copied.at(i)));
            // Both sides are numbers read from decimal text, so they are compared exactly and
            // without a tolerance.
            QVERIFY2(value == expected.at(i),
                     qPrintable(QStringLiteral("%1 against %2").arg(copied.at(i), QString::fromLatin1(lines.at(i)))));
        }
        // With data only, the clipboard must not offer the table format, or a paste could bring
        // the title and labels back.
        QVERIFY(data->formats().indexOf(appSettings().streamFormats.tableCellsMime) < 0);
    }

    // The full copy: the title, the labels and the values as a table of
    // text; nothing copied when there is nothing to copy.
    void copyFullAndEmpty()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        // A known text, so that the copy has something to replace.
        clipboard->setText(QStringLiteral("before"));
        MacroResults results{QStringLiteral("Fit"), {"a", "b"}, {0.5, 1.0 / 3.0}};
        CProgView view(results, 6);
        QVERIFY(!view.dataOnlyBox()->isChecked());
        view.copyToClipboard();
        // The title row has an empty second cell, hence the tab behind Fit. The copy uses 15
        // digits although the view was built to show 6.
        QCOMPARE(clipboard->text(), QStringLiteral("Fit\t\r\na\t0.5\r\nb\t0.333333333333333"));
        const QMimeData *data = clipboard->mimeData();
        QVERIFY(data->hasText());
        // The same cells as a table, in the program's table-cells format.
        const QString mime = appSettings().streamFormats.tableCellsMime;
        QCOMPARE(mime, QStringLiteral("corvalumetry/zptable-cells-binary"));
        QVERIFY(data->hasFormat(mime));
        const ZPTable table = tableFromClipboardBytes(data->data(mime));
        QCOMPARE(table.rows, 3);
        QCOMPARE(table.columns, 2);
        QStringList texts;
        for (const ZPTableCell &cell : table.cells)
            texts << cell.text;
        // The cells lie row by row in one list: 3 rows of 2 make 6 entries, the second being the
        // empty cell beside the title.
        QCOMPARE(texts, (QStringList{"Fit", "", "a", "0.5", "b", "0.333333333333333"}));
        // The title bold and centred over a double rule, the values left.
        const ZPTableCellStyle &corner = table.cells.at(0).style;
        QCOMPARE(corner.styleBits, 1);
        QCOMPARE(corner.alignment, 3);
        QCOMPARE(corner.horizontalLineStyle, 8);
        QCOMPARE(corner.verticalLineStyle, 1);
        QCOMPARE(table.cells.at(table.cellIndex(1, 0)).style.verticalLineStyle, 1);
        QCOMPARE(table.cells.at(table.cellIndex(2, 1)).style.alignment, 1);
        // And as a picture at 72 dots per inch on white, the texts in black.
        QVERIFY(data->hasImage());
        // Converted to a format without transparency, so that a pixel can be compared with plain
        // white.
        const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        // An image stores its resolution per metre: 72 / 0.0254 is about 2834.6, which rounds to
        // 2835.
        QCOMPARE(image.dotsPerMeterX(), qRound(72 / 0.0254));
        QVERIFY(image.width() > 20 && image.height() > 20);
        int dark = 0, white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Adds 1 for each dark pixel. A limit on grey, not pure black, also counts the
                // smoothed edges of letters.
                dark += qGray(p) < 64;
                white += p == qRgb(255, 255, 255);
            }
        QVERIFY(dark > 20);
        // More than half of the picture must be untouched background, which a picture filled with
        // black would fail.
        QVERIFY(white > image.width() * image.height() / 2);

        clipboard->setText(QStringLiteral("before"));
        // There is a title but no value, and with data only the title does not count, so the
        // earlier clipboard text must survive.
        CProgView empty(MacroResults{QStringLiteral("Fit"), {}, {}}, 6);
        empty.dataOnlyBox()->setChecked(true);
        empty.copyToClipboard();
        QCOMPARE(clipboard->text(), QStringLiteral("before"));
    }

    // The Data Only state outlives the box only when it was closed with OK.
    void dataOnlyKeptOnlyOnOk()
    {
        const MacroResults results{QStringLiteral("T"), {}, {1.0}};
        {
            CProgView view(results, 6);
            view.dataOnlyBox()->setChecked(true);
            view.reject();
        }
        // The box was ticked but cancelled, so the setting is still the false that init() gave it.
        QVERIFY(!appSettings().macroResultsDataOnly);
        {
            CProgView view(results, 6);
            view.dataOnlyBox()->setChecked(true);
            view.accept();
        }
        QVERIFY(appSettings().macroResultsDataOnly);
        CProgView next(results, 6);
        QVERIFY(next.dataOnlyBox()->isChecked());
    }

    // A title or labels far wider than the screen still leave the box, and
    // so its OK button, inside the available area.
    void viewKeptOnScreen()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // 400 wide letters in the title and 100 in each label are meant to exceed the screen in
        // the natural size of the table.
        MacroResults results{QString(400, QLatin1Char('W')), {}, {}};
        for (int i = 0; i < 9; ++i) {
            results.labels.append(QString(100, QLatin1Char('M')));
            results.values.append(i);
        }
        CProgView view(results, 6);
        QVERIFY(view.width() <= area.width());
        QVERIFY(view.height() <= area.height());
        // A short table keeps the size the rule gives.
        CProgView small(MacroResults{QStringLiteral("T"), {}, {1.0}}, 6);
        // Limiting the size must not stretch a small box: one value keeps at least 260 pixels and
        // stays below half the screen.
        QVERIFY(small.width() >= 260);
        QVERIFY(small.width() < area.width() / 2);
    }

    // Each class reopens where its last accepted dialog stood; a cancelled
    // one is forgotten, and one class's place is not another's.
    void geometryPerClassOnAccept()
    {
        double value = 0;
        const QRect first(40, 50, 380, 130);
        const QRect second(70, 90, 390, 140);
        {
            CProgPrompt d(QString(), QString(), &value, 6);
            d.setGeometry(first);
            d.accept();
        }
        {
            CProgPrompt d(QString(), QString(), &value, 6);
            QCOMPARE(d.geometry(), first);
            // Moved and then cancelled, so the third prompt must still open at the first
            // rectangle.
            d.setGeometry(second);
            d.reject();
        }
        {
            CProgPrompt d(QString(), QString(), &value, 6);
            QCOMPARE(d.geometry(), first);
        }
        QVector<double> values{1.0};
        CProgInput input(QString(), {}, &values, 6);
        // The input box has no saved place from the prompts, so it must not open at theirs.
        QVERIFY(input.pos() != first.topLeft());
        input.move(second.topLeft());
        input.accept();
        CProgInput again(QString(), {}, &values, 6);
        QCOMPARE(again.pos(), second.topLeft());
    }

    // sload goes to the document opener; srun still fails.
    void documentsAndScripts()
    {
        DataWindowFixture f(2, 3);
        // The list is shared by the whole class, so earlier paths are removed before the
        // comparison.
        opened.clear();
        // The text in quotes is handed to sload as the path and must reach the opener unchanged.
        // The opener's false answer lets the run finish normally.
        QVERIFY(!run(f.window, QStringLiteral("\"data/run.yda\"|sload")));
        QCOMPARE(opened, QStringList({"data/run.yda"}));
        QVERIFY(run(f.window, QStringLiteral("srun")));
    }
};

ZP_CORE_TEST_MAIN(tst_ProgramDialogs)
#include "tst_ProgramDialogs.moc"
