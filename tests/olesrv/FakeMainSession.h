#pragma once

// The session a test of the server program sets up against the main
// program written apart in Python (tests/olesrv/scripts/fake_main.py).

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QtEndian>

namespace FakeMainSession {

inline QByteArray lengthAnd(const QByteArray &bytes)
{
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(bytes.size(), out.data());
    return out + bytes;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The session's runtime folder and the bridge's folder in it, as private
// as the programs ask.
inline bool makeSession(const QString &runtime, const QString &bridge)
{
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    return QDir().mkpath(bridge + "/atoms") && QFile::setPermissions(runtime, owner)
        && QFile::setPermissions(bridge, owner) && QFile::setPermissions(bridge + "/atoms", owner);
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QProcessEnvironment environment(const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "qt.qpa.*=false");
    return env;
}

} // namespace FakeMainSession
