#pragma once

#include "core/WindowBase.h"

class ClipboardDisplay;
class QTextEdit;
struct ClipboardContents;

// The clipboard window: shows what the clipboard holds (ClipboardContents)
// and follows every change of it while it is shown; a text or a note in its
// text edit, a picture, an image or a table in its display. Closing it only
// hides it. The application makes it on the first Windows > Clipboard and
// refreshes it after each show.
class ClipboardWindow : public WindowBase
{
    Q_OBJECT
public:
    explicit ClipboardWindow(QWidget *parent = nullptr);
    ~ClipboardWindow() override;

    // Hides the window and refuses the close.
    bool okToClose() override;

    // Shows what the clipboard holds now.
    void refreshFromClipboard();
    void showContents(const ClipboardContents &contents);

    QTextEdit *textEdit() const { return m_text; }
    ClipboardDisplay *display() const { return m_display; }
    bool firstShowPending() const { return m_firstShow; }

public slots:
    // A change of the clipboard: shown at once, or at the next show of a
    // hidden window (whose show refreshes it).
    void receiveClipboardChanged();
    // At the remembered position when the frame lies on the screen there,
    // else centred in the area at that position, else centred.
    void adjustWindowPosition(bool restart = false) override;
    // Hides the window; answers true.
    bool doClose(bool withoutSaving = false) override;

signals:
    // The application is about to hide the window.
    void aboutToHide();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTextEdit *m_text = nullptr;
    ClipboardDisplay *m_display = nullptr;
    bool m_firstShow = true;
};
