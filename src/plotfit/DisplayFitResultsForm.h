#pragma once

class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;

// The controls of the fit results window, named by their object names.
// The window owns the widgets through Qt's parent chain.
struct DisplayFitResultsForm
{
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QLabel *tblTypeLbl = nullptr;
    QLabel *tblDisplay = nullptr;
    QLabel *copyLbl = nullptr;
    QPushButton *copyToCalcButton = nullptr;
    QPushButton *copyToClipButton = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};
