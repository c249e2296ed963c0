/*
 * Holds a page set-up, derives the printable area and sheet size from it, and moves it to and from
 * QPageLayout and the document stream. The stored size stays portrait, and the methods that need
 * the real sheet transpose it for landscape. Id and size are separate values that the setters do
 * not tie together, so code that changes one must set the other too, as the layout and stream
 * readers do.
 */
#include "core/PageSettings.h"

#include "core/RecordTags.h"

#include <QDataStream>

namespace {

constexpr int DefaultPrintMargin = 27;
constexpr int MinimumPrintMargin = 20;
constexpr double PointsPerInch = 72.0;

bool isKnownPageSizeId(qint32 id)
{
    // Custom lies inside this range and so counts as known, which is why standardSize() excludes
    // it separately.
    return id >= 0 && id <= qint32(QPageSize::LastPageSize);
}

QSize standardSize(qint32 id)
{
    // The static size table of QPageSize has no bounds check of its own.
    if (!isKnownPageSizeId(id) || id == qint32(QPageSize::Custom))
        return QSize();
    return QPageSize::sizePoints(QPageSize::PageSizeId(id));
}

} // namespace

PageSettings::PageSettings()
    : PageSettings(QPageSize::Letter, QPageLayout::Portrait, QMargins())
{
}

PageSettings::PageSettings(QPageSize::PageSizeId id, QPageLayout::Orientation orientation,
                           const QMargins &margins)
    : m_pageSizeId(qint32(id))
    , m_orientation(qint32(orientation))
    , m_size(standardSize(qint32(id)))
    , m_margins(margins)
{
}

// An orientation value other than Landscape is treated as portrait. Portrait Letter, 612 x 792,
// without margins gives 558 x 738 at (27, 27).
QRect PageSettings::pageRectFor(qint32 orientation) const
{
    QRect rect(QPoint(0, 0), m_size);
    if (orientation == qint32(QPageLayout::Landscape))
        rect.setSize(m_size.transposed());

    // Works on a copy, so the margins as set stay unchanged for saving and comparing. They apply
    // to the sheet after turning and do not rotate with it.
    QMargins margins = m_margins;
    // True only when all four are zero. A single margin of 36 on the left takes the other branch
    // and gives 36, 20, 20, 20, not 27 for the unset sides.
    if (margins.isNull()) {
        margins = QMargins(DefaultPrintMargin, DefaultPrintMargin, DefaultPrintMargin, DefaultPrintMargin);
    } else {
        margins.setLeft(qMax(margins.left(), MinimumPrintMargin));
        margins.setTop(qMax(margins.top(), MinimumPrintMargin));
        margins.setRight(qMax(margins.right(), MinimumPrintMargin));
        margins.setBottom(qMax(margins.bottom(), MinimumPrintMargin));
    }
    return rect.marginsRemoved(margins);
}

double PageSettings::paperWidthInches() const
{
    // Letter in landscape is 792 points wide, which gives 11 inches.
    const QSize sheet = m_orientation == qint32(QPageLayout::Landscape) ? m_size.transposed() : m_size;
    return sheet.width() / PointsPerInch;
}

double PageSettings::paperHeightInches() const
{
    const QSize sheet = m_orientation == qint32(QPageLayout::Landscape) ? m_size.transposed() : m_size;
    return sheet.height() / PointsPerInch;
}

bool PageSettings::operator==(const PageSettings &other) const
{
    return m_pageSizeId == other.m_pageSizeId && m_orientation == other.m_orientation && m_size == other.m_size
        && m_margins == other.m_margins;
}

void setPageSettingsFromLayout(PageSettings &settings, const QPageLayout &layout)
{
    const QPageSize pageSize = layout.pageSize();
    qint32 id = qint32(pageSize.id());
    QSize size = pageSize.sizePoints();
    const qint32 orientation = qint32(layout.orientation());

    // A 792 x 612 landscape sheet arrives as Custom. Turned, it matches Letter, so it is stored as
    // Letter at 612 x 792 with the orientation still landscape; left as it was, pageRectFor()
    // would transpose it to an upright sheet.
    if (id == qint32(QPageSize::Custom) && orientation == qint32(QPageLayout::Landscape)) {
        const QPageSize turned(size.transposed(), QString(), QPageSize::FuzzyMatch);
        if (turned.isValid() && turned.id() != QPageSize::Custom) {
            id = qint32(turned.id());
            // The size kept is the layout's own, turned, and not the standard one, which may
            // differ slightly under the fuzzy match.
            size = size.transposed();
        }
    }
    settings.setPageSizeId(id);
    settings.setSizePoints(size);
    settings.setMargins(layout.marginsPoints());
    settings.setOrientation(orientation);
}

QDataStream &writePageSettings(QDataStream &out, const PageSettings &settings)
{
    writeRecordHeader(out, RecordTags::PageSettings);
    const QSize size = settings.sizePoints();
    const QMargins margins = settings.margins();
    // Eight qint32 values whose order readPageSettings() relies on; the explicit casts fix the
    // width of each on the stream.
    out << settings.pageSizeId() << settings.orientation() << qint32(size.width()) << qint32(size.height())
        << qint32(margins.left()) << qint32(margins.top()) << qint32(margins.right())
        << qint32(margins.bottom());
    return out;
}

QDataStream &readPageSettings(QDataStream &in, PageSettings &settings)
{
    // Checked before anything is assigned, so a header that throws leaves the settings untouched.
    readRecordHeader(in, RecordTags::PageSettings);
    qint32 id = 0;
    qint32 orientation = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    in >> id >> orientation >> width >> height >> left >> top >> right >> bottom;
    // The id is checked because it serves as a QPageSize::PageSizeId elsewhere. Size, orientation
    // and margins are taken as stored, and pageRectFor() applies its minimum margins only when
    // asked for the rectangle.
    settings.setPageSizeId(isKnownPageSizeId(id) ? id : qint32(QPageSize::Custom));
    settings.setOrientation(orientation);
    settings.setSizePoints(QSize(width, height));
    settings.setMargins(QMargins(left, top, right, bottom));
    return in;
}
