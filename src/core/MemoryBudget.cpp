/*
 * Estimates how much memory the process may still take and judges requests against it. Two
 * independent limits, the system's free memory and the process's address-space limit, are read
 * afresh on each call and the smaller one counts. A limit that cannot be determined is reported as
 * the largest qint64, so it drops out of the minimum.
 */
#include "core/MemoryBudget.h"

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 Unknown = std::numeric_limits<qint64>::max();

// A field of /proc/meminfo in bytes; -1 when absent.
qint64 memInfoField(const QByteArray &text, const char *name)
{
    // The colon keeps a longer field name that merely starts with this one from matching. A value
    // of "8000 kB" gives 8192000; one that is not a number gives -1, like an absent field.
    const QByteArray key = QByteArray(name) + ':';
    const int at = text.indexOf(key);
    if (at < 0)
        return -1;
    const int end = text.indexOf('\n', at);
    QByteArray value = text.mid(at + key.size(), end < 0 ? -1 : end - at - key.size()).trimmed();
    const bool kilobytes = value.endsWith("kB");
    if (kilobytes)
        value.chop(2);
    bool ok = false;
    const qint64 n = value.trimmed().toLongLong(&ok);
    return ok ? (kilobytes ? n * 1024 : n) : -1;
}

qint64 systemAvailable()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return Unknown;
    const QByteArray text = file.readAll();
    const qint64 available = memInfoField(text, "MemAvailable");
    if (available < 0)
        return Unknown;
    // A missing SwapFree comes back as -1 and must count as no swap.
    return available + std::max<qint64>(0, memInfoField(text, "SwapFree"));
}

// The address space the process maps now (the first field of statm).
qint64 mappedNow()
{
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 pages = file.readLine().split(' ').value(0).toLongLong(&ok);
    // statm counts pages, so 1000 pages of 4096 bytes are 4096000 bytes.
    return ok ? pages * qint64(sysconf(_SC_PAGESIZE)) : -1;
}

qint64 addressSpaceLeft()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return Unknown;
    const qint64 mapped = mappedNow();
    if (mapped < 0)
        return Unknown;
    // rlim_t may hold values above the qint64 range, so the cap is limited before the cast.
    const qint64 cap = limit.rlim_cur > rlim_t(Unknown) ? Unknown : qint64(limit.rlim_cur);
    return std::max<qint64>(0, cap - mapped);
}

} // namespace

qint64 memoryBudgetBytes()
{
    return std::min(systemAvailable(), addressSpaceLeft());
}

bool fitsMemoryBudget(qint64 bytes)
{
    if (bytes <= 0)
        return true;
    const qint64 budget = memoryBudgetBytes();
    // Dividing first keeps a large budget from overflowing: 1003 gives 250 * 3 = 750. An unknown
    // budget accepts any size.
    return budget == Unknown || bytes <= budget / 4 * 3;
}
