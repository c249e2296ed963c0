/*
 * Builds the table of a macro's results, measures the box that shows it and makes the clipboard
 * data. Everything starts from columns: copyText joins its cells at a fixed number of digits, and
 * macroResultsMimeData parses that same text back into a table for the cells and the picture, so
 * the copied forms agree with each other.
 */
#include "calc/MacroResults.h"

#include "core/AppRecord.h"
#include "core/ColorPalette.h"
#include "core/PictureConversion.h"
#include "data/NumberFormatting.h"
#include "objects/AppTableLabelOptions.h"
#include "objects/TableClipboard.h"
#include "objects/TablePicture.h"
#include "objects/TableText.h"
#include "objects/ZPTable.h"
#include "objects/ZPTableDefaults.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>

#include <algorithm>

namespace {

constexpr int GeneralNotation = 2;
// Room around a cell's text (padding and border), and around the table.
constexpr int CellMargin = 14;
constexpr int BoxWidthMargin = 80;
constexpr int BoxHeightMargin = 125;

// The copied table's looks over the application's defaults for new tables:
// the title bold and centred over a double rule, no rule right of it or
// of the labels, the values left-aligned. Codes of ZPTableCellStyle.
constexpr qint32 BoldText = 1;
constexpr qint32 LeftAligned = 1, Centred = 3;
constexpr qint32 NoRule = 1, DoubleRule = 8;
// Pictures on the clipboard are drawn at 72 dots per inch.
constexpr double PictureDpi = 72;

ZPTableDefaults copyDefaults()
{
    // A copy is changed here, so the looks of the copied table do not leak into the application's
    // defaults.
    ZPTableDefaults d = AppRecord<ZPTableDefaults>::get();
    d.corner.styleBits = BoldText;
    d.corner.alignment = Centred;
    d.corner.horizontalLineStyle = DoubleRule;
    d.corner.verticalLineStyle = NoRule;
    d.leftColumn.verticalLineStyle = NoRule;
    d.body.alignment = LeftAligned;
    return d;
}

// The table-cells bytes and the picture of a full copy; false when the
// text gives no table.
bool tableCellsAndPicture(const QString &text, QByteArray &cells, QImage &picture)
{
    const ZPTable table = makeTableFromText(text, copyDefaults(), false);
    if (table.isEmpty())
        return false;
    cells = tableToClipboardBytes(table);
    picture = pictureToImage(renderTableToPicture(table, appColorPalette(), appTableLabelOptions()), PictureDpi,
                             WhiteBackground);
    return true;
}

} // namespace

bool MacroResults::hasLabels() const
{
    // Only labels beside a value count; a label past the last value does not bring up the label
    // column. value() gives an empty string where the list is shorter.
    for (int i = 0; i < values.size(); ++i) {
        if (!labels.value(i).isEmpty())
            return true;
    }
    return false;
}

// The heading cell keeps both columns at one more row than there are values. With values 1 and 2
// and the single label "a", the names are title, "a", empty and the numbers are empty, 1, 2.
CellTable MacroResults::columns(int digits, bool dataOnly) const
{
    QVector<QString> numbers;
    numbers.reserve(values.size() + 1);
    for (double v : values)
        numbers.append(formatNumber(v, digits, GeneralNotation, false));
    if (dataOnly)
        return {numbers};
    const bool labelled = hasLabels();
    numbers.prepend(labelled ? QString() : title);
    if (!labelled)
        return {numbers};
    QVector<QString> names;
    names.reserve(values.size() + 1);
    names.append(title);
    for (int i = 0; i < values.size(); ++i)
        names.append(labels.value(i));
    return {names, numbers};
}

QString MacroResults::copyText(bool dataOnly) const
{
    return joinTableText(columns(CopiedDigits, dataOnly), false);
}

QSize MacroResults::boxSize(const CellTable &table, const QFont &font) const
{
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    const QFontMetrics plain(font);
    const QFontMetrics boldMetrics(bold);
    const int rows = table.isEmpty() ? 0 : table.first().size();
    // The title is measured on its own in bold and sets the least width. As it also stands in the
    // table it is measured again there in the plain font, which the maximum below absorbs.
    int width = boldMetrics.horizontalAdvance(title) + CellMargin;
    for (int r = 0; r < rows; ++r) {
        int rowWidth = 0;
        for (const QVector<QString> &column : table) {
            const QString text = column.value(r);
            // Empty cells add no margin either, so a row without a label asks only for the width
            // of its number.
            if (!text.isEmpty())
                rowWidth += plain.horizontalAdvance(text) + CellMargin;
        }
        width = std::max(width, rowWidth);
    }
    const int height = (plain.height() + CellMargin) * (int(values.size()) + 2) + BoxHeightMargin;
    return {width + BoxWidthMargin, height};
}

// The returned object has no parent, so the caller takes it over. With dataOnly it carries text
// alone.
QMimeData *macroResultsMimeData(const MacroResults &results, bool dataOnly, const QString &tableCellsMime)
{
    QString text = results.copyText(dataOnly);
    if (text.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    QByteArray cells;
    QImage picture;
    // The table is made from the text while its rows still end in LF; the conversion for the
    // clipboard comes afterwards.
    if (!dataOnly && tableCellsAndPicture(text, cells, picture)) {
        if (!cells.isEmpty())
            data->setData(tableCellsMime, cells);
        if (!picture.isNull())
            data->setImageData(picture);
    }
    // Trailing line ends go before the conversion: chopping LF from a CR LF end would leave a lone
    // CR behind.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    data->setText(text);
    return data;
}
