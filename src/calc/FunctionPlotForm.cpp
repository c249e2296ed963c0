/*
 * Builds the controls of both dialog pages in code. One vertical layout holds two frames: a
 * four-column grid with the formula, range, points, angle mode and buttons, and an editor above OK
 * and Cancel. The second frame starts hidden, and switching pages means showing one frame and
 * hiding the other. Nothing is connected or filled with plot values here.
 */
#include "calc/FunctionPlotForm.h"

#include "core/editor_area.h"

#include <QButtonGroup>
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

// The form is not a QObject and has no tr() of its own, so its texts are looked up in the dialog's
// translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("FunctionPlotDialog", text);
}

// The new object belongs to its parent, which deletes it, so callers keep a plain pointer. The
// parent type is deduced because widgets take a QWidget parent and the button group a QObject.
template <class W, class Parent>
W *named(Parent *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

void FunctionPlotForm::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("FunctionPlotDialog"));
    dialog->resize(500, 248);
    dialog->setWindowTitle(tr("Function Plot"));
    auto *pages = new QVBoxLayout(dialog);

    functionFrame = named<QFrame>(dialog, "functionFrame");
    auto *grid = new QGridLayout(functionFrame);
    yLabel = named<QLabel>(functionFrame, "yLabel");
    yLabel->setText(tr("Y ="));
    functionEdit = named<QPlainTextEdit>(functionFrame, "functionEdit");
    functionEdit->setMinimumHeight(60);
    // Tab moves on to the next field instead of entering a tab character in the formula.
    functionEdit->setTabChangesFocus(true);
    grid->addWidget(yLabel, 0, 0, Qt::AlignTop);
    grid->addWidget(functionEdit, 0, 1, 1, 3);

    xMinLabel = named<QLabel>(functionFrame, "xMinLabel");
    xMinLabel->setText(tr("X min:"));
    xMinEdit = named<QLineEdit>(functionFrame, "xMinEdit");
    xMaxLabel = named<QLabel>(functionFrame, "xMaxLabel");
    xMaxLabel->setText(tr("X max:"));
    xMaxEdit = named<QLineEdit>(functionFrame, "xMaxEdit");
    label_3 = named<QLabel>(functionFrame, "label_3");
    label_3->setText(tr("Points:"));
    numPointsEdit = named<QLineEdit>(functionFrame, "numPointsEdit");
    grid->addWidget(xMinLabel, 1, 0);
    grid->addWidget(xMinEdit, 1, 1);
    grid->addWidget(xMaxLabel, 2, 0);
    grid->addWidget(xMaxEdit, 2, 1);
    grid->addWidget(label_3, 3, 0);
    grid->addWidget(numPointsEdit, 3, 1);

    degreeButton = named<QRadioButton>(functionFrame, "degreeButton");
    degreeButton->setText(tr("Degrees"));
    radianButton = named<QRadioButton>(functionFrame, "radianButton");
    radianButton->setText(tr("Radians"));
    // The group makes the two angle modes exclusive: checking one clears the other.
    degRadGroup = named<QButtonGroup>(dialog, "degRadGroup");
    degRadGroup->addButton(degreeButton);
    degRadGroup->addButton(radianButton);
    grid->addWidget(degreeButton, 1, 2);
    grid->addWidget(radianButton, 2, 2);
    fileButton = named<QPushButton>(functionFrame, "fileButton");
    fileButton->setText(tr("File..."));
    // Keeps File... from becoming the default button when it has the focus.
    fileButton->setAutoDefault(false);
    grid->addWidget(fileButton, 3, 3);

    auto *buttons = new QHBoxLayout;
    buttonBox = named<QDialogButtonBox>(functionFrame, "buttonBox");
    // Only Cancel is a standard button. The two ways to accept are separate push buttons, because
    // each leads to a different choice.
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel);
    replotButton = named<QPushButton>(functionFrame, "replotButton");
    replotButton->setText(tr("Replot"));
    newPlotButton = named<QPushButton>(functionFrame, "newPlotButton");
    newPlotButton->setText(tr("New Plot"));
    buttons->addWidget(buttonBox);
    buttons->addWidget(replotButton);
    buttons->addWidget(newPlotButton);
    grid->addLayout(buttons, 4, 0, 1, 4);
    pages->addWidget(functionFrame);

    editorAreaFrame = named<QFrame>(dialog, "editorAreaFrame");
    auto *textPage = new QVBoxLayout(editorAreaFrame);
    // Created directly because its constructor takes options and a text before the parent, which
    // named() cannot pass.
    editorArea = new editor_area(editor_area::PrintButton | editor_area::CustomContextMenu, QString(), editorAreaFrame);
    editorArea->setObjectName(QStringLiteral("editorArea"));
    editOkCancel = named<QDialogButtonBox>(editorAreaFrame, "editOkCancel");
    editOkCancel->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    textPage->addWidget(editorArea);
    textPage->addWidget(editOkCancel);
    pages->addWidget(editorAreaFrame);
    // A hidden widget takes no room in a layout, so the main page gets the whole dialog.
    editorAreaFrame->hide();
}
