#pragma once

#include <QMetaObject>

class Worksheet;

// Notices, for as long as it lives, whether the worksheet announced a
// memory error (a column it could not make, grow or convert). A raw
// operation keeps the sheet consistent and goes on, so a reader that grows
// a window asks this afterwards whether everything it asked for arrived.
class MemoryErrorWatch
{
public:
    explicit MemoryErrorWatch(Worksheet *sheet);
    ~MemoryErrorWatch();
    MemoryErrorWatch(const MemoryErrorWatch &) = delete;
    MemoryErrorWatch &operator=(const MemoryErrorWatch &) = delete;

    bool failed() const { return m_failed; }

private:
    QMetaObject::Connection m_connection;
    bool m_failed = false;
};
