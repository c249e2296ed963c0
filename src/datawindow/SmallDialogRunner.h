#pragma once

#include <functional>

class QDialog;

// Runs the modal dialogs of the data commands (Add Rows, Add Columns, Go To
// Cell, Create Series, Rename, Summary Statistics, the t and Wilcoxon
// tests, ANOVA and Dunnett's control group). A test puts a runner in place
// of exec() that edits the dialog's fields and accepts or rejects it,
// so the real dialogs run inside the commands without blocking.
class SmallDialogRunner
{
public:
    using Runner = std::function<int(QDialog &dialog)>;
    // The dialog's result code (QDialog::Accepted or Rejected).
    static int run(QDialog &dialog);
    // An empty runner brings exec() back.
    static void setRunner(Runner runner);
};
