/*
 * Creates the controls of the general fit definition dialog and stores pointers to them in the
 * struct. Three frames are stacked in one vertical layout: the text view with its own OK and
 * Cancel, the form, and the partial derivatives. Since each part has a frame, it can be shown,
 * hidden or measured as a whole; none is hidden here. setupUi must run first and once, as it fills
 * the pointers that retranslateUi then uses to set the texts.
 */
#include "plotfit/GeneralFitDialogForm.h"

#include "core/editor_area.h"
#include "plotfit/FormWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using FormWidgets::named;

constexpr int TextMinimumHeight = 40;
constexpr int ErrorFieldMinimumWidth = 40;
constexpr int ErrorFieldMaximumWidth = 100;
// Nine buttons thus fill one row of five and one of four.
constexpr int PartialButtonsPerRow = 5;

// The context must match the one in the translation catalogue; without an entry there, the English
// source text is returned.
QString text(const char *source)
{
    return QCoreApplication::translate("GeneralFitDialog", source);
}

QFrame *plainFrame(const char *name, QWidget *parent)
{
    auto *frame = named<QFrame>(name, parent);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// Tab moves the focus to the next control instead of entering a tab character, so the keyboard can
// leave the field.
QPlainTextEdit *textField(const char *name, QWidget *parent)
{
    auto *edit = named<QPlainTextEdit>(name, parent);
    edit->setMinimumHeight(TextMinimumHeight);
    edit->setTabChangesFocus(true);
    return edit;
}

} // namespace

void GeneralFitDialogForm::setupUi(QDialog *dialog)
{
    // A name given by the caller beforehand is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("GeneralFitDialog"));
    auto *outer = new QVBoxLayout(dialog);
    outer->setObjectName(QStringLiteral("verticalLayout"));

    editorAreaFrame = plainFrame("editorAreaFrame", dialog);
    auto *editorLayout = new QVBoxLayout(editorAreaFrame);
    // The frame adds no margins of its own, so its contents line up with those of the other frames
    // inside the outer layout's margins.
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorArea = new editor_area(editor_area::LineNumbers, QString(), editorAreaFrame);
    editorArea->setObjectName(QStringLiteral("editorArea"));
    editorLayout->addWidget(editorArea);
    // Separate from the form's buttonBox, and not connected to anything here.
    editOkCancel = named<QDialogButtonBox>("editOkCancel", editorAreaFrame);
    editOkCancel->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    editorLayout->addWidget(editOkCancel);
    outer->addWidget(editorAreaFrame);

    genfitAreaFrame = plainFrame("genfitAreaFrame", dialog);
    auto *form = new QVBoxLayout(genfitAreaFrame);
    form->setContentsMargins(0, 0, 0, 0);
    auto *titleRow = new QHBoxLayout;
    label = named<QLabel>("label", genfitAreaFrame);
    titleRow->addWidget(label);
    titleRow->addStretch();
    // Neither radio button is checked here. They are added without ids, so Qt assigns negative
    // ones; tell them apart by pointer, not by a 0 or 1 id.
    degRadGroup = new QButtonGroup(dialog);
    degRadGroup->setObjectName(QStringLiteral("degRadGroup"));
    degRadGroup->setExclusive(true);
    degButton = named<QRadioButton>("degButton", genfitAreaFrame);
    radianButton = named<QRadioButton>("radianButton", genfitAreaFrame);
    degRadGroup->addButton(degButton);
    degRadGroup->addButton(radianButton);
    titleRow->addWidget(degButton);
    titleRow->addWidget(radianButton);
    form->addLayout(titleRow);
    eqnEdit = textField("eqnEdit", genfitAreaFrame);
    form->addWidget(eqnEdit);

    auto *optionsRow = new QHBoxLayout;
    errorLbl = named<QLabel>("errorLbl", genfitAreaFrame);
    errorEdit = named<QLineEdit>("errorEdit", genfitAreaFrame);
    errorEdit->setMinimumWidth(ErrorFieldMinimumWidth);
    errorEdit->setMaximumWidth(ErrorFieldMaximumWidth);
    percentLbl = named<QLabel>("percentLbl", genfitAreaFrame);
    usePartials = named<QCheckBox>("usePartials", genfitAreaFrame);
    weightData = named<QCheckBox>("weightData", genfitAreaFrame);
    optionsRow->addWidget(errorLbl);
    optionsRow->addWidget(errorEdit);
    optionsRow->addWidget(percentLbl);
    optionsRow->addSpacing(12);
    optionsRow->addWidget(usePartials);
    optionsRow->addWidget(weightData);
    optionsRow->addStretch();
    form->addLayout(optionsRow);

    auto *buttonsRow = new QHBoxLayout;
    helpButton = named<QPushButton>("helpButton", genfitAreaFrame);
    fileButton = named<QPushButton>("fileButton", genfitAreaFrame);
    // Push buttons in a QDialog are auto-default, so with the focus they would take over the Enter
    // key; this turns that off.
    helpButton->setAutoDefault(false);
    fileButton->setAutoDefault(false);
    buttonBox = FormWidgets::okCancelBox(dialog, genfitAreaFrame);
    buttonsRow->addWidget(helpButton);
    buttonsRow->addWidget(fileButton);
    buttonsRow->addStretch();
    buttonsRow->addWidget(buttonBox);
    form->addLayout(buttonsRow);
    outer->addWidget(genfitAreaFrame);

    partialsFrame = plainFrame("partialsFrame", dialog);
    auto *partials = new QVBoxLayout(partialsFrame);
    partials->setContentsMargins(0, 0, 0, 0);
    partialLbl = named<QLabel>("partialLbl", partialsFrame);
    partials->addWidget(partialLbl);
    partialEdit = textField("partialEdit", partialsFrame);
    partials->addWidget(partialEdit);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Object names count from 1 while the array and the grid count from 0: i = 6 makes p7Button,
    // at row 1, column 1.
    for (int i = 0; i < PartialButtonCount; ++i) {
        auto *b = new QPushButton(partialsFrame);
        b->setObjectName(QStringLiteral("p%1Button").arg(i + 1));
        b->setAutoDefault(false);
        grid->addWidget(b, i / PartialButtonsPerRow, i % PartialButtonsPerRow);
        partialButtons[i] = b;
    }
    partials->addLayout(grid);
    outer->addWidget(partialsFrame);

    // Comes last because it dereferences the label and button pointers set above.
    retranslateUi(dialog);
}

// Can be called again after a language change, as it only replaces texts and leaves the widgets
// and the user's input alone.
void GeneralFitDialogForm::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(text("General Curve Fit Definition"));
    label->setText(text("General Curve Fit for Y = F(M0; M1, M2, M3, ...):"));
    degButton->setText(text("degrees"));
    radianButton->setText(text("radians"));
    errorLbl->setText(text("Allowable Error:"));
    percentLbl->setText(text("%"));
    usePartials->setText(text("Specify Partials"));
    weightData->setText(text("Weight Data"));
    helpButton->setText(text("Help.."));
    fileButton->setText(text("File..."));
    partialLbl->setText(text("Parameter Partial Derivative:"));
    // The number is inserted after translation, so one catalogue entry serves all nine buttons; i
    // = 4 gives "dF/dM5 =".
    for (int i = 0; i < PartialButtonCount; ++i)
        partialButtons[i]->setText(text("dF/dM%1 =").arg(i + 1));
}
