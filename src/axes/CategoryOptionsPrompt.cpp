#include "axes/CategoryOptionsPrompt.h"

#include "axes/CatOptionsDialog.h"

#include <QApplication>

namespace CategoryOptionsPrompt {

namespace {

Chooser &installed()
{
    static Chooser chooser;
    return chooser;
}

bool askByDialog(int &choice)
{
    CatOptionsDialog dialog(choice, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return true;
}

} // namespace

bool ask(int &choice)
{
    const Chooser &c = installed();
    return c ? c(choice) : askByDialog(choice);
}

Chooser setChooser(Chooser chooser)
{
    Chooser old = std::move(installed());
    installed() = std::move(chooser);
    return old;
}

} // namespace CategoryOptionsPrompt
