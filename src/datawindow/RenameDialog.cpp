/*
 * Asks for a window name and applies it. renameWindow opens the dialog when it is given no name,
 * and the dialog writes its answer straight into the caller's string. Cancelling leaves the window
 * as it was.
 */
#include "datawindow/RenameDialog.h"

#include "core/DialogGeometry.h"
#include "core/WindowBase.h"
#include "datawindow/SmallDialogRunner.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The dialog keeps a reference to name, so the caller's string has to outlive it.
RenameDialog::RenameDialog(QString &name, QWidget *parent) : QDialog(parent), m_name(name)
{
    setObjectName(QStringLiteral("RenameDialog"));
    setWindowTitle(tr("Rename Window"));
    resize(280, 111);
    setMinimumWidth(280);

    auto *label = new QLabel(tr("Window Name:"), this);
    label->setObjectName(QStringLiteral("label"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("lineEdit"));
    label->setBuddy(m_edit);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &RenameDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RenameDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);

    m_edit->setText(name);
    m_edit->setFocus();
    DialogGeometry::restore(this);
}

void RenameDialog::accept()
{
    if (!m_edit->text().isEmpty())
        m_name = m_edit->text();
    // The geometry is saved on acceptance alone; Cancel goes through reject, which is not
    // overridden.
    DialogGeometry::save(this);
    QDialog::accept();
}

void renameWindow(WindowBase &window, const QString &newName)
{
    QString name = newName;
    if (name.isEmpty()) {
        // Starting from the current name fills the field with it. Accepting an emptied field keeps
        // that name, yet the window is still marked modified and forgets its file.
        name = window.name;
        RenameDialog dialog(name, &window);
        if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
            return;
    }
    window.setWindowName(name);
    window.setModifiedFlag(true);
    window.forgetFilePath();
}
