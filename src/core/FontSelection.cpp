#include "core/FontSelection.h"

#include "core/AppServices.h"
#include "core/DialogGeometry.h"
#include "core/UpdatesHeld.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The symbol font's family keeps the list's own font, so that its name
// stays readable.
constexpr int SymbolFont = 4;

} // namespace

FontSelection::FontSelection(QString *family, QWidget *parent) : QDialog(parent), m_family(family)
{
    setupUi();
    fillFontList();

    const QString wanted = m_family ? *m_family : QString();
    int row = 0;
    for (int i = 0; i < m_fontList->count(); ++i) {
        if (m_fontList->item(i)->text() == wanted) {   // letter case included
            row = i;
            break;
        }
    }
    if (m_fontList->count() > 0)
        m_fontList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);

    connect(m_fontList, &QListWidget::itemDoubleClicked, this, &FontSelection::receiveDoubleClick);
    DialogGeometry::restore(this);
}

void FontSelection::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FontSelection"));
    resize(380, 300);
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    m_fontList = new QListWidget(this);
    m_fontList->setObjectName(QStringLiteral("fontList"));
    m_fontList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fontList->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    m_fontList->setSpacing(2);
    column->addWidget(m_fontList);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    column->addWidget(m_buttonBox);

    setWindowTitle(QCoreApplication::translate("FontSelection", "Font Selection"));

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &FontSelection::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FontSelection::fillFontList()
{
    const QString symbolFamily = appFontFamily(SymbolFont);
    const QFontDatabase database;
    // Hundreds of families, each with a face to load: drawn once, at the end.
    const UpdatesHeld held(this);
    for (const QString &family : database.families(QFontDatabase::Any)) {
        if (family.isEmpty() || database.isPrivateFamily(family))
            continue;
        auto *item = new QListWidgetItem(family);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (family != symbolFamily) {
            QFont face = item->font();
            face.setFamily(family);
            face.setPointSize(ItemPointSize);
            item->setFont(face);
        }
        m_fontList->addItem(item);
    }
}

void FontSelection::receiveDoubleClick(QListWidgetItem *item)
{
    if (!item)
        return;
    if (m_family)
        *m_family = item->text();
    // Closed this way the dialog keeps no geometry.
    QDialog::accept();
}

void FontSelection::accept()
{
    const QList<QListWidgetItem *> selected = m_fontList->selectedItems();
    if (selected.isEmpty()) {
        appBeep();
        return;
    }
    if (m_family)
        *m_family = selected.first()->text();
    DialogGeometry::save(this);
    QDialog::accept();
}
