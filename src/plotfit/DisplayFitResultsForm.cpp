/*
 * Builds the fit results window in code: a heading, the label for the table picture, and a row of
 * copy buttons beside OK. setupUi() creates the widgets and then lets retranslateUi() fill in
 * their texts. DisplayFitResults afterwards sets the heading and the picture and connects the two
 * copy buttons.
 */
#include "plotfit/DisplayFitResultsForm.h"

#include "plotfit/FormWidgets.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

using FormWidgets::named;

constexpr int InitialWidth = 314;
constexpr int InitialHeight = 161;
constexpr int PictureMargin = 5;
constexpr int SpacerWidth = 20, SpacerHeight = 40;

QString text(const char *source)
{
    return QCoreApplication::translate("DisplayFitResults", source);
}

} // namespace

void DisplayFitResultsForm::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("DisplayFitResults"));
    dialog->resize(InitialWidth, InitialHeight);
    auto *layout = new QVBoxLayout(dialog);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    tblTypeLbl = named<QLabel>("tblTypeLbl", dialog);
    layout->addWidget(tblTypeLbl, 0, Qt::AlignTop);
    tblDisplay = named<QLabel>("tblDisplay", dialog);
    // DisplayFitResults adds this margin twice, 10 in all, when it sizes the label for its
    // picture.
    tblDisplay->setMargin(PictureMargin);
    layout->addWidget(tblDisplay, 0, Qt::AlignHCenter);
    // Takes up spare height, so the buttons stay at the bottom when the window grows.
    layout->addItem(new QSpacerItem(SpacerWidth, SpacerHeight, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    copyLbl = named<QLabel>("copyLbl", dialog);
    grid->addWidget(copyLbl, 0, 0);
    copyToCalcButton = named<QPushButton>("copyToCalcButton", dialog);
    // Push buttons in a dialog are auto-default; with that off on both copy buttons, Enter goes to
    // OK and does not start a copy.
    copyToCalcButton->setAutoDefault(false);
    grid->addWidget(copyToCalcButton, 1, 0);
    copyToClipButton = named<QPushButton>("copyToClipButton", dialog);
    copyToClipButton->setAutoDefault(false);
    grid->addWidget(copyToClipButton, 1, 1);
    buttonBox = named<QDialogButtonBox>("buttonBox", dialog);
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok);
    // accept() is virtual, so this reaches DisplayFitResults::accept(), which saves the geometry.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    grid->addWidget(buttonBox, 1, 2);
    layout->addLayout(grid);

    retranslateUi(dialog);
}

void DisplayFitResultsForm::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(text("Fit Results"));
    // This text remains for a kind whose headingText() is 0.
    tblTypeLbl->setText(text("Coeff Type:"));
    copyLbl->setText(text("Copy to..."));
    copyToCalcButton->setText(text("Calculator"));
    copyToClipButton->setText(text("Clipboard"));
}
