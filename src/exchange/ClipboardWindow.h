#pragma once

#include "core/WindowBase.h"

#include <QStringList>

// The clipboard window: shows what the clipboard holds.
// Closing it only hides it.
class ClipboardWindow : public WindowBase
{
    Q_OBJECT
public:
    explicit ClipboardWindow(QWidget *parent = nullptr);
    ~ClipboardWindow() override;

    bool okToClose() override;

    // Refills the display from the clipboard; called after each show.
    void refreshFromClipboard();
    // What the clipboard held at the last refresh.
    const QStringList &clipboardFormats() const { return m_formats; }

signals:
    void aboutToHide();

private:
    QStringList m_formats;
};
