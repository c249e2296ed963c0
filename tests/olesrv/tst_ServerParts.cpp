#include "olesrv/OleIdTable.h"
#include "olesrv/OpenCommand.h"
#include "olesrv/ServerCommandLine.h"

#include <QTemporaryDir>
#include <QtTest>

// The server's parts that talk to nobody: the OLE id table, the open
// command and its setting, the command line.
class ServerPartsTest : public QObject
{
    Q_OBJECT
private slots:
    void oleIdTable();
    void longNamesAreCutToTheSlot();
    void openCommand_data();
    void openCommand();
    void openCommandSetting();
    void commandLine_data();
    void commandLine();
};

void ServerPartsTest::oleIdTable()
{
    OleIdTable table;
    QCOMPARE(table.allocate("/plots/a.ypc", false), 0);
    QCOMPARE(table.allocate("/plots/b.ypc", false), 1);
    // The same name again: the same slot, unless a new one is asked for.
    QCOMPARE(table.allocate("/plots/a.ypc", false), 0);
    QCOMPARE(table.allocate("/plots/a.ypc", true), 2);
    // Reuse counts the case; the lookup does not.
    QCOMPARE(table.allocate("/PLOTS/A.ypc", false), 3);
    QCOMPARE(table.findByName("/Plots/B.YPC"), 1);
    QCOMPARE(table.findByName("/plots/c.ypc"), -1);
    QCOMPARE(table.findByName(QString()), -1);
    // Empty names never share a slot.
    QCOMPARE(table.allocate(QString(), false), 4);
    QCOMPARE(table.allocate(QString(), false), 5);
    // A released slot is the first free one again.
    table.release(1);
    QVERIFY(!table.isUsed(1));
    QCOMPARE(table.findByName("/plots/b.ypc"), -1);
    QCOMPARE(table.allocate("new", false), 1);
    table.release(-1);
    table.release(OleIdTable::Slots);

    // Full at 200: the next allocation gives -1.
    OleIdTable full;
    for (int i = 0; i < OleIdTable::Slots; ++i)
        QCOMPARE(full.allocate(QString::number(i), false), i);
    QCOMPARE(full.usedCount(), 200);
    QCOMPARE(full.allocate("one more", false), -1);
    QCOMPARE(full.allocate("17", false), 17);
    QCOMPARE(full.allocate("17", true), -1);
}

void ServerPartsTest::longNamesAreCutToTheSlot()
{
    OleIdTable table;
    const QString path = "/" + QString(300, QLatin1Char('x'));
    QCOMPARE(table.allocate(path, false), 0);
    QCOMPARE(table.name(0).size(), OleIdTable::MaxNameUnits);
    // The same long name finds and reuses the slot it was cut into.
    QCOMPARE(table.allocate(path, false), 0);
    QCOMPARE(table.findByName(path.toUpper()), 0);
    // A cut never splits a surrogate pair.
    const QString emoji = QString(OleIdTable::MaxNameUnits - 1, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    QCOMPARE(table.allocate(emoji, false), 1);
    QCOMPARE(table.name(1), QString(OleIdTable::MaxNameUnits - 1, QLatin1Char('a')));
}

void ServerPartsTest::openCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program");
    QTest::newRow("quoted with %1") << "\"/opt/Corva lumetry/Corvalumetry\" %1" << "/opt/Corva lumetry/Corvalumetry";
    QTest::newRow("quoted, %1 quoted") << "\"/opt/c/Corvalumetry\" \"%1\"" << "/opt/c/Corvalumetry";
    QTest::newRow("unquoted with %1") << "/opt/c/Corvalumetry %1" << "/opt/c/Corvalumetry";
    QTest::newRow("unquoted, %1 quoted") << "/opt/c/Corvalumetry \"%1\"" << "/opt/c/Corvalumetry ";
    QTest::newRow("unquoted alone") << "/opt/c/Corvalumetry" << "/opt/c/Corvalumetry";
    QTest::newRow("one quote") << "\"/opt/c/Corvalumetry %1" << "/opt/c/Corvalumetry";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("empty quotes") << "\"\" %1" << "";
}

void ServerPartsTest::openCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, program);
    QCOMPARE(OpenCommand::programPath(command), program);
}

void ServerPartsTest::openCommandSetting()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ZPOleSrv.ini");
    // As the build writes it.
    QFile ini(file);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[MainProgram]\nOpenCommand=\"\\\"/build/src/Corvalumetry\\\" %1\"\n");
    ini.close();
    QCOMPARE(OpenCommand::read(file), QString("\"/build/src/Corvalumetry\" %1"));
    QCOMPARE(OpenCommand::programPath(OpenCommand::read(file)), QString("/build/src/Corvalumetry"));
    QCOMPARE(OpenCommand::read(dir.filePath("missing.ini")), QString());
    QVERIFY(OpenCommand::settingFile().endsWith("/ZPOleSrv.ini"));
}

void ServerPartsTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("embedding");
    QTest::addColumn<bool>("automation");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("script");
    QTest::newRow("none") << QStringList() << false << false << "" << "";
    QTest::newRow("/Embedding") << QStringList{"/Embedding"} << true << false << "" << "";
    QTest::newRow("-embedding") << QStringList{"-embedding"} << true << false << "" << "";
    QTest::newRow("/Automation") << QStringList{"/Automation"} << false << true << "" << "";
    QTest::newRow("a file") << QStringList{"/plots/a.ypc"} << false << false << "/plots/a.ypc" << "";
    QTest::newRow("a relative file") << QStringList{"a.ypc"} << false << false << "a.ypc" << "";
    QTest::newRow("container") << QStringList{"--container", "steps.txt"} << true << false << "" << "steps.txt";
    QTest::newRow("container without script") << QStringList{"--container"} << false << false << "" << "";
}

void ServerPartsTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, embedding);
    QFETCH(bool, automation);
    QFETCH(QString, file);
    QFETCH(QString, script);
    const ServerCommandLine line = ServerCommandLine::parse(arguments);
    QCOMPARE(line.embedding, embedding);
    QCOMPARE(line.automation, automation);
    QCOMPARE(line.file, file);
    QCOMPARE(line.containerScript, script);
}

QTEST_GUILESS_MAIN(ServerPartsTest)
#include "tst_ServerParts.moc"
