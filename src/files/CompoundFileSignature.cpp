/*
 * Recognises an OLE2 compound file by its first eight bytes; a file that cannot be opened or is
 * shorter than that does not count.
 */
#include "files/CompoundFileSignature.h"

#include <QFile>

QByteArray compoundFileSignature()
{
    return QByteArray::fromHex("d0cf11e0a1b11ae1");
}

bool isCompoundFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(512);
    const QByteArray signature = compoundFileSignature();
    return head.size() >= signature.size() && head.startsWith(signature);
}
