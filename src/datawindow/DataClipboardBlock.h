#pragma once

#include "data/AbstractDataColumn.h"

#include <QByteArray>
#include <QVector>

class QDataStream;

// The data-window clipboard block: a rectangular cell range with every
// column's full description, as one big-endian QDataStream. After the
// common head (magic, format name, stream version, content kind 3) come
// the column count C, the row count R, the whole-columns flag, the C type
// codes and, per column, its ColumnInfo record and its column record of
// exactly R rows.
//
// A block from the clipboard may come from anywhere: it is read whole and
// checked before the window is touched, so a bad block changes nothing.
struct DataClipboardBlock
{
    static constexpr qint16 ContentKind = 3;
    // Blocks estimated above this are refused when written.
    static constexpr qint64 MaxBytes = 0x40000000;

    // What the reading found wrong. Refused is silent, like a head that is
    // not ours; the others are ErrorStrings numbers shown to the user.
    enum Result { Ok = 0, Refused = -1 };

    bool wholeColumns = false;
    int rows = 0;
    QVector<DataColumnPtr> columns;

    // Writes the common head with the stream set to the written version.
    static void writeHead(QDataStream &out);
    // Checks the common head and gives the stream the block's version
    // (when the reader knows it). False when the head is ours.
    static bool readHead(QDataStream &in);

    // Reads everything after the head. Ok, Refused when C, R, a type code
    // or the bytes left cannot be what they claim, or the ErrorStrings
    // number of a record that failed to read (14, 15, 16) or of memory
    // running out (4). Nothing is kept unless the answer is Ok.
    int readBody(QDataStream &in);
};

// Reads the head and C and R of a block; false on success, true (rows and
// columns untouched) when the head is not that of a data-window block or
// the shape after it is one readBody refuses (counts past their limits, a
// type code it does not know, fewer bytes than the columns need). The
// column records themselves are not read.
bool clipboardBlockSize(const QByteArray &block, int &rows, int &columns);
