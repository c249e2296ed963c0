// libFuzzer target: any bytes as an enhanced metafile offered on a
// clipboard, made into a metafile handle and given back as bytes. The
// tests run it briefly; for a longer run:
//   build/asan/tests/fuzz/fuzz_metafile_handle <corpus folder> build/asan/fixtures/exchange

#include "exchange/EnhancedMetafileHandle.h"
#include "exchange/PlatformDataObject.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    PlatformMedium medium;
    medium.kind = PlatformMediumKind::EnhancedMetafile;
    medium.metafile = EnhancedMetafileHandle::fromBytes(bytes);
    const EnhancedMetafileHandle &handle = medium.metafile;
    // A handle holds a whole header and no byte that was not offered.
    if (!handle.isNull()
        && (handle.byteCount() < 88 || handle.byteCount() > bytes.size() || !bytes.startsWith(handle.bytes())))
        __builtin_trap();
    // Made again from its own bytes, it is the same metafile.
    if (!handle.isNull() && EnhancedMetafileHandle::fromBytes(handle.bytes()).bytes() != handle.bytes())
        __builtin_trap();
    releasePlatformMedium(medium);
    if (!medium.isEmpty() || !medium.metafile.isNull())
        __builtin_trap();
    return 0;
}
