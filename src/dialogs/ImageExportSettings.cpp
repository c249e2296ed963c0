/*
 * Lets the user edit the options for exporting a plot as a picture. The constructor copies the
 * caller's record into m_work, builds the controls, fills them from the copy and only then
 * connects the slots, which carry the user's choices into m_work. The size texts are read later,
 * through lengthAt(), when the unit changes or OK is pressed. While m_updating is true the slots
 * return without acting, so that code can set controls freely. accept() checks the chosen size,
 * derives the scale and copies m_work back to the record; Cancel leaves the record as it was.
 */
#include "dialogs/ImageExportSettings.h"

#include "core/AppServices.h"
#include "core/DialogGeometry.h"
#include "core/NamedWidget.h"
#include "data/NumberFormatting.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/PlotSizeValues.h"
#include "plotwindow/LayoutUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double ZeroLength = 1e-12;

// The position in each of these lists is the number kept in the record, so order and count must
// agree with the constants in the header: the eight entries here put "other DPI:" at index 7,
// which is OtherDpiChoice.
const char *const ScreenRatioTexts[] = {"1X Screen", "2X Screen", "3X Screen", "4X Screen",
                                        "5X Screen", "6X Screen", "8X Screen", "other DPI:"};
const char *const DpiTexts[] = {"72",  "100", "144", "200", "288",  "300",  "400",
                                "500", "600", "700", "800", "1000", "1200", "1400"};
const char *const QualityTexts[] = {"Superb", "High", "Good", "Average", "Low"};
const char *const CompressionTexts[] = {"None", "LZW"};

template <size_t N>
QComboBox *combo(const char *const (&texts)[N], const char *name, QWidget *parent)
{
    auto *box = named(new QComboBox(parent), name);
    for (const char *text : texts)
        box->addItem(ImageExportSettings::tr(text));
    return box;
}

// A fixed size needs at least one component: the other is derived from it.
bool bothZero(const QSizeF &s)
{
    // One usable side is enough: 300 by 0 gives false, and only something like 0 by 0 gives true.
    return std::fabs(s.width()) <= ZeroLength && std::fabs(s.height()) <= ZeroLength;
}

// Null, negative or not finite: the size the record starts with instead.
QSizeF usableSize(const QSizeF &s, const QSizeF &fallback)
{
    // isValid() rejects a negative side, so -1 by 300 gives the fallback, as do 0 by 0 and a NaN
    // on either side, while 300 by 0 is kept.
    const bool finite = std::isfinite(s.width()) && std::isfinite(s.height());
    return !finite || bothZero(s) || !s.isValid() ? fallback : s;
}

// A hidden control keeps its room, so that every kind of picture gets the
// same layout, with OK and Cancel in the same place.
void showControl(QWidget *w, bool on)
{
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
    w->setVisible(on);
    w->setEnabled(on);
}

} // namespace

// A null options is allowed: the dialog then starts from default values and accept() writes no
// record. Otherwise the pointer is kept, so the record must outlive the dialog.
ImageExportSettings::ImageExportSettings(ImageExportOptions *options, int kind, QWidget *parent)
    : QDialog(parent), m_record(options), m_work(options ? *options : ImageExportOptions())
{
    setObjectName(QStringLiteral("ImageExportSettings"));
    setWindowTitle(tr("Export Settings"));
    // Read before fill(), which formats the lengths in this unit.
    m_metric = LayoutUnits::metric();
    buildForm();
    {
        // Combo boxes emit currentIndexChanged for changes made by code as well. Holding the flag
        // and connecting last keeps the starting values from being taken as the user's choices.
        QScopedValueRollback<bool> filling(m_updating, true);
        fill();
        showKind(kind);
        connectSlots();
    }
    DialogGeometry::restore(this);
    resize(296, 200);
}

ImageExportSettings::~ImageExportSettings() = default;

// Creates the controls, groups and layouts without values. Only OK and Cancel are connected here;
// the rest waits for connectSlots(), after fill().
void ImageExportSettings::buildForm()
{
    auto *sizeLabel = named(new QLabel(tr("Graphic Size:"), this), "label");
    m_usePlotSize = named(new QRadioButton(tr("Same as Plot Window"), this), "usePlotSize");
    m_useFixedSize = named(new QRadioButton(tr("Fix Size"), this), "useFixedSize");
    auto *xLabel = named(new QLabel(tr("X:"), this), "label_3");
    auto *yLabel = named(new QLabel(tr("Y:"), this), "label_4");
    m_useAxisSize = named(new QRadioButton(tr("Axis:"), this), "useAxisSize");
    m_axisX = named(new QLineEdit(this), "axisXEdit");
    m_axisY = named(new QLineEdit(this), "axisYEdit");
    m_useFrameSize = named(new QRadioButton(tr("Frame:"), this), "useFrameSize");
    m_frameX = named(new QLineEdit(this), "frameXEdit");
    m_frameY = named(new QLineEdit(this), "frameYEdit");
    auto *unitsLabel = named(new QLabel(tr("Units:"), this), "label_2");
    m_inches = named(new QRadioButton(tr("in."), this), "useInchUnits");
    m_centimetres = named(new QRadioButton(tr("cm."), this), "useCMUnits");
    auto *line = named(new QFrame(this), "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_color = named(new QCheckBox(tr("Color"), this), "imageHasColor");
    m_whiteSpace = named(new QCheckBox(tr("Minimize White Space"), this), "minimizeWhiteSpace");
    m_transparent = named(new QCheckBox(tr("Transparent Background"), this), "isTransparent");
    auto *resolutionLabel = named(new QLabel(tr("Resolution:"), this), "resolutionLabel");
    m_screenRatio = combo(ScreenRatioTexts, "screenRatioCombo", this);
    m_dpi = combo(DpiTexts, "exportDpiCombo", this);
    m_qualityLabel = named(new QLabel(tr("Quality:"), this), "qualityLabel");
    m_quality = combo(QualityTexts, "jpegQualityCombo", this);
    m_compressionLabel = named(new QLabel(tr("Compression:"), this), "compressionLabel");
    m_compression = combo(CompressionTexts, "compressionCombo", this);
    // These indices must match the ones used in fill() and accept(); setUnit() walks all four.
    m_sizeEdits[0] = m_axisX;
    m_sizeEdits[1] = m_axisY;
    m_sizeEdits[2] = m_frameX;
    m_sizeEdits[3] = m_frameY;

    // The radio buttons share one parent, and Qt would treat them as a single exclusive set. A
    // group for each pair lets every pair have its own checked button.
    const auto group = [this](const char *name, QAbstractButton *a, QAbstractButton *b) {
        auto *g = named(new QButtonGroup(this), name);
        g->setExclusive(true);
        g->addButton(a);
        g->addButton(b);
    };
    group("plotSizeGroup", m_usePlotSize, m_useFixedSize);
    group("axisFrameGroup", m_useAxisSize, m_useFrameSize);
    group("unitsGroup", m_inches, m_centimetres);

    auto *sizes = new QGridLayout;
    sizes->addWidget(sizeLabel, 0, 0);
    sizes->addWidget(m_usePlotSize, 0, 1);
    sizes->addWidget(m_useFixedSize, 0, 2);
    sizes->addWidget(xLabel, 1, 1, Qt::AlignCenter);
    sizes->addWidget(yLabel, 1, 2, Qt::AlignCenter);
    sizes->addWidget(m_useAxisSize, 2, 0);
    sizes->addWidget(m_axisX, 2, 1);
    sizes->addWidget(m_axisY, 2, 2);
    sizes->addWidget(m_useFrameSize, 3, 0);
    sizes->addWidget(m_frameX, 3, 1);
    sizes->addWidget(m_frameY, 3, 2);
    sizes->addWidget(unitsLabel, 4, 0);
    sizes->addWidget(m_inches, 4, 1);
    sizes->addWidget(m_centimetres, 4, 2);

    auto *checks = new QHBoxLayout;
    checks->addWidget(m_color);
    checks->addWidget(m_whiteSpace);
    checks->addWidget(m_transparent);
    checks->addStretch();

    auto *choices = new QGridLayout;
    choices->addWidget(resolutionLabel, 0, 0);
    choices->addWidget(m_screenRatio, 0, 1);
    choices->addWidget(m_dpi, 0, 2);
    choices->addWidget(m_qualityLabel, 1, 0);
    choices->addWidget(m_quality, 1, 1);
    choices->addWidget(m_compressionLabel, 2, 0);
    choices->addWidget(m_compression, 2, 1);
    choices->setColumnStretch(3, 1);

    auto *buttons =
        named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this),
              "buttonBox");
    connect(buttons, &QDialogButtonBox::accepted, this, &ImageExportSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ImageExportSettings::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sizes);
    layout->addWidget(line);
    layout->addLayout(checks);
    layout->addLayout(choices);
    layout->addWidget(buttons);
}

void ImageExportSettings::fill()
{
    // Numbers outside the lists are brought into range before they select a combo entry: a scaling
    // choice of 9 becomes 7, and -1 becomes 0.
    m_work.screenScalingChoice = std::clamp(m_work.screenScalingChoice, 0, OtherDpiChoice);
    m_work.resolutionChoice = std::clamp(m_work.resolutionChoice, 0, ResolutionChoices - 1);
    m_work.quality = std::clamp(m_work.quality, 0, QualityChoices - 1);
    m_work.compression = std::clamp(m_work.compression, 0, CompressionChoices - 1);
    check(m_work.sameSizeAsPlot ? m_usePlotSize : m_useFixedSize);
    check(m_work.useFrameSize ? m_useFrameSize : m_useAxisSize);
    check(m_metric ? m_centimetres : m_inches);
    m_color->setChecked(m_work.useColor);
    m_whiteSpace->setChecked(m_work.minimalWhiteSpace);
    m_transparent->setChecked(m_work.transparent);
    m_screenRatio->setCurrentIndex(m_work.screenScalingChoice);
    m_dpi->setCurrentIndex(m_work.resolutionChoice);
    m_quality->setCurrentIndex(m_work.quality);
    m_compression->setCurrentIndex(m_work.compression);
    // The sizes are repaired before they are shown, so that the edits and m_work start from the
    // same values.
    const ImageExportOptions defaults;
    m_work.axisSize = usableSize(m_work.axisSize, defaults.axisSize);
    m_work.frameSize = usableSize(m_work.frameSize, defaults.frameSize);
    showLength(0, m_work.axisSize.width());
    showLength(1, m_work.axisSize.height());
    showLength(2, m_work.frameSize.width());
    showLength(3, m_work.frameSize.height());
    m_dpi->setEnabled(m_work.screenScalingChoice == OtherDpiChoice);
    (m_work.useFrameSize ? m_frameX : m_axisX)->setFocus();
}

// Resolution, size and white-space controls are left alone, as they serve every kind. For Jpeg,
// for example, colour and quality are shown, while transparency and compression leave an empty
// space.
void ImageExportSettings::showKind(int kind)
{
    if (kind < Vector || kind > Png)
        kind = Bmp;
    showControl(m_color, kind != Vector);
    showControl(m_transparent, kind == Tiff || kind == Png);
    showControl(m_qualityLabel, kind == Jpeg);
    showControl(m_quality, kind == Jpeg);
    showControl(m_compressionLabel, kind == Tiff);
    showControl(m_compression, kind == Tiff);
}

// The buttons use clicked and the edits textEdited, which Qt emits for the user's actions but not
// for setChecked() or setText(). The combos use currentIndexChanged, which fires for both, so
// their slots depend on m_updating.
void ImageExportSettings::connectSlots()
{
    connect(m_usePlotSize, &QRadioButton::clicked, this, &ImageExportSettings::doSameAsPlot);
    connect(m_useFixedSize, &QRadioButton::clicked, this, &ImageExportSettings::doFixedSize);
    connect(m_useAxisSize, &QRadioButton::clicked, this, &ImageExportSettings::doUseAxisSize);
    connect(m_axisX, &QLineEdit::textEdited, this, &ImageExportSettings::axisYChanged);
    connect(m_axisY, &QLineEdit::textEdited, this, &ImageExportSettings::axisYChanged);
    connect(m_useFrameSize, &QRadioButton::clicked, this, &ImageExportSettings::doUseFrameSize);
    connect(m_frameX, &QLineEdit::textEdited, this, &ImageExportSettings::frameYChanged);
    connect(m_frameY, &QLineEdit::textEdited, this, &ImageExportSettings::frameYChanged);
    connect(m_inches, &QRadioButton::clicked, this, &ImageExportSettings::doUseIn);
    connect(m_centimetres, &QRadioButton::clicked, this, &ImageExportSettings::doUseCm);
    connect(m_color, &QCheckBox::clicked, this, &ImageExportSettings::doUseColor);
    connect(m_whiteSpace, &QCheckBox::clicked, this, &ImageExportSettings::doMinWhiteSpace);
    connect(m_transparent, &QCheckBox::clicked, this, &ImageExportSettings::doIsTransparent);
    connect(m_screenRatio, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ImageExportSettings::doSetScreenScaling);
    connect(m_dpi, qOverload<int>(&QComboBox::currentIndexChanged), this, &ImageExportSettings::doSetDpi);
    connect(m_quality, qOverload<int>(&QComboBox::currentIndexChanged), this, &ImageExportSettings::doSetQuality);
    connect(m_compression, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ImageExportSettings::doSetCompression);
}

void ImageExportSettings::check(QRadioButton *button)
{
    // The rollback restores the previous value, not false, so a call from fill() leaves the flag
    // set for the rest of the filling.
    QScopedValueRollback<bool> quiet(m_updating, true);
    button->setChecked(true);
}

// Reads the text in the unit given by m_metric and returns hundredths of an inch, so it has to be
// called before that unit is changed.
double ImageExportSettings::lengthOf(const QLineEdit *edit) const
{
    // A typed 1e308 must not reach the picture makers.
    return std::min(LayoutUnits::lengthFromText(edit->text(), m_metric, true, true), PlotSizeValues::MaxLength);
}

// A click leaves a radio button of an exclusive group checked, so checked arrives as true.
// doFixedSize() writes the opposite into the same field.
void ImageExportSettings::doSameAsPlot(bool checked)
{
    if (!m_updating)
        m_work.sameSizeAsPlot = checked;
}

void ImageExportSettings::doFixedSize(bool checked)
{
    if (!m_updating)
        m_work.sameSizeAsPlot = !checked;
}

// Choosing what the size refers to implies a fixed size, so Fix Size is selected too. The field is
// set by hand because check() makes no slot act.
void ImageExportSettings::doUseAxisSize(bool checked)
{
    if (m_updating)
        return;
    m_work.useFrameSize = !checked;
    m_work.sameSizeAsPlot = false;
    check(m_useFixedSize);
}

void ImageExportSettings::doUseFrameSize(bool checked)
{
    if (m_updating)
        return;
    m_work.useFrameSize = checked;
    m_work.sameSizeAsPlot = false;
    check(m_useFixedSize);
}

// Typing in either axis edit selects Axis and Fix Size. The number is not read here, so a
// half-typed text stays as it is until setUnit() or accept() needs it.
void ImageExportSettings::axisYChanged(const QString &)
{
    if (m_updating)
        return;
    check(m_useAxisSize);
    check(m_useFixedSize);
    m_work.sameSizeAsPlot = false;
    m_work.useFrameSize = false;
}

void ImageExportSettings::frameYChanged(const QString &)
{
    if (m_updating)
        return;
    check(m_useFrameSize);
    check(m_useFixedSize);
    m_work.sameSizeAsPlot = false;
    m_work.useFrameSize = true;
}

// setUnit() takes true for centimetres, hence the negation here and not in doUseCm().
void ImageExportSettings::doUseIn(bool checked)
{
    if (!m_updating)
        setUnit(!checked);
}

void ImageExportSettings::doUseCm(bool checked)
{
    if (!m_updating)
        setUnit(checked);
}

void ImageExportSettings::setUnit(bool metric)
{
    // A click on the unit already in use must not reformat what the user has typed.
    if (metric == m_metric)
        return;
    // Through hundredths of an inch, so that switching back gives the same text.
    double values[SizeEdits];
    // All four are read before m_metric changes, because the text is interpreted in the current
    // unit: a 2 typed as inches would otherwise be read as 2 cm.
    for (int i = 0; i < SizeEdits; ++i)
        values[i] = lengthAt(i);
    m_metric = metric;
    QScopedValueRollback<bool> quiet(m_updating, true);
    for (int i = 0; i < SizeEdits; ++i)
        showLength(i, values[i]);
}

// Keeps the exact length beside its text, so that lengthAt() can tell whether the user has changed
// the edit since. Rounding in the text then loses nothing.
void ImageExportSettings::showLength(int edit, double hundredths)
{
    m_shownLengths[edit] = hundredths;
    m_shownTexts[edit] = formatHundredths(hundredths, m_metric, true, false);
    m_sizeEdits[edit]->setText(m_shownTexts[edit]);
}

double ImageExportSettings::lengthAt(int edit) const
{
    const QLineEdit *e = m_sizeEdits[edit];
    return e->text() == m_shownTexts[edit] ? m_shownLengths[edit] : lengthOf(e);
}

void ImageExportSettings::doMinWhiteSpace(bool checked)
{
    if (!m_updating)
        m_work.minimalWhiteSpace = checked;
}

void ImageExportSettings::doUseColor(bool checked)
{
    if (!m_updating)
        m_work.useColor = checked;
}

void ImageExportSettings::doIsTransparent(bool checked)
{
    if (!m_updating)
        m_work.transparent = checked;
}

// Besides storing the choice, this keeps the DPI list usable only while "other DPI:" is selected.
// An index of -1, a combo without a selection, is stored as 0.
void ImageExportSettings::doSetScreenScaling(int index)
{
    if (m_updating)
        return;
    m_work.screenScalingChoice = std::clamp(index, 0, OtherDpiChoice);
    m_dpi->setEnabled(m_work.screenScalingChoice == OtherDpiChoice);
}

void ImageExportSettings::doSetDpi(int index)
{
    if (!m_updating)
        m_work.resolutionChoice = std::clamp(index, 0, ResolutionChoices - 1);
}

void ImageExportSettings::doSetQuality(int index)
{
    if (!m_updating)
        m_work.quality = std::clamp(index, 0, QualityChoices - 1);
}

void ImageExportSettings::doSetCompression(int index)
{
    if (!m_updating)
        m_work.compression = std::clamp(index, 0, CompressionChoices - 1);
}

void ImageExportSettings::accept()
{
    // Until this point m_work holds the sizes from fill(), since the edit slots record only which
    // pair is in use.
    const QSizeF axis(lengthAt(0), lengthAt(1));
    const QSizeF frame(lengthAt(2), lengthAt(3));
    // Only the pair in use is tested, and only for a fixed size. A refused OK leaves the dialog
    // open with the record and the unit setting unchanged.
    if (!m_work.sameSizeAsPlot && bothZero(m_work.useFrameSize ? frame : axis)) {
        appBeep();
        return;
    }
    m_work.axisSize = axis;
    m_work.frameSize = frame;
    // The scale is derived here from the two final choices, so no combo slot has to keep it up to
    // date.
    m_work.scalePercent = imageExportScalePercent(std::clamp(m_work.screenScalingChoice, 0, OtherDpiChoice),
                                                  m_work.resolutionChoice);
    // The unit setting lives outside the dialog, so clicking the unit buttons alone does not
    // change it.
    LayoutUnits::setMetric(m_metric);
    if (m_record)
        *m_record = m_work;
    DialogGeometry::save(this);
    QDialog::accept();
}

bool runImageExportSettings(ImageExportOptions &options, int kind, QWidget *parent)
{
    // The dialog lives only for this call, so its pointer to options cannot outlast the reference.
    ImageExportSettings dialog(&options, kind, parent);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}
