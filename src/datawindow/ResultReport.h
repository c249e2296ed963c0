#pragma once

#include <QString>

#include <functional>

class QMimeData;
class QPrinter;
class QTextCursor;
class QWidget;

// What the statistics dialogs do with a finished report: put its plain
// form on the clipboard and print its rich form.

// Removes the trailing line feeds, turns every LF into the platform line
// end and, unless that leaves nothing, clears the clipboard and gives it
// the text with the marker that says it is a table of results (the
// "corvalumetry/text-table" type holding one blank). Answers whether it
// put anything there.
bool copyResultText(QString text);
// The clipboard form of a results text that copyResultText puts there: the
// plain text with the table marker; null when the text leaves nothing.
// The caller owns it.
QMimeData *resultTextMimeData(QString text);
// Clears the clipboard and hands it the data.
void replaceClipboardData(QMimeData *data);

// Writes a report at the cursor in one edit block, in the default font at
// 10 points: as the results views and the printed page show it.
void writeResultReport(QTextCursor &cursor, const std::function<void(QTextCursor &)> &write);

// Writes the report into an unseen text edit in the default font at 10
// points and prints it when the print dialog (titled "Print Results") is
// accepted.
void printResultReport(const std::function<void(QTextCursor &)> &write, QWidget *parent);

// The print dialog of the results; a test puts a function of its own in
// its place (an empty one brings the dialog back). True when accepted.
class ResultPrintDialog
{
public:
    using Runner = std::function<bool(QPrinter &printer, QWidget *parent)>;
    static bool run(QPrinter &printer, QWidget *parent);
    static void setRunner(Runner runner);
};
