#include "commands/HelpPages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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

QString &launcherOverride()
{
    static QString program;
    return program;
}

// Runs the desktop's opener on the address and watches it: one that
// cannot start, or ends with an error (no handler, nothing could open the
// file), is a failure told later. The opener may run for as long as the
// browser it started; it stays the application's until it ends.
bool launch(const QUrl &url, const HelpPages::LateFailure &failedLater)
{
    const QString program = launcherOverride().isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("xdg-open"))
                                                         : launcherOverride();
    if (program.isEmpty())
        return QDesktopServices::openUrl(url);
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [process, failedLater](int code, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || code != 0) && failedLater)
                             failedLater();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failedLater](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        if (failedLater)
            failedLater();
        process->deleteLater();
    });
    process->start();
    return true;
}

bool openUrl(const QUrl &url, const HelpPages::LateFailure &failedLater = HelpPages::LateFailure())
{
    const HelpPages::Opener &o = opener();
    return o ? o(url) : launch(url, failedLater);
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

HelpPages::Result HelpPages::openDocument(const QString &folder, const QString &relative, QString *pathOut,
                                          const LateFailure &failedLater)
{
    const QString path = documentPath(folder, relative);
    if (pathOut)
        *pathOut = path;
    if (path.isEmpty())
        return Refused;
    if (!QFileInfo(path).isFile())
        return Missing;
    return openUrl(QUrl::fromLocalFile(path), failedLater) ? Opened : Failed;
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

void HelpPages::setLauncherProgram(const QString &program)
{
    launcherOverride() = program;
}
