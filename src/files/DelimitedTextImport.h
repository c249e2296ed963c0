#pragma once

#include "data/DataTableCell.h"
#include "files/DocumentOpenFlags.h"
#include "files/TextFileImport.h"

#include <QString>
#include <QStringView>
#include <QVector>

class DataWindow;
class QIODevice;
class QTextStream;
class StagedColumns;
class Worksheet;
struct TextImportFormat;

// Statuses of importTextFile.
namespace TextImportStatus {
constexpr int Imported = 0;
constexpr int Cancelled = 11;
constexpr int Failed = 12;
}

// The separator character of a delimited format: tab (kinds 0 and any
// unknown one), blank (1), the other delimiter (3), the comma of the text
// syntax record (4).
QChar importDelimiter(const TextImportFormat &format);

// The fields of a line. delimiterCount 0 ("= 1"): each delimiter ends a
// field; 1 (">= 1"): a run of delimiters is one separator; 2 and 3: a
// separator is a run of at least two or three, and fewer stay in the field.
// A delimiter at the end of the line leaves a last empty field.
void splitImportFields(QStringView line, QChar delimiter, int delimiterCount, QVector<QStringView> &fields);
// The same with quoted fields, as spreadsheets and scripts write them: a
// field that begins with a double quote runs to its closing quote, keeping
// the delimiters inside it, two quotes inside standing for one; what
// follows the closing quote up to the separator stays in the field, and a
// quote never closed takes the rest of the line. Fields that needed
// unquoting are views into unquoted, valid until its next use.
void splitImportFields(QStringView line, QChar delimiter, int delimiterCount, QVector<QStringView> &fields,
                       QString &unquoted);
int countImportFields(QStringView line, QChar delimiter, int delimiterCount, bool quoting = false);

// One delimited import into a data window: each line is a record, split
// into fields at the format's delimiter; quoted fields may hold the
// delimiter and line ends.
class DelimitedTextImport : public TextFileImport
{
public:
    DelimitedTextImport(QTextStream &in, const TextImportFormat &format);

    int lineCount() const { return m_lineCount; }

protected:
    void countRecords() override;
    bool readRecords(StagedColumns &staging, int used, const Worksheet &sheet) override;

private:
    QChar m_delimiter;
    int m_lineCount = 0;
    QString m_unquoted;
};

// The import of a text file, delimited or by the special format: merge
// into the window at its current cell, or fill a new window from row 0,
// column 0; the format dialog first when asked. 0 imported, 11 the dialog was cancelled, 12 the
// import failed (ok false when the window has shown its own message). The
// whole change is one "Merge Data" undo step; nothing changes on 11, nor
// when the window cannot take the rows.
int importTextFile(int kind, QIODevice *device, DataWindow *window, bool &ok, bool showDialog, bool merge);

// The whole text of a file, line ends made LF, in the encoding (a
// byte-order mark wins), at most maximumCharacters characters; true on
// failure or an empty text.
bool readTextFile(const QString &path, QString &text, int encoding, int maximumCharacters);

// The open and merge commands' text handler: opens the file, makes the new
// window (or takes the front one for a merge), imports, and prints after
// opening when asked. True on failure; report false once a message was
// shown or the user cancelled.
bool openTextDocument(int kind, const QString &path, OpenFlags flags, bool &report);
