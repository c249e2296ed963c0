#include "exchange/BiffRecord.h"

#include <QIODevice>

bool readLegacyBiffRecord(QIODevice *device, uchar *buffer, int bufferSize, BiffRecord &record)
{
    record.type = -1;
    record.length = 0;
    record.body = buffer + 4;
    if (!device || bufferSize < 4 || device->read(reinterpret_cast<char *>(buffer), 4) != 4)
        return true;
    const int type = qFromLittleEndian<quint16>(buffer);
    const int length = qFromLittleEndian<quint16>(buffer + 2);
    if (length >= bufferSize - 4)
        return true;
    const qint64 got = length > 0 ? device->read(reinterpret_cast<char *>(buffer + 4), length) : 0;
    if (got < 0)
        return true;
    record.type = type;
    record.length = int(got);
    return false;
}
