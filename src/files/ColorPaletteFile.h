#pragma once

#include <QColor>
#include <QString>
#include <QVector>

// The colour-table document ("yct"): the common 512-byte header of the
// colour palette kind (file version 1), an int32 count and that many
// colours in QDataStream's QColor form. Only whole palettes of
// ColorPaletteSize colours are taken; only the palette editor reads and
// writes these files.

enum class ColorPaletteRead {
    Ok,
    // Another kind of file, or one that cannot be opened: nothing is said.
    NotPalette,
    // A palette document of another version, count or a cut stream.
    Damaged
};

// Reads the document at path; colors becomes the palette only when the
// answer is Ok. The count is checked before any colour is read, so a
// hostile count allocates nothing.
ColorPaletteRead readColorPaletteDocument(const QString &path, QVector<QColor> &colors);
// Writes the document in place of any file at path (the old file stays
// when the write fails); true on success.
[[nodiscard]] bool writeColorPaletteDocument(const QString &path, const QVector<QColor> &colors,
                                             QString *reason = nullptr);

// Asks for a palette file with the Open dialog and reads it; true on
// failure, colors untouched. A damaged palette shows ErrorStrings 18 with
// the path when report is set; a cancelled dialog, a file that does not
// open or a file of another kind fail silently.
bool readColorPaletteFile(QVector<QColor> &colors, bool report);
// Asks for a file name with the Save dialog (proposing "Untitled" in the
// current folder, which follows the chosen folder) and writes colors;
// true on failure. A failed write shows ErrorStrings 19 with the file
// name; a cancelled dialog does nothing.
bool saveColorPaletteFile(const QVector<QColor> &colors);
