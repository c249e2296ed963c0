#pragma once

#include <QFile>
#include <QtGlobal>

#include <sys/resource.h>
#include <unistd.h>

// Lowers the address-space limit of the process (RLIMIT_AS) to what it maps
// now and headroom bytes more, for as long as this lives, so that an
// allocation past the headroom fails as it would on a machine out of
// memory. The old limit comes back at the end.
class AddressSpaceCap
{
public:
    explicit AddressSpaceCap(qint64 headroom)
    {
        if (getrlimit(RLIMIT_AS, &m_old) != 0)
            return;
        const qint64 mapped = mappedNow();
        if (mapped < 0)
            return;
        rlimit capped = m_old;
        capped.rlim_cur = rlim_t(mapped + headroom);
        if (m_old.rlim_max != RLIM_INFINITY && capped.rlim_cur > m_old.rlim_max)
            return;
        m_set = setrlimit(RLIMIT_AS, &capped) == 0;
    }
    ~AddressSpaceCap()
    {
        if (m_set)
            setrlimit(RLIMIT_AS, &m_old);
    }
    AddressSpaceCap(const AddressSpaceCap &) = delete;
    AddressSpaceCap &operator=(const AddressSpaceCap &) = delete;

    bool isSet() const { return m_set; }

    static qint64 mappedNow()
    {
        QFile file(QStringLiteral("/proc/self/statm"));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        bool ok = false;
        const qint64 pages = file.readLine().split(' ').value(0).toLongLong(&ok);
        return ok ? pages * qint64(sysconf(_SC_PAGESIZE)) : -1;
    }

private:
    rlimit m_old{};
    bool m_set = false;
};
