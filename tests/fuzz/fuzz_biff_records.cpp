// libFuzzer target: any bytes as a binary workbook and as a stand-alone
// worksheet, framed as the two readers frame them: the workbook stream's
// records through the moving window, BOF search, saved and restored state
// around each worksheet, shared strings run on over CONTINUE records; the
// worksheet file's records through the fixed buffer. Every field touched
// lies within the bytes its record has.
//   build/asan/tests/fuzz/fuzz_biff_records -max_len=70000 <corpus folder> tests/exchange/samples

#include "exchange/BiffRecord.h"
#include "exchange/BiffStreamReader.h"
#include "exchange/CompoundFile.h"
#include "exchange/CompoundStream.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void touch(const BiffRecord &r)
{
    volatile int sum = 0;
    for (int i = 0; i < r.length; ++i)
        sum += r.body[i];
}

void sharedStrings(BiffStreamReader &reader)
{
    if (!reader.record().has(8))
        return;
    const quint32 unique = reader.record().u32(4);
    BiffStreamReader::Cursor cursor;
    cursor.offset = 8;
    for (quint32 i = 0; i < unique; ++i) {
        if (reader.record().bytesFrom(cursor.offset) == 0) {
            int next = -1;
            if (!reader.peekNextType(next) || next != BiffStreamReader::ContinueType)
                return;
        }
        uchar head[3];
        if (reader.readContinuedBytes(reinterpret_cast<char *>(head), 3, cursor))
            return;
        QString text;
        if (reader.readContinuedChars(qFromLittleEndian<quint16>(head), head[2] & 1, text, cursor))
            return;
        if (text.size() > 65535)
            __builtin_trap();
    }
}

void workbook(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    CompoundFile file(&device);
    std::unique_ptr<CompoundStream> stream;
    if (!file.open(QIODevice::ReadOnly) || !file.openStream("Workbook", stream))
        return;
    BiffStreamReader reader(stream.get());
    int version = 0;
    int type = 0;
    while (!reader.atEnd()) {
        if (reader.findNextBof(version, type) || type < 0)
            return;
        if (type == 0x0010) {
            const BiffStreamReader::State saved = reader.save();
            for (int i = 0; i < 50 && !reader.atEnd(); ++i) {
                if (reader.readBiffRecord())
                    return;
            }
            if (reader.restore(saved))
                return;
        }
        while (!reader.atEnd()) {
            if (reader.readBiffRecord())
                return;
            const BiffRecord &r = reader.record();
            if (r.length > BiffStreamReader::MaxBody || reader.position() > reader.length())
                __builtin_trap();
            touch(r);
            if (r.type == 0x00FC)
                sharedStrings(reader);
            if (r.type == 0x000A)
                break;
        }
    }
}

void worksheet(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    if (!device.open(QIODevice::ReadOnly))
        return;
    std::vector<uchar> buffer(4168);
    BiffRecord record;
    while (!readLegacyBiffRecord(&device, buffer.data(), int(buffer.size()), record)) {
        if (record.length < 0 || record.length > 4163)
            __builtin_trap();
        touch(record);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    workbook(bytes);
    worksheet(bytes);
    return 0;
}
