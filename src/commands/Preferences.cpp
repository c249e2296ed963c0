#include "commands/Preferences.h"

#include "app/ZPApplication.h"
#include "core/DocumentDialogs.h"
#include "core/AppServices.h"
#include "core/CVSpinBox.h"
#include "core/ColorWell.h"
#include "core/DialogGeometry.h"
#include "core/FormatNameLists.h"
#include "core/RecentFontComboBox.h"
#include "core/RecentFonts.h"
#include "core/TextCodecList.h"
#include "commands/MenuCmdKeys.h"
#include "commands/PreferencesForm.h"
#include "commands/ShortcutMenuTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int NoKey = MenuCmdKeys::NoKey;
constexpr int MissingFolderMessage = 149;
constexpr int DecimalsText = 150;
constexpr int DigitsText = 151;
constexpr int ChooseFolderTitle = 157;

// The style buttons, each toggling one field of the column format, with
// their off and on pictures; then the pictures of the alignment buttons.
struct StyleToggle
{
    QToolButton *PreferencesForm::*button;
    bool ColumnDisplayFormat::*field;
    int offIcon;
    int onIcon;
};
const StyleToggle StyleToggles[] = {
    {&PreferencesForm::BoldStyleButton, &ColumnDisplayFormat::bold, 49, 50},
    {&PreferencesForm::ItalicStyleButton, &ColumnDisplayFormat::italic, 51, 52},
    {&PreferencesForm::UnderlineStyleButton, &ColumnDisplayFormat::underline, 53, 54},
};
constexpr int AlignOff[3] = {55, 56, 57};
constexpr int AlignOn[3] = {58, 59, 60};

void showStyle(PreferencesForm &form, const StyleToggle &toggle, bool on)
{
    (form.*toggle.button)->setIcon(appIcon(on ? toggle.onIcon : toggle.offIcon));
}

// The group undo and redo and the text editors' own, which share their keys:
// the Edit menu shows one of each pair at a time.
constexpr int GroupUndo = 28, GroupRedo = 29, EditorUndo = 30, EditorRedo = 31;

QVector<QString> menuTexts(int first, int last)
{
    QVector<QString> texts;
    for (int i = first; i <= last; ++i)
        texts << appMenuText(i);
    return texts;
}

QString nativeKeyText(int keyIndex)
{
    const ZPApplication *app = ZPApplication::instance();
    if (keyIndex == NoKey || !app)
        return QString();
    return app->keySequence(keyIndex).toString(QKeySequence::NativeText);
}

int currentKeyIndex(int action)
{
    const ZPApplication *app = ZPApplication::instance();
    return app ? app->shortcutKeyIndex(action) : NoKey;
}

int keyIndexOf(const QKeySequence &sequence)
{
    const ZPApplication *app = ZPApplication::instance();
    return app && !sequence.isEmpty() ? app->keyIndexOfSequence(sequence) : NoKey;
}

bool hasAction(const QTreeWidgetItem *item)
{
    return item && item->data(1, Preferences::ActionRole).isValid();
}

void setCheck(QCheckBox *box, bool on)
{
    box->setChecked(on);
}

// A font box lists only the recent families. The families the settings use
// join that list, so that each box shows its family (a new user's title
// font is not among the recent ones).
void listFamily(const QString &family)
{
    RecentFonts *recent = RecentFonts::instance();
    if (!family.isEmpty() && indexOfString(family, recent->families()) < 0)
        recent->addFamily(family);
}

// A font box shows nothing for a family missing from the recent list; the
// stored family then stays.
void readFamily(const RecentFontComboBox *box, QString &family)
{
    const QString shown = box->currentFontFamily();
    if (!shown.isEmpty())
        family = shown;
}

} // namespace

Preferences::Preferences(PrefValues *target, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<PreferencesForm>()), target(target), values(*target)
{
    ui->setupUi(this);
    for (const QString &text : digitChoiceList())
        ui->NumberDigitsCombo->addItem(text);
    showValues();

    buildShortcutTree();
    ui->menuList->installEventFilter(this);
    ui->keyEdit->setEnabled(false);
    ui->keyEdit->hide();

    // A style button shows its new state while pressed and the stored one
    // when released; a click toggles the field.
    for (const StyleToggle &t : StyleToggles) {
        QToolButton *button = (*ui).*t.button;
        connect(button, &QToolButton::pressed, this,
                [this, &t] { showStyle(*ui, t, !(values.columnFormat.*t.field)); });
        connect(button, &QToolButton::released, this,
                [this, &t] { showStyle(*ui, t, values.columnFormat.*t.field); });
        connect(button, &QToolButton::clicked, this, [this, &t] {
            bool &on = values.columnFormat.*t.field;
            on = !on;
            showStyle(*ui, t, on);
        });
    }
    // An alignment button shows itself alone chosen while pressed; a click
    // chooses it.
    QToolButton *const alignButtons[3] = {ui->AlignLeftButton, ui->AlignCenterButton, ui->AlignRightButton};
    for (int i = 0; i < 3; ++i) {
        connect(alignButtons[i], &QToolButton::pressed, this, [this, i] { pressAlignment(i); });
        connect(alignButtons[i], &QToolButton::released, this, &Preferences::showAlignmentFromValues);
        connect(alignButtons[i], &QToolButton::clicked, this, [this, i] { chooseAlignment(i); });
    }
    connect(ui->NumberTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Preferences::NumberTypeChanged);
    connect(ui->NumberFormatCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Preferences::NumberFormatChanged);
    connect(ui->NumberDigitsCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Preferences::NumberDigitsChanged);
    connect(ui->keyEdit, &QKeySequenceEdit::editingFinished, this, &Preferences::doKeyEditFinished);
    connect(ui->menuList, &QTreeWidget::currentItemChanged, this, &Preferences::doMenuListCurrentItemChanged);
    connect(ui->menuList, &QTreeWidget::itemDoubleClicked, this, &Preferences::doMenuListItemDblClicked);
    connect(ui->getFolderButton, &QPushButton::clicked, this, &Preferences::GetDefaultDirectoryClicked);
    connect(ui->Defaults, &QPushButton::clicked, this, &Preferences::DefaultValuesClicked);
    connect(ui->okButtonBox, &QDialogButtonBox::accepted, this, &Preferences::accept);
    connect(ui->okButtonBox, &QDialogButtonBox::rejected, this, &Preferences::reject);

    DialogGeometry::restore(this);
    ui->PrefTabList->setCurrentIndex(GeneralPage);
}

Preferences::~Preferences() = default;

QTreeWidgetItem *Preferences::itemForAction(int action) const
{
    for (QTreeWidgetItem *item : shortcutItems) {
        if (item->data(1, ActionRole).toInt() == action)
            return item;
    }
    return nullptr;
}

// Showing the record ---------------------------------------------------------------

void Preferences::showValues()
{
    PreferencesForm &f = *ui;
    for (const QString *family : {&values.editorFontFamily, &values.columnTitleFontFamily, &values.columnFormat.family})
        listFamily(*family);
    f.defaultDateCombo->setCurrentIndex(values.dateOrder);
    f.decimalSepCombo->setCurrentIndex(values.decimalSeparator);
    setCheck(f.ShowDWToolBar, values.showDataWindowToolbar);
    setCheck(f.ShowDWColumnNumbers, values.showColumnNumbers);
    setCheck(f.ShowPlotRulers, values.showPlotRulers);
    setCheck(f.ShowPlotGrid, values.showPlotGrid);
    setCheck(f.ShowPlotPaperBoundary, values.showPlotPaperBoundary);
    setCheck(f.LimitPlotSizeToPaperBoundary, values.limitPlotSizeToPaperBoundary);
    setCheck(f.AutoHideOldPlots, values.autoHideOldPlots);
    setCheck(f.AutoDisposePlots, values.autoDisposePlots);
    setCheck(f.Promote2DigitDates, values.promoteTwoDigitDates);
    setCheck(f.LocaleAwareSorting, values.localeAwareSorting);
    setCheck(f.DefaultOpenFileType, values.defaultOpenFileTypeAll);
    f.editorFontNameCombo->setCurrentFontFamily(values.editorFontFamily);
    f.editorFontSizeCombo->setShownValue(values.editorFontSize, true);
    setCheck(f.ShowRowNumbers, values.showRowNumbers);

    f.defaultFolderEdit->setText(values.defaultFolder);
    fillEncodingCombos();
    QComboBox *const saveBoxes[6] = {f.DataSaveCombo,   f.PlotSaveCombo,   f.LayoutSaveCombo,
                                     f.MacrosSaveCombo, f.ScriptSaveCombo, f.StyleSaveCombo};
    const qint16 choices[6] = {values.dataSaveChoice,   values.plotSaveChoice,   values.layoutSaveChoice,
                               values.macrosSaveChoice, values.scriptSaveChoice, values.styleSaveChoice};
    for (int i = 0; i < 6; ++i)
        saveBoxes[i]->setCurrentIndex(choices[i]);

    const ColumnDisplayFormat &c = values.columnFormat;
    f.ColumnTitleFontCombo->setCurrentFontFamily(values.columnTitleFontFamily);
    f.DataFontCombo->setCurrentFontFamily(c.family);
    f.SizeCombo->setShownValue(c.pointSize, true);
    for (const StyleToggle &t : StyleToggles)
        showStyle(f, t, c.*t.field);
    showAlignmentFromValues();
    f.TextColorWell->setColorAndShow(c.textColor, true);
    f.BackgroundColorWell->setColorAndShow(c.backgroundColor, true);
    f.ColumnWidthCombo->setShownValue(c.width, true);
    f.RowHeightCombo->setShownValue(values.rowHeight, true);
    {
        const QSignalBlocker quiet(f.NumberTypeCombo);
        f.NumberTypeCombo->setCurrentIndex(c.typeIndex);
    }
    {
        QScopedValueRollback<bool> updating(numberTypeUpdating, true);
        runTypeLogic();
    }
    setCheck(f.ShowThousandsCheckBox, c.showThousands);
    setCheck(f.ShowTrailingZerosCheckBox, c.showTrailingZeros);
}

void Preferences::fillEncodingCombos()
{
    const ZPApplication *app = ZPApplication::instance();
    const QStringList names = app && app->textCodecs ? app->textCodecs->displayNames() : QStringList();
    // Refilled whole, so that showing the record again never lists a name twice.
    QComboBox *const boxes[2] = {ui->InputTextEncodingCombo, ui->OutputTextEncodingCombo};
    const int indices[2] = {values.inputEncodingIndex, values.outputEncodingIndex};
    for (int i = 0; i < 2; ++i) {
        QComboBox *box = boxes[i];
        const int index = indices[i];
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(names);
        box->setCurrentIndex(index >= 0 && index < names.size() ? index : -1);
    }
}

void Preferences::runTypeLogic()
{
    const ColumnDisplayFormat &c = values.columnFormat;
    QComboBox *format = ui->NumberFormatCombo;
    QComboBox *digits = ui->NumberDigitsCombo;
    switch (c.typeIndex) {
    case ColumnDisplayFormat::FloatIndex:
    case ColumnDisplayFormat::DoubleIndex:
        fillFormatList(notationNames(), c.formatIndex);
        setDigitsLabelFor(c.formatIndex);
        digits->setEnabled(true);
        digits->setCurrentIndex(c.digits);
        break;
    case ColumnDisplayFormat::DateIndex:
        fillFormatList(menuTexts(227, 240), c.dateIndex);
        ui->NumberDigitsLabel->setText(appText(DigitsText));
        digits->setEnabled(false);
        digits->setCurrentIndex(-1);
        break;
    case ColumnDisplayFormat::TimeIndex:
        fillFormatList(menuTexts(241, 244), c.timeIndex);
        ui->NumberDigitsLabel->setText(appText(DigitsText));
        digits->setEnabled(true);
        digits->setCurrentIndex(c.digits);
        break;
    case ColumnDisplayFormat::IntegerIndex:
    case ColumnDisplayFormat::TextIndex:
        format->clear();
        format->setEnabled(false);
        ui->NumberDigitsLabel->setText(appText(DigitsText));
        digits->setEnabled(false);
        digits->setCurrentIndex(-1);
        break;
    default:
        break;
    }
}

void Preferences::fillFormatList(const QVector<QString> &texts, int current)
{
    QComboBox *format = ui->NumberFormatCombo;
    format->clear();
    format->setEnabled(true);
    for (const QString &text : texts)
        format->addItem(text);
    format->setCurrentIndex(current >= 0 && current < texts.size() ? current : -1);
}

void Preferences::setDigitsLabelFor(int formatIndex)
{
    // Fixed and Scientific count decimals, the others significant digits.
    ui->NumberDigitsLabel->setText(appText(formatIndex == 1 || formatIndex == 2 ? DecimalsText : DigitsText));
}

// Number type, format and digits ------------------------------------------------------

void Preferences::NumberTypeChanged(int index)
{
    if (index < 0 || index >= ColumnDisplayFormat::TypeIndexCount)
        return;
    QScopedValueRollback<bool> updating(numberTypeUpdating, true);
    values.columnFormat.typeIndex = index;
    runTypeLogic();
}

void Preferences::NumberFormatChanged(int index)
{
    if (numberTypeUpdating || index == -1)
        return;
    ColumnDisplayFormat &c = values.columnFormat;
    switch (c.typeIndex) {
    case ColumnDisplayFormat::FloatIndex:
    case ColumnDisplayFormat::DoubleIndex:
        c.formatIndex = index;
        setDigitsLabelFor(index);
        break;
    case ColumnDisplayFormat::DateIndex:
        c.dateIndex = index;
        break;
    case ColumnDisplayFormat::TimeIndex:
        c.timeIndex = index;
        break;
    default:
        break;
    }
}

void Preferences::NumberDigitsChanged(int index)
{
    if (numberTypeUpdating || index == -1)
        return;
    values.columnFormat.digits = index;
}

// Style and alignment buttons -----------------------------------------------------------

void Preferences::showAlignment(const bool on[3])
{
    QToolButton *const buttons[3] = {ui->AlignLeftButton, ui->AlignCenterButton, ui->AlignRightButton};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setIcon(appIcon(on[i] ? AlignOn[i] : AlignOff[i]));
}

void Preferences::showAlignmentFromValues()
{
    const ColumnDisplayFormat &c = values.columnFormat;
    const bool on[3] = {c.alignLeft, c.alignCenter, c.alignRight};
    showAlignment(on);
}

void Preferences::pressAlignment(int which)
{
    const bool on[3] = {which == 0, which == 1, which == 2};
    showAlignment(on);
}

void Preferences::chooseAlignment(int which)
{
    ColumnDisplayFormat &c = values.columnFormat;
    bool *const fields[3] = {&c.alignLeft, &c.alignCenter, &c.alignRight};
    if (*fields[which])
        return;
    for (int i = 0; i < 3; ++i)
        *fields[i] = i == which;
    showAlignmentFromValues();
}

// Folder and defaults ------------------------------------------------------------------------

QString Preferences::folderText() const
{
    return QDir::fromNativeSeparators(ui->defaultFolderEdit->text());
}

void Preferences::GetDefaultDirectoryClicked()
{
    const QString typed = folderText();
    const QString start = !typed.isEmpty() && QFileInfo::exists(typed) ? typed : values.documentsFolder;
    const QString chosen = chooseFolder(appText(ChooseFolderTitle), start, this);
    if (!chosen.isEmpty())
        ui->defaultFolderEdit->setText(QDir::toNativeSeparators(chosen));
}

void Preferences::DefaultValuesClicked()
{
    const int page = ui->PrefTabList->currentIndex();
    if (page == ShortcutsPage) {
        resetShortcuts();
    } else if (page >= GeneralPage && page <= ColumnPage) {
        // The other pages' edits live in their controls until now; they go
        // into the record first so that showing it again keeps them.
        readControls();
        values.setPageDefaults(page);
        showValues();
    }
    if (QPushButton *ok = ui->okButtonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

// The shortcut tree ----------------------------------------------------------------------------

void Preferences::buildShortcutTree()
{
    QTreeWidget *tree = ui->menuList;
    QTreeWidgetItem *parent = nullptr;
    QVector<QTreeWidgetItem *> open;
    int count = 0;
    const ShortcutMenuRow *rows = shortcutMenuTable(count);
    for (int r = 0; r < count; ++r) {
        const ShortcutMenuRow &row = rows[r];
        switch (row.kind) {
        case ShortcutMenuRow::Menu:
            open.clear();
            parent = new QTreeWidgetItem(tree, {appMenuText(row.first)});
            break;
        case ShortcutMenuRow::Submenu:
            open.append(parent);
            parent = new QTreeWidgetItem(parent, {appMenuText(row.first)});
            break;
        case ShortcutMenuRow::EndSubmenu:
            if (!open.isEmpty())
                parent = open.takeLast();
            break;
        case ShortcutMenuRow::Actions:
            for (int action = row.first; action <= row.last; ++action) {
                QString text;
                if (row.label >= 0)
                    text = appMenuText(row.label);
                else if (const QAction *a = appAction(action))
                    text = a->text();
                auto *item = new QTreeWidgetItem(parent, {text});
                item->setData(1, ActionRole, action);
                setItemKey(item, currentKeyIndex(action));
                shortcutItems.append(item);
            }
            break;
        }
    }
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->expandAll();
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
}

void Preferences::setItemKey(QTreeWidgetItem *item, int keyIndex)
{
    const QString text = nativeKeyText(keyIndex);
    // A key the pool does not hold is no key.
    const int index = text.isEmpty() ? NoKey : keyIndex;
    item->setData(1, KeyIndexRole, index);
    item->setText(1, text);
}

void Preferences::clearKeyEdit()
{
    QScopedValueRollback<bool> programmatic(keyEditProgrammatic, true);
    ui->keyEdit->clear();
}

void Preferences::endKeyEdit()
{
    if (!keyEditActive || keyEditProgrammatic)
        return;
    keyEditActive = false;
    clearKeyEdit();
    ui->keyEdit->setEnabled(false);
    ui->keyEdit->hide();
}

void Preferences::doMenuListItemDblClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    if (keyEditProgrammatic || !hasAction(item))
        return;
    clearKeyEdit();
    ui->keyEdit->show();
    ui->keyEdit->setEnabled(true);
    ui->keyEdit->setFocus();
    keyEditActive = true;
}

void Preferences::doKeyEditFinished()
{
    if (keyEditProgrammatic)
        return;
    QTreeWidgetItem *current = ui->menuList->currentItem();
    if (current && keyEditActive && hasAction(current)) {
        const int index = keyIndexOf(ui->keyEdit->keySequence());
        if (index != NoKey) {
            // A pool key belongs to one command: whoever held it loses it.
            for (QTreeWidgetItem *item : qAsConst(shortcutItems)) {
                if (item->data(1, KeyIndexRole).toInt() == index) {
                    setItemKey(item, NoKey);
                    break;
                }
            }
        }
        setItemKey(current, index);
        shortcutsModified = true;
        ui->menuList->setFocus();
    }
    endKeyEdit();
}

void Preferences::doMenuListCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    Q_UNUSED(current);
    Q_UNUSED(previous);
    endKeyEdit();
}

bool Preferences::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->menuList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            QTreeWidgetItem *current = ui->menuList->currentItem();
            if (!keyEditProgrammatic && hasAction(current)) {
                setItemKey(current, NoKey);
                shortcutsModified = true;
                endKeyEdit();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Preferences::resetShortcuts()
{
    MenuCmdKeys defaults;
    defaults.resetToDefaults();
    shortcutsModified = true;
    endKeyEdit();
    for (QTreeWidgetItem *item : qAsConst(shortcutItems))
        setItemKey(item, defaults.indexForAction(item->data(1, ActionRole).toInt()));
}

// Accepting ----------------------------------------------------------------------------------

void Preferences::readControls()
{
    const PreferencesForm &f = *ui;
    values.dateOrder = qint16(f.defaultDateCombo->currentIndex());
    values.decimalSeparator = qint16(f.decimalSepCombo->currentIndex());
    values.showDataWindowToolbar = f.ShowDWToolBar->isChecked();
    values.showColumnNumbers = f.ShowDWColumnNumbers->isChecked();
    values.showPlotRulers = f.ShowPlotRulers->isChecked();
    values.showPlotGrid = f.ShowPlotGrid->isChecked();
    values.showPlotPaperBoundary = f.ShowPlotPaperBoundary->isChecked();
    values.limitPlotSizeToPaperBoundary = f.LimitPlotSizeToPaperBoundary->isChecked();
    values.autoHideOldPlots = f.AutoHideOldPlots->isChecked();
    values.autoDisposePlots = f.AutoDisposePlots->isChecked();
    values.promoteTwoDigitDates = f.Promote2DigitDates->isChecked();
    values.localeAwareSorting = f.LocaleAwareSorting->isChecked();
    values.defaultOpenFileTypeAll = f.DefaultOpenFileType->isChecked();
    readFamily(f.editorFontNameCombo, values.editorFontFamily);
    values.editorFontSize = f.editorFontSizeCombo->value();
    values.showRowNumbers = f.ShowRowNumbers->isChecked();

    values.defaultFolder = folderText();
    const ZPApplication *app = ZPApplication::instance();
    const TextCodecList *codecs = app ? app->textCodecs : nullptr;
    const int input = f.InputTextEncodingCombo->currentIndex();
    const int output = f.OutputTextEncodingCombo->currentIndex();
    values.inputEncodingIndex = input >= 0 ? input : (codecs ? codecs->systemIndex() : 0);
    values.outputEncodingIndex = output >= 0 ? output : (codecs ? codecs->defaultIndex() : 0);
    values.dataSaveChoice = qint16(f.DataSaveCombo->currentIndex());
    values.plotSaveChoice = qint16(f.PlotSaveCombo->currentIndex());
    values.layoutSaveChoice = qint16(f.LayoutSaveCombo->currentIndex());
    values.macrosSaveChoice = qint16(f.MacrosSaveCombo->currentIndex());
    values.scriptSaveChoice = qint16(f.ScriptSaveCombo->currentIndex());
    values.styleSaveChoice = qint16(f.StyleSaveCombo->currentIndex());

    ColumnDisplayFormat &c = values.columnFormat;
    readFamily(f.ColumnTitleFontCombo, values.columnTitleFontFamily);
    readFamily(f.DataFontCombo, c.family);
    c.pointSize = f.SizeCombo->value();
    c.textColor = f.TextColorWell->colorValue();
    c.backgroundColor = f.BackgroundColorWell->colorValue();
    c.width = f.ColumnWidthCombo->value();
    values.rowHeight = f.RowHeightCombo->value();
    c.showThousands = f.ShowThousandsCheckBox->isChecked();
    c.showTrailingZeros = f.ShowTrailingZerosCheckBox->isChecked();
    // A list without a current entry reads as -1: such values are brought
    // into range before anything is applied.
    values.clampToDialogRanges();
}

void Preferences::accept()
{
    // A key typed but not yet taken (the editor waits a moment for a
    // second chord) counts as given.
    if (keyEditActive && !ui->keyEdit->keySequence().isEmpty())
        doKeyEditFinished();

    const QString folder = folderText();
    const bool missingFolder = !folder.isEmpty() && !QFileInfo::exists(folder);
    if (missingFolder)
        showErrorMessage(MissingFolderMessage, this);
    readControls();
    if (missingFolder) {
        // The dialog stays, on the page of the folder, with every edit kept.
        ui->PrefTabList->setCurrentIndex(FilePage);
        ui->defaultFolderEdit->setFocus();
        ui->defaultFolderEdit->selectAll();
        return;
    }

    *target = values;

    if (shortcutsModified) {
        endKeyEdit();
        MenuCmdKeys keys;
        for (const QTreeWidgetItem *item : qAsConst(shortcutItems)) {
            const QVariant action = item->data(1, ActionRole);
            const QVariant index = item->data(1, KeyIndexRole);
            if (action.isValid() && index.isValid() && index.toInt() != NoKey)
                keys.setAssignment(action.toInt(), index.toInt());
        }
        // The text editors' Undo and Redo are not listed: they take the keys
        // of the Undo and Redo they stand in for, so that editing any other
        // shortcut does not leave the editors without theirs.
        const int undo = keys.indexForAction(GroupUndo);
        const int redo = keys.indexForAction(GroupRedo);
        if (undo != NoKey)
            keys.setAssignment(EditorUndo, undo);
        if (redo != NoKey)
            keys.setAssignment(EditorRedo, redo);
        if (ZPApplication *app = ZPApplication::instance())
            app->setShortcutAssignments(keys.assignments());
    }

    DialogGeometry::save(this);
    QDialog::accept();
}
