/*
 * Lets a running program ask for and show values through modal dialogs, and passes document and
 * script requests to the functions given at construction. prompt and input answer true only when
 * the dialog is accepted. The calculator is held by reference and must outlive this object.
 */
#include "calc/DialogProgramServices.h"

#include "calc/CProgInput.h"
#include "calc/CProgPrompt.h"
#include "calc/CProgView.h"
#include "calc/Calculator.h"
#include "datawindow/SmallDialogRunner.h"

DialogProgramServices::DialogProgramServices(const Calculator &calculator, DocumentOpener opener,
                                             ScriptRunner scriptRunner)
    : m_calculator(calculator), m_opener(std::move(opener)), m_scriptRunner(std::move(scriptRunner))
{
}

DialogProgramServices::~DialogProgramServices() = default;

int DialogProgramServices::shownDigits() const
{
    // Read afresh for each dialog, so a program that changes the display digits affects its next
    // one; 5 display digits give 6 here.
    return m_calculator.displayDigits + 1;
}

bool DialogProgramServices::prompt(QWidget *parent, const QString &title, const QString &label, double &value)
{
    // The dialog edits a copy, so cancelling leaves the caller's value unchanged.
    double edited = value;
    CProgPrompt dialog(label, title, &edited, shownDigits(), parent);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return false;
    value = edited;
    return true;
}

bool DialogProgramServices::input(QWidget *parent, const QString &title, const QStringList &labels,
                                  QVector<double> &values)
{
    // As in prompt, the caller's whole set is replaced on acceptance or not at all.
    QVector<double> edited = values;
    CProgInput dialog(title, labels, &edited, shownDigits(), parent);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return false;
    values = edited;
    return true;
}

void DialogProgramServices::view(QWidget *parent, const QString &title, const QStringList &labels,
                                 const QVector<double> &values)
{
    CProgView dialog(MacroResults{title, labels, values}, shownDigits(), parent);
    (void)SmallDialogRunner::run(dialog);
}

bool DialogProgramServices::openDocument(const QString &path)
{
    // An empty function would throw when called, so the base class answers instead.
    return m_opener ? m_opener(path) : ProgramServices::openDocument(path);
}

bool DialogProgramServices::runPlotScript()
{
    return m_scriptRunner ? m_scriptRunner() : ProgramServices::runPlotScript();
}
