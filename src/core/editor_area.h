#pragma once

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QFont;
class QHBoxLayout;
class QMenu;
class QPrinter;
class QPushButton;
class QVBoxLayout;
class simple_editor;
struct FindSettings;

// The plain-text editor that every text-entry window embeds: the text with
// an optional line-number margin, and above it a bar with the "Show Row
// Numbers" check box and the Open, Save As and Print buttons. It finds,
// opens, saves and prints on its own; the owning window drives it through
// the operations below and follows its signals to enable its Edit menu.
class editor_area : public QWidget
{
    Q_OBJECT
public:
    // What the editor shows besides the text at first.
    enum Option { LineNumbers = 0x1, PrintButton = 0x2, CustomContextMenu = 0x4 };
    Q_DECLARE_FLAGS(Options, Option)
    // How setCursorPosition treats the selection.
    enum CursorMove { SelectCharacter = 0x1, ClearSelection = 0x2 };
    Q_DECLARE_FLAGS(CursorMoves, CursorMove)

    editor_area(Options options, const QString &text = QString(), QWidget *parent = nullptr);
    ~editor_area() override;

    // reset false: replaces the text as one undoable edit and puts the
    // cursor at the start; reset true: a new document without undo history
    // that counts as unchanged.
    void setText(const QString &text, bool reset);
    // The text with LF line ends.
    QString plainText() const;
    bool isModified() const;
    int cursorPosition() const;
    void setCursorPosition(int position, CursorMoves moves);
    // Searches from the cursor; with wrap, a search that finds nothing starts
    // once more from the start (from the end when backward). An empty text
    // finds nothing and leaves the cursor alone.
    bool findText(const FindSettings &find);
    bool editorHasFocus() const;
    void setEditorFocus();
    void setEditorFont(const QFont &font);
    void setEditorFontSize(int points);
    void setReadOnly(bool readOnly);
    void setTabKeysEnabled(bool enabled);
    void setShowRowNumbersChecked(bool checked);
    bool isShowRowNumbersChecked() const;
    void setPrintButtonVisible(bool visible);
    bool isPrintButtonShown() const { return m_printButtonShown; }
    // Forbidden line numbers hide the margin and the bar; allowing them
    // again brings back the margin as it was.
    void setLineNumbersAllowed(bool allowed);
    bool lineNumbersAllowed() const { return m_lineNumbersAllowed; }
    void setCustomContextMenu(bool on);
    // The font and the check box from the editor preferences of AppSettings.
    void applyAppSettings();

    // Changed since the text was last opened or saved.
    bool textChangedSinceSaved() const { return m_textChanged; }
    bool isCopyAvailable() const { return m_copyAvailable; }
    bool isUndoAvailable() const { return m_undoAvailable; }
    bool isRedoAvailable() const { return m_redoAvailable; }
    // The name the text is saved under; the base name of the file last
    // opened or saved.
    QString documentName() const { return m_documentName; }
    // Open refuses a file holding more characters than this.
    int maximumFileCharacters() const { return m_maximumFileCharacters; }
    void setMaximumFileCharacters(int characters) { m_maximumFileCharacters = characters; }

    simple_editor *editor() const { return m_editor; }
    // The context menu as it would open now; the caller owns it.
    QMenu *createContextMenu(QWidget *parent = nullptr);

    // Shows the print dialog on the printer; true to print. The program
    // runs QPrintDialog; tests put a function of their own in its place
    // (an empty one restores the dialog).
    using PrintDialogHook = std::function<bool(QPrinter &printer, QWidget *parent)>;
    static void setPrintDialogHook(PrintDialogHook hook);
    // Sounded when a find comes back empty; the system beep unless replaced.
    using BeepHook = std::function<void()>;
    static void setBeepHook(BeepHook hook);

signals:
    void textChanged();
    void copyAvailable(bool available);
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    void editorFocusChanged();

public slots:
    void setLineNumberAreaVisible(bool visible);
    void openfile();
    void savefile();
    void doPrint();
    void copy();
    void cut();
    void paste();
    void clear();
    void selectAll();
    void redo();
    void undo();
    void doPopCustomContextMenu(const QPoint &position);
    void doFind(bool again);
    void doFind();
    void doFindAgain();

private:
    // True when the text was written.
    bool saveText();
    void replaceAllUndoable(const QString &text);

    simple_editor *m_editor = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_barLayout = nullptr;
    QCheckBox *m_showRowNumbers = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QWidget *m_bar = nullptr;
    QMetaObject::Connection m_contextMenuConnection;
    QString m_documentName;
    bool m_textChanged = false;
    bool m_copyAvailable = false;
    bool m_undoAvailable = false;
    bool m_redoAvailable = false;
    bool m_lineNumbersAllowed = true;
    bool m_lineNumbersWanted;
    bool m_printButtonShown;
    bool m_customContextMenu;
    int m_maximumFileCharacters = 900000000;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(editor_area::Options)
Q_DECLARE_OPERATORS_FOR_FLAGS(editor_area::CursorMoves)
