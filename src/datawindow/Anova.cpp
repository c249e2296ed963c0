/*
 * Runs one of three related tests from a dialog: the user spreads the window's columns over a
 * dependent and a factor list, and Calculate turns those lists into column indexes, lets
 * AnovaRunChoice pick the design and hands m_engine to anovaByColumns or anovaByFactors. Both
 * answer true when the run was stopped, and a report is written only if it was not stopped and
 * left results. m_engine is the shared state: Calculate resets and refills it, while the report,
 * copy and print methods read it and give nothing while hasResults is false. Each chosen list is
 * paired with a vector whose order must match its rows.
 */
#include "datawindow/Anova.h"

#include "core/AppServices.h"
#include "data/Worksheet.h"
#include "datawindow/AnovaGathering.h"
#include "datawindow/AnovaReport.h"
#include "datawindow/AnovaRunChoice.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DunnetControl.h"
#include "datawindow/ResultReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// MiscStrings numbers of the family texts.
constexpr int KruskalWallisTitle = 367;
constexpr int FriedmanTitle = 368;
constexpr int AnovaColumnsText = 369;
constexpr int KruskalWallisColumnsText = 370;
constexpr int FriedmanColumnsText = 371;
constexpr int SingleFactorText = 442;

// The alpha combo is filled, labelled and clamped up to this index, so it must stay one less than
// the number of texts in alphas: three texts, last index 2.
constexpr int LastAlphaIndex = 2;
// Tied in the same way to the eight texts in postTests, whose last index is 7.
constexpr int LastPostTest = 7;

// Extended selection lets one click on Add or Remove move several columns, which is why
// addSelected and removeSelected work on a list of items.
QListWidget *makeColumnList(const char *name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

QPushButton *makeButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QLabel *makeLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Keeps the order in which the user added the columns. In a run by columns that order becomes the
// order of the groups.
QVector<int> columnIndexes(const QVector<ColumnSelectionInfo> &entries)
{
    QVector<int> columns;
    columns.reserve(entries.size());
    for (const ColumnSelectionInfo &info : entries)
        columns.append(info.column);
    return columns;
}

bool hasSelection(const QListWidget *list)
{
    return !list->selectedItems().isEmpty();
}

} // namespace

// The widgets are built before the window is checked, so the member pointers are set even when
// there is no window. In that case the dialog is rejected with no button connected and the engine
// has a null sheet. Making Calculate the default button lets Enter run the test instead of closing
// the dialog.
Anova::Anova(DataWindow *window, AnovaTestFamily family, QWidget *parent)
    : QDialog(parent), m_window(window), m_engine(window ? window->worksheet() : nullptr, family)
{
    setupAnovaUi();
    retranslateAnovaUi();
    m_calculateButton->setDefault(true);
    if (!window) {
        reject();
        return;
    }
    initFromDataWindow();
}

Anova::~Anova() = default;

// One function-local value shared by the dialogs of all three families. It starts empty, which
// initFromDataWindow takes to mean that there is nothing to restore.
QByteArray &Anova::savedGeometry()
{
    static QByteArray geometry;
    return geometry;
}

int Anova::factorLimit() const
{
    return m_engine.testFamily == AnovaTestFamily::KruskalWallis ? 1 : 2;
}

// Creates the widgets without texts and lays them out in a grid of six rows and five columns.
// Widgets made here have the dialog as parent, which deletes them, and the inner layouts pass to
// the grid when they are added.
void Anova::setupAnovaUi()
{
    setObjectName(QStringLiteral("Anova"));
    resize(775, 502);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    m_columnLabel = makeLabel("columnLabel", this);
    m_dependentLabel = makeLabel("dependentLabel", this);
    m_varGroupList = makeColumnList("varGroupList", this);
    m_varGroupList->setMinimumSize(200, 200);

    auto *moves = new QVBoxLayout;
    moves->setObjectName(QStringLiteral("verticalLayout"));
    m_dependentAdd = makeButton("dependentAdd", this);
    m_dependentRemove = makeButton("dependentRemove", this);
    m_factorAdd = makeButton("factorAdd", this);
    m_factorRemove = makeButton("factorRemove", this);
    moves->addWidget(m_dependentAdd);
    moves->addWidget(m_dependentRemove);
    moves->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding));
    moves->addWidget(m_factorAdd);
    moves->addWidget(m_factorRemove);

    m_dependentList = makeColumnList("dependentList", this);
    m_dependentList->setMinimumSize(200, 0);

    auto *options = new QVBoxLayout;
    options->setObjectName(QStringLiteral("verticalLayout_4"));
    auto *repeat = new QVBoxLayout;
    repeat->setObjectName(QStringLiteral("verticalLayout_2"));
    m_repeatCheck = new QCheckBox(this);
    m_repeatCheck->setObjectName(QStringLiteral("repeatCheck"));
    m_repeatTitle = makeLabel("repeatTitle", this);
    m_repeatTitleEdit = new QLineEdit(this);
    m_repeatTitleEdit->setObjectName(QStringLiteral("repeatTitleEdit"));
    repeat->addWidget(m_repeatCheck);
    repeat->addWidget(m_repeatTitle);
    repeat->addWidget(m_repeatTitleEdit);
    options->addLayout(repeat);
    options->addItem(new QSpacerItem(20, 18, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_factorLabel = makeLabel("factorLabel", this);
    m_postHocLabel = makeLabel("postHocLabel", this);
    m_alphaLabel = makeLabel("alphaLabel", this);
    m_factorList = makeColumnList("factorList", this);
    m_factorList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    m_factorList->setMaximumHeight(42);
    m_postHocCombo = new QComboBox(this);
    m_postHocCombo->setObjectName(QStringLiteral("postHocCombo"));
    // The empty entries reserve the indexes, because setItemText in retranslateAnovaUi changes
    // only entries that exist. The index itself is what the engine gets as postTest.
    for (int i = 0; i <= LastPostTest; ++i)
        m_postHocCombo->addItem(QString());
    m_alphaCombo = new QComboBox(this);
    m_alphaCombo->setObjectName(QStringLiteral("alphaCombo"));
    for (int i = 0; i <= LastAlphaIndex; ++i)
        m_alphaCombo->addItem(QString());

    m_results = new QTextEdit(this);
    m_results->setObjectName(QStringLiteral("results"));
    m_results->setMinimumSize(0, 200);
    m_results->setReadOnly(true);
    // The user cannot select text in the view, so the Copy button is the way to get the report
    // out. Writing through a QTextCursor is not affected by this or by the read-only state.
    m_results->setTextInteractionFlags(Qt::NoTextInteraction);
    m_results->document()->setUndoRedoEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_copyButton = makeButton("copyToClipButton", this);
    m_printButton = makeButton("printButton", this);
    m_okButton = makeButton("okButton", this);
    m_calculateButton = makeButton("calculateButton", this);
    buttons->addWidget(m_copyButton);
    buttons->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    buttons->addWidget(m_printButton);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_okButton);
    buttons->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    buttons->addWidget(m_calculateButton);

    grid->addWidget(m_columnLabel, 0, 0, 1, 1);
    grid->addWidget(m_dependentLabel, 0, 2, 1, 1);
    // The variable list spans three rows, so it stands beside the dependent list, the factor label
    // and the factor list together.
    grid->addWidget(m_varGroupList, 1, 0, 3, 1);
    grid->addLayout(moves, 1, 1, 3, 1);
    grid->addWidget(m_dependentList, 1, 2, 1, 1);
    grid->addLayout(options, 1, 3, 1, 2);
    grid->addWidget(m_factorLabel, 2, 2, 1, 1);
    grid->addWidget(m_postHocLabel, 2, 3, 1, 1);
    grid->addWidget(m_alphaLabel, 2, 4, 1, 1);
    grid->addWidget(m_factorList, 3, 2, 1, 1);
    grid->addWidget(m_postHocCombo, 3, 3, 1, 1, Qt::AlignTop);
    grid->addWidget(m_alphaCombo, 3, 4, 1, 1, Qt::AlignTop);
    grid->addWidget(m_results, 4, 0, 1, 5);
    grid->addLayout(buttons, 5, 0, 1, 5);
    // Spare height goes to the column lists and the results view in the ratio 1 to 3; the other
    // rows keep the height they need.
    grid->setRowStretch(1, 1);
    grid->setRowStretch(4, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

// Sets the texts of the variance test. adaptToFamily replaces some of them for the chosen family
// and therefore has to run after this method, or a rank test would be titled ANOVA.
void Anova::retranslateAnovaUi()
{
    setWindowTitle(tr("ANOVA"));
    m_columnLabel->setText(tr("Select Variables:"));
    m_dependentLabel->setText(tr("Dependent(s):"));
    m_dependentAdd->setText(tr("Add  >>"));
    m_dependentRemove->setText(tr("<<  Remove"));
    m_factorAdd->setText(tr("Add  >>"));
    m_factorRemove->setText(tr("<<  Remove"));
    m_repeatCheck->setText(tr("Repeating Measures"));
    m_repeatTitle->setText(tr("Repeating Factor Name:"));
    m_factorLabel->setText(tr("Factor(s):"));
    m_postHocLabel->setText(tr("Post Hoc Test:"));
    m_alphaLabel->setText(tr("Alpha:"));
    // The position of a text is its postTest number, so the order may not change on its own. Entry
    // 0 means no test and is where doCalculate puts the combo when the engine drops a post test.
    const QString postTests[] = {tr("No Post Test"), tr("Tukey HSD"), tr("S-N-K"),        tr("Bonferroni"),
                                 tr("Holm"),         tr("Scheffe"),   tr("Fisher's LSD"), tr("Dunnett")};
    for (int i = 0; i <= LastPostTest; ++i)
        m_postHocCombo->setItemText(i, postTests[i]);
    // Here too the position is the value passed on, as alphaIndex; the text is never read back as
    // a number.
    const QString alphas[] = {tr(".1"), tr(".05"), tr(".01")};
    for (int i = 0; i <= LastAlphaIndex; ++i)
        m_alphaCombo->setItemText(i, alphas[i]);
    m_copyButton->setText(tr("Copy To Clipboard"));
    m_printButton->setText(tr("Print Results"));
    m_okButton->setText(tr("OK"));
    m_calculateButton->setText(tr("Calculate"));
}

// Variance returns early and keeps all the options, while both rank families break out of the
// switch to the shared loop that hides them. Hidden controls are still read by doCalculate, so
// they must hold valid values, which initFromDataWindow sets from the engine beforehand.
void Anova::adaptToFamily()
{
    switch (m_engine.testFamily) {
    case AnovaTestFamily::Variance:
        m_columnLabel->setText(appText(AnovaColumnsText));
        return;
    case AnovaTestFamily::KruskalWallis:
        setWindowTitle(appText(KruskalWallisTitle));
        m_columnLabel->setText(appText(KruskalWallisColumnsText));
        m_factorLabel->setText(appText(SingleFactorText));
        break;
    case AnovaTestFamily::Friedman:
        setWindowTitle(appText(FriedmanTitle));
        m_columnLabel->setText(appText(FriedmanColumnsText));
        // With the factor controls hidden the factor list stays empty, and doCalculate passes no
        // factors for Friedman anyway. The casts give the braced list one element type, without
        // which the loop would not compile.
        for (QWidget *w : {static_cast<QWidget *>(m_factorLabel), static_cast<QWidget *>(m_factorList),
                           static_cast<QWidget *>(m_factorAdd), static_cast<QWidget *>(m_factorRemove)})
            w->hide();
        break;
    }
    // The rank tests have neither repeated measures to name nor post tests.
    for (QWidget *w : {static_cast<QWidget *>(m_repeatCheck), static_cast<QWidget *>(m_repeatTitle),
                       static_cast<QWidget *>(m_repeatTitleEdit), static_cast<QWidget *>(m_postHocLabel),
                       static_cast<QWidget *>(m_postHocCombo), static_cast<QWidget *>(m_alphaCombo),
                       static_cast<QWidget *>(m_alphaLabel)})
        w->hide();
}

// Needs a live window. The controls and lists are filled first and the signals connected
// afterwards, so that filling does not call the slots on a half-prepared dialog; the single
// updateButtons call then sets the first state of the buttons.
void Anova::initFromDataWindow()
{
    // Dunnett's control group is chosen over this dialog, in the middle of
    // a run.
    m_engine.chooseControlGroup = DunnetControl::chooser(this);
    m_repeatCheck->setChecked(m_engine.repeatedMeasures);
    m_repeatTitleEdit->setText(m_engine.repeatedFactorName);
    m_postHocCombo->setCurrentIndex(m_engine.postTest);
    m_alphaCombo->setCurrentIndex(m_engine.alphaIndex);
    m_results->document()->setUndoRedoEnabled(false);
    adaptToFamily();

    const Worksheet &sheet = *m_window->worksheet();
    // Entry i has to describe column i: addSelected uses the list row as an index into this
    // vector, and removeSelected uses info.column as the row to show again.
    m_allColumns = sheet.columnSelectionInfos(0, -1);
    // Column names are data: shown as typed.
    for (const ColumnSelectionInfo &info : m_allColumns)
        m_varGroupList->addItem(info.name);

    const DataTableCellRange range = sheet.selectionRange();
    // Preselects the column where the sheet's selection starts, so a block starting at column 3
    // selects row 3. A single cell does not count as a choice of column and gives row 0.
    const int row = range.isSingleCell() ? 0 : range.startColumn;
    m_varGroupList->clearSelection();
    m_varGroupList->setCurrentRow(row);
    // The item is null when the sheet has no columns or the row lies beyond the list.
    if (QListWidgetItem *item = m_varGroupList->item(row))
        item->setSelected(true);

    connect(m_okButton, &QPushButton::clicked, this, &Anova::accept);
    connect(m_copyButton, &QPushButton::clicked, this, &Anova::copyToClipboard);
    connect(m_printButton, &QPushButton::clicked, this, &Anova::printResults);
    connect(m_calculateButton, &QPushButton::clicked, this, &Anova::doCalculate);
    connect(m_dependentAdd, &QPushButton::clicked, this, &Anova::dependentAdd);
    connect(m_dependentRemove, &QPushButton::clicked, this, &Anova::dependentRemove);
    connect(m_factorAdd, &QPushButton::clicked, this, &Anova::factorAdd);
    connect(m_factorRemove, &QPushButton::clicked, this, &Anova::factorRemove);
    connect(m_varGroupList, &QListWidget::itemSelectionChanged, this, &Anova::VSelectionChanged);
    connect(m_varGroupList, &QListWidget::currentItemChanged, this, &Anova::VCurrentItemChanged);
    connect(m_dependentList, &QListWidget::itemSelectionChanged, this, &Anova::DSelectionChanged);
    connect(m_dependentList, &QListWidget::currentItemChanged, this, &Anova::DCurrentItemChanged);
    connect(m_factorList, &QListWidget::itemSelectionChanged, this, &Anova::FSelectionChanged);
    connect(m_factorList, &QListWidget::currentItemChanged, this, &Anova::FCurrentItemChanged);
    updateButtons();

    if (!savedGeometry().isEmpty())
        restoreGeometry(savedGeometry());
}

void Anova::accept()
{
    // Read before the base class hides the dialog, while it still has the place the user gave it.
    savedGeometry() = saveGeometry();
    QDialog::accept();
}

// Called by the selection slots and also directly after a move, since the factor Add button
// depends on the number of entries as well as on the selection. With one factor chosen for
// Kruskal-Wallis, 1 < 1 fails and the button goes off.
void Anova::updateButtons()
{
    const bool variable = hasSelection(m_varGroupList);
    m_dependentAdd->setEnabled(variable);
    m_factorAdd->setEnabled(variable && m_factorColumns.size() < factorLimit());
    m_dependentRemove->setEnabled(hasSelection(m_dependentList));
    m_factorRemove->setEnabled(hasSelection(m_factorList));
}

void Anova::VSelectionChanged()
{
    updateButtons();
}

void Anova::VCurrentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    updateButtons();
}

void Anova::DSelectionChanged()
{
    updateButtons();
}

void Anova::DCurrentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    updateButtons();
}

void Anova::FSelectionChanged()
{
    updateButtons();
}

void Anova::FCurrentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    updateButtons();
}

// Appends to the vector and the list widget in step, so entry i of the vector is row i of the
// list. The limit is checked again for each item: with a limit of 2, one entry present and three
// columns selected, the first is taken and the other two stay visible in the variable list.
void Anova::addSelected(QVector<ColumnSelectionInfo> &entries, QListWidget *list, int limit)
{
    const QList<QListWidgetItem *> selected = m_varGroupList->selectedItems();
    if (selected.isEmpty() || entries.size() >= limit)
        return;
    for (QListWidgetItem *item : selected) {
        if (entries.size() >= limit)
            break;
        // Select All and range selections take hidden rows too: a column
        // already in a list is not added again.
        if (item->isHidden())
            continue;
        const int row = m_varGroupList->row(item);
        if (row < 0 || row >= m_allColumns.size())
            continue;
        entries.append(m_allColumns.at(row));
        list->addItem(m_allColumns.at(row).name);
        item->setHidden(true);
    }
    // Items just hidden would otherwise stay selected and keep the Add buttons enabled with
    // nothing visible to add.
    m_varGroupList->clearSelection();
    list->clearSelection();
    updateButtons();
}

// The reverse of addSelected. The row is looked up anew for each item because every removal shifts
// the later ones: when rows 0 and 2 go, in that order, the second item is found at row 1, which is
// also where its entry now stands in the vector.
void Anova::removeSelected(QVector<ColumnSelectionInfo> &entries, QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    for (QListWidgetItem *item : selected) {
        const int row = list->row(item);
        if (row < 0 || row >= entries.size())
            continue;
        // Read before removeAt, after which this index belongs to another entry or to none.
        const int column = entries.at(row).column;
        entries.removeAt(row);
        // takeItem hands the item over to the caller, so it must be deleted here.
        delete list->takeItem(row);
        // The row was only hidden, so the column reappears at its old place in the variable list.
        if (QListWidgetItem *back = m_varGroupList->item(column))
            back->setHidden(false);
    }
    m_varGroupList->clearSelection();
    list->clearSelection();
    updateButtons();
}

void Anova::dependentAdd()
{
    // The largest int serves as no limit, since any number of dependent columns may be chosen.
    addSelected(m_dependentColumns, m_dependentList, std::numeric_limits<int>::max());
}

void Anova::factorAdd()
{
    addSelected(m_factorColumns, m_factorList, factorLimit());
}

void Anova::dependentRemove()
{
    removeSelected(m_dependentColumns, m_dependentList);
}

void Anova::factorRemove()
{
    removeSelected(m_factorColumns, m_factorList);
}

// Clears the old report and results first, so a run that is refused leaves an empty view and
// nothing to copy. It then copies the controls into the engine, picks the design, runs it, and
// finally brings the controls in line with what the engine did.
void Anova::doCalculate()
{
    m_engine.reset();
    m_results->clear();
    // m_window is a QPointer and turns null when the data window is destroyed, so the run ends
    // here before any column is read.
    if (!m_window)
        return;
    m_engine.repeatedMeasures = m_repeatCheck->isChecked();
    m_engine.repeatedFactorName = m_repeatTitleEdit->text().trimmed();
    // A combo with no current entry reports -1, which the clamp turns into 0.
    m_engine.alphaIndex = std::clamp(m_alphaCombo->currentIndex(), 0, LastAlphaIndex);
    m_engine.postTest = std::clamp(m_postHocCombo->currentIndex(), 0, LastPostTest);
    // These two remember what was asked for, to be compared after the run with what the engine
    // kept.
    const int postTestIn = m_engine.postTest;
    bool repeatedIn = m_engine.repeatedMeasures;

    const QVector<int> dependents = columnIndexes(m_dependentColumns);
    const QVector<int> factors =
        m_engine.testFamily == AnovaTestFamily::Friedman ? QVector<int>() : columnIndexes(m_factorColumns);
    const AnovaRunChoice choice =
        AnovaRunChoice::choose(m_engine.testFamily, factors.size(), dependents.size(), m_engine.repeatedMeasures);
    // Starts as true so that a choice refused with a message takes the same branch below as a run
    // that was stopped.
    bool stopped = true;
    if (choice.message != 0) {
        showMessage(choice.message);
    } else {
        m_engine.design = choice.design;
        // repeatedIn is raised as well, so a forced setting is not taken for a change by the
        // engine and the check box stays as the user left it. Only if the run then turns repeated
        // measures off do the two differ, and the box is cleared.
        if (choice.forceRepeated) {
            m_engine.repeatedMeasures = true;
            repeatedIn = true;
        }
        stopped = choice.entry == AnovaRunChoice::Entry::ByColumns ? anovaByColumns(m_engine, dependents)
                                                                   : anovaByFactors(m_engine, factors, dependents);
    }
    // Both conditions are needed: anovaByColumns can return false without running a test, when the
    // design is not one of those it handles.
    if (!stopped && m_engine.hasResults) {
        QTextCursor cursor = m_results->textCursor();
        writeResultReport(cursor, [this](QTextCursor &at) { writeReport(at, Qt::AlignLeft); });
    } else {
        // Copy and Print take only the results of a run that finished.
        m_engine.hasResults = false;
    }
    // The engine turns a post test off, or repeated measures, when the
    // design has no place for them: the controls show what was done.
    if (m_engine.postTest != postTestIn)
        m_postHocCombo->setCurrentIndex(0);
    if (m_engine.repeatedMeasures != repeatedIn)
        m_repeatCheck->setChecked(m_engine.repeatedMeasures);
}

// Asked for anew with each report; empty once the data window is gone.
QString Anova::windowName() const
{
    return m_window ? m_window->name : QString();
}

// Builds a short-lived AnovaReport over the engine at each call. The results view and the printer
// both come through here, so they show the same content.
void Anova::writeReport(QTextCursor &cursor, Qt::Alignment tableAlignment) const
{
    if (!m_engine.hasResults)
        return;
    const AnovaReport report(m_engine, windowName());
    switch (m_engine.testFamily) {
    case AnovaTestFamily::Variance:
        report.anovaReport(cursor, tableAlignment);
        break;
    case AnovaTestFamily::KruskalWallis:
        report.kruskalWallisReport(cursor, tableAlignment);
        break;
    case AnovaTestFamily::Friedman:
        report.friedmanReport(cursor, tableAlignment);
        break;
    }
}

QString Anova::reportText() const
{
    if (!m_engine.hasResults)
        return QString();
    const AnovaReport report(m_engine, windowName());
    switch (m_engine.testFamily) {
    case AnovaTestFamily::Variance:
        return report.anovaReportText();
    case AnovaTestFamily::KruskalWallis:
        return report.kruskalWallisReportText();
    case AnovaTestFamily::Friedman:
        return report.friedmanReportText();
    }
    // Reached only if the family is none of the three values above.
    return QString();
}

void Anova::copyToClipboard()
{
    if (!m_engine.hasResults)
        return;
    copyResultText(reportText());
}

// Beeps when there is nothing to print, whereas copyToClipboard stays silent. The report is passed
// as a callback because printResultReport supplies the cursor to write at.
void Anova::printResults()
{
    if (!m_engine.hasResults) {
        appBeep();
        return;
    }
    printResultReport([this](QTextCursor &cursor) { writeReport(cursor, Qt::AlignLeft); }, this);
}
