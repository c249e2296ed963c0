#pragma once

#include "core/WindowBase.h"

class QUndoView;
class QVBoxLayout;

// The floating undo history window: lists the undo stack of the active
// window, whichever window made its stack the active one of the
// application's undo group. Closing it only hides it; action 175 follows
// whether it is shown.
class UndoView : public WindowBase
{
    Q_OBJECT
public:
    explicit UndoView(QWidget *parent = nullptr);
    ~UndoView() override;

    // Hides the window and refuses the close.
    bool okToClose() override;

    QUndoView *undoView() const { return view; }
    // Until its first real show the window keeps the remembered position
    // of the preferences instead of its own.
    bool hasBeenShown() const { return !firstShow; }
    bool isMenuChecked() const { return menuChecked; }

public slots:
    // At the remembered position when it keeps the window inside the
    // area, else centred in the area.
    void adjustWindowPosition(bool restart = false) override;
    bool doClose(bool withoutSaving = false) override;
    void checkUndoViewMenu(bool on);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QUndoView *view = nullptr;
    QVBoxLayout *layout = nullptr;
    bool firstShow = true;
    bool menuChecked = false;
};
