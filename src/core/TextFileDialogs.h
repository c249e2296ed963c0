#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// " (*.txt *.csv)" for those file kinds, "*" for a kind without an
// extension: the patterns that follow a filter's name.
QString extensionPatterns(const QVector<int> &kinds);
// The position of a selected filter in a list, the last equal entry
// counting; -1 for an empty text or none.
int filterIndex(const QStringList &filters, const QString &selected);

// The filters of the text dialogs, by encoding: the default encoding (the
// application's current text encoding), UTF-8 and UTF-16. The open dialog
// offers every text extension, the save dialog the plain text one alone.
QStringList textOpenFilters();
QStringList textSaveFilters();

// The dialogs of the two functions below come from the document dialogs
// (core/DocumentDialogs.h).

// Lets the user choose a text file and reads it whole, with its line ends
// made LF, in the encoding of the chosen filter (a byte-order mark wins).
// True on failure or cancel, which leave text and name alone; a file that
// cannot be read, is empty, or holds more than maximumCharacters characters
// is reported by message 18 with its name. On success name is the file's
// complete base name and the open folder becomes the file's folder.
bool readTextFileWithDialog(QString &text, int maximumCharacters, QString &name);

// Lets the user choose where to save the text, proposed under name in the
// current folder, and writes it with the platform's line ends in the
// encoding of the chosen filter. True on failure or cancel; a file that
// cannot be written, or a text that the chosen encoding cannot hold, is
// reported by message 19 with the file name and leaves any existing file
// as it was. On success name is the file's complete base name and the
// current folder becomes the file's folder.
bool saveTextWithDialog(const QString &text, QString &name);
