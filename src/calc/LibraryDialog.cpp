#include "calc/LibraryDialog.h"

#include "core/editor_area.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

LibraryDialog::LibraryDialog(QString *text, const QString &title, QWidget *parent)
    : QDialog(parent), m_text(text)
{
    setObjectName(QStringLiteral("LibraryDialog"));
    resize(550, 475);
    setWindowTitle(title.isEmpty() ? tr("Edit Library") : title);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_editor = new editor_area(editor_area::LineNumbers, QString(), this);
    m_editor->setObjectName(QStringLiteral("editArea"));
    if (m_text)
        m_editor->setText(*m_text, true);
    layout->addWidget(m_editor);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("OkCancelBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &LibraryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LibraryDialog::reject);
    layout->addWidget(buttons);
}

LibraryDialog::~LibraryDialog() = default;

void LibraryDialog::accept()
{
    if (m_text)
        *m_text = m_editor->plainText();
    QDialog::accept();
}
