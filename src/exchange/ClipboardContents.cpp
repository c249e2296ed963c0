/*
 * Turns clipboard data into the one thing the clipboard window can show: a text, a picture, an
 * image or a laid-out table. ClipboardContents::of tests the formats in a fixed order and returns
 * from the first branch that matches, so a failed read ends in the note rather than in a later
 * format. Both table branches finish in tableOrNote, which lays the table out before handing it
 * on, and the text results go through ofText.
 */
#include "exchange/ClipboardContents.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/PictureConversion.h"
#include "core/TextHelpers.h"
#include "core/TextSyntaxChars.h"
#include "datawindow/DataClipboardBlock.h"
#include "objects/AppTableLabelOptions.h"
#include "objects/TableClipboard.h"
#include "objects/TableText.h"

#include <QMimeData>
#include <QStringList>

namespace {

// MiscStrings texts of the window.
constexpr int EmptyClipboardText = 11;
constexpr int TableStyleText = 12;
constexpr int BlockSizeText = 13;

// A text longer than this is shown cut here, an ellipsis after it: a text
// edit lays out a million copied rows for seconds, on every change.
constexpr int ShownTextLength = 100000;
const QChar Ellipsis(0x2026);

// ClipboardDisplay draws the table with constants of its own that hold the same values; change
// both pairs together, or the drawing no longer matches the layout made here.
constexpr double TableResolution = 72;
constexpr double TableTextScale = 1.0;

ClipboardContents tableOrNote(ZPTable table)
{
    if (table.isEmpty())
        return ClipboardContents::note();
    ClipboardContents c;
    c.kind = ClipboardContents::Kind::Table;
    c.table = std::move(table);
    c.table.computeLayout(appTableLabelOptions(), TableResolution, TableTextScale, nullptr);
    return c;
}

} // namespace

ClipboardContents ClipboardContents::note()
{
    return ofText(appText(EmptyClipboardText));
}

ClipboardContents ClipboardContents::ofText(const QString &text)
{
    ClipboardContents c;
    c.kind = Kind::Text;
    c.text = text;
    return c;
}

bool ClipboardContents::isNote() const
{
    // The note has no kind of its own and is recognised by its wording, so this follows the text
    // that appText gives at the time of the call.
    return kind == Kind::Text && text == appText(EmptyClipboardText);
}

ClipboardContents ClipboardContents::of(const QMimeData *data)
{
    if (!data)
        return note();
    const StreamFormatInfo &f = appSettings().streamFormats;
    const QStringList formats = data->formats();

    if (formats.contains(f.pictureMime)) {
        ClipboardContents c;
        c.picture = pictureFromClipboardBytes(data->data(f.pictureMime));
        if (c.picture.isNull())
            return note();
        c.kind = Kind::Picture;
        return c;
    }
    if (data->hasImage()) {
        ClipboardContents c;
        c.image = imageFromMimeData(*data);
        if (c.image.isNull())
            return note();
        c.kind = Kind::Image;
        return c;
    }
    if (formats.contains(f.dataWindowMime)) {
        int rows = 0;
        int columns = 0;
        // A true result means the size could not be read, the reverse of the table style call
        // below.
        if (clipboardBlockSize(data->data(f.dataWindowMime), rows, columns))
            return note();
        // Columns fill the first place marker and rows the second: 3 columns and 10 rows give "3
        // Columns x 10 Rows".
        return ofText(appText(BlockSizeText).arg(columns).arg(rows));
    }
    if (formats.contains(f.tableCellsMime))
        return tableOrNote(tableFromClipboardBytes(data->data(f.tableCellsMime), TableDamageReport::Quiet));
    if (formats.contains(f.tableStylesMime)) {
        ZPTable block;
        if (!tableStylesFromClipboardBytes(data->data(f.tableStylesMime), block, TableDamageReport::Quiet))
            return note();
        return ofText(appText(TableStyleText));
    }
    // The mark alone is not enough, since the table is built from the plain text that comes with
    // it.
    if (formats.contains(f.textTableMime) && data->hasText()) {
        QString text = data->text();
        normalizeLineEnds(text);
        return tableOrNote(makeTableFromTextWithDefaults(text, false));
    }
    if (data->hasText()) {
        QString text = data->text();
        if (text.isEmpty())
            return note();
        const TextSyntaxChars *chars = textSyntaxChars();
        // Remembered before the text is shortened, because its length no longer tells afterwards.
        // A text of 100,001 characters becomes 100,000 and the ellipsis; one of exactly 100,000
        // stays whole.
        const bool cut = text.size() > ShownTextLength;
        if (cut) {
            text.truncate(ShownTextLength);
            // Not half of a CR LF pair.
            if (text.endsWith(chars->carriageReturn))
                text.chop(1);
        }
        // Done after the cut, so that the replacements run over the shown part only.
        normalizeLineEnds(text);
        text.replace(chars->tab, chars->space);
        if (cut)
            text.append(Ellipsis);
        return ofText(text);
    }
    return note();
}
