#pragma once

class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class editor_area;

// The controls of the Function Plot dialog on its two pages, named by
// their object names. The dialog owns the widgets through Qt's parent
// chain; this only names them.
struct FunctionPlotForm
{
    // Builds every control into the dialog, the text page hidden.
    void setupUi(QDialog *dialog);

    // The main page.
    QFrame *functionFrame = nullptr;
    QLabel *yLabel = nullptr;
    QPlainTextEdit *functionEdit = nullptr;
    QLabel *xMinLabel = nullptr;
    QLineEdit *xMinEdit = nullptr;
    QLabel *xMaxLabel = nullptr;
    QLineEdit *xMaxEdit = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *numPointsEdit = nullptr;
    QButtonGroup *degRadGroup = nullptr;
    QRadioButton *degreeButton = nullptr;
    QRadioButton *radianButton = nullptr;
    QPushButton *fileButton = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QPushButton *replotButton = nullptr;
    QPushButton *newPlotButton = nullptr;

    // The text page.
    QFrame *editorAreaFrame = nullptr;
    editor_area *editorArea = nullptr;
    QDialogButtonBox *editOkCancel = nullptr;
};
