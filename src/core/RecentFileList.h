#pragma once

#include "core/RecentFile.h"

#include <QVector>

class QDataStream;

// The most recently used files, newest first, with a maximum length of 0
// to 20 (20 unless set otherwise).
class RecentFileList
{
public:
    static constexpr int MaximumLength = 20;

    RecentFileList() = default;

    // Puts an existing file at the head (moving it when it is already in the
    // list) and drops the oldest entries beyond the maximum. An entry with
    // an empty name or folder, or whose file does not exist, is ignored.
    void addFile(const RecentFile &file);
    // Takes out the first equal entry; nothing for the empty entry.
    void remove(const RecentFile &file);
    // The first position of an equal entry; -1 for none or the empty entry.
    int indexOf(const RecentFile &file) const;
    // Clamps n to 0..20 and drops the entries beyond it.
    void setMaximum(int n);
    int maximum() const { return m_maximum; }

    // One text per entry, in list order: the file name, or its name without
    // the last suffix when baseNamesOnly is set.
    QVector<QString> fileNames(bool baseNamesOnly) const;

    const QVector<RecentFile> &entries() const { return m_entries; }
    int count() const { return m_entries.size(); }
    // Replaces the entries, keeping at most the maximum from the front.
    void setEntries(const QVector<RecentFile> &entries);

private:
    void trimToMaximum();

    qint32 m_maximum = MaximumLength;
    QVector<RecentFile> m_entries;
};

// The record: tag, version 1, the int32 count, then per entry its tag,
// version 1, file name and folder. The maximum is not stored.
QDataStream &writeRecentFileList(QDataStream &out, const RecentFileList &list);
// Keeps the first 20 entries read (fewer when the maximum is lower). A
// wrong tag or version of the list or of an entry throws ZPException(9, 14)
// or (10, 15), and a count that cannot be on the stream ZPException(8, 16);
// the list then keeps its old entries, as it does when the stream ends
// inside the record.
QDataStream &readRecentFileList(QDataStream &in, RecentFileList &list);
