/*
 * Stores one sort key's settings and borrows pointers to its column's cells, which attach must set
 * before a sort reads them.
 */
#include "data/SortKey.h"

#include "data/AbstractDataColumn.h"

SortKey::SortKey(bool noColumn, bool ascending, int column, const QString &name)
    : noColumn(noColumn)
    , ascending(ascending)
    , column(column)
    , name(name)
{
}

SortKey::SortKey(bool ascending)
    : ascending(ascending)
{
}

SortKey::~SortKey() = default;

void SortKey::clear()
{
    // The type and the two pointers keep what the last attach gave them.
    noColumn = true;
    column = 0;
    name.clear();
}

void SortKey::attach(int columnType, const qint16 *status, const void *values)
{
    type = columnType;
    statusWords = status;
    valuesData = values;
}

void SortKey::attach(const AbstractDataColumn &keyColumn)
{
    attach(keyColumn.type(), keyColumn.statusWords().constData(), keyColumn.constData());
}
