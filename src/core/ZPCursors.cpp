#include "core/ZPCursors.h"

#include "core/ZPIcons.h"

#include <QPixmap>

namespace {

struct CursorEntry
{
    int number;
    const char *path;
    int hotX;
    int hotY;
};

const CursorEntry kCursors[] = {
    {1, ":/cursors/resources/cursors/Eraser_cursor.png", 11, 21},
    {2, ":/cursors/resources/cursors/Ident_cursor.png", 15, 15},
    {3, ":/cursors/resources/cursors/ZoomIn_cursor.png", -1, -1},
    {4, ":/cursors/resources/cursors/ZoomOut_cursor.png", -1, -1},
    {5, ":/cursors/resources/cursors/CreateObject_cursor.png", -1, -1},
    {6, ":/cursors/resources/cursors/DataSelect_cursor.png", -1, -1},
};

} // namespace

ZPCursors::ZPCursors()
{
    ZPIcons::registerResources();
    for (const CursorEntry &c : kCursors)
        m_cursors.insert(c.number, Entry{QString::fromLatin1(c.path), QPoint(c.hotX, c.hotY)});
}

ZPCursors::~ZPCursors() = default;

QCursor ZPCursors::cursor(int number) const
{
    const auto it = m_cursors.constFind(number);
    if (it != m_cursors.cend())
        return QCursor(QPixmap(it->resourcePath), it->hotSpot.x(), it->hotSpot.y());
    switch (number) {
    case -2:
        return QCursor(Qt::IBeamCursor);
    case -3:
        return QCursor(Qt::CrossCursor);
    case -4:
        return QCursor(Qt::SizeHorCursor);
    case -5:
        return QCursor(Qt::SizeVerCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}
