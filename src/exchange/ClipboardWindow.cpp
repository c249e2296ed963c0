/*
 * Keeps a read-only text edit and a ClipboardDisplay in one layout and shows one of them at a
 * time, depending on the kind of contents. A clipboard change, or a call of refreshFromClipboard,
 * reads the clipboard through ClipboardContents::of and passes the result to showContents. Both
 * ways of closing ask the shell to hide the window. The first show also sets its size and
 * position.
 */
#include "exchange/ClipboardWindow.h"

#include "calc/ToolWindowHelpers.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "exchange/ClipboardContents.h"
#include "exchange/ClipboardDisplay.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int WindowNameText = 5;   // "Clipboard"
// Where the preferences remember the clipboard window.
constexpr int RememberedPositionIndex = 4;
const QSize FirstShowSize(300, 200);
constexpr int LayoutMargin = 4;
constexpr qreal TabStopDistance = 40;

QClipboard *clipboard()
{
    // Null when the application object is missing or is not a GUI application; callers have to
    // test for it.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

void hideThroughShell()
{
    if (AppShell *shell = appShell())
        shell->showHideToolWindow(WindowKind::Clipboard, false);
}

} // namespace

ClipboardWindow::ClipboardWindow(QWidget *parent)
    : WindowBase(parent, WindowKind::Clipboard)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(LayoutMargin, LayoutMargin, LayoutMargin, LayoutMargin);
    m_text = new QTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setTabStopDistance(TabStopDistance);
    m_display = new ClipboardDisplay(this);
    layout->addWidget(m_text);
    layout->addWidget(m_display);

    setWindowName(appText(WindowNameText));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::ClickFocus);
    // Starts with the note, which also hides the display, so the two widgets are never visible
    // together.
    showContents(ClipboardContents::note());
    if (QClipboard *board = clipboard())
        connect(board, &QClipboard::dataChanged, this, &ClipboardWindow::receiveClipboardChanged);
}

ClipboardWindow::~ClipboardWindow() = default;

bool ClipboardWindow::okToClose()
{
    hideThroughShell();
    // The refusal keeps the window and its contents alive for the next show.
    return false;
}

bool ClipboardWindow::doClose(bool withoutSaving)
{
    Q_UNUSED(withoutSaving);
    hideThroughShell();
    return true;
}

void ClipboardWindow::refreshFromClipboard()
{
    QClipboard *board = clipboard();
    // Without a clipboard, null data is passed on and gives the note.
    showContents(ClipboardContents::of(board ? board->mimeData() : nullptr));
}

void ClipboardWindow::receiveClipboardChanged()
{
    // A hidden window makes no formats of a large copy; its next show
    // refreshes it.
    if (isVisible())
        refreshFromClipboard();
}

void ClipboardWindow::showContents(const ClipboardContents &contents)
{
    if (contents.kind == ClipboardContents::Kind::Text) {
        // Clearing, not just hiding, releases the old table or picture and cancels a drawing still
        // running for it.
        m_display->clearContents();
        m_display->hide();
        m_text->setPlainText(contents.text);
        m_text->show();
    } else {
        // The text edit would otherwise hold on to a long text while a picture or table is shown.
        m_text->clear();
        m_text->hide();
        m_display->setContents(contents);
        m_display->show();
    }
    update();
}

void ClipboardWindow::adjustWindowPosition(bool restart)
{
    Q_UNUSED(restart);
    placeToolWindowCentred(this, RememberedPositionIndex);
}

void ClipboardWindow::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // Runs once, and only when the native window exists, since the steps below work on its frame
    // and screen position. Later shows keep the size and place the user gave the window.
    if (m_firstShow && testAttribute(Qt::WA_WState_Created)) {
        m_firstShow = false;
        // Size first, then the fit to the screen, and the position last, so that the window is
        // placed with its final size.
        resizeWindowFrame(this, FirstShowSize);
        fitWindowToScreen(this);
        adjustWindowPosition(false);
    }
}
