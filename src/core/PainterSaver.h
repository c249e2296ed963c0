#pragma once

class QPainter;

// Saves a painter's state when asked to and restores it once: early through
// restore(), at the latest when the guard goes out of scope.
class PainterSaver
{
public:
    PainterSaver(QPainter *painter, bool saveNow);
    virtual ~PainterSaver();

    PainterSaver(const PainterSaver &) = delete;
    PainterSaver &operator=(const PainterSaver &) = delete;

    // Restores the saved state when a save is pending; otherwise nothing.
    void restore();
    bool isSaved() const { return m_saved; }

private:
    QPainter *m_painter;   // not owned
    bool m_saved = false;
};
