// libFuzzer target: any bytes as a compound file, every stream of its
// directory opened and read through, in pieces and from sought positions.
// The tests run it briefly; for a longer run:
//   build/asan/tests/fuzz/fuzz_compound_file -max_len=70000 <corpus folder> tests/exchange/samples

#include "exchange/CompoundFile.h"
#include "exchange/CompoundStream.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer device(&bytes);
    CompoundFile file(&device);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QVector<CompoundDirEntry> entries = file.directory();
    char buffer[1500];
    for (const CompoundDirEntry &entry : entries) {
        std::unique_ptr<CompoundStream> stream;
        if (!file.openStream(entry.name, stream))
            continue;
        qint64 got = 0;
        qint64 total = 0;
        while (stream->read(buffer, 1 + (total % 997), got) && got > 0)
            total += got;
        if (total > stream->size())
            __builtin_trap();
        qint64 position = 0;
        stream->seek(stream->size() / 3, CompoundStream::FromStart, position);
        stream->read(buffer, sizeof buffer, got);
        stream->seek(-7, CompoundStream::FromCurrent, position);
        stream->read(buffer, 3, got);
    }
    return 0;
}
