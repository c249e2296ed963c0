/*
 * Lets the user pick one of the engine's group names and writes its index to the engine's
 * controlGroup. The constructor fills the list and selects the first row; accept() checks the
 * selection, stores the index and the geometry, and then closes. Cancel leaves the engine as it
 * was. chooser() wraps this in a callable that reports whether the dialog ended with OK.
 */
#include "datawindow/DunnetControl.h"

#include "core/AppServices.h"
#include "datawindow/SmallDialogRunner.h"
#include "stats/AnovaEngine.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// ErrorStrings number.
constexpr int SelectControlMessage = 61;

} // namespace

DunnetControl::DunnetControl(AnovaEngine &engine, QWidget *parent) : QDialog(parent), m_engine(engine)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DunnetControl"));
    resize(269, 331);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("variableList"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_buttons = new QDialogButtonBox(this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->setOrientation(Qt::Horizontal);
    m_buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(m_list);
    layout->addWidget(m_buttons);
    setWindowTitle(tr("Select Control Group"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &DunnetControl::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Group names are data: shown as typed.
    for (const QString &name : m_engine.levelNamesA)
        m_list->addItem(name);
    m_list->clearSelection();
    m_list->setCurrentRow(0);
    // An empty list has no item here; accept() then finds no current item and shows its message.
    if (QListWidgetItem *first = m_list->item(0))
        first->setSelected(true);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &DunnetControl::itemDoubleClicked);
    if (!savedGeometry().isEmpty())
        restoreGeometry(savedGeometry());
}

QByteArray &DunnetControl::savedGeometry()
{
    static QByteArray geometry;
    return geometry;
}

std::function<bool(AnovaEngine &)> DunnetControl::chooser(QWidget *parent)
{
    // The guarded pointer turns null when the parent is destroyed, so a chooser that outlives it
    // opens the dialog without a parent.
    return [over = QPointer<QWidget>(parent)](AnovaEngine &engine) {
        DunnetControl dialog(engine, over.data());
        return SmallDialogRunner::run(dialog) == QDialog::Accepted;
    };
}

void DunnetControl::itemDoubleClicked(QListWidgetItem *item)
{
    Q_UNUSED(item);
    accept();
}

void DunnetControl::accept()
{
    QListWidgetItem *item = m_list->currentItem();
    // A row can stay current after it was deselected, so both are checked. The dialog stays open
    // after the message.
    if (!item || !item->isSelected()) {
        showMessage(SelectControlMessage);
        return;
    }
    // The last group at most: one further would name no group.
    const int last = std::max(0, int(m_engine.levelsA) - 1);
    // With levelsA 3, a row of 4 would be stored as 2.
    m_engine.controlGroup = std::clamp(m_list->row(item), 0, last);
    savedGeometry() = saveGeometry();
    QDialog::accept();
}
