#include "plotwindow/tableeditor/TableEditor.h"

#include "plotwindow/pickers/PlotColorPaletteAction.h"
#include "plotwindow/tableeditor/TableScriptCodes.h"
#include "plotwindow/tableeditor/TableEditorViewDelegate.h"
#include "plotwindow/tableeditor/TableStyleRoles.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/CustomFontSize.h"
#include "core/FontSelection.h"
#include "core/PromptService.h"
#include "core/RecentFonts.h"
#include "core/StyleMenus.h"

#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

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
    if (value >= 1 && value <= actions.size())
        actions.at(value - 1)->setChecked(true);
}

QStringList lineStyleNames()
{
    return {TableEditor::tr("None"),      TableEditor::tr("Hairline"),  TableEditor::tr("1pt Solid"),
            TableEditor::tr("2pt Solid"), TableEditor::tr("2pt Gray"),  TableEditor::tr("3pt Solid"),
            TableEditor::tr("3pt Gray"),  TableEditor::tr("Double")};
}

// Only check marks: the menus are rebuilt later, never while one of their
// entries is being triggered.
void checkSize(QMenu *menu, int size)
{
    for (QAction *a : menu->actions())
        if (a->isCheckable())
            a->setChecked(size >= 1 && a->data().toInt() == size);
}

void checkFamily(QMenu *menu, const QStringList &families, const QString &family)
{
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
    m_menuBar->setNativeMenuBar(false);
    layout()->setMenuBar(m_menuBar);

    QMenu *file = m_menuBar->addMenu(tr("File"));
    connect(file->addAction(tr("New Table...")), &QAction::triggered, this, &TableEditor::fileNew);
    QAction *open = file->addAction(tr("Open..."));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, &TableEditor::fileOpen);
    file->addSeparator();
    connect(file->addAction(tr("Set Defaults")), &QAction::triggered, this, &TableEditor::setDefaultsFromGrid);
    connect(file->addAction(tr("Reset Defaults")), &QAction::triggered, this, &TableEditor::resetDefaults);
    QAction *close = file->addAction(tr("Close"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, this, &TableEditor::accept);

    QMenu *edit = m_menuBar->addMenu(tr("Edit"));
    const auto add = [this](QMenu *menu, const QString &text, const QKeySequence &keys, void (TableEditor::*slot)()) {
        QAction *a = menu->addAction(text);
        if (!keys.isEmpty())
            a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(edit, tr("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), &TableEditor::editCut);
    add(edit, tr("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), &TableEditor::editCopy);
    add(edit, tr("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), &TableEditor::editPaste);
    add(edit, tr("Clear"), QKeySequence(), &TableEditor::editClear);
    edit->addSeparator();
    add(edit, tr("Copy Style"), QKeySequence(), &TableEditor::editCopyStyle);
    edit->addSeparator();
    add(edit, tr("Copy Table"), QKeySequence(), &TableEditor::editCopyTable);
    edit->addSeparator();
    QAction *all = edit->addAction(tr("Select All"));
    all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(all, &QAction::triggered, m_grid, &QTableWidget::selectAll);
    edit->addSeparator();
    m_autoResizeAction = edit->addAction(tr("Auto Resize"));
    m_autoResizeAction->setCheckable(true);
    m_autoResizeAction->setChecked(autoResize());
    connect(m_autoResizeAction, &QAction::toggled, this, &TableEditor::autoResizeToggled);
    edit->addSeparator();
    add(edit, tr("Insert Row"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), &TableEditor::insertRows);
    add(edit, tr("Insert Column"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TableEditor::insertColumns);
    add(edit, tr("Add Rows"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), &TableEditor::editAppendRow);
    add(edit, tr("Add Columns"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), &TableEditor::editAppendColumn);
    add(edit, tr("Delete Rows"), QKeySequence(), &TableEditor::deleteRows);
    add(edit, tr("Delete Columns"), QKeySequence(), &TableEditor::deleteColumns);

    m_menuBar->addMenu(buildFormatMenu());

    m_fontFamilies = sortedFamilies();
    m_fontMenu = m_menuBar->addMenu(tr("Font"));
    fillMenuFromList(m_fontMenu, m_fontFamilies, QString());
    connect(m_fontMenu, &QMenu::triggered, this, &TableEditor::fontMenuTriggered);

    m_sizeMenu = m_menuBar->addMenu(tr("Size"));
    fillFontSizeMenu(m_sizeMenu, -1);
    connect(m_sizeMenu, &QMenu::triggered, this, &TableEditor::sizeMenuTriggered);

    m_styleMenu = buildStyleMenu();
    m_menuBar->addMenu(m_styleMenu);
}

std::unique_ptr<QMenu> TableEditor::buildContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    if (!m_menuBar)
        return menu;
    menu->addMenu(m_fontMenu);
    menu->addMenu(m_sizeMenu);
    menu->addMenu(m_styleMenu);
    QMenu *alignment = menu->addMenu(tr("Alignment"));
    alignment->addActions(QList<QAction *>(m_alignmentActions.begin(), m_alignmentActions.end()));
    const auto styleSubmenu = [&menu](const QString &title, PlotColorPaletteAction *color,
                                      const QVector<QAction *> &entries) {
        QMenu *sub = menu->addMenu(title);
        sub->addMenu(tr("Color"))->addAction(color);
        sub->addSeparator();
        sub->addActions(QList<QAction *>(entries.begin(), entries.end()));
    };
    styleSubmenu(tr("Cell Horz. Line"), m_hLineColor, m_hLineActions);
    styleSubmenu(tr("Cell Vert. Line"), m_vLineColor, m_vLineActions);
    styleSubmenu(tr("Cell Background"), m_backgroundColor, m_backgroundActions);
    return menu;
}

void TableEditor::doContextMenu(const QPoint &position)
{
    std::unique_ptr<QMenu> menu = buildContextMenu();
    menu->exec(m_grid->mapToGlobal(position) + QPoint(25, 15));
}

QMenu *TableEditor::buildFormatMenu()
{
    auto *format = new QMenu(tr("Format"), m_menuBar);
    m_alignmentActions = addValueEntries(format, {tr("Left"), tr("Right"), tr("Center")});
    const int alignKeys[] = {Qt::Key_L, Qt::Key_R, Qt::Key_M};
    for (int i = 0; i < 3; ++i) {
        m_alignmentActions.at(i)->setShortcut(QKeySequence(Qt::CTRL | alignKeys[i]));
        connect(m_alignmentActions.at(i), &QAction::triggered, this, [this, i] {
            checkValue(m_alignmentActions, i + 1);
            setCellAttribute(AlignmentRole, i + 1);
        });
    }
    format->addSeparator();

    // A line or background submenu: its "Color" submenu with the palette
    // action, a separator, then the styles.
    const auto styleSubmenu = [this, format](const QString &title, const QStringList &names, int styleRole,
                                             int colorRole, QVector<QAction *> &entries,
                                             PlotColorPaletteAction *&color) {
        QMenu *menu = format->addMenu(title);
        QMenu *colorMenu = menu->addMenu(tr("Color"));
        color = new PlotColorPaletteAction(m_palette, -1, tr("Foreground Color"), this);
        colorMenu->addAction(color);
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
    styleSubmenu(tr("Cell Horz. Line"), lineStyleNames(), HorizontalLineStyleRole, HorizontalLineColorRole,
                 m_hLineActions, m_hLineColor);
    styleSubmenu(tr("Cell Vert. Line"), lineStyleNames(), VerticalLineStyleRole, VerticalLineColorRole,
                 m_vLineActions, m_vLineColor);
    styleSubmenu(tr("Cell Background"),
                 {tr("None"), tr("Erase"), tr("10% Fill"), tr("25% Fill"), tr("50% Fill"), tr("75% Fill"),
                  tr("100% Fill")},
                 BackgroundPatternRole, BackgroundColorRole, m_backgroundActions, m_backgroundColor);
    format->addSeparator();

    QMenu *frameStyles = format->addMenu(tr("Frame Style"));
    m_frameStyleActions = addValueEntries(frameStyles, {tr("None"), tr("1pt Box"), tr("2pt Box"), tr("3pt Box"),
                                                        tr("Shadow"), tr("Double")});
    for (QAction *a : m_frameStyleActions)
        connect(a, &QAction::triggered, this, [this, a] {
            setFrameStyle(a->data().toInt());
            checkValue(m_frameStyleActions, m_frameStyle);
        });
    QMenu *frameColors = format->addMenu(tr("Frame Color"));
    m_frameColorAction = new PlotColorPaletteAction(m_palette, -1, tr("Foreground Color"), this);
    frameColors->addAction(m_frameColorAction);
    connect(m_frameColorAction, &PlotColorPaletteAction::currentValueChanged, this, [this](int value) {
        setFrameColor(value);
        m_frameColorAction->setDefaultValue(value);
    });
    format->addSeparator();
    QAction *options = format->addAction(tr("Options..."));
    options->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(options, &QAction::triggered, this, &TableEditor::formatOptions);
    return format;
}

QMenu *TableEditor::buildStyleMenu()
{
    auto *style = new QMenu(tr("Style"), m_menuBar);
    const QStringList names = {tr("Plain"), tr("Bold"), tr("Italic"), tr("Underline"), tr("Overline"),
                               tr("Strikeout")};
    const QKeySequence keys[] = {QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_B),
                                 QKeySequence(Qt::CTRL | Qt::Key_I), QKeySequence(), QKeySequence(),
                                 QKeySequence()};
    m_styleActions.clear();
    for (int i = 0; i < names.size(); ++i) {
        QAction *a = style->addAction(names.at(i));
        a->setCheckable(true);
        a->setShortcut(keys[i]);
        const int bit = i == 0 ? 0 : 1 << (i - 1);
        a->setData(bit);
        connect(a, &QAction::triggered, this, [this, bit] { styleEntryTriggered(bit); });
        m_styleActions << a;
    }
    style->addSeparator();
    QMenu *colors = style->addMenu(tr("Color"));
    m_textColor = new PlotColorPaletteAction(m_palette, -1, tr("Text Color"), this);
    colors->addAction(m_textColor);
    connect(m_textColor, &PlotColorPaletteAction::currentValueChanged, this, [this](int value) {
        setCellAttribute(TextColorRole, value);
        m_textColor->setDefaultValue(value);
    });
    style->addSeparator();
    const struct
    {
        const char *text;
        int key;
        ScriptCode code;
    } codes[] = {{QT_TR_NOOP("Normal"), Qt::Key_N, ScriptCode::Normal},
                 {QT_TR_NOOP("Superscript"), Qt::Key_U, ScriptCode::Superscript},
                 {QT_TR_NOOP("Subscript"), Qt::Key_D, ScriptCode::Subscript},
                 {QT_TR_NOOP("Alt. Font"), Qt::Key_F, ScriptCode::AlternateFont}};
    for (const auto &c : codes) {
        QAction *a = style->addAction(tr(c.text));
        a->setShortcut(QKeySequence(Qt::CTRL | c.key));
        const ScriptCode code = c.code;
        connect(a, &QAction::triggered, this,
                [this, code] { insertScriptCode(*m_grid, m_delegate->openEditor(), code); });
    }
    return style;
}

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
        for (QAction *a : m_fontMenu->actions())
            if (a->isChecked())
                family = a->text();
        FontSelection dialog(&family, this);
        if (dialog.exec() != QDialog::Accepted || family.isEmpty())
            return;
        RecentFonts::instance()->addFamily(family);
        m_fontFamilies = sortedFamilies();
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

void TableEditor::sizeMenuTriggered(QAction *action)
{
    int size = action->data().toInt();
    if (size == -1) {
        CustomFontSize dialog(this);
        if (dialog.exec() != QDialog::Accepted) {
            checkSize(m_sizeMenu, -1);
            return;
        }
        size = appSettings().customFontSize;
        // The custom entry offers the new size from now on.
        QMetaObject::invokeMethod(
            this,
            [this, size] {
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
    if (promptService()->askYesNo(tr("Create a new table, deleting any current cells?"), this))
        newDefaultGrid();
}

void TableEditor::updateMenuChecks()
{
    const ZPTableMatchingStyle m = matchingStyle();
    const QTableWidgetItem *current = m_grid->currentItem();
    m_styleBits = current ? itemStyle(current->row(), current->column()).styleBits : 0;
    if (!m_menuBar)
        return;
    checkValue(m_frameStyleActions, m_frameStyle);
    m_frameColorAction->setDefaultValue(m_frameColor);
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
    checkFamily(m_fontMenu, m_fontFamilies, m.fontFamily ? m.style.fontFamily : QString());
    for (QAction *a : m_styleActions) {
        const int b = a->data().toInt();
        a->setChecked(b == 0 ? m_styleBits == 0 : (m_styleBits & b) != 0);
    }
}
