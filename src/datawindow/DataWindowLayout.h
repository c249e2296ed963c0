#pragma once

#include "core/MacFontTable.h"
#include "data/DataTableCell.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

// The stored view of a data window: what a data document keeps of the
// window besides its columns, and what a copy of a window takes over from
// its source. The window applies the splits and scroll positions at its
// first show.
struct DataWindowLayout
{
    static constexpr int PaneCount = 4;
    // The largest stored window side; a stored size is held to
    // 0..MaxWindowSide before it makes a rectangle.
    static constexpr int MaxWindowSide = 32767;
    static QRect storedWindowRect(qint64 width, qint64 height);

    explicit DataWindowLayout(int startColumn = 0);

    // Back to the defaults; the start column stays.
    void reset();

    qint32 startColumn = 0;
    QString note;
    QRect windowRect;   // only its size is used
    qint32 columnCount = 0;
    qint32 rowCount = 0;
    bool horizontalSplit = false;
    bool verticalSplit = false;
    bool showToolStrip = true;
    bool expandedHeader = false;
    qint32 horizontalSplitPosition = 0;
    qint32 verticalSplitPosition = 0;
    // Horizontal and vertical scroll-bar values of each pane.
    QVector<QPoint> paneScrollPositions;
    QVector<qint32> columnWidths;
    QVector<qint32> rowHeights;
    // The numbered fonts of a version-13 document's column styles.
    MacFontTable fonts;
    DataTableCell currentCell;
};
