#pragma once

#include <QColor>

#include <functional>

class QWidget;

// Runs the standard colour dialog for the colour wells and the palette
// editor: an initial colour, the given parent, Qt's own title and no
// options. A test puts its own chooser in place, so no dialog blocks.
class ColorDialogRunner
{
public:
    // The chosen colour, or an invalid one when the dialog was cancelled.
    using Runner = std::function<QColor(const QColor &initial, QWidget *parent)>;

    static QColor getColor(const QColor &initial, QWidget *parent);
    // An empty runner brings the standard dialog back.
    static void setRunner(Runner runner);
};
