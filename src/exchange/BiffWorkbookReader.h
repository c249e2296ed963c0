#pragma once

#include "exchange/ExcelFormatTable.h"

#include <QString>
#include <QStringList>
#include <QVector>

class BiffSheetCells;
class BiffStreamReader;
struct BiffRecord;

// A BIFF5 or BIFF8 workbook ("Workbook" or "Book" stream of a compound
// file) into data windows, one for every worksheet that holds cells, each
// named after its sheet. The globals give the sheet names, the shared
// strings, the formats, the cell formats (XF) and the date system, shared
// by all sheets. Each worksheet is read twice: a first pass looks for a
// title row (text in the first used row) and an empty sheet, then the
// reader goes back and stores the cells. Charts and other substreams, and
// those nested inside a worksheet, are passed over.
//
// A failure closes the window being filled; the windows of the sheets
// before it stay open. An encrypted workbook is a failure, not garbage.
class BiffWorkbookReader
{
public:
    enum TitleRow { EmptySheet = -1, NoTitleRow = 0, HasTitleRow = 1 };
    enum RecordType {
        Formula = 0x0006,
        Eof = 0x000A,
        DateMode = 0x0022,
        FilePass = 0x002F,
        BoundSheet = 0x0085,
        MulRk = 0x00BD,
        MulBlank = 0x00BE,
        RString = 0x00D6,
        Xf = 0x00E0,
        Sst = 0x00FC,
        LabelSst = 0x00FD,
        Dimensions = 0x0200,
        Blank = 0x0201,
        Number = 0x0203,
        Label = 0x0204,
        BoolErr = 0x0205,
        String = 0x0207,
        Rk = 0x027E,
        Format = 0x041E,
    };
    enum SubstreamType { Globals = 0x0005, Worksheet = 0x0010 };
    static constexpr int Biff5Version = 0x0500;
    static constexpr int MaxXfEntries = 511;

    explicit BiffWorkbookReader(BiffStreamReader &reader);

    // True on failure.
    bool read();
    // The first pass over a worksheet, from the record after its BOF; true
    // when reading failed.
    bool scanSheetTitleRow(int &titleRow);

    const QStringList &sheetNames() const { return m_sheetNames; }
    const QVector<QString> &sharedStrings() const { return m_sharedStrings; }
    const ExcelFormatTable &formats() const { return m_formats; }
    int dateMode() const { return m_dateMode; }
    // Formula cells of the sheets read whose result is stored as empty:
    // the mark of a writer that computes nothing.
    int formulasWithoutValue() const { return m_formulasWithoutValue; }

private:
    bool isBiff5() const { return m_version == Biff5Version; }
    bool readSheet();
    // The records up to the substream's EOF; true on failure, a stream that
    // ends first among them.
    bool readSubstream(BiffSheetCells *cells);
    bool skipNestedSubstream();
    bool handle(const BiffRecord &r, BiffSheetCells *cells);
    bool readSharedStrings();
    bool storeNumber(BiffSheetCells &cells, int row, int column, double value, int xf);
    const ExcelFormatEntry &formatOf(int xf) const;
    QString recordString(const BiffRecord &r, int lengthAt, bool wideLength) const;

    BiffStreamReader &m_reader;
    int m_version = 0;
    ExcelFormatTable m_formats = ExcelFormatTable::withBiffBuiltins();
    QVector<qint16> m_xf;
    int m_dateMode = 0;
    QStringList m_sheetNames;
    QVector<QString> m_sharedStrings;
    int m_sheet = -1;
    // The sheet being read has a title row.
    bool m_titleRow = false;
    int m_formulasWithoutValue = 0;
};

// The workbook of a compound file; true on failure: the file does not
// open, holds neither stream, or its workbook cannot be read.
bool importExcelWorkbook(const QString &path);
