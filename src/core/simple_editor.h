#pragma once

#include <QPlainTextEdit>

class QPaintEvent;
class seLineNumberArea;

// The plain-text editor inside an editor_area, with its optional
// line-number margin. Only the visible blocks are ever measured or painted,
// so the margin costs nothing per line of a long text.
class simple_editor : public QPlainTextEdit
{
    Q_OBJECT
public:
    simple_editor(const QString &text, bool showLineNumbers, QWidget *parent = nullptr);

    seLineNumberArea *lineNumberArea() const { return m_lineNumberArea; }
    bool lineNumbersVisible() const { return m_lineNumbersVisible; }
    // Shows or hides the margin and sets the viewport margin to match.
    void setLineNumbersVisible(bool visible);
    // 0 while the margin is hidden; else the digits of the block count
    // (at least one) times the advance of "9", plus 6.
    int lineNumberAreaWidth() const;
    int leftViewportMargin() const { return viewportMargins().left(); }

    bool hasEditorFocus() const { return m_hasFocus; }
    // While blocked, Tab and Backtab neither insert a tab nor move the focus.
    void setTabKeysBlocked(bool blocked) { m_tabKeysBlocked = blocked; }
    bool tabKeysBlocked() const { return m_tabKeysBlocked; }

    // Paints the margin's part of the event for the margin widget.
    void paintLineNumbers(QPaintEvent *event);

signals:
    void editorFocusChanged();

public slots:
    void updateLineNumberAreaWidth(int newBlockCount);
    void updateLineNumberArea(const QRect &rect, int dy);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLineNumberArea();

    seLineNumberArea *m_lineNumberArea = nullptr;
    bool m_lineNumbersVisible = false;
    bool m_hasFocus = false;
    bool m_tabKeysBlocked = false;
};
