/*
 * Edits one error bar: the kind of its upper and lower halves, its values, colour, width and
 * drawing options. All work happens on m_bar, a copy of the caller's spec, which accept() writes
 * back whole. Choices go into m_bar as they are made, through the slots, while the three number
 * fields are read only on OK. When the halves are linked, a change to one is copied to the other
 * and shown there. m_updating marks changes made by the dialog itself, so the slots don't take
 * them for the user's.
 */
#include "dialogs/ErrorSettingsDialog.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DialogGeometry.h"
#include "core/WindowBase.h"
#include "data/NumberFormatting.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "core/NamedWidget.h"
#include "plotwindow/pickers/ColorCombo.h"
#include "plotwindow/pickers/ErrorBarCombo.h"
#include "plotwindow/pickers/LineWidthCombo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int ForegroundColorTitle = 257;
constexpr int ValueDigits = 5;
constexpr int GeneralNotation = 2;

// accept() reads these texts back, so the precision used here is also that of the values OK
// stores.
QString valueText(double v)
{
    return formatNumber(v, ValueDigits, GeneralNotation, false);
}

// A typed value: unreadable text is 0, a negative one its size.
double typedValue(const QLineEdit *edit)
{
    // fabs() leaves NaN and infinity as they are, so the check below still catches them and turns
    // them into 0, while "-2.5" gives 2.5.
    const double v = std::fabs(parseNumber(edit->text()));
    return std::isfinite(v) ? v : 0.0;
}

// The names are in column order, so a position in the list is the column's number. The list is
// empty when the window can't be found or has no worksheet.
QStringList columnNamesOf(int dataWindowId)
{
    const AppShell *shell = appShell();
    const auto *window = shell ? qobject_cast<DataWindow *>(shell->windowById(WindowKind::Data, dataWindowId)) : nullptr;
    const Worksheet *sheet = window ? window->worksheet() : nullptr;
    QStringList names;
    if (!sheet)
        return names;
    for (int c = 0; c < sheet->columnCount(); ++c)
        names << sheet->columnName(c);
    return names;
}

} // namespace

// The bar must outlive the dialog's acceptance, as accept() writes through the pointer. With a
// null bar the dialog starts from a default spec and OK stores nothing.
ErrorSettingsDialog::ErrorSettingsDialog(const QVector<QColor> &palette, ErrorBarSpec *bar, int dataWindowId,
                                         QWidget *parent)
    : QDialog(parent), m_target(bar), m_bar(bar ? *bar : ErrorBarSpec())
{
    setObjectName(QStringLiteral("ErrorSettingsDialog"));
    setWindowTitle(tr("Error Bar Settings"));
    buildControls();
    DialogGeometry::restore(this);
    installEventFilter(this);
    // Filled before the connections are made, so the first values reach no slot. fill() also
    // leaves m_updating set until the end of the constructor.
    fill(palette, dataWindowId);

    connect(m_upper, &ErrorBarCombo::errorTypeChanged, this, &ErrorSettingsDialog::doUpperTypeChanged);
    connect(m_upper, &ErrorBarCombo::dataColumnChanged, this, &ErrorSettingsDialog::doUpperDColumnChanged);
    // clicked comes only from a user's click, unlike toggled, so setChecked() calls in the code
    // don't run these slots.
    connect(m_link, &QCheckBox::clicked, this, &ErrorSettingsDialog::doLinkErrorBarsClicked);
    connect(m_lower, &ErrorBarCombo::errorTypeChanged, this, &ErrorSettingsDialog::doLowerTypeChanged);
    connect(m_lower, &ErrorBarCombo::dataColumnChanged, this, &ErrorSettingsDialog::doLowerDColumnChanged);
    connect(m_color, &ColorCombo::currentColorChanged, this, &ErrorSettingsDialog::doCurrentColorChanged);
    // Names the int version, since currentIndexChanged can also exist with a text argument.
    connect(m_width, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ErrorSettingsDialog::doLineWidthChanged);
    connect(m_centerText, &QCheckBox::clicked, this, &ErrorSettingsDialog::doCenterTextClicked);
    connect(m_capOnly, &QCheckBox::clicked, this, &ErrorSettingsDialog::doDrawCapOnlyClicked);
    connect(m_errorArc, &QCheckBox::clicked, this, &ErrorSettingsDialog::doDrawErrorArcClicked);
    m_updating = false;
    m_percent->setFocus();
}

ErrorSettingsDialog::~ErrorSettingsDialog() = default;

void ErrorSettingsDialog::buildControls()
{
    m_image = named(new QLabel(this), "imageLabel");
    m_image->setPixmap(QPixmap(QStringLiteral(":/dialogs/resources/dialogs/ErrorBarImage.png")));
    m_image->setMinimumSize(55, 166);
    m_image->setAlignment(Qt::AlignCenter);
    m_upper = named(new ErrorBarCombo(this), "upperErrorCombo");
    m_link = named(new QCheckBox(tr("Link Error Bars"), this), "linkCheckBox");
    m_lower = named(new ErrorBarCombo(this), "lowerErrorCombo");
    auto *colorLabel = named(new QLabel(tr("Color"), this), "colorLabel");
    m_color = named(new ColorCombo(this), "colorCombo");
    m_color->setMinimumWidth(100);
    auto *widthLabel = named(new QLabel(tr("Width"), this), "widthLabel");
    m_width = named(new LineWidthCombo(this), "lineWidthCombo");
    m_width->setMinimumWidth(150);
    auto *pctLabel = named(new QLabel(tr("% of Value"), this), "pctValueLabel");
    m_percent = named(new QLineEdit(this), "pctValueEdit");
    auto *fixedLabel = named(new QLabel(tr("Fixed Error"), this), "fixedValueLabel");
    m_fixed = named(new QLineEdit(this), "fixedValueEdit");
    auto *stdDevLabel = named(new QLabel(tr("# Standard Dev"), this), "numStdDevLabel");
    m_stdDev = named(new QLineEdit(this), "numStdDevEdit");
    m_centerText = named(new QCheckBox(tr("Center Text"), this), "centerTextCheckBox");
    m_capOnly = named(new QCheckBox(tr("Draw Cap Only"), this), "drawCapOnlyCheckBox");
    m_errorArc = named(new QCheckBox(tr("Draw Error Arc"), this), "drawErrorArcCheckBox");
    auto *buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "buttonBox");
    connect(buttons, &QDialogButtonBox::accepted, this, &ErrorSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ErrorSettingsDialog::reject);

    // The picture with the upper kind above, the link beside it and the
    // lower kind below, as the parts of the bar they set.
    auto *kinds = new QVBoxLayout;
    kinds->addWidget(m_upper);
    kinds->addStretch(1);
    kinds->addWidget(m_link);
    kinds->addStretch(1);
    kinds->addWidget(m_lower);
    auto *picture = new QHBoxLayout;
    picture->addWidget(m_image);
    picture->addLayout(kinds, 1);

    auto *values = new QGridLayout;
    values->addWidget(pctLabel, 0, 0);
    values->addWidget(m_percent, 0, 1);
    values->addWidget(fixedLabel, 1, 0);
    values->addWidget(m_fixed, 1, 1);
    values->addWidget(stdDevLabel, 2, 0);
    values->addWidget(m_stdDev, 2, 1);
    // The check boxes span both the label and the field column.
    values->addWidget(m_centerText, 3, 0, 1, 2);
    values->addWidget(m_capOnly, 4, 0, 1, 2);
    values->addWidget(m_errorArc, 5, 0, 1, 2);
    // The empty row below takes the spare height and keeps the fields together at the top.
    values->setRowStretch(6, 1);

    auto *style = new QGridLayout;
    style->addWidget(colorLabel, 0, 0);
    style->addWidget(m_color, 0, 1);
    style->addWidget(widthLabel, 1, 0);
    style->addWidget(m_width, 1, 1);

    auto *top = new QHBoxLayout;
    top->addLayout(picture, 1);
    top->addLayout(values);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(style);
    layout->addWidget(buttons);

    // Each call puts its second widget right behind its first, so the pairs form one chain and
    // must stay in this order. It starts with the typed values, where the constructor sets the
    // focus, and goes on to the options, the two kinds, and last the colour and width.
    setTabOrder(m_percent, m_fixed);
    setTabOrder(m_fixed, m_stdDev);
    setTabOrder(m_stdDev, m_centerText);
    setTabOrder(m_centerText, m_capOnly);
    setTabOrder(m_capOnly, m_errorArc);
    setTabOrder(m_errorArc, m_upper);
    setTabOrder(m_upper, m_link);
    setTabOrder(m_link, m_lower);
    setTabOrder(m_lower, m_color);
    setTabOrder(m_color, m_width);
}

// Lists go in before a choice from them is made: the palette before the colour, the column names
// before the columns.
void ErrorSettingsDialog::fill(const QVector<QColor> &palette, int dataWindowId)
{
    m_updating = true;
    m_color->setPaletteTitle(appMenuText(ForegroundColorTitle));
    m_color->setColorPalette(palette);
    m_color->setCurrentColor(m_bar.color, true);
    m_width->setCurrentIndex(m_bar.lineWidth);
    m_percent->setText(valueText(m_bar.percent));
    m_fixed->setText(valueText(m_bar.fixedValue));
    m_stdDev->setText(valueText(m_bar.deviations));
    m_link->setChecked(linked());
    // A window closed meanwhile offers no columns; the words stay.
    const QStringList names = columnNamesOf(dataWindowId);
    m_upper->setColumnNames(names);
    m_lower->setColumnNames(names);
    m_upper->setErrorType(m_bar.upperType);
    m_upper->setErrorColumn(m_bar.upperColumn);
    // A linked bar may come in with differing halves; the upper one wins before the lower combo is
    // filled. The column follows only if the kind uses one, so otherwise the lower half keeps its
    // own word. This touches the copy alone, and Cancel drops it.
    if (linked()) {
        m_bar.lowerType = m_bar.upperType;
        if (m_bar.upperType == EBar::DataColumn)
            m_bar.lowerColumn = m_bar.upperColumn;
    }
    m_lower->setErrorType(m_bar.lowerType);
    m_lower->setErrorColumn(m_bar.lowerColumn);
    m_centerText->setChecked(m_bar.options & EBar::CentreText);
    m_capOnly->setChecked(m_bar.options & EBar::CapOnly);
    m_errorArc->setChecked(m_bar.options & EBar::ErrorArc);
}

// Sets a combo without its change signal coming back as a user's choice. Otherwise, with the
// halves linked, changing the upper would run the lower's slot, which would set the upper again.
// The guard restores the flag's former value on leaving, not simply false.
void ErrorSettingsDialog::showType(ErrorBarCombo *combo, int type)
{
    const QScopedValueRollback<bool> guard(m_updating, true);
    combo->setErrorType(type);
}

// The same protection as in showType(), for the column.
void ErrorSettingsDialog::showColumn(ErrorBarCombo *combo, int column)
{
    const QScopedValueRollback<bool> guard(m_updating, true);
    combo->setErrorColumn(column);
}

// Changes one bit and leaves the others: options 5 with bit 2 set gives 7, and with bit 4 cleared
// gives 1. The casts are there because the bit operators work in int.
void ErrorSettingsDialog::setFlag(int bit, bool on)
{
    if (on)
        m_bar.options = qint16(m_bar.options | bit);
    else
        m_bar.options = qint16(m_bar.options & ~bit);
}

void ErrorSettingsDialog::doCurrentColorChanged(int index)
{
    // -1 means that nothing is selected, and the bar then keeps its last colour.
    if (!m_updating && index != -1)
        m_bar.color = qint16(index);
}

void ErrorSettingsDialog::doLineWidthChanged(int index)
{
    // As with the colour, an empty selection doesn't overwrite the stored width.
    if (!m_updating && index != -1)
        m_bar.lineWidth = qint16(index);
}

void ErrorSettingsDialog::doUpperTypeChanged(int type)
{
    if (m_updating)
        return;
    m_bar.upperType = qint16(type);
    // m_bar is updated by hand for the other half, because showType() keeps that half's own slot
    // from doing it.
    if (linked()) {
        m_bar.lowerType = qint16(type);
        showType(m_lower, type);
    }
}

// The mirror of doUpperTypeChanged(): while linked, neither half leads, and the one changed last
// sets both.
void ErrorSettingsDialog::doLowerTypeChanged(int type)
{
    if (m_updating)
        return;
    m_bar.lowerType = qint16(type);
    if (linked()) {
        m_bar.upperType = qint16(type);
        showType(m_upper, type);
    }
}

void ErrorSettingsDialog::doUpperDColumnChanged(int column)
{
    if (m_updating)
        return;
    m_bar.upperColumn = qint16(column);
    // The columns follow each other by the same pattern as the kinds, with showColumn() keeping
    // the other combo's slot quiet.
    if (linked()) {
        m_bar.lowerColumn = qint16(column);
        showColumn(m_lower, column);
    }
}

void ErrorSettingsDialog::doLowerDColumnChanged(int column)
{
    if (m_updating)
        return;
    m_bar.lowerColumn = qint16(column);
    if (linked()) {
        m_bar.upperColumn = qint16(column);
        showColumn(m_upper, column);
    }
}

void ErrorSettingsDialog::doLinkErrorBarsClicked(bool checked)
{
    if (m_updating)
        return;
    // Unlinking clears the flag and nothing else, so both halves go on from the same values until
    // one is changed.
    setFlag(EBar::UpperLowerLinked, checked);
    if (!checked)
        return;
    // On linking, the upper half wins and the lower one's kind is lost. If the upper reads its
    // error from column 3, the lower becomes a data column bar on column 3 too; for other kinds
    // its column word stays.
    m_bar.lowerType = m_bar.upperType;
    showType(m_lower, m_bar.lowerType);
    if (m_bar.upperType == EBar::DataColumn) {
        m_bar.lowerColumn = m_bar.upperColumn;
        showColumn(m_lower, m_bar.lowerColumn);
    }
}

// This slot and the two after it each change their own bit, so the three options combine freely.
void ErrorSettingsDialog::doCenterTextClicked(bool checked)
{
    if (!m_updating)
        setFlag(EBar::CentreText, checked);
}

void ErrorSettingsDialog::doDrawCapOnlyClicked(bool checked)
{
    if (!m_updating)
        setFlag(EBar::CapOnly, checked);
}

void ErrorSettingsDialog::doDrawErrorArcClicked(bool checked)
{
    if (!m_updating)
        setFlag(EBar::ErrorArc, checked);
}

void ErrorSettingsDialog::accept()
{
    // The fields have no change slots, so this is where their text reaches m_bar. It must happen
    // before the copy to the target.
    m_bar.percent = typedValue(m_percent);
    m_bar.fixedValue = typedValue(m_fixed);
    m_bar.deviations = typedValue(m_stdDev);
    // The caller's bar changes in one step and only here, so after Cancel it is exactly as it was
    // passed in.
    if (m_target)
        *m_target = m_bar;
    DialogGeometry::save(this);
    QDialog::accept();
}

bool ErrorSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Stops wheel turns that reach the dialog itself. Events sent to the combos and fields don't
    // pass through this filter.
    if (watched == this && event->type() == QEvent::Wheel)
        return true;
    return QDialog::eventFilter(watched, event);
}
