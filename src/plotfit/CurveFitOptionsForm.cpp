/*
 * Builds the controls of the fit options dialog in code and sets their texts. setupUi() creates
 * and lays out the widgets, then calls retranslateUi(), which can be called again later but needs
 * the widgets to exist.
 */
#include "plotfit/CurveFitOptionsForm.h"

#include "plotfit/CurveFitOptions.h"
#include "plotfit/FormWidgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using FormWidgets::named;

constexpr int InitialWidth = 267;
constexpr int InitialHeight = 157;
constexpr int FormPointCount = 100;

// The context string is part of the translation lookup key; a change to it loses the existing
// translations.
QString text(const char *source)
{
    return QCoreApplication::translate("CurveFitOptions", source);
}

} // namespace

void CurveFitOptionsForm::setupUi(QDialog *dialog)
{
    // A name given before setupUi() is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("CurveFitOptions"));
    dialog->resize(InitialWidth, InitialHeight);
    auto *layout = new QVBoxLayout(dialog);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *row = new QFormLayout;
    row->setObjectName(QStringLiteral("formLayout"));
    numPointsLabel = named<QLabel>("numPointsLabel", dialog);
    numPoints = named<QSpinBox>("numPoints", dialog);
    // The range has to come before the value: a new spin box ends at 99, so 100 would be cut to
    // 99.
    numPoints->setRange(CurveFitOptions::MinimumPoints, CurveFitOptions::MaximumPoints);
    // This count stays visible only when the dialog has no settings to load.
    numPoints->setValue(FormPointCount);
    row->addRow(numPointsLabel, numPoints);
    layout->addLayout(row);
    r2CheckBox = named<QCheckBox>("r2CheckBox", dialog);
    extrapolateCheckBox = named<QCheckBox>("extrapolateCheckBox", dialog);
    forceZeroCheckBox = named<QCheckBox>("forceZeroCheckBox", dialog);
    layout->addWidget(r2CheckBox);
    layout->addWidget(extrapolateCheckBox);
    layout->addWidget(forceZeroCheckBox);
    buttonBox = FormWidgets::okCancelBox(dialog, dialog);
    layout->addWidget(buttonBox);

    retranslateUi(dialog);
}

void CurveFitOptionsForm::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(text("Curve Fit Options"));
    numPointsLabel->setText(text("Curve Fit Points:"));
    r2CheckBox->setText(text("Display R^2 instead of R"));
    extrapolateCheckBox->setText(text("Extrapolate Fit to Axis Limits"));
    forceZeroCheckBox->setText(text("Force Line fit through zero"));
}
