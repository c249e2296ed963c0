#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QLatin1String>
#include <QWidget>

// What the fit dialogs' forms build alike.
namespace FormWidgets {

// A widget under its object name.
template <class W>
W *named(const char *name, QWidget *parent)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// The OK and Cancel box named "buttonBox", in a row; the only connection
// a form makes: accepted to accept, rejected to reject.
inline QDialogButtonBox *okCancelBox(QDialog *dialog, QWidget *parent)
{
    auto *box = named<QDialogButtonBox>("buttonBox", parent);
    box->setOrientation(Qt::Horizontal);
    box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace FormWidgets
