#include "plotwindow/ArrangeLayout.h"

#include "core/DialogGeometry.h"
#include "data/NumberFormatting.h"
#include "plotwindow/LayoutUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMinimumEditWidth = 80;

QLabel *caption(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(kMinimumEditWidth);
    return edit;
}

} // namespace

ArrangeLayout::ArrangeLayout(PlotArrangment *arrangement, QWidget *parent)
    : QDialog(parent), m_record(arrangement), m_work(arrangement ? *arrangement : PlotArrangment())
{
    setObjectName(QStringLiteral("ArrangeLayout"));
    setWindowTitle(tr("Arrange Layout"));
    resize(272, 310);

    auto *arrangementLbl = new QLabel(tr("Set the Plot Arrangement:"), this);
    arrangementLbl->setObjectName(QStringLiteral("arangementLbl"));
    m_rows = lineEdit("numRowsEdit", this);
    m_columns = lineEdit("numColumnsEdit", this);
    m_aspect = new QCheckBox(tr("Maintain Aspect Ratio"), this);
    m_aspect->setObjectName(QStringLiteral("aspectRatioCheckBox"));
    auto *marginsLbl = new QLabel(tr("Set the Plot Margins:"), this);
    marginsLbl->setObjectName(QStringLiteral("setMarginsLbl"));
    m_inch = new QRadioButton(tr("in."), this);
    m_inch->setObjectName(QStringLiteral("inchButton"));
    m_cm = new QRadioButton(tr("cm."), this);
    m_cm->setObjectName(QStringLiteral("cmButton"));
    auto *units = new QButtonGroup(this);
    units->setObjectName(QStringLiteral("unitsGroup"));
    units->addButton(m_inch);
    units->addButton(m_cm);
    m_hMargin = lineEdit("hMarginEdit", this);
    m_vMargin = lineEdit("vMarginEdit", this);

    auto *grid = new QGridLayout;
    grid->addWidget(arrangementLbl, 0, 0, 1, 2);
    grid->addWidget(caption(tr("Number of Rows:"), "numRowsLbl", this), 1, 0);
    grid->addWidget(m_rows, 1, 1);
    grid->addWidget(caption(tr("Number of Columns:"), "numColumnsLbl", this), 2, 0);
    grid->addWidget(m_columns, 2, 1);
    grid->addWidget(m_aspect, 3, 0, 1, 2);
    grid->addItem(new QSpacerItem(20, 15), 4, 0);
    grid->addWidget(marginsLbl, 5, 0, 1, 2);
    grid->addWidget(caption(tr("Units:"), "unitsLbl", this), 6, 0);
    auto *unitRow = new QHBoxLayout;
    unitRow->addWidget(m_inch);
    unitRow->addWidget(m_cm);
    grid->addLayout(unitRow, 6, 1);
    grid->addWidget(caption(tr("Horizontal:"), "horizontalLbl", this), 7, 0);
    grid->addWidget(m_hMargin, 7, 1);
    grid->addWidget(caption(tr("Vertical:"), "verticalLbl", this), 8, 0);
    grid->addWidget(m_vMargin, 8, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ArrangeLayout::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ArrangeLayout::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    setTabOrder(m_rows, m_columns);
    setTabOrder(m_columns, m_aspect);
    setTabOrder(m_aspect, m_inch);
    setTabOrder(m_inch, m_cm);
    setTabOrder(m_cm, m_hMargin);
    setTabOrder(m_hMargin, m_vMargin);

    m_metric = LayoutUnits::metric();
    (m_metric ? m_cm : m_inch)->setChecked(true);
    m_rows->setText(QString::number(m_work.rows));
    m_columns->setText(QString::number(m_work.columns));
    m_aspect->setChecked(m_work.keepProportions);
    showMargins();
    m_rows->selectAll();
    m_rows->setFocus();

    connect(m_cm, &QRadioButton::toggled, this, &ArrangeLayout::receiveSetToMetric);
    connect(m_inch, &QRadioButton::toggled, this, &ArrangeLayout::receiveSetToEnglish);
    connect(m_hMargin, &QLineEdit::textEdited, this, &ArrangeLayout::hMarginEdited);
    connect(m_vMargin, &QLineEdit::textEdited, this, &ArrangeLayout::vMarginEdited);
    DialogGeometry::restore(this);
}

ArrangeLayout::~ArrangeLayout() = default;

qint16 ArrangeLayout::marginFromText(const QString &text, bool metric)
{
    const double x = LayoutUnits::lengthFromText(text, metric, false, false);
    const double r = std::floor(x + 0.5);
    return qint16(std::clamp(r, double(std::numeric_limits<qint16>::min()),
                             double(std::numeric_limits<qint16>::max())));
}

qint16 ArrangeLayout::countFromText(const QString &text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return 1;
    return qint16(std::clamp<qlonglong>(n, 1, std::numeric_limits<qint16>::max()));
}

void ArrangeLayout::setMetric(bool metric)
{
    if (metric == m_metric)
        return;
    m_metric = metric;
    showMargins();
}

void ArrangeLayout::showMargins()
{
    m_hMargin->setText(formatHundredthsInt(m_work.horizontalMargin, m_metric, false, true));
    m_vMargin->setText(formatHundredthsInt(m_work.verticalMargin, m_metric, false, true));
}

void ArrangeLayout::receiveSetToMetric(bool on)
{
    setMetric(on);
}

void ArrangeLayout::receiveSetToEnglish(bool on)
{
    setMetric(!on);
}

void ArrangeLayout::hMarginEdited(const QString &text)
{
    m_work.horizontalMargin = marginFromText(text, m_metric);
}

void ArrangeLayout::vMarginEdited(const QString &text)
{
    m_work.verticalMargin = marginFromText(text, m_metric);
}

void ArrangeLayout::accept()
{
    LayoutUnits::setMetric(m_metric);
    m_work.keepProportions = m_aspect->isChecked();
    m_work.rows = countFromText(m_rows->text());
    m_work.columns = countFromText(m_columns->text());
    m_work.horizontalMargin = marginFromText(m_hMargin->text(), m_metric);
    m_work.verticalMargin = marginFromText(m_vMargin->text(), m_metric);
    if (m_record)
        *m_record = m_work;
    DialogGeometry::save(this);
    QDialog::accept();
}
