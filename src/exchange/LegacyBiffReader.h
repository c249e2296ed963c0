#pragma once

#include "exchange/BiffRecord.h"
#include "exchange/ExcelFormatTable.h"

#include <QString>
#include <QVector>

#include <vector>

class BiffSheetCells;
class DataWindow;
class ExcelImportWindow;
class QIODevice;

// A stand-alone BIFF2, BIFF3 or BIFF4 worksheet file: the records of one
// sheet as a plain stream on disk, into one data window. A first pass
// looks for a title row; the file is then read again from its start. Its
// formats are its own (FORMAT records in file order) and reach the cells
// through its XF records; BIFF2 cells carry attribute bytes instead, whose
// XF index 63 means the one an IXFE record gave before the cell.
class LegacyBiffReader
{
public:
    static constexpr int BufferSize = 4168;
    static constexpr int MaxFormats = 127;
    static constexpr int MaxXfEntries = 511;
    enum RecordType {
        Dimensions2 = 0x0000,
        Blank2 = 0x0001,
        Integer2 = 0x0002,
        Number2 = 0x0003,
        Label2 = 0x0004,
        BoolErr2 = 0x0005,
        Formula2 = 0x0006,
        String2 = 0x0007,
        Bof2 = 0x0009,
        Eof = 0x000A,
        Format2 = 0x001E,
        DateMode = 0x0022,
        Xf2 = 0x0043,
        Ixfe = 0x0044,
        Dimensions = 0x0200,
        Blank = 0x0201,
        Number = 0x0203,
        Label = 0x0204,
        BoolErr = 0x0205,
        Formula3 = 0x0206,
        String = 0x0207,
        Bof3 = 0x0209,
        Xf3 = 0x0243,
        Rk = 0x027E,
        Formula4 = 0x0406,
        Bof4 = 0x0409,
        Format4 = 0x041E,
        Xf4 = 0x0443,
        Bof = 0x0809,
    };
    static constexpr int WorksheetSubstream = 0x0010;

    LegacyBiffReader();

    // The first pass: whether the first used row holds text (titleRow 1,
    // else 0). True when reading failed.
    bool scanTitleRow(QIODevice *device, int &titleRow);
    // The records from the device's position into the window, the sheet's
    // first cell at the base cell. True on failure.
    bool readSheet(QIODevice *device, ExcelImportWindow &window, int baseRow, int baseColumn, int titleRow);
    // Formula cells read whose result is stored as empty.
    int formulasWithoutValue() const { return m_formulasWithoutValue; }

private:
    bool readRecord(QIODevice *device);
    // Returns whether the reading ends here (done), true in failed on a
    // failure.
    bool handle(BiffSheetCells &cells, bool titleRow, bool &failed);
    bool storeNumber(BiffSheetCells &cells, double value, int xf);
    // The XF index of a BIFF2 cell from its first attribute byte.
    int biff2Xf();
    const ExcelFormatEntry &formatOf(int xf) const;

    std::vector<uchar> m_buffer;
    BiffRecord m_record;
    ExcelFormatTable m_formats;
    QVector<qint16> m_xf;
    int m_ixfe = 0;
    // The bytes after the sheet's DIMENSIONS record, for the window to grow
    // once to the rows they could hold; -1 on a device without a size.
    qint64 m_bytesLeft = -1;
    int m_dateMode = 0;
    int m_formulasWithoutValue = 0;
};

// The worksheet file into the window: a new one (from row 0, column 0) or,
// merging, the front data window from its current cell on, its updates off
// meanwhile. The window is marked modified whatever the result; true on
// failure, and the window keeps what was stored.
bool importLegacyExcelFile(const QString &path, DataWindow *window, bool merge);
// Opens a worksheet file in a new data window (2 columns, 100 rows), or
// merges it into the front data window when merging and there is one. A
// new window that fails is closed without a question; one that succeeds
// takes the file's name, not as its own document (saving asks where).
bool openLegacyExcelFile(const QString &path, bool merge);
