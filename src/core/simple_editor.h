#pragma once

#include <QPlainTextEdit>

class QMimeData;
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

    // Qt lays out a block as a whole, in time that grows faster than its
    // length: one line of a megabyte would freeze the editor for minutes.
    // A line longer than LongLine is therefore shown in pieces of at most
    // PieceLength, each piece a block of its own that ends in a word joiner
    // (invisible). The text handed in and out is the text itself: text()
    // joins the pieces again, and positions are counted in it.
    static constexpr int LongLine = 10000;
    static constexpr int PieceLength = 2000;
    static constexpr char16_t PieceMark = 0x2060;
    // The shown form of a text, and the text of a shown form. A text that
    // holds the mark itself is shown as it stands.
    static QString piecedText(const QString &text);
    static QString joinedText(QString shown);

    // Replaces the text without undo history; a busy cursor while a long
    // text is laid out.
    void setText(const QString &text);
    // Replaces the selection as an edit, pieced as the text needs.
    void insertText(QTextCursor &cursor, const QString &text);
    // The text with LF line ends and its pieces joined.
    QString text() const;
    bool isPieced() const { return m_pieced; }
    // Positions in the text and in the document shown.
    int textPosition(int shownPosition) const;
    int shownPosition(int textPosition) const;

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
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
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
    // Set once pieces were shown; cleared by a text without them.
    bool m_pieced = false;
};
