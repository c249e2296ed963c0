#pragma once

#include <QPoint>
#include <QRect>

class QWidget;
class WindowBase;

// The cascade of one kind of document window: the first frame placed goes
// to the top right of the document area, each later one a step left of and
// below the last. One object per window kind, so that data and plot windows
// keep their own cascades.
class CascadePlacement
{
public:
    // Moves the frame to its place in the cascade; restart begins a new
    // cascade from the corner. Answers false, and does nothing, without a
    // frame or the application object.
    bool place(QWidget *frame, bool restart);
    // A window's first placement: its frame takes its place in the cascade
    // and the window's position is no longer pending. Nothing without a
    // frame or the application.
    void placeWindow(WindowBase *window, bool restart);
    // A window's frame moved: the cascade goes on from there.
    void noteWindowMoved(const WindowBase *window);
    // The next frame placed starts a new cascade.
    void reset() { m_first = true; }
    // The user moved a frame: the cascade goes on from there.
    void noteMoved(const QPoint &framePosition) { m_last = framePosition; }
    QPoint lastPosition() const { return m_last; }

    // An area measured in the main window's coordinates, in those that the
    // frame moves in.
    static QRect areaForFrame(const QWidget *frame, const QRect &area);

private:
    bool m_first = true;
    QPoint m_last;
};
