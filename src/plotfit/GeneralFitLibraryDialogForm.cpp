/*
 * Lays out the fit library dialog in one grid: the list above the name field on the left, the
 * action buttons in a column beside them, and OK and Cancel across the bottom. setupUi creates the
 * widgets and fills the pointers, then calls retranslateUi, which relies on them.
 */
#include "plotfit/GeneralFitLibraryDialogForm.h"

#include "plotfit/FormWidgets.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using FormWidgets::named;

constexpr int InitialWidth = 388;
constexpr int InitialHeight = 327;

QString text(const char *source)
{
    return QCoreApplication::translate("GeneralFitLibraryDialog", source);
}

} // namespace

void GeneralFitLibraryDialogForm::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("GeneralFitLibraryDialog"));
    dialog->resize(InitialWidth, InitialHeight);
    auto *grid = new QGridLayout(dialog);
    grid->setObjectName(QStringLiteral("gridLayout"));

    fitList = named<QListWidget>("fitList", dialog);
    // Names are not edited in place but through nameEdit, which leaves double-click free for
    // another use.
    fitList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fitList->setDragEnabled(true);
    // Rows can only be dragged within this list, and a drop moves the row rather than copying it.
    fitList->setDragDropMode(QAbstractItemView::InternalMove);
    fitList->setDefaultDropAction(Qt::MoveAction);
    // Several rows can be selected, so they can be removed in one go.
    fitList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(fitList, 0, 0);
    nameEdit = named<QLineEdit>("nameEdit", dialog);
    grid->addWidget(nameEdit, 1, 0);

    auto *buttons = new QVBoxLayout;
    buttons->setObjectName(QStringLiteral("verticalLayout"));
    addFit = named<QPushButton>("addFit", dialog);
    duplicateFit = named<QPushButton>("duplicateFit", dialog);
    deleteFit = named<QPushButton>("deleteFit", dialog);
    editFit = named<QPushButton>("editFit", dialog);
    for (QPushButton *b : {addFit, duplicateFit, deleteFit, editFit}) {
        // Otherwise Enter in the name field could trigger one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    // Spans two rows, so the column runs beside both the list and the name field.
    grid->addLayout(buttons, 0, 1, 2, 1);

    buttonBox = FormWidgets::okCancelBox(dialog, dialog);
    grid->addWidget(buttonBox, 2, 0, 1, 2);

    retranslateUi(dialog);
}

// Sets no text on buttonBox, whose buttons are made by okCancelBox.
void GeneralFitLibraryDialogForm::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(text("General Curve Fits"));
    addFit->setText(text("New"));
    duplicateFit->setText(text("Duplicate"));
    deleteFit->setText(text("Remove"));
    editFit->setText(text("Edit..."));
}
