#pragma once

#include <QByteArray>
#include <QtGlobal>

// One used entry of a compound file's directory. The name is the UTF-16
// name with its zero bytes dropped, so that ASCII names read as plain
// bytes; a leading control character (the "\005" of the property-set
// streams) is left off.
struct CompoundDirEntry
{
    enum Type : qint32 { Unused = 0, Storage = 1, Stream = 2, Root = 5 };

    QByteArray name;
    qint32 type = Unused;
    qint32 startSector = -2;
    // The low half of the size field, as version 3 files hold it.
    qint32 size = 0;
};
