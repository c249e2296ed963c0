/*
 * Sends a click out as a signal carrying the opposite state, and changes picture and height only
 * when setHeaderButtonValue is called with a new state.
 */
#include "data/HeaderExpandButton.h"

#include "core/AppServices.h"
#include "data/DataTableModel.h"

#include <QIcon>

namespace {

constexpr int ExpandPicture = 32;
constexpr int CollapsePicture = 35;
constexpr int ButtonWidth = 15;

} // namespace

HeaderExpandButton::HeaderExpandButton(QWidget *parent)
    : QToolButton(parent)
{
    setIcon(appIcon(ExpandPicture));
    setIconSize(QSize(ButtonWidth, DataTableModel::CollapsedHeaderHeight));
    connect(this, &QToolButton::clicked, this, &HeaderExpandButton::toggleHeaderExpansion);
    setToolTip(appText(92));
    setFocusPolicy(Qt::NoFocus);
}

QSize HeaderExpandButton::sizeHint() const
{
    return QSize(ButtonWidth, expanded ? DataTableModel::ExpandedHeaderHeight : DataTableModel::CollapsedHeaderHeight);
}

void HeaderExpandButton::toggleHeaderExpansion()
{
    emit headerExpandButtonToggled(!expanded);
}

void HeaderExpandButton::setHeaderButtonValue(bool newValue)
{
    if (newValue == expanded)
        return;
    // Must be set before the icon size, because sizeHint reads it; updateGeometry then makes the
    // layout ask for the new height.
    expanded = newValue;
    setIcon(appIcon(expanded ? CollapsePicture : ExpandPicture));
    setIconSize(sizeHint());
    updateGeometry();
}
