/*
 * Estimates the memory a larger sheet would take and compares it with the budget. fits takes its
 * figure from bytesNeeded and, on refusal, shows the text built by refusalText; the sheet itself
 * is only read.
 */
#include "data/WorksheetGrowth.h"

#include "core/AppServices.h"
#include "core/MemoryBudget.h"
#include "data/Worksheet.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

// Rounds up to whole units of 1048576 bytes: 1 byte gives 1, 1048577 bytes give 2, and 0 stays 0.
QString megabytes(qint64 bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

} // namespace

qint64 WorksheetGrowth::bytesNeeded(const Worksheet &sheet, qint64 rows, qint64 columns, qint64 staged)
{
    const qint64 haveRows = sheet.rowCount();
    const qint64 haveColumns = sheet.columnCount();
    rows = std::max(rows, haveRows);
    columns = std::max(columns, haveColumns);
    // Both within the window's limits, so the products stay far from
    // overflow.
    rows = std::min<qint64>(rows, Worksheet::MaxRows);
    // A request smaller than the sheet was raised to its present size above, so it counts as no
    // growth.
    columns = std::min<qint64>(columns, Worksheet::MaxColumns);
    // Growing 100 x 2 to 200 x 3 adds 400 cells, 4000 bytes; the copy adds 200 x 10, making 6000.
    const qint64 grown = (rows * columns - haveRows * haveColumns) * BytesPerCell;
    const qint64 copy = rows > haveRows ? rows * BytesPerCell : 0;
    return std::max<qint64>(0, grown) + copy + std::max<qint64>(0, staged);
}

bool WorksheetGrowth::fits(const Worksheet &sheet, qint64 rows, qint64 columns, qint64 staged)
{
    const qint64 needed = bytesNeeded(sheet, rows, columns, staged);
    if (fitsMemoryBudget(needed))
        return true;
    showText(refusalText(std::max<qint64>(rows, sheet.rowCount()), std::max<qint64>(columns, sheet.columnCount()),
                         needed, memoryBudgetBytes()));
    return false;
}

QString WorksheetGrowth::refusalText(qint64 rows, qint64 columns, qint64 needed, qint64 budget)
{
    return QCoreApplication::translate("WorksheetGrowth",
                                       "A window of %1 rows by %2 columns needs about %3 MB of memory, more than "
                                       "this computer can give now (about %4 MB). Nothing was read into it.")
        .arg(rows)
        .arg(columns)
        .arg(megabytes(needed))
        .arg(megabytes(std::max<qint64>(0, budget)));
}
