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

constexpr int CsvKind = 1;
constexpr int SpecialKind = 2;
constexpr int CommaKind = 4;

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
    : TextFileImport(in, format), m_delimiter(importDelimiter(format))
{
}

void DelimitedTextImport::countRecords()
{
    int lines = 0;
    int lastNonEmpty = 0;
    while (nextLine()) {
        ++lines;
        if (!m_line.isEmpty()) {
            lastNonEmpty = lines;
            m_fieldCount = std::max(m_fieldCount, countImportFields(m_line, m_delimiter, m_format.delimiterCount));
        }
    }
    m_lineCount = lastNonEmpty;
    m_dataRows = m_format.readTitles ? std::max(0, m_lineCount - 1) : m_lineCount;
}

bool DelimitedTextImport::readRecords(StagedColumns &staging, int used, const Worksheet &sheet)
{
    bool failed = false;
    QVector<QStringView> fields;
    if (m_format.readTitles && nextLine()) {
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
    for (int row = 0; row < m_dataRows && nextLine(); ++row) {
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

    std::unique_ptr<TextFileImport> import;
    if (format.delimiterKind == SpecialKind)
        import = std::make_unique<SpecialTextImport>(in, format);
    else
        import = std::make_unique<DelimitedTextImport>(in, format);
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
