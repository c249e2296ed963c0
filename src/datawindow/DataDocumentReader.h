#pragma once

#include "data/AbstractDataColumn.h"
#include "datawindow/DataWindowLayout.h"

#include <QVector>

class QDataStream;

// A data document read whole into memory, before anything of a window is
// touched: a file that fails leaves its window as it was.
struct DataDocumentContents
{
    explicit DataDocumentContents(int startColumn = 0) : layout(startColumn) {}

    int version = 0;
    // Each column holds its own row count of rows.
    QVector<DataColumnPtr> columns;
    DataWindowLayout layout;

    int largestRowCount() const;
};

// The body readers of data documents, versions 3 to 14.
class DataDocumentReader
{
public:
    static constexpr int FirstVersion = 3;
    static constexpr int CurrentVersion = 14;

    // Reads everything after the int16 file version (which the caller has
    // range-checked) into contents. Throws ZPException when the header does
    // not match, a count or length is out of range or longer than the data
    // left, a record does not read, or the stream ends.
    static void read(QDataStream &in, int version, DataDocumentContents &contents);

private:
    static void readCurrent(QDataStream &in, DataDocumentContents &contents);
    static void readOlder(QDataStream &in, int version, DataDocumentContents &contents);
    static void readOlderWindowBlock(QDataStream &in, DataDocumentContents &contents);
    static void readCellTableA(QDataStream &in, int version, DataDocumentContents &contents);
    static void readCellTableB(QDataStream &in, int version, DataDocumentContents &contents);
};
