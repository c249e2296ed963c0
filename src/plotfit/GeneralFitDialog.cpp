/*
 * Edits a general fit's equation, partials and options on a working copy, which reaches the
 * caller's fit only in accept. Two views share the dialog: the form, and a text view holding the
 * equation and the partials as lines of one text. Opening the text view commits the fields to the
 * copy and builds the text from it; its OK reads the lines back into copy and fields, its Cancel
 * just returns to the form. The form shows one partial at a time, so that one is committed before
 * another replaces it.
 */
#include "plotfit/GeneralFitDialog.h"

#include "calc/Calculator.h"
#include "calc/EditorDialogKeys.h"
#include "calc/FormulaServices.h"
#include "calc/GeneralFitCompiler.h"
#include "core/AppServices.h"
#include "core/DialogGeometry.h"
#include "core/TextHelpers.h"
#include "core/TextSyntaxChars.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "data/NumberFormatting.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int ErrorDigits = 3;
constexpr int GeneralNotation = 2;
// The text view holds the equation and the nine partials.
constexpr int TextViewLines = 1 + GeneralFit::PartialCount;
// The layouts raise it to their minimum.
constexpr int InitialSide = 100;

// The static inside the function is built on first use, so a handler can be set before any dialog
// exists and then serves all of them.
std::function<void()> &helpHandler()
{
    static std::function<void()> handler;
    return handler;
}

// A checked text as the fit keeps it: one line, line breaks turned into
// blanks.
QString storedText(QString text)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    // Line ends are normalized first because the replacement looks for the line feed only.
    normalizeLineEnds(text);
    text.replace(chars.lineFeed, chars.space);
    return text;
}

void selectAllWithFocus(QPlainTextEdit *edit)
{
    edit->selectAll();
    edit->setFocus();
}

} // namespace

// A null fit is allowed: the copy starts from a default GeneralFit, and accept then writes no fit
// back but still sets the calculator's angle mode.
GeneralFitDialog::GeneralFitDialog(GeneralFit *fit, QWidget *parent)
    : QDialog(parent), m_fit(fit), m_work(fit ? *fit : GeneralFit())
{
    m_ui.setupUi(this);
    m_ui.editorAreaFrame->hide();
    m_ui.partialsFrame->hide();
    // Nothing has been typed yet, so the first partial is loaded without committing the field.
    showPartial(0, false);

    m_ui.eqnEdit->setPlainText(m_work.equation);
    selectAllWithFocus(m_ui.eqnEdit);
    m_ui.usePartials->setChecked(m_work.usePartials);
    m_ui.weightData->setChecked(m_work.weightData);
    const Calculator *calculator = formulaCalculator();
    const bool degrees = calculator ? calculator->degrees : true;
    m_ui.degButton->setChecked(degrees);
    m_ui.radianButton->setChecked(!degrees);
    m_ui.errorEdit->setText(formatNumber(m_work.allowableError, ErrorDigits, GeneralNotation, false));

    connect(m_ui.helpButton, &QPushButton::clicked, this, &GeneralFitDialog::doHelpButton);
    connect(m_ui.fileButton, &QPushButton::clicked, this, &GeneralFitDialog::doFileButton);
    // The clicked signal comes from the user and not from setChecked, so setting a box in code
    // does not run its slot. That is why the constructor shows the partials frame itself further
    // down.
    connect(m_ui.usePartials, &QCheckBox::clicked, this, &GeneralFitDialog::usePartials);
    connect(m_ui.weightData, &QCheckBox::clicked, this, &GeneralFitDialog::weightData);
    // One slot per button, in button order; the loop below indexes this table by button, so a
    // further button needs a further entry.
    void (GeneralFitDialog::*const partialSlots[])() = {
        &GeneralFitDialog::doPartial1, &GeneralFitDialog::doPartial2, &GeneralFitDialog::doPartial3,
        &GeneralFitDialog::doPartial4, &GeneralFitDialog::doPartial5, &GeneralFitDialog::doPartial6,
        &GeneralFitDialog::doPartial7, &GeneralFitDialog::doPartial8, &GeneralFitDialog::doPartial9};
    for (int i = 0; i < GeneralFitDialogForm::PartialButtonCount; ++i)
        connect(m_ui.partialButtons[i], &QPushButton::clicked, this, partialSlots[i]);
    connect(m_ui.editOkCancel, &QDialogButtonBox::accepted, this, &GeneralFitDialog::editAreaOK);
    connect(m_ui.editOkCancel, &QDialogButtonBox::rejected, this, &GeneralFitDialog::editAreaCancel);

    editor_area *editor = m_ui.editorArea;
    editor->setCustomContextMenu(true);
    editor->setPrintButtonVisible(true);
    // The font family and size and the row numbers of the editor preferences.
    editor->applyAppSettings();
    // A key press goes to the focused widget, so each text field needs the filter to let the
    // dialog see the key first.
    editor->editor()->installEventFilter(this);
    m_ui.eqnEdit->installEventFilter(this);
    m_ui.partialEdit->installEventFilter(this);
    // Keys the focused control leaves alone come here too: Escape in the
    // text view must return to the form, not close the dialog.
    installEventFilter(this);

    if (m_work.usePartials) {
        m_ui.partialsFrame->show();
        m_partialsShown = true;
    }
    m_ui.buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    DialogGeometry::restore(this);
    resize(InitialSide, InitialSide);
}

GeneralFitDialog::~GeneralFitDialog() = default;

void GeneralFitDialog::setHelpHandler(std::function<void()> handler)
{
    helpHandler() = std::move(handler);
}

// Answers true when the text is refused, and callers stop on that. The copy then keeps its
// previous equation.
bool GeneralFitDialog::commitEquation()
{
    const QString text = m_ui.eqnEdit->toPlainText();
    if (checkFitText(text))
        return true;
    m_work.equation = storedText(text);
    return false;
}

bool GeneralFitDialog::commitPartial()
{
    // A negative index means that no partial is shown, so there is nothing to commit and the
    // answer is success.
    if (m_shownPartial < 0)
        return false;
    const QString text = m_ui.partialEdit->toPlainText();
    if (checkFitText(text))
        return true;
    m_work.setPartial(m_shownPartial, storedText(text));
    return false;
}

// A refused commit leaves the current partial in view with its text. Otherwise the index is
// clamped, so 12 becomes 8 with nine partials, and the button of the partial now shown is the one
// disabled.
void GeneralFitDialog::showPartial(int i, bool commit)
{
    if (commit && commitPartial())
        return;
    i = qBound(0, i, GeneralFit::PartialCount - 1);
    for (int b = 0; b < GeneralFitDialogForm::PartialButtonCount; ++b)
        m_ui.partialButtons[b]->setEnabled(b != i);
    m_ui.partialEdit->setPlainText(m_work.partialText(i));
    selectAllWithFocus(m_ui.partialEdit);
    m_shownPartial = i;
}

void GeneralFitDialog::resizeToHeight(int height)
{
    // Showing or hiding a frame only posts a layout request. Handling it before the resize lets
    // the new minimum size apply; otherwise the old minimum could hold the dialog larger than
    // asked.
    QCoreApplication::processEvents();
    resize(width(), height);
}

void GeneralFitDialog::resizeTo(const QSize &size)
{
    if (!size.isValid())
        return;
    QCoreApplication::processEvents();
    resize(size);
}

// Each direction stores the size it leaves before the frame changes, and later only the height is
// brought back, so a width the user chose stays. Without a stored height, showing leaves the size
// to the layouts and hiding asks for InitialSide.
void GeneralFitDialog::usePartials(bool checked)
{
    if (checked) {
        m_withoutPartialsSize = size();
        m_ui.partialsFrame->show();
        m_partialsShown = true;
        if (m_withPartialsSize.isValid())
            resizeToHeight(m_withPartialsSize.height());
    } else {
        m_withPartialsSize = size();
        m_ui.partialsFrame->hide();
        m_partialsShown = false;
        resizeToHeight(m_withoutPartialsSize.isValid() ? m_withoutPartialsSize.height() : InitialSide);
    }
}

void GeneralFitDialog::weightData(bool checked)
{
    m_work.weightData = checked;
}

void GeneralFitDialog::doHelpButton()
{
    if (helpHandler())
        helpHandler()();
    m_ui.buttonBox->button(QDialogButtonBox::Ok)->setFocus();
}

void GeneralFitDialog::doFileButton()
{
    // The text is built from the copy, so both fields are committed first; a refused one keeps the
    // form in view.
    if (commitEquation() || commitPartial())
        return;
    const QChar lineFeed = textSyntaxChars()->lineFeed;
    QString text = m_work.equation + lineFeed;
    for (int i = 0; i < GeneralFit::PartialCount; ++i)
        text += m_work.partialText(i) + lineFeed;
    m_ui.editorArea->setText(text, true);
    m_textViewShown = true;
    showTextView();
    m_ui.editorArea->setEditorFocus();
    m_ui.editOkCancel->button(QDialogButtonBox::Ok)->setDefault(true);
}

// Both views remember their own size. On the first visit no text view size is stored, and resizeTo
// then leaves the dialog as it is.
void GeneralFitDialog::showTextView()
{
    m_formSize = size();
    m_ui.genfitAreaFrame->hide();
    m_ui.partialsFrame->hide();
    m_ui.editorAreaFrame->show();
    resizeTo(m_textViewSize);
}

void GeneralFitDialog::showForm()
{
    m_textViewSize = size();
    m_ui.editorAreaFrame->hide();
    m_ui.genfitAreaFrame->show();
    // The frame was hidden along with the form, so this flag, not the frame's visibility, tells
    // whether it belongs there.
    if (m_partialsShown)
        m_ui.partialsFrame->show();
    resizeTo(m_formSize);
}

bool GeneralFitDialog::readTextView()
{
    const QChar lineFeed = textSyntaxChars()->lineFeed;
    QString text = m_ui.editorArea->plainText();
    normalizeLineEnds(text);
    QStringList lines;
    // Reading ends at the first empty line or after TextViewLines lines: an equation, two partials
    // and an empty line give three lines, and what follows is not read.
    for (const QString &line : text.split(lineFeed)) {
        if (line.isEmpty() || lines.size() == TextViewLines)
            break;
        lines.append(line);
    }
    // All lines are checked before the first is stored, so a refused line leaves the copy
    // unchanged.
    for (const QString &line : qAsConst(lines)) {
        if (checkFitText(line))
            return false;
    }
    if (lines.isEmpty())
        return true;
    m_work.equation = lines.at(0);
    m_ui.eqnEdit->setPlainText(lines.at(0));
    m_work.clearPartials();
    for (int i = 1; i < lines.size(); ++i)
        m_work.setPartial(i - 1, lines.at(i));
    // Reloaded without a commit, which would write the field's old text over the partial just
    // read.
    showPartial(m_shownPartial, false);
    return true;
}

void GeneralFitDialog::editAreaOK()
{
    // When a line is refused the flag stays set, so the text view remains open with its text and
    // its default button.
    if (m_textViewShown && readTextView()) {
        m_textViewShown = false;
        showForm();
    }
    if (!m_textViewShown) {
        m_ui.buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
        m_ui.eqnEdit->setFocus();
    }
}

void GeneralFitDialog::editAreaCancel()
{
    m_textViewShown = false;
    showForm();
    m_ui.buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    m_ui.eqnEdit->setFocus();
}

// The caller's fit, the angle mode and the saved geometry change only after both commits pass; a
// refused text leaves the dialog open.
void GeneralFitDialog::accept()
{
    m_work.usePartials = m_ui.usePartials->isChecked();
    m_work.weightData = m_ui.weightData->isChecked();
    const double error = parseNumber(m_ui.errorEdit->text());
    // Zero, a negative number and a NaN all fail the comparison and are stored as 0.
    m_work.allowableError = error > 0 ? error : 0.0;
    if (commitEquation() || commitPartial())
        return;
    if (m_fit)
        *m_fit = m_work;
    if (Calculator *calculator = formulaCalculator())
        calculator->setDegreeMode(m_ui.degButton->isChecked());
    DialogGeometry::save(this);
    QDialog::accept();
}

// Returning true consumes the key. In the text view this keeps a cancelling key from going on to
// QDialog, where Escape would reject the whole dialog; a key answered with None takes its normal
// way.
bool GeneralFitDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto &key = *static_cast<QKeyEvent *>(event);
    if (m_textViewShown) {
        switch (handleEditorDialogKey(m_ui.editorArea, key)) {
        case EditorDialogKey::Handled:
            return true;
        case EditorDialogKey::Cancel:
            editAreaCancel();
            return true;
        case EditorDialogKey::Accept:
            editAreaOK();
            return true;
        case EditorDialogKey::None:
            break;
        }
    } else if (key.key() == Qt::Key_Enter && !(key.modifiers() & Qt::ControlModifier)) {
        // The keypad's Enter; Return keeps breaking the line.
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
