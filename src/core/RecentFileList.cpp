#include "core/RecentFileList.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>

namespace {

// The least an entry takes on a stream: tag, version and two empty texts.
constexpr qint64 MinimumEntryBytes = 4 + 2 + 4 + 4;

} // namespace

void RecentFileList::addFile(const RecentFile &file)
{
    if (file.folder.isEmpty() || file.fileName.isEmpty() || !QDir(file.folder).exists(file.fileName))
        return;
    const int existing = indexOf(file);
    if (existing >= 0)
        m_entries.removeAt(existing);
    m_entries.prepend(file);
    trimToMaximum();
}

void RecentFileList::remove(const RecentFile &file)
{
    const int i = indexOf(file);
    if (i >= 0)
        m_entries.removeAt(i);
}

int RecentFileList::indexOf(const RecentFile &file) const
{
    if (file.isEmpty())
        return -1;
    return m_entries.indexOf(file);
}

void RecentFileList::setMaximum(int n)
{
    m_maximum = qBound(0, n, MaximumLength);
    trimToMaximum();
}

QVector<QString> RecentFileList::fileNames(bool baseNamesOnly) const
{
    QVector<QString> names;
    names.reserve(m_entries.size());
    for (const RecentFile &entry : m_entries)
        names.append(baseNamesOnly ? QFileInfo(QDir(entry.folder), entry.fileName).completeBaseName()
                                   : entry.fileName);
    return names;
}

void RecentFileList::setEntries(const QVector<RecentFile> &entries)
{
    m_entries = entries;
    trimToMaximum();
}

void RecentFileList::trimToMaximum()
{
    if (m_entries.size() > m_maximum)
        m_entries.resize(m_maximum);
}

QDataStream &writeRecentFileList(QDataStream &out, const RecentFileList &list)
{
    writeRecordHeader(out, RecordTags::RecentFileList);
    out << qint32(list.count());
    for (const RecentFile &entry : list.entries()) {
        writeRecordHeader(out, RecordTags::RecentFile);
        out << entry.fileName << entry.folder;
    }
    return out;
}

QDataStream &readRecentFileList(QDataStream &in, RecentFileList &list)
{
    readRecordHeader(in, RecordTags::RecentFileList);
    qint32 count = 0;
    in >> count;
    checkStreamCount(in, count, MinimumEntryBytes);

    QVector<RecentFile> kept;
    kept.reserve(qMin<qint32>(count, RecentFileList::MaximumLength));
    for (qint32 i = 0; i < count; ++i) {
        readRecordHeader(in, RecordTags::RecentFile);
        RecentFile entry;
        in >> entry.fileName >> entry.folder;
        if (kept.size() < RecentFileList::MaximumLength)
            kept.append(entry);
    }
    // Entries cut short by the end of the stream would replace good ones
    // with fragments; the document reader reports the status.
    if (in.status() == QDataStream::Ok)
        list.setEntries(kept);
    return in;
}
