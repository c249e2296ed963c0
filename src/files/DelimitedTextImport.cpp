/*
 * Splits delimited text into fields and brings a text file into a data window. openTextDocument
 * finds or makes the window and calls importTextFile, which settles format and encoding, measures
 * the text, and only then changes the sheet inside one undo macro. Counting and reading must agree
 * on where fields end, so both follow the rules of forEachField, over decoded characters or over
 * the bytes of an ASCII line. Undo recording is off while a new window is filled, and a failed
 * merge is undone.
 */
#include "files/DelimitedTextImport.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/TextCodecList.h"
#include "core/TextHelpers.h"
#include "core/TextImportFormat.h"
#include "core/TextSyntaxChars.h"
#include "core/WindowBase.h"
#include "data/NumberFormatting.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/StagedColumns.h"
#include "files/SpecialTextImport.h"
#include "files/TextFileInputFormat.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace {

// ErrorStrings numbers.
constexpr int LineTooLongMessage = 22;
// MiscStrings numbers.
constexpr int MergeDataText = 145;

// CsvKind is a value of importTextFile's kind argument, while SpecialKind and CommaKind are values
// of format.delimiterKind; the two sets of numbers must not be mixed.
constexpr int CsvKind = 1;
constexpr int SpecialKind = 2;
constexpr int CommaKind = 4;

inline char16_t unitOf(QChar c)
{
    return c.unicode();
}

// The cast to uchar matters where char is signed: byte 0xE9 would otherwise widen to 0xFFE9 and
// match no delimiter.
inline char16_t unitOf(char c)
{
    return uchar(c);
}

// Where the separator starting at or after p begins (end when none), for
// separators of run delimiters; over characters or the bytes of an ASCII
// line.
template <class Unit>
inline const Unit *findSeparator(const Unit *p, const Unit *end, char16_t d, int run)
{
    // With run 2, "a,b,,c" separates at index 3: the single comma at index 1 is too short a run
    // and stays in the field.
    for (; p < end; ++p) {
        if (unitOf(*p) != d)
            continue;
        int n = 1;
        while (n < run && p + n < end && unitOf(p[n]) == d)
            ++n;
        if (n == run)
            return p;
        // Moves to the last delimiter of a run that was too short; the loop's own step then leaves
        // it. No later start within that run could be long enough.
        p += n - 1;
    }
    return end;
}

// Where the quoted field whose text starts at p closes (end when never).
template <class Unit>
inline const Unit *closingQuote(const Unit *p, const Unit *end, char16_t quote)
{
    for (; p < end; ++p) {
        if (unitOf(*p) != quote)
            continue;
        // Two quotes together are text and are skipped as a pair, so the closing quote is the
        // first one not followed by another.
        if (p + 1 < end && unitOf(p[1]) == quote)
            ++p;
        else
            return p;
    }
    return end;
}

// Calls field(from, to, quoted) for each field of the line from p to end;
// with quoting, a field that begins with a quote runs past its closing
// quote to the next separator.
template <class Unit, class Field>
void forEachField(const Unit *p, const Unit *const end, QChar delimiter, int delimiterCount, bool quoting,
                  Field field)
{
    const char16_t d = delimiter.unicode();
    const char16_t quote = textSyntaxChars()->quote.unicode();
    const int run = importSeparatorRun(delimiterCount);
    // The field is reported before the end is tested, so an empty line gives one empty field, and
    // "a," gives "a" and an empty one.
    for (;;) {
        const Unit *q;
        if (quoting && p < end && unitOf(*p) == quote) {
            q = closingQuote(p + 1, end, quote);
            // The separator search starts behind the closing quote, which keeps delimiters within
            // the quotes in the field. A quote that never closes leaves q at end, and the field
            // takes the rest of the line.
            q = findSeparator(q < end ? q + 1 : end, end, d, run);
            field(p, q, true);
        } else {
            q = findSeparator(p, end, d, run);
            field(p, q, false);
        }
        if (q == end)
            return;
        // With count 0 only one delimiter is stepped over, so "a,,b" has an empty field in the
        // middle. Otherwise the whole run is skipped, and with count 1 the same line has two
        // fields.
        if (delimiterCount <= 0) {
            p = q + 1;
        } else {
            while (q < end && unitOf(*q) == d)
                ++q;
            p = q;
        }
    }
}

template <class Field>
void forEachField(QStringView line, QChar delimiter, int delimiterCount, bool quoting, Field field)
{
    forEachField(line.data(), line.data() + line.size(), delimiter, delimiterCount, quoting, field);
}

// The text of the quoted field from its opening quote at from up to to: two
// quotes inside it are one, the closing one goes, what follows it stays. A
// plain field within its quotes is a view of the line; any other is
// written into unquoted, whose room the caller has made.
QStringView unquotedField(const QChar *from, const QChar *to, char16_t quote, QString &unquoted)
{
    const QChar *const text = from + 1;
    const QChar *close = text;
    while (close < to && close->unicode() != quote)
        ++close;
    // The first quote found is the last character, or there is none: nothing needs removing inside
    // the text, so a view of the line will do.
    if (close + 1 >= to)
        return QStringView(text, close - text);
    // Several fields of a line share unquoted, and start marks where this one begins. The field
    // "a""b"x becomes a"bx: the pair gives one quote, the next quote closes, and from there on
    // characters are copied as they stand, quotes included.
    const int start = unquoted.size();
    bool inQuotes = true;
    for (const QChar *s = text; s < to; ++s) {
        if (inQuotes && s->unicode() == quote) {
            if (s + 1 < to && s[1].unicode() == quote)
                unquoted.append(*++s);
            else
                inQuotes = false;
            continue;
        }
        unquoted.append(*s);
    }
    return QStringView(unquoted).mid(start);
}

} // namespace

QChar importDelimiter(const TextImportFormat &format)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    switch (format.delimiterKind) {
    case 1:
        return chars.space;
    case 3:
        return format.otherDelimiter;
    case CommaKind:
        return chars.groupSeparator;
    default:
        return chars.tab;
    }
}

void splitImportFields(QStringView line, QChar delimiter, int delimiterCount, QVector<QStringView> &fields)
{
    fields.clear();
    forEachField(line, delimiter, delimiterCount, false,
                 [&](const QChar *from, const QChar *to, bool) { fields.append(QStringView(from, to - from)); });
}

void splitImportFields(QStringView line, QChar delimiter, int delimiterCount, QVector<QStringView> &fields,
                       QString &unquoted)
{
    fields.clear();
    // Room for the whole line up front: the views into it stay valid.
    unquoted.resize(0);
    // Unquoting only drops characters, so all the fields of a line together fit in its length and
    // no append has to move the buffer under earlier views.
    if (unquoted.capacity() < line.size())
        unquoted.reserve(int(line.size()));
    const char16_t quote = textSyntaxChars()->quote.unicode();
    forEachField(line, delimiter, delimiterCount, true, [&](const QChar *from, const QChar *to, bool quoted) {
        fields.append(quoted ? unquotedField(from, to, quote, unquoted) : QStringView(from, to - from));
    });
}

int countImportFields(QStringView line, QChar delimiter, int delimiterCount, bool quoting)
{
    int n = 0;
    forEachField(line, delimiter, delimiterCount, quoting, [&](const QChar *, const QChar *, bool) { ++n; });
    return n;
}

DelimitedTextImport::DelimitedTextImport(QTextStream &in, const TextImportFormat &format)
    : TextFileImport(in, format), m_delimiter(importDelimiter(format))
{
    m_reader.setQuoting(m_delimiter, format.delimiterCount);
    if (readBytes())
        m_bytes->setQuoting(m_delimiter, format.delimiterCount);
    // Notes for each ASCII character whether it alone stands for an empty value, so
    // readAsciiRecord can test a one-byte field by a lookup instead of building a string.
    for (int b = 0; b < 128; ++b)
        m_emptyValueByte[b] = isEmptyValueText(QString(QChar(b)));
}

// Steps to the next record and sets m_lineIsBytes, which tells the caller whether to take the line
// from m_bytes or from lineText(). False means the end of the text or, with bytes, that the file
// is better read as text.
bool DelimitedTextImport::nextRecord()
{
    if (!m_bytes) {
        m_lineIsBytes = false;
        return nextLine();
    }
    // A file whose lines are mostly decoded is read as text instead: its
    // count stops here, for measure() to begin again without the bytes.
    if (m_bytes->mostlyDecoded() || !m_bytes->readLine())
        return false;
    m_lineIsBytes = m_bytes->isBytes();
    return true;
}

// Finds the widest record and the number of rows. Blank lines between records keep their row, but
// those at the end do not: "a", blank, "b", blank gives a line count of 3, and 2 data rows when
// the first line holds titles.
void DelimitedTextImport::countRecords()
{
    int lines = 0;
    int lastNonEmpty = 0;
    while (nextRecord()) {
        ++lines;
        int fields = 0;
        if (m_lineIsBytes) {
            if (m_bytes->size() == 0)
                continue;
            const char *const bytes = m_bytes->bytes();
            // When each delimiter separates and no quote occurs, the fields are the delimiters
            // plus one, so "a,b," counts 3 just as forEachField would. A delimiter from 0x80 up is
            // kept out because it would be cut when narrowed to char.
            if (m_format.delimiterCount <= 0 && !m_bytes->hasQuote() && m_delimiter.unicode() < 0x80)
                fields = 1 + int(std::count(bytes, bytes + m_bytes->size(), char(m_delimiter.unicode())));
            else
                forEachField(bytes, bytes + m_bytes->size(), m_delimiter, m_format.delimiterCount,
                             m_bytes->hasQuote(), [&](const char *, const char *, bool) { ++fields; });
        } else {
            const QString &line = lineText();
            if (line.isEmpty())
                continue;
            fields = countImportFields(line, m_delimiter, m_format.delimiterCount, true);
        }
        lastNonEmpty = lines;
        m_fieldCount = std::max(m_fieldCount, fields);
    }
    m_lineCount = lastNonEmpty;
    m_dataRows = m_format.readTitles ? std::max(0, m_lineCount - 1) : m_lineCount;
}

// Stores a line of plain bytes without decoding it. The line must hold no quote, because quoting
// is off here; readRecords sends lines with quotes the other way.
bool DelimitedTextImport::readAsciiRecord(StagedColumns &staging, int row, int used, const QVector<int> &targetTypes)
{
    bool failed = false;
    int k = 0;
    const char *const bytes = m_bytes->bytes();
    forEachField(bytes, bytes + m_bytes->size(), m_delimiter, m_format.delimiterCount, false,
                 [&](const char *from, const char *to, bool) {
                     const int size = int(to - from);
                     // Empty fields and fields beyond used are not stored, but k still counts
                     // them, so the fields after them keep their columns.
                     if (k < used && size > 0 && !(size == 1 && m_emptyValueByte[uchar(*from)])) {
                         // A failed conversion fails the import; reading goes on.
                         if (staging.storeAscii(k, row, from, size, targetTypes.at(k)))
                             failed = true;
                     }
                     ++k;
                 });
    return failed;
}

bool DelimitedTextImport::readRecords(StagedColumns &staging, int used, const Worksheet &sheet)
{
    bool failed = false;
    QVector<QStringView> fields;
    if (m_format.readTitles && nextLine()) {
        splitImportFields(m_line, m_delimiter, m_format.delimiterCount, fields, m_unquoted);
        for (int k = 0; k < std::min(used, fields.size()); ++k) {
            QString title = fields.at(k).trimmed().toString();
            StagedColumns::cutFieldText(title);
            if (!title.isEmpty())
                staging.setName(k, title);
        }
    }
    // The types are those of the sheet columns the data lands in, hence the offset by
    // m_start.column; they are looked up once rather than for every cell.
    QVector<int> targetTypes(used);
    for (int k = 0; k < used; ++k)
        targetTypes[k] = sheet.columnType(m_start.column + k);
    // No copy of the field for the number it holds, and one string over
    // the fields, not one a field; a text cell copies its text.
    QString field;
    // m_dataRows comes from countRecords, so reading stops before the blank lines at the end of
    // the text.
    for (int row = 0; row < m_dataRows && nextRecord(); ++row) {
        if (m_lineIsBytes && !m_bytes->hasQuote()) {
            if (readAsciiRecord(staging, row, used, targetTypes))
                failed = true;
            continue;
        }
        splitImportFields(lineText(), m_delimiter, m_format.delimiterCount, fields, m_unquoted);
        // A line with fewer fields than used stores nothing in the remaining columns; fields
        // beyond used are dropped.
        const int n = std::min(used, fields.size());
        for (int k = 0; k < n; ++k) {
            const QStringView view = fields.at(k);
            // The string borrows the view's characters, which belong to the line or to m_unquoted,
            // so it is good only until the next record is read.
            field.setRawData(view.data(), int(view.size()));
            if (isEmptyValueText(field))
                continue;
            // A failed conversion fails the import; reading goes on.
            if (staging.store(k, row, field, targetTypes.at(k)))
                failed = true;
        }
    }
    return failed;
}

int importTextFile(int kind, QIODevice *device, DataWindow *window, bool &ok, bool showDialog, bool merge)
{
    if (!device || !window)
        return TextImportStatus::Failed;
    QTextStream in(device);
    Worksheet &sheet = *window->worksheet();
    DataTableCell start(0, 0);
    // Puts the flag back on every way out. Only the new-window case below changes it; a merge
    // keeps whatever setting it finds.
    QScopedValueRollback<bool> recording(sheet.undoRecordingOff);
    if (merge) {
        window->storePostedNoteText();
        start = sheet.currentCell();
    } else {
        sheet.undoRecordingOff = true;
    }

    TextImportFormat &format = appTextImportFormat();
    if (showDialog) {
        if (kind == CsvKind && format.delimiterKind != SpecialKind)
            format.delimiterKind = CommaKind;
        if (TextFileInputFormat::runModal(&in, &format) != QDialog::Accepted)
            return TextImportStatus::Cancelled;
    }
    // The dialog was given this same stream, so the import goes back to the start before the
    // chosen codec is set.
    in.seek(0);
    if (TextCodecList *codecs = TextCodecList::applicationList())
        in.setCodec(codecs->codecAt(format.importEncoding));
    // The encoding chosen in the format holds, even against a byte-order mark; readTextFile
    // decides the other way.
    in.setAutoDetectUnicode(false);

    std::unique_ptr<TextFileImport> import;
    if (format.delimiterKind == SpecialKind)
        import = std::make_unique<SpecialTextImport>(in, format);
    else
        import = std::make_unique<DelimitedTextImport>(in, format);
    // Measuring comes before the undo macro opens, so a refusal here leaves no undo step behind.
    if (import->measure(sheet, start, merge)) {
        ok = false;
        if (import->tooLong())
            showErrorMessage(LineTooLongMessage);
        return TextImportStatus::Failed;
    }
    sheet.beginUndoMacro(MergeDataText);
    window->pushAutoRefreshUndo();
    const bool failed = import->run(*window, ok);
    if (!failed)
        emit window->DWPostedNoteChanged(!window->postedNoteText()->isEmpty());
    if (import->tooLong())
        showErrorMessage(LineTooLongMessage);
    window->pushAutoRefresh();
    // The macro has to be closed before the undo below, so that the merge is one finished step
    // which a single undo() takes back.
    sheet.endUndoMacro();
    // A merge that could not finish is taken back whole.
    if (failed && merge && !sheet.undoRecordingOff && window->undoStack()->canUndo())
        window->undoStack()->undo();
    window->setModifiedFlag(true);
    return failed ? TextImportStatus::Failed : TextImportStatus::Imported;
}

bool readTextFile(const QString &path, QString &text, int encoding, int maximumCharacters)
{
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QTextStream in(&file);
    if (TextCodecList *codecs = TextCodecList::applicationList())
        in.setCodec(codecs->codecAt(encoding));
    in.setAutoDetectUnicode(true);
    // A negative limit is treated as 0, which reads nothing and so ends as a failure with text
    // unchanged.
    QString read = in.read(std::max(0, maximumCharacters));
    normalizeLineEnds(read);
    if (read.isEmpty())
        return true;
    text = read;
    return false;
}

bool openTextDocument(int kind, const QString &path, OpenFlags flags, bool &report)
{
    QFile file(path);
    // Opened before any window is made, so a file that cannot be read leaves no empty window
    // behind.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    AppShell *shell = appShell();
    if (!shell)
        return true;
    const bool merge = flags.testFlag(OpenFlag::Merge);
    DataWindow *window = nullptr;
    if (merge) {
        // The cast gives null when the front window is not a data window, and the merge then fails
        // at the test below.
        window = qobject_cast<DataWindow *>(shell->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
    } else {
        window = qobject_cast<DataWindow *>(shell->newDataWindow(2, 100, NewWindowFlag::ReportLimit));
        if (!window) {
            report = false;
            return true;
        }
    }
    if (!window)
        return true;
    bool ok = true;
    const int status = importTextFile(kind, &file, window, ok, flags.testFlag(OpenFlag::ShowImportDialog), merge);
    if (status != TextImportStatus::Imported) {
        if (status == TextImportStatus::Cancelled || !ok)
            report = false;
        // Only the window made here is closed; a merge target was open before and stays open.
        if (!merge)
            window->closeWindow(WinSaveOption::CloseWithoutSaving);
        return true;
    }
    if (!merge) {
        // Named after the file, which is no document of ours: Save asks where.
        window->setFileName(QFileInfo(path).absoluteFilePath());
        window->canSaveInPlace = false;
        window->showTheWindow();
        if (flags.testFlag(OpenFlag::PrintAfterOpen))
            window->doPrint();
    }
    return false;
}
