#include "core/ClipboardHeader.h"

#include "core/StreamFormatInfo.h"
#include "core/StreamPrimitives.h"

#include <QDataStream>

namespace {

const StreamFormatInfo &formats()
{
    static const StreamFormatInfo info;
    return info;
}

} // namespace

void ClipboardHeader::write(QDataStream &out, const QString &mime)
{
    const StreamFormatInfo &info = formats();
    out.setVersion(info.writtenStreamVersion);
    out << info.magic << mime << info.writtenStreamVersion;
}

bool ClipboardHeader::check(QDataStream &in, const QString &mime)
{
    const StreamFormatInfo &info = formats();
    qint32 magic = 0;
    quint32 bytes = 0;
    in >> magic >> bytes;
    if (in.status() != QDataStream::Ok || magic != info.magic)
        return false;
    // 0xFFFFFFFF is the null string, which never matches a format's text.
    if (bytes == 0xFFFFFFFFu || bytes % 2 != 0 || bytes > quint32(MaxMimeBytes))
        return false;
    const qint64 left = streamBytesLeft(in);
    if (left >= 0 && qint64(bytes) > left)
        return false;
    QByteArray raw(int(bytes), '\0');
    if (in.readRawData(raw.data(), int(bytes)) != int(bytes))
        return false;
    QString text(int(bytes / 2), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(ushort((uchar(raw[2 * i]) << 8) | uchar(raw[2 * i + 1])));
    qint32 streamVersion = 0;
    in >> streamVersion;
    if (in.status() != QDataStream::Ok || text != mime)
        return false;
    if (streamVersion != in.version() && streamVersion >= 1 && streamVersion <= info.highestStreamVersion)
        in.setVersion(streamVersion);
    return true;
}
