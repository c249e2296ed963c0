/*
 * Opens randomly damaged plot-script documents in the running application and checks what is left
 * after each one. Two scripts written in memory and five fixture files are the seeds. A round
 * damages one of them, writes it to a single path, opens it and paints the script window. Plots
 * brought up as templates are closed again before the round ends, because the window counts must
 * match those taken before the first round.
 */
#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/PlotDocument.h"
#include "objects/AbstractPObject.h"
#include "plot/Plot.h"
#include "plotscript/PlotScriptDocument.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/Fixtures.h"
#include "support/PlotDocumentFixtures.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <random>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

constexpr int Rounds = 1000;

// Gives null when the window cannot be made. The box is 60 by 40 points, its corner 20 points in
// from the page's top left.
PlotWindow *boxPlot()
{
    PlotWindow *w = app()->createPlotWindow(app()->plotSettings, app()->generalFits, app()->plotSettings.plotType,
                                            NewWindowFlags());
    if (!w)
        return nullptr;
    Plot *plot = w->plot();
    AbstractPObject *box = PlotObject::makeObject(AbstractPObject::Box);
    box->setGeometry(plot->items, QRectF(plot->settings.dimensions.pageRect.topLeft() + QPointF(20, 20),
                                         QSizeF(60, 40)));
    plot->items.addObjectItem(PlotObject(box), PlotItemList::kRoot, -1, -1, false);
    return w;
}

PlotDataSelection oneGroup()
{
    PlotDataSelection s;
    PlotDataSelectionEntry e(3);
    e.appendColumn(0);
    e.appendColumn(1);
    e.lastRow = 9;
    s.entries.append(e);
    return s;
}

// A null plot gives a script without a template. A failed write gives an empty array, which the
// caller's check of the seeds turns into a test failure.
QByteArray currentScript(PlotWindow *templatePlot)
{
    PlotScriptWindow window;
    PlotScriptRecord r;
    r.prefix = QStringLiteral("fuzz");
    r.titles = {QStringLiteral("A"), QStringLiteral("B")};
    r.legends = {QStringLiteral("x\ty")};
    r.groups = {oneGroup(), oneGroup()};
    if (templatePlot) {
        r.templateIsPlot = true;
        r.templateWindowId = templatePlot->plotWindowId;
    }
    window.setScriptRecord(r);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // QBuffer writes straight into the array, so the bytes are complete although the buffer is
    // still open.
    return writeScriptDocument(out, &window) == 0 ? bytes : QByteArray();
}

// Puts the low bytes of the value, highest first: 1000 at width 2 becomes 03 E8. At the end of the
// array the rest is dropped, so the size stays as it was.
void putBigEndian(QByteArray &bytes, int at, quint32 value, int width)
{
    for (int i = 0; i < width && at + i < bytes.size(); ++i)
        bytes[at + i] = char(value >> (8 * (width - 1 - i)));
}

// One to eight changes: bytes flipped or set, counts and words forged,
// pieces cut out, repeated or the file cut short.
QByteArray mutate(QByteArray bytes, std::mt19937 &rng)
{
    // Width 2 keeps the low half only, so 0xF0000049 is written as 00 49.
    static const quint32 words[] = {0, 1, 2, 3, 4, 21, 23, 40, 100, 1000, 1001, 0x7FFF, 0x8000, 0xFFFF,
                                    0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xF0000049u, 0xF0000029u};
    std::uniform_int_distribution<int> changes(1, 8);
    const int n = changes(rng);
    // A cut at position 0 empties the array, and the range 0 to size - 1 below would then be
    // invalid.
    for (int k = 0; k < n && !bytes.isEmpty(); ++k) {
        const int at = std::uniform_int_distribution<int>(0, bytes.size() - 1)(rng);
        switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
        case 0: bytes[at] = char(bytes[at] ^ (1 << (rng() % 8))); break;
        case 1: bytes[at] = char(rng()); break;
        case 2: putBigEndian(bytes, at, words[rng() % (sizeof words / sizeof *words)], 4); break;
        case 3: putBigEndian(bytes, at, words[rng() % (sizeof words / sizeof *words)], 2); break;
        // The length is 0 to 63, so this change, like the next, may do nothing.
        case 4: bytes.remove(at, int(rng() % 64)); break;
        case 5: bytes.insert(at, bytes.mid(at, int(rng() % 64))); break;
        default: bytes.truncate(at); break;
        }
    }
    return bytes;
}

} // namespace

// Plot-script documents, damaged at random from good ones of every
// version, opened through the open dispatcher into the shown plot script
// window, which is painted with its template plot. Nothing may crash, hang
// or leave a window behind; a failed open leaves an empty script.
class ScriptDocumentFuzzTest : public QObject
{
    Q_OBJECT
private slots:
    void damagedScriptsOpenOrFailCleanly();
};

void ScriptDocumentFuzzTest::damagedScriptsOpenOrFailCleanly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindowFixture fixture;
    app()->createNewPlotScriptWin(false);
    PlotScriptWindow *script = app()->plotScriptWindow();
    QVERIFY(script);

    PlotWindow *plot = boxPlot();
    QVERIFY(plot);
    QVector<QByteArray> seeds = {currentScript(plot), currentScript(nullptr)};
    // The older scripts find their template "Plot 1" beside them.
    QFile templateFile(dir.filePath(QStringLiteral("Plot 1")));
    // The template has to lie in the folder that the damaged script is written to.
    QVERIFY(templateFile.open(QIODevice::WriteOnly));
    templateFile.write(documentBytes(plot, false));
    templateFile.close();
    // Closed before the windows are counted, so it is not part of the count that every round must
    // return to.
    plot->closeWindow(WinSaveOption::CloseWithoutSaving);
    settle();
    for (const char *name : {"script_v1_plot1.ysc", "script_v2_plot1.ysc", "script_v3_plot1.ysc",
                             "script_v3_missing.ysc", "script_v2_dotdot.ysc"})
        seeds.append(fixtureBytes("files", name));
    for (const QByteArray &seed : seeds)
        QVERIFY(!seed.isEmpty());

    const QString path = dir.filePath(QStringLiteral("Fuzzed.ysc"));
    // A fixed seed repeats the same damage on each run, so a round number in a failure can be
    // found again.
    std::mt19937 rng(162);
    const WindowCounts before;
    int opened = 0;
    int withTemplate = 0;
    for (int round = 0; round < Rounds; ++round) {
        const QByteArray bytes = mutate(seeds[int(rng() % uint(seeds.size()))], rng);
        QFile f(path);
        // WriteOnly truncates, so a short document keeps no tail of the longer one before it.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        // Cleared so that the count below is of this round alone.
        prompts()->clear();
        const bool failed = openDocumentFile(path, OpenFlags());
        script->showTheWindow();
        const QImage shown = script->grab().toImage();
        QVERIFY(!shown.isNull());
        if (failed) {
            // The round before may have loaded a script, so a failed open has to reset the window,
            // not just leave it alone.
            PlotScriptRecord empty;
            empty.prefix = QStringLiteral("Prefix");
            QVERIFY(script->scriptRecord() == empty);
            QVERIFY(prompts()->count() <= 1);
        } else {
            ++opened;
            // Damage to the template's name or id can let the script open without a plot.
            if (PlotWindow *t = app()->plotWindowById(script->templateWindowId())) {
                ++withTemplate;
                t->showTheWindow();
                QVERIFY(!t->grab().toImage().isNull());
                t->closeWindow(WinSaveOption::CloseWithoutSaving);
            }
        }
        QVERIFY(!script->modified);
        settle();
        if (!(WindowCounts() == before))
            QFAIL(qPrintable(QStringLiteral("round %1 left a window").arg(round)));
    }
    // The damage is not so thorough that nothing opens.
    QVERIFY(opened > 0);
    // Without this the template branch above could go untested unnoticed.
    QVERIFY(withTemplate > 0);
}

ZP_TEST_MAIN(ScriptDocumentFuzzTest)
#include "tst_ScriptDocumentFuzz.moc"
