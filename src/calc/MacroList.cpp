/*
 * Runs the dialog in which the user names, orders, adds, removes and edits the macros of a
 * library. Each list row carries a full copy of its macro in its item data, and the methods work
 * on those copies; the library gets them back in row order when the dialog is accepted. One of two
 * frames is shown at a time, the list or the program editor, and m_editingMacro tells which. A
 * name still being typed lives in the line edit, so actions commit it before they read a row or
 * change the selection.
 */
#include "calc/MacroList.h"

#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/EditorDialogKeys.h"
#include "calc/MacroListing.h"
#include "calc/ToolWindowHelpers.h"
#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// MiscStrings numbers.
constexpr int EmptyMacroName = 452;   // "Empty Macro"
constexpr int CalculatorName = 453;   // "Calculator"
// The leading space separates the suffix from the name: "Area" becomes "Area Copy".
constexpr int CopySuffix = 454;       // " Copy"

// Where the last accepted dialog stood, for this run.
QByteArray s_geometry;

// A buffer of the calculator's full program size, to compile or copy into. Macros kept in the list
// are made from its compactProgram result instead.
CProgramData newProgramBuffer()
{
    return CProgramData(Calculator::ProgramSteps, Calculator::ProgramStrings);
}

// The parent owns the button. Auto-default is off because a QDialog would otherwise let Enter
// press the focused button instead of the default OK.
QPushButton *addButton(const QString &text, const char *name, QWidget *parent, QVBoxLayout *layout)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

} // namespace

// buildForm must come first, since everything after it uses the widgets it creates.
MacroList::MacroList(CalcEqnList &library, Calculator &calculator, QWidget *parent)
    : QDialog(parent), m_library(library), m_calculator(calculator)
{
    buildForm();
    // The dialog filters its own events too, so key presses that reach it while a macro is edited
    // are treated like those in the editor.
    installEventFilter(this);
    m_editorFrame->hide();
    m_macroFrame->show();
    m_okCancel->button(QDialogButtonBox::Ok)->setDefault(true);
    fillMacroList();
    m_nameEdit->setFocus();
    if (!s_geometry.isEmpty())
        restoreGeometry(s_geometry);
}

MacroList::~MacroList() = default;

// Both frames go into the same outer layout, so hiding one gives its space to the other. Signals
// of the list and the editor are connected later, in fillMacroList.
void MacroList::buildForm()
{
    setObjectName(QStringLiteral("MacroList"));
    resize(422, 379);
    setWindowTitle(tr("Show Macros"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_5"));

    m_editorFrame = new QFrame(this);
    m_editorFrame->setObjectName(QStringLiteral("editorAreaFrame"));
    m_editorFrame->setFrameShape(QFrame::NoFrame);
    auto *editorLayout = new QVBoxLayout(m_editorFrame);
    editorLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    editorLayout->setContentsMargins(0, 0, 0, 0);
    m_editorArea = new editor_area(editor_area::LineNumbers, QString(), m_editorFrame);
    m_editorArea->setObjectName(QStringLiteral("editorArea"));
    editorLayout->addWidget(m_editorArea);
    auto *editorButtons = new QHBoxLayout;
    editorButtons->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_degreeMode = new QCheckBox(tr("Degree Mode"), m_editorFrame);
    m_degreeMode->setObjectName(QStringLiteral("degreeMode"));
    editorButtons->addWidget(m_degreeMode);
    editorButtons->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_editOkCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal,
                                          m_editorFrame);
    m_editOkCancel->setObjectName(QStringLiteral("editOkCancel"));
    editorButtons->addWidget(m_editOkCancel);
    editorLayout->addLayout(editorButtons);
    outer->addWidget(m_editorFrame);

    m_macroFrame = new QFrame(this);
    m_macroFrame->setObjectName(QStringLiteral("macroAreaFrame"));
    m_macroFrame->setFrameShape(QFrame::NoFrame);
    auto *macroLayout = new QVBoxLayout(m_macroFrame);
    macroLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    macroLayout->setContentsMargins(0, 0, 0, 0);
    auto *fileRow = new QHBoxLayout;
    fileRow->setObjectName(QStringLiteral("horizontalLayout"));
    auto *fileLabel = new QLabel(tr("Macro File:"), m_macroFrame);
    fileLabel->setObjectName(QStringLiteral("macroFileLabel"));
    fileRow->addWidget(fileLabel);
    // A placeholder; fillMacroList puts the library's file name here.
    m_fileNameLabel = new QLabel(QStringLiteral("Macro_File_Name"), m_macroFrame);
    m_fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
    // Plain text keeps a file name with markup characters from being rendered as rich text.
    m_fileNameLabel->setTextFormat(Qt::PlainText);
    fileRow->addWidget(m_fileNameLabel);
    fileRow->addItem(new QSpacerItem(13, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    macroLayout->addLayout(fileRow);

    auto *listRow = new QHBoxLayout;
    listRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *listColumn = new QVBoxLayout;
    listColumn->setObjectName(QStringLiteral("verticalLayout"));
    m_macroList = new QListWidget(m_macroFrame);
    m_macroList->setObjectName(QStringLiteral("macroList"));
    m_macroList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_macroList->setDragEnabled(true);
    // Rows can be dragged into a new order, which accept then hands to the library.
    m_macroList->setDragDropMode(QAbstractItemView::InternalMove);
    // Several rows can be selected for removal; the other actions work on the current row.
    m_macroList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listColumn->addWidget(m_macroList);
    m_nameEdit = new QLineEdit(m_macroFrame);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    listColumn->addWidget(m_nameEdit);
    listRow->addLayout(listColumn);
    auto *buttonColumn = new QVBoxLayout;
    buttonColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    m_addMacro = addButton(tr("New"), "addMacro", m_macroFrame, buttonColumn);
    m_duplicateMacro = addButton(tr("Duplicate"), "duplicateMacro", m_macroFrame, buttonColumn);
    m_deleteMacro = addButton(tr("Remove"), "deleteMacro", m_macroFrame, buttonColumn);
    m_editMacro = addButton(tr("Edit..."), "editMacro", m_macroFrame, buttonColumn);
    m_toCalculator = addButton(tr("Copy to Calculator"), "toCalculator", m_macroFrame, buttonColumn);
    m_fromCalculator = addButton(tr("Add from Calculator"), "fromCalculator", m_macroFrame, buttonColumn);
    buttonColumn->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding));
    listRow->addLayout(buttonColumn);
    macroLayout->addLayout(listRow);
    m_okCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal,
                                      m_macroFrame);
    m_okCancel->setObjectName(QStringLiteral("OkCancelBox"));
    connect(m_okCancel, &QDialogButtonBox::accepted, this, &MacroList::accept);
    connect(m_okCancel, &QDialogButtonBox::rejected, this, &MacroList::reject);
    macroLayout->addWidget(m_okCancel);
    outer->addWidget(m_macroFrame);
}

void MacroList::fillMacroList()
{
    for (const CalculatorEqn &macro : m_library.macros()) {
        auto *item = new QListWidgetItem(macro.name, m_macroList);
        item->setData(MacroRole, QVariant::fromValue(macro));
    }
    m_fileNameLabel->setText(QFileInfo(appFolders()->macroLibraryName).completeBaseName());

    // Connected after the rows are in place, so filling the list does not run the handlers.
    connect(m_nameEdit, &QLineEdit::editingFinished, this, &MacroList::nameEditFinished);
    connect(m_addMacro, &QPushButton::clicked, this, &MacroList::newEqn);
    connect(m_duplicateMacro, &QPushButton::clicked, this, &MacroList::duplicateEqn);
    connect(m_deleteMacro, &QPushButton::clicked, this, &MacroList::removeEqn);
    connect(m_editMacro, &QPushButton::clicked, this, &MacroList::editEqn);
    connect(m_fromCalculator, &QPushButton::clicked, this, &MacroList::AddCalcEqn);
    connect(m_toCalculator, &QPushButton::clicked, this, &MacroList::CopyToCalc);
    connect(m_macroList, &QListWidget::itemDoubleClicked, this, &MacroList::editEqn);
    connect(m_macroList, &QListWidget::itemSelectionChanged, this, &MacroList::selectionChanged);
    connect(m_macroList, &QListWidget::currentItemChanged, this, &MacroList::currentItemChanged);
    connect(m_editOkCancel, &QDialogButtonBox::accepted, this, &MacroList::editAreaOK);
    connect(m_editOkCancel, &QDialogButtonBox::rejected, this, &MacroList::editAreaCancel);

    // Key presses go to the focused editor first, so the filter has to sit on it as well as on the
    // dialog.
    m_editorArea->editor()->installEventFilter(this);
    m_editorArea->applyAppSettings();
    m_editorArea->setCustomContextMenu(true);
    m_editorArea->setPrintButtonVisible(true);
    if (QListWidgetItem *first = m_macroList->item(0))
        m_macroList->setCurrentItem(first, QItemSelectionModel::ClearAndSelect);
    // With an empty list no selection signal arrives, so this call is what clears the name and
    // disables the buttons that need a row.
    selectionChanged();
}

// A row that does not exist, or an item without a macro in its data, yields a default-constructed
// macro.
CalculatorEqn MacroList::macroAtRow(int row) const
{
    const QListWidgetItem *item = m_macroList->item(row);
    const QVariant data = item ? item->data(MacroRole) : QVariant();
    if (data.userType() != qMetaTypeId<CalculatorEqn>())
        return CalculatorEqn();
    return data.value<CalculatorEqn>();
}

// The current item counts only while it is selected. After clearSelection Qt still has a current
// item, but this returns -1, so no action falls on a row the user does not see marked.
int MacroList::currentMacroRow() const
{
    QListWidgetItem *item = m_macroList->currentItem();
    return item && item->isSelected() ? m_macroList->row(item) : -1;
}

// editingFinished comes with Return or loss of focus, so an action reached without either would
// miss the typed name. The modified flag is set by typing and cleared by setText, so a name merely
// loaded from a row is not written back.
void MacroList::commitPendingName()
{
    if (m_nameEdit->isModified())
        nameEditFinished();
}

void MacroList::nameEditFinished()
{
    const int row = currentMacroRow();
    if (row < 0)
        return;
    CalculatorEqn macro = macroAtRow(row);
    macro.setName(m_nameEdit->text());
    QListWidgetItem *item = m_macroList->item(row);
    item->setData(MacroRole, QVariant::fromValue(macro));
    // The row shows the name as the macro holds it after setName, not the raw text of the line
    // edit.
    item->setText(macro.name);
    // Keeps commitPendingName from writing the same name again.
    m_nameEdit->setModified(false);
}

// Loading the name replaces whatever stands in the line edit and clears its modified flag. A typed
// name must therefore be committed before the selection moves, or it is lost.
void MacroList::selectionChanged()
{
    const int row = currentMacroRow();
    const bool selected = row >= 0;
    if (selected) {
        m_nameEdit->setText(macroAtRow(row).name);
        m_nameEdit->selectAll();
    } else {
        m_nameEdit->clear();
    }
    // New and Add from Calculator need no row and stay enabled.
    for (QPushButton *button : {m_deleteMacro, m_duplicateMacro, m_editMacro, m_toCalculator})
        button->setEnabled(selected);
}

// currentMacroRow depends on both the current item and its selection, which Qt reports by separate
// signals, so either one refreshes the form.
void MacroList::currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous)
{
    Q_UNUSED(current);
    Q_UNUSED(previous);
    selectionChanged();
}

// Inserts before the row at position; -1 or a position past the end appends. With 3 rows, 1 puts
// the macro between the first and second, while -1 and 3 put it last. A full list only beeps and
// stays as it is.
void MacroList::insertMacro(const CalculatorEqn &macro, int position)
{
    const int rows = m_macroList->count();
    if (rows >= MaximumMacros) {
        appBeep();
        return;
    }
    // Created without a parent, because passing the list would append the item at once. The list
    // takes ownership when the item is added below.
    auto *item = new QListWidgetItem(macro.name);
    item->setData(MacroRole, QVariant::fromValue(macro));
    if (position == -1 || position >= rows)
        m_macroList->addItem(item);
    else
        m_macroList->insertItem(std::max(position, 0), item);
    // Makes the new row the only selected one, which also loads its name into the line edit.
    m_macroList->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

void MacroList::newEqn()
{
    const CalculatorEqn macro(newProgramBuffer().compactProgram(), m_calculator.degrees ? 1 : 0,
                              appText(EmptyMacroName));
    // Must precede insertMacro, whose selection change would overwrite the typed name. The new
    // macro goes above the current row, or to the end when none is selected.
    commitPendingName();
    insertMacro(macro, currentMacroRow());
    m_macroList->setFocus();
}

void MacroList::AddCalcEqn()
{
    commitPendingName();
    // Takes a compacted copy of the calculator's program together with its present angle mode.
    const CalculatorEqn macro(m_calculator.program.compactProgram(), m_calculator.degrees ? 1 : 0,
                              appText(CalculatorName));
    insertMacro(macro, currentMacroRow());
}

void MacroList::duplicateEqn()
{
    const int row = currentMacroRow();
    if (row < 0)
        return;
    // Committed before the row is read, so the copy is built from the newly typed name.
    commitPendingName();
    CalculatorEqn copy = macroAtRow(row);
    copy.setName(copy.name + appText(CopySuffix));
    // Places the copy directly below its source; for the last row, row + 1 equals the count and
    // insertMacro appends.
    insertMacro(copy, row + 1);
    m_macroList->setFocus();
}

void MacroList::removeEqn()
{
    commitPendingName();
    // Collected before clearSelection, after which the list of selected items would be empty.
    const QList<QListWidgetItem *> selected = m_macroList->selectedItems();
    m_macroList->clearSelection();
    // Deleting a QListWidgetItem also takes it out of its list widget.
    qDeleteAll(selected);
    m_macroList->setFocus();
}

// Turns the macro into listing text and swaps the frames. The row's own data stays untouched until
// editAreaOK stores a compiled program.
void MacroList::editEqn()
{
    commitPendingName();
    const int row = currentMacroRow();
    if (row < 0) {
        m_macroList->setFocus();
        return;
    }
    const CalculatorEqn macro = macroAtRow(row);
    m_editorArea->setText(listProgram(macro), true);
    m_degreeMode->setChecked(macro.degreeMode != 0);
    // From here eventFilter handles the editor keys and editAreaOK accepts a result; m_editedRow
    // remembers where that result belongs.
    m_editingMacro = true;
    m_editedRow = row;
    m_macroFrame->hide();
    m_editorFrame->show();
    m_editOkCancel->button(QDialogButtonBox::Ok)->setDefault(true);
    m_editorArea->setEditorFocus();
}

// The common way back from the editor, for OK and Cancel alike. It drops the text and ends the
// editing state, so a result must be stored before this is called.
void MacroList::showList()
{
    m_editorArea->setText(QString(), true);
    m_editingMacro = false;
    m_editorFrame->hide();
    m_macroFrame->show();
    m_okCancel->button(QDialogButtonBox::Ok)->setDefault(true);
    m_macroList->setFocus();
}

void MacroList::editAreaOK()
{
    if (!m_editingMacro)
        return;
    // Read before showList replaces the text of the editor.
    const bool modified = m_editorArea->isModified();
    CProgramData program = newProgramBuffer();
    // When compiling fails the editor stays open with the text, and the row keeps its old program.
    if (!compileMacroInEditor(m_editorArea, m_editorArea->plainText(), program))
        return;
    const int rows = m_macroList->count();
    if (rows > 0) {
        // Keeps the row valid for the list as it stands: with 3 rows, a remembered 5 would become
        // 2.
        const int row = std::clamp(m_editedRow, 0, rows - 1);
        // Program and degree mode come from the editor; the name is carried over from the row.
        const CalculatorEqn edited(program.compactProgram(), m_degreeMode->isChecked() ? 1 : 0,
                                   macroAtRow(row).name);
        m_macroList->item(row)->setData(MacroRole, QVariant::fromValue(edited));
    }
    showList();
    // An edited program is a change of the library even when the dialog is
    // cancelled afterwards: the user saw it compile.
    if (modified)
        appFolders()->macroLibraryModified = true;
}

void MacroList::editAreaCancel()
{
    showList();
}

// Acts on the calculator at once, without waiting for the dialog to be accepted. Without a
// selected row the calculator is left alone.
void MacroList::CopyToCalc()
{
    commitPendingName();
    const int row = currentMacroRow();
    if (row >= 0) {
        const CalculatorEqn macro = macroAtRow(row);
        // The stored program is compact, so it is expanded into a full-size buffer before the
        // calculator gets it.
        CProgramData program = newProgramBuffer();
        program.copyProgramInto(macro);
        m_calculator.setDegreeMode(macro.degreeMode != 0);
        m_calculator.setProgram(program);
    }
    m_macroList->setFocus();
}

void MacroList::accept()
{
    commitPendingName();
    QVector<CalculatorEqn> macros;
    // The cast gives std::min two arguments of the same type.
    const int rows = std::min(m_macroList->count(), int(MaximumMacros));
    macros.reserve(rows);
    for (int row = 0; row < rows; ++row)
        macros.append(macroAtRow(row));
    // Replaces the library's macros as a whole, so removed rows disappear and dragged rows keep
    // their new order.
    m_library.setMacros(macros);
    s_geometry = saveGeometry();
    QDialog::accept();
}

// Returning true stops the event from reaching its widget. Outside editing, and for keys that
// handleEditorDialogKey leaves as None, the event takes its normal way through QDialog.
bool MacroList::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editingMacro && event->type() == QEvent::KeyPress) {
        switch (handleEditorDialogKey(m_editorArea, *static_cast<QKeyEvent *>(event))) {
        case EditorDialogKey::Handled:
            return true;
        case EditorDialogKey::Cancel:
            editAreaCancel();
            return true;
        case EditorDialogKey::Accept:
            // The key is consumed even if the program does not compile and the editor stays open.
            editAreaOK();
            return true;
        case EditorDialogKey::None:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
