#pragma once

#include <QColor>
#include <QFont>
#include <QVector>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;
class ZPLabel;
class ZPStyleRun;
struct LabelStyleState;

// Turns a label's styled text into the label editor's document and back,
// and reads the style of the document's characters into the editor's
// style state. Colours are indices into the palette given, the plot's.
//
// Each character keeps the palette index it was loaded or coloured with
// beside its colour, so that a colour the palette holds twice (black at 7
// and 71) comes back with the index it had; a character whose colour no
// longer matches its index, or that came from elsewhere, is given the
// palette's index of its colour.
class LabelTextConversion
{
public:
    explicit LabelTextConversion(const QVector<QColor> &palette);

    // The font a style run can carry: family, point size, weight 75 from a
    // weight of 58 up and 50 below, italic for any slanted style,
    // underline, overline and strike-out; nothing else.
    static QFont runFont(const QFont &source);

    // The run's font with its palette colour as solid foreground.
    QTextCharFormat runFormat(const ZPStyleRun &run) const;
    // The change that colours characters with the palette entry of index:
    // a negative index gives entry 7, one above 71 entry 71.
    QTextCharFormat colorFormat(int index) const;
    // The index shown for a character's colour (0-71; 7 for a colour the
    // palette lacks) and the one written back (which also keeps -1, the
    // painter's own pen, for a character loaded with it).
    int shownColorIndex(const QTextCharFormat &format) const;
    int storedColorIndex(const QTextCharFormat &format) const;

    // Inserts the label's runs at the cursor, each with its format,
    // newlines as paragraph breaks, and takes the runs into the state run
    // by run (reset on the first). The document's default font and the
    // cursor's format become run 0's first. A label without runs loads as
    // if it held the application's default run. Answers the length of the
    // text inserted; the cursor ends after it.
    int load(const ZPLabel &label, QTextCursor &cursor, LabelStyleState &state) const;

    // Inspects the cursor's selection character by character, or without
    // one the format at the cursor, into the state. The cursor is moved:
    // pass a copy of the editor's.
    void inspect(QTextCursor &cursor, LabelStyleState &state) const;

    // Rewrites the label's text and runs from the document: one run per
    // fragment with its run font and colour, a newline after every
    // paragraph but the last (added to the run before it). An empty
    // document keeps the label's old first run. The label's scale, script
    // factors and second family stay.
    void writeBack(const QTextDocument &document, ZPLabel &label) const;

private:
    int keptIndex(const QTextCharFormat &format, int lowest) const;

    QVector<QColor> m_palette;
};
