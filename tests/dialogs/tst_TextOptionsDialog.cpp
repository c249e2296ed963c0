// Text Label Options, driven through its object names with the real style
// pickers: their menus and pop-ups run through the popup recorder.
#include "core/DialogGeometry.h"
#include "core/RecentFontComboBox.h"
#include "dialogs/TextOptionsDialog.h"
#include "plot/DefaultLabelAttributes.h"
#include "plot/PlotSettings.h"
#include "plotwindow/pickers/ColorCombo.h"
#include "plotwindow/pickers/FontSizeCombo.h"
#include "plotwindow/pickers/FontStyleCombo.h"
#include "support/CoreTestMain.h"
#include "support/DialogField.h"
#include "support/ModalDialogDriver.h"
#include "support/StylePopupRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace {

// Looks a tick box up by object name, so the names in kKindBoxes must match those the dialog gives
// its boxes.
QCheckBox *box(QWidget *dialog, const char *name)
{
    return field<QCheckBox>(dialog, name);
}

// Replaces a field's text through key events, as a user would. That matters because QLineEdit
// emits textEdited for keyboard edits but not for setText(), so a dialog can tell an edited field
// from one it filled itself.
void type(QWidget *dialog, const char *name, const QString &value)
{
    // The dialog is shown first so that the keys go to a visible field.
    if (!dialog->isVisible())
        dialog->show();
    QLineEdit *edit = field<QLineEdit>(dialog, name);
    // With everything selected, del() removes the whole old text; without a selection it would
    // remove only the character after the cursor.
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, value);
}

// The position in this array is the kind number used by masks, kinds() and labelKindAttributes:
// "titlesCheckBox" stands at 8 and "valueCheckBox" at 9. Kind 6 has no box, and its null entry
// keeps the later kinds at their numbers.
const char *const kKindBoxes[] = {"standardCheckBox", "legendCheckBox",  "yAxisCheckBox",  "xAxisCheckBox",
                                  "equationCheckBox", "y2AxisCheckBox",  nullptr,          "y2LegendCheckBox",
                                  "titlesCheckBox",   "valueCheckBox",   "x2AxisCheckBox"};

QVector<bool> ticks(QWidget *dialog)
{
    QVector<bool> t;
    // The null entry of kind 6 gives false before box() is called, so the result still has one
    // element per kind and compares directly with kinds().
    for (const char *name : kKindBoxes)
        t.append(name && box(dialog, name)->isChecked());
    return t;
}

// Builds the expected counterpart of ticks(): kinds({1, 9}) is false everywhere but at 1 and 9.
// The numbers must lie below KindCount, since they index the vector directly.
QVector<bool> kinds(std::initializer_list<int> on)
{
    QVector<bool> t(TextOptionsDialog::KindCount, false);
    for (int k : on)
        t[k] = true;
    return t;
}

// Expected change masks from pairs of kind and bits: masksOf({{1, 0x08}}) holds 0x08 at kind 1 and
// 0 elsewhere. Comparing whole vectors also proves that no other kind was marked.
QVector<int> masksOf(std::initializer_list<std::pair<int, int>> bits)
{
    QVector<int> m(TextOptionsDialog::KindCount, 0);
    for (const auto &b : bits)
        m[b.first] = b.second;
    return m;
}

// A dialog accepted at a place and size comes back there; one left by
// Cancel keeps nothing.
template <class Dialog>
void checkReopensWhereAccepted(const std::function<std::unique_ptr<Dialog>()> &make)
{
    // Starts with no stored placement, so a position left by an earlier dialog can't pass for the
    // one accepted here.
    DialogGeometry::clear();
    QRect placed;
    {
        const std::unique_ptr<Dialog> first = make();
        execWith<Dialog>(*first, [&](Dialog *d) {
            d->setGeometry(QRect(QPoint(140, 90), d->size() + QSize(60, 40)));
            // The geometry is read back instead of reusing the requested rectangle, because the
            // window may not end up exactly as asked.
            placed = d->geometry();
            d->accept();
        });
    }
    // The order matters. The first reopened dialog checks the accepted place, then moves by (30,
    // 20) and cancels; the second must still open at the accepted place, which shows that the
    // cancelled move was not stored.
    for (const bool moveAndCancel : {true, false}) {
        const std::unique_ptr<Dialog> next = make();
        QRect seen;
        execWith<Dialog>(*next, [&](Dialog *d) {
            seen = d->geometry();
            if (moveAndCancel) {
                d->setGeometry(seen.translated(30, 20));
                d->reject();
            }
        });
        QCOMPARE(seen, placed);
    }
}

// Chooses the size entry of the size combo's menu.
void chooseSize(QWidget *dialog, const QString &size)
{
    // The recorder and its choice are set up before showPopup(), because the choice is made while
    // the menu runs.
    StylePopupRecorder recorder;
    recorder.choose = [&](QMenu &menu, StylePopupWidget *) { StylePopupRecorder::chooseEntry(menu, size); };
    field<FontSizeCombo>(dialog, "sizeComboBox")->showPopup();
}

// The cell is a position in the pop-up and not the colour value that gets stored, so callers read
// the resulting value back from the working attributes.
void chooseColor(QWidget *dialog, int cell)
{
    StylePopupRecorder recorder;
    recorder.choose = [&](QMenu &, StylePopupWidget *popup) {
        QVERIFY(popup);
        StylePopupRecorder::chooseCell(popup, cell);
    };
    field<ColorCombo>(dialog, "colorComboBox")->showPopup();
}

} // namespace

// Each test builds its dialog on m_settings and m_palette. The dialog edits a working copy, seen
// through workingAttributes() and workingOptions(), marks changed attributes per kind in the masks
// vector, and writes to the settings and the result when accepted.
class TextOptionsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void ticksRememberedFromOkToOk();
    void noKindTickedDisablesTheAttributeEditors();
    void differingSizesShowNothingUntilChosen();
    void colourMarksOnlyTheTickedKinds();
    void selectAllLeavesKindSixAlone();
    void defaultsReplaceEveryKind();
    void percentages_data();
    void percentages();
    void results_data();
    void results();
    void cancelLeavesTheSettings();
    void wheelChangesNoCombo();
    void reopensWhereAccepted();

private:
    PlotSettings m_settings;
    QVector<QColor> m_palette;
};

void TextOptionsDialogTest::init()
{
    // The remembered ticks belong to the class and outlive each dialog, so without this call one
    // test's OK would decide which kinds the next test finds ticked.
    TextOptionsDialog::forgetRememberedKinds();
    DialogGeometry::clear();
    m_settings = PlotSettings();
    m_palette.clear();
    // Hues run from 0 to 355 in steps of 5, which makes the 72 colours distinct and keeps them
    // within the hue range of QColor.
    for (int i = 0; i < 72; ++i)
        m_palette.append(QColor::fromHsv(i * 5, 200, 200));
}

// Three dialogs in a row: the first stores its ticks with OK, the second changes a tick but
// cancels, and the third must still show the ticks of the first.
void TextOptionsDialogTest::ticksRememberedFromOkToOk()
{
    QVector<int> masks;
    int result = 0;
    {
        TextOptionsDialog dialog(&m_settings, m_palette, &masks, &result);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Text Label Options"));
        QCOMPARE(ticks(&dialog), kinds({0}));
        // The vector was passed in empty; the constructor sizes it to one zero mask for each of
        // the 11 kinds.
        QCOMPARE(masks, QVector<int>(11, 0));
        box(&dialog, "legendCheckBox")->setChecked(true);
        box(&dialog, "valueCheckBox")->setChecked(true);
        box(&dialog, "standardCheckBox")->setChecked(false);
        dialog.accept();
    }
    // Another plot opens with the ticks of the last OK.
    PlotSettings other;
    // These settings differ from m_settings, yet the ticks come from the last OK and not from the
    // plot.
    other.labelKindAttributes[1].pointSize = 30;
    {
        TextOptionsDialog dialog(&other, m_palette, &masks, &result);
        QCOMPARE(ticks(&dialog), kinds({1, 9}));
        QCOMPARE(execWith<TextOptionsDialog>(dialog, [](TextOptionsDialog *d) {
                     box(d, "titlesCheckBox")->setChecked(true);
                     pressStandardButton(d, QDialogButtonBox::Cancel);
                 }),
                 int(QDialog::Rejected));
    }
    TextOptionsDialog dialog(&m_settings, m_palette, &masks, &result);
    QCOMPARE(ticks(&dialog), kinds({1, 9}));
}

void TextOptionsDialogTest::noKindTickedDisablesTheAttributeEditors()
{
    QVector<int> masks;
    int result = 0;
    TextOptionsDialog dialog(&m_settings, m_palette, &masks, &result);
    // These editors act on the ticked kinds. The lower-case b in "styleCombobox" is part of the
    // object name, and Qt object names are case sensitive.
    const char *const editors[] = {"fontComboBox", "sizeComboBox", "styleCombobox", "colorComboBox",
                                   "justificationComboBox", "rotationComboBox", "eraseBackgroundCheckBox"};
    // These fields edit the label options of the whole plot, which belong to no kind, so they stay
    // usable without a tick.
    const char *const always[] = {"superEdit", "subEdit", "subSupSizeEdit", "altFontCombo", "linkTextCheckBox"};
    // Checked before unticking as well, so that the disabled state below is known to come from the
    // missing tick.
    for (const char *name : editors)
        QVERIFY2(field<QWidget>(&dialog, name)->isEnabled(), name);
    box(&dialog, "standardCheckBox")->setChecked(false);
    for (const char *name : editors)
        QVERIFY2(!field<QWidget>(&dialog, name)->isEnabled(), name);
    for (const char *name : always)
        QVERIFY2(field<QWidget>(&dialog, name)->isEnabled(), name);
}

// Standard labels of 9 points and titles of 12: no common size, until 14
// is chosen for both.
void TextOptionsDialogTest::differingSizesShowNothingUntilChosen()
{
    m_settings.labelKindAttributes[0].pointSize = 9;
    m_settings.labelKindAttributes[8].pointSize = 12;
    // The alignments differ too, so that justification can be checked as a second attribute
    // without a common value.
    m_settings.labelKindAttributes[0].alignment = LAttributes::AlignLeft;
    m_settings.labelKindAttributes[8].alignment = LAttributes::AlignCentre;
    QVector<int> masks;
    int result = 0;
    TextOptionsDialog dialog(&m_settings, m_palette, &masks, &result);
    dialog.show();
    auto *size = field<FontSizeCombo>(&dialog, "sizeComboBox");
    QCOMPARE(size->currentSize(), 9);
    box(&dialog, "titlesCheckBox")->setChecked(true);
    // -1 stands for several sizes among the ticked kinds; ticking the titles puts 12 beside 9.
    QCOMPARE(size->currentSize(), -1);
    QCOMPARE(size->currentIndex(), -1);
    chooseSize(&dialog, QStringLiteral("14"));
    QCOMPARE(dialog.workingAttributes().at(0).pointSize, qint16(14));
    QCOMPARE(dialog.workingAttributes().at(8).pointSize, qint16(14));
    // 0x02 is the size bit, set for both ticked kinds and for no other.
    QCOMPARE(masks, masksOf({{0, 0x02}, {8, 0x02}}));
    QCOMPARE(size->currentSize(), 14);
    // Justification too differs (left and centre) and shows nothing.
    QCOMPARE(field<QComboBox>(&dialog, "justificationComboBox")->currentIndex(), -1);
    field<QComboBox>(&dialog, "justificationComboBox")->setCurrentIndex(1);
    // Bits add up over successive edits: size 0x02 and justification 0x10 give 0x12.
    QCOMPARE(masks, masksOf({{0, 0x12}, {8, 0x12}}));
    QCOMPARE(dialog.workingAttributes().at(8).alignment, qint16(LAttributes::AlignRight));
    // The settings still hold 12, because the dialog has not been accepted.
    QCOMPARE(m_settings.labelKindAttributes.at(8).pointSize, qint16(12));
}

// Unticks kind 0 before any edit, so its mask must stay 0 and its colour must stay as stored while
// kinds 1 and 2 change together.
void TextOptionsDialogTest::colourMarksOnlyTheTickedKinds()
{
    QVector<int> masks;
    int result = 0;
    TextOptionsDialog dialog(&m_settings, m_palette, &masks, &result);
    dialog.show();
    box(&dialog, "standardCheckBox")->setChecked(false);
    box(&dialog, "legendCheckBox")->setChecked(true);
    box(&dialog, "yAxisCheckBox")->setChecked(true);
    chooseColor(&dialog, 12);
    QCOMPARE(masks, masksOf({{1, 0x08}, {2, 0x08}}));
    const qint16 chosen = dialog.workingAttributes().at(1).color;
    // If the chosen cell gave the colour already stored, the comparisons that follow would prove
    // nothing.
    QVERIFY(chosen != m_settings.labelKindAttributes.at(1).color);
    QCOMPARE(dialog.workingAttributes().at(2).color, chosen);
    QCOMPARE(dialog.workingAttributes().at(0).color, m_settings.labelKindAttributes.at(0).color);
    auto *colour = field<ColorCombo>(&dialog, "colorComboBox");
    QCOMPARE(colour->currentColor(), int(chosen));
    QVERIFY(colour->showValue());
    // A style on the same two kinds.
    StylePopupRecorder recorder;
    recorder.choose = [](QMenu &menu, StylePopupWidget *) { StylePopupRecorder::chooseEntry(menu, "Bold"); };
    field<FontStyleCombo>(&dialog, "styleCombobox")->showPopup();
    // The style bit 0x04 joins the colour bit 0x08, giving 0x0C on the same two kinds.
    QCOMPARE(masks, masksOf({{1, 0x0C}, {2, 0x0C}}));
    QCOMPARE(dialog.workingAttributes().at(2).styleFlags, qint16(LAttributes::Bold));
    QCOMPARE(field<FontStyleCombo>(&dialog, "styleCombobox")->styleValue(), short(LAttributes::Bold));
}

void TextOptionsDialogTest::selectAllLeavesKindSixAlone()
{
    QVector<int> masks;
    int result = 0;
    TextOptionsDialog dialog(&m_settings, m_palette, &masks, &result);
    dialog.show();
    field<QPushButton>(&dialog, "selectAllLabelsButton")->click();
    QCOMPARE(ticks(&dialog), kinds({0, 1, 2, 3, 4, 5, 7, 8, 9, 10}));
    box(&dialog, "eraseBackgroundCheckBox")->setChecked(true);
    // Kind 6 has no box to tick, so the button can't reach it: its mask stays 0 and its flag stays
    // false, while the other ten get the bit 0x40.
    for (int k = 0; k < 11; ++k) {
        QCOMPARE(masks.at(k), k == 6 ? 0 : 0x40);
        QCOMPARE(dialog.workingAttributes().at(k).eraseBackground, k != 6);
    }
}

void TextOptionsDialogTest::defaultsReplaceEveryKind()
{
    // Every kind gets values unlike the defaults, so a kind the button skipped would show up in
    // the comparison below.
    for (LAttributes &a : m_settings.labelKindAttributes) {
        a.pointSize = 31;
        a.color = 40;
    }
    m_settings.labelOptions.linkTextColor = false;
    m_settings.labelOptions.superscriptOffset = 0.1;
    m_settings.labelOptions.scriptSize = 0.2;
    QVector<int> masks;
    int result = 0;
    TextOptionsDialog dialog(&m_settings, m_palette, &masks, &result);
    box(&dialog, "legendCheckBox")->setChecked(true);
    QVERIFY(!box(&dialog, "linkTextCheckBox")->isChecked());
    field<QPushButton>(&dialog, "defaultsButton")->click();
    // 127 sets all seven low bits. Defaults marks every kind, including the unticked ones and kind
    // 6, unlike the editors, which reach only ticked kinds.
    QCOMPARE(masks, QVector<int>(11, 127));
    for (int k = 0; k < 11; ++k)
        QCOMPARE(dialog.workingAttributes().at(k), defaultLabelAttributes(k));
    // Stored fractions are shown as whole percentages, so 0.44 reads 44.
    QCOMPARE(field<QLineEdit>(&dialog, "superEdit")->text(), QStringLiteral("44"));
    QCOMPARE(field<QLineEdit>(&dialog, "subEdit")->text(), QStringLiteral("44"));
    QCOMPARE(field<QLineEdit>(&dialog, "subSupSizeEdit")->text(), QStringLiteral("70"));
    QVERIFY(box(&dialog, "linkTextCheckBox")->isChecked());
    QCOMPARE(dialog.workingOptions(), LabelOptions());
    // Defaults replaces attributes and options but leaves the choice of kinds alone.
    QCOMPARE(ticks(&dialog), kinds({0, 1}));
    // The two ticked kinds share the defaults' size.
    QCOMPARE(field<FontSizeCombo>(&dialog, "sizeComboBox")->currentSize(), 9);
    dialog.accept();
    // The link was off in the settings and Defaults turned it on, which gives 2 even though
    // percentages changed as well.
    QCOMPARE(result, 2);
    QCOMPARE(m_settings.labelOptions, LabelOptions());
}

void TextOptionsDialogTest::percentages_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");   // empty: not edited
    QTest::addColumn<double>("kept");
    QTest::addColumn<int>("result");
    // In floating point 0.29 * 100 falls just below 29, so cutting off the fraction would show 28;
    // the field must round.
    QTest::newRow("0.29 untouched") << 0.29 << "29" << QString() << 0.29 << 0;
    // The display rounds 44.5 up to 45, but a field nobody edited keeps its exact stored value and
    // reports no change.
    QTest::newRow("0.445 untouched stays") << 0.445 << "45" << QString() << 0.445 << 0;
    // Typing the same 45 counts as an edit, so the rounded 0.45 replaces 0.445 and the result
    // becomes 1.
    QTest::newRow("retyped as shown") << 0.445 << "45" << "45" << 0.45 << 1;
    QTest::newRow("abc") << 0.44 << "44" << "abc" << 0.0 << 1;
    // Whole numbers are held to the range 0 to 500: 900 becomes 5.0 and -20 becomes 0. Text that
    // is no whole number, such as "abc" or "12.5", counts as 0.
    QTest::newRow("900 held at 500") << 0.44 << "44" << "900" << 5.0 << 1;
    QTest::newRow("negative") << 0.44 << "44" << "-20" << 0.0 << 1;
    QTest::newRow("not whole") << 0.44 << "44" << "12.5" << 0.0 << 1;
    QTest::newRow("same value typed") << 0.44 << "44" << "44" << 0.44 << 0;
    // An infinite value can't be shown as a percentage, so the field reads 0, yet without an edit
    // the stored value survives OK.
    QTest::newRow("not finite stored") << qInf() << "0" << QString() << qInf() << 0;
}

void TextOptionsDialogTest::percentages()
{
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(double, kept);
    QFETCH(int, result);
    m_settings.labelOptions.subscriptOffset = stored;
    QVector<int> masks;
    // Starting at -1 makes an expected 0 meaningful: the dialog has to write it.
    int got = -1;
    TextOptionsDialog dialog(&m_settings, m_palette, &masks, &got);
    QCOMPARE(field<QLineEdit>(&dialog, "subEdit")->text(), shown);
    // A null string means leave the field alone, which differs from typing the shown text again.
    if (!typed.isNull())
        type(&dialog, "subEdit", typed);
    dialog.accept();
    QCOMPARE(m_settings.labelOptions.subscriptOffset, kept);
    QCOMPARE(m_settings.labelOptions.superscriptOffset, 0.44);
    QCOMPARE(got, result);
    // Percentages belong to the plot's label options, so they mark no kind.
    QCOMPARE(masks, QVector<int>(11, 0));
}

void TextOptionsDialogTest::results_data()
{
    QTest::addColumn<bool>("linkedBefore");
    QTest::addColumn<bool>("linkedAfter");
    QTest::addColumn<QString>("percent");   // empty: not edited
    QTest::addColumn<bool>("newFont");
    QTest::addColumn<int>("result");
    // Turning the link on gives 2, whatever else changed. Otherwise a changed percentage or
    // alternate font gives 1, and turning the link off alone gives 0.
    QTest::newRow("link on") << false << true << QString() << false << 2;
    QTest::newRow("link on with a percentage") << false << true << "50" << false << 2;
    QTest::newRow("link off alone") << true << false << QString() << false << 0;
    QTest::newRow("link off with a percentage") << true << false << "50" << false << 1;
    QTest::newRow("alternate font") << true << true << QString() << true << 1;
    QTest::newRow("nothing") << false << false << QString() << false << 0;
}

void TextOptionsDialogTest::results()
{
    QFETCH(bool, linkedBefore);
    QFETCH(bool, linkedAfter);
    QFETCH(QString, percent);
    QFETCH(bool, newFont);
    QFETCH(int, result);
    m_settings.labelOptions.linkTextColor = linkedBefore;
    QVector<int> masks;
    int got = -1;
    TextOptionsDialog dialog(&m_settings, m_palette, &masks, &got);
    QCOMPARE(box(&dialog, "linkTextCheckBox")->isChecked(), linkedBefore);
    box(&dialog, "linkTextCheckBox")->setChecked(linkedAfter);
    if (!percent.isNull())
        type(&dialog, "superEdit", percent);
    if (newFont) {
        // Without the application the recent-font list is empty: the combo
        // announces a family as a choice in it does.
        auto *alt = field<RecentFontComboBox>(&dialog, "altFontCombo");
        // The suffix guarantees a family other than the stored one, so the working options must
        // change.
        emit alt->currentFontFamilyChanged(m_settings.labelOptions.alternateFamily + QStringLiteral(" Other"));
        QVERIFY(dialog.workingOptions().alternateFamily != m_settings.labelOptions.alternateFamily);
    }
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(got, result);
    // The link is stored in every case, even where turning it off alone gives the result 0.
    QCOMPARE(m_settings.labelOptions.linkTextColor, linkedAfter);
}

// Makes edits of three sorts, by button, by keyboard and by tick box, so that Cancel is tested
// against changes in both the attributes and the options.
void TextOptionsDialogTest::cancelLeavesTheSettings()
{
    const PlotSettings before = m_settings;
    QVector<int> masks;
    int result = 0;
    TextOptionsDialog dialog(&m_settings, m_palette, &masks, &result);
    QCOMPARE(execWith<TextOptionsDialog>(dialog, [](TextOptionsDialog *d) {
                 field<QPushButton>(d, "defaultsButton")->click();
                 type(d, "superEdit", QStringLiteral("80"));
                 box(d, "linkTextCheckBox")->setChecked(false);
                 pressStandardButton(d, QDialogButtonBox::Cancel);
             }),
             int(QDialog::Rejected));
    QVERIFY(m_settings == before);
    QCOMPARE(result, 0);
}

void TextOptionsDialogTest::wheelChangesNoCombo()
{
    QVector<int> masks;
    int result = 0;
    TextOptionsDialog dialog(&m_settings, m_palette, &masks, &result);
    dialog.show();
    const char *const combos[] = {"altFontCombo", "fontComboBox", "sizeComboBox", "styleCombobox",
                                  "colorComboBox", "justificationComboBox", "rotationComboBox"};
    for (const char *name : combos) {
        auto *combo = field<QComboBox>(&dialog, name);
        const int index = combo->currentIndex();
        // Both directions are tried because a combo at its first or last entry could not move one
        // way anyway. 120 is one notch of a common wheel.
        for (const int delta : {-120, 120}) {
            const QPointF at = combo->rect().center();
            QWheelEvent wheel(at, combo->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(combo, &wheel);
            QVERIFY2(combo->currentIndex() == index, name);
        }
    }
    // An unchanged index is not enough: the wheel must not have marked a kind or altered the
    // working copies either.
    QCOMPARE(masks, QVector<int>(11, 0));
    QCOMPARE(dialog.workingOptions(), m_settings.labelOptions);
    QVERIFY(dialog.workingAttributes() == m_settings.labelKindAttributes);
}

void TextOptionsDialogTest::reopensWhereAccepted()
{
    // The factory captures these by reference, and they outlive every dialog it makes.
    QVector<int> masks;
    int result = 0;
    checkReopensWhereAccepted<TextOptionsDialog>(
        [&] { return std::make_unique<TextOptionsDialog>(&m_settings, m_palette, &masks, &result); });
}

ZP_CORE_TEST_MAIN(TextOptionsDialogTest)
#include "tst_TextOptionsDialog.moc"
