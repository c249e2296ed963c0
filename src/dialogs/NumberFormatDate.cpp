/*
 * Edits the date or elapsed-time part of a label format on a working copy. The mode is read once
 * from the copy while the controls are filled, and it decides which lists are loaded and which
 * fields are collected at the end. In date mode the two change slots keep the copy up to date as
 * the user chooses, and a new date format rebuilds the precision list; in time mode no combo slot
 * is connected and accept reads both combos. The caller's record is written in accept.
 */
#include "dialogs/NumberFormatDate.h"

#include "core/AppServices.h"
#include "core/DialogGeometry.h"
#include "core/NamedWidget.h"
#include "core/FormatNameLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMaxDecimals = 16;
constexpr int kLastDateFormat = 13;
// The precision codes of the entries: one part, two parts, the whole date,
// the date with its time.
constexpr qint16 kPrecisionOfEntry[] = {1, 3, 5, 6};

// Must agree with precisionNames on which formats carry a time: 4 to 7 and 11 to 13. The precision
// entry at index 3 is chosen for these alone.
bool hasTimePart(int dateFormat)
{
    return (dateFormat >= 4 && dateFormat <= 7) || dateFormat >= 11;
}

// Neighbouring formats share a list of names; a format outside 0 to 13 gets an empty one.
QVector<QString> precisionNames(int dateFormat)
{
    switch (dateFormat) {
    case 0:
    case 1:
        return monthDayYearNames();
    case 2:
    case 3:
        return dayMonthYearNames();
    case 4:
    case 5:
        return monthDayYearTimeNames();
    case 6:
    case 7:
        return dayMonthYearTimeNames();
    case 8:
    case 9:
    case 10:
        return yearMonthDayNames();
    case 11:
    case 12:
    case 13:
        return yearMonthDayTimeNames();
    default:
        return {};
    }
}

} // namespace

// Holds plain pointers to the widgets; once laid out, the widgets themselves belong to the dialog
// through Qt's parent chain.
struct NumberFormatDate::Form
{
    QLabel *formatLabel = nullptr;
    QComboBox *formatCombo = nullptr;
    QLabel *digitslabel = nullptr;
    QComboBox *digitsCombo = nullptr;
    QCheckBox *trailingZerosCheckBox = nullptr;
    QCheckBox *shortYearCheckBox = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("NumberFormatDate"));
        dialog->setWindowTitle(tr("Numeric Format"));
        dialog->resize(235, 158);
        auto *outer = new QVBoxLayout(dialog);
        auto *combos = new QFormLayout;
        formatLabel = named(new QLabel(tr("Format:")), "formatLabel");
        formatCombo = named(new QComboBox, "formatCombo");
        digitslabel = named(new QLabel(tr("Precision:")), "digitslabel");
        digitsCombo = named(new QComboBox, "digitsCombo");
        formatCombo->setMinimumWidth(150);
        digitsCombo->setMinimumWidth(150);
        combos->addRow(formatLabel, formatCombo);
        combos->addRow(digitslabel, digitsCombo);
        outer->addLayout(combos);
        trailingZerosCheckBox = named(new QCheckBox(tr("Show Trailing Zeros")), "trailingZerosCheckBox");
        shortYearCheckBox = named(new QCheckBox(tr("Use short year format")), "shortYearCheckBox");
        outer->addWidget(trailingZerosCheckBox);
        outer->addWidget(shortYearCheckBox);
        buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel), "buttonBox");
        outer->addWidget(buttonBox);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }
};

// The format must not be null, as it is copied at once, and it must outlive the dialog's
// acceptance, when it is written. The widgets have to exist before firstFilling uses them, and
// setupUi's resize would override a size set earlier.
NumberFormatDate::NumberFormatDate(LabelFormat *format, QWidget *parent)
    : QDialog(parent), form(new Form), format(format), workingFormat(*format)
{
    form->setupUi(this);
    DialogGeometry::restore(this);
    firstFilling();
}

NumberFormatDate::~NumberFormatDate()
{
    // Frees the struct of pointers only; QWidget's destructor deletes the child widgets
    // afterwards.
    delete form;
}

void NumberFormatDate::firstFilling()
{
    Form &f = *form;
    timeMode = workingFormat.usesTimeCode();
    if (!timeMode) {
        for (const QString &name : dateFormatNames())
            f.formatCombo->addItem(name);
        // Selected before the connection below, so that loading the stored format does not run
        // doDateFormatChanged.
        f.formatCombo->setCurrentIndex(workingFormat.dateFormat);
        connect(f.formatCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &NumberFormatDate::doDateFormatChanged);
        f.digitsCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Also runs before its slot is connected: a stored precision such as 4 shows as entry 1
        // yet stays 4 in the copy until the user changes something.
        fillPrecisionChoices(workingFormat.dateFormat);
        connect(f.digitsCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &NumberFormatDate::doDigitsChanged);
        f.trailingZerosCheckBox->setChecked(workingFormat.showTrailingZeros());
        f.shortYearCheckBox->setChecked(workingFormat.shortYear());
        return;
    }
    f.shortYearCheckBox->hide();
    // The box is hidden in time mode but still loaded, because accept reads it in both modes and
    // would otherwise clear the stored flag.
    f.shortYearCheckBox->setChecked(workingFormat.shortYear());
    for (const QString &name : timeFormatNames())
        f.formatCombo->addItem(name);
    f.formatCombo->setCurrentIndex(workingFormat.timeFormat);
    for (const QString &d : digitChoiceList())
        f.digitsCombo->addItem(d);
    // Digits outside 0 to 16 select nothing, and accept then stores 0.
    f.digitsCombo->setCurrentIndex(workingFormat.digits >= 0 && workingFormat.digits <= kMaxDecimals
                                       ? workingFormat.digits
                                       : -1);
    f.digitslabel->setText(appMenuText(461));
    f.trailingZerosCheckBox->setChecked(workingFormat.showTrailingZeros());
}

void NumberFormatDate::fillPrecisionChoices(int dateFormat)
{
    QComboBox *combo = form->digitsCombo;
    const qint16 kept = workingFormat.digits;
    // Clearing and refilling reports selections to doDigitsChanged; the kept
    // value is put back once the list stands.
    combo->clear();
    if (dateFormat < 0 || dateFormat > kLastDateFormat)
        return;
    for (const QString &name : precisionNames(dateFormat))
        combo->addItem(name);
    // By now clearing has set the digits to 0 and the first item added has become current and set
    // them to 1, if the slot is connected.
    workingFormat.digits = kept;
    int entry = 0;
    // A kept 6 under a format without a time falls back to the whole date, entry 2. The selection
    // below then reports back and stores 5, so returning to a format with a time shows the whole
    // date, not the time. When the entry is 0 it is already current, no signal comes, and the kept
    // value stands.
    if (kept >= 6)
        entry = hasTimePart(dateFormat) ? 3 : 2;
    else if (kept == 5)
        entry = 2;
    else if (kept >= 3)
        entry = 1;
    combo->setCurrentIndex(entry);
    combo->adjustSize();
}

void NumberFormatDate::doDateFormatChanged(int entry)
{
    workingFormat.dateFormat = qint16(std::clamp(entry, 0, kLastDateFormat));
    fillPrecisionChoices(workingFormat.dateFormat);
}

void NumberFormatDate::doDigitsChanged(int entry)
{
    // Entry -1 arrives while the list is being cleared and gives 0.
    workingFormat.digits = entry >= 0 && entry < 4 ? kPrecisionOfEntry[entry] : 0;
}

void NumberFormatDate::accept()
{
    Form &f = *form;
    workingFormat.setShowTrailingZeros(f.trailingZerosCheckBox->isChecked());
    workingFormat.setShortYear(f.shortYearCheckBox->isChecked());
    const int entry = f.formatCombo->currentIndex();
    if (timeMode) {
        // Without a selection the stored format stays as it was; the same holds for the date
        // format below, whose digits were already set by doDigitsChanged.
        if (entry >= 0)
            workingFormat.timeFormat = qint16(entry);
        workingFormat.digits = qint16(std::max(0, f.digitsCombo->currentIndex()));
    } else if (entry >= 0) {
        workingFormat.dateFormat = qint16(entry);
    }
    *format = workingFormat;
    DialogGeometry::save(this);
    QDialog::accept();
}
