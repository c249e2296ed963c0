#pragma once

#include <QByteArray>
#include <QFile>

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface (GCC ships no header of it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                              void (*free_hook)(const volatile void *));
size_t __sanitizer_get_allocated_size(const volatile void *p);
}
#endif

// The most heap in use since the last start(), in bytes. Under the
// sanitizers freed blocks wait in a quarantine that the resident size
// counts, so the blocks in use are counted through the allocator's hooks;
// elsewhere the kernel's peak resident size stands in.
class HeapPeak
{
public:
    void start()
    {
#if defined(__SANITIZE_ADDRESS__)
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
        Q_UNUSED(installed);
        s_peak = s_live.load();
        m_start = s_live.load();
#else
        QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
        if (clearRefs.open(QIODevice::WriteOnly))
            clearRefs.write("5");
        m_start = statusKb("VmRSS") * 1024;
#endif
    }
    qint64 grown() const
    {
#if defined(__SANITIZE_ADDRESS__)
        return s_peak.load() - m_start;
#else
        return statusKb("VmHWM") * 1024 - m_start;
#endif
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    static void onMalloc(const volatile void *, size_t size)
    {
        const qint64 live = s_live += qint64(size);
        qint64 peak = s_peak.load();
        while (live > peak && !s_peak.compare_exchange_weak(peak, live)) {
        }
    }
    static void onFree(const volatile void *p)
    {
        s_live -= qint64(__sanitizer_get_allocated_size(p));
    }
    static inline std::atomic<qint64> s_live {0};
    static inline std::atomic<qint64> s_peak {0};
#else
    static qint64 statusKb(const char *field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').value(0).toLongLong();
        }
        return 0;
    }
#endif
    qint64 m_start = 0;
};
