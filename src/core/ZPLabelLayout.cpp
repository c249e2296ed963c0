// Measuring and drawing of ZPLabel: lines, run pieces and the escape markup.

#include "core/ZPLabel.h"

#include "core/AppServices.h"
#include "core/LabelInfo.h"
#include "core/LineOptions.h"
#include "core/PainterSaver.h"
#include "core/PaletteHelpers.h"
#include "core/SymbolFontMap.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QChar Backslash = QLatin1Char('\\');
const QChar Newline = QLatin1Char('\n');
// Widths and heights stay well inside an int, so sums of a few of them do
// too.
constexpr double kLargestExtent = 1 << 28;

// Text written for the Symbol font's 8-bit encoding is turned into Unicode
// where no font of that encoding exists; Windows has one.
#ifdef Q_OS_WIN
constexpr bool MapSymbolFont = false;
#else
constexpr bool MapSymbolFont = true;
#endif

// Maps one character to one character, so positions and lengths stay the same. The result must be
// used for both the drawing and the advance, or the pen would drift from what was drawn.
QString forFont(const QString &chars, const QFont &font)
{
    if (!MapSymbolFont || font.family() != QLatin1String("Symbol"))
        return chars;
    const QHash<QChar, QChar> &map = appSymbolFontMap();
    QString mapped = chars;
    for (QChar &c : mapped)
        c = symbolFontChar(map, c);
    return mapped;
}

// The visible characters of a piece and the escapes found in it. An
// escape takes its code from the next character even when that belongs to
// the next run; a backslash that ends the text is dropped.
struct Collected
{
    QString chars;
    bool markup = false;   // any of u, d, f, n
    bool up = false;
    bool down = false;
    bool alternate = false;
};

// Gathers the characters without noting where the font changes, so chars can be measured or drawn
// as one string only when no escape or carried state changes the font; otherwise walkPiece() does
// the work and just the flags count here.
Collected collectPiece(const QString &text, int from, int to)
{
    Collected c;
    for (int i = from; i < to; ++i) {
        const QChar ch = text.at(i);
        if (ch != Backslash) {
            c.chars += ch;
            continue;
        }
        if (i + 1 >= text.size())
            break;
        switch (text.at(++i).unicode()) {
        case '\\': c.chars += Backslash; break;
        case 'u': c.markup = c.up = true; break;
        case 'd': c.markup = c.down = true; break;
        case 'f': c.markup = c.alternate = true; break;
        case 'n': c.markup = true; break;
        default: break;
        }
    }
    return c;
}

// A QFont is sized in points or in pixels, and the unit not in use reports -1, so the size is
// scaled in the unit the font has. A factor of 0.77 turns 10 points into 7.7 and 12 pixels into 9.
// The lower bound of 1 is there because Qt refuses sizes of 0 and less.
QFont withPointSize(const QFont &font, double factor)
{
    QFont f(font);
    if (font.pointSizeF() > 0)
        f.setPointSizeF(std::max(1.0, font.pointSizeF() * factor));
    else if (font.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    return f;
}

} // namespace

// Where fonts go while laying out: the painter, or the label's measuring
// font when there is none; metrics follow the painter's device.
class ZPLabel::FontTarget
{
public:
    FontTarget(QPainter *painter, QFont &scratch) : m_painter(painter), m_scratch(scratch) {}

    void setFont(const QFont &font)
    {
        if (m_painter)
            m_painter->setFont(font);
        else
            m_scratch = font;
    }

    QFontMetricsF metrics(const QFont &font) const
    {
        // A painter that is not active has no device, and the metrics then come from the font
        // alone.
        if (m_painter && m_painter->device())
            return QFontMetricsF(font, m_painter->device());
        return QFontMetricsF(font);
    }

private:
    QPainter *m_painter;
    QFont &m_scratch;
};

QFont ZPLabel::scaledFont(const QFont &font) const
{
    return m_scale == 1.0 ? font : withPointSize(font, m_scale);
}

QFont ZPLabel::scriptFont(const QFont &font) const
{
    // The font passed in has been scaled already, so both factors apply: 10 points at scale 2 and
    // script size 0.77 make 15.4.
    return withPointSize(font, m_scriptSize);
}

QFont ZPLabel::secondFamilyFont(const QFont &font) const
{
    // Starts from the family name alone, so just what is copied below carries over: size, slant,
    // weight and underline. The size is taken as it is, which keeps a script font small when the
    // family changes.
    QFont f(m_secondFamily);
    if (font.pointSizeF() > 0)
        f.setPointSizeF(std::max(1.0, font.pointSizeF()));
    else if (font.pixelSize() > 0)
        f.setPixelSize(font.pixelSize());
    f.setStyle(font.style() == QFont::StyleNormal ? QFont::StyleNormal : QFont::StyleItalic);
    // Weights are reduced to normal or bold, with the same border as ZPStyleRun::isBold(): 57
    // becomes 50 and 58 becomes 75.
    f.setWeight(font.weight() >= 58 ? 75 : 50);
    f.setUnderline(font.underline());
    return f;
}

// Collects the breaks first, drops those at the end, then cuts the text between the rest, so there
// is at least one line, possibly empty. The text a, newline, newline, b, newline has breaks at 1,
// 2 and 4; the last is dropped and the lines are (0, 1), (2, 0) and (3, 1).
QVector<ZPLabel::LineSpan> ZPLabel::lineStarts() const
{
    struct Break
    {
        int pos;
        int length;
    };
    QVector<Break> breaks;
    const int n = m_text.size();
    for (int i = 0; i < n;) {
        const QChar c = m_text.at(i);
        if (c == Newline) {
            breaks.append({i, 1});
            ++i;
        } else if (c == Backslash) {
            if (i + 1 < n && m_text.at(i + 1) == QLatin1Char('r')) {
                breaks.append({i, 2});
                i += 2;
            } else if (i + 1 < n && m_text.at(i + 1) == Newline) {
                // The backslash stays in the line as its last character and is dropped later, when
                // its piece is collected or walked.
                ++i;   // the newline still breaks the line
            } else {
                // Skipping both characters keeps the second of two backslashes from opening an
                // escape: two backslashes and an r show a backslash and an r and break nothing.
                // After a backslash that ends the text i passes n, which the loop condition allows
                // for.
                i += 2;   // an escape pair, an escaped backslash included
            }
        } else {
            ++i;
        }
    }

    // Breaks that end the text make no lines.
    int end = n;
    int kept = breaks.size();
    // Works backwards, moving end to the front of each dropped break, so that a break directly
    // before it then ends the text too.
    while (kept > 0 && breaks.at(kept - 1).pos + breaks.at(kept - 1).length == end) {
        end = breaks.at(kept - 1).pos;
        --kept;
    }

    QVector<LineSpan> lines;
    lines.reserve(kept + 1);
    int start = 0;
    for (int b = 0; b < kept; ++b) {
        lines.append({start, breaks.at(b).pos - start});
        start = breaks.at(b).pos + breaks.at(b).length;
    }
    lines.append({start, end - start});
    return lines;
}

QVector<ZPLabel::Piece> ZPLabel::piecesOf(const LineSpan &line) const
{
    // The first run covers the text from 0 whatever its stored start; a
    // start outside the text is taken at its edge.
    const int n = m_text.size();
    // A label without runs is treated as having one, run 0, for which layoutRun() answers the
    // default run.
    const int count = std::max(1, m_runs.size());
    auto runStart = [&](int r) {
        return r == 0 || m_runs.isEmpty() ? 0 : std::clamp(int(m_runs.at(r).start), 0, n);
    };

    int first = 0;
    // Finds the last run that starts at or before the line, relying on ascending starts. With
    // starts 0, 3, 3 and 8 and a line at 3 this is run 2, the later of the two that share a start.
    for (int r = 1; r < count && runStart(r) <= line.start; ++r)
        first = r;

    QVector<Piece> pieces;
    const int end = line.start + line.length;
    for (int r = first; r < count; ++r) {
        const int rs = runStart(r);
        if (r > first && rs >= end)
            break;
        const int re = r + 1 < count ? runStart(r + 1) : n;
        // Cuts the run to the line. A line from 4 to 10 with runs at 0, 6 and 12 gives run 0 the
        // characters 4 to 6 and run 1 those from 6 to 10. An empty line gets no piece, which
        // measureLine() handles on its own.
        const int from = std::max(line.start, rs);
        const int to = std::min(end, re);
        if (to > from)
            pieces.append({r, from, to});
    }
    return pieces;
}

// Splits the piece into stretches of one font and one shift and hands each to take, in text order.
// Measuring and drawing share it so that they agree on fonts and advances. The state in options
// comes in from the line's previous piece and goes out to the next. Both shifts must differ from
// 0, since 0 means the normal baseline.
template <typename Emit>
void ZPLabel::walkPiece(const Piece &piece, const QFont &base, LineOptions &options,
                        double superShift, double subShift, FontTarget &target, Emit take) const
{
    const QFont alternate = secondFamilyFont(base);
    QFont current = base;
    // Rebuilds the state left by the previous piece on top of this run's own font: family first,
    // then script size.
    if (options.alternate != 0)
        current = alternate;
    if (options.shift != 0)
        current = scriptFont(current);
    target.setFont(current);

    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty()) {
            take(forFont(pending, current), current, options.shift);
            pending.clear();
        }
    };
    for (int i = piece.from; i < piece.to; ++i) {
        const QChar ch = m_text.at(i);
        if (ch != Backslash) {
            pending += ch;
            continue;
        }
        // The characters so far belong to the font and shift in force before the escape, so they
        // must go out before either changes.
        flush();
        if (i + 1 >= m_text.size())
            break;
        switch (m_text.at(++i).unicode()) {
        case '\\':
            pending += Backslash;
            break;
        case 'd':
            options.shift = subShift;
            // Made from the full-size font and not from current, so a subscript straight after a
            // superscript is not shrunk twice: 10 points give 7.7 both times, not 7.7 and then
            // 5.9.
            current = scriptFont(options.alternate != 0 ? alternate : base);
            target.setFont(current);
            break;
        case 'u':
            options.shift = superShift;
            current = scriptFont(options.alternate != 0 ? alternate : base);
            target.setFont(current);
            break;
        case 'f':
            if (options.alternate == 0) {
                options.alternate = 1;
                // Made from current, unlike the script fonts, so that a script size already in
                // force is kept.
                current = secondFamilyFont(current);
                target.setFont(current);
            }
            break;
        case 'n':
            if (options.alternate != 0 || options.shift != 0) {
                current = base;
                options.alternate = 0;
                options.shift = 0;
                target.setFont(current);
            }
            break;
        default:
            break;
        }
    }
    flush();
    // The state stays on for the line's next piece, which starts from its
    // own run's font.
    if (options.alternate != 0 || options.shift != 0)
        target.setFont(base);
}

// Heights come from the flags and from the state on entry, so a single raised character makes the
// whole piece taller. They have to be worked out before walkPiece() runs, because the walk changes
// options.
ZPLabel::LineMetrics ZPLabel::measurePiece(const Piece &piece, const QFont &base,
                                           LineOptions &options, FontTarget &target) const
{
    const Collected c = collectPiece(m_text, piece.from, piece.to);
    const QFontMetricsF fm = target.metrics(base);
    double a = fm.ascent();
    double d = fm.descent();
    const double l = fm.leading();

    if (options.alternate != 0 || c.alternate) {
        const QFontMetricsF am = target.metrics(secondFamilyFont(base));
        a = std::max(a, am.ascent());
        d = std::max(d, am.descent());
    }
    if (options.shift > 0 || c.up) {
        const QFontMetricsF sm = target.metrics(scriptFont(base));
        // How far the top of the raised script font passes the ascent. With ascent 10, descent 3,
        // leading 1, factor 0.44 and a script ascent of 8 it is 6.16 + 8 - 10 = 4.16, so the
        // ascent becomes 14.16.
        const double raise = (a + d + l) * m_superscriptOffset + sm.ascent() - a;
        if (raise > 0)
            a += raise;
    }
    if (options.shift < 0 || c.down) {
        const QFontMetricsF sm = target.metrics(scriptFont(base));
        // The same for the bottom of the lowered font: with those metrics, no superscript and a
        // script descent of 2, the drop is 6.16 + 2 - 3 = 5.16.
        const double drop = (a + d + l) * m_subscriptOffset + sm.descent() - d;
        if (drop > 0)
            d += drop;
        // A lowered font can still stick out at the top when its ascent is much larger than the
        // run's, as with a script size well above 1.
        const double lift = sm.ascent() - a - (a + d + l) * m_subscriptOffset;
        if (lift > 0)
            a += lift;
    }

    LineMetrics m;
    m.ascent = a;
    m.descent = d;
    m.leading = l;
    // A piece with no more than a backslash n also comes here: with no state on, there is nothing
    // to reset and the font stays the same throughout.
    if (options.shift == 0 && options.alternate == 0 && !c.up && !c.down && !c.alternate) {
        m.width = fm.horizontalAdvance(forFont(c.chars, base));
        return m;
    }

    // The same walk as drawing, adding advances instead of drawing;
    // measuring marks a superscript by +1 and a subscript by -1.
    walkPiece(piece, base, options, 1, -1, target,
              [&](const QString &chars, const QFont &font, double) {
                  m.width += target.metrics(font).horizontalAdvance(chars);
              });
    return m;
}

ZPLabel::LineMetrics ZPLabel::measureLine(const LineSpan &line, FontTarget &target) const
{
    // A fresh state for each line is what ends superscript, subscript and second family at the
    // line break; drawLine() does the same.
    LineOptions options;
    LineMetrics m;
    const QVector<Piece> pieces = piecesOf(line);
    // An empty line still needs a height, so it takes the metrics of the run in force at its
    // start, found by the same rule as in piecesOf().
    if (pieces.isEmpty()) {
        int run = 0;
        for (int r = 1; r < m_runs.size() && m_runs.at(r).start <= line.start; ++r)
            run = r;
        const QFont font = scaledFont(layoutRun(run).font);
        target.setFont(font);
        const QFontMetricsF fm = target.metrics(font);
        m.ascent = fm.ascent();
        m.descent = fm.descent();
        m.leading = fm.leading();
        return m;
    }
    bool firstPiece = true;
    for (const Piece &piece : pieces) {
        const QFont font = scaledFont(layoutRun(piece.run).font);
        target.setFont(font);
        const LineMetrics pm = measurePiece(piece, font, options, target);
        m.width += pm.width;
        // The first piece sets the values instead of being compared with the zeros of a new
        // LineMetrics, which would hide a negative leading.
        if (firstPiece) {
            m.ascent = pm.ascent;
            m.descent = pm.descent;
            m.leading = pm.leading;
            firstPiece = false;
        } else {
            m.ascent = std::max(m.ascent, pm.ascent);
            m.descent = std::max(m.descent, pm.descent);
            m.leading = std::max(m.leading, pm.leading);
        }
    }
    return m;
}

int ZPLabel::measure(QPainter *painter, LabelInfo *info) const
{
    const QFont savedFont = painter ? painter->font() : QFont();
    FontTarget target(painter, m_scratchFont);

    double widest = 0;
    LabelInfo measured;
    if (m_text.isEmpty()) {
        // An empty label has width 0 but keeps the height of one line.
        const LineMetrics m = measureLine(LineSpan(), target);
        measured = LabelInfo(m.ascent, m.descent, m.leading);
    } else {
        const QVector<LineSpan> lines = lineStarts();
        for (int k = 0; k < lines.size(); ++k) {
            const LineMetrics m = measureLine(lines.at(k), target);
            widest = std::max(widest, m.width);
            // The ascent is that of the first line, and the descent gathers all that lies below
            // the first baseline. Two lines of ascent 10, descent 3 and leading 1 give ascent 10
            // and descent 3 + 14 = 17.
            if (k == 0)
                measured = LabelInfo(m.ascent, m.descent, m.leading);
            else
                measured.descent += m.ascent + m.descent + m.leading;
        }
    }

    if (painter)
        painter->setFont(savedFont);
    if (info)
        *info = measured;
    // A huge text at a huge size must not wrap round to a negative width.
    return int(std::lround(std::min(widest, kLargestExtent)));
}

QSize ZPLabel::boundingSize(QPainter *painter, int extraWidth, int extraHeight) const
{
    LabelInfo info;
    const int w = measure(painter, &info);
    return QSize(extraWidth + w, int(std::lround(std::min(info.lineHeight() + extraHeight, kLargestExtent))));
}

QRectF ZPLabel::bounds(QPainter *painter, const QPointF &anchor, LabelInfo &info,
                       int alignment) const
{
    // Has to come first, since boundsAt() reads the ascent and descent that it puts into info.
    const int w = measure(painter, &info);
    return boundsAt(anchor, info, w, alignment);
}

QRectF ZPLabel::boundsAt(const QPointF &anchor, LabelInfo &info, double width,
                         int alignment) const
{
    const double m = std::max(m_scale, 1.0);
    // For the anchor (100, 50), margin 1, ascent 10, descent 3 and width 40 the rectangle is 41 by
    // 14 with its top at 40; its left edge is 99, or 59 for alignment 1 and 79 for alignment 2.
    // Rotation is not taken into account.
    QRectF r(anchor.x() - m, anchor.y() - info.ascent, width + m, m + info.descent + info.ascent);
    if (alignment == 1)
        r.moveLeft(anchor.x() - m - width);
    else if (alignment == 2)
        r.moveLeft(anchor.x() - m - width / 2);
    // Changes the caller's info, so a second call with the same info adds the margin again and
    // answers a taller rectangle.
    info.descent += m;
    return r;
}

// Moves pen on by the advance of what it drew, so the next piece of the line continues there. The
// y of pen stays on the baseline; shifts are added just for the drawing call.
void ZPLabel::drawPiece(QPainter &painter, const Piece &piece, const QFont &base,
                        LineOptions &options, QPointF &pen, FontTarget &target) const
{
    const Collected c = collectPiece(m_text, piece.from, piece.to);
    if (options.shift == 0 && options.alternate == 0 && !c.markup) {
        const QString chars = forFont(c.chars, base);
        painter.drawText(pen, chars);
        pen.rx() += target.metrics(base).horizontalAdvance(chars);
        return;
    }

    const double h = target.metrics(base).lineSpacing();
    // At least 1, so that a tiny font or a factor of 0 still gives walkPiece() a shift it can tell
    // from the normal baseline. The upward one is passed negated because y grows downwards.
    const double up = std::max(1.0, h * m_superscriptOffset);
    const double down = std::max(1.0, h * m_subscriptOffset);
    walkPiece(piece, base, options, -up, down, target,
              [&](const QString &chars, const QFont &font, double shift) {
                  painter.drawText(QPointF(pen.x(), pen.y() + shift), chars);
                  pen.rx() += target.metrics(font).horizontalAdvance(chars);
              });
}

void ZPLabel::drawLine(QPainter &painter, const QVector<QColor> &palette, const LineSpan &line,
                       const QPointF &start, FontTarget &target) const
{
    LineOptions options;
    QPointF pen = start;
    for (const Piece &piece : piecesOf(line)) {
        const ZPStyleRun &run = layoutRun(piece.run);
        // With -1 the pen is left alone, so the run takes the colour of the run before it, or the
        // painter's own when none has set one.
        if (run.color != -1)
            painter.setPen(paletteColor(palette, run.color, 7));
        const QFont font = scaledFont(run.font);
        target.setFont(font);
        drawPiece(painter, piece, font, options, pen, target);
    }
}

void ZPLabel::draw(QPainter &painter, const QVector<QColor> &palette, const QPointF &anchor,
                   int alignment, int rotation, double scale)
{
    if (m_text.isEmpty()) {
        m_scale = 1.0;
        return;
    }
    PainterSaver saver(&painter, true);
    // Set before any measuring, because scaledFont() reads m_scale; the widths used for alignment
    // would otherwise belong to another size.
    m_scale = scale;
    // Translating before rotating turns the label about the anchor; the other way round the
    // anchor's own offset would be turned.
    painter.translate(anchor);
    if (const int angle = rotationAngle(rotation))
        painter.rotate(angle);

    FontTarget target(&painter, m_scratchFont);
    const QVector<LineSpan> lines = lineStarts();
    double baseline = 0;
    LineMetrics previous;
    for (int k = 0; k < lines.size(); ++k) {
        // Measured on the painter's device, so that right and centred lines are placed by the same
        // metrics they are drawn with.
        const LineMetrics m = measureLine(lines.at(k), target);
        if (k > 0)
            baseline += previous.descent + previous.leading + m.ascent;
        // An empty line draws nothing but has moved the baseline on all the same.
        if (lines.at(k).length > 0) {
            double x = 0;
            if (alignment == 1)
                x = -m.width;
            else if (alignment == 2)
                x = -m.width / 2;
            drawLine(painter, palette, lines.at(k), QPointF(x, baseline), target);
        }
        previous = m;
    }
    m_scale = 1.0;
}
