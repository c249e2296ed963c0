#pragma once

#include <QMargins>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QSize>

class QDataStream;

// The page set-up of a document window or of the application: paper size,
// orientation and margins, all in points. The size is the paper's portrait
// size whatever the orientation.
class PageSettings
{
public:
    // Letter, portrait, no margins.
    PageSettings();
    // The size is the id's standard size (none for Custom or an unknown id).
    PageSettings(QPageSize::PageSizeId id, QPageLayout::Orientation orientation, const QMargins &margins);

    qint32 pageSizeId() const { return m_pageSizeId; }
    qint32 orientation() const { return m_orientation; }
    QSize sizePoints() const { return m_size; }
    QMargins margins() const { return m_margins; }
    void setOrientation(qint32 orientation) { m_orientation = orientation; }
    void setPageSizeId(qint32 id) { m_pageSizeId = id; }
    void setSizePoints(const QSize &size) { m_size = size; }
    void setMargins(const QMargins &margins) { m_margins = margins; }

    // The printable rectangle in points for an orientation (1 landscape):
    // the paper less its margins, 27 points on every side when no margin is
    // set, else each margin at least 20.
    QRect pageRectFor(qint32 orientation) const;
    QRect pageRect() const { return pageRectFor(m_orientation); }
    // The sheet's own size in the current orientation, as the word "Paper"
    // reads: Letter is 8.5 x 11 in, whatever its margins.
    double paperWidthInches() const;
    double paperHeightInches() const;

    bool operator==(const PageSettings &other) const;
    bool operator!=(const PageSettings &other) const { return !(*this == other); }

private:
    qint32 m_pageSizeId;
    qint32 m_orientation;
    QSize m_size;
    QMargins m_margins;
};

// Takes the layout's page size, orientation and margins. A custom landscape
// size that is a standard sheet turned sideways becomes that sheet.
void setPageSettingsFromLayout(PageSettings &settings, const QPageLayout &layout);

// The record: tag, version 1, page size id, orientation, width, height and
// the left, top, right and bottom margins, all int32. A wrong tag throws
// ZPException(9, 14), a wrong version ZPException(10, 15); a page size id
// that names no page size reads as Custom, keeping the size stored with it.
QDataStream &writePageSettings(QDataStream &out, const PageSettings &settings);
QDataStream &readPageSettings(QDataStream &in, PageSettings &settings);
