/*
 * Shows plain text with an optional line-number margin and breaks lines longer than LongLine into
 * pieces, each but the last ending in a mark and an added line feed. setText and insertText add
 * these breaks through piecedText; text and the clipboard code take them out again through
 * joinedText. textPosition and shownPosition translate between the two ways of counting. All of
 * them depend on m_pieced: while it is false, text and positions pass through unchanged.
 */
#include "core/simple_editor.h"

#include "core/seLineNumberArea.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

const QColor MarginColor(220, 220, 220);

const QChar Mark(simple_editor::PieceMark);
const QChar LineFeed(QLatin1Char('\n'));
// Texts from this length on get the busy cursor while they are laid out.
constexpr int BusyTextLength = 1000000;
// A piece ends after a blank found this near its end, else anywhere.
constexpr int BlankSearch = simple_editor::PieceLength / 10;

bool hasLongLine(const QString &text)
{
    const int n = int(text.size());
    for (int start = 0; start < n;) {
        int end = int(text.indexOf(LineFeed, start));
        if (end < 0)
            end = n;
        if (end - start > simple_editor::LongLine)
            return true;
        start = end + 1;
    }
    return false;
}

// The cut after the piece that starts at pos, within a long line ending
// at end: after a near blank, never inside a surrogate pair.
int pieceCut(const QString &text, int pos)
{
    // The caller makes sure that more than PieceLength characters are left after pos, so the
    // indices stay inside the text. If PieceLength were 100 and pos 0, the indices 99 down to 90
    // would be tried, and a blank at 95 would give the cut 96, leaving the blank at the end of its
    // piece.
    const int cut = pos + simple_editor::PieceLength;
    for (int i = cut - 1; i >= cut - BlankSearch; --i) {
        if (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t'))
            return i + 1;
    }
    return text.at(cut - 1).isHighSurrogate() ? cut - 1 : cut;
}

// The wait cursor while a long text is laid out, when there is a screen.
class BusyCursor
{
public:
    // The decision is stored once in m_on, so that each override cursor set here is matched by
    // exactly one restore. Without a GUI application the cast gives null and nothing is set.
    explicit BusyCursor(int length) : m_on(length >= BusyTextLength && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
    {
        if (m_on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    const bool m_on;
};

// A block's length includes its separator, so the last character of its text lies at position +
// length - 2. A block at 10 holding two letters and a mark has length 4, and the mark is at 12.
bool endsInMark(const QTextDocument &document, const QTextBlock &block)
{
    return block.length() >= 2 && document.characterAt(block.position() + block.length() - 2) == Mark;
}

int decimalDigits(int n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

simple_editor::simple_editor(const QString &text, bool showLineNumbers, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_lineNumberArea(new seLineNumberArea(this))
    , m_lineNumbersVisible(showLineNumbers)
{
    m_lineNumberArea->setVisible(showLineNumbers);
    // The editor filters its own events, so eventFilter sees a Tab key before QPlainTextEdit acts
    // on it.
    installEventFilter(this);
    if (!text.isEmpty())
        setText(text);
}

QString simple_editor::piecedText(const QString &text)
{
    // Text that already contains the mark is shown as it is, since its own marks could not be told
    // from added ones when joining.
    if (!hasLongLine(text) || text.contains(Mark))
        return text;
    const int n = int(text.size());
    QString shown;
    // Room for the worst case: each cut adds two characters, and a piece is never shorter than
    // PieceLength - BlankSearch.
    shown.reserve(n + 2 * (n / (PieceLength - BlankSearch) + 1));
    // start may equal n when the text ends in a line feed; that round adds an empty last line and
    // leaves through the break.
    for (int start = 0; start <= n;) {
        int end = int(text.indexOf(LineFeed, start));
        if (end < 0)
            end = n;
        int pos = start;
        if (end - start > LongLine) {
            while (end - pos > PieceLength) {
                const int cut = pieceCut(text, pos);
                shown += QStringView(text).mid(pos, cut - pos);
                shown += Mark;
                shown += LineFeed;
                pos = cut;
            }
        }
        shown += QStringView(text).mid(pos, end - pos);
        if (end == n)
            break;
        shown += LineFeed;
        start = end + 1;
    }
    return shown;
}

QString simple_editor::joinedText(QString shown)
{
    if (!shown.contains(Mark))
        return shown;
    // The pairs have to go first: if the marks were removed before them, the added line feeds
    // would stay behind as real line ends.
    shown.remove(QString(Mark) + LineFeed);
    // A mark left alone once its line feed was deleted.
    shown.remove(Mark);
    return shown;
}

void simple_editor::setText(const QString &text)
{
    const BusyCursor busy(int(text.size()));
    const QString shown = piecedText(text);
    // Piecing only ever adds characters, so a different size means that breaks were added. The
    // flag is set before setPlainText because its signals may lead to a call of text.
    m_pieced = shown.size() != text.size();
    setPlainText(shown);
}

void simple_editor::insertText(QTextCursor &cursor, const QString &text)
{
    const BusyCursor busy(int(text.size()));
    const QString shown = piecedText(text);
    // Only ever switched on here: other parts of the document may still hold pieces even if this
    // text has none.
    if (shown.size() != text.size())
        m_pieced = true;
    cursor.insertText(shown);
}

QString simple_editor::text() const
{
    const QString shown = toPlainText();
    return m_pieced ? joinedText(shown) : shown;
}

// Each mark and its line feed before the position count for 2. With the pieces "abc" + mark and
// "de", shown position 5, before the "d", becomes 5 - 2 = 3; position 4, behind the mark, is first
// pulled back to 3.
int simple_editor::textPosition(int shownPosition) const
{
    if (!m_pieced)
        return shownPosition;
    const QTextDocument &doc = *document();
    const QTextBlock at = doc.findBlock(shownPosition);
    int marks = 0;
    for (QTextBlock b = doc.begin(); b.isValid() && b != at; b = b.next())
        marks += endsInMark(doc, b) ? 1 : 0;
    // A position on a mark or after it is the end of the piece.
    int position = shownPosition;
    if (at.isValid() && endsInMark(doc, at))
        position = qMin(position, at.position() + at.length() - 2);
    return position - 2 * marks;
}

// Walks the blocks and adds up the characters each has in the real text; a piece's line feed does
// not count. The end of one piece and the start of the next are the same text position, and the
// next piece wins: in "abc" + mark, "de", position 3 gives 5. Positions past the end are clamped
// to the end of the last block.
int simple_editor::shownPosition(int textPosition) const
{
    if (!m_pieced)
        return textPosition;
    const QTextDocument &doc = *document();
    int start = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const bool piece = endsInMark(doc, b);
        const int characters = b.length() - 1 - (piece ? 1 : 0);
        const int span = characters + (piece ? 0 : 1);
        if (textPosition < start + span || !b.next().isValid())
            return b.position() + qBound(0, textPosition - start, characters);
        start += span;
    }
    return 0;
}

QMimeData *simple_editor::createMimeDataFromSelection() const
{
    if (!m_pieced)
        return QPlainTextEdit::createMimeDataFromSelection();
    auto *data = new QMimeData;
    // Copied text must not carry the added breaks; a selection that ends between mark and line
    // feed is handled by the removal of lone marks.
    data->setText(joinedText(textCursor().selection().toPlainText()));
    return data;
}

void simple_editor::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = source->text();
    if (!hasLongLine(text)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Inserting through the cursor replaces the selection, as an ordinary paste does, but with
    // long lines broken up.
    QTextCursor cursor = textCursor();
    insertText(cursor, text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void simple_editor::setLineNumbersVisible(bool visible)
{
    m_lineNumbersVisible = visible;
    m_lineNumberArea->setVisible(visible);
    updateLineNumberAreaWidth(0);
    placeLineNumberArea();
}

// The digits come from blockCount, which counts pieces too, so it is never below the highest
// number painted. With 250 blocks and digits 7 pixels wide the result is 3 * 7 + 6 = 27.
int simple_editor::lineNumberAreaWidth() const
{
    if (!m_lineNumbersVisible)
        return 0;
    const int digits = decimalDigits(qMax(1, blockCount()));
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 6;
}

void simple_editor::updateLineNumberAreaWidth(int)
{
    const int width = lineNumberAreaWidth();
    // The margins are touched only when the width really changes, since setting them lays out the
    // view again.
    if (viewportMargins().left() != width) {
        setViewportMargins(width, 0, 0, 0);
        placeLineNumberArea();
    }
}

void simple_editor::updateLineNumberArea(const QRect &rect, int dy)
{
    // A scroll moves the margin's existing pixels along with the text; otherwise just the rows
    // that changed are repainted.
    if (dy)
        m_lineNumberArea->scroll(0, dy);
    else
        m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void simple_editor::paintLineNumbers(QPaintEvent *event)
{
    if (!m_lineNumbersVisible)
        return;
    QPainter painter(m_lineNumberArea);
    const QRect area = event->rect();
    painter.fillRect(area, MarginColor);
    painter.setFont(font());
    painter.setPen(Qt::black);

    const int width = lineNumberAreaWidth() - 2;
    const int height = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    // The pieces of a long line share its number, shown on the first.
    const QTextDocument &doc = *document();
    int line = block.blockNumber() + 1;
    bool piece = false;
    // Block numbers would count every piece, so real lines are counted from the start of the
    // document. If the view begins within a long line, piece is true and no number is drawn until
    // the next real line.
    if (m_pieced) {
        line = 1;
        for (QTextBlock b = doc.begin(); b.isValid() && b != block; b = b.next())
            line += endsInMark(doc, b) ? 0 : 1;
        piece = block.previous().isValid() && endsInMark(doc, block.previous());
    }
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    // Blocks above the area or hidden ones are not drawn but still advance the line count.
    while (block.isValid() && top <= area.bottom()) {
        if (block.isVisible() && bottom >= area.top() && !piece)
            painter.drawText(0, top, width, height, Qt::AlignRight, QString::number(line));
        const bool endsPiece = m_pieced && endsInMark(doc, block);
        line += endsPiece ? 0 : 1;
        piece = endsPiece;
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

// Returning true swallows the key, so a blocked Tab neither inserts a tab nor moves the focus.
bool simple_editor::eventFilter(QObject *watched, QEvent *event)
{
    if (m_tabKeysBlocked && watched == this && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return true;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void simple_editor::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    // Set before the signal, so that a slot asking for the focus state sees the new one;
    // focusOutEvent does the same.
    m_hasFocus = true;
    emit editorFocusChanged();
}

void simple_editor::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_hasFocus = false;
    emit editorFocusChanged();
}

void simple_editor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placeLineNumberArea();
}

// Fills the strip that the viewport margin leaves free. Both take their width from
// lineNumberAreaWidth, so they agree, and it is 0 while the numbers are hidden.
void simple_editor::placeLineNumberArea()
{
    const QRect cr = contentsRect();
    m_lineNumberArea->setGeometry(QRect(cr.left(), cr.top(), lineNumberAreaWidth(), cr.height()));
}
