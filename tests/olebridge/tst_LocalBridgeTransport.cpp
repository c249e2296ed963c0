/*
 * Runs the bridge transport against the real system: folders of various modes, block names,
 * scripts and a second process. The tests share one temporary folder, and those that need a
 * working transport build it over the "bridge" folder inside, so an atom left behind by one test
 * is still there for the next. The executable also plays its own second process: started with
 * "--atoms" it does one exchange of atoms and prints two numbers, which the parent test checks
 * against its own view.
 */
#include "olebridge/LocalBridgeTransport.h"
#include "olebridge/PrivateFolder.h"
#include "olebridge/SharedBlock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// The transport on this system: the private folders, atoms shared by two
// processes, block names that live while a handle holds them, and the
// start of another program.
class LocalBridgeTransportTest : public QObject
{
    Q_OBJECT
private slots:
    void folderRule();
    void folderOfAnotherUser();
    void bridgeFolderInsideTheRuntimeFolder();
    void atoms();
    void atomsBetweenTwoProcesses();
    void blockNameLivesWithItsHolders();
    void namesStayInTheirSession();
    void startProgram();

private:
    // Lives as long as the test object, so the whole run is one session, and the folder is removed
    // with it.
    QTemporaryDir m_session;
    QString folder() const { return m_session.path() + "/bridge"; }
};

namespace {

const QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Uses lstat, so a link reports its own mode and not that of its target. The mask drops the file
// type bits, and the -1 of a failed call equals no real mode.
int modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Starts this same executable and blocks until it ends. The child branch in main wants argc to be
// 4, so args must hold exactly one entry; with another number the child would run the tests
// instead. A failure comes back as text starting with "failed", which matches no atom number.
QString atomChild(const QString &folder, const QStringList &args)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), QStringList{"--atoms", folder} + args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("failed %1 %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

void LocalBridgeTransportTest::folderRule()
{
    const QString root = m_session.path() + "/rule";
    QVERIFY(QDir().mkpath(root));
    struct Case
    {
        const char *tag;
        std::function<void(const QString &)> make;
        bool usable;
    };
    const QVector<Case> cases{
        {"missing is made", [](const QString &) {}, true},
        {"0700", [](const QString &p) { QDir().mkdir(p); QFile::setPermissions(p, OwnerOnly); }, true},
        {"0755", [](const QString &p) {
             // The mode given by mkdir is cut by the umask, so the exact bits are set in a second
             // step.
             QDir().mkdir(p);
             QFile::setPermissions(p, OwnerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
         }, false},
        {"0770", [](const QString &p) {
             QDir().mkdir(p);
             QFile::setPermissions(p, OwnerOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup);
         }, false},
        {"a file", [](const QString &p) { QFile f(p); f.open(QIODevice::WriteOnly); }, false},
        {"a link to a 0700 folder", [root](const QString &p) {
             // The target would pass by itself, so the refusal can only come from the link.
             QDir().mkdir(root + "/target");
             QFile::setPermissions(root + "/target", OwnerOnly);
             QFile::link(root + "/target", p);
         }, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = root + "/case" + QString::number(++n);
        c.make(path);
        QVERIFY2(PrivateFolder::ensure(path) == c.usable, c.tag);
        if (c.usable)
            QCOMPARE(modeOf(path), 0700);
    }
    QVERIFY(!PrivateFolder::ensure(QString()));
    // Only the last folder of a path is made. Here "no" and "such" are missing too, and ensure
    // refuses instead of building the chain.
    QVERIFY(!PrivateFolder::ensure(root + "/no/such/parent"));
}

void LocalBridgeTransportTest::folderOfAnotherUser()
{
    if (::geteuid() != 0)
        QSKIP("needs root to give a folder to another user");
    const QString path = m_session.path() + "/theirs";
    QVERIFY(QDir().mkdir(path));
    QVERIFY(QFile::setPermissions(path, OwnerOnly));
    // The mode stays 0700, so only the owner differs from a folder that passes. Root could still
    // write there, hence the refusal has to come from a look at the owner and not from a failing
    // write.
    QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    QVERIFY(!PrivateFolder::ensure(path));
    // Nothing listens or connects there.
    LocalBridgeTransport transport(path);
    QVERIFY(!transport.listen("ZPOLESHIM", nullptr));
    QCOMPARE(transport.addAtom("text"), quint16(0));
}

void LocalBridgeTransportTest::bridgeFolderInsideTheRuntimeFolder()
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = m_session.path() + "/runtime";
    QVERIFY(QDir().mkdir(runtime));
    QVERIFY(QFile::setPermissions(runtime, OwnerOnly));
    // Set before the first call below, since the folder functions take their root from it.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QCOMPARE(PrivateFolder::instanceFolder(), runtime);
    QCOMPARE(PrivateFolder::bridgeFolder(), runtime + "/corvalumetry-bridge");
    // Nothing in this test made the folder: bridgeFolder did so while returning its path.
    QCOMPARE(modeOf(runtime + "/corvalumetry-bridge"), 0700);
    // Opened up by someone: the bridge has no folder any more.
    QVERIFY(QFile::setPermissions(runtime + "/corvalumetry-bridge", OwnerOnly | QFile::ReadOther | QFile::ExeOther));
    // The same folder passed a moment ago, so the mode is looked at again on a later call and not
    // remembered.
    QCOMPARE(PrivateFolder::bridgeFolder(), QString());
    LocalBridgeTransport transport;
    QVERIFY(!transport.listen("ZPOleServer", nullptr));
    qputenv("XDG_RUNTIME_DIR", saved);
}

void LocalBridgeTransportTest::atoms()
{
    LocalBridgeTransport t(folder());
    const quint16 a = t.addAtom("ZP1A2B3C5");
    // Text atoms start at 0xC000, as on Windows, which leaves 0 free to mean failure.
    QVERIFY(a >= 0xC000);
    const quint16 b = t.addAtom("/data/Plot.ypc");
    QVERIFY(b >= 0xC000 && b != a);
    // Counted: the same text gives the same atom, which goes with its last delete.
    QCOMPARE(t.addAtom("ZP1A2B3C5"), a);
    // Case counts: these are file paths.
    const quint16 lower = t.addAtom("/data/plot.ypc");
    QVERIFY(lower != b && lower != 0);
    // Added twice by now, so its count is 2. The first delete takes it to 1 and the text stays,
    // the second to 0 and the text goes, and a third is refused.
    QCOMPARE(t.atomText(a), std::optional<QString>("ZP1A2B3C5"));
    QVERIFY(t.deleteAtom(a));
    QCOMPARE(t.atomText(a), std::optional<QString>("ZP1A2B3C5"));
    QVERIFY(t.deleteAtom(a));
    QCOMPARE(t.atomText(a), std::nullopt);
    QVERIFY(!t.deleteAtom(a));
    // The freed number is used again.
    QCOMPARE(t.addAtom("next"), a);

    QCOMPARE(t.addAtom(QString()), quint16(0));
    QCOMPARE(t.addAtom(QString(256, 'x')), quint16(0));
    // This character takes two bytes in UTF-8, 510 for the whole text, so the limit of 255 counts
    // characters and not bytes.
    const QString longest(255, QChar(0x00E9));
    const quint16 l = t.addAtom(longest);
    QCOMPARE(t.atomText(l), std::optional<QString>(longest));
    QCOMPARE(t.atomText(0), std::nullopt);
    QCOMPARE(t.atomText(0x1234), std::nullopt);
    // Later tests use the same folder, so the atoms still held are given back. By now a stands for
    // "next".
    for (quint16 atom : {b, lower, a, l})
        QVERIFY(t.deleteAtom(atom));
}

void LocalBridgeTransportTest::atomsBetweenTwoProcesses()
{
    LocalBridgeTransport t(folder());
    const quint16 mine = t.addAtom(QString::fromUtf8("Embedded plot in d\xc3\xa9j\xc3\xa0.doc"));
    QVERIFY(mine);
    // The second process reads ours and deletes it, and adds one for us.
    const QString said = atomChild(folder(), {QString::number(mine)});
    // The child prints two numbers, for example "49152 49153": the atom it was given and the one
    // it added.
    const QStringList f = said.split(' ');
    QVERIFY2(f.value(0) == QString::number(mine), qPrintable(said));
    // Added once, so the child's single delete removed it for this process too.
    QCOMPARE(t.atomText(mine), std::nullopt);
    const quint16 theirs = quint16(f.value(1).toUInt());
    // The child has ended by now, so an atom outlives the process that added it.
    QCOMPARE(t.atomText(theirs), std::optional<QString>("from the second process"));
    QVERIFY(t.deleteAtom(theirs));
}

void LocalBridgeTransportTest::blockNameLivesWithItsHolders()
{
    LocalBridgeTransport t(folder());
    std::unique_ptr<SharedBlock> creator = t.createBlock("ZPLIFE", 16);
    QVERIFY(creator);
    QVERIFY(!t.createBlock("ZPLIFE", 16));   // exclusive
    // A handle does not count itself, so a sole holder gets false.
    QVERIFY(!creator->heldElsewhere());
    std::unique_ptr<SharedBlock> opener = t.openBlock("ZPLIFE");
    QVERIFY(opener);
    QVERIFY(creator->heldElsewhere());
    QVERIFY(opener->heldElsewhere());
    QVERIFY(creator->map());
    std::memcpy(creator->view(), "kept", 4);
    // The creator goes first; the opener still holds the name.
    QVERIFY(creator->close());
    QVERIFY(!creator->isOpen());
    std::unique_ptr<SharedBlock> again = t.openBlock("ZPLIFE");
    // The handle that wrote the bytes is closed, yet they are found, so this is the same block and
    // not a fresh one under the old name.
    QVERIFY(again && again->map());
    QCOMPARE(QByteArray(again->view(), 4), QByteArray("kept"));
    again.reset();
    QVERIFY(!opener->heldElsewhere());
    opener.reset();
    QVERIFY(!t.openBlock("ZPLIFE"));
    // The name is free once its last handle is gone. The handle returned here is a temporary, so
    // this block ends with the statement as well.
    QVERIFY(t.createBlock("ZPLIFE", 8));

    // Names of no one's choosing do not reach the system.
    QVERIFY(!t.createBlock("a/b", 8));
    QVERIFY(!t.createBlock(QString(), 8));
    QVERIFY(!t.createBlock("ZPNEG", -1));
}

void LocalBridgeTransportTest::namesStayInTheirSession()
{
    QTemporaryDir otherSession;
    const QString otherFolder = otherSession.path() + "/bridge";
    QVERIFY(PrivateFolder::ensure(otherFolder));
    LocalBridgeTransport mine(folder()), theirs(otherFolder);
    QVERIFY(mine.blockSystemName("ZP00") != theirs.blockSystemName("ZP00"));
    QVERIFY(mine.blockSystemName("ZP00").startsWith("/corvalumetry-" + QByteArray::number(::geteuid()) + "-"));
    // Kept in a variable so that the block is still held while the other session looks for it;
    // otherwise the failed open would prove nothing.
    auto a = mine.createBlock("ZP00", 8);
    QVERIFY(a);
    QVERIFY(!theirs.openBlock("ZP00"));
    QVERIFY(theirs.createBlock("ZP00", 8));
    QVERIFY(mine.listen("ZPOLESHIM", this));
    QVERIFY(!theirs.isListening("ZPOLESHIM"));
}

void LocalBridgeTransportTest::startProgram()
{
    LocalBridgeTransport t(folder());
    QVERIFY(!t.startProgram(m_session.path() + "/missing", {}));
    const QString plain = m_session.path() + "/plain";
    {
        // The braces close the file before anything tries to start it. A newly created file gets
        // no execute bit, which is why this one is refused.
        QFile f(plain);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    QVERIFY(!t.startProgram(plain, {}));   // not executable
    QVERIFY(!t.startProgram("true", {}));  // not a path
    // A program by its path; the arguments reach it as they stand.
    const QString marker = m_session.path() + "/started";
    const QString script = m_session.path() + "/script";
    {
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // printf repeats its format for each argument, so the script writes every argument
        // followed by "|" into the file named by the first.
        f.write("#!/bin/sh\nprintf '%s|' \"$@\" > \"$1\"\n");
    }
    QVERIFY(QFile::setPermissions(script, OwnerOnly));
    // The outer spaces, the ";" and the "$(x)" would be changed or acted on if a shell stood
    // between the caller and the program.
    QVERIFY(t.startProgram(script, {marker, " /OLE ", "a b;$(x)"}));
    // The started program runs on its own, so the test polls. The shell creates the file empty
    // before printf fills it, hence the check of its size and not its existence.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 20000);
    QFile out(marker);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), (marker + "| /OLE |a b;$(x)|").toUtf8());
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--atoms") == 0) {
        QCoreApplication app(argc, argv);
        LocalBridgeTransport t(QString::fromLocal8Bit(argv[2]));
        const auto atom = quint16(QByteArray(argv[3]).toUInt());
        const auto text = t.atomText(atom);
        // Added before the delete below: a freed number is used again, so in the other order both
        // atoms could get the same number.
        const quint16 theirs = t.addAtom("from the second process");
        if (!text || *text != QString::fromUtf8("Embedded plot in d\xc3\xa9j\xc3\xa0.doc") || !t.deleteAtom(atom))
            return 2;
        std::printf("%u %u\n", unsigned(atom), unsigned(theirs));
        return 0;
    }
    QCoreApplication app(argc, argv);
    LocalBridgeTransportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LocalBridgeTransport.moc"
