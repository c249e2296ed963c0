#pragma once

#include <QString>
#include <QtGlobal>

class AbstractDataColumn;

// One key of a row sort: a column, a direction and, just before sorting,
// direct pointers to the column's status words and values.
class SortKey
{
public:
    // No column chosen, ascending.
    SortKey() = default;
    SortKey(bool noColumn, bool ascending, int column, const QString &name);
    // No column chosen, in the given direction.
    explicit SortKey(bool ascending);
    SortKey(const SortKey &) = default;
    SortKey &operator=(const SortKey &) = default;
    virtual ~SortKey();

    // Back to no column; the direction stays.
    void clear();
    void setNoColumn(bool on) { noColumn = on; }
    void setAscending(bool on) { ascending = on; }
    void setColumn(int c) { column = c; }
    void setName(const QString &text) { name = text; }

    // Fills type, statusWords and valuesData from the key column; the
    // pointers stay valid while the column is not changed.
    void attach(int columnType, const qint16 *status, const void *values);
    void attach(const AbstractDataColumn &keyColumn);

    bool noColumn = true;
    bool ascending = true;
    qint32 column = 0;
    QString name;
    qint32 type = 0;
    const qint16 *statusWords = nullptr;
    const void *valuesData = nullptr;
};
