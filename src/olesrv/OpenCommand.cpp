/*
 * Reads the main program's open command from the settings file beside the server and extracts the
 * program's path from it.
 */
#include "olesrv/OpenCommand.h"

#include <QCoreApplication>
#include <QSettings>

namespace OpenCommand {

namespace {

// As long as a path may be, and no longer.
constexpr int MaxCommandUnits = 4096;

} // namespace

QString programPath(const QString &command)
{
    QString path;
    if (command.startsWith(QLatin1Char('"'))) {
        const int end = command.indexOf(QLatin1Char('"'), 1);
        // The closing quote at index 8 gives 7 characters, those from 1 to 7; without one, the
        // rest is taken.
        path = end < 0 ? command.mid(1) : command.mid(1, end - 1);
    } else {
        const int end = command.indexOf(QLatin1Char('"'));
        path = end < 0 ? command : command.left(end);
    }
    const int argument = path.indexOf(QLatin1String(" %1"));
    if (argument >= 0)
        path.truncate(argument);
    return path;
}

QString settingFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ZPOleSrv.ini");
}

QString read(const QString &file)
{
    const QSettings settings(file, QSettings::IniFormat);
    const QString command = settings.value(QStringLiteral("MainProgram/OpenCommand")).toString();
    // An overlong command is refused whole, since a cut one could name a different program.
    return command.size() > MaxCommandUnits ? QString() : command;
}

} // namespace OpenCommand
