#pragma once

class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class editor_area;

// The controls of the general fit definition dialog, named by their object
// names. The dialog owns the widgets through Qt's parent chain; this only
// names them.
struct GeneralFitDialogForm
{
    static constexpr int PartialButtonCount = 9;

    // Builds every control into the dialog and sets the texts.
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    // The text view.
    QFrame *editorAreaFrame = nullptr;
    editor_area *editorArea = nullptr;
    QDialogButtonBox *editOkCancel = nullptr;

    // The form.
    QFrame *genfitAreaFrame = nullptr;
    QLabel *label = nullptr;
    QButtonGroup *degRadGroup = nullptr;
    QRadioButton *degButton = nullptr;
    QRadioButton *radianButton = nullptr;
    QPlainTextEdit *eqnEdit = nullptr;
    QLabel *errorLbl = nullptr;
    QLineEdit *errorEdit = nullptr;
    QLabel *percentLbl = nullptr;
    QCheckBox *usePartials = nullptr;
    QCheckBox *weightData = nullptr;
    QPushButton *helpButton = nullptr;
    QPushButton *fileButton = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    // The partial derivatives.
    QFrame *partialsFrame = nullptr;
    QLabel *partialLbl = nullptr;
    QPlainTextEdit *partialEdit = nullptr;
    QPushButton *partialButtons[PartialButtonCount] = {};   // p1Button .. p9Button
};
