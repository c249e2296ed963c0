#include "commands/PreferencesFile.h"

#include "app/core/ImageExportOptions.h"
#include "app/core/StreamFormatInfo.h"
#include "app/ZPApplication.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr qint16 FileVersion = 2;
constexpr int KindBytes = 4;
// The MIME text and the padding after the kind bytes fill 494 bytes.
constexpr int MimeAndPaddingBytes = 494;

void resetPreferenceDefaults(ZPApplication &app)
{
    app.appFolders = AppFolders();
    initToolWindowLayout(app.startupWindows);
    initImageExportOptions(app.imageExportOptions[0], 3);
    initImageExportOptions(app.imageExportOptions[1], 3);
}

bool readHeader(QDataStream &in, const StreamFormatInfo &info)
{
    qint32 magic = 0, length = 0, streamVersion = 0;
    in >> magic >> length;
    if (in.status() != QDataStream::Ok || magic != info.magic || length < 0 || length > MimeAndPaddingBytes)
        return false;
    QByteArray mime(length, '\0');
    if (in.readRawData(mime.data(), length) != length)
        return false;
    const int zero = mime.indexOf('\0');
    if (zero >= 0)
        mime.truncate(zero);
    if (mime != info.preferencesMime.toLatin1())
        return false;
    in >> streamVersion;
    if (streamVersion > 0 && streamVersion <= info.highestStreamVersion)
        in.setVersion(streamVersion);
    const int skip = KindBytes + MimeAndPaddingBytes - length;
    return in.skipRawData(skip) == skip && in.status() == QDataStream::Ok;
}

} // namespace

bool readPreferencesFile(const QString &path, bool report)
{
    ZPApplication *app = ZPApplication::instance();
    QFile file(path);
    if (!app || !file.open(QIODevice::ReadOnly))
        return true;
    QDataStream in(&file);
    qint16 version = 0;
    in >> version;
    const bool ok = in.status() == QDataStream::Ok && (version == 1 || version == 2)
                    && readHeader(in, app->appSettings.streamFormats);
    if (ok)
        return false;
    resetPreferenceDefaults(*app);
    if (report)
        app->showErrorMessageArg(18, path);
    return true;
}

bool writePreferencesFile(const QString &path, bool)
{
    const ZPApplication *app = ZPApplication::instance();
    if (!app || path.isEmpty())
        return true;
    const StreamFormatInfo &info = app->appSettings.streamFormats;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return true;
    QDataStream out(&file);
    out << FileVersion;
    out.setVersion(info.writtenStreamVersion);
    const QByteArray mime = info.preferencesMime.toLatin1();
    out << info.magic << qint32(mime.size());
    out.writeRawData(mime.constData(), mime.size());
    out << info.writtenStreamVersion;
    // Shortcut block, "Data Only", options block, main-window block.
    out << quint8(1) << quint8(0) << quint8(1) << quint8(1);
    const QByteArray padding(MimeAndPaddingBytes - mime.size(), '\0');
    out.writeRawData(padding.constData(), padding.size());
    if (out.status() != QDataStream::Ok)
        return true;
    return !file.commit();
}
