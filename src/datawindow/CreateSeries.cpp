/*
 * Edits the start value, increment, multiplier and optional final value of a series in a
 * modal-style form backed by the application settings. The constructor turns the stored numbers
 * into text in the column's format, and accept parses the text and stores the numbers again. Both
 * directions take their formats from valueFormat and incrementFormat, so text is read back by the
 * rules that wrote it. storedParameters needs no dialog object: it copies the settings, which hold
 * the user's entries only once accept has run.
 */
#include "datawindow/CreateSeries.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/DialogGeometry.h"
#include "data/AbstractDataColumn.h"
#include "data/NumberFormatting.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A float holds about 7 significant digits; more would show noise.
constexpr int FloatDigits = 7;
// A span of days with the digits' decimals.
constexpr int DaysTimeFormat = 30;
// Date formats below this show a calendar date only.
constexpr int FirstTimeOfDayDateFormat = 4;
constexpr int FieldWidth = 160;

// An empty field counts as 0 and never reaches the parser. This holds for the multiplier too,
// where empty means 0 and not 1.
double parseField(const QLineEdit *edit, const NumberFormat &format, int type)
{
    const QString text = edit->text();
    return text.isEmpty() ? 0.0 : parseColumnValue(text, format, type);
}

} // namespace

CreateSeries::CreateSeries(const NumberFormat &format, int columnType, QWidget *parent)
    : QDialog(parent), m_format(format), m_columnType(columnType)
{
    setObjectName(QStringLiteral("CreateSeries"));
    setWindowTitle(tr("Series Information"));
    resize(284, 162);

    auto makeEdit = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(FieldWidth);
        return edit;
    };
    auto makeLabel = [this](const char *name, const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(buddy);
        return label;
    };
    m_initial = makeEdit("InitialValue");
    m_increment = makeEdit("IncrementValue");
    m_multiplier = makeEdit("Multiplier");
    m_final = makeEdit("FinalValue");
    m_finalCheck = new QCheckBox(tr("Final Value:"), this);
    m_finalCheck->setObjectName(QStringLiteral("FinalValueCheckBox"));
    // Puts the box to the right of its text, beside the field, so that the text lines up with the
    // labels above.
    m_finalCheck->setLayoutDirection(Qt::RightToLeft);

    auto *grid = new QGridLayout;
    grid->addWidget(makeLabel("InitialValueLabel", tr("Initial Value:"), m_initial), 0, 0);
    grid->addWidget(m_initial, 0, 1);
    grid->addWidget(makeLabel("IncrementLabel", tr("Increment:"), m_increment), 1, 0);
    grid->addWidget(m_increment, 1, 1);
    grid->addWidget(makeLabel("MultiplierLabel", tr("Multiplier:"), m_multiplier), 2, 0);
    grid->addWidget(m_multiplier, 2, 1);
    grid->addWidget(m_finalCheck, 3, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_final, 3, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CreateSeries::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CreateSeries::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    setTabOrder(m_initial, m_increment);
    setTabOrder(m_increment, m_multiplier);
    setTabOrder(m_multiplier, m_final);
    // The field comes before its check box, since typing in it ticks the box by itself.
    setTabOrder(m_final, m_finalCheck);

    const AppSettings &s = appSettings();
    const NumberFormat values = valueFormat();
    const bool textOrDate = columnType == AbstractDataColumn::TextType || columnType == AbstractDataColumn::TimeType;
    m_initial->setText(formatColumnValue(s.seriesInitialValue, values, columnType));
    m_increment->setText(formatColumnValue(s.seriesIncrement, incrementFormat(), columnType));
    // The multiplier is a plain factor: in a date column a 2 has to read as 2, not as a date.
    // accept parses it as a double for every column type.
    m_multiplier->setText(formatColumnValue(s.seriesMultiplier, values,
                                            textOrDate ? int(AbstractDataColumn::DoubleType) : columnType));
    m_final->setText(formatColumnValue(s.seriesFinalValue, values, columnType));
    m_finalCheck->setChecked(s.seriesUseFinalValue != 0);
    // Connected only after the fields are filled. Earlier, setText would run FinalValueChanged and
    // tick the box even where the stored setting is off.
    connect(m_final, &QLineEdit::textChanged, this, &CreateSeries::FinalValueChanged);

    m_initial->selectAll();
    m_initial->setFocus();
    DialogGeometry::restore(this);
}

// Works on a copy, so m_format keeps the column's own digits. In a float column 12 digits become 7
// and 5 stay 5; other types keep their count.
NumberFormat CreateSeries::valueFormat() const
{
    NumberFormat f = m_format;
    f.clearFlags(NumberFormat::TrailingZeros);
    if (m_columnType == AbstractDataColumn::FloatType && f.digits > FloatDigits)
        f.setDigits(FloatDigits);
    return f;
}

NumberFormat CreateSeries::incrementFormat() const
{
    NumberFormat f = m_format;
    f.clearFlags(NumberFormat::TrailingZeros);
    // A date column's increment is a span, shown in days for the plain
    // date formats and as days, hours, minutes and seconds otherwise.
    if (m_columnType == AbstractDataColumn::TimeType && !f.usesTimeFormat()) {
        // Date format 3 gives a span in days that keeps the column's digits, while 4 gives time
        // format 0 with no decimals. A format that already uses a time format skips this block and
        // is kept.
        f.setFlags(NumberFormat::UseTimeFormat);
        if (f.dateFormat < FirstTimeOfDayDateFormat) {
            f.setTimeFormat(DaysTimeFormat);
        } else {
            f.setTimeFormat(0);
            f.setDigits(0);
        }
    }
    return f;
}

void CreateSeries::FinalValueChanged()
{
    // Any change of the text counts, even emptying it. The user can still untick the box
    // afterwards, and the text stays.
    if (!m_finalCheck->isChecked())
        m_finalCheck->setChecked(true);
}

void CreateSeries::accept()
{
    AppSettings &s = appSettings();
    const NumberFormat values = valueFormat();
    s.seriesInitialValue = parseField(m_initial, values, m_columnType);
    s.seriesMultiplier = parseField(m_multiplier, values, AbstractDataColumn::DoubleType);
    s.seriesFinalValue = parseField(m_final, values, m_columnType);
    // The increment needs its own format here: read with the value format, a date column's span
    // would be taken for a date.
    s.seriesIncrement = parseField(m_increment, incrementFormat(), m_columnType);
    s.seriesUseFinalValue = m_finalCheck->isChecked() ? 1 : 0;
    DialogGeometry::save(this);
    QDialog::accept();
}

// finalValue is filled in even when useFinalValue is 0, so callers must test the flag before they
// stop at it.
SeriesParameters CreateSeries::storedParameters()
{
    const AppSettings &s = appSettings();
    SeriesParameters p;
    p.initialValue = s.seriesInitialValue;
    p.increment = s.seriesIncrement;
    p.multiplier = s.seriesMultiplier;
    p.finalValue = s.seriesFinalValue;
    p.useFinalValue = s.seriesUseFinalValue;
    return p;
}
