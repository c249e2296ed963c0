#include "files/DelimitedTextImport.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/TextCodecList.h"
#include "core/TextHelpers.h"
#include "core/TextImportFormat.h"
#include "core/TextSyntaxChars.h"
#include "core/WindowBase.h"
#include "data/ColumnLetterName.h"
#include "data/DataGridAccess.h"
#include "data/NumberFormatting.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/StagedColumns.h"
#include "files/TextFileInputFormat.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>

namespace {

// ErrorStrings numbers.
constexpr int TooManyRowsMessage = 1;
constexpr int LineTooLongMessage = 22;
// MiscStrings numbers.
constexpr int MergeDataText = 145;

constexpr int CsvKind = 1;
constexpr int SpecialKind = 2;
constexpr int CommaKind = 4;
// The posted note takes skipped lines while it is shorter than this.
constexpr int MaxNoteLength = 900000000;

// Where the separator starting at or after p begins (end when none), for
// separators of run delimiters.
inline const QChar *findSeparator(const QChar *p, const QChar *end, char16_t d, int run)
{
    for (; p < end; ++p) {
        if (p->unicode() != d)
            continue;
        int n = 1;
        while (n < run && p + n < end && p[n].unicode() == d)
            ++n;
        if (n == run)
            return p;
        p += n - 1;
    }
    return end;
}

template <class Field>
void forEachField(QStringView line, QChar delimiter, int delimiterCount, Field field)
{
    const char16_t d = delimiter.unicode();
    const int run = delimiterCount >= 2 ? std::min(delimiterCount, 3) : 1;
    const QChar *p = line.data();
    const QChar *const end = p + line.size();
    for (;;) {
        const QChar *q = findSeparator(p, end, d, run);
        field(p, q);
        if (q == end)
            return;
        if (delimiterCount <= 0) {
            p = q + 1;
        } else {
            while (q < end && q->unicode() == d)
                ++q;
            p = q;
        }
    }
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
    forEachField(line, delimiter, delimiterCount,
                 [&](const QChar *from, const QChar *to) { fields.append(QStringView(from, to - from)); });
}

int countImportFields(QStringView line, QChar delimiter, int delimiterCount)
{
    int n = 0;
    forEachField(line, delimiter, delimiterCount, [&](const QChar *, const QChar *) { ++n; });
    return n;
}

DelimitedTextImport::DelimitedTextImport(QTextStream &in, const TextImportFormat &format)
    : m_in(in), m_format(format), m_delimiter(importDelimiter(format))
{
}

bool DelimitedTextImport::skipLines(QString *note)
{
    const QChar lf = textSyntaxChars()->lineFeed;
    for (int i = 0; i < m_format.linesSkipped; ++i) {
        if (!m_reader.readImportLine(m_in, m_line))
            return false;
        if (note && qint64(note->size()) + m_line.size() + 1 < MaxNoteLength)
            note->append(m_line).append(lf);
    }
    return true;
}

bool DelimitedTextImport::measure(const Worksheet &sheet, const DataTableCell &start, bool merge)
{
    m_start = start;
    sheet.clampCell(m_start);
    m_merge = merge;
    m_in.seek(0);
    m_reader.reset();
    m_lineCount = 0;
    m_fieldCount = 0;
    if (skipLines(nullptr)) {
        int lines = 0;
        int lastNonEmpty = 0;
        while (m_reader.readImportLine(m_in, m_line)) {
            ++lines;
            if (!m_line.isEmpty()) {
                lastNonEmpty = lines;
                m_fieldCount = std::max(m_fieldCount, countImportFields(m_line, m_delimiter, m_format.delimiterCount));
            }
        }
        m_lineCount = lastNonEmpty;
    }
    // The fields past the last column a window can have are dropped before
    // anything is made for them.
    m_fieldCount = std::min(m_fieldCount, Worksheet::MaxColumns - m_start.column);
    m_dataRows = m_format.readTitles ? std::max(0, m_lineCount - 1) : m_lineCount;
    m_lastColumn = m_start.column + m_fieldCount - 1;
    const int lastExisting = std::min(m_lastColumn, sheet.columnCount() - 1);
    m_lastFilled = lastExisting >= m_start.column
                       ? sheet.lastFilledRow(m_start.row, -1, m_start.column, lastExisting, false)
                       : -1;
    if (m_merge && m_lastFilled >= m_start.row)
        m_totalRows = qint64(m_dataRows) + m_lastFilled + 1;
    else
        m_totalRows = qint64(m_start.row) + m_dataRows;
    m_measured = true;
    if (m_totalRows > Worksheet::MaxRows) {
        showMessage(TooManyRowsMessage);
        return true;
    }
    return false;
}

bool DelimitedTextImport::run(DataWindow &window, bool &ok)
{
    Worksheet &sheet = *window.worksheet();
    if (!m_measured && measure(sheet, sheet.currentCell(), m_merge)) {
        ok = false;
        return true;
    }
    DataTableCellRange selection = sheet.selectionRange();
    sheet.clampRange(selection);
    window.pushClearCurrentCell(sheet.currentCell(), false, false);
    window.pushClearSelection(selection);
    window.pushDataRestored(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1);
    window.pushHeaderRestored(0, sheet.columnCount() - 1);
    if (DataGridAccess *grid = sheet.grid()) {
        grid->clearCurrentIndex();
        grid->clearSelection();
    }

    // Skipped lines go to the posted note, after an LF when it has text.
    QString *note = window.postedNoteText();
    const bool toNote = m_format.linesSkipped > 0 && (note->isEmpty() || m_merge) && note->size() < MaxNoteLength;
    if (toNote && !note->isEmpty())
        note->append(textSyntaxChars()->lineFeed);

    if (sheet.rowCount() < m_totalRows) {
        if (window.appendRows(int(m_totalRows - sheet.rowCount())) != 0 || sheet.rowCount() < m_totalRows) {
            ok = false;
            return true;
        }
    }
    int lastColumn = m_lastColumn;
    if (lastColumn >= sheet.columnCount()) {
        window.appendColumns(lastColumn - sheet.columnCount() + 1);
        lastColumn = std::min(lastColumn, sheet.columnCount() - 1);
    }
    if (m_merge && m_lastFilled >= m_start.row && m_dataRows > 0)
        window.pushShiftRowsDown(m_start.row, m_lastFilled, m_dataRows, m_start.column, lastColumn, true);

    const int used = std::max(0, lastColumn - m_start.column + 1);
    StagedColumns staging;
    staging.setCutTexts(true);
    if (staging.create(used, m_dataRows))
        return true;
    for (int k = 0; k < used; ++k)
        staging.setName(k, columnLetterName(m_start.column + k));

    m_in.seek(0);
    m_reader.reset();
    bool failed = false;
    QVector<QStringView> fields;
    if (skipLines(toNote ? note : nullptr)) {
        if (m_format.readTitles && m_reader.readImportLine(m_in, m_line)) {
            splitImportFields(m_line, m_delimiter, m_format.delimiterCount, fields);
            for (int k = 0; k < std::min(used, fields.size()); ++k) {
                QString title = fields.at(k).trimmed().toString();
                StagedColumns::cutFieldText(title);
                if (!title.isEmpty())
                    staging.setName(k, title);
            }
        }
        QVector<int> targetTypes(used);
        for (int k = 0; k < used; ++k)
            targetTypes[k] = sheet.columnType(m_start.column + k);
        for (int row = 0; row < m_dataRows && m_reader.readImportLine(m_in, m_line); ++row) {
            splitImportFields(m_line, m_delimiter, m_format.delimiterCount, fields);
            const int n = std::min(used, fields.size());
            for (int k = 0; k < n; ++k) {
                const QStringView view = fields.at(k);
                // No copy of the field for the number it holds; a text cell
                // copies it.
                QString field = QString::fromRawData(view.data(), int(view.size()));
                if (isEmptyValueText(field))
                    continue;
                // A failed conversion fails the import; reading goes on.
                if (staging.store(k, row, std::move(field), targetTypes.at(k)))
                    failed = true;
            }
        }
    }

    if (staging.place(window, m_start.row, m_start.column, m_format.readTitles))
        failed = true;
    if (m_totalRows > 0 && lastColumn >= m_start.column)
        window.pushDataModified(0, m_start.column, int(m_totalRows) - 1, lastColumn);
    if (m_format.readTitles && lastColumn >= m_start.column)
        window.pushHeaderModified(m_start.column, lastColumn);
    window.pushSetCurrentCell(m_start, true, true);
    return failed;
}

int importTextFile(int kind, QIODevice *device, DataWindow *window, bool &ok, bool showDialog, bool merge)
{
    if (!device || !window)
        return TextImportStatus::Failed;
    QTextStream in(device);
    Worksheet &sheet = *window->worksheet();
    DataTableCell start(0, 0);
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
    in.seek(0);
    if (TextCodecList *codecs = TextCodecList::applicationList())
        in.setCodec(codecs->codecAt(format.importEncoding));
    in.setAutoDetectUnicode(false);

    // The special format has a reader of its own, not yet in place.
    if (format.delimiterKind == SpecialKind)
        return TextImportStatus::Failed;

    DelimitedTextImport import(in, format);
    if (import.measure(sheet, start, merge)) {
        ok = false;
        if (import.tooLong())
            showErrorMessage(LineTooLongMessage);
        return TextImportStatus::Failed;
    }
    sheet.beginUndoMacro(MergeDataText);
    window->pushAutoRefreshUndo();
    const bool failed = import.run(*window, ok);
    if (!failed)
        emit window->DWPostedNoteChanged(!window->postedNoteText()->isEmpty());
    if (import.tooLong())
        showErrorMessage(LineTooLongMessage);
    window->pushAutoRefresh();
    sheet.endUndoMacro();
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
    if (!file.open(QIODevice::ReadOnly))
        return true;
    AppShell *shell = appShell();
    if (!shell)
        return true;
    const bool merge = flags.testFlag(OpenFlag::Merge);
    DataWindow *window = nullptr;
    if (merge) {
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
