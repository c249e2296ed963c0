#pragma once

#include "objects/ZPTable.h"

#include <QImage>
#include <QPicture>
#include <QString>

class QMimeData;

// What the clipboard window shows of the data on the clipboard. The first
// rule that applies decides:
//  1. the program's picture record: the picture;
//  2. an image;
//  3. data-window cells: "C Columns x R Rows" (MiscStrings 13);
//  4. table cells: the table;
//  5. table styles: "Table Style" (MiscStrings 12);
//  6. a text marked as a table: the table made of it with the defaults of
//     new tables;
//  7. a text: itself, its line ends made line feeds and its tabs blanks
//     (of a very long text its first 100,000 characters and an ellipsis);
//  8. anything else: the "Empty Clipboard!" note (MiscStrings 11).
// Data comes from any program: a rule whose data does not read whole, or
// reads as nothing, gives the note and no later rule is tried. Nothing is
// reported to the user.
struct ClipboardContents
{
    enum class Kind { Text, Picture, Image, Table };

    Kind kind = Kind::Text;
    QString text;        // Kind::Text: what the text edit shows
    QPicture picture;    // Kind::Picture
    QImage image;        // Kind::Image
    ZPTable table;       // Kind::Table, laid out at 72 dots per inch, scale 1

    // The contents of clipboard data; the note for none.
    static ClipboardContents of(const QMimeData *data);
    static ClipboardContents note();
    static ClipboardContents ofText(const QString &text);

    bool isNote() const;
};
