// libFuzzer target: any bytes as a QuickDraw picture, played as a document's
// picture object plays it: into a target inside a clip of its own, at two
// scales (the frame onto a small target and onto a larger one), and as a
// placed PICT file with its 512-byte file header. The same bytes read as a
// colour table stay within their record.
//   build/asan/tests/fuzz/fuzz_pict_renderer -max_len=70000 <corpus folder> build/asan/fixtures/core

#include "core/MacColorTable.h"
#include "core/PictRenderer.h"
#include "core/TextCodecList.h"

#include <QByteArray>
#include <QDataStream>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextCodec>

#include <cstddef>
#include <cstdint>

// What the renderer takes from the program: its starting font and the
// codec of picture texts (both from the settings in the program).
QFont appFont(int)
{
    return QFont(QStringLiteral("DejaVu Sans"), 12);
}

QTextCodec *TextCodecList::applicationCodec()
{
    return QTextCodec::codecForName("Apple Roman");
}

namespace {

// Kept to the end of the process: Qt's own statics go before a destructor
// at exit could run.
QGuiApplication *g_application = nullptr;

void play(const QByteArray &pict, const QRectF &target, double textScale)
{
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(QRectF(10, 10, 140, 100));
    PictRenderer renderer(pict);
    renderer.renderPict(painter, target, textScale);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_pict_renderer";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_application = new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    play(bytes, QRectF(20, 20, 60, 40), 1.0);
    play(bytes, QRectF(-30, 5, 400, 300), 0.5);
    if (bytes.size() > 512)
        play(bytes.mid(512), QRectF(0, 0, 160, 120), 2.0);

    QDataStream in(bytes);
    MacColorTable table;
    table.read(in);
    return 0;
}
