#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "files/DocumentFiles.h"
#include "files/StyleFile.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plotwindow/PlotWindow.h"
#include "support/AppStyleSnapshot.h"
#include "support/ByteMutations.h"
#include "support/Fixtures.h"
#include "support/PlotDocumentFixtures.h"
#include "support/RecordingPromptService.h"
#include "support/ScatterPlotFixture.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

constexpr int Rounds = 1000;

// The style's counts, record tags and a not-a-number among the forged
// words; half the changes land in the header and the records before the
// settings.
QByteArray mutate(const QByteArray &bytes, std::mt19937 &rng)
{
    static const QVector<quint32> words = {0, 1, 2, 3, 4, 7, 29, 72, 100, 1000, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF,
                                           0x80000000u, 0xFFFFFFFFu, 0xF0000030u, 0xF000002Eu, 0x7FF80000u};
    return mutateBytes(bytes, rng, words, 2048);
}

} // namespace

// Style documents, damaged at random from good ones of every version,
// opened through the open dispatcher with a plot in front, which takes the
// style and is shown and painted. Nothing may crash or hang; a failed open
// changes nothing of the style and says so once.
class StyleDocumentFuzzTest : public QObject
{
    Q_OBJECT
private slots:
    void damagedStylesOpenOrFailCleanly();
};

void StyleDocumentFuzzTest::damagedStylesOpenOrFailCleanly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindowFixture fixture;
    PlotWindow *plot = galleryScatterPlot();
    PlotSelectionPrompt::setPrompt({});
    settle();
    QVERIFY(plot);

    const QString current = dir.filePath(QStringLiteral("Current.yst"));
    QCOMPARE(writeStyleFile(current), 0);
    QVector<QByteArray> seeds = {fileBytes(current)};
    for (const char *name : {"style_v4.yst", "style_v5.yst", "style_v6.yst"})
        seeds.append(fixtureBytes("files", name));
    for (const QByteArray &seed : seeds)
        QVERIFY(!seed.isEmpty());

    const AppStyleSnapshot original;
    const QString path = dir.filePath(QStringLiteral("Fuzzed.yst"));
    std::mt19937 rng(155);
    int opened = 0;
    for (int round = 0; round < Rounds; ++round) {
        const QByteArray bytes = mutate(seeds[int(rng() % uint(seeds.size()))], rng);
        QFile::remove(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        prompts()->clear();
        const bool failed = openDocumentFile(path, OpenFlags());
        settle();
        plot->showTheWindow();
        QVERIFY(!plot->grab().toImage().isNull());
        // A layout read from a damaged file may have an empty page, which
        // paints as no picture at all.
        paintPage(plot, 72);
        if (failed) {
            if (AppStyleSnapshot() != original)
                QFAIL(qPrintable(QStringLiteral("round %1 changed the style").arg(round)));
            QVERIFY(prompts()->count() <= 1);
        } else {
            ++opened;
            QCOMPARE(plot->plot()->colorPalette, app()->colorPalette);
            // Back to the style the rounds start from.
            original.restore();
            plot->plot()->applyApplicationStyle();
            settle();
        }
    }
    // The damage is not so thorough that nothing opens.
    QVERIFY(opened > 0);
}

ZP_TEST_MAIN(StyleDocumentFuzzTest)
#include "tst_StyleDocumentFuzz.moc"
