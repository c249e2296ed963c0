#include "plotwindow/LayoutObjSize.h"

#include "core/AppShell.h"
#include "core/DialogGeometry.h"
#include "data/NumberFormatting.h"
#include "plotwindow/LayoutUnits.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kMinimumEditWidth = 75;
constexpr double kZeroLength = 1e-12;
constexpr qint32 kLandscape = 1;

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

QButtonGroup *group(const char *name, QAbstractButton *a, QAbstractButton *b, QObject *parent)
{
    auto *g = new QButtonGroup(parent);
    g->setObjectName(QLatin1String(name));
    g->addButton(a);
    g->addButton(b);
    return g;
}

bool isZero(const QSizeF &s)
{
    return std::fabs(s.width()) <= kZeroLength && std::fabs(s.height()) <= kZeroLength;
}

QString paperText(double inches, bool metric)
{
    return formatHundredthsInt(int(std::lround(inches * 100)), metric, false, false);
}

} // namespace

LayoutObjSize::LayoutObjSize(LayoutGeometry *geometry, QWidget *parent)
    : QDialog(parent), m_record(geometry), m_opened(geometry ? *geometry : LayoutGeometry()), m_work(m_opened)
{
    setObjectName(QStringLiteral("LayoutObjSize"));
    setWindowTitle(tr("Plot Size"));
    resize(450, 202);

    m_sameSize = radio(tr("Same as Plot Window"), "sameAsPlotButton", this);
    m_fixSize = radio(tr("Fix Size"), "fixSizeButton", this);
    m_inch = radio(tr("in."), "inchButton", this);
    m_cm = radio(tr("cm."), "cmButton", this);
    m_useAxis = radio(tr("Axis:"), "useAxisRadioButton", this);
    m_useFrame = radio(tr("Frame:"), "useFrameRadioButton", this);
    m_portrait = radio(tr("Portrait"), "portraitButton", this);
    m_landscape = radio(tr("Landscape"), "landscapeButton", this);
    group("sizeGroup", m_sameSize, m_fixSize, this);
    group("unitsGroup", m_inch, m_cm, this);
    group("frameGroup", m_useAxis, m_useFrame, this);
    group("paperGroup", m_portrait, m_landscape, this);
    m_paperWidth = label(QString(), "xSizeLbl", this);
    m_paperHeight = label(QString(), "ySizeLbl", this);
    auto *picture = label(QString(), "pictureLbl", this);
    picture->setMinimumSize(138, 92);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QPixmap(QStringLiteral(":/dialogs/resources/dialogs/PlotSizing.png")));
    m_xOrigin = lengthEdit("xOriginEdit");
    m_yOrigin = lengthEdit("yOriginEdit");
    m_xAxis = lengthEdit("xAxisSizeEdit");
    m_yAxis = lengthEdit("yAxisSizeEdit");
    m_xFrame = lengthEdit("xFrameSizeEdit");
    m_yFrame = lengthEdit("yFrameSizeEdit");

    auto *grid = new QGridLayout;
    grid->addWidget(m_sameSize, 0, 0, 1, 2);
    grid->addWidget(m_fixSize, 1, 0);
    grid->addWidget(label(tr("X:"), "xLbl", this), 1, 1, Qt::AlignCenter);
    grid->addWidget(label(tr("Y:"), "yLbl", this), 1, 2, Qt::AlignCenter);
    auto *units = new QHBoxLayout;
    units->addWidget(label(tr("Units:"), "unitsLbl", this));
    units->addWidget(m_inch);
    units->addWidget(m_cm);
    grid->addLayout(units, 1, 3);
    grid->addWidget(label(tr("Paper:"), "paperLbl", this), 2, 0);
    grid->addWidget(m_paperWidth, 2, 1);
    grid->addWidget(m_paperHeight, 2, 2);
    grid->addWidget(picture, 2, 3, 4, 1, Qt::AlignCenter);
    grid->addWidget(label(tr("Origin:"), "originLbl", this), 3, 0);
    grid->addWidget(m_xOrigin, 3, 1);
    grid->addWidget(m_yOrigin, 3, 2);
    grid->addWidget(m_useAxis, 4, 0);
    grid->addWidget(m_xAxis, 4, 1);
    grid->addWidget(m_yAxis, 4, 2);
    grid->addWidget(m_useFrame, 5, 0);
    grid->addWidget(m_xFrame, 5, 1);
    grid->addWidget(m_yFrame, 5, 2);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &LayoutObjSize::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LayoutObjSize::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_portrait);
    bottom->addWidget(m_landscape);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    QWidget *order[] = {m_xOrigin, m_yOrigin, m_xAxis, m_yAxis, m_xFrame, m_yFrame, m_sameSize,
                        m_fixSize, m_useAxis, m_useFrame, m_inch, m_cm, m_portrait, m_landscape};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        setTabOrder(order[i - 1], order[i]);

    m_metric = LayoutUnits::metric();
    if (AppShell *shell = appShell())
        m_page = shell->plotPageSetup();
    (m_metric ? m_cm : m_inch)->setChecked(true);
    (m_work.naturalSize ? m_sameSize : m_fixSize)->setChecked(true);
    (m_work.anchorIsPage ? m_useFrame : m_useAxis)->setChecked(true);
    (m_page.orientation() == kLandscape ? m_landscape : m_portrait)->setChecked(true);
    showPaper();
    showLengths();
    m_xOrigin->selectAll();
    m_xOrigin->setFocus();

    connect(m_cm, &QRadioButton::toggled, this, &LayoutObjSize::receiveSetToMetric);
    connect(m_inch, &QRadioButton::toggled, this, &LayoutObjSize::receiveSetToEnglish);
    connect(m_portrait, &QRadioButton::toggled, this, &LayoutObjSize::receiveSetToPortrait);
    connect(m_landscape, &QRadioButton::toggled, this, &LayoutObjSize::receiveSetToLandscape);
    connect(m_xOrigin, &QLineEdit::textEdited, this, &LayoutObjSize::xOriginTextEdited);
    connect(m_yOrigin, &QLineEdit::textEdited, this, &LayoutObjSize::yOriginTextEdited);
    connect(m_xAxis, &QLineEdit::textEdited, this, &LayoutObjSize::xAxisTextEdited);
    connect(m_yAxis, &QLineEdit::textEdited, this, &LayoutObjSize::yAxisTextEdited);
    connect(m_xFrame, &QLineEdit::textEdited, this, &LayoutObjSize::xFrameTextEdited);
    connect(m_yFrame, &QLineEdit::textEdited, this, &LayoutObjSize::yFrameTextEdited);
    DialogGeometry::restore(this);
}

LayoutObjSize::~LayoutObjSize() = default;

QLineEdit *LayoutObjSize::lengthEdit(const char *name)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(kMinimumEditWidth);
    return edit;
}

void LayoutObjSize::showPaper()
{
    m_paperWidth->setText(paperText(m_page.paperWidthInches(), m_metric));
    m_paperHeight->setText(paperText(m_page.paperHeightInches(), m_metric));
}

void LayoutObjSize::showLengths()
{
    m_xOrigin->setText(formatHundredthsFixed(m_work.offset.width(), m_metric, false, true));
    m_yOrigin->setText(formatHundredthsFixed(m_work.offset.height(), m_metric, false, true));
    m_xAxis->setText(formatHundredthsFixed(m_work.frameSize.width(), m_metric, true, true));
    m_yAxis->setText(formatHundredthsFixed(m_work.frameSize.height(), m_metric, true, true));
    m_xFrame->setText(formatHundredthsFixed(m_work.pageSize.width(), m_metric, true, true));
    m_yFrame->setText(formatHundredthsFixed(m_work.pageSize.height(), m_metric, true, true));
}

void LayoutObjSize::setMetric(bool metric)
{
    if (metric == m_metric)
        return;
    m_metric = metric;
    showPaper();
    showLengths();
}

void LayoutObjSize::receiveSetToMetric(bool on) { setMetric(on); }
void LayoutObjSize::receiveSetToEnglish(bool on) { setMetric(!on); }

void LayoutObjSize::receiveSetToPortrait(bool on)
{
    if (!on)
        return;
    m_page.setOrientation(0);
    showPaper();
}

void LayoutObjSize::receiveSetToLandscape(bool on)
{
    if (!on)
        return;
    m_page.setOrientation(kLandscape);
    showPaper();
}

void LayoutObjSize::xOriginTextEdited(const QString &text)
{
    m_work.offset.setWidth(LayoutUnits::lengthFromText(text, m_metric, false, false));
}

void LayoutObjSize::yOriginTextEdited(const QString &text)
{
    m_work.offset.setHeight(LayoutUnits::lengthFromText(text, m_metric, false, false));
}

void LayoutObjSize::xAxisTextEdited(const QString &text)
{
    m_work.frameSize.setWidth(LayoutUnits::lengthFromText(text, m_metric, true, true));
    m_useAxis->setChecked(true);
}

void LayoutObjSize::yAxisTextEdited(const QString &text)
{
    m_work.frameSize.setHeight(LayoutUnits::lengthFromText(text, m_metric, true, true));
    m_useAxis->setChecked(true);
}

void LayoutObjSize::xFrameTextEdited(const QString &text)
{
    m_work.pageSize.setWidth(LayoutUnits::lengthFromText(text, m_metric, true, true));
    m_useFrame->setChecked(true);
}

void LayoutObjSize::yFrameTextEdited(const QString &text)
{
    m_work.pageSize.setHeight(LayoutUnits::lengthFromText(text, m_metric, true, true));
    m_useFrame->setChecked(true);
}

void LayoutObjSize::accept()
{
    if (AppShell *shell = appShell()) {
        PageSettings &page = shell->plotPageSetup();
        m_orientationChanged = page.orientation() != m_page.orientation();
        page.setOrientation(m_page.orientation());
    }
    LayoutUnits::setMetric(m_metric);
    m_work.naturalSize = m_sameSize->isChecked();
    m_work.anchorIsPage = m_useFrame->isChecked();
    if (isZero(m_work.frameSize))
        m_work.frameSize = m_opened.frameSize;
    if (isZero(m_work.pageSize))
        m_work.pageSize = m_opened.pageSize;
    if (m_record)
        *m_record = m_work;
    DialogGeometry::save(this);
    QDialog::accept();
}
