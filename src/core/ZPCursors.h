#pragma once

#include <QCursor>
#include <QHash>
#include <QPoint>
#include <QString>

// The program's own cursors by number (1 to 6), with Qt's standard shapes
// standing in for a few negative numbers and the arrow for everything else.
class ZPCursors
{
public:
    struct Entry
    {
        QString resourcePath;
        QPoint hotSpot; // (-1, -1): the centre of the picture
    };

    ZPCursors();
    virtual ~ZPCursors();

    // Our picture for 1 to 6; -2 I-beam, -3 cross, -4 horizontal and -5
    // vertical resize; the arrow for any other number.
    QCursor cursor(int number) const;
    Entry entry(int number) const { return m_cursors.value(number); }
    int count() const { return m_cursors.size(); }

private:
    QHash<int, Entry> m_cursors;
};
