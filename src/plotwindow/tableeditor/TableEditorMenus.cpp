/*
 * Builds the editor's menu bar and context menu, carries out their entries and keeps their marks
 * in step with the selection. The bar is built once; the context menu is made anew for each
 * request from the bar's own submenus and actions, so marks and handlers are shared. An entry's
 * action data holds its value, style bit, font index or size, which its handler passes on to the
 * attribute commands. The value entries listen to triggered, which setChecked does not emit, so
 * marking them from code runs no command. The layout and the grid must exist before the bar is
 * built.
 */
#include "plotwindow/tableeditor/TableEditor.h"

#include "plotwindow/pickers/PlotColorPaletteAction.h"
#include "plotwindow/tableeditor/TableScriptCodes.h"
#include "plotwindow/tableeditor/TableEditorViewDelegate.h"
#include "plotwindow/tableeditor/TableStyleRoles.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/PromptService.h"
#include "core/RecentFonts.h"
#include "core/StyleMenus.h"
#include "plot/PlotDialogPrompt.h"

#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The editor's texts in the menu text table.
enum MenuText {
    // The names that begin with First open a run of consecutive texts that is read by counting up,
    // so each run must stay unbroken: the 8 line styles take 397 to 404, and 405 is the next
    // title.
    FileTitle = 8,
    EditTitle = 44,
    CutText = 47,
    CopyText = 49,
    PasteText = 54,
    ClearText = 56,
    SelectAllText = 62,
    TextColorCaption = 254,
    ForegroundColorCaption = 257,
    NewTableText = 371,
    OpenText = 372,
    SetDefaultsText = 373,
    ResetDefaultsText = 374,
    CloseText = 375,
    CopyStyleText = 376,
    CopyTableText = 377,
    AutoResizeText = 378,
    InsertRowText = 379,
    InsertColumnText = 380,
    AddRowsText = 381,
    AddColumnsText = 382,
    DeleteRowsText = 383,
    DeleteColumnsText = 384,
    FormatTitle = 385,
    FirstAlignmentText = 386,   // "Left", "Right", "Center"
    AlignmentTitle = 389,
    HorizontalLineTitle = 390,
    VerticalLineTitle = 391,
    BackgroundTitle = 392,
    FrameStyleTitle = 393,
    FrameColorTitle = 394,
    OptionsText = 395,
    LineColorTitle = 396,
    FirstLineStyleText = 397,   // "None" to "Double", 8 texts
    BackgroundColorTitle = 405,
    FirstPatternText = 406,     // "None" to "100% Fill", 7 texts
    FirstFrameStyleText = 413,  // "None" to "Double", 6 texts
    FontTitle = 419,
    SizeTitle = 420,
    StyleTitle = 421,
    FirstStyleText = 422,       // "Plain" to "Strikeout", 6 texts
    TextColorTitle = 428,
    FirstScriptCodeText = 429   // "Normal", "Superscript", "Subscript", "Alt. Font"
};
constexpr int kNewTableQuestion = 482;   // in the misc text table

// count texts of the menu text table from first on.
QStringList menuTexts(int first, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << appMenuText(first + i);
    return texts;
}

// The checkable entries of a list, value i + 1 at i, as action data.
QVector<QAction *> addValueEntries(QMenu *menu, const QStringList &names)
{
    QVector<QAction *> actions;
    for (int i = 0; i < names.size(); ++i) {
        QAction *a = menu->addAction(names.at(i));
        a->setCheckable(true);
        a->setData(i + 1);
        actions << a;
    }
    return actions;
}

// Unchecks every entry, then checks the one of the value (1-based).
void checkValue(const QVector<QAction *> &actions, int value)
{
    for (QAction *a : actions)
        a->setChecked(false);
    // A value outside the list, such as the -1 for cells that differ, leaves every entry
    // unchecked.
    if (value >= 1 && value <= actions.size())
        actions.at(value - 1)->setChecked(true);
}

// Only check marks: the menus are rebuilt later, never while one of their
// entries is being triggered.
void checkSize(QMenu *menu, int size)
{
    // The test of size keeps -1 from marking an entry whose own data is -1.
    for (QAction *a : menu->actions())
        if (a->isCheckable())
            a->setChecked(size >= 1 && a->data().toInt() == size);
}

void checkFamily(QMenu *menu, const QStringList &families, const QString &family)
{
    // An action without data reads as index 0, so the checkable test keeps separators from
    // counting as the first family.
    for (QAction *a : menu->actions()) {
        const int index = a->data().toInt();
        if (a->isCheckable() && index >= 0 && index < families.size())
            a->setChecked(!family.isEmpty() && families.at(index).compare(family, Qt::CaseInsensitive) == 0);
    }
}

QStringList sortedFamilies()
{
    QStringList families = RecentFonts::instance()->families();
    std::sort(families.begin(), families.end());
    return families;
}

} // namespace

void TableEditor::buildMenuBar()
{
    if (m_menuBar)
        return;
    m_menuBar = new QMenuBar(this);
    // Keeps the bar inside the dialog on platforms such as macOS, where it would otherwise move to
    // the system's menu bar.
    m_menuBar->setNativeMenuBar(false);
    layout()->setMenuBar(m_menuBar);

    // Adds one command entry; an empty key sequence leaves it without a shortcut.
    const auto add = [this](QMenu *menu, int text, const QKeySequence &keys, void (TableEditor::*slot)()) {
        QAction *a = menu->addAction(appMenuText(text));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu *file = m_menuBar->addMenu(appMenuText(FileTitle));
    add(file, NewTableText, QKeySequence(), &TableEditor::fileNew);
    add(file, OpenText, QKeySequence(Qt::CTRL | Qt::Key_O), &TableEditor::fileOpen);
    file->addSeparator();
    add(file, SetDefaultsText, QKeySequence(), &TableEditor::setDefaultsFromGrid);
    add(file, ResetDefaultsText, QKeySequence(), &TableEditor::resetDefaults);
    // Close goes through accept, not reject, so it ends the dialog the way OK does.
    add(file, CloseText, QKeySequence(Qt::CTRL | Qt::Key_W), &TableEditor::accept);

    QMenu *edit = m_menuBar->addMenu(appMenuText(EditTitle));
    add(edit, CutText, QKeySequence(Qt::CTRL | Qt::Key_X), &TableEditor::editCut);
    add(edit, CopyText, QKeySequence(Qt::CTRL | Qt::Key_C), &TableEditor::editCopy);
    add(edit, PasteText, QKeySequence(Qt::CTRL | Qt::Key_V), &TableEditor::editPaste);
    add(edit, ClearText, QKeySequence(), &TableEditor::editClear);
    edit->addSeparator();
    add(edit, CopyStyleText, QKeySequence(), &TableEditor::editCopyStyle);
    edit->addSeparator();
    add(edit, CopyTableText, QKeySequence(), &TableEditor::editCopyTable);
    edit->addSeparator();
    QAction *all = edit->addAction(appMenuText(SelectAllText));
    all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(all, &QAction::triggered, m_grid, &QTableWidget::selectAll);
    edit->addSeparator();
    m_autoResizeAction = edit->addAction(appMenuText(AutoResizeText));
    m_autoResizeAction->setCheckable(true);
    // Set before the connection, so showing the stored state does not run autoResizeToggled and
    // resize the whole grid.
    m_autoResizeAction->setChecked(autoResize());
    connect(m_autoResizeAction, &QAction::toggled, this, &TableEditor::autoResizeToggled);
    edit->addSeparator();
    add(edit, InsertRowText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), &TableEditor::insertRows);
    add(edit, InsertColumnText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TableEditor::insertColumns);
    add(edit, AddRowsText, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), &TableEditor::editAppendRow);
    add(edit, AddColumnsText, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), &TableEditor::editAppendColumn);
    add(edit, DeleteRowsText, QKeySequence(), &TableEditor::deleteRows);
    add(edit, DeleteColumnsText, QKeySequence(), &TableEditor::deleteColumns);

    // buildFormatMenu and buildStyleMenu give their menus the bar as parent, so the bar must exist
    // by now; addMenu itself takes no ownership.
    m_menuBar->addMenu(buildFormatMenu());

    // Filled before the menu, since fontMenuTriggered looks an entry's index up in this list.
    m_fontFamilies = sortedFamilies();
    m_fontMenu = m_menuBar->addMenu(appMenuText(FontTitle));
    fillMenuFromList(m_fontMenu, m_fontFamilies, QString());
    connect(m_fontMenu, &QMenu::triggered, this, &TableEditor::fontMenuTriggered);

    m_sizeMenu = m_menuBar->addMenu(appMenuText(SizeTitle));
    fillFontSizeMenu(m_sizeMenu, -1);
    connect(m_sizeMenu, &QMenu::triggered, this, &TableEditor::sizeMenuTriggered);

    m_styleMenu = buildStyleMenu();
    m_menuBar->addMenu(m_styleMenu);
}

// Borrows the bar's submenus and actions: addMenu with a ready menu and addActions take no
// ownership, so deleting the context menu leaves them intact. The submenus made here from a title
// belong to the context menu and go with it. Without a menu bar the borrowed members are null, so
// the menu comes back empty.
std::unique_ptr<QMenu> TableEditor::buildContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    if (!m_menuBar)
        return menu;
    menu->addMenu(m_fontMenu);
    menu->addMenu(m_sizeMenu);
    menu->addMenu(m_styleMenu);
    QMenu *alignment = menu->addMenu(appMenuText(AlignmentTitle));
    alignment->addActions(QList<QAction *>(m_alignmentActions.begin(), m_alignmentActions.end()));
    // Builds a new submenu around the existing color action and style entries, so a choice made
    // here or in the Format menu shows in both.
    const auto styleSubmenu = [&menu](int title, int colorTitle, PlotColorPaletteAction *color,
                                      const QVector<QAction *> &entries) {
        QMenu *sub = menu->addMenu(appMenuText(title));
        sub->addMenu(appMenuText(colorTitle))->addAction(color);
        sub->addSeparator();
        sub->addActions(QList<QAction *>(entries.begin(), entries.end()));
    };
    styleSubmenu(HorizontalLineTitle, LineColorTitle, m_hLineColor, m_hLineActions);
    styleSubmenu(VerticalLineTitle, LineColorTitle, m_vLineColor, m_vLineActions);
    styleSubmenu(BackgroundTitle, BackgroundColorTitle, m_backgroundColor, m_backgroundActions);
    return menu;
}

void TableEditor::doContextMenu(const QPoint &position)
{
    std::unique_ptr<QMenu> menu = buildContextMenu();
    // exec returns only after the menu has closed, so the local pointer keeps it alive long
    // enough. The position is in grid coordinates; the menu opens 25 pixels to the right of it and
    // 15 below.
    menu->exec(m_grid->mapToGlobal(position) + QPoint(25, 15));
}

QMenu *TableEditor::buildFormatMenu()
{
    auto *format = new QMenu(appMenuText(FormatTitle), m_menuBar);
    m_alignmentActions = addValueEntries(format, menuTexts(FirstAlignmentText, 3));
    // In the order of the entries, so value 1 gets L, 2 gets R and 3 gets M.
    const int alignKeys[] = {Qt::Key_L, Qt::Key_R, Qt::Key_M};
    for (int i = 0; i < 3; ++i) {
        m_alignmentActions.at(i)->setShortcut(QKeySequence(Qt::CTRL | alignKeys[i]));
        connect(m_alignmentActions.at(i), &QAction::triggered, this, [this, i] {
            // Qt flips the mark of a triggered checkable entry by itself, so choosing the checked
            // one again would uncheck it; checkValue puts exactly one mark back.
            checkValue(m_alignmentActions, i + 1);
            setCellAttribute(AlignmentRole, i + 1);
        });
    }
    format->addSeparator();

    // A line or background submenu: its "Color" submenu with the palette
    // action, a separator, then the styles.
    const auto styleSubmenu = [this, format](int title, int colorTitle, const QStringList &names, int styleRole,
                                             int colorRole, QVector<QAction *> &entries,
                                             PlotColorPaletteAction *&color) {
        QMenu *menu = format->addMenu(appMenuText(title));
        QMenu *colorMenu = menu->addMenu(appMenuText(colorTitle));
        color = new PlotColorPaletteAction(m_palette, -1, appMenuText(ForegroundColorCaption), this);
        colorMenu->addAction(color);
        // The handlers outlive this call, so they hold copies of pointers: the action itself and,
        // further down, the address of the member list, which lasts as long as the editor.
        PlotColorPaletteAction *action = color;
        connect(color, &PlotColorPaletteAction::currentValueChanged, this, [this, colorRole, action](int value) {
            setCellAttribute(colorRole, value);
            action->setDefaultValue(value);
        });
        menu->addSeparator();
        entries = addValueEntries(menu, names);
        QVector<QAction *> *list = &entries;
        for (QAction *a : entries)
            connect(a, &QAction::triggered, this, [this, a, list, styleRole] {
                const int value = a->data().toInt();
                if (value < 1)
                    return;
                checkValue(*list, value);
                setCellAttribute(styleRole, value);
            });
    };
    styleSubmenu(HorizontalLineTitle, LineColorTitle, menuTexts(FirstLineStyleText, 8), HorizontalLineStyleRole,
                 HorizontalLineColorRole, m_hLineActions, m_hLineColor);
    styleSubmenu(VerticalLineTitle, LineColorTitle, menuTexts(FirstLineStyleText, 8), VerticalLineStyleRole,
                 VerticalLineColorRole, m_vLineActions, m_vLineColor);
    styleSubmenu(BackgroundTitle, BackgroundColorTitle, menuTexts(FirstPatternText, 7), BackgroundPatternRole,
                 BackgroundColorRole, m_backgroundActions, m_backgroundColor);
    format->addSeparator();

    QMenu *frameStyles = format->addMenu(appMenuText(FrameStyleTitle));
    m_frameStyleActions = addValueEntries(frameStyles, menuTexts(FirstFrameStyleText, 6));
    for (QAction *a : m_frameStyleActions)
        connect(a, &QAction::triggered, this, [this, a] {
            // The frame belongs to the whole table, so no cell role is written. setFrameStyle
            // comes first because checkValue reads the member it sets.
            setFrameStyle(a->data().toInt());
            checkValue(m_frameStyleActions, m_frameStyle);
        });
    QMenu *frameColors = format->addMenu(appMenuText(FrameColorTitle));
    m_frameColorAction = new PlotColorPaletteAction(m_palette, -1, appMenuText(ForegroundColorCaption), this);
    frameColors->addAction(m_frameColorAction);
    connect(m_frameColorAction, &PlotColorPaletteAction::currentValueChanged, this, [this](int value) {
        setFrameColor(value);
        m_frameColorAction->setDefaultValue(value);
    });
    format->addSeparator();
    QAction *options = format->addAction(appMenuText(OptionsText));
    options->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(options, &QAction::triggered, this, &TableEditor::formatOptions);
    return format;
}

QMenu *TableEditor::buildStyleMenu()
{
    auto *style = new QMenu(appMenuText(StyleTitle), m_menuBar);
    const QStringList names = menuTexts(FirstStyleText, 6);
    // keys[i] is read for each of the 6 names, so the two lists must stay the same length and in
    // the same order.
    const QKeySequence keys[] = {QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_B),
                                 QKeySequence(Qt::CTRL | Qt::Key_I), QKeySequence(), QKeySequence(),
                                 QKeySequence()};
    m_styleActions.clear();
    for (int i = 0; i < names.size(); ++i) {
        QAction *a = style->addAction(names.at(i));
        a->setCheckable(true);
        a->setShortcut(keys[i]);
        // Plain is entry 0 and has no bit; entry i stands for 1 shifted left by i - 1, so entry 3
        // gives 4 and entry 5 gives 16.
        const int bit = i == 0 ? 0 : 1 << (i - 1);
        a->setData(bit);
        connect(a, &QAction::triggered, this, [this, bit] { styleEntryTriggered(bit); });
        m_styleActions << a;
    }
    style->addSeparator();
    QMenu *colors = style->addMenu(appMenuText(TextColorTitle));
    m_textColor = new PlotColorPaletteAction(m_palette, -1, appMenuText(TextColorCaption), this);
    colors->addAction(m_textColor);
    connect(m_textColor, &PlotColorPaletteAction::currentValueChanged, this, [this](int value) {
        setCellAttribute(TextColorRole, value);
        m_textColor->setDefaultValue(value);
    });
    style->addSeparator();
    // In the order of the four texts from FirstScriptCodeText on, since one index picks both the
    // text and the code.
    const struct
    {
        int key;
        ScriptCode code;
    } codes[] = {{Qt::Key_N, ScriptCode::Normal},
                 {Qt::Key_U, ScriptCode::Superscript},
                 {Qt::Key_D, ScriptCode::Subscript},
                 {Qt::Key_F, ScriptCode::AlternateFont}};
    for (int i = 0; i < 4; ++i) {
        QAction *a = style->addAction(appMenuText(FirstScriptCodeText + i));
        a->setShortcut(QKeySequence(Qt::CTRL | codes[i].key));
        const ScriptCode code = codes[i].code;
        // The delegate is asked for its open editor at each trigger, not once while the menu is
        // built, so the call gets the editor of that moment.
        connect(a, &QAction::triggered, this,
                [this, code] { insertScriptCode(*m_grid, m_delegate->openEditor(), code); });
    }
    return style;
}

// Plain clears all bits, another entry flips its own. The marks are then set from the resulting
// bits, over whatever Qt flipped: with bits 3, Bold leaves 2, so only Italic stays checked.
void TableEditor::styleEntryTriggered(int bit)
{
    if (bit == 0)
        stylePlain();
    else
        toggleStyleBit(bit);
    for (QAction *a : m_styleActions) {
        const int b = a->data().toInt();
        a->setChecked(b == 0 ? m_styleBits == 0 : (m_styleBits & b) != 0);
    }
}

void TableEditor::fontMenuTriggered(QAction *action)
{
    const int index = action->data().toInt();
    QString family;
    if (index >= 0 && index < m_fontFamilies.size()) {
        family = m_fontFamilies.at(index);
    } else {
        // "More Fonts...": any family, offered first the one checked now.
        PlotDialogRequest request;
        request.kind = PlotDialogKind::FontSelection;
        PlotDialogAnswer answer;
        answer.fontFamily = checkedFamily();
        if (!PlotDialogPrompt::run(request, answer) || answer.fontFamily.isEmpty())
            return;
        family = answer.fontFamily;
        // The family is added before the list is read again, so that the new entry can appear in
        // it.
        RecentFonts::instance()->addFamily(family);
        m_fontFamilies = sortedFamilies();
        // Clearing the menu deletes its own entries, among them the one whose signal is being
        // handled, so the rebuild waits in the event queue until this handler has returned. The
        // family goes along because the new entries replace those marked below.
        QMetaObject::invokeMethod(
            this,
            [this, family] {
                m_fontMenu->clear();
                fillMenuFromList(m_fontMenu, m_fontFamilies, family);
            },
            Qt::QueuedConnection);
    }
    checkFamily(m_fontMenu, m_fontFamilies, family);
    if (!family.isEmpty())
        setCellAttribute(FontFamilyRole, family);
}

// Reads the marks in the menu, so the result is also empty when the selected cells differ in
// family, as updateMenuChecks then clears them all.
QString TableEditor::checkedFamily() const
{
    for (QAction *a : m_fontMenu->actions()) {
        const int index = a->data().toInt();
        if (a->isCheckable() && a->isChecked() && index >= 0 && index < m_fontFamilies.size())
            return m_fontFamilies.at(index);
    }
    return QString();
}

void TableEditor::sizeMenuTriggered(QAction *action)
{
    int size = action->data().toInt();
    if (size == -1) {
        // "More...": the dialog leaves its answer in the application's
        // custom font size.
        PlotDialogRequest request;
        request.kind = PlotDialogKind::CustomFontSize;
        PlotDialogAnswer answer;
        if (!PlotDialogPrompt::run(request, answer)) {
            checkSize(m_sizeMenu, -1);
            return;
        }
        size = appSettings().customFontSize;
        // The custom entry offers the new size from now on.
        QMetaObject::invokeMethod(
            this,
            [this, size] {
                // Deferred like the rebuild of the font menu, and for the same reason; size is
                // captured by value because the local is gone by then.
                m_sizeMenu->clear();
                fillFontSizeMenu(m_sizeMenu, size);
            },
            Qt::QueuedConnection);
    }
    checkSize(m_sizeMenu, size);
    if (size >= 1)
        setCellAttribute(FontSizeRole, size);
}

void TableEditor::fileNew()
{
    if (promptService()->askYesNo(appText(kNewTableQuestion), this))
        newDefaultGrid();
}

void TableEditor::updateMenuChecks()
{
    const ZPTableMatchingStyle m = matchingStyle();
    const QTableWidgetItem *current = m_grid->currentItem();
    // Set before the menu bar test, because toggleStyleBit starts from these bits even when there
    // are no menus. They come from the current cell alone, not from what the selection shares;
    // without a current cell they are 0.
    m_styleBits = current ? itemStyle(current->row(), current->column()).styleBits : 0;
    if (!m_menuBar)
        return;
    // The frame marks come from the editor's members, as there is one frame for the whole table.
    checkValue(m_frameStyleActions, m_frameStyle);
    m_frameColorAction->setDefaultValue(m_frameColor);
    // Turns a value that the selected cells do not share into -1, which marks nothing in the
    // lists: alignments 1 and 3 in one selection leave all three entries unchecked.
    const auto shared = [](bool same, int value) { return same ? value : -1; };
    checkValue(m_alignmentActions, shared(m.alignment, m.style.alignment));
    checkValue(m_hLineActions, shared(m.horizontalLineStyle, m.style.horizontalLineStyle));
    m_hLineColor->setDefaultValue(shared(m.horizontalLineColor, m.style.horizontalLineColor));
    checkValue(m_vLineActions, shared(m.verticalLineStyle, m.style.verticalLineStyle));
    m_vLineColor->setDefaultValue(shared(m.verticalLineColor, m.style.verticalLineColor));
    checkValue(m_backgroundActions, shared(m.backgroundPattern, m.style.backgroundPattern));
    m_backgroundColor->setDefaultValue(shared(m.backgroundColor, m.style.backgroundColor));
    m_textColor->setDefaultValue(shared(m.textColor, m.style.textColor));
    checkSize(m_sizeMenu, shared(m.fontSize, m.style.fontSize));
    // A family has no -1, so the empty string says that none is shared.
    checkFamily(m_fontMenu, m_fontFamilies, m.fontFamily ? m.style.fontFamily : QString());
    // Follows the current cell's bits: 5 checks Bold and Underline, 0 checks Plain.
    for (QAction *a : m_styleActions) {
        const int b = a->data().toInt();
        a->setChecked(b == 0 ? m_styleBits == 0 : (m_styleBits & b) != 0);
    }
}
