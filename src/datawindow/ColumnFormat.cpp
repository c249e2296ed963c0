/*
 * Shows the display format of the selected columns in a tool window and sends the user's changes
 * to the front data window. doUpdateAllControls reads the selection into the member format, and
 * updateControls shows it with updating raised, so that the slots ignore the signals this causes.
 * A user's change goes the other way: the slot stores the value in format and sets a bit in
 * changeMask. Font, colours, styles and alignment are then applied at once, number type and format
 * wait for the Apply button, and the column width goes to the data window by calls of its own.
 */
#include "datawindow/ColumnFormat.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/CVSpinBox.h"
#include "core/ColorWell.h"
#include "core/FormatNameLists.h"
#include "core/RecentFontComboBox.h"
#include "datawindow/DataWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The menu action whose tick tells whether this window is shown.
constexpr int FormatMenuAction = 108;

// The tool windows are not in the register's list of documents, so the data
// windows reach this one here.
ColumnFormat *g_instance = nullptr;
// The horizontal gap the application keeps between windows.
constexpr int WindowMarginX = 20;

// Off and on pictures of the style and alignment buttons.
constexpr int BoldOff = 49, BoldOn = 50;
constexpr int ItalicOff = 51, ItalicOn = 52;
constexpr int UnderlineOff = 53, UnderlineOn = 54;
constexpr int LeftOff = 55, CenterOff = 56, RightOff = 57;
constexpr int LeftOn = 58, CenterOn = 59, RightOn = 60;

// Text numbers for the label beside the digits box, whose wording follows the chosen type and
// format.
constexpr int DecimalsText = 150;
constexpr int DigitsText = 151;
constexpr int PrecisionText = 152;

// The order must be that of the type indices in ColumnDisplayFormat, because the position in the
// combo box is stored as format.typeIndex. The array has TypeIndexCount places, so a name left out
// would leave a null pointer at the end.
const char *const kTypeNames[ColumnDisplayFormat::TypeIndexCount] = {"Float", "Double", "Integer",
                                                                     "Date",  "Time",   "Text"};

// Both ends are included: 223 to 226 gives four texts. An entry's place in the list is its number
// less first, and that place is what format stores.
QVector<QString> menuTexts(int first, int last)
{
    QVector<QString> texts;
    for (int i = first; i <= last; ++i)
        texts << appMenuText(i);
    return texts;
}

QLabel *makeLabel(const QString &text, QWidget *buddy, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

// The picture fills the whole button and the border is off, so the picture alone tells the user
// whether the button is on. The buttons are not checkable; their state lives in format.
QToolButton *makeIconButton(QWidget *parent, const char *name, const QSize &size, int icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setStyleSheet(QStringLiteral("border: 0"));
    button->setIconSize(size);
    button->setIcon(appIcon(icon));
    return button;
}

ColorWell *makeWell(QWidget *parent, const char *name)
{
    auto *well = new ColorWell(parent);
    well->setObjectName(QLatin1String(name));
    well->setFixedSize(48, 26);
    well->setIconSize(QSize(48, 26));
    well->setStyleSheet(QStringLiteral("border: 0"));
    well->setColorWellIcon(false);
    return well;
}

} // namespace

ColumnFormat::ColumnFormat(QWidget *parent)
    : WindowBase(parent, WindowKind::ColumnFormat)
{
    // The latest window built becomes the one instance() answers.
    g_instance = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowName(QString());
    setWindowTitle(QString());
    // The form has to exist before the size hints below are asked for, as they come from its
    // layout.
    buildForm();
    // The form's own minimum wins where the interface font needs more room.
    setMinimumSize(minimumSizeHint());
    // The larger value wins in each direction: a hint of 300 by 400 gives a window of 300 by 456.
    resize(QSize(265, 456).expandedTo(sizeHint()));
}

ColumnFormat::~ColumnFormat()
{
    // If another window has taken the place meanwhile, its pointer must stay.
    if (g_instance == this)
        g_instance = nullptr;
    if (QAction *a = appAction(FormatMenuAction))
        a->setChecked(false);
    menuChecked = false;
    // The shell is told so that it does not go on using a window that is being destroyed; there
    // may be no shell any more at this point.
    if (AppShell *shell = appShell())
        shell->forgetColumnFormatWindow();
}

ColumnFormat *ColumnFormat::instance()
{
    return g_instance;
}

// Creates the three groups from top to bottom, each with its own grid, and connects the signals at
// the very end. Widgets are children of their group box, which deletes them, so the member
// pointers own nothing.
void ColumnFormat::buildForm()
{
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(6);

    // Font.
    fontGroup = new QGroupBox(QStringLiteral("Font"), this);
    fontGroup->setObjectName(QStringLiteral("FontGroup"));
    fontListCombo = new RecentFontComboBox(fontGroup);
    fontListCombo->setObjectName(QStringLiteral("FontListCombo"));
    fontListCombo->setMinimumWidth(160);
    sizeCombo = new CVSpinBox(fontGroup);
    sizeCombo->setObjectName(QStringLiteral("SizeCombo"));
    sizeCombo->setRange(1, 999);
    sizeCombo->setMinimumWidth(56);
    fontColorWell = makeWell(fontGroup, "FontColorWell");
    boldStyleButton = makeIconButton(fontGroup, "BoldStyleButton", QSize(24, 24), BoldOff);
    underlineStyleButton = makeIconButton(fontGroup, "UnderlineStyleButton", QSize(24, 24), UnderlineOff);
    italicStyleButton = makeIconButton(fontGroup, "ItalicStyleButton", QSize(24, 24), ItalicOff);
    fontListLabel = makeLabel(QStringLiteral("Name:"), fontListCombo, fontGroup, "FontListLabel");
    sizeLabel = makeLabel(QStringLiteral("Size:"), sizeCombo, fontGroup, "SizeLabel");
    fontColorLabel = makeLabel(QStringLiteral("Color:"), fontColorWell, fontGroup, "FontColorLabel");
    styleLabel = makeLabel(QStringLiteral("Style:"), boldStyleButton, fontGroup, "StyleLabel");
    {
        auto *grid = new QGridLayout(fontGroup);
        grid->addWidget(fontListLabel, 0, 0);
        grid->addWidget(fontListCombo, 0, 1);
        grid->addWidget(sizeLabel, 1, 0);
        grid->addWidget(sizeCombo, 1, 1, Qt::AlignLeft);
        grid->addWidget(fontColorLabel, 2, 0);
        grid->addWidget(fontColorWell, 2, 1, Qt::AlignLeft);
        auto *styles = new QHBoxLayout;
        styles->setSpacing(0);
        styles->addWidget(boldStyleButton);
        styles->addWidget(underlineStyleButton);
        styles->addWidget(italicStyleButton);
        styles->addStretch();
        grid->addWidget(styleLabel, 3, 0);
        grid->addLayout(styles, 3, 1);
        grid->setColumnStretch(1, 1);
    }
    top->addWidget(fontGroup);

    // Alignment, colour and width.
    alignmentGroup = new QGroupBox(QStringLiteral("Alignment, Color and Width"), this);
    alignmentGroup->setObjectName(QStringLiteral("AlignmentGroup"));
    // Widths run from 10 to 999. The 90 is just a first value, replaced when updateControls shows
    // the selection.
    columnWidthCombo = new CVSpinBox(alignmentGroup);
    columnWidthCombo->setObjectName(QStringLiteral("ColumnWidthCombo"));
    columnWidthCombo->setRange(10, 999);
    columnWidthCombo->setValue(90);
    columnWidthCombo->setMinimumWidth(56);
    autoWidthButton = new QPushButton(QStringLiteral("Auto"), alignmentGroup);
    autoWidthButton->setObjectName(QStringLiteral("AutoWidthButton"));
    alignLeftButton = makeIconButton(alignmentGroup, "AlignLeftButton", QSize(24, 26), LeftOff);
    alignCenterButton = makeIconButton(alignmentGroup, "AlignCenterButton", QSize(24, 26), CenterOff);
    alignRightButton = makeIconButton(alignmentGroup, "AlignRightButton", QSize(24, 26), RightOff);
    backgroundColorWell = makeWell(alignmentGroup, "BackgroundColorWell");
    columnWidthLabel = makeLabel(QStringLiteral("Column Width:"), columnWidthCombo, alignmentGroup, "ColumnWidthLabel");
    backgroundColorWellLabel =
        makeLabel(QStringLiteral("Color:"), backgroundColorWell, alignmentGroup, "BackgroundColorWellLabel");
    {
        auto *grid = new QGridLayout(alignmentGroup);
        auto *width = new QHBoxLayout;
        width->addWidget(columnWidthCombo);
        width->addWidget(autoWidthButton);
        width->addStretch();
        grid->addWidget(columnWidthLabel, 0, 0);
        grid->addLayout(width, 0, 1);
        auto *align = new QHBoxLayout;
        align->setSpacing(0);
        align->addWidget(alignLeftButton);
        align->addWidget(alignCenterButton);
        align->addWidget(alignRightButton);
        align->addStretch();
        grid->addLayout(align, 1, 1);
        grid->addWidget(backgroundColorWellLabel, 2, 0);
        grid->addWidget(backgroundColorWell, 2, 1, Qt::AlignLeft);
        grid->setColumnStretch(1, 1);
    }
    top->addWidget(alignmentGroup);

    // Number type and format.
    numberGroup = new QGroupBox(QStringLiteral("Number Type and Formatting"), this);
    numberGroup->setObjectName(QStringLiteral("NumberGroup"));
    numberTypeCombo = new QComboBox(numberGroup);
    numberTypeCombo->setObjectName(QStringLiteral("NumberTypeCombo"));
    numberTypeCombo->setMinimumWidth(180);
    for (const char *name : kTypeNames)
        numberTypeCombo->addItem(QLatin1String(name));
    numberFormatCombo = new QComboBox(numberGroup);
    numberFormatCombo->setObjectName(QStringLiteral("NumberFormatCombo"));
    numberFormatCombo->setMinimumWidth(180);
    // The decimal formats are a first filling; updateNumberControls replaces the list to suit the
    // type of the selected columns.
    for (const QString &text : menuTexts(223, 226))
        numberFormatCombo->addItem(text);
    numberDigitsCombo = new QComboBox(numberGroup);
    numberDigitsCombo->setObjectName(QStringLiteral("NumberDigitsCombo"));
    // The position in this list, not the number shown in it, is what NumberDigitsChanged stores in
    // format.digits.
    for (const QString &text : digitChoiceList())
        numberDigitsCombo->addItem(text);
    showThousandsCheckBox = new QCheckBox(QStringLiteral("Show Thousands Separator"), numberGroup);
    showThousandsCheckBox->setObjectName(QStringLiteral("ShowThousandsCheckBox"));
    // The third state stands for columns that differ in this setting. It is meant for display, and
    // checkBoxChanged turns it into checked when a click brings it about.
    showThousandsCheckBox->setTristate(true);
    showTrailingZerosCheckBox = new QCheckBox(QStringLiteral("Show Trailing Zeros"), numberGroup);
    showTrailingZerosCheckBox->setObjectName(QStringLiteral("ShowTrailingZerosCheckBox"));
    showTrailingZerosCheckBox->setTristate(true);
    applyButton = new QPushButton(QStringLiteral("Apply"), numberGroup);
    applyButton->setObjectName(QStringLiteral("ApplyButton"));
    numberTypeLabel = makeLabel(QStringLiteral("Type:"), numberTypeCombo, numberGroup, "NumberTypeLabel");
    numberFormatLabel = makeLabel(QStringLiteral("Format:"), numberFormatCombo, numberGroup, "NumberFormatLabel");
    numberDigitsLabel = makeLabel(appText(DigitsText), numberDigitsCombo, numberGroup, "NumberDigitsLabel");
    {
        auto *grid = new QGridLayout(numberGroup);
        grid->addWidget(numberTypeLabel, 0, 0);
        grid->addWidget(numberTypeCombo, 0, 1);
        grid->addWidget(numberFormatLabel, 1, 0);
        grid->addWidget(numberFormatCombo, 1, 1);
        grid->addWidget(numberDigitsLabel, 2, 0);
        grid->addWidget(numberDigitsCombo, 2, 1, Qt::AlignLeft);
        grid->addWidget(showThousandsCheckBox, 3, 0, 1, 2);
        grid->addWidget(showTrailingZerosCheckBox, 4, 0, 1, 2);
        grid->addWidget(applyButton, 5, 1, Qt::AlignRight);
        grid->setColumnStretch(1, 1);
    }
    top->addWidget(numberGroup);
    top->addStretch();

    // Connected after the filling on purpose of order: the first item added to a combo box makes
    // it current, and the width box was given 90. With the slots already connected, these would be
    // taken for changes made by the user.
    connect(fontListCombo, &RecentFontComboBox::currentFontFamilyChanged, this, &ColumnFormat::FontFamilyChanged);
    connect(sizeCombo, QOverload<int>::of(&QSpinBox::valueChanged), this, &ColumnFormat::FontSizeChanged);
    // Qt sends pressed, released and clicked in this order. Pressing previews the new state,
    // releasing restores the picture from format, and clicked makes the change. When the mouse
    // leaves the button before it is let go, there is no click and the preview is undone.
    connect(boldStyleButton, &QToolButton::pressed, this, &ColumnFormat::BoldStyleButtonPressed);
    connect(boldStyleButton, &QToolButton::released, this, &ColumnFormat::BoldStyleButtonReleased);
    connect(boldStyleButton, &QToolButton::clicked, this, &ColumnFormat::BoldStyleButtonClicked);
    connect(underlineStyleButton, &QToolButton::pressed, this, &ColumnFormat::UnderlineStyleButtonPressed);
    connect(underlineStyleButton, &QToolButton::released, this, &ColumnFormat::UnderlineStyleButtonReleased);
    connect(underlineStyleButton, &QToolButton::clicked, this, &ColumnFormat::UnderlineStyleButtonClicked);
    connect(italicStyleButton, &QToolButton::pressed, this, &ColumnFormat::ItalicStyleButtonPressed);
    connect(italicStyleButton, &QToolButton::released, this, &ColumnFormat::ItalicStyleButtonReleased);
    connect(italicStyleButton, &QToolButton::clicked, this, &ColumnFormat::ItalicStyleButtonClicked);
    connect(columnWidthCombo, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ColumnFormat::AlignColumnWidthChanged);
    connect(alignLeftButton, &QToolButton::pressed, this, &ColumnFormat::AlignLeftButtonPressed);
    connect(alignLeftButton, &QToolButton::released, this, &ColumnFormat::AlignLeftButtonReleased);
    connect(alignLeftButton, &QToolButton::clicked, this, &ColumnFormat::AlignLeftButtonClicked);
    connect(alignCenterButton, &QToolButton::pressed, this, &ColumnFormat::AlignCenterButtonPressed);
    connect(alignCenterButton, &QToolButton::released, this, &ColumnFormat::AlignCenterButtonReleased);
    connect(alignCenterButton, &QToolButton::clicked, this, &ColumnFormat::AlignCenterButtonClicked);
    connect(alignRightButton, &QToolButton::pressed, this, &ColumnFormat::AlignRightButtonPressed);
    connect(alignRightButton, &QToolButton::released, this, &ColumnFormat::AlignRightButtonReleased);
    connect(alignRightButton, &QToolButton::clicked, this, &ColumnFormat::AlignRightButtonClicked);
    connect(autoWidthButton, &QPushButton::clicked, this, &ColumnFormat::AutoColumnWidthClicked);
    connect(numberTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ColumnFormat::NumberTypeChanged);
    connect(numberFormatCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ColumnFormat::NumberFormatChanged);
    connect(numberDigitsCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ColumnFormat::NumberDigitsChanged);
    connect(showThousandsCheckBox, &QCheckBox::stateChanged, this, &ColumnFormat::NumberShowThousandsChanged);
    connect(showTrailingZerosCheckBox, &QCheckBox::stateChanged, this,
            &ColumnFormat::NumberShowTrailingZerosChanged);
    connect(applyButton, &QPushButton::clicked, this, &ColumnFormat::NumberFormatApply);
    connect(fontColorWell, &ColorWell::colorValueChanged, this, &ColumnFormat::FontColorChanged);
    connect(backgroundColorWell, &ColorWell::colorValueChanged, this, &ColumnFormat::BackgroundColorChanged);

    fontListCombo->installEventFilter(this);
    numberTypeCombo->installEventFilter(this);
    numberFormatCombo->installEventFilter(this);
}

// Window behaviour -------------------------------------------------------------

bool ColumnFormat::okToClose()
{
    // The close button only hides the window.
    if (AppShell *shell = appShell()) {
        // The shell does the hiding when there is one; otherwise the window clears its own menu
        // tick and hides itself.
        shell->showHideToolWindow(WindowKind::ColumnFormat, false);
    } else {
        checkColumnFormatMenu(false);
        hideTheWindow();
    }
    // Answered false in both cases, since the window has been hidden and is to live on with its
    // contents.
    return false;
}

void ColumnFormat::adjustMenuState() {}

// This window has no undo stack to offer: the changes made here belong to the data window, so that
// window's stack is made the active one. A hidden window leaves the active stack alone.
void ColumnFormat::setActiveUndoStack()
{
    if (!isVisible())
        return;
    if (DataWindow *w = frontDataWindow())
        w->setActiveUndoStack();
}

// The data window that changes go to. It is looked up at each call and not kept, so a change
// reaches whichever visible data window is in front at that moment. The answer is null without a
// shell or without such a window.
DataWindow *ColumnFormat::frontDataWindow() const
{
    AppShell *shell = appShell();
    return shell ? qobject_cast<DataWindow *>(shell->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly))
                 : nullptr;
}

// Puts the window to the left of the data window, tops level, and then moves it back onto the
// screen. For a frame of 265 by 456 and a data window at left 400, top 100, x is 400 - 20 - 265 =
// 115 and y is 100.
QPoint ColumnFormat::placementFor(const QSize &frameSize, const QRect &dataFrame, const QRect &screen)
{
    const int w = frameSize.width();
    const int h = frameSize.height();
    int x = dataFrame.left() - WindowMarginX - w;
    int y = dataFrame.top();
    // With a screen bottom of 899 and a data window at top 600, the lower edge would be at 1056,
    // so y becomes 899 - 456 = 443.
    if (y + h > screen.bottom())
        y = screen.bottom() - h;
    else if (y < screen.top())
        y = screen.top() + 24;
    // A data window at left 200 gives x = -85, which becomes the left edge of the screen; the two
    // windows then overlap.
    if (x < screen.left())
        x = screen.left();
    else if (x + w > screen.right() - WindowMarginX)
        x = screen.right() - WindowMarginX - w;
    return QPoint(x, y);
}

void ColumnFormat::adjustWindowPosition(bool restart)
{
    Q_UNUSED(restart);
    DataWindow *data = frontDataWindow();
    QWidget *frame = windowFrameWidget(this);
    QWidget *dataFrame = windowFrameWidget(data);
    if (!data || !frame || !dataFrame)
        return;
    // The outer frames are measured and moved, not the widgets inside them, so that the gap lies
    // between the visible window borders. The screen is the one the data window is on.
    frame->move(placementFor(frame->frameGeometry().size(), dataFrame->frameGeometry(),
                             availableScreenGeometry(data)));
}

// Sets the tick and menuChecked together, which have to agree. The flag is kept even when the
// action does not exist.
void ColumnFormat::checkColumnFormatMenu(bool check)
{
    if (QAction *a = appAction(FormatMenuAction))
        a->setChecked(check);
    menuChecked = check;
}

bool ColumnFormat::eventFilter(QObject *watched, QEvent *event)
{
    // Answering true ends the event here. Otherwise turning the wheel over one of these boxes
    // would choose another entry, and a font chosen that way would be applied to the columns at
    // once.
    if (event->type() == QEvent::Wheel
        && (watched == fontListCombo || watched == numberTypeCombo || watched == numberFormatCombo))
        return true;
    return WindowBase::eventFilter(watched, event);
}

void ColumnFormat::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // Placed beside the data window the first time only; later on the window comes back where the
    // user left it.
    if (firstShow) {
        firstShow = false;
        adjustWindowPosition(false);
    }
}

// Filling the controls ---------------------------------------------------------

void ColumnFormat::doUpdateAllControls()
{
    // A hidden window is not refreshed, so this has to be called again once the window is visible,
    // or it shows the format of an earlier selection.
    DataWindow *w = frontDataWindow();
    if (!w || !isVisible())
        return;
    w->worksheet()->selectionDisplayFormat(format);
    updateControls();
}

void ColumnFormat::updateControls()
{
    // Setting the controls sends the same signals as a user does. Without the guard, showing a
    // selection would write its values straight back to the columns.
    QScopedValueRollback<bool> guard(updating, true);
    // A value is undefined when the selected columns do not share one. The control then shows
    // nothing: the index -1 empties a combo box.
    if (format.familyDefined)
        fontListCombo->setCurrentFont(QFont(format.family));
    else
        fontListCombo->setCurrentIndex(-1);
    sizeCombo->setShownValue(format.pointSize, format.sizeDefined);
    fontColorWell->setColorAndShow(format.textColor, format.textColorDefined);
    // A style the columns do not share is shown as off.
    showStyle(boldStyleButton, format.boldDefined && format.bold);
    showStyle(underlineStyleButton, format.underlineDefined && format.underline);
    showStyle(italicStyleButton, format.italicDefined && format.italic);
    columnWidthCombo->setShownValue(format.width, format.widthDefined);
    showAlignment();
    backgroundColorWell->setColorAndShow(format.backgroundColor, format.backgroundDefined);
    numberTypeCombo->setCurrentIndex(format.typeDefined ? format.typeIndex : -1);
    updateNumberControls();
    setCheckState(showThousandsCheckBox, format.thousandsDefined, format.showThousands);
    setCheckState(showTrailingZerosCheckBox, format.trailingZerosDefined, format.showTrailingZeros);
}

// Fits the format list, the digits box and its label to the type in format, not to what the type
// box shows. updateControls calls it for a new selection and NumberTypeChanged after the user
// chose another type.
void ColumnFormat::updateNumberControls()
{
    // The guard puts back the earlier value and not simply false. Called from updateControls,
    // updating is still true afterwards, which protects the check boxes set after this call.
    QScopedValueRollback<bool> guard(updating, true);
    const int type = format.typeIndex;
    // With one type for all columns, float and double take decimal formats. Where the types
    // differ, typeIndex speaks for none of them and decimalFormatsApply decides.
    const bool decimal = format.typeDefined ? (type == ColumnDisplayFormat::FloatIndex
                                               || type == ColumnDisplayFormat::DoubleIndex)
                                            : format.decimalFormatsApply;
    bool digitsOn = false;
    if (decimal) {
        fillFormatList(menuTexts(223, 226), format.formatDefined, format.formatIndex);
        // The entries 1 and 2 of the decimal formats count decimals, the others digits.
        // NumberDecimalFormatChanged makes the same choice and has to stay in agreement.
        setDigitsLabel(format.formatDefined && (format.formatIndex == 1 || format.formatIndex == 2) ? DecimalsText
                                                                                                  : DigitsText);
        digitsOn = true;
    } else if (format.typeDefined && type == ColumnDisplayFormat::DateIndex) {
        // Dates have 14 formats, 227 to 240, and leave the digits box switched off and empty.
        fillFormatList(menuTexts(227, 240), format.dateDefined, format.dateIndex);
        setDigitsLabel(PrecisionText);
    } else if (format.typeDefined && type == ColumnDisplayFormat::TimeIndex) {
        fillFormatList(menuTexts(241, 244), format.timeDefined, format.timeIndex);
        setDigitsLabel(DigitsText);
        digitsOn = true;
    } else {
        // Integer or Text, or columns of differing kinds.
        setDigitsLabel(format.typeDefined ? DigitsText : DecimalsText);
        // The entries of the former type stay in the list, but with no current entry and the box
        // disabled they can't be chosen.
        numberFormatCombo->setCurrentIndex(-1);
        numberFormatCombo->setEnabled(false);
    }
    numberDigitsCombo->setEnabled(digitsOn);
    numberDigitsCombo->setCurrentIndex(digitsOn && format.digitsDefined ? format.digits : -1);
}

// Needs updating to be raised by the caller, because clearing and filling the list changes the
// current index and so reaches NumberFormatChanged.
void ColumnFormat::fillFormatList(const QVector<QString> &texts, bool defined, int current)
{
    numberFormatCombo->clear();
    numberFormatCombo->setEnabled(true);
    numberFormatCombo->setCurrentIndex(-1);
    for (const QString &text : texts)
        numberFormatCombo->addItem(text);
    // Set after the filling, as the first item added becomes current by itself. An index outside
    // the list shows no entry: with four texts, 4 gives -1.
    numberFormatCombo->setCurrentIndex(defined && current >= 0 && current < texts.size() ? current : -1);
}

void ColumnFormat::setDigitsLabel(int miscText)
{
    numberDigitsLabel->setText(appText(miscText));
}

// Changes the picture alone and never format, so it serves the preview while pressing as well. Any
// button other than bold and underline is taken for italic.
void ColumnFormat::showStyle(QToolButton *button, bool on)
{
    int icon = 0;
    if (button == boldStyleButton)
        icon = on ? BoldOn : BoldOff;
    else if (button == underlineStyleButton)
        icon = on ? UnderlineOn : UnderlineOff;
    else
        icon = on ? ItalicOn : ItalicOff;
    button->setIcon(appIcon(icon));
}

void ColumnFormat::showAlignment()
{
    // When the columns are aligned differently, all three buttons appear off, whatever the three
    // fields hold.
    const bool defined = format.alignmentDefined;
    alignLeftButton->setIcon(appIcon(defined && format.alignLeft ? LeftOn : LeftOff));
    alignCenterButton->setIcon(appIcon(defined && format.alignCenter ? CenterOn : CenterOff));
    alignRightButton->setIcon(appIcon(defined && format.alignRight ? RightOn : RightOff));
}

void ColumnFormat::setCheckState(QCheckBox *box, bool defined, bool on)
{
    box->setCheckState(defined ? (on ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
}

// Immediate changes -------------------------------------------------------------

void ColumnFormat::doApplyFormatChanges()
{
    // The whole format is handed over, and changeMask tells which of its fields were changed. The
    // mask may also hold number settings still waiting for Apply; the bit ApplyNumberFormat is
    // added in NumberFormatApply.
    if (DataWindow *w = frontDataWindow())
        w->applyDisplayFormat(format);
}

void ColumnFormat::FontChanged(const QFont &font)
{
    // Just the family is taken from the font; its size and style have controls of their own.
    FontFamilyChanged(font.family());
}

void ColumnFormat::FontFamilyChanged(const QString &family)
{
    // An empty family names no font and is ignored. The slots below keep to the same steps: leave
    // while updating, store the value, set its bit and its defined flag, then apply.
    if (updating || family.isEmpty())
        return;
    format.family = family;
    format.changeMask |= ColumnDisplayFormat::FamilyChanged;
    format.familyDefined = true;
    doApplyFormatChanges();
}

void ColumnFormat::FontSizeChanged(int size)
{
    if (updating)
        return;
    // Applied at each change of the box, so stepping from 10 to 12 with the arrows applies 11 on
    // the way.
    format.pointSize = size;
    format.changeMask |= ColumnDisplayFormat::PointSizeChanged;
    format.sizeDefined = true;
    doApplyFormatChanges();
}

void ColumnFormat::FontColorChanged(const QColor &color)
{
    // An invalid colour stands for no choice and must not reach the columns.
    if (updating || !color.isValid())
        return;
    format.textColor = color;
    format.changeMask |= ColumnDisplayFormat::TextColorChanged;
    format.textColorDefined = true;
    doApplyFormatChanges();
}

void ColumnFormat::BackgroundColorChanged(const QColor &color)
{
    if (updating || !color.isValid())
        return;
    format.backgroundColor = color;
    format.changeMask |= ColumnDisplayFormat::BackgroundChanged;
    format.backgroundDefined = true;
    doApplyFormatChanges();
}

// Style buttons -------------------------------------------------------------------

void ColumnFormat::toggleStyle(bool &field, int bit, QToolButton *button)
{
    // The reference leads into format, so this flips the value that is sent below. The picture
    // follows before the data window is called, and with no data window in front the button still
    // shows the new state.
    field = !field;
    showStyle(button, field);
    format.changeMask |= bit;
    doApplyFormatChanges();
}

// With bold off, pressing shows the on picture, releasing shows off again, and the click that
// follows sets the field and shows on.
void ColumnFormat::BoldStyleButtonPressed() { showStyle(boldStyleButton, !format.bold); }
void ColumnFormat::BoldStyleButtonReleased() { showStyle(boldStyleButton, format.bold); }
void ColumnFormat::BoldStyleButtonClicked()
{
    toggleStyle(format.bold, ColumnDisplayFormat::BoldChanged, boldStyleButton);
}

void ColumnFormat::UnderlineStyleButtonPressed() { showStyle(underlineStyleButton, !format.underline); }
void ColumnFormat::UnderlineStyleButtonReleased() { showStyle(underlineStyleButton, format.underline); }
void ColumnFormat::UnderlineStyleButtonClicked()
{
    toggleStyle(format.underline, ColumnDisplayFormat::UnderlineChanged, underlineStyleButton);
}

void ColumnFormat::ItalicStyleButtonPressed() { showStyle(italicStyleButton, !format.italic); }
void ColumnFormat::ItalicStyleButtonReleased() { showStyle(italicStyleButton, format.italic); }
void ColumnFormat::ItalicStyleButtonClicked()
{
    toggleStyle(format.italic, ColumnDisplayFormat::ItalicChanged, italicStyleButton);
}

// Alignment and width ---------------------------------------------------------------

void ColumnFormat::chooseAlignment(int which)
{
    // Pointers into format in the order left, center, right, so which must be 0, 1 or 2. After the
    // loop exactly one of the fields is true.
    bool *fields[3] = {&format.alignLeft, &format.alignCenter, &format.alignRight};
    // The alignment already held in format is not sent again.
    if (*fields[which])
        return;
    for (int i = 0; i < 3; ++i)
        *fields[i] = i == which;
    format.changeMask |= ColumnDisplayFormat::AlignmentChanged;
    {
        // The pictures follow the fields now, whatever the columns had;
        // the defined flag itself stays as it was.
        QScopedValueRollback<bool> defined(format.alignmentDefined, true);
        showAlignment();
    }
    doApplyFormatChanges();
}

// Previews the choice by drawing all three buttons; the fields of format do not change until the
// click.
void ColumnFormat::AlignLeftButtonPressed()
{
    alignLeftButton->setIcon(appIcon(LeftOn));
    alignCenterButton->setIcon(appIcon(CenterOff));
    alignRightButton->setIcon(appIcon(RightOff));
}

void ColumnFormat::AlignCenterButtonPressed()
{
    alignLeftButton->setIcon(appIcon(LeftOff));
    alignCenterButton->setIcon(appIcon(CenterOn));
    alignRightButton->setIcon(appIcon(RightOff));
}

void ColumnFormat::AlignRightButtonPressed()
{
    alignLeftButton->setIcon(appIcon(LeftOff));
    alignCenterButton->setIcon(appIcon(CenterOff));
    alignRightButton->setIcon(appIcon(RightOn));
}

void ColumnFormat::AlignLeftButtonReleased()
{
    // Draws the buttons from the fields again, which undoes the preview. The flag is raised for
    // the drawing alone, as showAlignment would otherwise show all three off. Since it draws every
    // button, the other two release slots can share it.
    QScopedValueRollback<bool> defined(format.alignmentDefined, true);
    showAlignment();
}

void ColumnFormat::AlignCenterButtonReleased() { AlignLeftButtonReleased(); }
void ColumnFormat::AlignRightButtonReleased() { AlignLeftButtonReleased(); }

void ColumnFormat::AlignLeftButtonClicked() { chooseAlignment(0); }
void ColumnFormat::AlignCenterButtonClicked() { chooseAlignment(1); }
void ColumnFormat::AlignRightButtonClicked() { chooseAlignment(2); }

void ColumnFormat::AlignColumnWidthChanged(int width)
{
    // The guard matters here in particular: showing the width of a selection would otherwise set
    // that width on the columns again.
    if (updating)
        return;
    format.width = width;
    format.widthDefined = true;
    // The width takes a call of its own and sets no bit in changeMask, so it does not pass through
    // doApplyFormatChanges.
    if (DataWindow *w = frontDataWindow())
        w->setSelectedColumnsWidth(width);
}

void ColumnFormat::AutoColumnWidthClicked()
{
    DataWindow *w = frontDataWindow();
    if (!w)
        return;
    // The width and the flag come back through the two variables. When the columns end up with
    // different widths, uniform is false and the width box is shown as undefined.
    int width = format.width;
    bool uniform = false;
    w->autoSizeSelectedColumns(width, uniform, false);
    format.width = width;
    format.widthDefined = uniform;
    // Its guard keeps the new value in the width box from calling AlignColumnWidthChanged, which
    // would undo the sizing by giving the selected columns one width.
    updateControls();
}

// Number type and format, applied together --------------------------------------------

void ColumnFormat::NumberTypeChanged(int index)
{
    // The index -1 means that the box was emptied, which is no choice of a type.
    if (updating || index == -1)
        return;
    format.typeIndex = index;
    format.changeMask |= ColumnDisplayFormat::TypeChanged;
    format.typeDefined = true;
    // The format list has to change with the type at once, so that the user can pick a format for
    // it. The columns themselves stay as they are until Apply.
    updateNumberControls();
}

void ColumnFormat::NumberFormatChanged(int index)
{
    if (updating || index == -1)
        return;
    // One box serves three lists, so the type decides which field takes the index: entry 2 goes to
    // dateIndex for a date and to timeIndex for a time. Integer and Text have no formats and fall
    // to the default.
    switch (format.typeIndex) {
    case ColumnDisplayFormat::FloatIndex:
    case ColumnDisplayFormat::DoubleIndex:
        NumberDecimalFormatChanged(index);
        break;
    case ColumnDisplayFormat::DateIndex:
        NumberDateFormatChanged(index);
        break;
    case ColumnDisplayFormat::TimeIndex:
        NumberTimeFormatChanged(index);
        break;
    default:
        break;
    }
}

void ColumnFormat::NumberDecimalFormatChanged(int index)
{
    if (updating || index == -1)
        return;
    format.formatIndex = index;
    format.changeMask |= ColumnDisplayFormat::FormatChanged;
    format.formatDefined = true;
    // Changes the label without refilling the list, which would disturb the choice just made.
    setDigitsLabel(index == 1 || index == 2 ? DecimalsText : DigitsText);
}

void ColumnFormat::NumberDateFormatChanged(int index)
{
    if (updating || index == -1)
        return;
    format.dateIndex = index;
    format.changeMask |= ColumnDisplayFormat::DateChanged;
    format.dateDefined = true;
}

void ColumnFormat::NumberTimeFormatChanged(int index)
{
    if (updating || index == -1)
        return;
    format.timeIndex = index;
    format.changeMask |= ColumnDisplayFormat::TimeChanged;
    format.timeDefined = true;
}

void ColumnFormat::NumberDigitsChanged(int index)
{
    if (updating || index == -1)
        return;
    // Waits for Apply like the type and the format.
    format.digits = index;
    format.changeMask |= ColumnDisplayFormat::DigitsChanged;
    format.digitsDefined = true;
}

// Common to both check boxes: field and defined refer to members of format, and bit marks the
// setting in changeMask. Nothing is applied here.
void ColumnFormat::checkBoxChanged(QCheckBox *box, int state, bool &field, bool &defined, int bit)
{
    if (updating)
        return;
    if (state == Qt::PartiallyChecked) {
        // The box steps from unchecked to partly checked; a click always
        // means "on" here, and the change comes back with the checked state.
        box->setCheckState(Qt::Checked);
        // setCheckState has by now called the slot again with the checked state, which stored the
        // value and the bit, so there is nothing left to do.
        return;
    }
    // For a box that starts unchecked, a click gives partly checked, which becomes checked and
    // stores true; the next click gives unchecked and stores false.
    field = state == Qt::Checked;
    defined = true;
    format.changeMask |= bit;
}

void ColumnFormat::NumberShowThousandsChanged(int state)
{
    checkBoxChanged(showThousandsCheckBox, state, format.showThousands, format.thousandsDefined,
                    ColumnDisplayFormat::ThousandsChanged);
}

void ColumnFormat::NumberShowTrailingZerosChanged(int state)
{
    checkBoxChanged(showTrailingZerosCheckBox, state, format.showTrailingZeros, format.trailingZerosDefined,
                    ColumnDisplayFormat::TrailingZerosChanged);
}

void ColumnFormat::NumberFormatApply()
{
    // With no change recorded since the mask was last 0, the columns are left alone.
    if (format.changeMask == 0)
        return;
    // Tells the data window that the number settings gathered in format are to be carried out now,
    // and not merely noted as changed.
    format.changeMask |= ColumnDisplayFormat::ApplyNumberFormat;
    doApplyFormatChanges();
}
