/*
 * Works the column format window against live worksheets and compares its controls, the
 * worksheet's column formats and the undo stack after each action. Most window tests follow one
 * path: makeWindow() gives a data window with an empty undo stack, showFormatWindow() opens the
 * format window through the menu handler, and select() picks columns and makes the controls
 * refresh. Size, bold, centring and text colour go to the worksheet at once, one undo step each.
 * Number type, format, digits and the thousands box collect in cf->format, with their bits in
 * changeMask, until applyButton is clicked.
 */
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "core/CVSpinBox.h"
#include "core/ColorWell.h"
#include "core/RecentFontComboBox.h"
#include "data/AbstractDataColumn.h"
#include "data/DataGridAccess.h"
#include "datawindow/ColumnFormat.h"
#include "datawindow/DataWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalSpy>
#include <QUndoStack>
#include <QWheelEvent>

#include <memory>

// The column format window over real data windows: what it shows for the
// selected columns, what it applies and records, its placement and its
// life; and the three controls it is made of.
class ColumnFormatWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function, and around each row of a
    // function that has a matching _data slot.
    void init();
    void cleanup();

    void spinBoxKeepsAnEmptyFieldForTheGivenValue();
    void colorWellAnnouncesOnlyNewColours();
    void fontComboFollowsTheRecentFonts();

    void mixedSizesShowBlankAndOneTypedSizeIsOneStep();
    void immediateChangeDropsCollectedNumberChanges();
    void stylesAndAlignmentApplyAtOnce();
    void numberControlsFollowTheTypes_data();
    void numberControlsFollowTheTypes();
    void applyDigitsAndTimeFormat();
    void thousandsBoxNeverStaysPartlyChecked();
    void wheelOverTheListsChangesNothing();
    void placement_data();
    void placement();
    void closeButtonHidesAndUnchecks();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    // A data window of four columns with the given types; nothing recorded.
    DataWindow *makeWindow(const QVector<int> &types = {});
    ColumnFormat *showFormatWindow();
    void select(DataWindow *w, int first, int last);

    // Rebuilt by init() and dropped by cleanup(), so no data window is carried over from one test
    // or data row to the next.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

// The prompt record is cleared after the fixture is built, so prompts recorded while the main
// window came up are not left for the test to find.
void ColumnFormatWindowTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    RecordingPromptService::installed()->clear();
}

// No event loop is running here, so objects handed to deleteLater() would still be alive; the
// posted deletes are delivered by hand before the count is taken. A data window that outlives its
// test then fails that very test.
void ColumnFormatWindowTest::cleanup()
{
    m_fixture.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataWindow::liveCount, 0);
}

DataWindow *ColumnFormatWindowTest::makeWindow(const QVector<int> &types)
{
    DataWindow *w = app()->createDataWindow(4, 20, NewWindowFlag::Shown);
    // Keyboard focus in Qt belongs to the active window, so the main window is made active before
    // a test puts focus on a control.
    QApplication::setActiveWindow(m_fixture->window());
    {
        // While undoRecordingOff is true the type changes stay out of the undo history. The
        // rollback restores the flag at the end of this inner block, so what the test does
        // afterwards is recorded again.
        const QScopedValueRollback<bool> recording(w->worksheet()->undoRecordingOff, true);
        // Columns beyond the end of the list keep the type they were created with; the default
        // empty list leaves all four alone.
        for (int c = 0; c < types.size(); ++c)
            (void)w->worksheet()->changeColumnTypeRaw(c, types.at(c), false);
    }
    // The tests compare the stack with absolute counts such as 1 or 2, so it must start at 0
    // whatever creating the window recorded.
    w->worksheet()->clearUndoStack();
    return w;
}

// Opens the window the way the menu does, so the application's own instance and its menu action
// take part. Pending events are processed before returning, so the caller reads controls that have
// settled. The pointer is borrowed: the tests do not delete it.
ColumnFormat *ColumnFormatWindowTest::showFormatWindow()
{
    app()->Data_ShowHideColumnFormat(true);
    ColumnFormat *cf = app()->columnFormatWindow();
    QCoreApplication::processEvents();
    return cf;
}

// Selects rows 0 to 19, the full height of the windows from makeWindow(), in the columns first to
// last with both ends included. select(w, 0, 1) therefore takes two columns and leaves 2 and 3
// out.
void ColumnFormatWindowTest::select(DataWindow *w, int first, int last)
{
    w->worksheet()->grid()->setSelectionRange(DataTableCellRange(0, first, 19, last), DataTableCell(0, first), true);
    // The data window's own menu update refreshes the column format window.
    w->adjustMenuState();
}

// The widgets ------------------------------------------------------------------

void ColumnFormatWindowTest::spinBoxKeepsAnEmptyFieldForTheGivenValue()
{
    CVSpinBox box;
    box.setRange(1, 999);
    box.setValue(14);
    // In Qt 5 valueChanged also has a text overload, so the int one is named explicitly.
    QSignalSpy changes(&box, QOverload<int>::of(&QSpinBox::valueChanged));

    // A different value with an empty field: the value change inside must
    // not turn the flag back on, or the empty field would read as 1.
    box.setShownValue(12, false);
    QCOMPARE(box.value(), 12);
    QVERIFY(!box.showFlag());
    QVERIFY(box.text().isEmpty());
    // A spin box reads its text again when it loses focus. With the flag off the empty text gives
    // back the held 12, so that reading finds no change.
    QCOMPARE(box.valueFromText(QString()), 12);
    // Going from 14 to 12 may have signalled already; the spy is emptied so that it counts just
    // what the focus change does.
    changes.clear();
    // Leaving the empty field changes nothing.
    box.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Tab);
    QCOMPARE(box.value(), 12);
    QVERIFY(changes.isEmpty());

    // Typing shows the number and turns the flag on.
    box.findChild<QLineEdit *>()->selectAll();
    // QAbstractSpinBox keeps lineEdit() protected, so the field is reached as a child object. Its
    // text is selected first, so the typed 7 replaces it instead of joining it.
    QTest::keyClicks(box.findChild<QLineEdit *>(), QStringLiteral("7"));
    QCOMPARE(box.value(), 7);
    QVERIFY(box.showFlag());
    QCOMPARE(box.text(), QStringLiteral("7"));
    // With the flag on, an empty text stands for the minimum.
    QCOMPARE(box.valueFromText(QString()), 1);

    // The same value, shown: the field shows it.
    box.setShownValue(7, true);
    QCOMPARE(box.text(), QStringLiteral("7"));

    // Menu shortcuts pass the box by.
    QKeyEvent undo(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    // Qt sends ShortcutOverride before it fires a shortcut, and a widget that accepts the event
    // keeps the key for itself. Ctrl+Z must come back unhandled or ignored, or the menu's Undo
    // would not run while the box has focus.
    QVERIFY(!QCoreApplication::sendEvent(&box, &undo) || !undo.isAccepted());
}

void ColumnFormatWindowTest::colorWellAnnouncesOnlyNewColours()
{
    ColorWell well;
    // The starting colour is set before the spies exist, so its own signals are not counted.
    well.setColorAndShow(Qt::red, false);
    QSignalSpy shown(&well, &ColorWell::showValueChanged);
    QSignalSpy colours(&well, &ColorWell::colorValueChanged);
    // Setting the colour the well already holds is no change: neither signal is sent and the show
    // flag stays off.
    well.setColorValue(Qt::red);
    QVERIFY(shown.isEmpty());
    QVERIFY(colours.isEmpty());
    QVERIFY(!well.showFlag());

    // A new colour turns the flag on, so blue sends both signals. Green then finds the flag
    // already on and sends the colour signal alone, which leaves the counts at 1 and 2.
    well.setColorValue(Qt::blue);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(colours.size(), 1);
    QCOMPARE(colours.at(0).at(0).value<QColor>(), QColor(Qt::blue));
    QVERIFY(well.showFlag());
    well.setColorValue(Qt::green);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(colours.size(), 2);
}

void ColumnFormatWindowTest::fontComboFollowsTheRecentFonts()
{
    app()->addRecentFont(QStringLiteral("Zeta Sans Test"), true);
    RecentFontComboBox combo;
    QVERIFY(combo.families().contains(QStringLiteral("Zeta Sans Test")));
    // The list is compared with a sorted copy of itself, so the check does not depend on the fonts
    // installed on the machine. The order is case-sensitive.
    QStringList sorted = combo.families();
    sorted.sort(Qt::CaseSensitive);
    QCOMPARE(combo.families(), sorted);

    QSignalSpy picked(&combo, &RecentFontComboBox::currentFontFamilyChanged);
    // The lookup ignores case, and the combo answers with the spelling from its list, not the one
    // passed in.
    combo.setCurrentFontFamily(QStringLiteral("zeta SANS test"));
    QCOMPARE(combo.currentFontFamily(), QStringLiteral("Zeta Sans Test"));
    QCOMPARE(picked.size(), 1);

    // A family that is not in the list leaves no current entry, and the combo reports an empty
    // family. The name that was asked for stays available through askedFamily().
    combo.setCurrentFont(QFont(QStringLiteral("No Such Family 42")));
    QCOMPARE(combo.currentIndex(), -1);
    QVERIFY(combo.currentFontFamily().isEmpty());
    QCOMPARE(combo.askedFamily(), QStringLiteral("No Such Family 42"));

    // A family added later appears without asking, and the rebuild neither
    // changes the family shown nor announces one the user did not pick.
    combo.setCurrentFontFamily(QStringLiteral("Zeta Sans Test"));
    picked.clear();
    app()->addRecentFont(QStringLiteral("Alpha Serif Test"), true);
    QVERIFY(combo.families().contains(QStringLiteral("Alpha Serif Test")));
    QCOMPARE(combo.currentFontFamily(), QStringLiteral("Zeta Sans Test"));
    QVERIFY(picked.isEmpty());
}

// The window -------------------------------------------------------------------

void ColumnFormatWindowTest::mixedSizesShowBlankAndOneTypedSizeIsOneStep()
{
    DataWindow *w = makeWindow();
    ColumnDisplayFormat f;
    f.pointSize = 10;
    // The mask names the fields to write; with this one bit the untouched defaults in f do not
    // reach the column.
    f.changeMask = ColumnDisplayFormat::PointSizeChanged;
    // Writing to the worksheet directly records no undo step, as the count of 0 further down
    // confirms. The call returns a false value on success.
    QVERIFY(!w->worksheet()->applyDisplayFormatToColumn(f, 0));
    f.pointSize = 12;
    QVERIFY(!w->worksheet()->applyDisplayFormatToColumn(f, 1));

    ColumnFormat *cf = showFormatWindow();
    QVERIFY(cf);
    QVERIFY(cf->isVisible());
    QVERIFY(app()->action(108)->isChecked());
    select(w, 0, 1);
    // Columns 0 and 1 hold 10 and 12, so there is no common size: sizeDefined is false and the
    // field is blank instead of showing either number.
    QVERIFY(!cf->format.sizeDefined);
    QVERIFY(cf->sizeCombo->text().isEmpty());
    // The refresh itself recorded nothing, not even the spin box's minimum.
    QCOMPARE(w->undoStack()->count(), 0);

    const int before = w->undoStack()->count();
    ColumnDisplayFormat untouched;
    // Column 2 lies outside the selection. Its size is read before the typing, so the later check
    // compares with what it really had.
    const int otherSize = w->worksheet()->columnDisplayFormat(untouched, 2).pointSize;
    cf->sizeCombo->setFocus();
    cf->sizeCombo->findChild<QLineEdit *>()->selectAll();
    // The text arrives as two keys, 1 and then 4, but the stack may grow by one step only. Both
    // selected columns must end at 14.
    QTest::keyClicks(cf->sizeCombo->findChild<QLineEdit *>(), QStringLiteral("14"));
    ColumnDisplayFormat out;
    QCOMPARE(w->worksheet()->columnDisplayFormat(out, 0).pointSize, 14);
    QCOMPARE(w->worksheet()->columnDisplayFormat(out, 1).pointSize, 14);
    QCOMPARE(w->worksheet()->columnDisplayFormat(out, 2).pointSize, otherSize);
    QCOMPARE(w->undoStack()->count(), before + 1);
    QCOMPARE(w->undoStack()->undoText(), QStringLiteral("Format Change"));
    QCOMPARE(cf->format.changeMask, 0);

    // A single undo gives each column its own old size back, 10 and 12, and does not stop at a
    // size from between the two keystrokes.
    w->undoStack()->undo();
    QCOMPARE(w->worksheet()->columnDisplayFormat(out, 0).pointSize, 10);
    QCOMPARE(w->worksheet()->columnDisplayFormat(out, 1).pointSize, 12);
}

void ColumnFormatWindowTest::immediateChangeDropsCollectedNumberChanges()
{
    DataWindow *w = makeWindow();
    ColumnFormat *cf = showFormatWindow();
    select(w, 0, 1);

    // Apply right after a refresh records nothing.
    cf->applyButton->click();
    QCOMPARE(w->undoStack()->count(), 0);

    // A type chosen but not applied goes along with the next immediate
    // change only as far as the mask says: the immediate change clears it.
    cf->numberTypeCombo->setCurrentIndex(ColumnDisplayFormat::IntegerIndex);
    // Choosing a type sets its bit in the mask and nothing more; the undo count of 1 after the
    // next line belongs to the size.
    QVERIFY(cf->format.changeMask & ColumnDisplayFormat::TypeChanged);
    // The size is applied at once and the whole mask is cleared with it, the TypeChanged bit
    // included. The chosen integer type is thereby dropped and column 0 stays double.
    cf->sizeCombo->setValue(20);
    QCOMPARE(w->undoStack()->count(), 1);
    QCOMPARE(cf->format.changeMask, 0);
    // QCOMPARE needs both operands of the same type, hence the cast of the enum value.
    QCOMPARE(w->worksheet()->column(0)->type(), qint32(AbstractDataColumn::DoubleType));
    ColumnDisplayFormat out;
    QCOMPARE(w->worksheet()->columnDisplayFormat(out, 1).pointSize, 20);
    // With an empty mask Apply has nothing to write, so the count stays at 1.
    cf->applyButton->click();
    QCOMPARE(w->undoStack()->count(), 1);
    QCOMPARE(w->worksheet()->column(0)->type(), qint32(AbstractDataColumn::DoubleType));
}

void ColumnFormatWindowTest::stylesAndAlignmentApplyAtOnce()
{
    DataWindow *w = makeWindow();
    ColumnFormat *cf = showFormatWindow();
    select(w, 1, 2);
    ColumnDisplayFormat out;

    // Columns 1 and 2 are selected; column 0 is checked as well, to see that the style stays
    // inside the selection.
    cf->boldStyleButton->click();
    QVERIFY(w->worksheet()->columnDisplayFormat(out, 1).bold);
    QVERIFY(w->worksheet()->columnDisplayFormat(out, 2).bold);
    QVERIFY(!w->worksheet()->columnDisplayFormat(out, 0).bold);
    QCOMPARE(w->undoStack()->count(), 1);

    cf->alignCenterButton->click();
    QVERIFY(w->worksheet()->columnDisplayFormat(out, 2).alignCenter);
    QCOMPARE(w->undoStack()->count(), 2);
    // The button of the alignment already in force does nothing.
    cf->alignCenterButton->click();
    QCOMPARE(w->undoStack()->count(), 2);

    cf->FontColorChanged(QColor());   // an invalid colour is ignored
    QCOMPARE(w->undoStack()->count(), 2);
    cf->fontColorWell->setColorValue(QColor(200, 10, 10));
    QCOMPARE(w->worksheet()->columnDisplayFormat(out, 1).textColor, QColor(200, 10, 10));
    QCOMPARE(w->undoStack()->count(), 3);

    // Undo goes back one change at a time, and the window follows.
    w->doUndo();
    w->doUndo();
    w->doUndo();
    // The three undos took back the colour, the centring and the bold style in that order.
    // Selecting again refreshes the window, so cf->format.bold now reflects the worksheet.
    select(w, 1, 2);
    QVERIFY(!cf->format.bold);
    QVERIFY(!w->worksheet()->columnDisplayFormat(out, 1).alignCenter);
}

void ColumnFormatWindowTest::numberControlsFollowTheTypes_data()
{
    QTest::addColumn<int>("firstType");
    QTest::addColumn<int>("secondType");
    // The value -1 stands for no current entry, expected where the two columns differ in type.
    QTest::addColumn<int>("typeShown");
    QTest::addColumn<bool>("formatEnabled");
    // The value -1 means that the entries are not counted; the test then expects the format list
    // to have no current entry.
    QTest::addColumn<int>("formatEntries");
    QTest::addColumn<bool>("digitsEnabled");
    QTest::addColumn<QString>("label");

    using C = AbstractDataColumn;
    // Float and double share their number formats and digits, so the type alone goes blank while
    // the other two lists stay usable.
    QTest::newRow("float and double") << int(C::FloatType) << int(C::DoubleType) << -1 << true << 4 << true
                                      << "Digits:";
    // One text column in the pair is enough to switch off both the format and the digits list.
    QTest::newRow("float and text") << int(C::FloatType) << int(C::TextType) << -1 << false << -1 << false
                                    << "Decimals:";
    QTest::newRow("date") << int(C::TimeType) << int(C::TimeType) << 3 << true << 14 << false << "Precision:";
    QTest::newRow("integer") << int(C::LongType) << int(C::LongType) << 2 << false << -1 << false << "Digits:";
    QTest::newRow("text") << int(C::TextType) << int(C::TextType) << 5 << false << -1 << false << "Digits:";
}

void ColumnFormatWindowTest::numberControlsFollowTheTypes()
{
    QFETCH(int, firstType);
    QFETCH(int, secondType);
    QFETCH(int, typeShown);
    QFETCH(bool, formatEnabled);
    QFETCH(int, formatEntries);
    QFETCH(bool, digitsEnabled);
    QFETCH(QString, label);

    DataWindow *w = makeWindow({firstType, secondType});
    ColumnFormat *cf = showFormatWindow();
    select(w, 0, 1);
    QCOMPARE(cf->numberTypeCombo->currentIndex(), typeShown);
    QCOMPARE(cf->numberFormatCombo->isEnabled(), formatEnabled);
    if (formatEntries >= 0)
        QCOMPARE(cf->numberFormatCombo->count(), formatEntries);
    else
        QCOMPARE(cf->numberFormatCombo->currentIndex(), -1);
    QCOMPARE(cf->numberDigitsCombo->isEnabled(), digitsEnabled);
    if (!digitsEnabled)
        QCOMPARE(cf->numberDigitsCombo->currentIndex(), -1);
    QCOMPARE(cf->numberDigitsLabel->text(), label);
    // The refresh fills the lists from code, and that must not be taken for a user's change:
    // nothing may be recorded.
    QCOMPARE(w->undoStack()->count(), 0);
}

void ColumnFormatWindowTest::applyDigitsAndTimeFormat()
{
    using C = AbstractDataColumn;
    DataWindow *w = makeWindow({C::DoubleType, C::DoubleType, C::TimeType});
    ColumnFormat *cf = showFormatWindow();
    select(w, 0, 1);
    ColumnDisplayFormat out;

    // "Fixed" reads in decimals, "Engineering" in digits.
    cf->numberFormatCombo->setCurrentIndex(1);
    QCOMPARE(cf->numberDigitsLabel->text(), QStringLiteral("Decimals:"));
    cf->numberFormatCombo->setCurrentIndex(3);
    QCOMPARE(cf->numberDigitsLabel->text(), QStringLiteral("Digits:"));
    cf->numberFormatCombo->setCurrentIndex(1);
    // Entry 3 of the digits list comes back as digits == 3 after Apply.
    cf->numberDigitsCombo->setCurrentIndex(3);
    QCOMPARE(w->undoStack()->count(), 0);   // collected only
    // Format and digits were two separate choices, but one Apply writes both to both columns as a
    // single undo step.
    cf->applyButton->click();
    QCOMPARE(w->undoStack()->count(), 1);
    QCOMPARE(w->undoStack()->undoText(), QStringLiteral("Format Change"));
    for (int c : {0, 1}) {
        w->worksheet()->columnDisplayFormat(out, c);
        QCOMPARE(out.formatIndex, 1);
        QCOMPARE(out.digits, 3);
    }
    QCOMPARE(cf->format.changeMask, 0);

    // A date column shown as time keeps its type and takes the flag;
    // "Date" takes the flag off again.
    select(w, 2, 2);
    QCOMPARE(cf->numberTypeCombo->currentIndex(), 3);
    cf->numberTypeCombo->setCurrentIndex(ColumnDisplayFormat::TimeIndex);
    // The format list is refilled as soon as the type changes, before Apply: four entries for a
    // time, where a date has fourteen.
    QCOMPARE(cf->numberFormatCombo->count(), 4);
    cf->numberFormatCombo->setCurrentIndex(2);
    cf->applyButton->click();
    QCOMPARE(w->worksheet()->column(2)->type(), qint32(C::TimeType));
    QCOMPARE(w->worksheet()->columnDisplayFormat(out, 2).typeIndex, int(ColumnDisplayFormat::TimeIndex));
    QCOMPARE(out.timeIndex, 2);
    // Reads the applied state back into the controls, so the next choice starts from what the
    // column now holds.
    select(w, 2, 2);
    cf->numberTypeCombo->setCurrentIndex(ColumnDisplayFormat::DateIndex);
    cf->applyButton->click();
    QCOMPARE(w->worksheet()->columnDisplayFormat(out, 2).typeIndex, int(ColumnDisplayFormat::DateIndex));

    // Each Apply is one step.
    const int steps = w->undoStack()->count();
    // QUndoStack keeps an undone command for redo, so count() does not fall; index() shows the
    // step back.
    w->doUndo();
    QCOMPARE(w->worksheet()->columnDisplayFormat(out, 2).typeIndex, int(ColumnDisplayFormat::TimeIndex));
    QCOMPARE(w->undoStack()->index(), steps - 1);
}

void ColumnFormatWindowTest::thousandsBoxNeverStaysPartlyChecked()
{
    DataWindow *w = makeWindow();
    ColumnFormat *cf = showFormatWindow();
    select(w, 0, 1);
    QCOMPARE(cf->showThousandsCheckBox->checkState(), Qt::Unchecked);
    // A plain three-state QCheckBox goes from unchecked to partly checked on a click. Here one
    // click must reach Checked.
    cf->showThousandsCheckBox->click();
    QCOMPARE(cf->showThousandsCheckBox->checkState(), Qt::Checked);
    QVERIFY(cf->format.showThousands);
    QVERIFY(cf->format.changeMask & ColumnDisplayFormat::ThousandsChanged);

    // Columns that differ show the partly checked state; a click checks.
    cf->applyButton->click();
    // Apply reached columns 0 and 1 but not 2, so a selection of 1 and 2 mixes both settings.
    select(w, 1, 2);
    QCOMPARE(cf->showThousandsCheckBox->checkState(), Qt::PartiallyChecked);
    cf->showThousandsCheckBox->click();
    QCOMPARE(cf->showThousandsCheckBox->checkState(), Qt::Checked);
    // After the click the collected format holds one definite value again, no longer a mixed one.
    QVERIFY(cf->format.thousandsDefined);
}

void ColumnFormatWindowTest::wheelOverTheListsChangesNothing()
{
    DataWindow *w = makeWindow();
    ColumnFormat *cf = showFormatWindow();
    select(w, 0, 0);
    // Sends one downward notch, an angle delta of -120, straight to the target. A plain QComboBox
    // would move to its next entry.
    const auto wheel = [](QWidget *target) {
        QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &e);
    };
    // The cast gives the braced list a single element type, which the loop needs to deduce it.
    for (QComboBox *combo : {static_cast<QComboBox *>(cf->fontListCombo), cf->numberTypeCombo, cf->numberFormatCombo}) {
        const int index = combo->currentIndex();
        wheel(combo);
        QCOMPARE(combo->currentIndex(), index);
    }
    QCOMPARE(cf->format.changeMask, 0);
    QCOMPARE(w->undoStack()->count(), 0);
}

void ColumnFormatWindowTest::placement_data()
{
    QTest::addColumn<QRect>("data");
    QTest::addColumn<QPoint>("expected");
    // Screen (0, 0) to (1919, 1039); the window is 265 x 456.
    QTest::newRow("room on the left") << QRect(600, 100, 500, 400) << QPoint(600 - 20 - 265, 100);
    // 40 - 20 - 265 is -245, off the screen, so x is raised to 0.
    QTest::newRow("left edge") << QRect(40, 100, 500, 400) << QPoint(0, 100);
    // A top at 900 would put the bottom at 1356, so the window moves up to 1039 - 456 = 583.
    QTest::newRow("near the bottom") << QRect(600, 900, 500, 100) << QPoint(315, 1039 - 456);
    // A top of -50 is raised to 24, not to 0.
    QTest::newRow("above the top") << QRect(600, -50, 500, 400) << QPoint(315, 24);
    // 2400 - 20 - 265 would be 2115, past the right edge. The data window's left edge counts as
    // 1919 at most, which gives 1634.
    QTest::newRow("past the right") << QRect(2400, 100, 300, 300) << QPoint(1919 - 20 - 265, 100);
}

void ColumnFormatWindowTest::placement()
{
    QFETCH(QRect, data);
    QFETCH(QPoint, expected);
    // The static function takes plain sizes and rectangles, so the result does not depend on the
    // real screen. QRect(0, 0, 1920, 1040) has right() 1919 and bottom() 1039, the limits used in
    // the rows.
    QCOMPARE(ColumnFormat::placementFor(QSize(265, 456), data, QRect(0, 0, 1920, 1040)), expected);
}

void ColumnFormatWindowTest::closeButtonHidesAndUnchecks()
{
    DataWindow *w = makeWindow();
    Q_UNUSED(w);
    ColumnFormat *cf = showFormatWindow();
    // QPointer turns null when its object is deleted, which tells a hidden window from a destroyed
    // one.
    QPointer<ColumnFormat> alive(cf);
    // The format window sits inside a frame; moving and closing are done on that frame.
    QWidget *frame = cf->parentWidget();
    QVERIFY(frame);
    frame->move(123, 45);
    frame->close();
    // Delivers a deletion that closing might have posted, so that it would show in the check of
    // alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    QVERIFY(!cf->isVisible());
    QVERIFY(!app()->action(108)->isChecked());
    QVERIFY(!cf->menuChecked);

    // Shown again it keeps its place.
    app()->Data_ShowHideColumnFormat(true);
    // The same object is shown again, not a new one, and its frame is still at (123, 45).
    QCOMPARE(app()->columnFormatWindow(), cf);
    // Showing may need a few turns of the event loop, so the check is repeated for up to two
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(cf->isVisible(), 2000);
    QCOMPARE(frame->pos(), QPoint(123, 45));
    QVERIFY(app()->action(108)->isChecked());
}

ZP_TEST_MAIN(ColumnFormatWindowTest)
#include "tst_ColumnFormatWindow.moc"
