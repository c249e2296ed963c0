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
    // The dialog works on a copy: a choice not made yet (-1) opens it on
    // the first choice, but stays not made when the question is cancelled.
    int code = choice;
    CatOptionsDialog dialog(&code, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = code;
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
