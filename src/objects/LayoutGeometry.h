#pragma once

#include <QSizeF>

// Where a layout item places its plot on the layout page, in hundredths of
// an inch (a length L is L x 72 / 100 points).
struct LayoutGeometry
{
    // True: the plot at its own page size; false: at the stored size.
    bool naturalSize = true;
    // True: offset and size are those of the plot's page; false: of its
    // axes frame.
    bool anchorIsPage = false;
    // The anchor's top-left on the layout page (width x, height y).
    QSizeF offset{0, 0};
    // The anchor's size in the stored-size mode, of the frame and of the
    // page; a 0 component follows from the other by the plot's ratio.
    QSizeF frameSize{0, 0};
    QSizeF pageSize{0, 0};

    bool operator==(const LayoutGeometry &o) const
    {
        return naturalSize == o.naturalSize && anchorIsPage == o.anchorIsPage && offset == o.offset
            && frameSize == o.frameSize && pageSize == o.pageSize;
    }
    bool operator!=(const LayoutGeometry &o) const { return !(*this == o); }
};
