/*
 * Reads and writes one layout entry of fixed size, an item number and a padded name field.
 */
#include "files/LegacyLayoutPlotEntry.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"

#include <QDataStream>

void readLegacyLayoutPlotEntry(QDataStream &in, LegacyLayoutPlotEntry &entry)
{
    qint16 item = 0;
    in >> item;
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    // Read in full before the entry is touched, so a cut name changes nothing in it.
    const QByteArray field = readLegacyBytes(in, LegacyLayoutPlotEntry::NameFieldBytes);
    entry.layoutItem = item;
    entry.title = decodeWithAppCodec(fromShortString(field.constData(), field.size()));
    entry.plotWindow = -1;
}

void writeLegacyLayoutPlotEntry(QDataStream &out, const LegacyLayoutPlotEntry &entry)
{
    // One byte of the field goes to the length, which leaves 255 for the text. "Plot" takes 5
    // bytes and is followed by 251 zeros.
    const QByteArray name = toShortString(encodeWithAppCodec(entry.title, LegacyLayoutPlotEntry::NameFieldBytes - 1));
    out << entry.layoutItem;
    out.writeRawData(name.constData(), name.size());
    writeZeroBytes(out, LegacyLayoutPlotEntry::NameFieldBytes - name.size());
}
