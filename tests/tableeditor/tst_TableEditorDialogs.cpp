/*
 * Tests the table editor's format options dialog, its two row and column count dialogs and its
 * frame preview. The dialogs are built directly and never run modally: a test sets fields or sends
 * keys, then accepts, rejects or clicks a button and looks at the result at once. Each dialog gets
 * a pointer to the caller's value, and the tests check that the value changes on acceptance and
 * stays as it was on cancel. Remembered dialog geometry is shared between dialogs, so it is
 * cleared before each test. The preview is rendered into an image, and its dark pixels are
 * compared with expected positions.
 */
#include "core/ColorPalette.h"
#include "core/DialogGeometry.h"
#include "objects/ZPTableOptions.h"
#include "plotwindow/tableeditor/AddTableColumns.h"
#include "plotwindow/tableeditor/AddTableRows.h"
#include "plotwindow/tableeditor/TableFrame.h"
#include "plotwindow/tableeditor/ZPTableFormatOptions.h"
#include "support/CoreTestMain.h"
#include "support/DialogField.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

namespace {

// Types into the spin box as a user does: over its selected text.
void typeInto(QSpinBox *spin, const QString &text)
{
    // selectAll() makes the first key replace the old number. The keys arrive one at a time, so
    // the spin box can refuse a single digit, and interpretText() then turns the text into the
    // value without Enter or a loss of focus.
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    spin->interpretText();
}

// QSpinBox keeps its line edit accessor protected, so the inner editor is found as a child object.
QString selectedText(QSpinBox *spin)
{
    return spin->findChild<QLineEdit *>()->selectedText();
}

// The order matters: formatOptionsWidgets() pairs these names by index with its expected texts and
// states.
const char *const kCheckNames[] = {"packRowsCheckBox", "packColumnsCheckBox", "fixedRowSizeCheckBox",
                                   "fixedColumnSizeCheckBox"};

// The two sizes differ and the flags alternate, so a dialog that mixed up the row and column
// settings would show wrong values.
ZPTableOptions sampleOptions()
{
    ZPTableOptions o;
    o.minimumRowSize = 15;
    o.minimumColumnSize = 40;
    o.packRows = true;
    o.packColumns = false;
    o.fixedRowSize = true;
    o.fixedColumnSize = false;
    return o;
}

// Renders the preview without showing it on screen. For the ink helpers to work, colour 7 must
// come out darker than grey 128 and the background at least that light.
QImage framePicture(int style)
{
    TableFrame frame;
    QVector<QColor> palette;
    initColorPalette(palette);
    frame.setColorPalette(palette);
    frame.setFrameColor(7);
    frame.setFrameStyle(style);
    frame.resize(40, 30);
    return frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Lists the dark pixels from top to bottom, the order in which framePreview_data() gives its
// numbers. A line two pixels thick yields two entries, so thickness is checked along with
// position.
QVector<int> inkAlongColumn(const QImage &image, int x)
{
    QVector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 128)
            rows << y;
    return rows;
}

// The same scan from left to right along one row, which meets the vertical edges of the frame.
QVector<int> inkAlongRow(const QImage &image, int y)
{
    QVector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128)
            columns << x;
    return columns;
}

} // namespace

class TestTableEditorDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Without this, a size remembered from an earlier test or data row could replace the default
    // sizes that some tests expect.
    void init() { DialogGeometry::clear(); }

    void formatOptionsWidgets();
    void formatOptionsSpinBoxes();
    void formatOptionsAccept();
    void formatOptionsCancel();
    void countDialogs_data();
    void countDialogs();
    void countDialogKeepsItsGeometry();
    void framePreview_data();
    void framePreview();
};

void TestTableEditorDialogs::formatOptionsWidgets()
{
    ZPTableOptions options = sampleOptions();
    ZPTableFormatOptions dialog(&options);
    QCOMPARE(dialog.objectName(), QStringLiteral("ZPTableFormatOptions"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Format Options"));
    QCOMPARE(dialog.size(), QSize(261, 277));

    QVERIFY(dialog.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout_2")));
    QVERIFY(dialog.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout")));
    auto *grid = dialog.findChild<QGridLayout *>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    // Each "pixels" label sits in column 1, one row below the caption it belongs to in column 0.
    const struct
    {
        const char *name;
        const char *text;
        int row, column;
    } labels[] = {{"minRowSizeLabel", "Minimum Row Size:", 0, 0},
                  {"rowPixelsLabel", "pixels", 1, 1},
                  {"minColumnSizeLabel", "Minimum Column Size:", 2, 0},
                  {"columnPixelsLabel", "pixels", 3, 1}};
    for (const auto &l : labels) {
        auto *label = field<QLabel>(&dialog, l.name);
        QVERIFY(label);
        QCOMPARE(label->text(), QLatin1String(l.text));
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
        // Packing column and row into a QPoint compares both at once and prints both on failure.
        QCOMPARE(QPoint(column, row), QPoint(l.column, l.row));
    }
    const char *const checkTexts[] = {"Pack Rows", "Pack Columns", "Fixed Row Size", "Fixed Column Size"};
    const bool checked[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        auto *box = field<QCheckBox>(&dialog, kCheckNames[i]);
        QVERIFY(box);
        QCOMPARE(box->text(), QLatin1String(checkTexts[i]));
        QCOMPARE(box->isChecked(), checked[i]);
    }
    auto *buttons = field<QDialogButtonBox>(&dialog, "buttonBox");
    QVERIFY(buttons);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(field<QSpinBox>(&dialog, "minRowSpinBox")->value(), 15);
    QCOMPARE(field<QSpinBox>(&dialog, "minColumnSpinBox")->value(), 40);

}

// 0 to 999 in steps of 5; typed values above stop at 999.
void TestTableEditorDialogs::formatOptionsSpinBoxes()
{
    ZPTableOptions options = sampleOptions();
    ZPTableFormatOptions dialog(&options);
    // A widget in a hidden window can't hold the keyboard focus that typeInto() asks for.
    dialog.show();
    for (const char *name : {"minRowSpinBox", "minColumnSpinBox"}) {
        auto *spin = field<QSpinBox>(&dialog, name);
        QVERIFY(spin);
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 999);
        typeInto(spin, QStringLiteral("1000"));
        QCOMPARE(spin->value(), 100);   // the last digit is refused
        typeInto(spin, QStringLiteral("999"));
        QCOMPARE(spin->value(), 999);
        // setValue() clamps, unlike typing: 1000 becomes 999 here, while typed it ended as 100.
        spin->setValue(1000);
        QCOMPARE(spin->value(), 999);
        // Steps count from the current value and don't snap to multiples of 5: 12 goes up to 17,
        // then down through 12 to 7.
        spin->setValue(12);
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->value(), 17);
        QTest::keyClick(spin, Qt::Key_Down);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 7);
        // A step past the minimum stops there: 3 - 5 gives 0, not -2.
        spin->setValue(3);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 0);
    }
}

void TestTableEditorDialogs::formatOptionsAccept()
{
    ZPTableOptions options = sampleOptions();
    ZPTableFormatOptions dialog(&options);
    field<QSpinBox>(&dialog, "minRowSpinBox")->setValue(250);
    field<QSpinBox>(&dialog, "minColumnSpinBox")->setValue(5);
    // Toggling turns each flag of sampleOptions() into its opposite, so a checkbox that isn't
    // written back would leave a wrong value in the final comparison.
    for (const char *name : kCheckNames)
        field<QCheckBox>(&dialog, name)->toggle();
    QCOMPARE(options, sampleOptions());   // nothing before OK
    // click() runs the connected slots before it returns, so result() and options can be read on
    // the next lines without an event loop.
    field<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    ZPTableOptions want;
    want.minimumRowSize = 250;
    want.minimumColumnSize = 5;
    want.packRows = false;
    want.packColumns = true;
    want.fixedRowSize = false;
    want.fixedColumnSize = true;
    QCOMPARE(options, want);
}

void TestTableEditorDialogs::formatOptionsCancel()
{
    ZPTableOptions options = sampleOptions();
    ZPTableFormatOptions dialog(&options);
    // Both values are the ends of the allowed range, so Cancel is the sole reason for them not to
    // be stored.
    field<QSpinBox>(&dialog, "minRowSpinBox")->setValue(999);
    field<QSpinBox>(&dialog, "minColumnSpinBox")->setValue(0);
    for (const char *name : kCheckNames)
        field<QCheckBox>(&dialog, name)->toggle();
    field<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(options, sampleOptions());
}

// Both dialogs share one test body; the rows flag picks the class and the other columns hold what
// differs between them. The maxima, 64 rows and 16 columns, are also the size at which a paste
// stops growing the grid.
void TestTableEditorDialogs::countDialogs_data()
{
    QTest::addColumn<bool>("rows");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<QString>("spinName");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<int>("maximum");
    QTest::newRow("Add Rows") << true << "Add Rows" << "Number of Rows?" << "NumRowsSpinBox" << "RowNumLabel" << 64;
    QTest::newRow("Add Columns") << false << "Add Columns" << "Number of Columns?" << "NumColumnsSpinBox"
                                 << "ColumnNumLabel" << 16;
}

// Texts, names and range; an accepted 5 comes back selected, so typing
// replaces it; 0 and one past the maximum are refused; Cancel keeps the
// caller's count.
void TestTableEditorDialogs::countDialogs()
{
    QFETCH(bool, rows);
    QFETCH(QString, title);
    QFETCH(QString, labelText);
    QFETCH(QString, spinName);
    QFETCH(QString, labelName);
    QFETCH(int, maximum);
    // Returning the common base lets the rest of the test treat both dialogs alike. The dialog
    // keeps the pointer to count, so count must outlive it.
    const auto make = [&](int *count) -> std::unique_ptr<TableCountDialog> {
        if (rows)
            return std::make_unique<AddTableRows>(count);
        return std::make_unique<AddTableColumns>(count);
    };
    int count = 1;
    {
        auto dialog = make(&count);
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(dialog->size(), QSize(230, 105));
        auto *spin = dialog->findChild<QSpinBox *>(spinName);
        auto *label = dialog->findChild<QLabel *>(labelName);
        QVERIFY(spin && label);
        QCOMPARE(label->text(), labelText);
        QCOMPARE(label->buddy(), spin);
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), maximum);
        QCOMPARE(spin->singleStep(), 1);
        QCOMPARE(spin->value(), 1);
        dialog->show();
        typeInto(spin, QStringLiteral("5"));
        // Accepting writes 5 through the pointer. The dialog is then destroyed at the end of the
        // scope, before the next one opens on the same count.
        dialog->accept();
    }
    QCOMPARE(count, 5);
    {
        auto dialog = make(&count);
        auto *spin = dialog->findChild<QSpinBox *>(spinName);
        QCOMPARE(spin->value(), 5);
        QCOMPARE(selectedText(spin), QStringLiteral("5"));
        dialog->show();
        // Sent directly rather than through typeInto(), which would select the text itself and
        // hide a missing initial selection. Without that selection the 3 would join the 5 instead
        // of replacing it.
        QTest::keyClicks(spin, QStringLiteral("3"));
        QCOMPARE(spin->value(), 3);

        typeInto(spin, QStringLiteral("0"));
        // After refused keys the exact value is left open; it only has to stay in range.
        // setValue() below must land exactly on the nearer limit.
        QVERIFY(spin->value() >= 1);
        typeInto(spin, QString::number(maximum + 1));
        QVERIFY(spin->value() <= maximum);
        spin->setValue(0);
        QCOMPARE(spin->value(), 1);
        spin->setValue(maximum + 1);
        QCOMPARE(spin->value(), maximum);
        // The box shows the maximum at this point, so a count that is still 5 proves that
        // rejecting writes nothing back.
        dialog->reject();
    }
    QCOMPARE(count, 5);

    // A count from elsewhere outside the range opens clamped, and is only
    // written back on OK.
    int wild = 1000;
    auto dialog = make(&wild);
    // 1000 shows as 64 for rows and 16 for columns, but the caller's variable keeps 1000 because
    // the dialog is rejected.
    QCOMPARE(dialog->spinBox()->value(), maximum);
    dialog->reject();
    QCOMPARE(wild, 1000);
}

// Each kind keeps where it was accepted, apart from the other.
void TestTableEditorDialogs::countDialogKeepsItsGeometry()
{
    int count = 1;
    {
        AddTableRows rows(&count);
        // Differs from the default 230 x 105, so a restored size can be told from a fresh one.
        // Just the size is checked afterwards, not the position.
        rows.setGeometry(120, 130, 300, 140);
        rows.accept();
    }
    {
        AddTableRows rows(&count);
        QCOMPARE(rows.size(), QSize(300, 140));
        // Opened after the rows dialog was accepted, yet still at its default size: the two kinds
        // must not share one remembered geometry.
        AddTableColumns columns(&count);
        QCOMPARE(columns.size(), QSize(230, 105));
        // Resized and then rejected, so the next rows dialog must open at 300 x 140 again, not at
        // 400 x 150.
        rows.resize(400, 150);
        rows.reject();
    }
    AddTableRows again(&count);
    QCOMPARE(again.size(), QSize(300, 140));
}

void TestTableEditorDialogs::framePreview_data()
{
    // In a 40 x 30 preview: the ink down column 20 and along row 15.
    QTest::addColumn<int>("style");
    QTest::addColumn<QVector<int>>("down");
    QTest::addColumn<QVector<int>>("across");
    QTest::newRow("none") << 1 << QVector<int>{} << QVector<int>{};
    // The box lies 4 pixels in from each side: 30 - 1 - 4 = 25 down and 40 - 1 - 4 = 35 across.
    QTest::newRow("1pt box") << 2 << QVector<int>{4, 25} << QVector<int>{4, 35};
    // The second pixel falls before the 1pt position on both sides, giving 3, 4 and 24, 25, so the
    // margins aren't symmetric. The 3pt box adds one pixel on either side.
    QTest::newRow("2pt box") << 3 << QVector<int>{3, 4, 24, 25} << QVector<int>{3, 4, 34, 35};
    QTest::newRow("3pt box") << 4 << QVector<int>{3, 4, 5, 24, 25, 26} << QVector<int>{3, 4, 5, 34, 35, 36};
    // Top and left stay one pixel thick, while bottom and right are three thick, centred on the
    // 1pt position.
    QTest::newRow("shadow") << 5 << QVector<int>{4, 24, 25, 26} << QVector<int>{4, 34, 35, 36};
    // The inner box is the 1pt one; the outer lies 2 pixels from the edge, at 30 - 1 - 2 = 27 and
    // 40 - 1 - 2 = 37.
    QTest::newRow("double") << 6 << QVector<int>{2, 4, 25, 27} << QVector<int>{2, 4, 35, 37};
    QTest::newRow("unknown") << 7 << QVector<int>{} << QVector<int>{};
}

void TestTableEditorDialogs::framePreview()
{
    QFETCH(int, style);
    QFETCH(QVector<int>, down);
    QFETCH(QVector<int>, across);
    const QImage image = framePicture(style);
    // Column 20 and row 15 run through the middle of the picture, away from the corners, so each
    // crosses just two opposite sides of the frame.
    QCOMPARE(inkAlongColumn(image, 20), down);
    QCOMPARE(inkAlongRow(image, 15), across);
    // The centre lines can't tell a shadow from a border that is thicker at the right and bottom;
    // the corners can.
    if (style == 5) {
        // The shadow starts 2 pixels in from the box's top-right and
        // bottom-left corners.
        QVERIFY(qGray(image.pixel(36, 4)) >= 128);
        // Column 36 is one pixel outside the box's right edge at 35, so ink there belongs to the
        // shadow: none at the box's top row 4, but present at row 6. Row 26 below the bottom edge
        // is checked the same way.
        QVERIFY(qGray(image.pixel(36, 6)) < 128);
        QVERIFY(qGray(image.pixel(4, 26)) >= 128);
        QVERIFY(qGray(image.pixel(6, 26)) < 128);
    }
}

// Q_OBJECT is used in a .cpp file here, so the moc output has to be included after the class
// definition.
ZP_CORE_TEST_MAIN(TestTableEditorDialogs)
#include "tst_TableEditorDialogs.moc"
