#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "data/DataTable.h"
#include "data/UndoMacroDepth.h"
#include "data/Worksheet.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SliceDialog.h"
#include "datawindow/SortDialog.h"
#include "core/PictureFileExport.h"
#include "files/DocumentFiles.h"
#include "plot/PlotDialogPrompt.h"
#include "plotwindow/PictureExportCommands.h"
#include "plotwindow/PlotWindow.h"
#include "support/AddressSpaceCap.h"
#include "support/Fixtures.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>

// Under AddressSanitizer an allocation past the address-space limit gives
// a null pointer (and so std::bad_alloc), as the plain allocator does,
// instead of ending the program with a report.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

constexpr int NotEnoughMemory = 4;
constexpr int ReadFailed = 18;
// Each of the four columns of the big window takes 10 MB; the commands on
// it need several times that, far more than this.
constexpr qint64 CommandHeadroom = 24 << 20;
// What the refused sheets would take is far beyond it (100 MB and more).
constexpr qint64 OpenHeadroom = 64 << 20;

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QSet<QWidget *> frames()
{
    QSet<QWidget *> out;
    for (const QPointer<QWidget> &f : qAsConst(app()->windowList))
        if (f)
            out.insert(f.data());
    return out;
}

// Every cell's value and status word, and the shape, as one digest.
QByteArray sheetDigest(const Worksheet &sheet)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const int shape[2] = {sheet.rowCount(), sheet.columnCount()};
    hash.addData(reinterpret_cast<const char *>(shape), sizeof shape);
    for (int c = 0; c < sheet.columnCount(); ++c) {
        const DataColumnPtr column = sheet.column(c);
        const QVector<qint16> &status = column->statusWords();
        hash.addData(reinterpret_cast<const char *>(status.constData()), status.size() * int(sizeof(qint16)));
        std::vector<double> values(size_t(column->rowCount()));
        for (int r = 0; r < column->rowCount(); ++r)
            values[size_t(r)] = column->value(r);
        hash.addData(reinterpret_cast<const char *>(values.data()), int(values.size() * sizeof(double)));
    }
    return hash.result();
}

// A column factory for the life of the object: the first `good` columns
// are made as usual, then none can be made (as if memory had run out).
struct FailingFactory
{
    explicit FailingFactory(int good)
    {
        auto made = std::make_shared<int>(0);
        Worksheet::setColumnFactory([good, made](int type, const ColumnInfo &info, int rows) {
            return (*made)++ < good ? createColumn(type, info, rows) : DataColumnPtr();
        });
    }
    ~FailingFactory() { Worksheet::setColumnFactory(nullptr); }
    FailingFactory(const FailingFactory &) = delete;
    FailingFactory &operator=(const FailingFactory &) = delete;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Work too large for the memory: a command that runs out midway is taken
// back whole with its message; an open that cannot read everything opens
// nothing; a sheet whose extent the machine cannot hold is refused before
// anything grows. Memory runs out for real, under a lowered address-space
// limit, or where a column cannot be made, through the column factory.
class MemoryShortageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandsOutOfMemoryLeaveTheWindow_data();
    void commandsOutOfMemoryLeaveTheWindow();
    void readsCutShortOpenNothing_data();
    void readsCutShortOpenNothing();
    void mergeCutShortIsTakenBack();
    void sheetsBeyondTheMemoryAreRefused_data();
    void sheetsBeyondTheMemoryAreRefused();
    void picturesBeyondTheBoundsAreRefused_data();
    void picturesBeyondTheBoundsAreRefused();

private:
    DataWindow *bigWindow();
    QString writeDocument(int columns, int rows);

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void MemoryShortageTest::init()
{
    prompts()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void MemoryShortageTest::cleanup()
{
    SortDialog::setPrompt(nullptr);
    SliceDialog::setPrompt(nullptr);
    PlotDialogPrompt::setPrompt({});
    m_fixture.reset();
    m_dir.reset();
    QCOMPARE(DataWindow::liveCount, 0);
}

// A million rows of four columns, descending in A, the block selected.
DataWindow *MemoryShortageTest::bigWindow()
{
    DataWindow *d = app()->createDataWindow(4, Worksheet::MaxRows, NewWindowFlag::Shown);
    Worksheet &sheet = *d->worksheet();
    for (int c = 0; c < 4; ++c) {
        const DataColumnPtr column = sheet.column(c);
        for (int r = 0; r < sheet.rowCount(); ++r) {
            column->setValue(r, c == 0 ? sheet.rowCount() - r : (r * 7 + c) % 13);
            column->setValidUnmasked(r);
        }
    }
    sheet.clearUndoStack();
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, sheet.rowCount() - 1, 3), DataTableCell(0, 0),
                                      false);
    return d;
}

QString MemoryShortageTest::writeDocument(int columns, int rows)
{
    DataWindow *d = app()->createDataWindow(columns, rows, NewWindowFlags());
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            d->worksheet()->setCellValue(r, c, c * 1000 + r);
    const QString path = m_dir->filePath(QStringLiteral("wide.yda"));
    if (writeDataFile(d, path, 14, false) != 0)
        return QString();
    d->closeWindow(WinSaveOption::CloseWithoutSaving);
    settle();
    return path;
}

void MemoryShortageTest::commandsOutOfMemoryLeaveTheWindow_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("Ascending Sort") << 111;
    QTest::newRow("Slice Data") << 115;
    QTest::newRow("Line plot") << 49;
}

void MemoryShortageTest::commandsOutOfMemoryLeaveTheWindow()
{
    QFETCH(int, action);
    DataWindow *d = bigWindow();
    SortDialog::setPrompt([](QVector<ColumnSelectionInfo> &, QVector<SortKey> &, QWidget *) { return true; });
    SliceDialog::setPrompt([](SliceOptions *, const QVector<ColumnSelectionInfo> &, int, QVector<SortKey> &factors,
                              QWidget *) {
        factors = {SortKey(false, true, 1, QStringLiteral("B"))};
        return true;
    });
    const QByteArray before = sheetDigest(*d->worksheet());
    const int undoIndex = d->undoStack()->index();
    const QSet<QWidget *> framesBefore = frames();
    QAction *a = app()->action(action);
    QVERIFY(a);
    {
        const AddressSpaceCap cap(CommandHeadroom);
        QVERIFY(cap.isSet());
        a->trigger();
    }
    settle();
    QCOMPARE(prompts()->numbers(), QVector<int>{NotEnoughMemory});
    QCOMPARE(frames(), framesBefore);
    QCOMPARE(d->undoStack()->index(), undoIndex);
    QCOMPARE(UndoMacroDepth::of(d->undoStack()), 0);
    QCOMPARE(sheetDigest(*d->worksheet()), before);
    // The window still works: the same command without the limit.
    prompts()->clear();
    if (action == 111) {
        a->trigger();
        QVERIFY(prompts()->numbers().isEmpty());
        QCOMPARE(d->worksheet()->column(0)->value(0), 1.0);
    }
}

void MemoryShortageTest::readsCutShortOpenNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("data document") << "yda";
    QTest::newRow("text file") << "txt";
}

// The window of a new document makes its two columns, the next few arrive,
// then no more can be made: the document is not opened, and the file is as
// it was.
void MemoryShortageTest::readsCutShortOpenNothing()
{
    QFETCH(QString, kind);
    QString path;
    if (kind == QLatin1String("yda")) {
        path = writeDocument(20, 50);
    } else {
        path = m_dir->filePath(QStringLiteral("wide.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A title line (the import's default reads one), then the rows.
        QStringList titles;
        for (int c = 0; c < 20; ++c)
            titles << QStringLiteral("T%1").arg(c);
        file.write(titles.join(QLatin1Char('\t')).toUtf8() + '\n');
        for (int r = 0; r < 50; ++r) {
            QStringList fields;
            for (int c = 0; c < 20; ++c)
                fields << QString::number(c * 1000 + r);
            file.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
        }
    }
    QVERIFY(!path.isEmpty());
    const QByteArray bytes = fileBytes(path);
    prompts()->clear();
    const QSet<QWidget *> before = frames();
    {
        const FailingFactory factory(2 + 5);
        QVERIFY(openDocumentFile(path, OpenFlags()));
    }
    settle();
    QCOMPARE(frames(), before);
    // Why, then that the file was not read.
    QCOMPARE(prompts()->numbers(), (QVector<int>{NotEnoughMemory, ReadFailed}));
    QCOMPARE(fileBytes(path), bytes);
    // With the memory back it opens whole.
    prompts()->clear();
    QVERIFY(!openDocumentFile(path, OpenFlags()));
    QVERIFY(prompts()->numbers().isEmpty());
    const QSet<QWidget *> opened = frames() - before;
    QCOMPARE(opened.size(), 1);
    auto *w = qobject_cast<DataWindow *>(app()->windowBaseFor(*opened.begin()));
    QVERIFY(w);
    QVERIFY(w->worksheet()->columnCount() >= 20);
    QCOMPARE(w->worksheet()->column(19)->value(49), 19049.0);
}

// A merge into the front window that runs out of columns is taken back:
// the window keeps its shape and cells.
void MemoryShortageTest::mergeCutShortIsTakenBack()
{
    const QString path = writeDocument(20, 50);
    QVERIFY(!path.isEmpty());
    DataWindow *front = app()->createDataWindow(3, 100, NewWindowFlag::Shown);
    for (int r = 0; r < 10; ++r)
        front->worksheet()->setCellValue(r, 0, r + 0.5);
    front->worksheet()->clearUndoStack();
    const QByteArray before = sheetDigest(*front->worksheet());
    prompts()->clear();
    {
        const FailingFactory factory(4);
        QVERIFY(mergeDataFile(path, false));
    }
    QVERIFY(prompts()->numbers().contains(NotEnoughMemory));
    QCOMPARE(sheetDigest(*front->worksheet()), before);
}

void MemoryShortageTest::sheetsBeyondTheMemoryAreRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xlsx of ALL1 and A1000000") << "far_corners.xlsx";
    QTest::newRow("BIFF3 of IV1 and A65535") << "far_corners.xls";
    QTest::newRow("text of 6000 lines by 1000 fields") << "wide_text.txt";
}

// Far beyond what the lowered limit leaves: the sheet is refused with the
// size it would need before any column grows, and nothing opens.
void MemoryShortageTest::sheetsBeyondTheMemoryAreRefused()
{
    QFETCH(QString, file);
    QString path = m_dir->filePath(file);
    if (file.endsWith(QLatin1String(".txt"))) {
        // Tab-delimited, the import format's default.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        const QByteArray line = QByteArray("1\t").repeated(999) + "1\n";
        for (int r = 0; r < 6000; ++r)
            out.write(line);
    } else {
        QVERIFY(QFile::copy(fixturePath(QStringLiteral("commands"), file), path));
    }
    const QSet<QWidget *> before = frames();
    {
        const AddressSpaceCap cap(OpenHeadroom);
        QVERIFY(cap.isSet());
        QVERIFY(openDocumentFile(path, OpenFlags()));
    }
    settle();
    QCOMPARE(frames(), before);
    QVERIFY(prompts()->count() >= 1);
    QCOMPARE(prompts()->numbers().first(), -1);
    const QString said = prompts()->prompts().first().text;
    QVERIFY2(said.contains(QStringLiteral(" rows by ")) && said.contains(QStringLiteral("MB")), qPrintable(said));
    QVERIFY(!prompts()->numbers().contains(NotEnoughMemory));
}

void MemoryShortageTest::picturesBeyondTheBoundsAreRefused_data()
{
    QTest::addColumn<bool>("copy");   // Edit > Copy of the plot, else File > Export as PNG
    QTest::addColumn<int>("scalePercent");
    QTest::addColumn<double>("frameInches");   // 0: the plot's own size
    QTest::addColumn<QString>("said");
    QTest::newRow("copy at 10000 dpi") << true << 13889 << 0.0 << "dots per inch";
    QTest::newRow("copy of a 40-inch frame at 1200 dpi") << true << 1667 << 40.0 << "pixels";
    QTest::newRow("export at 100000 dpi") << false << 138889 << 0.0 << "dots per inch";
    QTest::newRow("export of a 40-inch frame at 1200 dpi") << false << 1667 << 40.0 << "pixels";
}

// The export settings answered with a request past the bounds: nothing is
// drawn, the clipboard and the folder stay as they were, and the message
// says what was asked and what the bound is.
void MemoryShortageTest::picturesBeyondTheBoundsAreRefused()
{
    QFETCH(bool, copy);
    QFETCH(int, scalePercent);
    QFETCH(double, frameInches);
    QFETCH(QString, said);
    PlotWindow *p =
        app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Scatter, NewWindowFlag::Shown);
    QVERIFY(p);
    PlotDialogPrompt::setPrompt([=](const PlotDialogRequest &r, PlotDialogAnswer &a) {
        if (r.kind != PlotDialogKind::ImageExportSettings)
            return false;
        a.imageExport.scalePercent = scalePercent;
        if (frameInches > 0) {
            a.imageExport.sameSizeAsPlot = false;
            a.imageExport.useFrameSize = true;
            a.imageExport.frameSize = QSizeF(frameInches * 100, frameInches * 75);
        }
        return true;
    });
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    prompts()->clear();
    const QString path = m_dir->filePath(QStringLiteral("big.png"));
    if (copy) {
        QAction *a = app()->action(34);
        QVERIFY(a);
        a->trigger();
    } else {
        QVERIFY(exportWindowPicture(p, path, PngPictureCode));
    }
    QCOMPARE(prompts()->count(), 1);
    QVERIFY2(prompts()->last().text.contains(said), qPrintable(prompts()->last().text));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    QVERIFY(!QFile::exists(path));
}

ZP_TEST_MAIN(MemoryShortageTest)
#include "tst_MemoryShortage.moc"
