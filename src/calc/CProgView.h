#pragma once

#include "calc/MacroResults.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTextEdit;

// The "Macro Results" box of the macro instruction "view": registers 0 to
// n-1 as a table under the program's title, which "To Clipboard" copies.
// OK keeps the "Data Only" state for later boxes; Escape forgets it.
class CProgView : public QDialog
{
    Q_OBJECT
public:
    // digits: the significant digits the values are shown with.
    CProgView(const MacroResults &results, int digits, QWidget *parent = nullptr);
    ~CProgView() override;

    QTextEdit *resultsView() const { return m_results; }
    QCheckBox *dataOnlyBox() const { return m_dataOnly; }

public slots:
    void copyToClipboard();
    void accept() override;

private:
    void fillResults();

    MacroResults m_content;
    int m_digits;
    QTextEdit *m_results = nullptr;
    QCheckBox *m_dataOnly = nullptr;
    QPushButton *m_toClipboard = nullptr;
    QPushButton *m_okButton = nullptr;
};
