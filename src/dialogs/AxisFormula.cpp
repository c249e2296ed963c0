/*
 * Shows one pair of a link's coefficients and writes it back on OK. The constructor picks the
 * formula text and the pair by the two flags; accept reads the fields, replaces values that cannot
 * be used, and stores into the same pair, leaving the other form's pair alone. The link is used
 * through a pointer, so it has to outlive the dialog.
 */
#include "dialogs/AxisFormula.h"

#include "ui_AxisFormula.h"

#include "core/AppServices.h"
#include "data/NumberFormatting.h"
#include "plot/ALink.h"

#include <cmath>

namespace {

constexpr int kX2LinearText = 585;
constexpr int kX2PowerText = 586;
constexpr int kY2LinearText = 587;
constexpr int kY2PowerText = 588;
constexpr int kGeneralNotation = 2;

QString coefficientText(double v)
{
    return formatNumber(v, 12, kGeneralNotation, false);
}

} // namespace

QByteArray AxisFormula::s_geometry;

AxisFormula::AxisFormula(ALink *link, bool x2Formula, bool linearForm, QWidget *parent)
    : QDialog(parent), ui(new Ui::AxisFormula), m_link(link), m_x2(x2Formula), m_linear(linearForm)
{
    ui->setupUi(this);
    const int text = m_x2 ? (m_linear ? kX2LinearText : kX2PowerText) : (m_linear ? kY2LinearText : kY2PowerText);
    ui->formulaLabel->setText(appText(text));
    ui->aVarEdit->setText(coefficientText(m_linear ? m_link->linearA : m_link->powerA));
    ui->bVarEdit->setText(coefficientText(m_linear ? m_link->linearB : m_link->powerB));
    ui->aVarEdit->setFocus();
    if (!s_geometry.isEmpty())
        restoreGeometry(s_geometry);
}

AxisFormula::~AxisFormula()
{
    delete ui;
}

void AxisFormula::accept()
{
    QString a = ui->aVarEdit->text();
    QString b = ui->bVarEdit->text();
    // A text that reads as no finite number counts as 0.
    double av = parseNumberInPlace(a);
    double bv = parseNumberInPlace(b);
    if (!std::isfinite(av))
        av = 0;
    if (!std::isfinite(bv))
        bv = 0;
    // This follows the finite check on purpose: unreadable text first becomes 0 and then 1 here,
    // as a typed 0 does.
    if (bv == 0)
        bv = 1;
    if (m_linear) {
        m_link->linearA = av;
        m_link->linearB = bv;
    } else {
        if (av == 0)
            av = 1;
        m_link->powerA = av;
        m_link->powerB = bv;
    }
    s_geometry = saveGeometry();
    QDialog::accept();
}
