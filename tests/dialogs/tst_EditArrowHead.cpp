// Edit Arrowhead driven through its object names, and its preview's pixels.
#include "dialogs/DrawArrowHead.h"
#include "dialogs/EditArrowHead.h"
#include "objects/ArrowHeadSpec.h"
#include "plotwindow/pickers/ArrowComboBox.h"
#include "plotwindow/pickers/StylePopupWidget.h"
#include "support/CoreTestMain.h"
#include "support/DialogField.h"
#include "support/ModalDialogDriver.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

namespace {

// The arguments run length, width, inset, while shown() and setShown() run height, length, inset,
// and the height on screen is half the width stored here.
ArrowHeadSpec head(int length, int width, int inset, int style)
{
    ArrowHeadSpec a;
    a.length = qint16(length);
    a.width = qint16(width);
    a.inset = qint16(inset);
    a.style = qint16(style);
    return a;
}

// The plot's table: one head per style with its default sizes.
QVector<ArrowHeadSpec> defaultTable()
{
    QVector<ArrowHeadSpec> t;
    // Row n holds style n, so a test can use the same number as a table index and as a style.
    for (int style = 0; style < ArrowHeadSpec::TableSize; ++style)
        t.append(ArrowHeadSpec(qint16(style)));
    return t;
}

QSpinBox *spin(QWidget *d, const char *name)
{
    return field<QSpinBox>(d, name);
}

// Height, length and inset as the spin boxes show them.
QVector<int> shown(QWidget *d)
{
    // These are dialog values, half of what the table stores and rounded down: a stored width of
    // 13 shows as a height of 6.
    return {spin(d, "heightSpinBox")->value(), spin(d, "lengthSpinBox")->value(), spin(d, "insetSpinBox")->value()};
}

// QSpinBox::setValue limits each number to the box's range, so a value outside it would be edited
// into the dialog as the nearest limit.
void setShown(QWidget *d, int height, int length, int inset)
{
    spin(d, "heightSpinBox")->setValue(height);
    spin(d, "lengthSpinBox")->setValue(length);
    spin(d, "insetSpinBox")->setValue(inset);
}

void chooseEntry(QWidget *d, int index)
{
    field<ArrowComboBox>(d, "arrowheadMenu")->setCurrentIndex(index);
}

// The preview of one head drawn on white at 100 x 100 pixels.
QImage preview(const ArrowHeadSpec &a, bool withFrame = true)
{
    DrawArrowHead w;
    w.resize(100, 100);
    w.setArrowHead(a);
    if (withFrame)
        w.setFrame(QRect(0, 0, 100, 100));
    // The image starts out opaque white, so a pixel the widget leaves alone still equals qRgb(255,
    // 255, 255) exactly.
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // DrawChildren without DrawWindowBackground keeps the widget's own background off the image.
    // With it, every pixel could change and the tests for untouched areas would mean nothing.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool dark(const QImage &image, int x, int y)
{
    // The halfway threshold ignores the faint edge pixels of smoothed lines, so extents are
    // measured on the solid part of the head.
    return qGray(image.pixel(x, y)) < 128;
}

bool white(const QImage &image, int x, int y)
{
    // This match is exact, alpha included. The faintest tint counts as painted, which makes it
    // stricter than the opposite of dark().
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

} // namespace

// Q_OBJECT in a .cpp file needs the moc output included after the class, which the last line of
// the file does.
class EditArrowHeadTest : public QObject
{
    Q_OBJECT

private slots:
    void showsHalfAndStoresTwice();
    // Qt Test pairs the _data slot with the slot of the same name and runs that once per row.
    void startIndexAndCombo_data();
    void startIndexAndCombo();
    void switchingEntriesKeepsEdits();
    void entryChosenWithTheMouseInThePopup();
    void defaultsResetTheWholeTable();
    void defaultsOfAOneEntryTable();
    void cancelLeavesTheTable();
    void previewDrawsOneHeadPointingRight();
    void geometryKeptOnAccept();
};

void EditArrowHeadTest::showsHalfAndStoresTwice()
{
    QVector<ArrowHeadSpec> table = defaultTable();
    // The rest of the test needs an odd width in this entry, so the default is checked first.
    QCOMPARE(table.at(5), head(44, 13, 40, 5));
    {
        // The inner scope destroys this dialog before a second one is opened on the same table.
        EditArrowHead d(&table, 5);
        QCOMPARE(d.windowTitle(), QStringLiteral("Edit Arrowhead"));
        QCOMPARE(shown(&d), (QVector<int>{6, 22, 20}));
        QCOMPARE(field<ArrowComboBox>(&d, "arrowheadMenu")->currentIndex(), 5);
        pressStandardButton(&d, QDialogButtonBox::Ok);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    // The odd width comes back even; entries not shown keep theirs.
    QVector<ArrowHeadSpec> expected = defaultTable();
    // Halving and doubling gives 13 / 2 = 6 and then 2 * 6 = 12, while the even 44 and 40 survive
    // the round trip.
    expected[5] = head(44, 12, 40, 5);
    QCOMPARE(table, expected);
    // Entry 10 also has an odd width by default. It keeps its 13 because it was never shown, so OK
    // must not pass the whole table through the spin boxes.
    QCOMPARE(table.at(10).width, qint16(13));

    // A height of 0 is stored as 1; length and inset may be 0.
    EditArrowHead d(&table, 2);
    setShown(&d, 0, 0, 0);
    // currentEntry() already gives the converted sizes, with the minimum width of 1, before OK
    // writes them to the table.
    QCOMPARE(d.currentEntry(), head(0, 1, 0, 2));
    pressStandardButton(&d, QDialogButtonBox::Ok);
    QCOMPARE(table.at(2), head(0, 1, 0, 2));
    // The spin boxes stop at 999.
    QCOMPARE(spin(&d, "heightSpinBox")->maximum(), 999);
}

void EditArrowHeadTest::startIndexAndCombo_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("combo");

    QTest::newRow("plot table at 3") << 11 << 3 << 3 << true;
    QTest::newRow("-1 gives the first") << 11 << -1 << 0 << true;
    QTest::newRow("beyond the table") << 11 << 40 << 10 << true;
    // The table has 14 rows but only the first 11 can be chosen, so a start of 13 falls back to
    // index 10 and not to the last row.
    QTest::newRow("at most 11 entries") << 14 << 13 << 10 << true;
    // With a single entry there is nothing to choose, so the combo is expected to be hidden, and
    // both -1 and 4 end at index 0.
    QTest::newRow("one entry from -1") << 1 << -1 << 0 << false;
    QTest::newRow("one entry from 4") << 1 << 4 << 0 << false;
}

void EditArrowHeadTest::startIndexAndCombo()
{
    QFETCH(int, size);
    QFETCH(int, start);
    QFETCH(int, index);
    QFETCH(bool, combo);
    QVector<ArrowHeadSpec> table;
    // Each row gets its own sizes, so the values shown reveal which row was opened. Row 3 stores
    // 14, 10, 6 and shows height 5, length 7, inset 3. The modulo keeps the style valid in tables
    // longer than the style list.
    for (int i = 0; i < size; ++i)
        table.append(head(4 * i + 2, 2 * i + 4, 2 * i, i % ArrowHeadSpec::TableSize));
    EditArrowHead d(&table, start);
    // isVisible() is false for every child of a hidden window, so the combo check below needs the
    // dialog shown.
    d.show();
    QCOMPARE(d.currentIndex(), index);
    QCOMPARE(shown(&d), (QVector<int>{index + 2, 2 * index + 1, index}));
    QCOMPARE(field<ArrowComboBox>(&d, "arrowheadMenu")->isVisible(), combo);
    QApplication::setActiveWindow(&d);
    QCOMPARE(d.focusWidget(), static_cast<QWidget *>(spin(&d, "heightSpinBox")));
}

void EditArrowHeadTest::switchingEntriesKeepsEdits()
{
    QVector<ArrowHeadSpec> table = defaultTable();
    EditArrowHead d(&table, 1);
    setShown(&d, 10, 30, 5);
    // Leaving entry 1 must keep its unsaved edits inside the dialog, since the table is written
    // only on OK.
    chooseEntry(&d, 4);
    QCOMPARE(shown(&d), (QVector<int>{8, 22, 14}));
    chooseEntry(&d, 1);
    QCOMPARE(shown(&d), (QVector<int>{10, 30, 5}));
    pressStandardButton(&d, QDialogButtonBox::Ok);
    // The edits 10, 30, 5 arrive doubled as width 20, length 60, inset 10. Entry 4 was only looked
    // at, and its sizes are even, so it comes back unchanged.
    QCOMPARE(table.at(1), head(60, 20, 10, 1));
    QCOMPARE(table.at(4), head(44, 16, 28, 4));
}

// The style combo's own pop-up in a real menu: the pointer moves onto a
// row and a click there chooses that entry and closes the menu.
void EditArrowHeadTest::entryChosenWithTheMouseInThePopup()
{
    QVector<ArrowHeadSpec> table = defaultTable();
    EditArrowHead d(&table, 1);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto *combo = field<ArrowComboBox>(&d, "arrowheadMenu");
    bool clicked = false;
    bool closedByTheClick = false;
    QTimer poll;
    poll.setInterval(10);
    // The slot captures locals by reference. The timer is declared after the flags, so it is
    // destroyed before them and cannot fire into dead variables.
    connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        auto *popup = menu ? menu->findChild<StylePopupWidget *>() : nullptr;
        // Until the menu is up there is no active popup, so the tick does nothing and the next
        // one, 10 ms later, looks again.
        if (!popup || !popup->isVisible())
            return;
        // Stopping first prevents a later tick from clicking a second time.
        poll.stop();
        const QPoint row = popup->cellRect(4).center();
        QTest::mouseMove(popup, row);
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, row);
        clicked = true;
        // The state is read before the fallback close below, which would otherwise hide a click
        // that failed to close the menu.
        closedByTheClick = !menu->isVisible();
        // Closing a menu that is still open lets showPopup() return, so the test fails on
        // closedByTheClick and does not hang.
        if (menu->isVisible())
            menu->close();
    });
    // The timer has to run before showPopup(), because the click is expected to have happened by
    // the time that call returns.
    poll.start();
    combo->showPopup();
    QVERIFY(clicked);
    QVERIFY(closedByTheClick);
    QCOMPARE(combo->currentIndex(), 4);
    QCOMPARE(d.currentIndex(), 4);
    QCOMPARE(shown(&d), (QVector<int>{8, 22, 14}));
}

void EditArrowHeadTest::defaultsResetTheWholeTable()
{
    QVector<ArrowHeadSpec> table;
    // None of these sizes is a default, so an entry the reset missed would show up in the final
    // comparison.
    for (int style = 0; style < ArrowHeadSpec::TableSize; ++style)
        table.append(head(100, 50, 60, style));
    EditArrowHead d(&table, 2);
    field<QPushButton>(&d, "defaultButton")->click();
    QCOMPARE(shown(&d), (QVector<int>{6, 20, 16}));
    pressStandardButton(&d, QDialogButtonBox::Ok);
    // Entries never shown are reset too, with their exact sizes.
    QCOMPARE(table, defaultTable());
}

void EditArrowHeadTest::defaultsOfAOneEntryTable()
{
    // The only row is row 0 but has style 9. The expected 44, 16, 28 therefore shows that defaults
    // follow the entry's style and not its position.
    QVector<ArrowHeadSpec> table{head(100, 50, 60, 9)};
    EditArrowHead d(&table, -1);
    field<QPushButton>(&d, "defaultButton")->click();
    QCOMPARE(shown(&d), (QVector<int>{8, 22, 14}));
    pressStandardButton(&d, QDialogButtonBox::Ok);
    QCOMPARE(table, QVector<ArrowHeadSpec>{head(44, 16, 28, 9)});
}

void EditArrowHeadTest::cancelLeavesTheTable()
{
    QVector<ArrowHeadSpec> table;
    for (int style = 0; style < ArrowHeadSpec::TableSize; ++style)
        table.append(head(100, 50, 60, style));
    const QVector<ArrowHeadSpec> before = table;
    EditArrowHead d(&table, 3);
    // An edit, a change of entry and a full reset are all made before Cancel, so each way of
    // changing the working entries is covered.
    setShown(&d, 1, 2, 3);
    chooseEntry(&d, 7);
    field<QPushButton>(&d, "defaultButton")->click();
    pressStandardButton(&d, QDialogButtonBox::Cancel);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(table, before);
}

void EditArrowHeadTest::previewDrawsOneHeadPointingRight()
{
    // No frame yet: nothing painted.
    const QImage blank = preview(ArrowHeadSpec(ArrowHeadSpec::FilledBarb), false);
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            QVERIFY(white(blank, x, y));

    // Style 0: the dotted frame alone, the inside untouched.
    const QImage none = preview(ArrowHeadSpec(ArrowHeadSpec::NoHead));
    int framePixels = 0;
    for (int y = 0; y < none.height(); ++y) {
        for (int x = 0; x < none.width(); ++x) {
            // Pixels 3 to 96 on both axes count as inside. The three-pixel band around them is
            // where the frame may paint.
            const bool inside = x >= 3 && x < 97 && y >= 3 && y < 97;
            if (inside)
                QVERIFY2(white(none, x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            else if (!white(none, x, y))
                ++framePixels;
        }
    }
    // A solid one-pixel outline of 100 x 100 would have 396 pixels. The dots cover only part of
    // that, so the bound is loose but still fails if the frame is missing.
    QVERIFY(framePixels > 100);

    // A filled head: centre (49, 49), tip x = 44 / 4 = 11 pixels right of it,
    // drawn at 144 dpi (44 quarter points = 22 pixels long, so it reaches
    // back left of the centre), and nothing beyond the tip.
    const QImage barb = preview(ArrowHeadSpec(ArrowHeadSpec::FilledBarb));
    // Both starting values lie outside the image, so a preview without dark pixels fails the range
    // checks below. The scan skips the border band to keep frame dots out of the extent.
    int rightmost = -1;
    int leftmost = 1000;
    for (int y = 3; y < 97; ++y)
        for (int x = 3; x < 97; ++x)
            if (dark(barb, x, y)) {
                rightmost = std::max(rightmost, x);
                leftmost = std::min(leftmost, x);
            }
    // The tip is expected at 49 + 11 = 60, with a little room for smoothing.
    QVERIFY2(rightmost >= 58 && rightmost <= 61, qPrintable(QString::number(rightmost)));
    // The back end is expected 22 pixels behind the tip, at 60 - 22 = 38.
    QVERIFY2(leftmost >= 36 && leftmost <= 41, qPrintable(QString::number(leftmost)));
    QVERIFY(dark(barb, 52, 49));
    // The wings open to the left: well above the axis near the base, not
    // at the tip.
    QVERIFY(!dark(barb, 59, 43));

    // Both ends show one head, the same as its one-ended style.
    QCOMPARE(preview(ArrowHeadSpec(ArrowHeadSpec::BothFilledBarb)), barb);
    // The images are compared pixel by pixel, so a second head or a small shift would fail.
    QCOMPARE(preview(ArrowHeadSpec(ArrowHeadSpec::BothCircular)), preview(ArrowHeadSpec(ArrowHeadSpec::Circular)));
}

void EditArrowHeadTest::geometryKeptOnAccept()
{
    QVector<ArrowHeadSpec> table = defaultTable();
    // The helper builds its dialogs through the first lambda, all on the one table captured by
    // reference, so the table must outlive them. The other two lambdas close a dialog by OK and by
    // Cancel.
    checkGeometryKeptOnAccept<EditArrowHead>(
        [&table] { return std::make_unique<EditArrowHead>(&table, 0); },
        [](EditArrowHead *d) { pressStandardButton(d, QDialogButtonBox::Ok); },
        [](EditArrowHead *d) { pressStandardButton(d, QDialogButtonBox::Cancel); });
}

ZP_CORE_TEST_MAIN(EditArrowHeadTest)
#include "tst_EditArrowHead.moc"
