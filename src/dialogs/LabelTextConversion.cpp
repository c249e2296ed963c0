/*
 * Carries a label's styled text into a text document and back. Loading turns each run into a
 * character format that holds the drawn colour and, in a custom property, the palette index it
 * came from; writing back rebuilds the runs from the document's fragments and takes the index from
 * that property while it still fits the colour. In between, the formats at a cursor are folded
 * into the style state that the controls show.
 */
#include "dialogs/LabelTextConversion.h"

#include "core/ColorPalette.h"
#include "core/PaletteHelpers.h"
#include "core/ZPLabel.h"
#include "core/ZPStyleRun.h"
#include "dialogs/LabelStyleState.h"

#include <QFontInfo>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

namespace {

// The palette index a character was loaded or coloured with.
constexpr int PaletteIndexProperty = QTextFormat::UserProperty + 1;
// The lowest index storedColorIndex lets through; shownColorIndex starts at 0, so the controls get
// a match by colour instead.
constexpr int PainterPenIndex = -1;
// A size the font only knows in pixels (pasted text) is measured; this is
// what is left when even that fails.
constexpr int FallbackPointSize = 12;

} // namespace

LabelTextConversion::LabelTextConversion(const QVector<QColor> &palette) : m_palette(palette) {}

QFont LabelTextConversion::runFont(const QFont &source)
{
    int size = source.pointSize();
    if (size <= 0)
        size = QFontInfo(source).pointSize();
    if (size <= 0)
        size = FallbackPointSize;
    // Starting from a fresh font lets only the properties set below reach the label; letter
    // spacing or stretch in pasted text is dropped, and every weight becomes normal or bold.
    QFont font;
    font.setFamily(source.family());
    font.setPointSize(size);
    font.setWeight(source.weight() >= 58 ? QFont::Bold : QFont::Normal);
    font.setItalic(source.style() != QFont::StyleNormal);
    font.setUnderline(source.underline());
    font.setOverline(source.overline());
    font.setStrikeOut(source.strikeOut());
    return font;
}

QTextCharFormat LabelTextConversion::runFormat(const ZPStyleRun &run) const
{
    QTextCharFormat format;
    format.setFont(run.font);
    format.setForeground(QBrush(paletteColor(m_palette, run.color, BlackColorIndex)));
    // The run's index is kept as it is, not clamped as in colorFormat, so that a run loaded with
    // -1 can be written back with -1.
    format.setProperty(PaletteIndexProperty, int(run.color));
    return format;
}

QTextCharFormat LabelTextConversion::colorFormat(int index) const
{
    // The entry drawn is the one kept: a negative index is black's basic
    // entry, one past the palette its last.
    const int drawn = index < 0 ? BlackColorIndex : std::min(index, ColorPaletteSize - 1);
    QTextCharFormat format;
    format.setForeground(QBrush(paletteColor(m_palette, drawn, BlackColorIndex)));
    format.setProperty(PaletteIndexProperty, drawn);
    return format;
}

int LabelTextConversion::keptIndex(const QTextCharFormat &format, int lowest) const
{
    const QColor color = format.foreground().color();
    if (format.hasProperty(PaletteIndexProperty)) {
        const int index = format.intProperty(PaletteIndexProperty);
        // The property counts only while the foreground is still that entry's colour; a format
        // recoloured without it is looked up by colour. Were entries 2 and 5 the same colour, text
        // loaded with 5 would stay 5, which a search by colour alone could not ensure.
        if (index >= lowest && index < ColorPaletteSize
            && paletteColor(m_palette, index, BlackColorIndex) == color)
            return index;
    }
    return findPaletteIndex(m_palette, color, BlackColorIndex);
}

int LabelTextConversion::shownColorIndex(const QTextCharFormat &format) const
{
    return keptIndex(format, 0);
}

int LabelTextConversion::storedColorIndex(const QTextCharFormat &format) const
{
    return keptIndex(format, PainterPenIndex);
}

int LabelTextConversion::load(const ZPLabel &label, QTextCursor &cursor, LabelStyleState &state) const
{
    // The default run is added to a copy, which leaves the caller's label untouched and makes the
    // first() calls below valid for a label without runs.
    ZPLabel source(label);
    source.ensureDefaultRun();

    const QTextCharFormat first = runFormat(source.runs().first());
    cursor.document()->setDefaultFont(source.runs().first().font);
    // With no text inserted, these formats are what gives the first typed character the first
    // run's style.
    cursor.setBlockCharFormat(first);
    cursor.setCharFormat(first);

    int length = 0;
    for (int i = 0; i < source.runCount(); ++i) {
        ZPStyleRun run;
        const QString text = source.runText(i, run);
        const QTextCharFormat format = runFormat(run);
        cursor.setCharFormat(format);
        cursor.insertText(text);
        length += text.size();
        // Only the first run resets the state; later ones can just clear its flags.
        state.saveCurrentFormat(run.font, shownColorIndex(format), i == 0);
    }
    return length;
}

void LabelTextConversion::inspect(QTextCursor &cursor, LabelStyleState &state) const
{
    if (!cursor.hasSelection()) {
        const QTextCharFormat format = cursor.charFormat();
        state.saveCurrentFormat(format.font(), shownColorIndex(format), true);
        return;
    }
    // Both ends are read before the loop because setPosition drops the selection.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (int i = start; i < end; ++i) {
        // Within a paragraph charFormat describes the character before the cursor, so character i
        // is read from i + 1: a selection from 2 to 5 is read at 3, 4 and 5.
        cursor.setPosition(i + 1);
        const QTextCharFormat format = cursor.charFormat();
        state.saveCurrentFormat(format.font(), shownColorIndex(format), i == start);
    }
}

void LabelTextConversion::writeBack(const QTextDocument &document, ZPLabel &label) const
{
    // Copied before clear() removes the runs, for use at the end if the document yields none.
    const ZPStyleRun oldFirst = label.runCount() > 0 ? label.runs().first() : ZPStyleRun();
    label.clear();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // A picture pasted from elsewhere has no place in a label.
            if (!fragment.isValid() || format.isImageFormat())
                continue;
            QString text = fragment.text();
            // A pasted line break inside a paragraph is a line break of
            // the label too.
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            label.appendStyledText(text, ZPStyleRun(runFont(format.font()), storedColorIndex(format), 0));
        }
        // The break goes between paragraphs only: "a" and "b" give "a\nb" with no break at the
        // end.
        if (block.next().isValid())
            label.appendText(QStringLiteral("\n"));
    }
    // A document emptied of text passes on the former first run with an empty string, so its font
    // and colour are not lost.
    if (label.runCount() == 0)
        label.appendStyledText(QString(), oldFirst);
}
