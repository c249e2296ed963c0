#include "dialogs/PlotSize.h"

#include "core/AppShell.h"
#include "core/DialogGeometry.h"
#include "data/NumberFormatting.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "plotwindow/LayoutUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kZeroLength = 1e-12;
constexpr qint32 kPortrait = 0;
constexpr qint32 kLandscape = 1;
constexpr double kCentimetresPerInch = 2.54;
constexpr int kPaperDigits = 2;
constexpr int kFixedNotation = 1;

QRadioButton *radio(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QLabel *label(const QString &text, const char *name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

void group(const char *name, QAbstractButton *a, QAbstractButton *b, QObject *parent)
{
    auto *g = new QButtonGroup(parent);
    g->setObjectName(QLatin1String(name));
    g->addButton(a);
    g->addButton(b);
}

// A text that reads as no finite number counts as 0 (auto for a size);
// a finite one is held to what a page can take.
double sizeFromText(const QString &text, bool metric)
{
    return std::min(LayoutUnits::lengthFromText(text, metric, true, true), PlotSizeValues::MaxLength);
}

double originFromText(const QString &text, bool metric)
{
    return std::clamp(LayoutUnits::lengthFromText(text, metric, false, false), -PlotSizeValues::MaxLength,
                      PlotSizeValues::MaxLength);
}

QString paperText(double inches, bool metric)
{
    return formatNumber(metric ? inches * kCentimetresPerInch : inches, kPaperDigits, kFixedNotation, false);
}

bool bothZero(const QSizeF &s)
{
    return std::fabs(s.width()) <= kZeroLength && std::fabs(s.height()) <= kZeroLength;
}

} // namespace

PlotSize::PlotSize(PlotSizeValues *values, const PlotSettings *settings, QWidget *parent)
    : QDialog(parent), m_record(values), m_opened(values ? *values : PlotSizeValues()), m_work(m_opened)
{
    setObjectName(QStringLiteral("PlotSize"));
    setWindowTitle(tr("Set Plot Size"));
    resize(450, 168);
    const int type = settings ? settings->plotType : 0;
    m_square = type == PlotType::Pie || type == PlotType::Polar;

    m_paperWidth = label(QString(), "xSizeLbl", this);
    m_paperHeight = label(QString(), "ySizeLbl", this);
    auto *picture = label(QString(), "pictureLbl", this);
    picture->setFixedSize(138, 92);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QPixmap(QStringLiteral(":/dialogs/resources/dialogs/PlotSizing.png")));
    m_originOn = checkBox(tr("Axis Origin:"), "axisOriginCheckBox");
    m_axisOn = checkBox(tr("Axis Size:"), "axisSizeCheckBox");
    m_frameOn = checkBox(tr("Frame Size:"), "frameSizeCheckBox");
    m_xOrigin = lengthEdit("xOriginEdit");
    m_yOrigin = lengthEdit("yOriginEdit");
    m_xAxis = lengthEdit("xAxisSizeEdit");
    m_yAxis = lengthEdit("yAxisSizeEdit");
    m_xFrame = lengthEdit("xFrameSizeEdit");
    m_yFrame = lengthEdit("yFrameSizeEdit");
    m_inch = radio(tr("in."), "inchButton", this);
    m_cm = radio(tr("cm."), "cmButton", this);
    m_portrait = radio(tr("Portrait"), "portraitButton", this);
    m_landscape = radio(tr("Landscape"), "landscapeButton", this);
    group("unitsGroup", m_inch, m_cm, this);
    group("orientationGroup", m_portrait, m_landscape, this);

    auto *grid = new QGridLayout;
    grid->addWidget(label(tr("X:"), "xLbl", this), 0, 1, Qt::AlignCenter);
    grid->addWidget(label(tr("Y:"), "yLbl", this), 0, 2, Qt::AlignCenter);
    grid->addWidget(picture, 0, 3, 4, 1, Qt::AlignCenter);
    grid->addWidget(m_originOn, 1, 0);
    grid->addWidget(m_xOrigin, 1, 1);
    grid->addWidget(m_yOrigin, 1, 2);
    grid->addWidget(m_axisOn, 2, 0);
    grid->addWidget(m_xAxis, 2, 1);
    grid->addWidget(m_yAxis, 2, 2);
    grid->addWidget(m_frameOn, 3, 0);
    grid->addWidget(m_xFrame, 3, 1);
    grid->addWidget(m_yFrame, 3, 2);
    grid->addWidget(label(tr("Paper:"), "paperLbl", this), 4, 0);
    grid->addWidget(m_paperWidth, 4, 1, Qt::AlignCenter);
    grid->addWidget(m_paperHeight, 4, 2, Qt::AlignCenter);
    auto *units = new QHBoxLayout;
    units->addWidget(label(tr("Units:"), "unitsLbl", this));
    units->addWidget(m_inch);
    units->addWidget(m_cm);
    units->addStretch();
    grid->addLayout(units, 4, 3);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PlotSize::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PlotSize::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_portrait);
    bottom->addWidget(m_landscape);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    m_page = appShell() ? appShell()->plotPageSetup() : PageSettings();
    m_metric = LayoutUnits::metric();
    DialogGeometry::restore(this);
    showPaper();
    (m_page.orientation() == kLandscape ? m_landscape : m_portrait)->setChecked(true);
    (m_metric ? m_cm : m_inch)->setChecked(true);
    m_originOn->setChecked(m_work.originOn);
    m_axisOn->setChecked(m_work.axisSizeOn);
    m_frameOn->setChecked(m_work.frameSizeOn);
    // A square plot takes its side from the Y value.
    m_xAxis->setVisible(!m_square);
    m_xFrame->setVisible(!m_square);
    showLengths();
    m_xFrame->setFocus();

    connect(m_inch, &QRadioButton::clicked, this, &PlotSize::receiveSetToEnglish);
    connect(m_cm, &QRadioButton::clicked, this, &PlotSize::receiveSetToMetric);
    connect(m_portrait, &QRadioButton::clicked, this, &PlotSize::receiveSetToPortrait);
    connect(m_landscape, &QRadioButton::clicked, this, &PlotSize::receiveSetToLandscape);
    connect(m_xOrigin, &QLineEdit::textEdited, this, &PlotSize::xOriginTextEdited);
    connect(m_yOrigin, &QLineEdit::textEdited, this, &PlotSize::yOriginTextEdited);
    connect(m_xAxis, &QLineEdit::textEdited, this, &PlotSize::xAxisTextEdited);
    connect(m_yAxis, &QLineEdit::textEdited, this, &PlotSize::yAxisTextEdited);
    connect(m_xFrame, &QLineEdit::textEdited, this, &PlotSize::xFrameTextEdited);
    connect(m_yFrame, &QLineEdit::textEdited, this, &PlotSize::yFrameTextEdited);
}

PlotSize::~PlotSize() = default;

QLineEdit *PlotSize::lengthEdit(const char *name)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QCheckBox *PlotSize::checkBox(const QString &text, const char *name)
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(QLatin1String(name));
    return box;
}

void PlotSize::showPaper()
{
    m_paperWidth->setText(paperText(m_page.paperWidthInches(), m_metric));
    m_paperHeight->setText(paperText(m_page.paperHeightInches(), m_metric));
}

void PlotSize::showLengths()
{
    m_xOrigin->setText(formatHundredths(m_work.origin.width(), m_metric, false, false));
    m_yOrigin->setText(formatHundredths(m_work.origin.height(), m_metric, false, false));
    m_xAxis->setText(formatHundredths(m_work.axisSize.width(), m_metric, true, false));
    m_yAxis->setText(formatHundredths(m_work.axisSize.height(), m_metric, true, false));
    m_xFrame->setText(formatHundredths(m_work.frameSize.width(), m_metric, true, false));
    m_yFrame->setText(formatHundredths(m_work.frameSize.height(), m_metric, true, false));
}

void PlotSize::setMetric(bool metric)
{
    if (metric == m_metric)
        return;
    m_metric = metric;
    showPaper();
    showLengths();
}

void PlotSize::setOrientation(qint32 orientation)
{
    if (orientation == m_page.orientation())
        return;
    m_page.setOrientation(orientation);
    showPaper();
}

void PlotSize::receiveSetToEnglish(bool checked) { setMetric(!checked); }
void PlotSize::receiveSetToMetric(bool checked) { setMetric(checked); }
void PlotSize::receiveSetToPortrait(bool checked) { setOrientation(checked ? kPortrait : kLandscape); }
void PlotSize::receiveSetToLandscape(bool checked) { setOrientation(checked ? kLandscape : kPortrait); }

void PlotSize::xOriginTextEdited(const QString &text)
{
    m_work.origin.setWidth(originFromText(text, m_metric));
    m_originOn->setChecked(true);
}

void PlotSize::yOriginTextEdited(const QString &text)
{
    m_work.origin.setHeight(originFromText(text, m_metric));
    m_originOn->setChecked(true);
}

void PlotSize::xAxisTextEdited(const QString &text)
{
    m_work.axisSize.setWidth(sizeFromText(text, m_metric));
    m_axisOn->setChecked(true);
}

void PlotSize::yAxisTextEdited(const QString &text)
{
    m_work.axisSize.setHeight(sizeFromText(text, m_metric));
    m_axisOn->setChecked(true);
}

void PlotSize::xFrameTextEdited(const QString &text)
{
    m_work.frameSize.setWidth(sizeFromText(text, m_metric));
    m_frameOn->setChecked(true);
}

void PlotSize::yFrameTextEdited(const QString &text)
{
    m_work.frameSize.setHeight(sizeFromText(text, m_metric));
    m_frameOn->setChecked(true);
}

void PlotSize::accept()
{
    if (AppShell *shell = appShell())
        shell->plotPageSetup().setOrientation(m_page.orientation());
    LayoutUnits::setMetric(m_metric);
    m_work.originOn = m_originOn->isChecked();
    m_work.axisSizeOn = m_axisOn->isChecked();
    m_work.frameSizeOn = m_frameOn->isChecked();
    // Nothing to derive an auto size from: the size the dialog opened with.
    if (bothZero(m_work.axisSize) || (m_square && std::fabs(m_work.axisSize.height()) <= kZeroLength))
        m_work.axisSize = m_opened.axisSize;
    if (bothZero(m_work.frameSize) || (m_square && std::fabs(m_work.frameSize.height()) <= kZeroLength))
        m_work.frameSize = m_opened.frameSize;
    if (m_record)
        *m_record = m_work;
    DialogGeometry::save(this);
    QDialog::accept();
}
