#pragma once

#include <QString>
#include <QStringList>

// What the server's command line asks: started for an embedded object
// (the embedding switch, as the system starts a server for a container)
// or for automation, a plot file to open, and the scripted container that
// stands where a container would be (its script's path).
struct ServerCommandLine
{
    bool embedding = false;
    bool automation = false;
    QString file;
    QString containerScript;
    // Anything the line holds that is none of these.
    QStringList unknown;

    // The arguments after the program's path.
    static ServerCommandLine parse(const QStringList &arguments);
};
