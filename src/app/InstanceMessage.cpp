/*
 * Turns a second start's argument list into bytes and back, and counts and reports the documents
 * in it. The sender makes its paths absolute first and then encodes them. The reader checks each
 * length before it allocates or reads. The path pass and the count both treat a switch as one only
 * at index 1, right after the program path.
 */
#include "app/InstanceMessage.h"

#include "app/CommandLine.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>

QByteArray InstanceMessage::encode(const QStringList &arguments)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixed on both sides, so that programs built with different Qt versions agree. A list holding
    // just "ab" takes 12 bytes: count, length 4, two UTF-16 units.
    out.setVersion(QDataStream::Qt_5_12);
    out << arguments;
    return bytes;
}

QStringList InstanceMessage::decode(const QByteArray &message)
{
    QDataStream in(message);
    in.setVersion(QDataStream::Qt_5_12);
    // Read by hand instead of as a QStringList, so that the bounds apply before anything is
    // reserved. A 12-byte message can hold at most two strings, (12 - 4) / 4.
    qint32 count = 0;
    in >> count;
    // Each string needs at least its 4-byte length.
    if (in.status() != QDataStream::Ok || count < 0 || count > MaxArguments
        || qint64(count) * 4 > qint64(message.size()) - 4)
        return QStringList();
    QStringList arguments;
    arguments.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        quint32 bytes = 0;
        in >> bytes;
        if (in.status() != QDataStream::Ok)
            return QStringList();
        // The stream's mark for a null string, which has no bytes after it; an empty one has
        // length 0.
        if (bytes == 0xFFFFFFFFu) {
            arguments.append(QString());
            continue;
        }
        // Bytes left after the length just read. An odd length cannot be UTF-16.
        const qint64 left = qint64(message.size()) - in.device()->pos();
        if ((bytes & 1u) || bytes > quint32(MaxArgumentLength) * 2 || qint64(bytes) > left)
            return QStringList();
        QString text(int(bytes / 2), Qt::Uninitialized);
        QByteArray raw(int(bytes), Qt::Uninitialized);
        if (in.readRawData(raw.data(), int(bytes)) != int(bytes))
            return QStringList();
        // UTF-16 big-endian, as QDataStream writes it.
        for (int k = 0; k < text.size(); ++k)
            text[k] = QChar(ushort((uchar(raw.at(2 * k)) << 8) | uchar(raw.at(2 * k + 1))));
        arguments.append(text);
    }
    return arguments;
}

int InstanceMessage::documentCount(const QStringList &arguments)
{
    int count = 0;
    for (int i = 1; i < arguments.size(); ++i) {
        if (i == 1 && CommandLine::switchOf(arguments.at(i)) != CommandLine::NoSwitch)
            continue;
        // With "/p" at index 1 and one path after it the count is 1; "/p" at index 2 is tested as
        // a path.
        if (!CommandLine::cleanPath(arguments.at(i)).isEmpty())
            ++count;
    }
    return count;
}

QString InstanceMessage::handOverNotice(int documents, bool delivered)
{
    // The count plays no part when delivery failed.
    if (!delivered)
        return QStringLiteral("Corvalumetry is already running but did not answer; nothing was handed over to it.");
    return QStringLiteral("Corvalumetry is already running; %1 %2 handed over to it.")
        .arg(documents)
        .arg(documents == 1 ? QStringLiteral("document") : QStringLiteral("documents"));
}

QStringList InstanceMessage::argumentsToSend(const QStringList &arguments)
{
    QStringList result = arguments;
    for (int i = 1; i < result.size(); ++i) {
        if (i == 1 && CommandLine::switchOf(result.at(i)) != CommandLine::NoSwitch)
            continue;
        const QString path = CommandLine::cleanPath(result.at(i));
        // The cleaned text serves for the test; an argument skipped here keeps its original form.
        if (path.isEmpty() || QDir::isAbsolutePath(path))
            continue;
        const QFileInfo info(path);
        if (info.exists())
            result[i] = info.absoluteFilePath();
    }
    return result;
}
