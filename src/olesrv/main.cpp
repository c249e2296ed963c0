// ZPOleSrv: the embedding server, a second program beside the main one.

#include "olebridge/LocalBridgeTransport.h"
#include "olebridge/PrivateFolder.h"
#include "olesrv/ContainerDriver.h"
#include "olesrv/ServerApp.h"
#include "olesrv/ServerCommandLine.h"
#include "olesrv/ServerStrings.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ServerStrings::text(ServerStrings::AppTitle));
    QApplication::setQuitOnLastWindowClosed(false);
    const ServerCommandLine line = ServerCommandLine::parse(QApplication::arguments().mid(1));

    // The session's bridge folder; without a safe one nobody can be
    // talked to.
    const QString folder = PrivateFolder::bridgeFolder();
    if (folder.isEmpty()) {
        std::fprintf(stderr, "ZPOleSrv: no private folder for the bridge.\n");
        return 1;
    }
    // Blocks of an earlier session that a killed peer left behind.
    LocalBridgeTransport::removeStaleBlocks();
    LocalBridgeTransport transport(folder);
    ServerApp server(transport);
    server.setInstanceLockFile(folder + QStringLiteral("/ZPOLESHIM.lock"));
    std::unique_ptr<ContainerDriver> driver;
    if (!line.containerScript.isEmpty()) {
        driver = std::make_unique<ContainerDriver>(server, line.containerScript, stdout);
        server.setEndsWhenIdle(false);
    }
    if (!server.initInstance(line))
        return 0;
    QObject::connect(&server, &ServerApp::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (driver)
        driver->start();
    return QApplication::exec();
}
