#pragma once

#include "plotfit/DisplayFitResultsForm.h"

#include <QDialog>
#include <QString>

class GeneralFitTable;
class ZPTable;
struct ColumnCurveFit;

// "Fit Results": a fit's coefficient table as a picture under a heading
// that names the kind of fit, with copies of its parameters into the
// calculator and of its results onto the clipboard, as often as the user
// likes. The record, the library and the table are the caller's and must
// outlive the window; the text is copied. The window keeps its geometry for
// the run, saved on OK only.
class DisplayFitResults : public QDialog
{
    Q_OBJECT
public:
    DisplayFitResults(const ColumnCurveFit *fit, const GeneralFitTable *library, const QString &text,
                      const ZPTable *table, QWidget *parent = nullptr);
    ~DisplayFitResults() override;

    const DisplayFitResultsForm &form() const { return m_ui; }
    // The MiscStrings number of the heading of a fit kind; 0 when the
    // form's own stays.
    static int headingText(int kind);

public slots:
    void accept() override;
    void doCopyToClipboard();
    void doCopyToCalculator();

private:
    DisplayFitResultsForm m_ui;
    QString m_text;
    const ZPTable *m_table;
    const ColumnCurveFit *m_fit;
    const GeneralFitTable *m_library;
};
