#pragma once

#include "calc/ProgramServices.h"

#include <functional>

class Calculator;

// The program services the application installs: "prmt", "inpt" and "view"
// run their dialogs (CProgPrompt, CProgInput, CProgView) through
// SmallDialogRunner, with the calculator's display digits + 1, and "sload"
// goes to the document opener the application hands in. The plot script
// and the rest keep the defaults.
class DialogProgramServices : public ProgramServices
{
public:
    // Opens the document at a path; true on failure.
    using DocumentOpener = std::function<bool(const QString &path)>;
    // Runs the plot script window's script; true when there is none or
    // the run failed.
    using ScriptRunner = std::function<bool()>;

    DialogProgramServices(const Calculator &calculator, DocumentOpener opener, ScriptRunner scriptRunner = {});
    ~DialogProgramServices() override;

    bool prompt(QWidget *parent, const QString &title, const QString &label, double &value) override;
    bool input(QWidget *parent, const QString &title, const QStringList &labels, QVector<double> &values) override;
    void view(QWidget *parent, const QString &title, const QStringList &labels,
              const QVector<double> &values) override;
    bool openDocument(const QString &path) override;
    bool runPlotScript() override;

private:
    int shownDigits() const;

    const Calculator &m_calculator;
    DocumentOpener m_opener;
    ScriptRunner m_scriptRunner;
};
