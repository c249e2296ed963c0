#include "dialogs/TextOptionsDialog.h"

#include "core/DialogGeometry.h"
#include "core/RecentFontComboBox.h"
#include "dialogs/ComboWheelFilter.h"
#include "core/NamedWidget.h"
#include "plot/DefaultLabelAttributes.h"
#include "plot/PlotSettings.h"
#include "plotwindow/pickers/ColorCombo.h"
#include "plotwindow/pickers/FontSizeCombo.h"
#include "plotwindow/pickers/FontStyleCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The style value that shows nothing in the style combo.
constexpr short kNoStyle = 4096;
constexpr int kMaxPercent = 500;

const int kFieldBits[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40};

struct KindBox
{
    int kind;
    const char *text;
    const char *name;
    void (TextOptionsDialog::*slot)(bool);
};

// The kinds with a box, in their on-screen order; kind 6 has none.
const KindBox kKindBoxes[] = {
    {0, "Standard Labels", "standardCheckBox", &TextOptionsDialog::doStandardChanged},
    {1, "Legends", "legendCheckBox", &TextOptionsDialog::doLegendChanged},
    {8, "Plot Titles", "titlesCheckBox", &TextOptionsDialog::doTitlesChanged},
    {4, "Equation Labels", "equationCheckBox", &TextOptionsDialog::doEqnChanged},
    {9, "Value Labels", "valueCheckBox", &TextOptionsDialog::doValueChanged},
    {3, "X Axis Labels", "xAxisCheckBox", &TextOptionsDialog::doXAxisChanged},
    {2, "Y Axis Labels", "yAxisCheckBox", &TextOptionsDialog::doYAxisChanged},
    {10, "X2 Axis Labels", "x2AxisCheckBox", &TextOptionsDialog::doX2AxisChanged},
    {5, "Y2 Axis Labels", "y2AxisCheckBox", &TextOptionsDialog::doY2AxisChanged},
    {7, "Y2 Legend", "y2LegendCheckBox", &TextOptionsDialog::doY2LegendChanged},
};

QVector<bool> &remembered()
{
    static QVector<bool> kinds = [] {
        QVector<bool> k(TextOptionsDialog::KindCount, false);
        k[0] = true;
        return k;
    }();
    return kinds;
}

double fractionOf(const LabelOptions &o, int field)
{
    return field == 0 ? o.superscriptOffset : field == 1 ? o.subscriptOffset : o.scriptSize;
}

void setFraction(LabelOptions &o, int field, double value)
{
    (field == 0 ? o.superscriptOffset : field == 1 ? o.subscriptOffset : o.scriptSize) = value;
}

QString percentText(double fraction)
{
    const double p = fraction * 100;
    if (!std::isfinite(p))
        return QStringLiteral("0");
    return QString::number(qint64(std::llround(std::clamp(p, -1e15, 1e15))));
}

QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

} // namespace

TextOptionsDialog::TextOptionsDialog(PlotSettings *settings, const QVector<QColor> &palette,
                                     QVector<int> *changeMasks, int *result, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_masks(changeMasks), m_result(result), m_palette(palette)
{
    setObjectName(QStringLiteral("TextOptionsDialog"));
    setWindowTitle(tr("Text Label Options"));
    resize(527, 359);
    if (m_settings) {
        m_options = m_settings->labelOptions;
        m_attributes = m_settings->labelKindAttributes;
    }
    // A record from a damaged document may hold fewer kinds: the missing
    // ones start from their defaults.
    for (int k = m_attributes.size(); k < KindCount; ++k)
        m_attributes.append(defaultLabelAttributes(k));
    m_attributes.resize(KindCount);
    // The font boxes name every family the labels use, installed or not.
    {
        QStringList families{m_options.alternateFamily};
        for (const LAttributes &a : m_attributes)
            families.append(a.fontFamily);
        RecentFontComboBox::includeFamilies(families);
    }

    buildControls();
    DialogGeometry::restore(this);
    if (m_masks)
        *m_masks = QVector<int>(KindCount, 0);
    {
        m_updating = true;
        for (const KindBox &k : kKindBoxes) {
            m_ticked[k.kind] = remembered().value(k.kind);
            m_boxes[k.kind]->setChecked(m_ticked[k.kind]);
        }
        m_ticked[6] = false;
        m_color->setColorPalette(m_palette);
        m_updating = false;
    }
    refreshEditors();
    showPercentages();
    m_updating = true;
    m_link->setChecked(m_options.linkTextColor);
    m_altFont->setCurrentFontFamily(m_options.alternateFamily);
    m_updating = false;

    for (const KindBox &k : kKindBoxes)
        connect(m_boxes[k.kind], &QCheckBox::toggled, this, k.slot);
    connect(m_altFont, &RecentFontComboBox::currentFontFamilyChanged, this, &TextOptionsDialog::doAltFontComboChanged);
    connect(m_link, &QCheckBox::toggled, this, &TextOptionsDialog::doLinkTextColorChanged);
    connect(m_font, &RecentFontComboBox::currentFontFamilyChanged, this, &TextOptionsDialog::doFontComboChanged);
    connect(m_size, &FontSizeCombo::fontSizeChanged, this, &TextOptionsDialog::doSizeComboChanged);
    connect(m_style, &FontStyleCombo::styleValueChanged, this, &TextOptionsDialog::doStyleComboChanged);
    connect(m_color, &ColorCombo::currentColorChanged, this, &TextOptionsDialog::doColorComboChanged);
    connect(m_justification, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TextOptionsDialog::doJustComboChanged);
    connect(m_rotation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TextOptionsDialog::doRotationComboChange);
    connect(m_erase, &QCheckBox::toggled, this, &TextOptionsDialog::doEraseBackgroundChanged);
    connect(m_defaults, &QPushButton::clicked, this, &TextOptionsDialog::doSetDefaultsClicked);
    connect(m_selectAll, &QPushButton::clicked, this, &TextOptionsDialog::doSelectAllClicked);
    for (int f = 0; f < 3; ++f)
        connect(m_percentEdits[f], &QLineEdit::textEdited, this, [this, f] { m_percentEdited[f] = true; });
    m_percentEdits[0]->setFocus();
}

TextOptionsDialog::~TextOptionsDialog() = default;

QVector<bool> TextOptionsDialog::rememberedKinds()
{
    return remembered();
}

void TextOptionsDialog::forgetRememberedKinds()
{
    remembered() = QVector<bool>(KindCount, false);
    remembered()[0] = true;
}

void TextOptionsDialog::buildControls()
{
    m_boxes = QVector<QCheckBox *>(KindCount, nullptr);
    auto *kinds = new QGroupBox(this);
    auto *kindColumn = new QVBoxLayout(kinds);
    for (const KindBox &k : kKindBoxes) {
        m_boxes[k.kind] = named(new QCheckBox(tr(k.text), kinds), k.name);
        kindColumn->addWidget(m_boxes[k.kind]);
    }
    kindColumn->addStretch();

    m_font = named(new RecentFontComboBox(this), "fontComboBox");
    m_font->setMinimumWidth(180);
    m_size = named(new FontSizeCombo(this), "sizeComboBox");
    m_style = named(new FontStyleCombo(this), "styleCombobox");
    m_color = named(new ColorCombo(this), "colorComboBox");
    m_justification = named(new QComboBox(this), "justificationComboBox");
    m_justification->addItems({tr("Left"), tr("Right"), tr("Center")});
    m_rotation = named(new QComboBox(this), "rotationComboBox");
    m_rotation->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
    m_erase = named(new QCheckBox(tr("Erase Background"), this), "eraseBackgroundCheckBox");
    auto *editors = new QGridLayout;
    editors->addWidget(label(tr("Font:"), this), 0, 0);
    editors->addWidget(m_font, 0, 1);
    editors->addWidget(label(tr("Size:"), this), 1, 0);
    editors->addWidget(m_size, 1, 1);
    editors->addWidget(label(tr("Style:"), this), 2, 0);
    editors->addWidget(m_style, 2, 1);
    editors->addWidget(label(tr("Color:"), this), 3, 0);
    editors->addWidget(m_color, 3, 1);
    editors->addWidget(label(tr("Justification:"), this), 4, 0);
    editors->addWidget(m_justification, 4, 1);
    editors->addWidget(label(tr("Rotation:"), this), 5, 0);
    editors->addWidget(m_rotation, 5, 1);
    editors->addWidget(m_erase, 6, 1);

    static const char *const percentNames[] = {"superEdit", "subEdit", "subSupSizeEdit"};
    const QString percentLabels[] = {tr("Superscript Offset:"), tr("Subscript Offset:"), tr("Sub/Super Size:")};
    auto *options = new QGridLayout;
    for (int f = 0; f < 3; ++f) {
        m_percentEdits[f] = named(new QLineEdit(this), percentNames[f]);
        m_percentEdits[f]->setMinimumWidth(50);
        options->addWidget(label(percentLabels[f], this), f, 0);
        options->addWidget(m_percentEdits[f], f, 1);
        options->addWidget(label(QStringLiteral("%"), this), f, 2);
    }
    m_altFont = named(new RecentFontComboBox(this), "altFontCombo");
    m_altFont->setMinimumWidth(180);
    options->addWidget(label(tr("Alternate Font:"), this), 3, 0);
    options->addWidget(m_altFont, 3, 1, 1, 2);
    m_link = named(new QCheckBox(tr("Link Text To Variable Color"), this), "linkTextCheckBox");
    options->addWidget(m_link, 4, 0, 1, 3);

    m_defaults = named(new QPushButton(tr("Defaults"), this), "defaultsButton");
    m_selectAll = named(new QPushButton(tr("Select All Label Types"), this), "selectAllLabelsButton");
    m_defaults->setAutoDefault(false);
    m_selectAll->setAutoDefault(false);
    auto *buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this),
                          "buttonBox");
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &TextOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TextOptionsDialog::reject);

    auto *right = new QVBoxLayout;
    right->addLayout(editors);
    right->addLayout(options);
    right->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(kinds);
    top->addLayout(right);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_defaults);
    bottom->addWidget(m_selectAll);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    auto *wheel = new ComboWheelFilter(this);
    for (QWidget *combo : std::initializer_list<QWidget *>{m_altFont, m_font, m_size, m_style, m_color,
                                                           m_justification, m_rotation})
        wheel->watch(combo);
}

void TextOptionsDialog::computeCommon()
{
    m_tickedCount = 0;
    int first = -1;
    for (int k = 0; k < KindCount; ++k) {
        if (!m_ticked[k])
            continue;
        ++m_tickedCount;
        if (first < 0) {
            first = k;
            m_common = m_attributes.at(k);
            std::fill(std::begin(m_same), std::end(m_same), true);
            continue;
        }
        const LAttributes &a = m_attributes.at(k);
        m_same[Family] = m_same[Family] && a.fontFamily == m_common.fontFamily;
        m_same[Size] = m_same[Size] && a.pointSize == m_common.pointSize;
        m_same[Style] = m_same[Style] && a.styleFlags == m_common.styleFlags;
        m_same[Color] = m_same[Color] && a.color == m_common.color;
        m_same[Justification] = m_same[Justification] && a.alignment == m_common.alignment;
        m_same[Rotation] = m_same[Rotation] && a.rotation == m_common.rotation;
        m_same[Erase] = m_same[Erase] && a.eraseBackground == m_common.eraseBackground;
    }
    if (first < 0)
        std::fill(std::begin(m_same), std::end(m_same), false);
}

void TextOptionsDialog::refreshEditors()
{
    computeCommon();
    m_updating = true;
    const bool any = m_tickedCount > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{m_font, m_size, m_style, m_color, m_justification, m_rotation,
                                                       m_erase})
        w->setEnabled(any);
    if (m_same[Family])
        m_font->setCurrentFontFamily(m_common.fontFamily);
    else
        m_font->setCurrentIndex(-1);
    m_size->setFontSize(m_same[Size] ? m_common.pointSize : -1);
    if (m_same[Style])
        m_style->setStyleValue(m_common.styleFlags, true);
    else
        m_style->setStyleValue(kNoStyle, false);
    if (m_same[Color])
        m_color->setCurrentColor(m_common.color, true);
    else
        m_color->setCurrentColor(-1, false);
    m_justification->setCurrentIndex(m_same[Justification] ? m_common.alignment : -1);
    m_rotation->setCurrentIndex(m_same[Rotation] ? m_common.rotation : -1);
    m_erase->setChecked(m_same[Erase] && m_common.eraseBackground);
    m_updating = false;
}

void TextOptionsDialog::showPercentages()
{
    for (int f = 0; f < 3; ++f) {
        m_percentEdits[f]->setText(percentText(fractionOf(m_options, f)));
        m_percentEdited[f] = false;
    }
}

void TextOptionsDialog::kindToggled(int kind, bool on)
{
    if (m_updating)
        return;
    m_ticked[kind] = on;
    refreshEditors();
}

void TextOptionsDialog::doStandardChanged(bool on) { kindToggled(0, on); }
void TextOptionsDialog::doLegendChanged(bool on) { kindToggled(1, on); }
void TextOptionsDialog::doYAxisChanged(bool on) { kindToggled(2, on); }
void TextOptionsDialog::doXAxisChanged(bool on) { kindToggled(3, on); }
void TextOptionsDialog::doEqnChanged(bool on) { kindToggled(4, on); }
void TextOptionsDialog::doY2AxisChanged(bool on) { kindToggled(5, on); }
void TextOptionsDialog::doY2LegendChanged(bool on) { kindToggled(7, on); }
void TextOptionsDialog::doTitlesChanged(bool on) { kindToggled(8, on); }
void TextOptionsDialog::doValueChanged(bool on) { kindToggled(9, on); }
void TextOptionsDialog::doX2AxisChanged(bool on) { kindToggled(10, on); }

template <class Apply>
void TextOptionsDialog::editTicked(Field field, Apply apply)
{
    for (int k = 0; k < KindCount; ++k) {
        if (!m_ticked[k])
            continue;
        apply(m_attributes[k]);
        if (m_masks && k < m_masks->size())
            (*m_masks)[k] |= kFieldBits[field];
    }
    computeCommon();
}

void TextOptionsDialog::doFontComboChanged(const QString &family)
{
    if (m_updating || family.isEmpty())
        return;
    editTicked(Family, [&](LAttributes &a) { a.fontFamily = family; });
    m_font->updateGeometry();
    updateGeometry();
}

void TextOptionsDialog::doSizeComboChanged(int size)
{
    if (m_updating || size == -1)
        return;
    editTicked(Size, [&](LAttributes &a) { a.pointSize = qint16(size); });
}

void TextOptionsDialog::doStyleComboChanged(short style)
{
    if (m_updating || style == -1)
        return;
    editTicked(Style, [&](LAttributes &a) { a.styleFlags = style; });
    const QSignalBlocker quiet(m_style);
    m_style->setStyleValue(m_common.styleFlags, true);
}

void TextOptionsDialog::doColorComboChanged(int color)
{
    if (m_updating || color == -1)
        return;
    editTicked(Color, [&](LAttributes &a) { a.color = qint16(color); });
    const QSignalBlocker quiet(m_color);
    m_color->setCurrentColor(m_common.color, true);
}

void TextOptionsDialog::doJustComboChanged(int index)
{
    if (m_updating || index == -1)
        return;
    editTicked(Justification, [&](LAttributes &a) { a.alignment = qint16(index); });
}

void TextOptionsDialog::doRotationComboChange(int index)
{
    if (m_updating || index == -1)
        return;
    editTicked(Rotation, [&](LAttributes &a) { a.rotation = qint16(index); });
}

void TextOptionsDialog::doEraseBackgroundChanged(bool on)
{
    if (m_updating)
        return;
    editTicked(Erase, [&](LAttributes &a) { a.eraseBackground = on; });
}

void TextOptionsDialog::doAltFontComboChanged(const QString &family)
{
    if (!m_updating)
        m_options.alternateFamily = family;
}

void TextOptionsDialog::doLinkTextColorChanged(bool on)
{
    if (!m_updating)
        m_options.linkTextColor = on;
}

void TextOptionsDialog::doSelectAllClicked()
{
    m_updating = true;
    for (const KindBox &k : kKindBoxes) {
        m_boxes[k.kind]->setChecked(true);
        m_ticked[k.kind] = true;
    }
    m_updating = false;
    refreshEditors();
    m_ok->setFocus();
}

void TextOptionsDialog::doSetDefaultsClicked()
{
    for (int k = 0; k < KindCount; ++k) {
        m_attributes[k] = defaultLabelAttributes(k);
        if (m_masks && k < m_masks->size())
            (*m_masks)[k] = WholeRecord;
    }
    m_options = LabelOptions();
    m_updating = true;
    m_link->setChecked(m_options.linkTextColor);
    m_altFont->setCurrentFontFamily(m_options.alternateFamily);
    m_updating = false;
    refreshEditors();
    showPercentages();
    m_ok->setFocus();
}

double TextOptionsDialog::readPercentage(int field) const
{
    bool ok = false;
    const qint64 typed = m_percentEdits[field]->text().trimmed().toLongLong(&ok, 10);
    return ok ? double(std::clamp<qint64>(typed, 0, kMaxPercent)) / 100.0 : 0.0;
}

void TextOptionsDialog::accept()
{
    for (const KindBox &k : kKindBoxes)
        remembered()[k.kind] = m_ticked[k.kind];
    // Only a field the user typed into is read back: the others show a
    // rounded value and keep the fraction they hold.
    for (int f = 0; f < 3; ++f)
        if (m_percentEdited[f])
            setFraction(m_options, f, readPercentage(f));
    int result = 0;
    if (m_settings) {
        const LabelOptions &plot = m_settings->labelOptions;
        for (int f = 0; f < 3; ++f)
            if (fractionOf(m_options, f) != fractionOf(plot, f))
                result = 1;
        if (m_options.alternateFamily != plot.alternateFamily)
            result = 1;
        if (plot.linkTextColor != m_options.linkTextColor && m_options.linkTextColor)
            result = 2;
        m_settings->labelOptions = m_options;
        m_settings->labelKindAttributes = m_attributes;
    }
    if (m_result)
        *m_result = result;
    DialogGeometry::save(this);
    QDialog::accept();
}
