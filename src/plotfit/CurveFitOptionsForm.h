#pragma once

class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

// The controls of the curve fit options dialog, named by their object
// names. The dialog owns the widgets through Qt's parent chain.
struct CurveFitOptionsForm
{
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QLabel *numPointsLabel = nullptr;
    QSpinBox *numPoints = nullptr;
    QCheckBox *r2CheckBox = nullptr;
    QCheckBox *extrapolateCheckBox = nullptr;
    QCheckBox *forceZeroCheckBox = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};
