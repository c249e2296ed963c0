#pragma once

#include "core/WindowBase.h"

#include <QString>

class MainWindow;
class ZPApplication;

// A shown main window installed on the running application, on a fixed
// 1920 x 1040 screen area. Its destruction closes every registered window
// without asking (so the live counts go back), deletes the tool windows and
// the main window and leaves the register empty.
class MainWindowFixture
{
public:
    static const QRect ScreenArea;

    MainWindowFixture();
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    MainWindow *window() const { return m_window; }

    // Closes and deletes every registered window and empties the register.
    static void clearRegister();

private:
    MainWindow *m_window = nullptr;
};

// A window of any kind with scripted answers, for the kinds that have no
// class of their own here and for windows that refuse to close.
class StubWindow : public WindowBase
{
    Q_OBJECT
public:
    explicit StubWindow(int kind, const QString &name = QString());

    bool okToClose() override { return allowClose; }
    bool closeWindow(ZPWinSaveOptions option = 0) override;
    void adjustMenuState() override { ++menuStateUpdates; }
    void setActiveUndoStack() override { ++undoStackUpdates; }

    bool allowClose = true;
    int menuStateUpdates = 0;
    int undoStackUpdates = 0;
    int closeRequests = 0;
    int lastOption = -1;
};
