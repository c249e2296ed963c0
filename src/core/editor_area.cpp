/*
 * Wraps a simple_editor in a widget with a button bar and turns button, menu and caller requests
 * into operations on that editor. Text goes in through setText or openfile and comes out through
 * plainText, which saving uses too. The editor may break up long lines for display, so text and
 * positions pass through its own translating methods. Its signals update flags such as
 * m_textChanged before they are sent on, and openfile consults that flag before it replaces
 * anything. Printing and the beep of a failed find go through replaceable functions that all
 * instances share.
 */
#include "core/editor_area.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/TextHelpers.h"
#include "core/simple_editor.h"
#include "core/FindText.h"
#include "core/FocusRestorer.h"
#include "core/TextFileDialogs.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

namespace {

// MiscStrings
constexpr int UntitledText = 7;
constexpr int PrintNoteTitle = 24;
constexpr int SaveChangesQuestion = 153;
constexpr int ShowRowNumbersText = 296;
constexpr int OpenButtonText = 297;
constexpr int SaveAsButtonText = 298;
constexpr int PrintButtonText = 299;
constexpr int EditTextName = 846;
// MenuStrings
constexpr int PrintMenuText = 31;
constexpr int UndoMenuText = 45;
constexpr int RedoMenuText = 46;
constexpr int CutMenuText = 47;
constexpr int CopyMenuText = 49;
constexpr int PasteMenuText = 54;
constexpr int ClearMenuText = 56;
constexpr int FindMenuText = 60;
constexpr int FindAgainMenuText = 61;
constexpr int SelectAllMenuText = 62;

// Added to the global position at which the context menu opens: 25 pixels to the right and 35
// down.
const QPoint ContextMenuOffset(25, 35);

AppSettings &settings()
{
    return appSettings();
}

// 0 Save, 1 Cancel, 2 Discard. Without the application nobody can be
// asked, and nothing is thrown away unasked.
int askSaveChanges(QWidget *parent)
{
    return askSaveDiscardCancel(SaveChangesQuestion, appText(EditTextName), parent);
}

// A static inside the function is constructed on first use, so the hook can be set at any time,
// even while other statics are being initialised. It starts empty, which showPrintDialog takes as
// "run the real dialog".
editor_area::PrintDialogHook &printDialogHook()
{
    static editor_area::PrintDialogHook hook;
    return hook;
}

editor_area::BeepHook &beepHook()
{
    static editor_area::BeepHook hook;
    return hook;
}

bool showPrintDialog(QPrinter &printer, QWidget *parent)
{
    if (const editor_area::PrintDialogHook &hook = printDialogHook())
        return hook(printer, parent);
    // Declared before the dialog, so it is destroyed after the dialog is gone.
    FocusRestorer restorer;
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(appText(PrintNoteTitle));
    return dialog.exec() == QDialog::Accepted;
}

void beep()
{
    if (const editor_area::BeepHook &hook = beepHook())
        hook();
    else
        appBeep();
}

// Translates the settings that Qt's search knows. wrapSearch has no Qt flag; findText handles it
// with a second search.
QTextDocument::FindFlags findFlags(const FindSettings &find)
{
    QTextDocument::FindFlags flags;
    if (find.caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (find.wholeWords)
        flags |= QTextDocument::FindWholeWords;
    if (find.searchBackward)
        flags |= QTextDocument::FindBackward;
    return flags;
}

} // namespace

// Builds the editor first and connects its change signals last, so the initial text raises neither
// m_textChanged nor a signal to the owner.
editor_area::editor_area(Options options, const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_documentName(appText(UntitledText))
    , m_lineNumbersWanted(options.testFlag(LineNumbers))
    , m_printButtonShown(options.testFlag(PrintButton))
    , m_customContextMenu(options.testFlag(CustomContextMenu))
{
    const bool showLineNumbers = m_lineNumbersWanted;
    m_editor = new simple_editor(text, showLineNumbers, this);
    connect(m_editor, &QPlainTextEdit::blockCountChanged, m_editor, &simple_editor::updateLineNumberAreaWidth);
    connect(m_editor, &QPlainTextEdit::updateRequest, m_editor, &simple_editor::updateLineNumberArea);
    // The initial text was set before blockCountChanged was connected, so the margin width has to
    // be worked out once by hand. The argument is ignored.
    m_editor->updateLineNumberAreaWidth(0);

    m_bar = new QWidget(this);
    m_barLayout = new QHBoxLayout(m_bar);
    m_barLayout->setContentsMargins(0, 0, 0, 0);
    m_barLayout->setSpacing(20);
    m_showRowNumbers = new QCheckBox(appText(ShowRowNumbersText), m_bar);
    m_openButton = new QPushButton(appText(OpenButtonText), m_bar);
    m_saveButton = new QPushButton(appText(SaveAsButtonText), m_bar);
    m_printButton = new QPushButton(appText(PrintButtonText), m_bar);
    m_barLayout->addWidget(m_showRowNumbers);
    m_barLayout->addStretch();
    m_barLayout->addWidget(m_openButton);
    m_barLayout->addWidget(m_saveButton);
    m_barLayout->addWidget(m_printButton);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(11, 5, 11, 5);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_bar);
    m_layout->addWidget(m_editor);

    // Set before toggled is connected below; otherwise the initial state would already run
    // setLineNumberAreaVisible, which can also move the focus.
    m_showRowNumbers->setChecked(showLineNumbers);
    m_printButton->setVisible(m_printButtonShown);
    if (m_customContextMenu) {
        m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
        m_contextMenuConnection = connect(m_editor, &QWidget::customContextMenuRequested, this,
                                          &editor_area::doPopCustomContextMenu);
    }

    connect(m_showRowNumbers, &QCheckBox::toggled, this, &editor_area::setLineNumberAreaVisible);
    connect(m_openButton, &QPushButton::released, this, &editor_area::openfile);
    connect(m_saveButton, &QPushButton::released, this, &editor_area::savefile);
    connect(m_printButton, &QPushButton::released, this, &editor_area::doPrint);
    // The flag changes before the signal goes out, so a slot that asks textChangedSinceSaved gets
    // the new answer. The three handlers below keep the same order.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        m_textChanged = true;
        emit textChanged();
    });
    connect(m_editor, &QPlainTextEdit::copyAvailable, this, [this](bool available) {
        m_copyAvailable = available;
        emit copyAvailable(available);
    });
    connect(m_editor, &QPlainTextEdit::undoAvailable, this, [this](bool available) {
        m_undoAvailable = available;
        emit undoAvailable(available);
    });
    connect(m_editor, &QPlainTextEdit::redoAvailable, this, [this](bool available) {
        m_redoAvailable = available;
        emit redoAvailable(available);
    });
    connect(m_editor, &simple_editor::editorFocusChanged, this, &editor_area::editorFocusChanged);
}

// Closing a window takes the focus from the editor while this object is
// already half destroyed; its signals must not reach it any more.
editor_area::~editor_area()
{
    // The editor is a child widget and is deleted only by the QWidget destructor, after the
    // members the handlers write to have ended.
    disconnect(m_editor, nullptr, this, nullptr);
}

// Selects the whole document and inserts over it within one edit block, so a single undo brings
// the old text back. The editor's own insertText is used so that long lines are broken up. The
// change sets m_textChanged through the textChanged handler; a caller for whom the new text counts
// as saved must clear it afterwards.
void editor_area::replaceAllUndoable(const QString &text)
{
    QTextCursor cursor(m_editor->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    m_editor->insertText(cursor, text);
    cursor.endEditBlock();
    m_editor->setTextCursor(cursor);
}

void editor_area::setText(const QString &text, bool reset)
{
    if (reset) {
        m_editor->setText(text);
        // Must follow setText, whose textChanged signal has just set the flag.
        m_textChanged = false;
        return;
    }
    replaceAllUndoable(text);
    QTextCursor cursor = m_editor->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_editor->setTextCursor(cursor);
}

QString editor_area::plainText() const
{
    QString text = m_editor->text();
    return normalizeLineEnds(text);
}

// This is the document's own flag, separate from m_textChanged: saveText and openfile clear only
// m_textChanged.
bool editor_area::isModified() const
{
    return m_editor->document()->isModified();
}

// Counts in the text as plainText returns it, without the characters the editor adds to break up
// long lines.
int editor_area::cursorPosition() const
{
    return m_editor->textPosition(m_editor->textCursor().position());
}

// Takes a position in the caller's text and translates it to the shown one. Values out of range
// are clamped: "abc" has a characterCount of 4, so last is 3 and position 10 ends up behind the
// "c". With SelectCharacter the character after the position becomes selected; at the very end
// there is none to select.
void editor_area::setCursorPosition(int position, CursorMoves moves)
{
    QTextCursor cursor = m_editor->textCursor();
    if (moves.testFlag(ClearSelection))
        cursor.clearSelection();
    // The last position lies before the document's closing block separator.
    const int last = m_editor->document()->characterCount() - 1;
    cursor.setPosition(qBound(0, m_editor->shownPosition(position), qMax(0, last)));
    if (moves.testFlag(SelectCharacter))
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
}

bool editor_area::findText(const FindSettings &find)
{
    if (find.findText.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = findFlags(find);
    if (m_editor->find(find.findText, flags))
        return true;
    if (!find.wrapSearch)
        return false;
    // Moving to the end drops the current selection, and if the second search fails as well, the
    // cursor stays there.
    m_editor->moveCursor(find.searchBackward ? QTextCursor::End : QTextCursor::Start);
    return m_editor->find(find.findText, flags);
}

bool editor_area::editorHasFocus() const
{
    return m_editor->hasEditorFocus();
}

void editor_area::setEditorFocus()
{
    m_editor->setFocus(Qt::OtherFocusReason);
}

// Sets the font on this widget, from which the bar's controls inherit, and on the editor. The
// margin is as wide as its digits in the editor's font, so it has to be measured again.
void editor_area::setEditorFont(const QFont &font)
{
    setFont(font);
    m_editor->setFont(font);
    m_editor->updateLineNumberAreaWidth(0);
}

// Changes only the size, on separate copies of the two fonts, so this widget and the editor may
// keep different families. The points must be above 0, as QFont requires.
void editor_area::setEditorFontSize(int points)
{
    QFont own = font();
    own.setPointSize(points);
    setFont(own);
    QFont editorFont = m_editor->font();
    editorFont.setPointSize(points);
    m_editor->setFont(editorFont);
    m_editor->updateLineNumberAreaWidth(0);
}

void editor_area::setReadOnly(bool readOnly)
{
    m_editor->setReadOnly(readOnly);
}

void editor_area::setTabKeysEnabled(bool enabled)
{
    m_editor->setTabKeysBlocked(!enabled);
}

// A real change of state emits toggled and so runs setLineNumberAreaVisible; setting the state it
// already has does nothing.
void editor_area::setShowRowNumbersChecked(bool checked)
{
    m_showRowNumbers->setChecked(checked);
}

bool editor_area::isShowRowNumbersChecked() const
{
    return m_showRowNumbers->isChecked();
}

void editor_area::setPrintButtonVisible(bool visible)
{
    m_printButtonShown = visible;
    m_printButton->setVisible(visible);
}

void editor_area::setLineNumbersAllowed(bool allowed)
{
    // Needed for correctness, not just speed: forbidding twice would otherwise store the already
    // hidden margin as the wish, and allowing again would not bring it back.
    if (allowed == m_lineNumbersAllowed)
        return;
    m_lineNumbersAllowed = allowed;
    if (allowed) {
        m_editor->setLineNumbersVisible(m_lineNumbersWanted);
    } else {
        m_lineNumbersWanted = m_editor->lineNumbersVisible();
        m_editor->setLineNumbersVisible(false);
    }
    m_bar->setVisible(allowed);
}

void editor_area::setCustomContextMenu(bool on)
{
    // Without this return, switching on twice would connect the signal twice and open two menus
    // for each request, with only the last connection kept for disconnecting.
    if (on == m_customContextMenu)
        return;
    m_customContextMenu = on;
    if (on) {
        m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
        m_contextMenuConnection = connect(m_editor, &QWidget::customContextMenuRequested, this,
                                          &editor_area::doPopCustomContextMenu);
    } else {
        m_editor->setContextMenuPolicy(Qt::DefaultContextMenu);
        disconnect(m_contextMenuConnection);
    }
}

// An empty family or a size of 0 or less leaves that part of the editor's current font as it is.
// The check box comes last and shows or hides the margin through its toggled signal.
void editor_area::applyAppSettings()
{
    const AppSettings &s = settings();
    QFont font = m_editor->font();
    if (!s.editorFontFamily.isEmpty())
        font.setFamily(s.editorFontFamily);
    if (s.editorFontSize > 0)
        font.setPointSize(s.editorFontSize);
    setEditorFont(font);
    setShowRowNumbersChecked(s.showEditorRowNumbers);
}

void editor_area::setLineNumberAreaVisible(bool visible)
{
    m_lineNumbersWanted = visible;
    // While line numbers are forbidden the wish is kept for later.
    if (m_lineNumbersAllowed) {
        m_editor->setLineNumbersVisible(visible);
        m_editor->updateGeometry();
    }
    // A hidden editor (the note of a window being built) takes no keys:
    // the focus would leave the window the user works in.
    if (isVisible())
        setEditorFocus();
}

// Answers 0 and 1 may end the operation here; 2 goes straight on to the file dialog. The question
// is asked only when m_textChanged is set.
void editor_area::openfile()
{
    if (m_textChanged) {
        const int answer = askSaveChanges(this);
        if (answer == 1)
            return;
        // A save that did not happen keeps the text: nothing is replaced.
        if (answer == 0 && !saveText())
            return;
    }
    QString text;
    // A true result means there is no text to show; the editor and its changed flag then stay as
    // they were.
    if (readTextFileWithDialog(text, m_maximumFileCharacters, m_documentName))
        return;
    // The replacement can be undone, so the former text is still within reach. It also sets
    // m_textChanged, hence the reset after it.
    replaceAllUndoable(text);
    m_textChanged = false;
    setEditorFocus();
}

bool editor_area::saveText()
{
    // saveTextWithDialog returns true when the text was not written, hence the negation. The flag
    // is cleared only on success, so openfile will ask again after a failed save.
    const bool written = !saveTextWithDialog(plainText(), m_documentName);
    if (written)
        m_textChanged = false;
    setEditorFocus();
    return written;
}

void editor_area::savefile()
{
    saveText();
}

void editor_area::doPrint()
{
    QPrinter printer(QPrinter::ScreenResolution);
    if (showPrintDialog(printer, this))
        m_editor->print(&printer);
}

void editor_area::copy()
{
    m_editor->copy();
}

void editor_area::cut()
{
    m_editor->cut();
}

void editor_area::paste()
{
    m_editor->paste();
}

// Removes just the selected text and leaves the clipboard alone, unlike cut. Without a selection
// nothing happens.
void editor_area::clear()
{
    m_editor->textCursor().removeSelectedText();
}

void editor_area::selectAll()
{
    m_editor->selectAll();
}

void editor_area::redo()
{
    m_editor->redo();
}

void editor_area::undo()
{
    m_editor->undo();
}

// The entries reflect the moment of the call: a read-only editor gets no entries that change text,
// and the enabled states are not updated afterwards. Without a parent the caller has to delete the
// menu.
QMenu *editor_area::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const bool readOnly = m_editor->isReadOnly();
    const bool selection = m_editor->textCursor().hasSelection();
    if (!readOnly) {
        menu->addAction(appMenuText(UndoMenuText), this, &editor_area::undo)->setEnabled(m_undoAvailable);
        menu->addAction(appMenuText(RedoMenuText), this, &editor_area::redo)->setEnabled(m_redoAvailable);
        menu->addSeparator();
        menu->addAction(appMenuText(CutMenuText), this, &editor_area::cut)->setEnabled(selection);
    }
    menu->addAction(appMenuText(CopyMenuText), this, &editor_area::copy)->setEnabled(selection);
    if (!readOnly) {
        menu->addAction(appMenuText(PasteMenuText), this, &editor_area::paste);
        menu->addAction(appMenuText(ClearMenuText), this, &editor_area::clear)->setEnabled(selection);
    }
    menu->addSeparator();
    // The lambda picks the doFind overload with an argument and asks for a new search rather than
    // a repeated one.
    menu->addAction(appMenuText(FindMenuText), this, [this] { doFind(false); });
    menu->addAction(appMenuText(FindAgainMenuText), this, &editor_area::doFindAgain);
    menu->addAction(appMenuText(SelectAllMenuText), this, &editor_area::selectAll);
    if (m_printButtonShown) {
        menu->addSeparator();
        menu->addAction(appMenuText(PrintMenuText), this, &editor_area::doPrint);
    }
    return menu;
}

void editor_area::doPopCustomContextMenu(const QPoint &position)
{
    // exec blocks until the menu closes; the unique_ptr then deletes it, since it was created
    // without a parent.
    std::unique_ptr<QMenu> menu(createContextMenu());
    menu->exec(mapToGlobal(position) + ContextMenuOffset);
}

// FindText::prepare fills in the settings; when it returns false no search is run and no beep
// sounds. The beep is kept for a search that ran, wrap included, and found nothing.
void editor_area::doFind(bool again)
{
    FindSettings find;
    if (!FindText::prepare(again, find, this))
        return;
    if (!findText(find))
        beep();
}

void editor_area::doFind()
{
    doFind(false);
}

void editor_area::doFindAgain()
{
    doFind(true);
}

// Static, so the hook applies to every editor_area of the process until it is replaced.
void editor_area::setPrintDialogHook(PrintDialogHook hook)
{
    printDialogHook() = std::move(hook);
}

void editor_area::setBeepHook(BeepHook hook)
{
    beepHook() = std::move(hook);
}
