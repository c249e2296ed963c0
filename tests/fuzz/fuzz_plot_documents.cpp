// Fuzz target: plot, layout and data documents and delimited text files
// (quoted fields across lines and blocks) opened through the
// program's own open dispatcher, every window the open made shown,
// activated and painted, then closed. The faults such files found sat in
// drawing, activation and sizing, not in the record code, so the whole
// program is linked. After an input that was refused, the window register
// and the layout must be exactly as they were. A text file must open to
// the same window, messages and note whether its lines are read from its
// bytes or from its decoded text.
//
// An input is a kind byte (its value modulo 4: plot, layout, data
// document, comma-separated text) and the document's bytes. The entry is libFuzzer's; a build
// of the whole program with clang may link it to libFuzzer
// (-DZP_FUZZ_WITH_LIBFUZZER, -fsanitize=fuzzer). Built with the program's
// compiler, as the tests are, it runs under the small driver at the end:
// the forged documents of support/HostileDocuments.h first, then seeded
// mutations of them (bytes flipped or set to boundary values, words and
// doubles overwritten, cuts and repeats), bounded in count (and in time
// only if asked: the test checks the same inputs on any machine).
//   build/asan/tests/fuzz_plot_documents -runs=20000 -seed=7 -max_total_time=600

#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "core/TextImportFormat.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/TextFileImport.h"
#include "support/FuzzOptions.h"
#include "support/DataWindowUndoDriver.h"
#include "support/HostileDocuments.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/WindowFixture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>

namespace {

const char *const Suffixes[] = {"ypc", "ypl", "yda", "csv"};
constexpr int KindCount = 4;
constexpr char TextKind = 3;

ZPApplication *app() { return ZPApplication::instance(); }

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_plot_documents: %s\n", what);
    std::abort();
}

struct Session
{
    Session()
    {
        fixture = std::make_unique<MainWindowFixture>();
        app()->createNewLayoutWin(false);
        if (!dir.isValid())
            fail("no temporary folder");
    }
    std::unique_ptr<MainWindowFixture> fixture;
    QTemporaryDir dir;
};

Session &session()
{
    static Session s;
    return s;
}

// The windows, messages and notes the text file opens to, read with the
// import's shortcuts or without them.
QVector<QByteArray> openedText(const QString &path, bool shortcuts)
{
    TextFileImport::setShortcuts(shortcuts);
    RecordingPromptService::installed()->clear();
    const QSet<QWidget *> before = HostileDocuments::registeredFrames(app());
    const bool failed = openDocumentFile(path, OpenFlags());
    settle();
    QByteArray head = QByteArray::number(failed);
    for (const int n : RecordingPromptService::installed()->numbers())
        head += ' ' + QByteArray::number(n);
    QVector<QByteArray> state{head};
    for (QWidget *frame : HostileDocuments::registeredFrames(app()) - before) {
        auto *w = frame ? qobject_cast<DataWindow *>(app()->windowBaseFor(frame)) : nullptr;
        if (!w)
            continue;
        state += DataWindowUndoDriver::snapshot(*w, w->worksheet()->grid());
        state += w->postedNoteText()->toUtf8();
        w->closeWindow(WinSaveOption::CloseWithoutSaving);
    }
    settle();
    TextFileImport::setShortcuts(true);
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    Session &s = session();
    const QString path = s.dir.filePath(QStringLiteral("input.") + QLatin1String(Suffixes[data[0] % KindCount]));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            fail("cannot write the input");
        file.write(reinterpret_cast<const char *>(data) + 1, qint64(size) - 1);
    }
    LayoutWindow *layout = app()->layoutWindow();
    if (!layout)
        fail("no layout window");
    layout->setModifiedFlag(false);
    RecordingPromptService::installed()->clear();
    const QSet<QWidget *> before = HostileDocuments::registeredFrames(app());
    const QByteArray layoutBefore = HostileDocuments::layoutBytes(app());
    const bool failed = openDocumentFile(path, OpenFlags());
    settle();
    if (failed) {
        if (HostileDocuments::registeredFrames(app()) != before)
            fail("a refused document left windows open");
        if (HostileDocuments::layoutBytes(app()) != layoutBefore)
            fail("a refused document changed the layout");
        return 0;
    }
    QSet<QWidget *> opened = HostileDocuments::registeredFrames(app()) - before;
    if (data[0] % KindCount == 1)
        opened.insert(app()->subWindowFor(layout));
    for (QWidget *frame : qAsConst(opened)) {
        if (!frame)
            continue;
        frame->show();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(frame))
            app()->mainWindow->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
        frame->grab();
    }
    for (QWidget *frame : qAsConst(opened)) {
        WindowBase *w = frame ? app()->windowBaseFor(frame) : nullptr;
        if (w && w != layout)
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
    }
    settle();
    if (data[0] % KindCount == TextKind && openedText(path, false) != openedText(path, true))
        fail("the text opened otherwise from its bytes than from its decoded text");
    return 0;
}

#ifndef ZP_FUZZ_WITH_LIBFUZZER

namespace {

// Boundary values a mutation writes.
const quint32 Words[] = {0, 1, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0x7fffu, 0x8000u, 0xffffu, 65536, 1000000};
const double Doubles[] = {0.0, -1.0, 1e300, -1e300, 3e9, -3e9, 1e15, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::denorm_min()};

void putBigEndian(QByteArray &bytes, int at, quint64 value, int width)
{
    for (int i = 0; i < width && at + i < bytes.size(); ++i)
        bytes[at + i] = char(value >> (8 * (width - 1 - i)));
}

QByteArray mutated(const QByteArray &seed, QRandomGenerator &random)
{
    QByteArray bytes = seed;
    const int steps = 1 + int(random.bounded(4));
    for (int step = 0; step < steps && bytes.size() > 1; ++step) {
        // Never the kind byte.
        const int at = 1 + int(random.bounded(bytes.size() - 1));
        switch (random.bounded(7)) {
        case 0: bytes[at] = char(bytes[at] ^ (1 << random.bounded(8))); break;
        case 1: bytes[at] = char(QByteArray("\x00\x01\x7f\x80\xff\x42", 6).at(int(random.bounded(6)))); break;
        case 2: putBigEndian(bytes, at, Words[random.bounded(int(std::size(Words)))], 4); break;
        case 3: putBigEndian(bytes, at, Words[random.bounded(int(std::size(Words)))], 2); break;
        case 4: {
            quint64 bits = 0;
            const double v = Doubles[random.bounded(int(std::size(Doubles)))];
            std::memcpy(&bits, &v, sizeof bits);
            putBigEndian(bytes, at, bits, 8);
            break;
        }
        case 5: bytes.truncate(at); break;
        default: {
            const int length = int(random.bounded(1, 64));
            bytes.insert(at, bytes.mid(at, length));
            break;
        }
        }
    }
    return bytes;
}

// Short lines up to a CR LF pair that the byte reader's first block ends
// between, then a character of two bytes split the same way.
QByteArray acrossTheFirstBlock()
{
    constexpr int Block = 1 << 20;
    QByteArray text;
    while (text.size() < Block - 200)
        text += "1.5,-2e3,\"q,r\",x\n";
    text += QByteArray(Block - 1 - text.size() - 3, '9') + "\n,5\r\n\xc3\xa9,1\n";
    return text;
}

} // namespace

// -runs=<inputs after the seeds>, -seed=<n>, -max_total_time=<seconds, 0
// for no limit>.
int main(int argc, char **argv)
{
    ZPApplication application(argc, argv, ZPApplication::StartMode::Headless);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    application.setPromptService(std::make_unique<RecordingPromptService>());
    setDocumentDialogs(std::make_unique<ScriptedDocumentDialogs>());
    const int runs = fuzzOption(argc, argv, "-runs", 500);
    const int seed = fuzzOption(argc, argv, "-seed", 139);
    const int seconds = fuzzOption(argc, argv, "-max_total_time", 0);
    session();

    QVector<QByteArray> seeds;
    for (const HostileDocuments::Case &c : HostileDocuments::cases(app())) {
        const char kind = c.suffix == QLatin1String("ypl") ? 1 : c.suffix == QLatin1String("yda") ? 2 : 0;
        seeds.append(QByteArray(1, kind) + c.bytes);
    }
    // Quoted fields as scripts write them, one quote never closed, one
    // field long enough to straddle the line reader's blocks.
    appTextImportFormat().delimiterKind = 4;
    for (const QByteArray &text :
         {QByteArray("a,b,c\r\n1,\"x,\"\"y\"\"\r\nz\",3\r\n\"\",\"q\"r,2.5\n"), QByteArray("t,\"open\n1,2\n3,4"),
          QByteArray("n,\"") + QByteArray(300000, 'p') + "\r\n\"\"\",1\r\n2,3\r\n",
          // Controls, a zero-width space before a quote, text beyond ASCII
          // and bytes no UTF-8.
          QByteArray("a,b\n1,\x01\"x,y\",\xe2\x80\x8b\"p\"\r\n\xc3\xa9,\xff\xfe\x00,\x7f\r\n\xc2\x85,2\n"),
          acrossTheFirstBlock()})
        seeds.append(QByteArray(1, TextKind) + text);
    if (seeds.isEmpty())
        fail("no seeds");
    const auto run = [](const QByteArray &input) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    };
    for (const QByteArray &s : qAsConst(seeds))
        run(s);
    QRandomGenerator random{quint32(seed)};
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    for (; done < runs && (seconds <= 0 || clock.elapsed() < qint64(seconds) * 1000); ++done)
        run(mutated(seeds.at(int(random.bounded(seeds.size()))), random));
    std::printf("fuzz_plot_documents: %d seeds and %d mutated inputs in %lld ms\n", int(seeds.size()), done,
                static_cast<long long>(clock.elapsed()));
    session().fixture.reset();
    return 0;
}

#endif
