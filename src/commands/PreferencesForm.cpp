#include "commands/PreferencesForm.h"

#include "core/AppServices.h"
#include "core/CVSpinBox.h"
#include "core/ColorWell.h"
#include "core/RecentFontComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int DigitsText = 151;   // "Digits:"

// The off pictures the style and alignment buttons start with.
constexpr int BoldOff = 49, ItalicOff = 51, UnderlineOff = 53;
constexpr int LeftOff = 55, CenterOff = 56, RightOff = 57;

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QCheckBox *checkBox(const char *text, QWidget *parent, const char *name)
{
    return named(new QCheckBox(QString::fromUtf8(text), parent), name);
}

QComboBox *combo(QWidget *parent, const char *name, std::initializer_list<const char *> texts)
{
    auto *box = named(new QComboBox(parent), name);
    for (const char *text : texts)
        box->addItem(QString::fromUtf8(text));
    return box;
}

QComboBox *saveChoiceCombo(QWidget *parent, const char *name)
{
    return combo(parent, name, {"Always", "Prompt", "Never"});
}

CVSpinBox *spinBox(QWidget *parent, const char *name, int low, int high)
{
    auto *box = named(new CVSpinBox(parent), name);
    box->setRange(low, high);
    box->setMinimumWidth(64);
    return box;
}

QFrame *line(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QToolButton *iconButton(QWidget *parent, const char *name, int icon)
{
    auto *button = named(new QToolButton(parent), name);
    button->setFixedSize(24, 24);
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral("border: 0"));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(appIcon(icon));
    return button;
}

ColorWell *colorWell(QWidget *parent, const char *name)
{
    auto *well = named(new ColorWell(parent), name);
    // The size of the well's picture.
    well->setFixedSize(48, 26);
    well->setIconSize(QSize(48, 26));
    well->setStyleSheet(QStringLiteral("border: 0"));
    well->setColorWellIcon(false);
    return well;
}

QLabel *label(const char *text, QWidget *parent, const char *name = "")
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    if (*name)
        l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

void PreferencesForm::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("Preferences"));
    dialog->setWindowTitle(QStringLiteral("Preferences"));
    dialog->resize(441, 556);

    auto *top = new QVBoxLayout(dialog);
    PrefTabList = named(new QTabWidget(dialog), "PrefTabList");
    top->addWidget(PrefTabList);

    // General ---------------------------------------------------------------
    General = named(new QWidget, "General");
    {
        auto *page = new QVBoxLayout(General);
        defaultDateCombo = combo(General, "defaultDateCombo", {"m/d/y", "d-m-y", "y/m/d"});
        decimalSepCombo = combo(General, "decimalSepCombo", {"System Default", "Period", "Comma"});
        auto *choices = new QFormLayout;
        choices->addRow(label("Default Date Format:", General), defaultDateCombo);
        choices->addRow(label("Decimal Separator:", General), decimalSepCombo);
        page->addLayout(choices);

        ShowDWToolBar = checkBox("Show Data Window Toolbar", General, "ShowDWToolBar");
        ShowDWColumnNumbers = checkBox("Show Column Numbers", General, "ShowDWColumnNumbers");
        page->addWidget(ShowDWToolBar);
        page->addWidget(ShowDWColumnNumbers);
        page->addWidget(line(General));
        ShowPlotRulers = checkBox("Show plot rulers", General, "ShowPlotRulers");
        ShowPlotGrid = checkBox("Show plot grids", General, "ShowPlotGrid");
        ShowPlotPaperBoundary = checkBox("Show the plot paper boundary", General, "ShowPlotPaperBoundary");
        LimitPlotSizeToPaperBoundary =
            checkBox("Limit plot size to the paper boundary", General, "LimitPlotSizeToPaperBoundary");
        AutoHideOldPlots = checkBox("Automatically hide old plots", General, "AutoHideOldPlots");
        AutoDisposePlots = checkBox("Automatically dispose of old plots", General, "AutoDisposePlots");
        for (QCheckBox *box : {ShowPlotRulers, ShowPlotGrid, ShowPlotPaperBoundary, LimitPlotSizeToPaperBoundary,
                               AutoHideOldPlots, AutoDisposePlots})
            page->addWidget(box);
        page->addWidget(line(General));
        Promote2DigitDates = checkBox("Promote 2 digit dates less than 40", General, "Promote2DigitDates");
        LocaleAwareSorting = checkBox("Use Locale Aware Sorting", General, "LocaleAwareSorting");
        DefaultOpenFileType =
            checkBox("Set the default open file type to \"All Files\"", General, "DefaultOpenFileType");
        page->addWidget(Promote2DigitDates);
        page->addWidget(LocaleAwareSorting);
        page->addWidget(DefaultOpenFileType);

        editFontSizeGroup = named(new QGroupBox(QStringLiteral("Editor Font and Text Size:"), General),
                                  "editFontSizeGroup");
        editFontSizeGroup->setFlat(false);
        editorFontNameCombo = named(new RecentFontComboBox(editFontSizeGroup), "editorFontNameCombo");
        editorFontNameCombo->setMinimumWidth(200);
        editorFontSizeCombo = spinBox(editFontSizeGroup, "editorFontSizeCombo", 1, 999);
        auto *font = new QHBoxLayout(editFontSizeGroup);
        font->addWidget(label("Font:", editFontSizeGroup));
        font->addWidget(editorFontNameCombo, 1);
        font->addSpacing(8);
        font->addWidget(label("Text Size:", editFontSizeGroup));
        font->addWidget(editorFontSizeCombo);
        page->addWidget(editFontSizeGroup);
        ShowRowNumbers = checkBox("Show Row Numbers in Editors", General, "ShowRowNumbers");
        page->addWidget(ShowRowNumbers);
        page->addStretch();
    }
    PrefTabList->addTab(General, QStringLiteral("General"));

    // File Settings -----------------------------------------------------------
    File = named(new QWidget, "File");
    {
        auto *page = new QVBoxLayout(File);
        page->addWidget(label("Default File Location:", File));
        defaultFolderEdit = named(new QLineEdit(File), "defaultFolderEdit");
        getFolderButton = named(new QPushButton(QStringLiteral("..."), File), "getFolderButton");
        getFolderButton->setAutoDefault(false);
        getFolderButton->setMaximumWidth(40);
        auto *folder = new QHBoxLayout;
        folder->addWidget(defaultFolderEdit, 1);
        folder->addWidget(getFolderButton);
        page->addLayout(folder);

        auto *encodings = new QGroupBox(QStringLiteral("Text Encoding:"), File);
        InputTextEncodingCombo = named(new QComboBox(encodings), "InputTextEncodingCombo");
        InputTextEncodingCombo->setMinimumWidth(285);
        OutputTextEncodingCombo = named(new QComboBox(encodings), "OutputTextEncodingCombo");
        OutputTextEncodingCombo->setMinimumWidth(285);
        auto *enc = new QVBoxLayout(encodings);
        enc->addWidget(label("If the text encoding cannot be guessed use:", encodings));
        enc->addWidget(InputTextEncodingCombo);
        enc->addWidget(label("Default text encoding for saving text files:", encodings));
        enc->addWidget(OutputTextEncodingCombo);
        page->addWidget(encodings);

        auto *saving = new QGroupBox(QStringLiteral("Default choices for saving files on exit:"), File);
        DataSaveCombo = saveChoiceCombo(saving, "DataSaveCombo");
        PlotSaveCombo = saveChoiceCombo(saving, "PlotSaveCombo");
        LayoutSaveCombo = saveChoiceCombo(saving, "LayoutSaveCombo");
        MacrosSaveCombo = saveChoiceCombo(saving, "MacrosSaveCombo");
        ScriptSaveCombo = saveChoiceCombo(saving, "ScriptSaveCombo");
        StyleSaveCombo = saveChoiceCombo(saving, "StyleSaveCombo");
        auto *grid = new QGridLayout(saving);
        const struct {
            const char *text;
            QComboBox *box;
        } rows[] = {{"Data:", DataSaveCombo},     {"Plot:", PlotSaveCombo},     {"Layout:", LayoutSaveCombo},
                    {"Macros:", MacrosSaveCombo}, {"Script:", ScriptSaveCombo}, {"Style:", StyleSaveCombo}};
        // Two columns of three, as the kinds pair up: documents, then helpers.
        for (int i = 0; i < 6; ++i) {
            QLabel *l = label(rows[i].text, saving);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(l, i % 3, (i / 3) * 2);
            grid->addWidget(rows[i].box, i % 3, (i / 3) * 2 + 1);
        }
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        page->addWidget(saving);
        page->addStretch();
    }
    PrefTabList->addTab(File, QStringLiteral("File Settings"));

    // Column ------------------------------------------------------------------
    Column = named(new QWidget, "Column");
    {
        auto *page = new QVBoxLayout(Column);

        auto *fonts = new QGroupBox(QStringLiteral("Default Font, Color, Size and Alignment"), Column);
        ColumnTitleFontCombo = named(new RecentFontComboBox(fonts), "ColumnTitleFontCombo");
        ColumnTitleFontCombo->setMinimumWidth(200);
        DataFontCombo = named(new RecentFontComboBox(fonts), "DataFontCombo");
        DataFontCombo->setMinimumWidth(200);
        SizeCombo = spinBox(fonts, "SizeCombo", 1, 999);
        BoldStyleButton = iconButton(fonts, "BoldStyleButton", BoldOff);
        UnderlineStyleButton = iconButton(fonts, "UnderlineStyleButton", UnderlineOff);
        ItalicStyleButton = iconButton(fonts, "ItalicStyleButton", ItalicOff);
        AlignLeftButton = iconButton(fonts, "AlignLeftButton", LeftOff);
        AlignCenterButton = iconButton(fonts, "AlignCenterButton", CenterOff);
        AlignRightButton = iconButton(fonts, "AlignRightButton", RightOff);
        TextColorWell = colorWell(fonts, "TextColorWell");
        BackgroundColorWell = colorWell(fonts, "BackgroundColorWell");
        auto *grid = new QGridLayout(fonts);
        grid->addWidget(label("Column Title:", fonts), 0, 0, Qt::AlignRight);
        grid->addWidget(ColumnTitleFontCombo, 0, 1, 1, 3);
        grid->addWidget(label("Data:", fonts), 1, 0, Qt::AlignRight);
        grid->addWidget(DataFontCombo, 1, 1, 1, 3);
        grid->addWidget(label("Size:", fonts), 2, 0, Qt::AlignRight);
        grid->addWidget(SizeCombo, 2, 1, Qt::AlignLeft);
        auto *styles = new QHBoxLayout;
        styles->setSpacing(0);
        for (QToolButton *b : {BoldStyleButton, UnderlineStyleButton, ItalicStyleButton})
            styles->addWidget(b);
        styles->addSpacing(12);
        for (QToolButton *b : {AlignLeftButton, AlignCenterButton, AlignRightButton})
            styles->addWidget(b);
        styles->addStretch();
        grid->addWidget(label("Style:", fonts), 3, 0, Qt::AlignRight);
        grid->addLayout(styles, 3, 1, 1, 3);
        auto *colors = new QHBoxLayout;
        colors->addWidget(label("Text Color:", fonts));
        colors->addWidget(TextColorWell);
        colors->addSpacing(12);
        colors->addWidget(label("Background Color:", fonts));
        colors->addWidget(BackgroundColorWell);
        colors->addStretch();
        grid->addLayout(colors, 4, 0, 1, 4);
        grid->setColumnStretch(3, 1);
        page->addWidget(fonts);

        auto *sizes = new QGroupBox(QStringLiteral("Default Column and Row Sizes"), Column);
        ColumnWidthCombo = spinBox(sizes, "ColumnWidthCombo", 10, 999);
        ColumnWidthCombo->setValue(90);
        RowHeightCombo = spinBox(sizes, "RowHeightCombo", 10, 500);
        RowHeightCombo->setValue(20);
        auto *size = new QHBoxLayout(sizes);
        size->addWidget(label("Column Width:", sizes));
        size->addWidget(ColumnWidthCombo);
        size->addSpacing(12);
        size->addWidget(label("Row Height:", sizes));
        size->addWidget(RowHeightCombo);
        size->addStretch();
        page->addWidget(sizes);

        auto *numbers = new QGroupBox(QStringLiteral("Default Number Type and Formatting"), Column);
        NumberTypeCombo =
            combo(numbers, "NumberTypeCombo", {"Float", "Double", "Integer", "Date", "Time", "Text"});
        NumberFormatCombo = named(new QComboBox(numbers), "NumberFormatCombo");
        NumberFormatCombo->setMinimumWidth(180);
        NumberDigitsCombo = named(new QComboBox(numbers), "NumberDigitsCombo");
        NumberDigitsLabel = label("", numbers, "NumberDigitsLabel");
        NumberDigitsLabel->setText(appText(DigitsText));
        ShowThousandsCheckBox = checkBox("Show Thousands Separator", numbers, "ShowThousandsCheckBox");
        ShowTrailingZerosCheckBox = checkBox("Show Trailing Zeros", numbers, "ShowTrailingZerosCheckBox");
        auto *form = new QFormLayout(numbers);
        form->addRow(label("Type:", numbers), NumberTypeCombo);
        form->addRow(label("Format:", numbers), NumberFormatCombo);
        form->addRow(NumberDigitsLabel, NumberDigitsCombo);
        form->addRow(ShowThousandsCheckBox);
        form->addRow(ShowTrailingZerosCheckBox);
        page->addWidget(numbers);
        page->addStretch();
    }
    PrefTabList->addTab(Column, QStringLiteral("Column"));

    // Menu Shortcuts ------------------------------------------------------------
    Shortcuts = named(new QWidget, "Shortcuts");
    {
        auto *page = new QVBoxLayout(Shortcuts);
        MenuTitleLbl = label("Menu List:", Shortcuts, "MenuTitleLbl");
        page->addWidget(MenuTitleLbl);
        menuList = named(new QTreeWidget(Shortcuts), "menuList");
        menuList->setColumnCount(2);
        menuList->setHeaderLabels({QStringLiteral("Menu"), QStringLiteral("Shortcut")});
        menuList->setUniformRowHeights(true);
        page->addWidget(menuList, 1);
        keyEditLbl = label("Edit Key Sequence:", Shortcuts, "keyEditLbl");
        keyEdit = named(new QKeySequenceEdit(Shortcuts), "keyEdit");
        auto *edit = new QHBoxLayout;
        edit->addWidget(keyEditLbl);
        edit->addWidget(keyEdit, 1);
        page->addLayout(edit);
        validKeysLbl = label("Valid \"Keys\" are:", Shortcuts, "validKeysLbl");
        keyListLbl = label("A-Z 0-9 [ ] - + , =   \\  /", Shortcuts, "keyListLbl");
        auto *valid = new QHBoxLayout;
        valid->addWidget(validKeysLbl);
        valid->addWidget(keyListLbl, 1);
        page->addLayout(valid);
        description2Lbl = label("Double Click on a menu item to edit the shortcut keys.", Shortcuts, "description2Lbl");
        descriptionLbl =
            label("Remove a key sequence from a menu with \"delete\" or \"space\"", Shortcuts, "descriptionLbl");
        page->addWidget(description2Lbl);
        page->addWidget(descriptionLbl);
    }
    PrefTabList->addTab(Shortcuts, QStringLiteral("Menu Shortcuts"));

    // Buttons ---------------------------------------------------------------------
    auto *buttons = new QHBoxLayout;
    Defaults = named(new QPushButton(QStringLiteral("Defaults"), dialog), "Defaults");
    Defaults->setAutoDefault(false);
    okButtonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog),
                        "okButtonBox");
    buttons->addWidget(Defaults);
    buttons->addStretch();
    buttons->addWidget(okButtonBox);
    top->addLayout(buttons);
}
