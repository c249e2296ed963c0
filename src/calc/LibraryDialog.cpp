#include "calc/LibraryDialog.h"

#include "calc/EditorDialogKeys.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// Where the last accepted dialog stood, for this run.
QByteArray s_geometry;

} // namespace

LibraryDialog::LibraryDialog(QString *text, const QString &title, QWidget *parent)
    : QDialog(parent), m_text(text)
{
    setObjectName(QStringLiteral("LibraryDialog"));
    resize(550, 475);
    setWindowTitle(tr("Edit Library"));

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_editor = new editor_area(editor_area::LineNumbers, QString(), this);
    m_editor->setObjectName(QStringLiteral("editArea"));
    layout->addWidget(m_editor);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("OkCancelBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &LibraryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LibraryDialog::reject);
    layout->addWidget(buttons);

    installEventFilter(this);
    if (!title.isEmpty())
        setWindowTitle(title);
    m_editor->setPrintButtonVisible(true);
    m_editor->setCustomContextMenu(true);
    m_editor->setText(m_text ? *m_text : QString(), true);
    m_editor->editor()->installEventFilter(this);
    // The font family and size and the row numbers of the editor preferences.
    m_editor->applyAppSettings();
    m_editor->setEditorFocus();
    if (!s_geometry.isEmpty())
        restoreGeometry(s_geometry);
}

LibraryDialog::~LibraryDialog() = default;

void LibraryDialog::accept()
{
    if (m_text)
        *m_text = m_editor->plainText();
    s_geometry = saveGeometry();
    QDialog::accept();
}

bool LibraryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (handleEditorDialogKey(m_editor, *static_cast<QKeyEvent *>(event))) {
        case EditorDialogKey::Handled:
            return true;
        case EditorDialogKey::Cancel:
            reject();
            return true;
        case EditorDialogKey::Accept:
            accept();
            return true;
        case EditorDialogKey::None:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
