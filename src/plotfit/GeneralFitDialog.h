#pragma once

#include "fit/GeneralFit.h"
#include "plotfit/GeneralFitDialogForm.h"

#include <QDialog>
#include <QSize>

#include <functional>

// "General Curve Fit Definition": edits one general fit, its equation with
// the starting values, the allowable error, the two flags and the nine
// partial-derivative texts, either in the form or as ten lines of one text
// (line 1 the equation, lines 2-10 dF/dM1 to dF/dM9) that can be opened,
// saved, printed and searched. Every text passes the fit syntax check
// before it is kept; all edits go to a working copy that reaches the
// caller's fit, and the degree mode the calculator, only on OK.
class GeneralFitDialog : public QDialog
{
    Q_OBJECT
public:
    GeneralFitDialog(GeneralFit *fit, QWidget *parent = nullptr);
    ~GeneralFitDialog() override;

    const GeneralFitDialogForm &form() const { return m_ui; }
    const GeneralFit &workingCopy() const { return m_work; }
    // -1 before the first partial is shown.
    int shownPartial() const { return m_shownPartial; }
    bool isTextViewShown() const { return m_textViewShown; }

    // What Help opens; the application installs its help page.
    static void setHelpHandler(std::function<void()> handler);

public slots:
    void accept() override;

    void doHelpButton();
    void doFileButton();
    void usePartials(bool checked);
    void weightData(bool checked);
    void doPartial1() { showPartial(0, true); }
    void doPartial2() { showPartial(1, true); }
    void doPartial3() { showPartial(2, true); }
    void doPartial4() { showPartial(3, true); }
    void doPartial5() { showPartial(4, true); }
    void doPartial6() { showPartial(5, true); }
    void doPartial7() { showPartial(6, true); }
    void doPartial8() { showPartial(7, true); }
    void doPartial9() { showPartial(8, true); }
    void editAreaOK();
    void editAreaCancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True on a syntax error (the check has shown its message).
    bool commitEquation();
    bool commitPartial();
    void showPartial(int i, bool commit);
    void showTextView();
    void showForm();
    // False when a line fails the syntax check; nothing is stored then.
    bool readTextView();
    void resizeToHeight(int height);
    void resizeTo(const QSize &size);

    GeneralFitDialogForm m_ui;
    GeneralFit *m_fit;
    GeneralFit m_work;
    int m_shownPartial = -1;
    bool m_partialsShown = false;
    bool m_textViewShown = false;
    QSize m_formSize;
    QSize m_textViewSize;
    QSize m_withPartialsSize;
    QSize m_withoutPartialsSize;
};
