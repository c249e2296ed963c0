#pragma once

#include <QMdiSubWindow>
#include <QSize>

// The frame of one window in the main window's document area. It resizes
// itself when its window asks, keeps the floating tool windows from being
// maximised, completes a window's first placement when it leaves the
// maximised state and passes moves on to its window.
class MainSubWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit MainSubWindow(QWidget *parent = nullptr);
    ~MainSubWindow() override;

signals:
    // Hidden by the program (not by minimising the main window): the front
    // may have to pass to the next window.
    void frameHidden(QMdiSubWindow *frame);

public slots:
    void getResizeWindow(QSize size);
    void receiveWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

protected:
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
