#pragma once

#include <QSize>
#include <QString>

class QIcon;
class QPaintEvent;
class QWidget;

// What the two axis tools of the palette share: their size and their
// picture, an icon on white inside the tool with an optional caption over it.
namespace AxisToolPainting {

constexpr QSize ToolSize(51, 25);

void paint(QWidget &tool, const QPaintEvent &event, const QIcon &icon, const QString &caption);

} // namespace AxisToolPainting
