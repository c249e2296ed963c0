#include "axes/CatOptionsDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CatOptionsDialog::CatOptionsDialog(int choice, QWidget *parent) : QDialog(parent), m_group(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Duplicate Category Names"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Some category names occur more than once. Plot them by:"), this));
    const QStringList texts = choiceTexts();
    for (int i = 0; i < texts.size(); ++i) {
        auto *b = new QRadioButton(texts.at(i), this);
        m_group->addButton(b, i);
        layout->addWidget(b);
    }
    if (QAbstractButton *b = m_group->button(choice >= 0 && choice < texts.size() ? choice : 0))
        b->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CatOptionsDialog::choice() const
{
    return std::max(0, m_group->checkedId());
}

QStringList CatOptionsDialog::choiceTexts()
{
    return {QStringLiteral("treating each occurrence as a new category"),
            QStringLiteral("ignoring all except the first occurrence"),
            QStringLiteral("summing the values of the occurrences"),
            QStringLiteral("averaging the values of the occurrences"),
            QStringLiteral("using the largest value of the occurrences"),
            QStringLiteral("using the lowest value of the occurrences"),
            QStringLiteral("counting the number of occurrences")};
}
