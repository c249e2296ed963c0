#include "core/simple_editor.h"

#include "core/seLineNumberArea.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

namespace {

const QColor MarginColor(220, 220, 220);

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
    : QPlainTextEdit(text, parent)
    , m_lineNumberArea(new seLineNumberArea(this))
    , m_lineNumbersVisible(showLineNumbers)
{
    m_lineNumberArea->setVisible(showLineNumbers);
    installEventFilter(this);
}

void simple_editor::setLineNumbersVisible(bool visible)
{
    m_lineNumbersVisible = visible;
    m_lineNumberArea->setVisible(visible);
    updateLineNumberAreaWidth(0);
    placeLineNumberArea();
}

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
    if (viewportMargins().left() != width) {
        setViewportMargins(width, 0, 0, 0);
        placeLineNumberArea();
    }
}

void simple_editor::updateLineNumberArea(const QRect &rect, int dy)
{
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
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    while (block.isValid() && top <= area.bottom()) {
        if (block.isVisible() && bottom >= area.top())
            painter.drawText(0, top, width, height, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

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

void simple_editor::placeLineNumberArea()
{
    const QRect cr = contentsRect();
    m_lineNumberArea->setGeometry(QRect(cr.left(), cr.top(), lineNumberAreaWidth(), cr.height()));
}
