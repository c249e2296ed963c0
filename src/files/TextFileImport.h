#pragma once

#include "data/DataTableCell.h"
#include "files/ImportLineReader.h"

#include <QString>

#include <memory>

class DataWindow;
class ImportByteReader;
class QTextStream;
class StagedColumns;
class Worksheet;
struct TextImportFormat;

// What every import of a text file into a data window does around its own
// reading of the lines, in two passes over the stream: measure() counts the
// records and fields and decides the window's growth without changing
// anything; run() pushes the restore records, moves the skipped lines into
// the posted note, grows the window, shifts a merge's cells down, reads the
// values into staged columns and places them, all as undo commands inside
// the caller's undo macro.
class TextFileImport
{
public:
    TextFileImport(QTextStream &in, const TextImportFormat &format);
    virtual ~TextFileImport();

    // True, after the message, when the file cannot be read into the window
    // (too many rows, a bad format); nothing is changed then.
    bool measure(const Worksheet &sheet, const DataTableCell &start, bool merge);
    // True when the import failed; ok false when the window could not grow
    // (it has shown its message).
    bool run(DataWindow &window, bool &ok);

    bool tooLong() const;

    // Whether imports read a file's lines from its bytes where its encoding
    // allows and fill the cells of the window's empty columns where they
    // lie: on, unless a test compares them with reading the decoded text
    // and copying staged columns in, which must give the same window.
    static void setShortcuts(bool on);
    int fieldCount() const { return m_fieldCount; }
    int dataRows() const { return m_dataRows; }
    qint64 totalRows() const { return m_totalRows; }

protected:
    // Before the counting pass; true, after the message, to give up.
    virtual bool prepare() { return false; }
    // Counts the lines after the skipped ones: sets m_fieldCount (before the
    // window's column limit) and m_dataRows.
    virtual void countRecords() = 0;
    // Gives the staged columns their types before any value, knowing the
    // window's columns they land in; true on failure.
    virtual bool typeColumns(StagedColumns &, const Worksheet &) { return false; }
    // Reads the titles and the values after the skipped lines into the
    // first used staged columns; true when a value could not be stored.
    virtual bool readRecords(StagedColumns &staging, int used, const Worksheet &sheet) = 0;

    // The next line into m_line.
    bool nextLine();
    // Reads the lines from the stream's device in bytes from now on where
    // its codec allows (ImportByteReader); false when it does not.
    bool readBytes();

    QTextStream &m_in;
    const TextImportFormat &m_format;
    ImportLineReader m_reader;
    // The reader of the bytes, when the lines are read so.
    std::unique_ptr<ImportByteReader> m_bytes;
    QString m_line;
    DataTableCell m_start;
    int m_fieldCount = 0;
    int m_dataRows = 0;

private:
    void restart();
    bool skipLines(QString *note);

    bool m_merge = false;
    bool m_measured = false;
    int m_lastColumn = -1;
    int m_lastFilled = -1;
    qint64 m_totalRows = 0;
};
