#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BridgeConnection;
class BridgeListener;
class QObject;
class SharedBlock;

// What the two programs of the bridge need of the system: named
// connections (for the pipe and for the windows' messages), atoms that
// carry short texts, named shared blocks and the start of another program.
// The program uses local sockets and POSIX shared memory (LocalBridgeTransport);
// the tests put several "processes" on one transport in memory.
class BridgeTransport
{
public:
    virtual ~BridgeTransport();

    // Listens under the name; null when the name is taken by a live peer or
    // the transport's folder is not safe to use.
    virtual BridgeListener *listen(const QString &name, QObject *parent) = 0;
    // A connection to the listener of that name; null when none listens or
    // it is not one of this user's processes.
    virtual BridgeConnection *connectTo(const QString &name, QObject *parent) = 0;
    // Whether someone of this user listens under the name.
    virtual bool isListening(const QString &name);

    // Atoms: 16-bit numbers (0xC000-0xFFFF) for texts of at most 255
    // UTF-16 units, counted: adding a text again gives the same atom, and
    // it goes with its last delete. 0 is the failure of an add.
    virtual quint16 addAtom(const QString &text) = 0;
    virtual std::optional<QString> atomText(quint16 atom) = 0;
    virtual bool deleteAtom(quint16 atom) = 0;

    // Named shared blocks, owner-only. A create is exclusive: a name that
    // exists already is a failure. Failures set BridgeError to errno.
    virtual std::unique_ptr<SharedBlock> createBlock(const QString &name, qint64 size) = 0;
    virtual std::unique_ptr<SharedBlock> openBlock(const QString &name) = 0;

    // Starts a program by its path, detached, with the arguments as they
    // stand (no shell).
    virtual bool startProgram(const QString &path, const QStringList &arguments) = 0;
};
