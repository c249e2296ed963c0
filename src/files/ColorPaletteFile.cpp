/*
 * Reads and writes colour-palette documents on two levels. The document functions work on a path
 * and show no dialog or message; the file functions put the Open or Save dialog and the error
 * messages around them. Reading checks the stream in the order it was written and hands over
 * colours only once the whole palette has arrived. The return values differ:
 * writeColorPaletteDocument answers true on success, the two file functions answer true on
 * failure.
 */
#include "files/ColorPaletteFile.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/DocumentDialogs.h"
#include "core/DocumentHeader.h"
#include "core/SaveFailure.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "files/FileDialogFilters.h"
#include "files/OpenFileChoice.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr int ReadFailedMessage = 18;   // ErrorStrings
constexpr int UntitledText = 6;         // MiscStrings
constexpr int SaveTitleText = 159;      // MiscStrings
constexpr int PaletteFileKind = 9;      // file-type table: "yct"

ColorPaletteRead readPalette(QDataStream &in, QVector<QColor> &colors)
{
    qint16 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok || version != 1)
        return ColorPaletteRead::Damaged;
    DocumentHeader header(DocumentKind::ColorPalette);
    if (!checkDocumentHeader(in, header))
        return ColorPaletteRead::NotPalette;
    // Written as a qint32 but read unsigned, so a negative count cannot pass: -1 arrives as
    // 4294967295 and fails the comparison.
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count != quint32(ColorPaletteSize))
        return ColorPaletteRead::Damaged;
    // Filled apart from the caller's vector, so a failure halfway through leaves colors as it was.
    QVector<QColor> read(ColorPaletteSize);
    try {
        for (QColor &c : read)
            c = readColor(in);
    } catch (const ZPException &) {
        return ColorPaletteRead::Damaged;
    }
    // A stream that ends early sets the status without throwing. The status sticks, so one test
    // after the loop covers every colour.
    if (in.status() != QDataStream::Ok)
        return ColorPaletteRead::Damaged;
    colors = read;
    return ColorPaletteRead::Ok;
}

} // namespace

ColorPaletteRead readColorPaletteDocument(const QString &path, QVector<QColor> &colors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ColorPaletteRead::NotPalette;
    QDataStream in(&file);
    try {
        return readPalette(in, colors);
    } catch (const ZPException &) {
        return ColorPaletteRead::Damaged;
    }
}

bool writeColorPaletteDocument(const QString &path, const QVector<QColor> &colors, QString *reason)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(); returning
    // before that drops the new data and keeps the old file.
    QSaveFile file(path);
    const auto failure = [&file, reason] {
        if (reason)
            *reason = saveFailureReason(file);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failure();
    QDataStream out(&file);
    DocumentHeader header(DocumentKind::ColorPalette);
    if (writeDocumentHeader(out, header) != DocumentResult::Ok || out.status() != QDataStream::Ok)
        return failure();
    out << qint32(colors.size());
    for (const QColor &c : colors)
        out << c;
    // A bad stream status skips commit(), and failure() then fills in the reason and supplies the
    // false result.
    return (out.status() == QDataStream::Ok && file.commit()) || failure();
}

bool readColorPaletteFile(QVector<QColor> &colors, bool report)
{
    const QString path = chooseOpenFileName(DialogFilterKind::Palette, false);
    // Cancelling returns the same true as a failed read, so the caller only learns that colors did
    // not change.
    if (path.isEmpty())
        return true;
    const ColorPaletteRead result = readColorPaletteDocument(path, colors);
    if (result == ColorPaletteRead::Damaged && report)
        showErrorMessageArg(ReadFailedMessage, path);
    return result != ColorPaletteRead::Ok;
}

bool saveColorPaletteFile(const QVector<QColor> &colors)
{
    AppFolders &folders = *appFolders();
    QString selected;
    // A bare name gets the palette suffix, so that the Open dialog's
    // filter finds the file again.
    const QString path = chooseSaveFileName(nullptr, appText(SaveTitleText),
                                            QDir(folders.currentFolder).filePath(appText(UntitledText)),
                                            fileDialogFilter(DialogFilterKind::Palette), selected,
                                            [](const QString &) { return appFileTypeExtension(PaletteFileKind); });
    if (path.isEmpty())
        return true;
    // The current folder follows the choice before the write, so it changes even when the write
    // fails.
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != folders.currentFolder)
        folders.setCurrentFolder(folder);
    QString reason;
    if (!writeColorPaletteDocument(path, colors, &reason)) {
        showSaveFailedMessage(path, reason);
        return true;
    }
    return false;
}
