/*
 * Edits a confidence level as a percentage while the caller's variable holds alpha. The
 * constructor converts alpha to percent for display, and accept converts it back, so Cancel leaves
 * the caller's value as it was. The pointer is kept, not copied from, so its target must outlive
 * the dialog.
 */
#include "plotfit/ConfLimitDialog.h"

#include "data/NumberFormat.h"
#include "data/NumberFormatting.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

QByteArray ConfLimitDialog::s_geometry;

ConfLimitDialog::ConfLimitDialog(double *alpha, QWidget *parent) : QDialog(parent), m_alpha(alpha)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ConfLimitDialog"));
    setWindowTitle(tr("Confidence Limit Value"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Confidence Limit:"), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("cLimitEdit"));
    m_edit->setAlignment(Qt::AlignRight);
    row->addWidget(m_edit);
    row->addWidget(new QLabel(QStringLiteral("%"), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ConfLimitDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ConfLimitDialog::reject);

    // An alpha of 0.05 shows as 95, which is also the level shown when there is no alpha to read.
    const double percent = m_alpha ? (1.0 - *m_alpha) * 100.0 : 95.0;
    m_edit->setText(formatNumber(percent, 3, NumberFormat::Fixed, false));
    m_edit->setFocus();
    if (!s_geometry.isEmpty())
        restoreGeometry(s_geometry);
}

void ConfLimitDialog::accept()
{
    QString text = m_edit->text();
    double percent = parseNumberInPlace(text);
    // A text that is no number (NaN) counts as the smallest level.
    if (!(percent >= MinPercent))
        percent = MinPercent;
    // The upper limit keeps alpha above zero: an entry of 100 becomes 99.999 and gives an alpha of
    // 0.00001, while 97.5 gives 0.025.
    percent = std::min(percent, MaxPercent);
    if (m_alpha)
        *m_alpha = 1.0 - percent / 100.0;
    s_geometry = saveGeometry();
    QDialog::accept();
}
