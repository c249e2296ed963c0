#pragma once

class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The controls of the general fit library dialog, named by their object
// names. The dialog owns the widgets through Qt's parent chain.
struct GeneralFitLibraryDialogForm
{
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QListWidget *fitList = nullptr;
    QLineEdit *nameEdit = nullptr;
    QPushButton *addFit = nullptr;
    QPushButton *duplicateFit = nullptr;
    QPushButton *deleteFit = nullptr;
    QPushButton *editFit = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};
