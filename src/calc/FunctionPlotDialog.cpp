/*
 * Shows a function plot's definition in fields, checks it and hands it back. The constructor fills
 * the fields from the working copy, and validate() reads them back when a plot button comes
 * through acceptWithChoice(); accept() then copies the result to the caller. The text page works
 * on the fields, not on the working copy, so its changes still pass through validate(). An event
 * filter on the child widgets decides by m_textPageShown what Return, Enter and Escape do.
 */
#include "calc/FunctionPlotDialog.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/DialogGeometry.h"
#include "core/editor_area.h"
#include "calc/FormulaRun.h"
#include "calc/FunctionPlotForm.h"
#include "data/NumberFormatting.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace {

constexpr int EmptyFormulaMessage = 93;   // "Empty Formula!"
constexpr int RangeDigits = 5;
constexpr int GeneralNotation = 2;
constexpr int FirstOpenHeight = 200;
constexpr int SettingsLines = 4;

// The text page's "Show Row Numbers" box as the user last left it, for as
// long as the program runs; until then the editor preference.
std::optional<bool> &rememberedRowNumbers()
{
    static std::optional<bool> shown;
    return shown;
}

} // namespace

// A null settings pointer starts the dialog from a default record (0 to 0, 2 points), and accept()
// then has nowhere to write it.
FunctionPlotDialog::FunctionPlotDialog(FunctionPlotSettings *settings, int *choice, bool replotAllowed,
                                       QWidget *parent)
    : QDialog(parent)
    , m_form(std::make_unique<FunctionPlotForm>())
    , m_work(settings ? *settings : FunctionPlotSettings())
    , m_settings(settings)
    , m_choice(choice)
    , m_replotAllowed(replotAllowed)
{
    // Bound before setupUi() fills in the pointers; it refers to the same object, so the lines
    // below see the finished controls.
    const FunctionPlotForm &f = *m_form;
    m_form->setupUi(this);
    f.xMinEdit->setText(formatNumber(m_work.xMin, RangeDigits, GeneralNotation, false));
    f.xMaxEdit->setText(formatNumber(m_work.xMax, RangeDigits, GeneralNotation, false));
    f.numPointsEdit->setText(QString::number(m_work.points));
    f.functionEdit->setPlainText(m_work.formula);
    (m_work.degrees ? f.degreeButton : f.radianButton)->setChecked(true);
    f.replotButton->setEnabled(replotAllowed);
    // Replot is the default button when it is allowed, otherwise New Plot. The other one gives up
    // auto-default, or it would take over as default whenever it got the focus.
    QPushButton *defaultButton = replotAllowed ? f.replotButton : f.newPlotButton;
    QPushButton *otherButton = replotAllowed ? f.newPlotButton : f.replotButton;
    otherButton->setAutoDefault(false);
    defaultButton->setDefault(true);

    const AppSettings &app = appSettings();
    f.editorArea->setEditorFont(QFont(app.editorFontFamily, app.editorFontSize, QFont::Normal, false));
    f.editorArea->setCustomContextMenu(true);
    f.editorArea->setPrintButtonVisible(true);
    f.editorArea->setShowRowNumbersChecked(rememberedRowNumbers().value_or(app.showEditorRowNumbers));

    // With no geometry saved under this class name, only the height is set here; the width stays
    // as setupUi() made it.
    if (DialogGeometry::saved(metaObject()->className()).isEmpty())
        resize(width(), FirstOpenHeight);
    else
        DialogGeometry::restore(this);

    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &FunctionPlotDialog::reject);
    connect(f.replotButton, &QPushButton::clicked, this, &FunctionPlotDialog::doReplot);
    connect(f.newPlotButton, &QPushButton::clicked, this, &FunctionPlotDialog::doNewPlot);
    connect(f.fileButton, &QPushButton::clicked, this, &FunctionPlotDialog::showTextPage);
    connect(f.editOkCancel, &QDialogButtonBox::accepted, this, [this] { closeTextPage(true); });
    connect(f.editOkCancel, &QDialogButtonBox::rejected, this, [this] { closeTextPage(false); });
    // Return and Escape mean what the shown page says, wherever the focus is.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Defined here, where FunctionPlotForm is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
FunctionPlotDialog::~FunctionPlotDialog() = default;

// The working copy is overwritten even when the check then fails. The caller's record is not
// touched until accept().
bool FunctionPlotDialog::validate()
{
    const FunctionPlotForm &f = *m_form;
    m_work.xMin = parseNumber(f.xMinEdit->text());
    m_work.xMax = parseNumber(f.xMaxEdit->text());
    m_work.points = functionPointCount(f.numPointsEdit->text());
    m_work.degrees = f.degreeButton->isChecked() ? 1 : 0;
    m_work.formula = f.functionEdit->toPlainText();

    bool expansionFailed = false;
    const QVector<QString> statements = functionFormulaStatements(m_work.formula, &expansionFailed);
    // The expander has said what is wrong.
    if (expansionFailed)
        return true;
    if (statements.isEmpty()) {
        showErrorMessage(EmptyFormulaMessage, this);
        return true;
    }
    // The last statement first; the first failure is reported and ends it.
    for (int i = statements.size() - 1; i >= 0; --i) {
        if (checkFormulaSyntax(statements.at(i), FormulaRunFlag::ReportErrors | FormulaRunFlag::ShowErrorPosition))
            return true;
    }
    return false;
}

void FunctionPlotDialog::acceptWithChoice(int choice)
{
    // On an error the dialog stays open and the caller's choice keeps its value.
    if (validate())
        return;
    if (m_choice)
        *m_choice = choice;
    accept();
}

void FunctionPlotDialog::doNewPlot()
{
    acceptWithChoice(NewPlotChoice);
}

void FunctionPlotDialog::doReplot()
{
    acceptWithChoice(ReplotChoice);
}

// Does no checking itself: it hands over the working copy as validate() last filled it.
void FunctionPlotDialog::accept()
{
    if (m_settings)
        *m_settings = m_work;
    DialogGeometry::save(this);
    QDialog::accept();
}

// Takes the text as it stands in the fields, also when it has not been validated. The angle mode
// is not part of it.
QString FunctionPlotDialog::settingsText() const
{
    const FunctionPlotForm &f = *m_form;
    const QChar lf = QLatin1Char('\n');
    return f.functionEdit->toPlainText() + lf + f.xMinEdit->text() + lf + f.xMaxEdit->text() + lf
        + f.numPointsEdit->text();
}

// The line's position picks the field. For example an empty first line followed by "0" and "10"
// sets X min to 0 and X max to 10, and leaves the formula and the points alone.
void FunctionPlotDialog::applySettingsText(const QString &text)
{
    const FunctionPlotForm &f = *m_form;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Lines after the fourth are ignored, so the default case below can only be index 3, the
    // points.
    for (int i = 0; i < qMin(int(lines.size()), SettingsLines); ++i) {
        const QString piece = lines.at(i).trimmed();
        if (piece.isEmpty())
            continue;
        switch (i) {
        case 0: f.functionEdit->setPlainText(piece); break;
        case 1: f.xMinEdit->setText(piece); break;
        case 2: f.xMaxEdit->setText(piece); break;
        default: f.numPointsEdit->setText(piece); break;
        }
    }
}

void FunctionPlotDialog::showTextPage()
{
    const FunctionPlotForm &f = *m_form;
    f.editorArea->setText(settingsText(), true);
    m_textPageShown = true;
    f.functionFrame->hide();
    f.editorAreaFrame->show();
    f.editorArea->setEditorFocus();
}

void FunctionPlotDialog::closeTextPage(bool apply)
{
    const FunctionPlotForm &f = *m_form;
    // Taken before the next step empties the editor.
    const QString text = f.editorArea->plainText();
    f.editorArea->setText(QString(), true);
    // Remembered after Cancel as well as OK, since it is a view preference and not part of the
    // plot.
    rememberedRowNumbers() = f.editorArea->isShowRowNumbersChecked();
    if (apply)
        applySettingsText(text);
    m_textPageShown = false;
    f.editorAreaFrame->hide();
    f.functionFrame->show();
    f.functionEdit->setFocus();
}

// Returning true swallows the key, so neither the focused widget nor QDialog's own key handling
// sees it.
bool FunctionPlotDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (m_textPageShown) {
        // Return belongs to the editor.
        if (key->modifiers() & Qt::ControlModifier)
            return false;
        if (key->key() == Qt::Key_Escape) {
            closeTextPage(false);
            return true;
        }
        // Key_Enter is the keypad key. It applies the page, while the main Return key falls
        // through and starts a new line in the editor.
        if (key->key() == Qt::Key_Enter) {
            closeTextPage(true);
            return true;
        }
        return false;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Both keys plot here, also from the formula field, so Return does not break the formula into
    // lines.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (m_replotAllowed)
            doReplot();
        else
            doNewPlot();
        return true;
    }
    return false;
}
