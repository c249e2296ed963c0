// The colour-table document against bytes written by Python's struct
// module (tests/files/fixtures/color_palettes.py), and the Open and Save
// steps around it through scripted file dialogs.
#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "files/ColorPaletteFile.h"
#include "support/CoreTestMain.h"
#include "support/InstalledScriptedDialogs.h"
#include "support/PaletteFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Three entries can be told apart both from an emptied list and from the 72 colours of a whole
// palette, so finding them again after a failed read shows that the list was not touched.
QVector<QColor> marker()
{
    return QVector<QColor>(3, QColor(1, 2, 3));
}

// A file that cannot be opened gives the same empty array as an empty file, so check that the
// write succeeded before comparing, as writesTheScriptsBytes() does.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ColorPaletteFileTest : public QObject
{
    Q_OBJECT

    InstalledScriptedDialogs m_files;
    // Must stay declared after m_files, because members are initialised in declaration order. The
    // pointer is taken once, so the tests rely on m_files.reset() keeping the same dialogs object.
    ScriptedDocumentDialogs *const m_dialogs = m_files.dialogs;
    RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so the dialog
    // and prompt counts below start afresh for every row.
    void init() { m_files.reset(); }

    void readsOnlyWholePalettes_data();
    void readsOnlyWholePalettes();
    void writesTheScriptsBytes();
    void openStepReportsOnlyDamage_data();
    void openStepReportsOnlyDamage();
    void saveStepAsksWritesAndReports();
};

void ColorPaletteFileTest::readsOnlyWholePalettes_data()
{
    QTest::addColumn<QString>("path");
    // The enum travels as an int, which QFETCH can handle without a metatype declaration.
    QTest::addColumn<int>("result");

    QTest::newRow("72 colours") << paletteFixture("palette_72.yct") << int(ColorPaletteRead::Ok);
    QTest::newRow("71 colours") << paletteFixture("palette_71.yct") << int(ColorPaletteRead::Damaged);
    QTest::newRow("73 colours") << paletteFixture("palette_73.yct") << int(ColorPaletteRead::Damaged);
    QTest::newRow("file version 2") << paletteFixture("palette_version2.yct") << int(ColorPaletteRead::Damaged);
    QTest::newRow("cut in the colours") << paletteFixture("palette_cut.yct") << int(ColorPaletteRead::Damaged);
    // The largest unsigned 32-bit count, which would turn into -1 if held in a signed 32-bit
    // integer.
    QTest::newRow("count 2^32 - 1") << paletteFixture("palette_huge_count.yct") << int(ColorPaletteRead::Damaged);
    // A foreign file and a missing one share a result distinct from Damaged; the open step stays
    // silent for both.
    QTest::newRow("data document header") << paletteFixture("palette_foreign.yct") << int(ColorPaletteRead::NotPalette);
    QTest::newRow("no such file") << paletteFixture("no_such_palette.yct") << int(ColorPaletteRead::NotPalette);
}

void ColorPaletteFileTest::readsOnlyWholePalettes()
{
    QFETCH(QString, path);
    QFETCH(int, result);
    QVector<QColor> colors = marker();
    QCOMPARE(int(readColorPaletteDocument(path, colors)), result);
    // Alpha included; a failed read leaves the list alone.
    QCOMPARE(colors, result == int(ColorPaletteRead::Ok) ? paletteScriptColors() : marker());
}

void ColorPaletteFileTest::writesTheScriptsBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.yct"));
    QVERIFY(writeColorPaletteDocument(path, paletteScriptColors()));
    QCOMPARE(bytesOf(path), bytesOf(paletteFixture("palette_72.yct")));
    // A folder that does not exist cannot take the file.
    QVERIFY(!writeColorPaletteDocument(dir.filePath(QStringLiteral("missing/out.yct")), paletteScriptColors()));
}

void ColorPaletteFileTest::openStepReportsOnlyDamage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("failed");
    // The expected prompt number, with -1 for no prompt at all.
    QTest::addColumn<int>("message");

    QTest::newRow("whole palette") << paletteFixture("palette_72.yct") << true << false << -1;
    QTest::newRow("73 colours, reported") << paletteFixture("palette_73.yct") << true << true << 18;
    // With report off the message goes away, but the call must still return failure.
    QTest::newRow("73 colours, quiet") << paletteFixture("palette_73.yct") << false << true << -1;
    QTest::newRow("another kind") << paletteFixture("palette_foreign.yct") << true << true << -1;
    QTest::newRow("missing file") << paletteFixture("no_such_palette.yct") << true << true << -1;
    // An empty path queues no answer, which makes the scripted dialog act as cancelled.
    QTest::newRow("cancelled") << QString() << true << true << -1;
}

void ColorPaletteFileTest::openStepReportsOnlyDamage()
{
    QFETCH(QString, path);
    QFETCH(bool, report);
    QFETCH(bool, failed);
    QFETCH(int, message);
    if (!path.isEmpty())
        m_dialogs->answer(path);
    QVector<QColor> colors = marker();
    // True means failure here, the reverse of writeColorPaletteDocument().
    QCOMPARE(readColorPaletteFile(colors, report), failed);
    QCOMPARE(colors, failed ? marker() : paletteScriptColors());
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY(m_dialogs->shown.at(0).filters.contains(QLatin1String("*.yct")));
    // The whole list is compared, so an extra prompt fails too: -1 expects an empty list, 18
    // expects exactly {18}.
    QCOMPARE(prompts()->numbers(), message < 0 ? QVector<int>() : QVector<int>{message});
    if (message >= 0)
        QVERIFY(prompts()->last().text.contains(path));
}

void ColorPaletteFileTest::saveStepAsksWritesAndReports()
{
    QTemporaryDir dir;
    AppFolders &folders = *appFolders();
    // Fixes the starting folder, so that the path proposed by the first dialog is known.
    folders.setCurrentFolder(QDir::tempPath());
    QVector<QColor> palette;
    initColorPalette(palette);

    // Cancelled: nothing written, nothing said.
    QVERIFY(saveColorPaletteFile(palette));
    QCOMPARE(m_dialogs->shown.at(0).title, QStringLiteral("Save"));
    QCOMPARE(m_dialogs->shown.at(0).folder, QDir(QDir::tempPath()).filePath(QStringLiteral("Untitled")));
    QCOMPARE(prompts()->count(), 0);

    // A bare name gets the suffix; the chosen folder becomes the current one.
    m_dialogs->answer(dir.filePath(QStringLiteral("mine")));
    // False is success; cancelling and a failed write both return true.
    QVERIFY(!saveColorPaletteFile(palette));
    QVector<QColor> back;
    // The answer was "mine", so finding the palette under "mine.yct" proves that the suffix was
    // added.
    QCOMPARE(readColorPaletteDocument(dir.filePath(QStringLiteral("mine.yct")), back), ColorPaletteRead::Ok);
    QCOMPARE(back, palette);
    // Canonical paths resolve symbolic links, so two spellings of the same temporary folder
    // compare equal.
    QCOMPARE(QFileInfo(folders.currentFolder).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
    QCOMPARE(prompts()->count(), 0);

    // A file that cannot be written: message 19 with its name.
    m_dialogs->answer(dir.filePath(QStringLiteral("missing/other.yct")));
    QVERIFY(saveColorPaletteFile(palette));
    // The list covers the whole test, so a single 19 also confirms that the cancelled and the
    // successful save added nothing.
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    // The opening quote right before the name shows that the message quotes the bare file name,
    // not the full path.
    QVERIFY(prompts()->last().text.contains(QLatin1String("\"other.yct\"")));
}

ZP_CORE_TEST_MAIN(ColorPaletteFileTest)
#include "tst_ColorPaletteFile.moc"
