/*
 * Reads and writes plot scripts together with the plot window that serves as their template.
 * Opening goes from openScriptDocument through the version number to readScriptDocument, which
 * picks the current or the older reader; each builds a complete record before handing it to the
 * script window. A TemplateWindow owns any plot window made on the way and closes it unless the
 * reader reaches keep. Saving runs the other way, from writeScriptFile through
 * writeScriptDocument, and the target file is replaced only by the final commit.
 */
#include "plotscript/PlotScriptDocument.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DocumentHeader.h"
#include "core/StreamPrimitives.h"
#include "core/TextHelpers.h"
#include "core/TextSyntaxChars.h"
#include "core/ZPException.h"
#include "files/LegacyDataSelectionRecord.h"
#include "files/LegacyTextFields.h"
#include "files/PlotDocument.h"
#include "plot/Plot.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

#include <algorithm>
#include <exception>

namespace {

constexpr int SaveFailedMessage = 19;

// Holds the step set by setScriptFileWriteFault; an empty function means that there is none.
std::function<void(QDataStream &)> &writeFault()
{
    static std::function<void(QDataStream &)> fault;
    return fault;
}

// An id of -1 stands for no window. An id that names no plot window gives null as well, so callers
// need a single check.
PlotWindow *plotWindowWithId(int id)
{
    const AppShell *shell = appShell();
    return shell && id != -1 ? qobject_cast<PlotWindow *>(shell->windowById(WindowKind::Plot, id)) : nullptr;
}

// The plot window made for the template of the script being read: closed
// again, without a question, unless the read keeps it.
class TemplateWindow
{
public:
    TemplateWindow() = default;
    // Runs on each way out of a read, exceptions included, so a failed read leaves no half-filled
    // plot window behind.
    ~TemplateWindow()
    {
        if (m_window)
            m_window->closeWindow(WinSaveOption::CloseWithoutSaving);
    }
    // Two copies would both try to close the same window.
    TemplateWindow(const TemplateWindow &) = delete;
    TemplateWindow &operator=(const TemplateWindow &) = delete;

    // A new window from the default plot settings; null when none can be
    // made (the factory has told the user why).
    PlotWindow *make()
    {
        // The held pointer is overwritten without closing an earlier window, so a second call
        // needs discard or keep before it.
        m_window = newDocumentPlotWindow(true);
        return m_window;
    }
    PlotWindow *window() const { return m_window; }
    // For a read that goes on without its template: the window closes now, and the cleared pointer
    // leaves nothing for the destructor or a later keep.
    void discard()
    {
        if (m_window)
            m_window->closeWindow(WinSaveOption::CloseWithoutSaving);
        m_window = nullptr;
    }
    // Gives up ownership, so the window stays open. Without a window this does nothing.
    void keep() { m_window = nullptr; }

private:
    // A QPointer turns null when the window is deleted elsewhere, so the destructor does not touch
    // a dead object.
    QPointer<PlotWindow> m_window;
};

// The int16 version of the plot document that follows, left on the stream.
int peekPlotVersion(QDataStream &in)
{
    QIODevice *device = in.device();
    const QByteArray head = device ? device->peek(2) : QByteArray();
    if (head.size() != 2)
        return 0;
    // The high byte comes first, as QDataStream writes it by default: bytes 0x00 0x17 give 23. The
    // quint8 casts stop a byte of 0x80 or more from being sign-extended into the other half.
    return qint16(quint16(quint8(head[0]) << 8 | quint8(head[1])));
}

// Version 4. The stored template window id is that of the run that wrote
// the file; it becomes the new template window's, or -1, so that it never
// names an unrelated window of this run.
bool readCurrentScript(QDataStream &in, PlotScriptWindow *window, const QString &path, TemplateWindow &made)
{
    DocumentHeader header(DocumentKind::PlotScript);
    if (!checkDocumentHeader(in, header))
        return true;
    PlotScriptRecord record;
    in >> record;
    record.templateWindowId = -1;
    if (header.hasPlot) {
        // When no window can be made, the plot's bytes stay unread and the script loads without a
        // template.
        if (PlotWindow *plot = made.make()) {
            const int version = peekPlotVersion(in);
            // Peeked, not read, because readPlotFromStream still has to find the version on the
            // stream. Returning here lets the TemplateWindow close the new window.
            if (version < PlotDocument::FirstCurrentVersion || version > PlotDocument::CurrentVersion)
                return true;
            int read = 0;
            if (readPlotFromStream(in, plot, true, read) != DocumentResult::Ok)
                return true;
            record.templateIsPlot = true;
            record.templateWindowId = plot->plotWindowId;
            // The template is named after the script file without its last suffix: "a.b.ysc" gives
            // "a.b".
            plot->setWindowName(QFileInfo(path).completeBaseName());
            plot->resetWindowSize();
            plot->setModifiedFlag(false);
        }
    }
    // QDataStream keeps its first error, so this one check also covers the reading of the record
    // above. The window's script is replaced only after it.
    if (in.status() != QDataStream::Ok)
        return true;
    window->setScriptRecord(record, true);
    made.keep();
    return false;
}

// Text of the older count-prefixed fields: one entry per line, each
// trimmed.
QVector<QString> olderTextLines(const QByteArray &bytes)
{
    // Line ends are made uniform first, so that splitting at the line feed alone is enough.
    QString text = decodeLegacyText(bytes);
    normalizeLineEnds(text);
    const QChar lineFeed = textSyntaxChars()->lineFeed;
    QVector<QString> lines;
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    while (p < end) {
        QString line;
        p = nextTextField(line, p, end, lineFeed, false);
        lines.append(line.trimmed());
    }
    return lines;
}

// A qint32 byte count, then that many bytes. The stream is checked before the count is used, so a
// cut-off count is not taken for a length.
QByteArray readCountedText(QDataStream &in)
{
    qint32 count = 0;
    in >> count;
    checkLegacyStream(in);
    return readLegacyBytes(in, count);
}

// The template's file name stays outside the record because it is needed only until the template
// has been looked up.
struct OlderScript
{
    bool templateIsFile = false;
    QString templateName;
    PlotScriptRecord record;
};

// Reads the fields strictly in stream order; a width or type changed here shifts everything after
// it. Fields that are no longer used are still read, to move past them.
OlderScript readOlderFields(QDataStream &in, int version)
{
    OlderScript s;
    PlotScriptRecord &r = s.record;
    qint16 templateIsFile = 0;
    in >> templateIsFile;
    // Skips the 76 bytes of the old template record.
    readLegacyBytes(in, PlotScriptDocument::OlderTemplateRecordBytes);
    s.templateIsFile = templateIsFile != 0;
    s.templateName = decodeLegacyText(readLegacyBytes(in, PlotScriptDocument::OlderTemplateNameBytes));
    qint16 templateIsPlot = 0, saveCode = 0, autoPrint = 0, autoSave = 0, templateValue = 0;
    in >> templateIsPlot >> saveCode >> autoPrint >> autoSave >> templateValue;
    checkLegacyStream(in);
    r.templateIsPlot = templateIsPlot != 0;
    r.saveFormat = PlotScriptDocument::saveFormatOfOlderCode(saveCode);
    r.autoPrint = autoPrint != 0;
    r.autoSave = autoSave != 0;
    r.templateValue = templateValue;
    r.prefix = decodeLegacyText(readLegacyBytes(in, PlotScriptDocument::OlderPrefixBytes));
    r.titles = olderTextLines(readCountedText(in));
    r.legends = olderTextLines(readCountedText(in));

    qint16 groups = 0;
    in >> groups;
    checkLegacyStream(in);
    const int form = PlotScriptDocument::selectionFormOfVersion(version);
    // The count comes from the file, so it is checked against the group size of this form and
    // MaxGroups before anything is reserved or looped over.
    checkStreamCount(in, groups, LegacyDataSelectionRecord::streamBytes(form), PlotScriptRecord::MaxGroups);
    // With no groups in the file, the record keeps the groups it was constructed with.
    if (groups > 0) {
        r.groups.clear();
        r.groups.reserve(groups);
    }
    LegacyDataSelectionRecord selection;
    for (int i = 0; i < groups; ++i) {
        readLegacyDataSelection(in, selection, form);
        r.groups.append(convertLegacyDataSelection(selection));
    }
    readLegacyBytes(in, PlotScriptDocument::OlderReservedBytes);
    return s;
}

// Only the file-name part of the stored name counts, in the script's
// folder: a stored folder or ".." reaches nothing else on the disk.
QString olderTemplatePath(const QString &scriptPath, const QString &storedName)
{
    // Cuts after the last separator of any of the three kinds: in "C:\plots\fit.plt" the positions
    // are -1, 8 and 1, so the name starts at 9, "fit.plt". Without a separator the result is -1
    // and the whole name is kept. A name ending in a separator leaves nothing, and the empty path
    // means no template.
    const int cut = std::max({storedName.lastIndexOf(QLatin1Char('/')), storedName.lastIndexOf(QLatin1Char('\\')),
                              storedName.lastIndexOf(QLatin1Char(':'))});
    const QString name = storedName.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return QFileInfo(scriptPath).absoluteDir().filePath(name);
}

// The template plot document beside an older script; without one the
// script stays without its template.
void openOlderTemplate(PlotScriptRecord &record, const QString &templatePath, TemplateWindow &made)
{
    if (templatePath.isEmpty() || !QFileInfo(templatePath).isFile())
        return;
    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    PlotWindow *plot = made.make();
    if (!plot)
        return;
    int version = 0;
    if (readPlotFile(&file, plot, true, version) != DocumentResult::Ok) {
        // The script is still accepted after this failure, and the caller's keep would otherwise
        // leave the partly read window open.
        made.discard();
        return;
    }
    // Found through the script, the file is not the window's own.
    plot->setFileName(templatePath);
    plot->canSaveInPlace = false;
    record.templateIsPlot = true;
    record.templateWindowId = plot->plotWindowId;
    // The type of the plot actually opened replaces the value stored in the script.
    record.templateValue = plot->plot()->plotType();
    plot->adjustMenuState();
}

bool readOlderScript(QDataStream &in, PlotScriptWindow *window, int version, const QString &path,
                     TemplateWindow &made)
{
    // The fields are read completely before a template is looked for, so a damaged script fails
    // before any window is made. Such failures leave by exception; a normal return means success.
    OlderScript s = readOlderFields(in, version);
    if (s.templateIsFile)
        openOlderTemplate(s.record, olderTemplatePath(path, s.templateName), made);
    window->setScriptRecord(s.record, true);
    made.keep();
    return false;
}

} // namespace

namespace PlotScriptDocument {

// Codes 5 and 8 both mean PNG. Codes without a case, such as 2 and 7, become TIFF.
int saveFormatOfOlderCode(int code)
{
    switch (code) {
    case 0: return ScriptSaveFormat::WithData;
    case 1: return ScriptSaveFormat::WithoutData;
    case 3: return ScriptSaveFormat::Emf;
    case 4: return ScriptSaveFormat::Bmp;
    case 5: return ScriptSaveFormat::Png;
    case 6: return ScriptSaveFormat::Jpeg;
    case 8: return ScriptSaveFormat::Png;
    default: return ScriptSaveFormat::Tiff;
    }
}

// The form numbers run against the versions: version 1 uses Form2, version 2 Form1 and version 3
// Form0.
int selectionFormOfVersion(int version)
{
    switch (version) {
    case 1: return LegacyDataSelectionRecord::Form2;
    case 2: return LegacyDataSelectionRecord::Form1;
    default: return LegacyDataSelectionRecord::Form0;
    }
}

} // namespace PlotScriptDocument

bool readScriptDocument(QDataStream &in, PlotScriptWindow *window, int version, const QString &path)
{
    if (!window || version < PlotScriptDocument::FirstVersion || version > PlotScriptDocument::CurrentVersion)
        return true;
    // Shared by both readers, so each failure path, by return or by exception, closes the template
    // window in the same place.
    TemplateWindow made;
    try {
        if (version == PlotScriptDocument::CurrentVersion)
            return readCurrentScript(in, window, path, made);
        return readOlderScript(in, window, version, path, made);
    } catch (const ZPException &) {
        return true;
    } catch (const std::exception &) {
        return true;
    }
}

bool openScriptDocument(PlotScriptWindow *window, const QString &path, bool &report, bool show)
{
    const QFileInfo info(path);
    if (!window || !info.isFile() || !info.isReadable())
        return true;
    // Nothing has been changed yet, so a refusal keeps the current script. Clearing report tells
    // the caller that this failure needs no message.
    if (!window->confirmReplace()) {
        report = false;
        return true;
    }
    // Opened only now: saving the script at the question may have
    // replaced this very file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QDataStream in(&file);
    qint16 version = 0;
    in >> version;
    // The status is tested first, so a file too short for its version number never reaches the
    // reader.
    const bool failed = in.status() != QDataStream::Ok || readScriptDocument(in, window, version, path);
    // The reader leaves the former script in place on failure, but the user has already agreed to
    // replace it, so it is emptied here.
    if (failed)
        window->resetScript();
    // What the window holds now is the file's script or an empty one.
    window->setModifiedFlag(false);
    if (failed)
        return true;
    // The absolute path keeps later saves independent of the current directory.
    window->setFileName(info.absoluteFilePath());
    window->canSaveInPlace = true;
    if (show) {
        // The template is shown first and the script window after it.
        if (PlotWindow *plot = plotWindowWithId(window->templateWindowId()))
            plot->showTheWindow();
        window->showTheWindow();
        window->adjustMenuState();
    }
    return false;
}

int writeScriptDocument(QDataStream &out, const PlotScriptWindow *window)
{
    if (!window)
        return DocumentResult::WriteFailed;
    try {
        const PlotScriptRecord &record = window->scriptRecord();
        // Never a document that could not be opened again.
        if (!record.fitsDocument())
            return DocumentResult::WriteFailed;
        // A template whose window is gone gives null, and the script is then written without a
        // plot.
        PlotWindow *plot = window->hasValidTemplate() ? plotWindowWithId(record.templateWindowId) : nullptr;
        DocumentHeader header(DocumentKind::PlotScript);
        header.fileVersion = PlotScriptDocument::CurrentVersion;
        // Taken from the same pointer that decides whether the plot is written below, so the
        // header's flag and the content agree.
        header.hasPlot = plot != nullptr;
        if (writeDocumentHeader(out, header) != DocumentResult::Ok)
            return DocumentResult::WriteFailed;
        out << record;
        if (plot && writePlotDocument(out, plot, PlotDocument::CurrentVersion, true) != DocumentResult::Ok)
            return DocumentResult::WriteFailed;
    } catch (const ZPException &) {
        return DocumentResult::WriteFailed;
    } catch (const std::exception &) {
        return DocumentResult::WriteFailed;
    }
    // Stream errors do not throw, so a failed write of the record shows up here at the latest.
    return out.status() == QDataStream::Ok ? DocumentResult::Ok : DocumentResult::WriteFailed;
}

bool writeScriptFile(const PlotScriptWindow *window, const QString &path, bool showMessage)
{
    int result = DocumentResult::WriteFailed;
    // QSaveFile writes to a temporary file and replaces the target at commit, so each check has to
    // come before that call.
    QSaveFile file(path);
    if (window && file.open(QIODevice::WriteOnly)) {
        QDataStream out(&file);
        result = writeScriptDocument(out, window);
        if (result == DocumentResult::Ok && writeFault())
            writeFault()(out);
        // Checked again because the step above may have broken the stream after the document was
        // written.
        if (result == DocumentResult::Ok && out.status() != QDataStream::Ok)
            result = DocumentResult::WriteFailed;
        // A commit can fail although each write succeeded, so its result counts too.
        if (result == DocumentResult::Ok && !file.commit())
            result = DocumentResult::WriteFailed;
        if (result != DocumentResult::Ok)
            file.cancelWriting();
    }
    if (result != DocumentResult::Ok && showMessage)
        showErrorMessageArg(SaveFailedMessage, QFileInfo(path).fileName());
    return result != DocumentResult::Ok;
}

void setScriptFileWriteFault(std::function<void(QDataStream &)> fault)
{
    writeFault() = std::move(fault);
}
