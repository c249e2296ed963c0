/*
 * Latches m_failed when the sheet emits DWinMemoryError.
 */
#include "data/MemoryErrorWatch.h"

#include "data/Worksheet.h"

MemoryErrorWatch::MemoryErrorWatch(Worksheet *sheet)
{
    if (sheet)
        m_connection = QObject::connect(sheet, &Worksheet::DWinMemoryError, [this] { m_failed = true; });
}

MemoryErrorWatch::~MemoryErrorWatch()
{
    // The connected lambda holds this, so it must go first.
    QObject::disconnect(m_connection);
}
