/*
 * Edits arrowhead sizes in a working copy of the caller's table. m_current is the entry on show:
 * the spin boxes change it and the preview follows, and storeCurrentEntry puts it into m_work when
 * another style is chosen or OK is pressed. Only accept writes to the caller's table, so Cancel
 * leaves it as it was. The boxes show half the stored size, so a width of 14 appears as 7.
 */
#include "dialogs/EditArrowHead.h"

#include "core/DialogGeometry.h"
#include "core/NamedWidget.h"
#include "dialogs/DrawArrowHead.h"
#include "plotwindow/pickers/ArrowComboBox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

// The table pointer is kept until accept, so the table must outlive the dialog. A null table gives
// an empty working copy and nothing to write back.
EditArrowHead::EditArrowHead(QVector<ArrowHeadSpec> *table, int startIndex, QWidget *parent)
    : QDialog(parent), m_table(table), m_work(table ? *table : QVector<ArrowHeadSpec>())
{
    setObjectName(QStringLiteral("EditArrowHead"));
    setWindowTitle(tr("Edit Arrowhead"));

    auto *dimensions = named(new QLabel(tr("Dimensions:"), this), "dimensionsLabel");
    m_styles = named(new ArrowComboBox(this), "arrowheadMenu");
    m_styles->setMinimumWidth(110);
    auto *heightLabel = named(new QLabel(tr("Height:"), this), "heightLabel");
    m_height = spinBox("heightSpinBox");
    auto *lengthLabel = named(new QLabel(tr("Length:"), this), "lengthLabel");
    m_length = spinBox("lengthSpinBox");
    auto *insetLabel = named(new QLabel(tr("Inset"), this), "insetLabel");
    m_inset = spinBox("insetSpinBox");
    m_preview = named(new DrawArrowHead(this), "arrowDisplay");
    m_preview->setMinimumSize(120, 80);
    auto *defaults = named(new QPushButton(tr("Defaults"), this), "defaultButton");
    // Push buttons in a dialog are auto-default; without this, Enter would press Defaults while it
    // has the focus.
    defaults->setAutoDefault(false);
    auto *buttons =
        named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this),
              "buttonBox");

    auto *fields = new QGridLayout;
    fields->addWidget(dimensions, 0, 0, 1, 2);
    fields->addWidget(heightLabel, 1, 0);
    fields->addWidget(m_height, 1, 1);
    fields->addWidget(lengthLabel, 2, 0);
    fields->addWidget(m_length, 2, 1);
    fields->addWidget(insetLabel, 3, 0);
    fields->addWidget(m_inset, 3, 1);
    fields->setRowStretch(4, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(m_styles);
    right->addWidget(m_preview, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(fields);
    top->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(defaults);
    bottom->addStretch();
    bottom->addWidget(buttons);
    const int n = entryCount();
    // What the sizes change: the styles of lines still to be drawn, or the
    // one line the dialog was opened on. Lines already drawn keep theirs.
    auto *scope = named(new QLabel(n > 1 ? tr("These sizes apply to lines drawn from now on with each arrow style; "
                                             "lines already drawn keep theirs. To change one line's arrowhead, "
                                             "double-click the line.")
                                         : tr("These sizes change the arrowhead of this line."),
                                   this),
                        "scopeNote");
    scope->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scope);
    layout->addLayout(bottom);

    // A start index past the end opens the last entry. With no entries the index stays 0 and
    // m_current keeps its default-constructed sizes.
    m_index = n > 0 ? std::clamp(startIndex, 0, n - 1) : 0;
    if (m_index < m_work.size())
        m_current = m_work.at(m_index);
    m_preview->setArrowHead(m_current);
    // The preview paints nothing until it has a valid frame.
    m_preview->setFrame(QRect(0, 0, 100, 100));
    m_styles->setVisible(n > 1);
    m_styles->setCurrentIndex(std::clamp(m_index, 0, MaxEntries - 1));
    m_height->setValue(m_current.width / 2);
    m_length->setValue(m_current.length / 2);
    m_inset->setValue(m_current.inset / 2);
    m_height->setFocus();

    // Connected only once the controls hold their first values. Were the style combo connected
    // earlier, setting its index could run indexModified, which would store the still unfilled
    // spin boxes as the entry's sizes.
    connect(m_height, qOverload<int>(&QSpinBox::valueChanged), this, &EditArrowHead::heightModified);
    connect(m_length, qOverload<int>(&QSpinBox::valueChanged), this, &EditArrowHead::lengthModified);
    connect(m_inset, qOverload<int>(&QSpinBox::valueChanged), this, &EditArrowHead::insetModified);
    connect(m_styles, qOverload<int>(&QComboBox::currentIndexChanged), this, &EditArrowHead::indexModified);
    connect(defaults, &QPushButton::clicked, this, &EditArrowHead::setDefaultValues);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditArrowHead::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditArrowHead::reject);
    DialogGeometry::restore(this);
}

EditArrowHead::~EditArrowHead() = default;

QSpinBox *EditArrowHead::spinBox(const char *name)
{
    auto *box = named(new QSpinBox(this), name);
    box->setRange(0, MaxSpinValue);
    return box;
}

int EditArrowHead::entryCount() const
{
    // Entries beyond MaxEntries cannot be chosen and are not reset by Defaults, but they stay in
    // m_work and go back to the caller unchanged.
    return std::min(m_work.size(), MaxEntries);
}

void EditArrowHead::heightModified(int value)
{
    // The stored width never drops below 1, even with the box at 0; length and inset may be 0.
    m_current.width = qint16(std::max(2 * value, 1));
    m_preview->setArrowHead(m_current);
}

void EditArrowHead::lengthModified(int value)
{
    m_current.length = qint16(std::max(2 * value, 0));
    m_preview->setArrowHead(m_current);
}

void EditArrowHead::insetModified(int value)
{
    m_current.inset = qint16(std::max(2 * value, 0));
    m_preview->setArrowHead(m_current);
}

void EditArrowHead::storeCurrentEntry()
{
    // Sizes are taken from the boxes, while the style and anything else in m_current carry over as
    // they are.
    m_current.width = qint16(std::max(2 * m_height->value(), 1));
    m_current.length = qint16(std::max(2 * m_length->value(), 0));
    m_current.inset = qint16(std::max(2 * m_inset->value(), 0));
    // An empty table has no entry to take the edit.
    if (m_index < m_work.size())
        m_work[m_index] = m_current;
}

void EditArrowHead::showCurrentEntry()
{
    // Each setValue that changes a box runs its slot, which writes only that one size into
    // m_current, so the sizes still to be shown are intact.
    m_height->setValue(m_current.width / 2);
    m_length->setValue(m_current.length / 2);
    m_inset->setValue(m_current.inset / 2);
    // Needed even after the slots have run: when two entries have equal sizes no box changes, yet
    // the style to draw may differ.
    m_preview->setArrowHead(m_current);
}

void EditArrowHead::indexModified(int index)
{
    // A combo box reports -1 when it has no current item.
    if (index == -1 || entryCount() == 0)
        return;
    // Must come before m_index moves, or the sizes typed for the old style would land in the new
    // one.
    storeCurrentEntry();
    m_index = std::min(std::max(index, 0), entryCount() - 1);
    m_current = m_work.at(m_index);
    showCurrentEntry();
}

void EditArrowHead::setDefaultValues()
{
    // A single entry is reset by its own style number. In a larger table the position is the style
    // number, and every selectable entry is reset, not just the one on show.
    if (entryCount() <= 1) {
        m_current.setStyleDefaults(m_current.style);
    } else {
        for (int i = 0; i < entryCount(); ++i)
            m_work[i].setStyleDefaults(qint16(i));
        // Reloaded because m_current is a separate copy; otherwise the next store would put the
        // old sizes back over the defaults.
        m_current = m_work.at(m_index);
    }
    showCurrentEntry();
}

void EditArrowHead::accept()
{
    // Brings the entry on show into m_work, which may lack its latest edits, before the comparison
    // below. An unchanged table is not assigned.
    storeCurrentEntry();
    if (m_table && *m_table != m_work)
        *m_table = m_work;
    DialogGeometry::save(this);
    QDialog::accept();
}
