/*
 * Recognises a command-line switch and turns a quoted document argument into the absolute path of
 * an existing file.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QFileInfo>

CommandLine::Switch CommandLine::switchOf(const QString &argument)
{
    if (argument.compare(QLatin1String("/p"), Qt::CaseInsensitive) == 0)
        return Print;
    if (argument.compare(QLatin1String("/OLE"), Qt::CaseInsensitive) == 0)
        return Ole;
    return NoSwitch;
}

QString CommandLine::cleanPath(const QString &argument)
{
    QString path = argument;
    path.remove(QLatin1Char('"'));
    // A lone quote both starts and ends the text; chop then leaves it empty, hence the test before
    // removing the first character.
    if (path.startsWith(QLatin1Char('\'')) && path.endsWith(QLatin1Char('\''))) {
        path.chop(1);
        if (!path.isEmpty())
            path.remove(0, 1);
    }
    return path;
}

QString CommandLine::longPathFromArgument(const QString &argument)
{
    const QString path = cleanPath(argument);
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    // A directory fails isFile and gives an empty result.
    return info.isFile() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
}
