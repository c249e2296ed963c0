#include "datawindow/DataClipboardBlock.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/ZPException.h"
#include "data/ColumnStream.h"

#include <QDataStream>
#include <QIODevice>

#include <new>

namespace {

constexpr int LowMemoryMessage = 4;

// The fewest bytes one value of a column record can take: its element,
// or a text's length word, and its status word.
qint64 leastBytesPerRow(int type)
{
    switch (type) {
    case AbstractDataColumn::DoubleType:
    case AbstractDataColumn::TimeType:
        return 8 + 2;
    default:
        return 4 + 2;
    }
}

// The fewest bytes of a column's two records besides the rows: the frame of
// the ColumnInfo record, then the frame and row count of the column record.
constexpr qint64 LeastColumnFrame = 6 + 6 + 4;

} // namespace

void DataClipboardBlock::writeHead(QDataStream &out)
{
    const StreamFormatInfo &formats = appSettings().streamFormats;
    out.setVersion(formats.writtenStreamVersion);
    out << formats.magic << formats.dataWindowMime << formats.writtenStreamVersion << ContentKind;
}

bool DataClipboardBlock::readHead(QDataStream &in)
{
    const StreamFormatInfo &formats = appSettings().streamFormats;
    qint32 magic = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != formats.magic)
        return true;
    QString name;
    try {
        name = ColumnStream::readString(in);
    } catch (const ZPException &) {
        return true;
    }
    qint32 version = 0;
    qint16 kind = 0;
    in >> version >> kind;
    if (in.status() != QDataStream::Ok || name != formats.dataWindowMime || kind != ContentKind)
        return true;
    // A later writer's block is read as well as this reader can; a version
    // no writer has used leaves the stream as it is.
    if (version != in.version() && version >= 1 && version <= formats.highestStreamVersion)
        in.setVersion(version);
    return false;
}

namespace {

// The block's shape after the head: C and R within a data window's limits,
// a known type code for every column and, for columns of R rows, the bytes
// still to come. False when any of them cannot be what it claims.
bool readBlockShape(QDataStream &in, qint32 &c, qint32 &r, qint8 &flag, QVector<qint32> &types)
{
    in >> c >> r >> flag;
    if (in.status() != QDataStream::Ok || c < 1 || c > AbstractDataColumn::maxColumns || r < 1
        || r > AbstractDataColumn::maxRows)
        return false;
    types.resize(c);
    for (qint32 &t : types) {
        in >> t;
        if (t < AbstractDataColumn::FloatType || t > AbstractDataColumn::LongType)
            return false;
    }
    if (in.status() != QDataStream::Ok)
        return false;
    // Before any column of R rows is made, the bytes must be there.
    qint64 least = 0;
    for (const qint32 t : types)
        least += LeastColumnFrame + leastBytesPerRow(t) * r;
    const QIODevice *device = in.device();
    return device && device->bytesAvailable() >= least;
}

} // namespace

int DataClipboardBlock::readBody(QDataStream &in)
{
    qint32 c = 0;
    qint32 r = 0;
    qint8 flag = 0;
    QVector<qint32> types;
    if (!readBlockShape(in, c, r, flag, types))
        return Refused;

    QVector<DataColumnPtr> read;
    try {
        read.reserve(c);
        for (const qint32 t : types) {
            ColumnInfo info;
            info.read(in);
            DataColumnPtr col = createColumn(t, info, r);
            if (!col || col->rowCount() != r)
                return LowMemoryMessage;
            col->read(in, r);
            if (col->rowCount() != r)
                return LowMemoryMessage;
            read.append(col);
        }
    } catch (const ZPException &e) {
        return e.errorId();
    } catch (const std::bad_alloc &) {
        return LowMemoryMessage;
    }
    wholeColumns = flag != 0;
    rows = r;
    columns = std::move(read);
    return Ok;
}

bool clipboardBlockSize(const QByteArray &block, int &rows, int &columns)
{
    QDataStream in(block);
    if (DataClipboardBlock::readHead(in))
        return true;
    qint32 c = 0;
    qint32 r = 0;
    qint8 flag = 0;
    QVector<qint32> types;
    if (!readBlockShape(in, c, r, flag, types))
        return true;
    columns = c;
    rows = r;
    return false;
}
