// Opening a 100 MB text file (two million CR LF lines) in the line-numbered
// editor, against the bare pieces: reading and decoding the file alone, and
// a plain QPlainTextEdit given the same text without margin or undo.
#include "app/ZPApplication.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "core/DocumentDialogs.h"
#include "core/TextFileDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCodec>

#include <memory>

namespace {

constexpr qint64 kFileBytes = 100 * 1000 * 1000;

// Always answers the open dialog with the one file and the first filter.
class FixedFileDialog : public DocumentDialogs
{
public:
    explicit FixedFileDialog(QString path)
        : m_path(std::move(path))
    {
    }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &,
                              QString &selectedFilter, bool) override
    {
        selectedFilter = textOpenFilters().first();
        return {m_path};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &, QString &) override
    {
        return QString();
    }
    QString existingFolder(QWidget *, const QString &, const QString &) override { return QString(); }

private:
    QString m_path;
};

const QString &bigFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.txt"));
        QFile file(p);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the test file");
        QByteArray chunk;
        qint64 written = 0;
        for (int line = 0; written < kFileBytes; ++line) {
            chunk += QByteArray::number(line) + "\t" + QByteArray::number(line * 0.001, 'f', 6)
                + "\tsample text of a measured value\r\n";
            if (chunk.size() > (1 << 20)) {
                written += file.write(chunk);
                chunk.clear();
            }
        }
        file.write(chunk);
        return p;
    }();
    return path;
}

void settle()
{
    QApplication::processEvents();
}

void BM_EditorOpen(benchmark::State &state)
{
    const bool lineNumbers = state.range(0) != 0;
    setDocumentDialogs(std::make_unique<FixedFileDialog>(bigFile()));
    for (auto _ : state) {
        state.PauseTiming();
        auto area = std::make_unique<editor_area>(
            (lineNumbers ? editor_area::LineNumbers : editor_area::Options()) | editor_area::PrintButton
            | editor_area::CustomContextMenu);
        area->resize(800, 600);
        area->show();
        settle();
        state.ResumeTiming();

        area->openfile();
        settle();   // lays out and paints the visible part, margin included
        benchmark::DoNotOptimize(area->editor()->blockCount());

        state.PauseTiming();
        area.reset();
        settle();
        state.ResumeTiming();
    }
    setDocumentDialogs(nullptr);
}

void BM_ReadFileOnly(benchmark::State &state)
{
    setDocumentDialogs(std::make_unique<FixedFileDialog>(bigFile()));
    for (auto _ : state) {
        QString text;
        QString name;
        readTextFileWithDialog(text, 900000000, name);
        benchmark::DoNotOptimize(text.size());
    }
    setDocumentDialogs(nullptr);
}

// The baseline: the whole file decoded at once and handed to a bare editor
// without margin, line-end pass or undo.
void BM_PlainTextEditBaseline(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<QPlainTextEdit>();
        edit->resize(800, 600);
        edit->show();
        settle();
        state.ResumeTiming();

        QFile file(bigFile());
        file.open(QIODevice::ReadOnly);
        // The editor takes CR LF as one line end by itself.
        edit->setPlainText(QTextCodec::codecForName("Windows-1252")->toUnicode(file.readAll()));
        settle();
        benchmark::DoNotOptimize(edit->blockCount());

        state.PauseTiming();
        edit.reset();
        settle();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_ReadFileOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditorOpen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainTextEditBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    ZPApplication app(qtArgc, argv, ZPApplication::StartMode::Headless);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
