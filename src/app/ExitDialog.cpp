/*
 * Asks which kinds of document to save before quitting, with a time limit on the answer. The
 * caller's array of flags sets the initial ticks and is written back only by OK or None. Both of
 * these end as accepted, None with every flag false, while Cancel and the timeout end as rejected
 * and leave the array alone. The keyboard shortcuts run through an event filter into the same
 * methods as the buttons.
 */
#include "app/ExitDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

struct ExitDialog::Form
{
    QCheckBox *boxes[KindCount] = {};
    QPushButton *saveNone = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// The dialog keeps the saveKinds pointer, so an array of KindCount flags must outlive it. With
// null the boxes start unticked and nothing is written back.
ExitDialog::ExitDialog(bool *saveKinds, QWidget *parent, int timeoutMs)
    : QDialog(parent), ui(new Form), m_saveKinds(saveKinds)
{
    setWindowTitle(tr("Save Changes"));
    resize(294, 153);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    struct Box
    {
        const char *name;
        const char *text;
        int row, column;
    };
    // The index i serves both this table and the caller's flags, so the entries must stay in the
    // order of the kind values.
    static const Box boxes[KindCount] = {
        {"saveData", QT_TR_NOOP("Data"), 0, 0},     {"savePlots", QT_TR_NOOP("Plots"), 0, 1},
        {"saveLayout", QT_TR_NOOP("Layout"), 1, 0}, {"saveMacros", QT_TR_NOOP("Macros"), 1, 1},
        {"saveScript", QT_TR_NOOP("Script"), 2, 0}, {"saveStyle", QT_TR_NOOP("Style"), 2, 1},
    };
    for (int i = 0; i < KindCount; ++i) {
        auto *box = new QCheckBox(tr(boxes[i].text), this);
        box->setObjectName(QLatin1String(boxes[i].name));
        box->setChecked(m_saveKinds && m_saveKinds[i]);
        grid->addWidget(box, boxes[i].row, boxes[i].column);
        ui->boxes[i] = box;
    }
    layout->addLayout(grid);
    layout->addItem(new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));

    auto *bottom = new QHBoxLayout;
    ui->saveNone = new QPushButton(tr("None"), this);
    ui->saveNone->setObjectName(QStringLiteral("saveNone"));
    // Push buttons in a dialog are auto-default, so without this Enter on a focused None would
    // discard all the saves.
    ui->saveNone->setAutoDefault(false);
    bottom->addWidget(ui->saveNone);
    bottom->addItem(new QSpacerItem(10, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    ui->buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ui->buttonBox->setObjectName(QStringLiteral("buttonBox"));
    bottom->addWidget(ui->buttonBox);
    layout->addLayout(bottom);

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ExitDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ExitDialog::reject);
    connect(ui->saveNone, &QPushButton::clicked, this, &ExitDialog::noneClicked);

    // The dialog filters its own events, which include key presses that a focused child ignored
    // and passed up to it.
    installEventFilter(this);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ExitDialog::handleExitTimeout);
    // The countdown runs from construction, not from when the dialog is shown.
    m_timer->start(timeoutMs);
}

ExitDialog::~ExitDialog()
{
    // Frees only the struct of pointers; the widgets belong to the dialog as their Qt parent.
    delete ui;
}

QCheckBox *ExitDialog::checkBox(int kind) const
{
    return kind >= 0 && kind < KindCount ? ui->boxes[kind] : nullptr;
}

void ExitDialog::accept()
{
    // Stopped first, so that a late timeout cannot mark an answered dialog as timed out.
    m_timer->stop();
    if (m_saveKinds) {
        for (int i = 0; i < KindCount; ++i)
            m_saveKinds[i] = ui->boxes[i]->isChecked();
    }
    QDialog::accept();
}

void ExitDialog::noneClicked()
{
    m_timer->stop();
    if (m_saveKinds) {
        for (int i = 0; i < KindCount; ++i)
            m_saveKinds[i] = false;
    }
    // Calls the base class directly, since this class's accept would write the ticked boxes over
    // the cleared flags.
    QDialog::accept();
}

void ExitDialog::handleExitTimeout()
{
    // Nobody answered: quitting without saving could lose work the user
    // never agreed to give up, so the program keeps running instead.
    m_timedOut = true;
    // The flag is set before this, so that slots reacting to the rejection can already see it.
    reject();
}

void ExitDialog::toggle(int kind)
{
    // No range check here, unlike checkBox; callers must pass a valid kind.
    ui->boxes[kind]->toggle();
}

void ExitDialog::toggleData() { toggle(Data); }
void ExitDialog::togglePlots() { toggle(Plots); }
void ExitDialog::toggleLayout() { toggle(Layout); }
void ExitDialog::toggleMacros() { toggle(Macros); }
void ExitDialog::toggleScript() { toggle(Script); }
void ExitDialog::toggleStyle() { toggle(Style); }

bool ExitDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Only the key is compared, so Shift or Ctrl with a letter acts the same. Returning true
        // consumes the press.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete: noneClicked(); return true;
        case Qt::Key_D: toggleData(); return true;
        case Qt::Key_P: togglePlots(); return true;
        case Qt::Key_L: toggleLayout(); return true;
        case Qt::Key_M: toggleMacros(); return true;
        case Qt::Key_S: toggleScript(); return true;
        // S already belongs to Script, so Style takes T.
        case Qt::Key_T: toggleStyle(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
