/*
 * Sends a finished report to the clipboard as plain text or to the printer as rich text. For the
 * clipboard the text is trimmed, converted and wrapped in mime data before the old contents are
 * cleared. For printing, a callback writes the report into a scratch document that lives as long
 * as the call.
 */
#include "datawindow/ResultReport.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/TextHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextEdit>

#include <utility>

namespace {

// MiscStrings numbers.
constexpr int BlankText = 34;
constexpr int PrintResultsTitle = 20;

constexpr int ReportPointSize = 10;

// The one runner shared by run and setRunner; as a local static it is constructed on first use.
ResultPrintDialog::Runner &printRunner()
{
    static ResultPrintDialog::Runner runner;
    return runner;
}

} // namespace

bool copyResultText(QString text)
{
    QMimeData *data = resultTextMimeData(std::move(text));
    if (!data)
        return false;
    replaceClipboardData(data);
    return true;
}

QMimeData *resultTextMimeData(QString text)
{
    // The trimming comes first, while the line ends are still single line feeds.
    chopTrailingLineFeeds(text);
    toPlatformLineEnds(text);
    if (text.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(appSettings().streamFormats.textTableMime, appText(BlankText).toLatin1());
    return data;
}

void replaceClipboardData(QMimeData *data)
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership of data, so the caller must not delete it afterwards.
    clipboard->setMimeData(data);
}

void writeResultReport(QTextCursor &cursor, const std::function<void(QTextCursor &)> &write)
{
    // Starting from the cursor's own format changes the font and keeps its other properties.
    QTextCharFormat format = cursor.charFormat();
    QFont font = appFont(0);
    font.setPointSize(ReportPointSize);
    format.setFont(font);
    cursor.setCharFormat(format);
    // The edit block makes the whole report a single undo step.
    cursor.beginEditBlock();
    write(cursor);
    cursor.endEditBlock();
}

void printResultReport(const std::function<void(QTextCursor &)> &write, QWidget *parent)
{
    QPrinter printer(QPrinter::ScreenResolution);
    QTextEdit scratch;
    QTextCursor cursor = scratch.textCursor();
    // The report is written before the dialog opens, so the callback runs even when printing is
    // then cancelled.
    writeResultReport(cursor, write);
    if (ResultPrintDialog::run(printer, parent))
        scratch.document()->print(&printer);
}

bool ResultPrintDialog::run(QPrinter &printer, QWidget *parent)
{
    // An empty std::function tests as false, which leads on to the real dialog.
    if (const Runner &runner = printRunner())
        return runner(printer, parent);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(appText(PrintResultsTitle));
    return dialog.exec() == QDialog::Accepted;
}

void ResultPrintDialog::setRunner(Runner runner)
{
    printRunner() = std::move(runner);
}
