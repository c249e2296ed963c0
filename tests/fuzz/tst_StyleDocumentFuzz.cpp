#include "app/ZPApplication.h"
#include "commands/PlotSelectionPrompt.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/StyleFile.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plotwindow/PlotWindow.h"
#include "support/Fixtures.h"
#include "support/PlotDocumentFixtures.h"
#include "support/RecordingPromptService.h"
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

void putBigEndian(QByteArray &bytes, int at, quint32 value, int width)
{
    for (int i = 0; i < width && at + i < bytes.size(); ++i)
        bytes[at + i] = char(value >> (8 * (width - 1 - i)));
}

// One to eight changes: bytes flipped or set, counts and words forged,
// pieces cut out, repeated or the file cut short. Most land in the header
// and the records before the settings, where the counts and flags are.
QByteArray mutate(QByteArray bytes, std::mt19937 &rng)
{
    static const quint32 words[] = {0, 1, 2, 3, 4, 7, 29, 72, 100, 1000, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF,
                                    0x80000000u, 0xFFFFFFFFu, 0xF0000030u, 0xF000002Eu, 0x7FF80000u};
    std::uniform_int_distribution<int> changes(1, 8);
    const int n = changes(rng);
    for (int k = 0; k < n && !bytes.isEmpty(); ++k) {
        const int span = rng() % 2 ? std::min(bytes.size(), 2048) : bytes.size();
        const int at = std::uniform_int_distribution<int>(0, span - 1)(rng);
        switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
        case 0: bytes[at] = char(bytes[at] ^ (1 << (rng() % 8))); break;
        case 1: bytes[at] = char(rng()); break;
        case 2: putBigEndian(bytes, at, words[rng() % (sizeof words / sizeof *words)], 4); break;
        case 3: putBigEndian(bytes, at, words[rng() % (sizeof words / sizeof *words)], 2); break;
        case 4: bytes.remove(at, int(rng() % 64)); break;
        case 5: bytes.insert(at, bytes.mid(at, int(rng() % 64))); break;
        default: bytes.truncate(at); break;
        }
    }
    return bytes;
}

struct Style
{
    Style()
        : palette(app()->colorPalette)
        , layouts(app()->plotFrameDefaults)
        , settings(app()->plotSettings)
        , attributes(app()->objectAttributes)
        , arrowStyle(app()->defaultArrowStyle())
        , markers(app()->appSettings.customMarkerCount)
        , name(app()->appFolders.styleFileName)
    {
    }
    bool operator==(const Style &o) const
    {
        return palette == o.palette && layouts == o.layouts && settings == o.settings && attributes == o.attributes
            && arrowStyle == o.arrowStyle && markers == o.markers && name == o.name;
    }
    void restore() const
    {
        app()->setColorPalette(palette);
        app()->plotFrameDefaults = layouts;
        app()->plotSettings = settings;
        app()->objectAttributes = attributes;
        app()->setDefaultArrowStyle(arrowStyle);
        app()->appSettings.customMarkerCount = markers;
        app()->appFolders.styleFileName = name;
    }

    QVector<QColor> palette;
    PlotFrameDefaults layouts;
    PlotSettings settings;
    ObjectAttributes attributes;
    int arrowStyle;
    int markers;
    QString name;
};

PlotWindow *scatterPlot()
{
    DataWindow *data = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    for (int r = 0; r < 10; ++r) {
        data->worksheet()->setCellValue(r, 0, r + 1);
        data->worksheet()->setCellValue(r, 1, 10 * r);
    }
    PlotDataSelection selection;
    PlotDataSelectionEntry e(data->windowId());
    e.appendColumn(0);
    e.appendColumn(1);
    e.lastRow = 9;
    selection.entries.append(e);
    PlotSelectionPrompt::setPrompt([selection](const PlotSelectionRequest &, PlotDataSelection &out, int &replace) {
        out = selection;
        replace = 0;
        return true;
    });
    app()->Gallery_Scatter();
    PlotSelectionPrompt::setPrompt({});
    settle();
    return qobject_cast<PlotWindow *>(app()->findWindow(0, WindowKind::Plot, WindowFilter::VisibleOnly));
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
    PlotWindow *plot = scatterPlot();
    QVERIFY(plot);

    const QString current = dir.filePath(QStringLiteral("Current.yst"));
    QCOMPARE(writeStyleFile(current), 0);
    QVector<QByteArray> seeds = {fileBytes(current)};
    for (const char *name : {"style_v4.yst", "style_v5.yst", "style_v6.yst"})
        seeds.append(fixtureBytes("files", name));
    for (const QByteArray &seed : seeds)
        QVERIFY(!seed.isEmpty());

    const Style original;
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
            if (!(Style() == original))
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
