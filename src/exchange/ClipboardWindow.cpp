#include "exchange/ClipboardWindow.h"

#include "core/AppShell.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

ClipboardWindow::ClipboardWindow(QWidget *parent)
    : WindowBase(parent, WindowKind::Clipboard)
{
    setWindowName(QStringLiteral("Clipboard"));
    resize(400, 300);
}

ClipboardWindow::~ClipboardWindow() = default;

bool ClipboardWindow::okToClose()
{
    if (AppShell *shell = appShell())
        shell->showHideToolWindow(WindowKind::Clipboard, false);
    return false;
}

void ClipboardWindow::refreshFromClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    m_formats = data ? data->formats() : QStringList();
    update();
}
