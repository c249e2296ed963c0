/*
 * Edits the way plain numbers are written, on a working copy of the caller's format. Stored codes
 * are translated into combo entries when the controls are filled and back again in accept, through
 * the same two tables, so both directions have to keep the tables' order. While the dialog is open
 * the slots adjust other controls only: the notation decides whether a digit count of 0 can be
 * chosen, and typing an affix ticks or clears its box. The working copy itself is not touched
 * until accept collects every control and hands the result to the caller.
 */
#include "dialogs/NumberFormatDouble.h"

#include "core/AppServices.h"
#include "core/DialogGeometry.h"
#include "core/NamedWidget.h"
#include "core/FormatNameLists.h"
#include "plotwindow/pickers/NotationCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMaxDigits = 16;
// The notation codes of the format entries: General, Fixed, Scientific,
// Engineering.
constexpr qint16 kNotationOfEntry[] = {2, 1, 0, 3};
// Indexed by the exponent combo's entry; entry 0 stands for no style bit at all, which is why the
// searches and checks start at 1.
constexpr int kExponentBits[] = {0, LabelFormat::ExponentSpaceTimesTen, LabelFormat::ExponentTimesTen,
                                 LabelFormat::ExponentLetter, LabelFormat::ExponentUpperLetter};

// Inverse of the table above: notation 0 is found at entry 2. An unknown code shows as entry 0,
// and accept then replaces it with 2.
int entryOfNotation(int notation)
{
    for (int i = 0; i < 4; ++i)
        if (kNotationOfEntry[i] == notation)
            return i;
    return 0;
}

// If several style bits are set, the lowest entry wins, and accept later keeps that one alone.
int entryOfExponent(int displayFlags)
{
    for (int i = 1; i < 5; ++i)
        if (displayFlags & kExponentBits[i])
            return i;
    return 0;
}

} // namespace

struct NumberFormatDouble::Form
{
    QLabel *formatLabel = nullptr;
    QComboBox *formatCombo = nullptr;
    QLabel *digitsLabel = nullptr;
    QComboBox *digitsCombo = nullptr;
    QLabel *notationLabel = nullptr;
    NotationCombo *notationCombo = nullptr;
    QCheckBox *trailingZerosCheckBox = nullptr;
    QCheckBox *thousandsCheckBox = nullptr;
    QCheckBox *prefixCheckBox = nullptr;
    QLineEdit *prefixEdit = nullptr;
    QCheckBox *suffixCheckBox = nullptr;
    QLineEdit *suffixEdit = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("NumberFormatDouble"));
        dialog->setWindowTitle(tr("Number Format"));
        dialog->resize(234, 242);
        auto *outer = new QVBoxLayout(dialog);
        auto *combos = new QFormLayout;
        formatLabel = named(new QLabel(tr("Format:")), "formatLabel");
        formatCombo = named(new QComboBox, "formatCombo");
        digitsLabel = named(new QLabel(tr("Digits:")), "digitsLabel");
        digitsCombo = named(new QComboBox, "digitsCombo");
        notationLabel = named(new QLabel(tr("Notation:")), "notationLabel");
        notationCombo = named(new NotationCombo, "notationCombo");
        // The cast gives the braced list a single element type, without which the range loop would
        // not compile.
        for (QComboBox *c : {formatCombo, digitsCombo, static_cast<QComboBox *>(notationCombo)})
            c->setMinimumWidth(150);
        combos->addRow(formatLabel, formatCombo);
        combos->addRow(digitsLabel, digitsCombo);
        combos->addRow(notationLabel, notationCombo);
        outer->addLayout(combos);
        trailingZerosCheckBox = named(new QCheckBox(tr("Show Trailing Zeros")), "trailingZerosCheckBox");
        thousandsCheckBox = named(new QCheckBox(tr("Show Thousands")), "thousandsCheckBox");
        outer->addWidget(trailingZerosCheckBox);
        outer->addWidget(thousandsCheckBox);
        prefixCheckBox = named(new QCheckBox(tr("Prefix:")), "prefixCheckBox");
        prefixEdit = named(new QLineEdit, "prefixEdit");
        prefixEdit->setPlaceholderText(tr("prefix text"));
        suffixCheckBox = named(new QCheckBox(tr("Suffix:")), "suffixCheckBox");
        suffixEdit = named(new QLineEdit, "suffixEdit");
        suffixEdit->setPlaceholderText(tr("suffix text"));
        auto *affixes = new QFormLayout;
        affixes->addRow(prefixCheckBox, prefixEdit);
        affixes->addRow(suffixCheckBox, suffixEdit);
        outer->addLayout(affixes);
        buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel), "buttonBox");
        outer->addWidget(buttonBox);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }
};

// Copies from the format straight away, so it must not be null; the pointer is kept and written
// through in accept, so the record has to live that long.
NumberFormatDouble::NumberFormatDouble(LabelFormat *format, QWidget *parent)
    : QDialog(parent), form(new Form), format(format), workingFormat(*format)
{
    form->setupUi(this);
    DialogGeometry::restore(this);
    firstFilling();
    form->prefixEdit->setFocus();
}

NumberFormatDouble::~NumberFormatDouble()
{
    // The widgets are children of the dialog and go with it; this releases the struct that points
    // to them.
    delete form;
}

void NumberFormatDouble::firstFilling()
{
    Form &f = *form;
    for (const QString &name : notationNames())
        f.formatCombo->addItem(name);
    for (const QString &d : digitChoiceList())
        f.digitsCombo->addItem(d);
    for (const QString &sample : exponentStyleNames())
        f.notationCombo->appendNotation(sample);

    f.prefixEdit->setText(workingFormat.prefix);
    f.suffixEdit->setText(workingFormat.suffix);
    f.trailingZerosCheckBox->setChecked(workingFormat.showTrailingZeros());
    f.thousandsCheckBox->setChecked(workingFormat.showThousands());
    f.prefixCheckBox->setChecked(workingFormat.showPrefix());
    f.suffixCheckBox->setChecked(workingFormat.showSuffix());

    // The combo's index is taken as the number of digits itself, so the list must run from 0
    // upwards without gaps. A stored -3 shows as 0 and a stored 40 as 16.
    f.digitsCombo->setCurrentIndex(std::clamp<int>(workingFormat.digits, 0, kMaxDigits));
    const int entry = entryOfNotation(workingFormat.notation);
    f.formatCombo->setCurrentIndex(entry);
    // Called by hand because the format combo is not connected yet. It has to follow the digits
    // selection: a stored 0 under General is moved to 1 here, which an earlier call could not do.
    updateDigitsChoice(entry);
    f.notationCombo->setCurrentIndex(entryOfExponent(workingFormat.optionsB));

    connect(f.formatCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NumberFormatDouble::doFormatChange);
    // The textEdited signal comes from typing and not from setText, so a stored prefix whose box
    // is off keeps its box off when loaded.
    connect(f.prefixEdit, &QLineEdit::textEdited, this, &NumberFormatDouble::prefixEditChanged);
    connect(f.suffixEdit, &QLineEdit::textEdited, this, &NumberFormatDouble::suffixEditChanged);
}

void NumberFormatDouble::updateDigitsChoice(int entry)
{
    Form &f = *form;
    // Entries 1 and 2 are Fixed and Scientific, where 0 is a valid choice. Going back to one of
    // them enables the 0 again but does not select it, even if it was chosen before.
    if (entry == 1 || entry == 2) {
        f.digitsLabel->setText(appMenuText(461));
        setComboItemEnabled(f.digitsCombo, 0, true);
        return;
    }
    f.digitsLabel->setText(appMenuText(460));
    // Moves the selection off 0 before that item is disabled; otherwise the disabled item would
    // stay current and accept would store it.
    if (f.digitsCombo->currentIndex() == 0)
        f.digitsCombo->setCurrentIndex(1);
    setComboItemEnabled(f.digitsCombo, 0, false);
}

void NumberFormatDouble::doFormatChange(int entry)
{
    updateDigitsChoice(entry);
}

void NumberFormatDouble::prefixEditChanged(const QString &text)
{
    // Emptying the edit clears the box too. The user can still set the box by hand afterwards,
    // since accept reads box and text separately.
    form->prefixCheckBox->setChecked(!text.isEmpty());
}

void NumberFormatDouble::suffixEditChanged(const QString &text)
{
    form->suffixCheckBox->setChecked(!text.isEmpty());
}

void NumberFormatDouble::accept()
{
    Form &f = *form;
    LabelFormat &w = workingFormat;
    // The texts are stored even when their boxes are off, so an affix that is switched off is
    // still there the next time.
    w.prefix = f.prefixEdit->text();
    w.suffix = f.suffixEdit->text();
    w.setShowPrefix(f.prefixCheckBox->isChecked());
    w.setShowSuffix(f.suffixCheckBox->isChecked());
    w.setShowThousands(f.thousandsCheckBox->isChecked());
    w.setShowTrailingZeros(f.trailingZerosCheckBox->isChecked());
    w.digits = qint16(std::clamp(f.digitsCombo->currentIndex(), 0, kMaxDigits));
    const int entry = f.formatCombo->currentIndex();
    // No selection counts as entry 0, which keeps the index within the table.
    w.notation = kNotationOfEntry[entry >= 0 && entry < 4 ? entry : 0];
    const int style = f.notationCombo->currentIndex();
    // Clears the previous style first, because setting alone would leave two style bits on after a
    // change. Entry 0 or no selection ends with none set.
    w.clearOptionBits(LabelFormat::ExponentStyleMask);
    if (style > 0 && style < 5)
        w.setOptionBits(kExponentBits[style]);
    *format = w;
    DialogGeometry::save(this);
    QDialog::accept();
}
