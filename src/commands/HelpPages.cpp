#include "commands/HelpPages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {

HelpPages::Opener &opener()
{
    static HelpPages::Opener o;
    return o;
}

QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

bool openUrl(const QUrl &url)
{
    const HelpPages::Opener &o = opener();
    return o ? o(url) : QDesktopServices::openUrl(url);
}

} // namespace

QString HelpPages::programFolder()
{
    const QString &folder = programFolderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

QString HelpPages::helpFolder()
{
    return programFolder() + QStringLiteral("/help");
}

QString HelpPages::documentPath(const QString &folder, const QString &relative)
{
    if (folder.isEmpty() || relative.isEmpty())
        return QString();
    const QString base = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + relative);
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    return path.startsWith(prefix) && path.size() > prefix.size() ? path : QString();
}

HelpPages::Result HelpPages::openDocument(const QString &folder, const QString &relative, QString *pathOut)
{
    const QString path = documentPath(folder, relative);
    if (pathOut)
        *pathOut = path;
    if (path.isEmpty())
        return Refused;
    if (!QFileInfo(path).isFile())
        return Missing;
    return openUrl(QUrl::fromLocalFile(path)) ? Opened : Failed;
}

HelpPages::Result HelpPages::openWebSite(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return Refused;
    return openUrl(url) ? Opened : Failed;
}

void HelpPages::setOpener(Opener o)
{
    opener() = std::move(o);
}

void HelpPages::setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}
