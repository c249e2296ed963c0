/*
 * Exercises the list of recently used files: entries built from paths, newest-first order with its
 * limit, lookup and removal, and the binary record the list is stored in. The adding tests work on
 * real files in a temporary directory, because entries for missing files are dropped. The record
 * tests compare with byte fixtures, then damage one of them by a byte or a cut and expect a
 * ZPException or a stream error, with the list left as it was. Many comparisons go through
 * namesOf(), which shows the entries' order as well as their presence.
 */
#include "core/RecentFileList.h"
#include "core/ZPException.h"
#include "support/Fixtures.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class RecentFileListTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void entriesOfPaths();
    void addingMovesToTheHeadAndKeepsTheLimit();
    void missingOrIncompleteEntriesAreIgnored();
    void removeAndIndexOf();
    void setMaximum_data();
    void setMaximum();
    void fileNames();
    void writesTheGoldenBytes();
    void readsTheGoldenBytes();
    void readingKeepsTheFirstTwenty_data();
    void readingKeepsTheFirstTwenty();
    void badRecordsThrowAndKeepTheOldEntries_data();
    void badRecordsThrowAndKeepTheOldEntries();

private:
    RecentFile makeFile(const QString &name);

    // Replaced by init() before each test function and each data row; destroying the old object
    // deletes its directory, so no files carry over.
    QScopedPointer<QTemporaryDir> m_dir;
};

namespace {

QByteArray written(const RecentFileList &list)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeRecentFileList(out, list);
    return bytes;
}

QStringList namesOf(const RecentFileList &list)
{
    QStringList names;
    for (const RecentFile &f : list.entries())
        names << f.fileName;
    return names;
}

} // namespace

void RecentFileListTest::init()
{
    m_dir.reset(new QTemporaryDir);
    // A failed check in init() makes QtTest skip the test function that would follow.
    QVERIFY(m_dir->isValid());
}

// The file has to exist before fromPath() runs, as a missing one gives an empty entry. A failed
// open also returns an empty entry, because QVERIFY can't be used in a function with a result, so
// the failure shows up later in the caller. Calling again with the same name gives an equal entry.
RecentFile RecentFileListTest::makeFile(const QString &name)
{
    QFile f(m_dir->filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        return RecentFile();
    f.close();
    return RecentFile::fromPath(f.fileName());
}

void RecentFileListTest::entriesOfPaths()
{
    const RecentFile f = makeFile(QStringLiteral("a b.zpd"));
    QCOMPARE(f.fileName, QStringLiteral("a b.zpd"));
    QCOMPARE(f.folder, QDir(m_dir->path()).absolutePath());
    QCOMPARE(f.filePath(), m_dir->filePath(QStringLiteral("a b.zpd")));
    QVERIFY(!f.isEmpty());

    // A well-formed path to a missing file gives an empty entry, just as an empty path does.
    QVERIFY(RecentFile::fromPath(m_dir->filePath(QStringLiteral("missing.zpd"))).isEmpty());
    QVERIFY(RecentFile::fromPath(QString()).isEmpty());
}

void RecentFileListTest::addingMovesToTheHeadAndKeepsTheLimit()
{
    RecentFileList list;
    QCOMPARE(list.maximum(), 20);
    QStringList expected;
    // One addition more than the list holds: f0 to f20 go in, and f20 down to f1 remain.
    for (int i = 0; i < 21; ++i) {
        const QString name = QStringLiteral("f%1.zpd").arg(i);
        list.addFile(makeFile(name));
        expected.prepend(name);
    }
    expected.removeLast();   // the oldest, f0, dropped by the 21st
    QCOMPARE(list.count(), 20);
    QCOMPARE(namesOf(list), expected);

    // f7 is already listed, so it moves to the head instead of appearing twice, and f1 at the tail
    // is not pushed out.
    list.addFile(makeFile(QStringLiteral("f7.zpd")));
    expected.removeOne(QStringLiteral("f7.zpd"));
    expected.prepend(QStringLiteral("f7.zpd"));
    QCOMPARE(namesOf(list), expected);
    QCOMPARE(list.count(), 20);
}

void RecentFileListTest::missingOrIncompleteEntriesAreIgnored()
{
    RecentFileList list;
    list.addFile(makeFile(QStringLiteral("kept.zpd")));
    const QStringList before = namesOf(list);

    list.addFile(RecentFile::fromPath(m_dir->filePath(QStringLiteral("gone.zpd"))));
    // Both fields are filled, so only a look at the disk can reject this entry; the next two lack
    // the folder or the name.
    list.addFile(RecentFile{QStringLiteral("gone.zpd"), m_dir->path()});
    list.addFile(RecentFile{QStringLiteral("kept.zpd"), QString()});
    list.addFile(RecentFile{QString(), m_dir->path()});
    QCOMPARE(namesOf(list), before);
}

void RecentFileListTest::removeAndIndexOf()
{
    RecentFileList list;
    const RecentFile a = makeFile(QStringLiteral("a.zpd"));
    const RecentFile b = makeFile(QStringLiteral("b.zpd"));
    QCOMPARE(list.indexOf(a), -1);
    list.addFile(a);
    list.addFile(b);
    QCOMPARE(list.indexOf(b), 0);
    QCOMPARE(list.indexOf(a), 1);
    QCOMPARE(list.indexOf(RecentFile()), -1);
    // Exact comparison: another case is another file.
    QCOMPARE(list.indexOf(RecentFile{QStringLiteral("A.zpd"), a.folder}), -1);

    list.remove(RecentFile());
    QCOMPARE(list.count(), 2);
    // The name matches but the folder does not, so a.zpd stays listed.
    list.remove(RecentFile{QStringLiteral("a.zpd"), QStringLiteral("/elsewhere")});
    QCOMPARE(list.count(), 2);
    list.remove(b);
    QCOMPARE(namesOf(list), QStringList{QStringLiteral("a.zpd")});
}

void RecentFileListTest::setMaximum_data()
{
    // n is the value asked for, maximum the one in force after clamping to 0..20, and kept how
    // many of the 8 added files remain: -3 becomes 0 and empties the list, 50 becomes 20 and drops
    // nothing.
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("kept");
    QTest::newRow("5 keeps the 5 newest") << 5 << 5 << 5;
    QTest::newRow("-3 empties") << -3 << 0 << 0;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 1 << 1;
    QTest::newRow("8 keeps all") << 8 << 8 << 8;
    QTest::newRow("50 is 20") << 50 << 20 << 8;
}

void RecentFileListTest::setMaximum()
{
    QFETCH(int, n);
    QFETCH(int, maximum);
    QFETCH(int, kept);

    RecentFileList list;
    for (int i = 0; i < 8; ++i)
        list.addFile(makeFile(QStringLiteral("f%1.zpd").arg(i)));
    const QStringList all = namesOf(list);
    list.setMaximum(n);
    QCOMPARE(list.maximum(), maximum);
    // Lowering the maximum cuts from the tail, so the newest names stay in order.
    QCOMPARE(namesOf(list), all.mid(0, kept));

    // Later additions keep to the new maximum.
    list.addFile(makeFile(QStringLiteral("new.zpd")));
    // For n = 5 the list is already full: min(5, 6) = 5. For n = 50 it grows: min(20, 9) = 9. For
    // n = 0 it stays empty.
    QCOMPARE(list.count(), qMin(maximum, kept + 1));
}

void RecentFileListTest::fileNames()
{
    RecentFileList list;
    list.addFile(makeFile(QStringLiteral("report.final.dat")));
    list.addFile(makeFile(QStringLiteral("noext")));
    // Only the last suffix is stripped, and a name without one is unchanged.
    QCOMPARE(list.fileNames(true), (QVector<QString>{QStringLiteral("noext"), QStringLiteral("report.final")}));
    QCOMPARE(list.fileNames(false),
             (QVector<QString>{QStringLiteral("noext"), QStringLiteral("report.final.dat")}));
}

void RecentFileListTest::writesTheGoldenBytes()
{
    RecentFileList list;
    QCOMPARE(written(list), fixtureBytes("core", "recent_files_empty.bin"));

    // setEntries() takes entries without looking at the disk, unlike addFile(), so fixed paths can
    // be used and the bytes don't depend on the temporary directory.
    list.setEntries({RecentFile{QStringLiteral("report.final.dat"), QStringLiteral("/home/ana/data")},
                     RecentFile{QString::fromUtf8("Gr\u00f6\u00dfe \u03b1.zpl"), QStringLiteral("/tmp/x y")}});
    QCOMPARE(written(list), fixtureBytes("core", "recent_files_two.bin"));
}

void RecentFileListTest::readsTheGoldenBytes()
{
    QByteArray bytes = fixtureBytes("core", "recent_files_two.bin");
    // A byte that belongs to whatever follows the record; reading must stop just before it, which
    // the position check below confirms.
    bytes.append("\x01", 1);
    QDataStream in(bytes);
    RecentFileList list;
    list.setMaximum(7);
    readRecentFileList(in, list);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.entries().at(0), (RecentFile{QStringLiteral("report.final.dat"), QStringLiteral("/home/ana/data")}));
    QCOMPARE(list.entries().at(1).fileName, QString::fromUtf8("Gr\u00f6\u00dfe \u03b1.zpl"));
    QCOMPARE(list.entries().at(1).folder, QStringLiteral("/tmp/x y"));
    QCOMPARE(list.maximum(), 7);
    QCOMPARE(in.device()->pos(), qint64(bytes.size() - 1));

    QDataStream empty(fixtureBytes("core", "recent_files_empty.bin"));
    // The list still holds two entries here, so a count of 0 shows that reading replaces the
    // contents and does not append.
    readRecentFileList(empty, list);
    QCOMPARE(list.count(), 0);
}

void RecentFileListTest::readingKeepsTheFirstTwenty_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("kept");
    QTest::newRow("maximum 20") << 20 << 20;
    QTest::newRow("maximum 10") << 10 << 10;
    QTest::newRow("maximum 0") << 0 << 0;
}

void RecentFileListTest::readingKeepsTheFirstTwenty()
{
    QFETCH(int, maximum);
    QFETCH(int, kept);

    const QByteArray bytes = fixtureBytes("core", "recent_files_25.bin");
    QDataStream in(bytes);
    RecentFileList list;
    list.setMaximum(maximum);
    readRecentFileList(in, list);
    QCOMPARE(list.count(), kept);
    // The limit drops entries from the end of the record; i = 7 is expected as f07.zpd.
    for (int i = 0; i < kept; ++i)
        QCOMPARE(list.entries().at(i).fileName, QStringLiteral("f%1.zpd").arg(i, 2, 10, QLatin1Char('0')));
    // All 25 entries are read, so the stream stands after the record.
    QVERIFY(in.atEnd());
    QCOMPARE(list.maximum(), maximum);
}

void RecentFileListTest::badRecordsThrowAndKeepTheOldEntries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Type 0 stands for no exception: the failure then shows only in the stream status.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("errorId");

    const QByteArray good = fixtureBytes("core", "recent_files_two.bin");
    QByteArray listTag = good;
    // Numbers are big-endian: bytes 0 to 3 hold the tag, 4 and 5 the version, 6 to 9 the count.
    // Bytes 3 and 5 are thus the lowest of tag and version.
    listTag[3] = '\x4A';
    QByteArray listVersion = good;
    listVersion[5] = '\x02';
    // The first entry's header follows the list header and the count.
    QByteArray entryTag = good;
    entryTag[10 + 3] = '\x4E';
    QByteArray entryVersion = good;
    entryVersion[10 + 5] = '\x00';
    QByteArray hugeCount = good;
    // The highest byte of the count: 2 becomes 0x7F000002, more entries than the bytes can hold,
    // while 0xFF below makes it negative.
    hugeCount[6] = '\x7f';
    QByteArray negativeCount = good;
    negativeCount[6] = '\xff';

    QTest::newRow("list tag") << listTag << 9 << 14;
    QTest::newRow("list version") << listVersion << 10 << 15;
    QTest::newRow("entry tag") << entryTag << 9 << 14;
    QTest::newRow("entry version") << entryVersion << 10 << 15;
    QTest::newRow("count beyond the stream") << hugeCount << 8 << 16;
    QTest::newRow("negative count") << negativeCount << 8 << 16;
    // Stream status is the document reader's to report; the list is left
    // alone all the same.
    QTest::newRow("cut inside the last entry") << good.left(good.size() - 10) << 0 << 0;
    QTest::newRow("cut after the count") << good.left(10) << 8 << 16;
    // The last entry takes 52 bytes: 6 for its header, 4 + 22 for the 11 characters of its name
    // and 4 + 16 for the 8 of its folder. Without it the count still passes, and reading fails at
    // the second entry's header.
    QTest::newRow("cut after the first entry") << good.left(good.size() - 52) << 9 << 14;
}

void RecentFileListTest::badRecordsThrowAndKeepTheOldEntries()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(int, errorId);

    RecentFileList list;
    list.addFile(makeFile(QStringLiteral("old.zpd")));
    const QStringList before = namesOf(list);
    QDataStream in(bytes);
    try {
        readRecentFileList(in, list);
        // Reached only when nothing was thrown, so a row that expects an exception fails here.
        QCOMPARE(type, 0);
        QCOMPARE(in.status(), QDataStream::ReadPastEnd);
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), type);
        QCOMPARE(e.errorId(), errorId);
    }
    QCOMPARE(namesOf(list), before);
}

QTEST_GUILESS_MAIN(RecentFileListTest)
#include "tst_RecentFileList.moc"
