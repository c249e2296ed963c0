#pragma once

#include "core/WindowBase.h"
#include "calc/FormulaMenuEntry.h"

#include <QMetaObject>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QPrinter;
class editor_area;
struct FormulaEntryForm;

// The formula entry window: the one tool window where formulas that compute
// columns are typed and run on the front data window. It keeps nine texts,
// the note (0) and the formulas of F1 to F8 (1-8), and shows one of them at
// a time in its editor; the texts are kept in the macro library. Six insert
// menus put function names at the cursor; two buttons show and set the
// calculator's angle mode. Closing it only hides it.
class FormulaEntry : public WindowBase
{
    Q_OBJECT
public:
    static constexpr int TextCount = 9;
    static constexpr int NoteIndex = 0;
    // The first show's size; the note is shown at NoteSize until the user
    // sizes it otherwise.
    static constexpr QSize FirstShowSize{660, 177};
    static constexpr QSize NoteSize{620, 360};

    explicit FormulaEntry(QWidget *parent = nullptr);
    ~FormulaEntry() override;

    // Hides the window instead of closing it.
    bool okToClose() override;

    // The texts as the macro library reads and writes them. Indexes outside
    // 0-8 are ignored (formulaText answers an empty text); setting a text
    // leaves the editor alone, refreshCurrentButton shows it.
    QString formulaText(int index) const;
    void setFormulaText(int index, const QString &text);
    // Stores the editor's text (LF line ends) as the shown text.
    void saveCurrentText();

    // File Open while the note is shown and no Run is in progress: the note
    // editor loads a text file instead of a document being opened.
    void openNoteFile();
    bool editorHasFocus() const;
    // The editor preferences again, after they changed.
    void applyEditorFont();
    void applyShowRowNumbers();
    // Set until the first show: the remembered place is still the window's.
    bool firstShowPending() const { return m_firstShowPending; }
    bool noteShown() const { return m_noteMode; }
    bool isRunning() const { return m_running; }
    // The shown text: 0 the note, 1-8 the formulas.
    int currentIndex() const { return m_currentIndex; }

    editor_area *editor() const;
    const FormulaEntryForm &form() const { return *m_form; }
    QMenuBar *menuBar() const { return m_menuBar; }
    QMenu *insertMenu(FormulaMenu menu) const { return m_menus.value(int(menu)); }
    // The entries of an insert menu, those of Library as last built.
    QVector<FormulaMenuEntry> menuEntries(FormulaMenu menu) const;

    // The note button's icon number: 73-75 for an empty note, 76-78 for
    // one with text; pressed, released, released in a disabled window.
    static int noteIconNumber(bool pressed, bool noteEmpty, bool windowEnabled);

    // What Run hands the shown text to: a formula to runFormulaEntry on the
    // target data window (-1 for none), the note to the formula-script
    // runner. Tests put a function of their own in its place (an empty one
    // brings the runners back); the answer is true on error.
    using Runner = std::function<bool(int target, const QString &text, bool note)>;
    static void setRunner(Runner runner);
    // The print dialog of doPrint; true to print. Tests put a function of
    // their own in place of QPrintDialog (an empty one restores it).
    using PrintDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
    static void setPrintDialog(PrintDialog dialog);

public slots:
    // The window has no undo stack: while it is visible, the front data
    // window's stack is the active one.
    void setActiveUndoStack() override;
    void adjustMenuState() override;
    // In the lower right corner of the available area, or at the
    // remembered place when the window fits there.
    void adjustWindowPosition(bool restart = false) override;
    // Hides the window; true.
    bool doClose(bool withoutSaving = false) override;
    void doPageSetup() override;
    // Prints the shown text.
    void doPrint() override;
    void doEditorAreaUndo() override;
    void doEditorAreaRedo() override;
    void doCut(bool withTitles = false) override;
    void doCopy(bool withTitles = false) override;
    void doPaste(bool withTitles = false) override;
    void doClear(bool withTitles = false) override;
    // Only while the editor has the focus.
    void doFind(bool again = false) override;
    void doSelectAll() override;

    // The buttons and keys F1-F8 (1-8) and the note button and F9 (0):
    // the shown text is stored, then text index shown.
    void doFButton(int index);
    // Shows text index without storing the shown one: a fresh editor
    // history, all of it selected. Indexes outside 0-8 are ignored.
    void selectFButton(int index);
    // Moves the one disabled button to that of text index.
    void setFButtonStates(int index);
    // Shows the current text again, after the texts were replaced.
    void refreshCurrentButton();
    // The note button's released icon for the note as it is now.
    void updateNoteIcon();
    // Runs the shown text on the front data window; ignored during a Run.
    void doRunButton();
    // Run is enabled exactly while a data window exists.
    void setRunButtonState();
    void setLocalDegRadMode(bool degrees);
    // Refills the Library menu from the formula macro library.
    void rebuildLibraryMenu();
    // Inserts entry index of a menu at the cursor, replacing a selection.
    void insertMenuEntry(FormulaMenu menu, int index);

signals:
    // Emitted by the application just before it hides the window.
    void aboutToHide();
    // The Help button: the application opens the formula help page.
    void helpRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initWindow();
    void buildMenuBar();
    void fillMenu(FormulaMenu menu);
    void setNoteMode(bool note);
    void setNoteIcon(bool pressed);
    void showText(int index);
    void textEdited();
    void setDegreeMode(bool degrees);

    std::unique_ptr<FormulaEntryForm> m_form;
    bool m_firstShowPending = true;
    bool m_noteMode = true;
    bool m_running = false;
    bool m_settingText = false;
    int m_currentIndex = 1;
    QString m_texts[TextCount];
    QVector<FormulaMenuEntry> m_libraryEntries;
    QVector<QAction *> m_menuActions[FormulaMenuCount];
    QVector<QMenu *> m_menus;
    QMenuBar *m_menuBar = nullptr;
    // Broken before the editor goes, so that its last signals do not reach
    // a window half destroyed.
    QVector<QMetaObject::Connection> m_editorConnections;
    QSize m_formulaModeSize{-1, -1};
    QSize m_noteModeSize{NoteSize};
};
