#pragma once

#include "core/ZPStyleRun.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class LabelInfo;
class LineOptions;
class QDataStream;
class QFontMetricsF;
class QPainter;

// The program's rich text: one text with style runs of font and colour and
// a small escape markup, measured and drawn at any scale and in steps of 90
// degrees.
//
// Markup: a newline or backslash r breaks the line; backslash u raises the
// baseline into a superscript and backslash d lowers it into a subscript
// (each replaces the other), both in the script size; backslash f switches
// to the second family; backslash n goes back to normal; backslash
// backslash is a backslash; a backslash with any other character is
// dropped. The states last until backslash n or the end of the line,
// across run boundaries. Trailing line breaks make no lines.
class ZPLabel
{
public:
    // Empty text, no runs, scale 1, script factors 0.44, 0.44 and 0.77, the
    // second family of the application's alternate font.
    ZPLabel();
    // The text with the one run, which then starts at 0.
    ZPLabel(const QString &text, ZPStyleRun run);
    // Copies every field but the measuring font.
    ZPLabel(const ZPLabel &other);
    ZPLabel &operator=(const ZPLabel &other);
    virtual ~ZPLabel();

    // The tagged record: tag, version 1, the text, the scale at double
    // precision, the run count and the run records. Script factors and the
    // second family are not stored.
    virtual QDataStream &write(QDataStream &out) const;
    // A wrong tag or version (the label's or a run's) throws, and so does a
    // run count or run start that does not fit the text read
    // (ZPException(8, 16)); the label is then left as it was, and so it is
    // when the stream runs out. The script factors are kept.
    virtual QDataStream &read(QDataStream &in);

    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // Replaces the text, keeps the runs.
    void setText(const QString &text);
    // Keeps only the first run (a default one when there is none).
    void setPlainText(const QString &text);
    // Adds a default run when there is none.
    void appendText(const QString &text);
    void appendRun(const ZPStyleRun &run);
    // The run starts at the current end of the text and s follows; on an
    // empty label s and the run, from 0, replace everything.
    void appendStyledText(const QString &s, ZPStyleRun run);
    void ensureDefaultRun();
    // Empty text and no runs.
    void clear();
    // Empty text and only the first run (a default one when there is none).
    void resetText();
    // Keeps the first max(1, n + 1) runs.
    void truncateRuns(int n);

    int runCount() const { return m_runs.size(); }
    const QVector<ZPStyleRun> &runs() const { return m_runs; }
    // The run at i clamped into the runs; a label without runs is given a
    // default one first (the const form answers a default run).
    ZPStyleRun &styleRunAt(int i);
    const ZPStyleRun &styleRunAt(int i) const;
    // Copies run i (clamped) into out and answers its characters.
    QString runText(int i, ZPStyleRun &out) const;
    // The distinct families of the runs, in run order.
    QStringList fontFamilies() const;

    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }
    void resetScale() { m_scale = 1.0; }
    double superscriptOffset() const { return m_superscriptOffset; }
    double subscriptOffset() const { return m_subscriptOffset; }
    double scriptSize() const { return m_scriptSize; }
    const QString &secondFamily() const { return m_secondFamily; }
    void setSuperscriptOffset(double factor) { m_superscriptOffset = factor; }
    void setSubscriptOffset(double factor) { m_subscriptOffset = factor; }
    void setScriptSize(double factor) { m_scriptSize = factor; }
    void setScriptOptions(double superscript, double subscript, double size,
                          const QString &family);

    // -90, -180 and -270 degrees for the codes 1, 2 and 3; 0 otherwise.
    static int rotationAngle(int code);

    // Draws the label with its first line's baseline through the anchor:
    // alignment 0 left, 1 right, 2 centred on the anchor; rotation code 0-3.
    // Every run's point size is multiplied by the scale while drawing; the
    // label's scale is 1 afterwards. The painter's state is kept.
    void draw(QPainter &painter, const QVector<QColor> &palette, const QPointF &anchor,
              int alignment, int rotation, double scale);
    // The width of the widest line in device units, and the metrics into
    // info when given. With a painter the metrics are those of its device
    // (its font is kept); without one those of the fonts alone.
    int measure(QPainter *painter, LabelInfo *info) const;
    int width(LabelInfo *info) const { return measure(nullptr, info); }
    // (extra width + widest line, rounded height + extra height).
    QSize boundingSize(QPainter *painter, int extraWidth, int extraHeight) const;
    // Measures into info and answers boundsAt() of the width.
    QRectF bounds(QPainter *painter, const QPointF &anchor, LabelInfo &info, int alignment) const;
    // The text's rectangle about the anchor with a margin of the larger of
    // the scale and 1; info's descent grows by that margin.
    QRectF boundsAt(const QPointF &anchor, LabelInfo &info, double width, int alignment) const;

private:
    struct LineSpan
    {
        int start = 0;
        int length = 0;
    };
    struct Piece
    {
        int run = 0;
        int from = 0;
        int to = 0;
    };
    struct LineMetrics
    {
        double width = 0;
        double ascent = 0;
        double descent = 0;
        double leading = 0;
    };
    class FontTarget;

    QVector<LineSpan> lineStarts() const;
    QVector<Piece> piecesOf(const LineSpan &line) const;
    const ZPStyleRun &layoutRun(int i) const;
    QFont scaledFont(const QFont &font) const;
    QFont scriptFont(const QFont &font) const;
    QFont secondFamilyFont(const QFont &font) const;
    LineMetrics measureLine(const LineSpan &line, FontTarget &target) const;
    LineMetrics measurePiece(const Piece &piece, const QFont &base, LineOptions &options,
                             FontTarget &target) const;
    void drawLine(QPainter &painter, const QVector<QColor> &palette, const LineSpan &line,
                  const QPointF &start, FontTarget &target) const;
    template <typename Emit>
    void walkPiece(const Piece &piece, const QFont &base, LineOptions &options, double superShift,
                   double subShift, FontTarget &target, Emit take) const;
    void drawPiece(QPainter &painter, const Piece &piece, const QFont &base, LineOptions &options,
                   QPointF &pen, FontTarget &target) const;

    QString m_text;
    QVector<ZPStyleRun> m_runs;
    double m_scale = 1.0;
    // The current font while measuring without a painter.
    mutable QFont m_scratchFont;
    double m_superscriptOffset = 0.44;
    double m_subscriptOffset = 0.44;
    double m_scriptSize = 0.77;
    QString m_secondFamily;
};
