#include "core/ColorDialogRunner.h"

#include <QColorDialog>

namespace {

ColorDialogRunner::Runner &replacement()
{
    static ColorDialogRunner::Runner runner;
    return runner;
}

} // namespace

QColor ColorDialogRunner::getColor(const QColor &initial, QWidget *parent)
{
    if (const Runner &runner = replacement())
        return runner(initial, parent);
    return QColorDialog::getColor(initial, parent, QString());
}

void ColorDialogRunner::setRunner(Runner runner)
{
    replacement() = std::move(runner);
}
