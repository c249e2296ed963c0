/*
 * Shortens label markup by separating the state the text asks for from the state already written.
 * Escapes only change the wanted state; a visible character, a line break or the end of the text
 * makes the writer emit the difference. Escapes that cancel out in between therefore leave no
 * trace. Both states return to normal at each line break.
 */
#include "plot/LabelEscapes.h"

namespace {

enum class Position { Normal, Up, Down };

struct EscapeWriter
{
    QString out;
    // The wanted pair follows the input, while the written pair is what a reader of out would have
    // in force at its end.
    Position wantedPosition = Position::Normal;
    Position writtenPosition = Position::Normal;
    bool wantedAlternate = false;
    bool writtenAlternate = false;

    void writePosition(Position p)
    {
        out += p == Position::Up     ? QLatin1String("\\u")
               : p == Position::Down ? QLatin1String("\\d")
                                     : QLatin1String("\\n");
    }

    // Puts the wanted states into the output where they differ from those
    // written last.
    void flush()
    {
        // Tested first because the backslash n it needs also undoes the position, which then has
        // to be written again. Alternate text, then backslash n, backslash u and a letter, gives
        // backslash n and backslash u before that letter.
        if (writtenAlternate && !wantedAlternate) {
            // Only backslash n leaves the alternate font, and it also
            // resets the position.
            out += QLatin1String("\\n");
            writtenAlternate = false;
            writtenPosition = Position::Normal;
            if (wantedPosition != Position::Normal) {
                writePosition(wantedPosition);
                writtenPosition = wantedPosition;
            }
            return;
        }
        if (wantedPosition != writtenPosition) {
            writePosition(wantedPosition);
            writtenPosition = wantedPosition;
            // Backslash n also switches the alternate font off, so it is written again if still
            // wanted. Raised alternate text followed by normal alternate text needs backslash n,
            // then backslash f.
            if (wantedPosition == Position::Normal) {
                writtenAlternate = false;
                if (wantedAlternate) {
                    out += QLatin1String("\\f");
                    writtenAlternate = true;
                }
            }
        }
        if (wantedAlternate && !writtenAlternate) {
            out += QLatin1String("\\f");
            writtenAlternate = true;
        }
    }

    void lineBreak(const QString &breakText)
    {
        // Escapes still pending are written on the line they stand on, before the break resets
        // both pairs.
        flush();
        out += breakText;
        wantedPosition = writtenPosition = Position::Normal;
        wantedAlternate = writtenAlternate = false;
    }
};

} // namespace

QString normaliseLabelEscapes(const QString &text)
{
    EscapeWriter w;
    w.out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            w.lineBreak(QStringLiteral("\n"));
            continue;
        }
        if (c != QLatin1Char('\\')) {
            w.flush();
            w.out += c;
            continue;
        }
        // A backslash that ends the text is dropped; one before a newline
        // is dropped and the newline still breaks the line, as in drawing.
        if (i + 1 >= n || text.at(i + 1) == QLatin1Char('\n'))
            continue;
        // Steps onto the letter after the backslash, so the loop carries on behind the whole
        // escape.
        switch (text.at(++i).unicode()) {
        case 'u': w.wantedPosition = Position::Up; break;
        case 'd': w.wantedPosition = Position::Down; break;
        case 'f': w.wantedAlternate = true; break;
        case 'n':
            w.wantedPosition = Position::Normal;
            w.wantedAlternate = false;
            break;
        case 'r': w.lineBreak(QStringLiteral("\\r")); break;
        case '\\':
            // An escaped backslash is a visible character, so it needs the pending states first,
            // and it stays doubled to be read as one again.
            w.flush();
            w.out += QLatin1String("\\\\");
            break;
        default: break;   // unknown escapes show nothing
        }
    }
    // States left open at the end are kept: a letter followed by backslash u comes out unchanged,
    // while one followed by backslash u and backslash n loses both escapes.
    w.flush();
    return w.out;
}
