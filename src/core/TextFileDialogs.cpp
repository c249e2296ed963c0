#include "core/TextFileDialogs.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/DocumentDialogs.h"
#include "core/FileTypes.h"
#include "core/SaveFailure.h"
#include "core/TextHelpers.h"
#include "core/TextCodecList.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextStream>

namespace {

// The MiscStrings names of the three encoding filters and their file kinds.
constexpr int DefaultEncodingText = 179;
constexpr int OpenTitleText = 158;
constexpr int SaveTitleText = 159;
constexpr int TextKinds[] = {0, 1, 2};
constexpr int ReadErrorMessage = 18;

// The file chosen in a dialog and the filter selected with it.
struct FileDialogChoice
{
    QString path;
    QString selectedFilter;
};

enum FilterEncoding { DefaultEncoding = 0, Utf8Encoding = 1, Utf16Encoding = 2 };

QString kindExtension(int kind)
{
    return appFileTypeExtension(kind);
}

QStringList encodingFilters(const QVector<int> &kinds)
{
    const QString patterns = extensionPatterns(kinds);
    QStringList filters;
    for (int i = 0; i < 3; ++i)
        filters.append(appText(DefaultEncodingText + i) + patterns);
    return filters;
}

QTextCodec *codecOfFilter(int index)
{
    TextCodecList *list = TextCodecList::applicationList();
    if (index == Utf8Encoding) {
        if (list && list->utf8Index() >= 0)
            return list->codecAt(list->utf8Index());
        return QTextCodec::codecForName("UTF-8");
    }
    if (index == Utf16Encoding) {
        if (list && list->utf16Index() >= 0)
            return list->codecAt(list->utf16Index());
        return QTextCodec::codecForName("UTF-16BE");
    }
    return TextCodecList::applicationCodec();
}

void reportFileError(int message, const QString &path)
{
    const QString fileName = QFileInfo(path).fileName();
    showErrorMessageArg(message, fileName);
}

// True on failure: a file that does not open, reads empty or holds more
// than maximumCharacters characters (the text is then never cut short).
bool readWholeTextFile(const QString &path, QString &text, QTextCodec *codec, int maximumCharacters)
{
    if (maximumCharacters <= 0)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    // No encoding takes more than four bytes a character, so a file this
    // big is over the limit without reading it.
    if (file.size() > 4 * qint64(maximumCharacters) + 4)
        return true;

    QTextStream stream(&file);
    stream.setCodec(codec);
    stream.setAutoDetectUnicode(true);
    QString read = stream.read(qint64(maximumCharacters) + 1);
    if (stream.status() != QTextStream::Ok || file.error() != QFileDevice::NoError)
        return true;
    if (read.size() > maximumCharacters || read.isEmpty())
        return true;
    normalizeLineEnds(read);
    text.swap(read);
    return false;
}

// True on failure. The text is encoded whole before anything is written,
// so a character the encoding cannot hold fails the save instead of
// turning silently into a substitute, and an existing file is replaced
// only once the new one is complete.
bool writeWholeTextFile(const QString &path, const QString &text, QTextCodec *codec, bool byteOrderMark,
                        QString &reason)
{
    QString out = text;
    toPlatformLineEnds(out);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QByteArray bytes;
    if (byteOrderMark) {
        const QChar mark(QChar::ByteOrderMark);
        bytes = codec->fromUnicode(&mark, 1, &state);
    }
    bytes += codec->fromUnicode(out.constData(), out.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return true;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = saveFailureReason(file);
        return true;
    }
    if (file.write(bytes) != bytes.size()) {
        // Before the cancel, which puts its own error in place.
        reason = saveFailureReason(file);
        file.cancelWriting();
        return true;
    }
    if (!file.commit()) {
        reason = saveFailureReason(file);
        return true;
    }
    return false;
}

} // namespace

QString extensionPatterns(const QVector<int> &kinds)
{
    QStringList patterns;
    for (int kind : kinds) {
        const QString extension = kindExtension(kind);
        patterns.append(extension.isEmpty() ? QStringLiteral("*") : QStringLiteral("*.") + extension);
    }
    return QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

int filterIndex(const QStringList &filters, const QString &selected)
{
    return selected.isEmpty() ? -1 : filters.lastIndexOf(selected);
}

QStringList textOpenFilters()
{
    return encodingFilters(QVector<int>(std::begin(TextKinds), std::end(TextKinds)));
}

QStringList textSaveFilters()
{
    return encodingFilters({TextKinds[0]});
}

bool readTextFileWithDialog(QString &text, int maximumCharacters, QString &name)
{
    AppFolders &folders = *appFolders();
    const QStringList filters = textOpenFilters();
    FileDialogChoice choice;
    choice.path = chooseOneFile(nullptr, appText(OpenTitleText), folders.openFolder,
                                filters.join(QStringLiteral(";;")), choice.selectedFilter);
    if (choice.path.isEmpty())
        return true;

    const QFileInfo info(choice.path);
    folders.setOpenFolder(info.absolutePath());
    QTextCodec *codec = codecOfFilter(filterIndex(filters, choice.selectedFilter));
    if (readWholeTextFile(choice.path, text, codec, maximumCharacters)) {
        reportFileError(ReadErrorMessage, choice.path);
        return true;
    }
    name = info.completeBaseName();
    return false;
}

bool saveTextWithDialog(const QString &text, QString &name)
{
    AppFolders &folders = *appFolders();
    const QStringList filters = textSaveFilters();
    const QString proposed = QDir(folders.currentFolder).filePath(name);
    FileDialogChoice choice;
    choice.path = documentDialogs()->saveFileName(nullptr, appText(SaveTitleText), proposed,
                                                  filters.join(QStringLiteral(";;")), choice.selectedFilter);
    if (choice.path.isEmpty())
        return true;

    const QFileInfo info(choice.path);
    folders.setCurrentFolder(info.absolutePath());
    const int index = filterIndex(filters, choice.selectedFilter);
    // A UTF-16 file carries its byte order, so any reader can tell it.
    QString reason;
    if (writeWholeTextFile(choice.path, text, codecOfFilter(index), index == Utf16Encoding, reason)) {
        showSaveFailedMessage(choice.path, reason);
        return true;
    }
    name = info.completeBaseName();
    return false;
}
