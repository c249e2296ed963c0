/*
 * Edits a label's text with its fonts, colour, alignment, rotation and erase flag. The constructor
 * loads the label into a QTextEdit through m_conversion; m_state holds the format found at the
 * cursor or selection, and refresh() brings it from the document to the controls. In the other
 * direction, a control's slot changes m_state and merges the same change into the document. The
 * updating flag is held while code applies formats or sets controls, so that neither direction
 * sets off the other. With styleRuns false the text is read-only and a format applies to all of
 * it. The caller's variables are written only in accept().
 */
#include "dialogs/LabelEditor.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/DialogGeometry.h"
#include "core/NamedWidget.h"
#include "core/PaletteHelpers.h"
#include "core/RecentFontComboBox.h"
#include "core/ZPLabel.h"
#include "plotwindow/pickers/FontSizeCombo.h"
#include "plotwindow/pickers/PlotColorWell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pictures of the application's icon table: each button's "Active" one;
// its "Pressed" one follows by the offset given with it.
enum Icon {
    // A style or script button takes two numbers: Bold is 49 and, when pressed, 50, so Italic
    // starts at 51.
    BoldOff = 49,
    ItalicOff = 51,
    UnderlineOff = 53,
    // The alignment buttons take 55 to 57 and their pressed pictures 58 to 60, which is why the
    // next entry starts at 61.
    LeftOff = 55,
    CenterOff = 56,
    RightOff = 57,
    OverlineOff = 61,
    StrikeOutOff = 63,
    NormalOff = 65,
    SuperOff = 67,
    SubOff = 69,
    AltFontOff = 71,
};
// Style and script buttons keep their pair side by side; the alignment
// pictures are grouped, the three "Pressed" ones after the three "Active".
constexpr int PairedOffset = 1;
constexpr int AlignOffset = 3;

// Texts of MiscStrings.
constexpr int RotationTexts = 464;
// Texts 464 to 467 belong to the rotation codes 0 to 3, and the group title follows them directly.
constexpr int RotationCount = 4;
constexpr int GroupTitleText = 468;

// The weights that styleClicked() and PlainStyleClicked() give to bold and plain text.
constexpr int BoldWeight = 75;
constexpr int NormalWeight = 50;
constexpr int GroupFrameWidth = 3;

// The picture number is kept on the button as a property, because a QIcon does not tell which
// table entry it came from.
const char *const kIconProperty = "iconNumber";

void showIcon(QToolButton *button, int number)
{
    button->setIcon(appIcon(number));
    button->setProperty(kIconProperty, number);
}

// With the border switched off, a button looks pressed only because showIcon() swaps its picture.
// The dots are the text Qt shows when the icon is empty.
QToolButton *iconButton(QWidget *parent, const char *name, const QSize &size, int icon)
{
    auto *button = named(new QToolButton(parent), name);
    button->setFixedSize(size);
    button->setStyleSheet(QStringLiteral("border: 0"));
    button->setIconSize(size);
    button->setText(QStringLiteral("..."));
    showIcon(button, icon);
    return button;
}

// Each code is a backslash and a letter, so it adds two characters to the text.
const QString kSuperCode = QStringLiteral("\\u");
const QString kSubCode = QStringLiteral("\\d");
const QString kAltFontCode = QStringLiteral("\\f");
const QString kNormalCode = QStringLiteral("\\n");

} // namespace

// The label and the three output pointers may be null: alignment and rotation then start at 0, and
// accept() skips whatever is missing. The pointers are kept, so their targets must outlive the
// dialog.
LabelEditor::LabelEditor(ZPLabel *label_, int *alignment, int *rotation_, bool *erase,
                         const QVector<QColor> &palette_, bool styleRuns_, bool colorEnabled_, QWidget *parent)
    : QDialog(parent)
    , label(label_)
    , alignmentOut(alignment)
    , rotationOut(rotation_)
    , eraseOut(erase)
    , palette(palette_)
    , m_conversion(palette_)
    , styleRuns(styleRuns_)
    , colorEnabled(colorEnabled_)
    , rotation(rotation_ ? *rotation_ : 0)
{
    m_state.setAlignmentCode(alignment ? *alignment : 0);
    // The font box names every family the label uses, installed or not.
    if (label) {
        QStringList families;
        for (const ZPStyleRun &run : label->runs())
            families.append(run.family());
        RecentFontComboBox::includeFamilies(families);
    }
    buildForm();
    if (!styleRuns)
        setWindowTitle(appText(GroupTitleText));
    // Key events arrive at the text edit itself and wheel events at its viewport, so both are
    // watched.
    for (QObject *watched : std::initializer_list<QObject *>{fontComboBox, sizeCombo, rotationCombo, labelEdit,
                                                             labelEdit->viewport()})
        watched->installEventFilter(this);
    labelEdit->setAcceptDrops(false);
    DialogGeometry::restore(this);

    int length = 0;
    {
        // Without a label the edit stays empty and length stays 0, so nothing is selected below.
        const QScopedValueRollback<bool> quiet(updating, true);
        labelEdit->clear();
        QTextCursor cursor(labelEdit->document());
        if (label)
            length = m_conversion.load(*label, cursor, m_state);
        labelEdit->setTextCursor(cursor);
    }
    if (styleRuns) {
        // With all the text selected, the first style chosen applies to the whole label. The two
        // remembered values are what selectionChanged() compares with, and they are set here
        // because that slot is not connected yet.
        if (length > 0)
            labelEdit->selectAll();
        const QTextCursor cursor = labelEdit->textCursor();
        hadSelection = cursor.hasSelection();
        selectionLength = cursor.selectionEnd() - cursor.selectionStart();
    } else {
        // The text is for viewing only in this mode; applyCharFormat() changes the whole document
        // instead of a selection.
        labelEdit->setReadOnly(true);
        labelEdit->setTextInteractionFlags(Qt::NoTextInteraction);
        labelEdit->setFrameStyle(QFrame::Box | QFrame::Plain);
        labelEdit->setLineWidth(GroupFrameWidth);
        labelEdit->viewport()->setCursor(Qt::ArrowCursor);
    }
    // Gives every paragraph the alignment held in m_state and remembers it, so that
    // receiveTextChanged() can restore it later.
    applyAlignment();
    QTextCursor probe = labelEdit->textCursor();
    // The document is inspected first, because setControlValues() shows only what is in m_state.
    getCurrentValues(probe);
    setControlValues();
    // Loading is not the user's edit: undo must not take the text away.
    labelEdit->document()->clearUndoRedoStacks();

    {
        const QScopedValueRollback<bool> quiet(updating, true);
        eraseBackground->setChecked(erase && *erase);
        // A rotation outside 0 to 3 leaves the box without a selection, but the number itself is
        // kept and handed back by accept() unless the user chooses another.
        rotationCombo->setCurrentIndex(rotation >= 0 && rotation < RotationCount ? rotation : -1);
        colorWell->setColorPalette(palette);
        colorWell->setEnabled(colorEnabled);
    }
    if (!styleRuns) {
        // Codes cannot be inserted in this mode. insertScriptCode() and insertNormalCode() test
        // styleRuns as well, since the keyboard reaches them without these buttons.
        for (QToolButton *b : {normalButton, superButton, subButton, altfontButton})
            b->setEnabled(false);
    }
    // Connected last, so that none of the loading and filling above runs a slot.
    connectControls();
    labelEdit->setFocus();
}

LabelEditor::~LabelEditor() = default;

// Creates the controls and layouts without the label's values. Only OK and Cancel are connected
// here; connectControls() does the rest once the values are in.
void LabelEditor::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LabelEditor"));
    resize(548, 223);
    setWindowTitle(tr("Edit String"));

    const QSize styleSize(24, 24);
    const QSize alignSize(24, 26);
    fontComboBox = named(new RecentFontComboBox(this), "fontComboBox");
    fontComboBox->setMinimumWidth(160);
    sizeCombo = named(new FontSizeCombo(this), "sizeCombo");
    boldButton = iconButton(this, "boldButton", styleSize, BoldOff);
    italicButton = iconButton(this, "italicButton", styleSize, ItalicOff);
    underlineButton = iconButton(this, "underlineButton", styleSize, UnderlineOff);
    overlineButton = iconButton(this, "overlineButton", styleSize, OverlineOff);
    strikeoutButton = iconButton(this, "strikeoutButton", styleSize, StrikeOutOff);
    normalButton = iconButton(this, "normalButton", styleSize, NormalOff);
    superButton = iconButton(this, "superButton", styleSize, SuperOff);
    subButton = iconButton(this, "subButton", styleSize, SubOff);
    altfontButton = iconButton(this, "altfontButton", styleSize, AltFontOff);
    leftButton = iconButton(this, "leftButton", alignSize, LeftOff);
    centerButton = iconButton(this, "centerButton", alignSize, CenterOff);
    rightButton = iconButton(this, "rightButton", alignSize, RightOff);
    rotationCombo = named(new QComboBox(this), "rotationCombo");
    rotationCombo->setMinimumWidth(90);
    // The index in the box is the rotation code itself, so the texts must be added in the order of
    // the codes.
    for (int i = 0; i < RotationCount; ++i)
        rotationCombo->addItem(appText(RotationTexts + i));
    colorWell = named(new PlotColorWell(this), "colorWell");
    colorWell->setFixedSize(48, 26);
    colorWell->setStyleSheet(QStringLiteral("border: 0"));
    colorWell->setIconSize(QSize(48, 26));
    colorWell->setText(QString());
    labelEdit = named(new QTextEdit(this), "labelEdit");
    eraseBackground = named(new QCheckBox(tr("Erase Background"), this), "eraseBackground");
    buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "buttonBox");

    auto *styles = new QHBoxLayout;
    styles->addWidget(sizeCombo);
    for (QToolButton *b : {boldButton, italicButton, underlineButton, overlineButton, strikeoutButton})
        styles->addWidget(b);
    auto *fontColumn = new QVBoxLayout;
    fontColumn->addWidget(fontComboBox);
    fontColumn->addLayout(styles);

    auto *scripts = new QHBoxLayout;
    for (QToolButton *b : {normalButton, superButton, subButton, altfontButton})
        scripts->addWidget(b);
    auto *aligns = new QHBoxLayout;
    aligns->setSpacing(0);
    for (QToolButton *b : {leftButton, centerButton, rightButton})
        aligns->addWidget(b);
    aligns->addStretch();
    auto *codeColumn = new QVBoxLayout;
    codeColumn->addLayout(scripts);
    codeColumn->addLayout(aligns);

    auto *turnColumn = new QVBoxLayout;
    turnColumn->addWidget(rotationCombo);
    turnColumn->addWidget(colorWell);

    auto *top = new QHBoxLayout;
    top->addLayout(fontColumn);
    top->addLayout(codeColumn);
    top->addLayout(turnColumn);
    top->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(eraseBackground);
    bottom->addStretch();
    bottom->addWidget(buttonBox);

    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(labelEdit, 1);
    column->addLayout(bottom);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &LabelEditor::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &LabelEditor::reject);
}

void LabelEditor::connectControls()
{
    connect(fontComboBox, &RecentFontComboBox::currentFontFamilyChanged, this, &LabelEditor::FontFamilyChanged);
    connect(sizeCombo, &FontSizeCombo::fontSizeChanged, this, &LabelEditor::FontSizeChanged);
    connect(rotationCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &LabelEditor::RotationChanged);
    connect(colorWell, &PlotColorWell::colorValueChanged, this, &LabelEditor::FontColorChanged);

    // One row for each picture button. On a click Qt emits released before clicked, so the
    // released slot first shows the old state again and the clicked slot then shows the new one.
    // When the mouse is dragged off the button, released comes alone and nothing has changed.
    struct Triple
    {
        QToolButton *button;
        void (LabelEditor::*pressed)();
        void (LabelEditor::*released)();
        void (LabelEditor::*clicked)();
    };
    const Triple triples[] = {
        {boldButton, &LabelEditor::BoldStyleButtonPressed, &LabelEditor::BoldStyleButtonReleased,
         &LabelEditor::BoldStyleButtonClicked},
        {italicButton, &LabelEditor::ItalicStyleButtonPressed, &LabelEditor::ItalicStyleButtonReleased,
         &LabelEditor::ItalicStyleButtonClicked},
        {underlineButton, &LabelEditor::UnderlineStyleButtonPressed, &LabelEditor::UnderlineStyleButtonReleased,
         &LabelEditor::UnderlineStyleButtonClicked},
        {overlineButton, &LabelEditor::OverlineStyleButtonPressed, &LabelEditor::OverlineStyleButtonReleased,
         &LabelEditor::OverlineStyleButtonClicked},
        {strikeoutButton, &LabelEditor::StrikeoutStyleButtonPressed, &LabelEditor::StrikeoutStyleButtonReleased,
         &LabelEditor::StrikeoutStyleButtonClicked},
        {normalButton, &LabelEditor::NormalButtonPressed, &LabelEditor::NormalButtonReleased,
         &LabelEditor::NormalButtonClicked},
        {superButton, &LabelEditor::SuperButtonPressed, &LabelEditor::SuperButtonReleased,
         &LabelEditor::SuperButtonClicked},
        {subButton, &LabelEditor::SubButtonPressed, &LabelEditor::SubButtonReleased, &LabelEditor::SubButtonClicked},
        {altfontButton, &LabelEditor::AltFontButtonPressed, &LabelEditor::AltFontButtonReleased,
         &LabelEditor::AltFontButtonClicked},
        // One released slot serves the three alignment buttons.
        {leftButton, &LabelEditor::AlignLeftButtonPressed, &LabelEditor::AlignLeftButtonReleased,
         &LabelEditor::AlignLeftButtonClicked},
        {centerButton, &LabelEditor::AlignCenterButtonPressed, &LabelEditor::AlignLeftButtonReleased,
         &LabelEditor::AlignCenterButtonClicked},
        {rightButton, &LabelEditor::AlignRightButtonPressed, &LabelEditor::AlignLeftButtonReleased,
         &LabelEditor::AlignRightButtonClicked},
    };
    for (const Triple &t : triples) {
        connect(t.button, &QToolButton::pressed, this, t.pressed);
        connect(t.button, &QToolButton::released, this, t.released);
        connect(t.button, &QToolButton::clicked, this, t.clicked);
    }

    // These three carry changes made in the text back to the controls.
    connect(labelEdit, &QTextEdit::selectionChanged, this, &LabelEditor::selectionChanged);
    connect(labelEdit, &QTextEdit::cursorPositionChanged, this, &LabelEditor::currentPositionChanged);
    connect(labelEdit, &QTextEdit::textChanged, this, &LabelEditor::receiveTextChanged);
}

void LabelEditor::getCurrentValues(QTextCursor &cursor)
{
    m_conversion.inspect(cursor, m_state);
}

// m_state keeps a colour as a palette index, so the colour is looked up before it is handed on.
void LabelEditor::saveCurrentFormat(const QFont &font, const QColor &color, bool reset)
{
    m_state.saveCurrentFormat(font, findPaletteIndex(palette, color, BlackColorIndex), reset);
}

void LabelEditor::accept()
{
    if (label)
        m_conversion.writeBack(*labelEdit->document(), *label);
    if (rotationOut)
        *rotationOut = rotation;
    if (eraseOut)
        *eraseOut = eraseBackground->isChecked();
    // The paragraph at the cursor speaks for the whole label, which relies on
    // mergeParagraphAlignment() giving all paragraphs the same alignment.
    m_state.readAlignment(labelEdit->textCursor().blockFormat().alignment());
    if (alignmentOut)
        *alignmentOut = m_state.alignmentCode();
    DialogGeometry::save(this);
    QDialog::accept();
}

// With style runs, the change goes to the selection or, without one, to the text typed next. It is
// merged, so properties it does not hold stay as they are: a change with only a weight keeps each
// run's family and colour.
void LabelEditor::applyCharFormat(const QTextCharFormat &change)
{
    const QScopedValueRollback<bool> quiet(updating, true);
    if (styleRuns) {
        labelEdit->mergeCurrentCharFormat(change);
        return;
    }
    // A separate cursor covers the whole document, so the edit's own cursor is not moved, and the
    // edit block makes this one undo step.
    QTextCursor all(labelEdit->document());
    all.select(QTextCursor::Document);
    all.beginEditBlock();
    all.mergeCharFormat(change);
    all.endEditBlock();
}

void LabelEditor::FontChanged(const QFont &font)
{
    FontFamilyChanged(font.family());
}

void LabelEditor::FontFamilyChanged(const QString &family)
{
    if (updating)
        return;
    m_state.fontFamily = family;
    // The affected text now has a single family, so the font box may name it again.
    m_state.sameFamily = true;
    QTextCharFormat change;
    change.setFontFamily(family);
    // Pasted text may carry a list of families that would hide the one set.
    change.setFontFamilies(QStringList{family});
    applyCharFormat(change);
}

void LabelEditor::FontSizeChanged(int size)
{
    // The value -1 is what setControlValues() puts into the box for mixed sizes; it is not a size
    // to apply.
    if (updating || size == -1)
        return;
    m_state.fontSize = size;
    m_state.sameSize = true;
    QTextCharFormat change;
    change.setFontPointSize(size);
    applyCharFormat(change);
}

void LabelEditor::FontColorChanged(int index)
{
    if (updating)
        return;
    m_state.colorIndex = index;
    m_state.sameColor = true;
    applyCharFormat(m_conversion.colorFormat(index));
}

// The text in the edit is not turned; the code only waits for accept().
void LabelEditor::RotationChanged(int index)
{
    if (updating)
        return;
    rotation = index;
}

// Returns a reference into m_state, so that styleClicked() and PlainStyleClicked() can write
// through it. StrikeOut leaves the switch for the last return, which a new style without its own
// case would reach too.
bool &LabelEditor::styleValue(Style style)
{
    switch (style) {
    case Style::Bold: return m_state.isBold;
    case Style::Italic: return m_state.isItalic;
    case Style::Underline: return m_state.isUnderline;
    case Style::Overline: return m_state.isOverline;
    case Style::StrikeOut: break;
    }
    return m_state.isStrikeOut;
}

// Companion of styleValue() for the flag that must also be true before setControlValues() shows a
// style as on.
bool &LabelEditor::styleSame(Style style)
{
    switch (style) {
    case Style::Bold: return m_state.sameBold;
    case Style::Italic: return m_state.sameItalic;
    case Style::Underline: return m_state.sameUnderline;
    case Style::Overline: return m_state.sameOverline;
    case Style::StrikeOut: break;
    }
    return m_state.sameStrikeOut;
}

// Strikeout is preset and the other cases replace it. Bold, for example, shows picture 49 when off
// and 49 + 1 = 50 when on.
void LabelEditor::showStyleButton(Style style, bool on)
{
    QToolButton *button = strikeoutButton;
    int off = StrikeOutOff;
    switch (style) {
    case Style::Bold: button = boldButton; off = BoldOff; break;
    case Style::Italic: button = italicButton; off = ItalicOff; break;
    case Style::Underline: button = underlineButton; off = UnderlineOff; break;
    case Style::Overline: button = overlineButton; off = OverlineOff; break;
    case Style::StrikeOut: break;
    }
    showIcon(button, on ? off + PairedOffset : off);
}

// Flips the stored value and marks it as uniform, since the whole selection receives the one
// result. With isBold false, a click merges weight 75 and the next click weight 50. The picture is
// set here too because the keyboard shortcuts come without a press or release.
void LabelEditor::styleClicked(Style style)
{
    bool &value = styleValue(style);
    value = !value;
    styleSame(style) = true;
    showStyleButton(style, value);
    QTextCharFormat change;
    switch (style) {
    case Style::Bold: change.setFontWeight(value ? BoldWeight : NormalWeight); break;
    case Style::Italic: change.setFontItalic(value); break;
    case Style::Underline:
        change.setUnderlineStyle(value ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
        break;
    case Style::Overline: change.setFontOverline(value); break;
    case Style::StrikeOut: change.setFontStrikeOut(value); break;
    }
    applyCharFormat(change);
}

// Clears all five styles in one merged change. Family, size and colour are not part of it and stay
// as they are.
void LabelEditor::PlainStyleClicked()
{
    for (Style s : {Style::Bold, Style::Underline, Style::Italic, Style::Overline, Style::StrikeOut}) {
        styleValue(s) = false;
        styleSame(s) = true;
        showStyleButton(s, false);
    }
    QTextCharFormat change;
    change.setFontWeight(NormalWeight);
    change.setUnderlineStyle(QTextCharFormat::NoUnderline);
    change.setFontItalic(false);
    change.setFontOverline(false);
    change.setFontStrikeOut(false);
    applyCharFormat(change);
}

// For each style, the pressed slot previews the state a click would give, the released slot shows
// the stored state again, and only the clicked slot changes m_state and the text.
void LabelEditor::BoldStyleButtonPressed() { showStyleButton(Style::Bold, !m_state.isBold); }
void LabelEditor::BoldStyleButtonReleased() { showStyleButton(Style::Bold, m_state.isBold); }
void LabelEditor::BoldStyleButtonClicked() { styleClicked(Style::Bold); }
void LabelEditor::UnderlineStyleButtonPressed() { showStyleButton(Style::Underline, !m_state.isUnderline); }
void LabelEditor::UnderlineStyleButtonReleased() { showStyleButton(Style::Underline, m_state.isUnderline); }
void LabelEditor::UnderlineStyleButtonClicked() { styleClicked(Style::Underline); }
void LabelEditor::ItalicStyleButtonPressed() { showStyleButton(Style::Italic, !m_state.isItalic); }
void LabelEditor::ItalicStyleButtonReleased() { showStyleButton(Style::Italic, m_state.isItalic); }
void LabelEditor::ItalicStyleButtonClicked() { styleClicked(Style::Italic); }
void LabelEditor::OverlineStyleButtonPressed() { showStyleButton(Style::Overline, !m_state.isOverline); }
void LabelEditor::OverlineStyleButtonReleased() { showStyleButton(Style::Overline, m_state.isOverline); }
void LabelEditor::OverlineStyleButtonClicked() { styleClicked(Style::Overline); }
void LabelEditor::StrikeoutStyleButtonPressed() { showStyleButton(Style::StrikeOut, !m_state.isStrikeOut); }
void LabelEditor::StrikeoutStyleButtonReleased() { showStyleButton(Style::StrikeOut, m_state.isStrikeOut); }
void LabelEditor::StrikeoutStyleButtonClicked() { styleClicked(Style::StrikeOut); }

// Draws the buttons from m_state; with none of the three flags set, all of them look released.
// Left, for example, shows 55 + 3 = 58 when active.
void LabelEditor::showAlignButtons()
{
    showIcon(leftButton, m_state.alignLeft ? LeftOff + AlignOffset : LeftOff);
    showIcon(centerButton, m_state.alignCenter ? CenterOff + AlignOffset : CenterOff);
    showIcon(rightButton, m_state.alignRight ? RightOff + AlignOffset : RightOff);
}

// A preview only: m_state is untouched, so showAlignButtons() can bring back the real state on
// release.
void LabelEditor::alignPressed(Align align)
{
    showIcon(leftButton, LeftOff);
    showIcon(centerButton, CenterOff);
    showIcon(rightButton, RightOff);
    switch (align) {
    case Align::Left: showIcon(leftButton, LeftOff + AlignOffset); break;
    case Align::Center: showIcon(centerButton, CenterOff + AlignOffset); break;
    case Align::Right: showIcon(rightButton, RightOff + AlignOffset); break;
    }
}

void LabelEditor::alignClicked(Align align)
{
    const bool current = (align == Align::Left && m_state.alignLeft)
                         || (align == Align::Center && m_state.alignCenter)
                         || (align == Align::Right && m_state.alignRight);
    // The active alignment cannot be switched off, only replaced by another one.
    if (current)
        return;
    m_state.alignLeft = align == Align::Left;
    m_state.alignCenter = align == Align::Center;
    m_state.alignRight = align == Align::Right;
    showAlignButtons();
    if (!updating)
        applyAlignment();
}

// AlignAbsolute keeps left and right from being swapped in right-to-left text. With no flag set,
// the paragraphs and the remembered alignment stay as they are.
void LabelEditor::applyAlignment()
{
    Qt::Alignment alignment;
    if (m_state.alignLeft)
        alignment = Qt::AlignLeft | Qt::AlignAbsolute;
    else if (m_state.alignCenter)
        alignment = Qt::AlignHCenter;
    else if (m_state.alignRight)
        alignment = Qt::AlignRight | Qt::AlignAbsolute;
    else
        return;
    m_paragraphAlignment = alignment;
    mergeParagraphAlignment(false);
}

void LabelEditor::mergeParagraphAlignment(bool withLastEdit)
{
    if (!m_paragraphAlignment)
        return;
    // Qt reports formatting through textChanged as well, and receiveTextChanged() must not treat
    // this change as the user's edit.
    const QScopedValueRollback<bool> quiet(updating, true);
    QTextBlockFormat change;
    change.setAlignment(*m_paragraphAlignment);
    QTextCursor all(labelEdit->document());
    all.select(QTextCursor::Document);
    // After an edit, one undo takes back both.
    if (withLastEdit)
        all.joinPreviousEditBlock();
    else
        all.beginEditBlock();
    all.mergeBlockFormat(change);
    all.endEditBlock();
}

// The flags are compared exactly, so a paragraph with plain AlignLeft differs from the remembered
// left alignment, which includes AlignAbsolute, and gets corrected. Without a remembered alignment
// there is nothing to restore, hence true.
bool LabelEditor::paragraphsKeepAlignment() const
{
    if (!m_paragraphAlignment)
        return true;
    for (QTextBlock b = labelEdit->document()->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().alignment() != *m_paragraphAlignment)
            return false;
    return true;
}

// The pressed slots preview, the released slots all redraw from m_state, and the clicked slots
// make the choice.
void LabelEditor::AlignLeftButtonPressed() { alignPressed(Align::Left); }
void LabelEditor::AlignLeftButtonReleased() { showAlignButtons(); }
void LabelEditor::AlignLeftButtonClicked() { alignClicked(Align::Left); }
void LabelEditor::AlignCenterButtonPressed() { alignPressed(Align::Center); }
void LabelEditor::AlignCenterButtonReleased() { showAlignButtons(); }
void LabelEditor::AlignCenterButtonClicked() { alignClicked(Align::Center); }
void LabelEditor::AlignRightButtonPressed() { alignPressed(Align::Right); }
void LabelEditor::AlignRigntButtonReleased() { showAlignButtons(); }
void LabelEditor::AlignRightButtonClicked() { alignClicked(Align::Right); }

void LabelEditor::insertScriptCode(const QString &code)
{
    // Ctrl+U, Ctrl+D and Ctrl+F arrive here even while the buttons are disabled.
    if (!styleRuns)
        return;
    QTextCursor cursor = labelEdit->textCursor();
    if (!cursor.hasSelection()) {
        cursor.insertText(code);
        labelEdit->setTextCursor(cursor);
        return;
    }
    const int a = cursor.selectionStart();
    const int b = cursor.selectionEnd();
    // The end is handled first, because inserting at a would shift b. The edit block lets one undo
    // remove both codes.
    cursor.beginEditBlock();
    cursor.setPosition(b);
    cursor.insertText(kNormalCode);
    cursor.setPosition(a);
    cursor.insertText(code);
    cursor.endEditBlock();
    // Selects the text again together with its codes. For the 2 in x2, a is 1 and b is 2, so the
    // selection runs from 1 to 2 + 2 + 2 = 6.
    cursor.setPosition(a);
    cursor.setPosition(b + code.size() + kNormalCode.size(), QTextCursor::KeepAnchor);
    labelEdit->setTextCursor(cursor);
}

// Unlike insertScriptCode(), this puts its code only in front of a selection: with the b selected
// in ab, the text becomes a\nb.
void LabelEditor::insertNormalCode()
{
    if (!styleRuns)
        return;
    QTextCursor cursor = labelEdit->textCursor();
    if (!cursor.hasSelection()) {
        cursor.insertText(kNormalCode);
        labelEdit->setTextCursor(cursor);
        return;
    }
    // The user's selection moves along and keeps the text it held.
    QTextCursor at(labelEdit->document());
    at.setPosition(cursor.selectionStart());
    at.insertText(kNormalCode);
}

// The script buttons have no on or off state, so their pictures change only for the time of the
// press.
void LabelEditor::NormalButtonPressed() { showIcon(normalButton, NormalOff + PairedOffset); }
void LabelEditor::NormalButtonReleased() { showIcon(normalButton, NormalOff); }
void LabelEditor::NormalButtonClicked() { insertNormalCode(); }
void LabelEditor::SuperButtonPressed() { showIcon(superButton, SuperOff + PairedOffset); }
void LabelEditor::SuperButtonReleased() { showIcon(superButton, SuperOff); }
void LabelEditor::SuperButtonClicked() { insertScriptCode(kSuperCode); }
void LabelEditor::SubButtonPressed() { showIcon(subButton, SubOff + PairedOffset); }
void LabelEditor::SubButtonReleased() { showIcon(subButton, SubOff); }
void LabelEditor::SubButtonClicked() { insertScriptCode(kSubCode); }
void LabelEditor::AltFontButtonPressed() { showIcon(altfontButton, AltFontOff + PairedOffset); }
void LabelEditor::AltFontButtonReleased() { showIcon(altfontButton, AltFontOff); }
void LabelEditor::AltFontButtonClicked() { insertScriptCode(kAltFontCode); }

// Shows m_state in the controls, with updating held so that their signals do not write the values
// back into the text. For mixed formats the font box is emptied and the size is given as -1, and a
// style button looks on only if the style is both set and uniform.
void LabelEditor::setControlValues()
{
    const QScopedValueRollback<bool> quiet(updating, true);
    fontComboBox->setCurrentFontFamily(m_state.sameFamily ? m_state.fontFamily : QString());
    if (!m_state.sameFamily)
        fontComboBox->setCurrentIndex(-1);
    sizeCombo->setFontSize(m_state.sameSize ? m_state.fontSize : -1);
    colorWell->setColorIndex(m_state.colorIndex, m_state.sameColor);
    for (Style s : {Style::Bold, Style::Italic, Style::Underline, Style::Overline, Style::StrikeOut})
        showStyleButton(s, styleValue(s) && styleSame(s));
    showAlignButtons();
}

// Reads format and alignment at the cursor into m_state, then shows them. The user's edits and
// cursor moves all end here.
void LabelEditor::refresh()
{
    QTextCursor cursor = labelEdit->textCursor();
    getCurrentValues(cursor);
    m_state.readAlignment(labelEdit->textCursor().blockFormat().alignment());
    setControlValues();
}

void LabelEditor::currentPositionChanged()
{
    // While there is a selection, selectionChanged() does the refreshing.
    if (updating || labelEdit->textCursor().hasSelection())
        return;
    refresh();
}

void LabelEditor::selectionChanged()
{
    if (updating)
        return;
    const QTextCursor cursor = labelEdit->textCursor();
    const bool has = cursor.hasSelection();
    const int length = cursor.selectionEnd() - cursor.selectionStart();
    // Controls are refreshed when a selection appears, disappears or changes its length. A plain
    // cursor move is left to currentPositionChanged().
    if (has == hadSelection && (!has || length == selectionLength))
        return;
    hadSelection = has;
    selectionLength = length;
    refresh();
}

void LabelEditor::receiveTextChanged()
{
    // The change came from applyCharFormat() or mergeParagraphAlignment(), which have m_state up
    // to date already.
    if (updating)
        return;
    // A label has one alignment for all its lines: what a paste or a new
    // line brings along (a paste over the whole text leaves a plain
    // left-aligned paragraph) takes the label's alignment back.
    if (!paragraphsKeepAlignment())
        mergeParagraphAlignment(true);
    // Comes after the alignment is restored, so that m_state is read from the final paragraphs.
    refresh();
}

// Returns true for a key it has used, which makes eventFilter() swallow the event. With false,
// keys such as Ctrl+C and Ctrl+V go on to the widget.
bool LabelEditor::controlKey(int key)
{
    auto turn = [this](int code) {
        if (!updating)
            rotation = code;
    };
    switch (key) {
    // The digits count down while the codes count up: 0 gives code 0, 9 gives 1, 8 gives 2 and 7
    // gives 3.
    case Qt::Key_0: turn(0); return true;
    case Qt::Key_9: turn(1); return true;
    case Qt::Key_8: turn(2); return true;
    case Qt::Key_7: turn(3); return true;
    case Qt::Key_B: BoldStyleButtonClicked(); return true;
    case Qt::Key_I: ItalicStyleButtonClicked(); return true;
    case Qt::Key_P: PlainStyleClicked(); return true;
    case Qt::Key_L: AlignLeftButtonClicked(); return true;
    case Qt::Key_M: AlignCenterButtonClicked(); return true;
    case Qt::Key_R: AlignRightButtonClicked(); return true;
    case Qt::Key_U: SuperButtonClicked(); return true;
    case Qt::Key_D: SubButtonClicked(); return true;
    case Qt::Key_F: AltFontButtonClicked(); return true;
    case Qt::Key_N: NormalButtonClicked(); return true;
    default: return false;
    }
}

bool LabelEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Wheel events are swallowed for every watched widget, so that scrolling over a combo box
    // cannot change its value by accident.
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Further modifiers make no difference: Ctrl+Shift+B acts like Ctrl+B.
        if (key->modifiers().testFlag(Qt::ControlModifier))
            return controlKey(key->key());
        // Enter on the keypad and Shift+Return act like OK. A plain Return is passed on, so that
        // it can start a new line in the text.
        if (key->key() == Qt::Key_Enter
            || (key->key() == Qt::Key_Return && key->modifiers().testFlag(Qt::ShiftModifier))) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
