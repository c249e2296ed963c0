/*
 * Drives the bin dialog through its real widgets and checks what it shows, what it puts on the
 * clipboard and what it writes back to the settings. Most tests build a small worksheet with known
 * columns, open the dialog over it, click or type, and compare table text, row labels and preview
 * counts with results worked out by hand. Two tests paint the preview widget alone and count its
 * pixels. Prompts, saved dialog geometry, the dialog runner and the application settings are
 * shared by the whole process, so they are reset around the tests that touch them.
 */
#include "binning/BinData.h"
#include "binning/BinDataCommand.h"
#include "binning/BinDataForm.h"
#include "binning/BDProxyStyle.h"
#include "binning/histogram.h"
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/BinSettings.h"
#include "core/DialogGeometry.h"
#include "data/Worksheet.h"
#include "datawindow/SmallDialogRunner.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/ModalDialogDriver.h"
#include "support/SheetCells.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// The result is dereferenced without a null check in init() and cleanup(), so the recording
// service has to be installed before the first test runs.
RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

// Five columns: A 1..9, B text, C two values, D three values and one
// outside the others' range, E empty.
struct Window
{
    // Five columns by twenty rows. With the automatic range 0 to 10 in five bins of width 2, the
    // values below give the counts that the tests spell out.
    Window() : window(5, 20)
    {
        Worksheet &s = *window->worksheet();
        fillSheetCells(s, 0, QStringLiteral("1 2 3 4 5 6 7 8 9"));
        fillSheetCells(s, 1, QStringLiteral("text: x y z"));
        // Both values fall into the bin from 2 to 4, so C counts 0 2 0 0 0.
        fillSheetCells(s, 2, QStringLiteral("2.5 2.6"));
        // The cell written as m5 is not counted: D comes out as 2 0 0 0 1 with a total of 3, and
        // its bin from 4 to 6 stays at 0.
        fillSheetCells(s, 3, QStringLiteral("1 1.2 m5 8.5"));
    }
    DataWindowFixture window;
};

struct Dialog
{
    // Without settings from the caller the dialog works on the private default set in own, so such
    // a test neither reads nor changes shared settings. Tests that check what is kept pass their
    // own object.
    explicit Dialog(Window &w, BinSettings *settings = nullptr)
        : dialog(std::make_unique<BinData>(w.window.window, settings ? settings : &own, nullptr))
    {
    }
    BinData *operator->() const { return dialog.get(); }
    const BinDataForm &form() const { return dialog->form(); }
    QTableWidget *table() const { return form().BinTable; }
    // Reads the cells as shown, after number formatting. Every cell needs an item, since a missing
    // one would be dereferenced as null.
    QStringList column(int c) const
    {
        QStringList cells;
        for (int r = 0; r < table()->rowCount(); ++r)
            cells << table()->item(r, c)->text();
        return cells;
    }
    QStringList rowLabels() const
    {
        QStringList labels;
        for (int r = 0; r < table()->rowCount(); ++r)
            labels << table()->verticalHeaderItem(r)->text();
        return labels;
    }
    // Fills the three fields and then clicks Recalculate, the same path a user takes. The count
    // comes first, then minimum and maximum.
    void type(const QString &count, const QString &minimum, const QString &maximum) const
    {
        form().BinCountEdit->setText(count);
        form().MinValueEdit->setText(minimum);
        form().MaxValueEdit->setText(maximum);
        QTest::mouseClick(form().RecalculateButton, Qt::LeftButton);
    }
    // Declared before dialog on purpose: members are built in this order and destroyed in reverse,
    // so the settings exist before the dialog receives their address and are still there while it
    // is destroyed.
    BinSettings own;
    std::unique_ptr<BinData> dialog;
};

QStringList repeated(const QString &text, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << text;
    return list;
}

// Thresholds instead of an exact colour, so slight differences in rendering still pass as red.
bool isRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

// Renders the widget without showing it on screen. The fixed 32-bit format makes the pixel values
// comparable whatever format the grab delivers.
QImage painted(histogram &h)
{
    return h.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of the column x are red, from row top to row bottom.
int redRun(const QImage &image, int x, int bottom)
{
    // Walks upwards from bottom and stops at the first pixel that is not red, so the result is 0
    // if the bottom pixel itself is not red. The row is tested first because reading a pixel at y
    // = -1 would be out of range.
    int y = bottom;
    while (y >= 0 && isRed(image.pixel(x, y)))
        --y;
    return bottom - y;
}

// Counts dark pixels, which in the preview stand for text. Each comparison adds 0 or 1 to the sum.
int blackPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 60 && !isRed(image.pixel(x, y));
    return n;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, while init() and cleanup() run around every test function and every row.
class BinDataTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Drops prompts recorded earlier, so that the count in cleanup() belongs to the current
        // test alone.
        prompts()->clear();
        // okKeepsTheCodes() leaves a saved geometry behind; without this, escapeKeepsNothing()
        // could find it and fail.
        DialogGeometry::clear();
    }
    void cleanup()
    {
        // The runner set by commandRunsTheDialogOnTheWindow() captures locals of that test by
        // reference, so it must not stay installed after the test returns.
        SmallDialogRunner::setRunner({});
        // No test here expects a prompt; one that appears unnoticed fails the test that caused it.
        QCOMPARE(prompts()->count(), 0);
    }

    void form_data();
    void form();
    void opensAutomatic();
    void table();
    void cornerLabelAndScrollBars();
    void scrolling();
    void percentChangesTheTableOnly();
    void samplePositionMovesLabelsAndSpikes();
    void recalculateWithTypedFields();
    void clipboardExport();
    void previewSpikes_data();
    void previewSpikes();
    void previewOutsideText();
    void okKeepsTheCodes();
    void escapeKeepsNothing();
    void commandRunsTheDialogOnTheWindow();
};

void BinDataTest::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");

    // Each row is object name, class name and expected text, separated by single spaces. The text
    // may contain spaces itself; a trailing space stands for no text, as with the table and the
    // frame.
    const QStringList rows = {
        "BinDataLabel QLabel Bin Data:",         "ColumnNameLabel QLabel A",
        "MinValueLabel QLabel Min:",             "BinCountLabel QLabel # of Bins:",
        "MaxValueLabel QLabel Max:",             "RecalculateButton QPushButton Recalculate",
        "DistributionLabel QLabel Distribution:", "YUnitsLabel QLabel Y Units:",
        "BinCountsButton QRadioButton Bin Counts", "PercentButton QRadioButton Percent",
        "ShowSampleBox QGroupBox Show Sample At:", "LeftEdgeButton QRadioButton Left Bin Edge",
        "CenterEdgeButton QRadioButton Center of Bin", "RightEdgeButton QRadioButton Right Bin Edge",
        "ExportFormatBox QGroupBox Export Format:", "HistogramButton QRadioButton Histogram",
        "StepButton QRadioButton Step Plot",     "SpikeButton QRadioButton Spike Plot",
        "CopyToLabel QLabel Copy to",            "ClipboardButton QPushButton Clipboard",
        "OKButton QPushButton OK",               "BinTable QTableWidget ",
        "histogramFrame QFrame ",                "histogramWidget histogram ",
        "MinValueEdit QLineEdit 0.0000",         "MaxValueEdit QLineEdit 10.000",
        "BinCountEdit QLineEdit 5",
    };
    for (const QString &row : rows) {
        const QStringList w = row.split(QLatin1Char(' '));
        // Everything from the third word on is joined again, so "YUnitsLabel QLabel Y Units:"
        // yields the text "Y Units:". The object name doubles as the row name in the test log.
        QTest::newRow(qPrintable(w.at(0))) << w.at(0) << w.at(1) << QStringList(w.mid(2)).join(QLatin1Char(' '));
    }
}

void BinDataTest::form()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);
    Window w;
    Dialog d(w);
    QCOMPARE(d->objectName(), QStringLiteral("BinData"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Bin Data"));
    QCOMPARE(d->size(), QSize(599, 400));
    QCOMPARE(d->minimumSize(), QSize(0, 300));
    QWidget *widget = d->findChild<QWidget *>(name);
    QVERIFY(widget);
    // Compares the exact class, not a base class, so a widget replaced by a subclass with its own
    // meta object fails here.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    // Stays empty for widgets that are none of the kinds below, which matches the empty text in
    // their rows.
    QString shown;
    if (auto *label = qobject_cast<QLabel *>(widget))
        shown = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        shown = button->text();
    else if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        shown = box->title();
        QVERIFY(!box->isFlat());
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        shown = edit->text();
    QCOMPARE(shown, text);
    QCOMPARE(d.form().BinCountEdit->placeholderText(), QStringLiteral("400"));
    QCOMPARE(d.form().MinValueEdit->maximumWidth(), 85);
    QCOMPARE(d.form().BinCountEdit->maximumWidth(), 40);
}

void BinDataTest::opensAutomatic()
{
    Window w;
    Dialog d(w);
    // A single cell: every column of the window, automatic bins.
    QCOMPARE(d->binning().columnNames(), (QStringList{"A", "B", "C", "D", "E"}));
    QCOMPARE(d->binning().binCount(), 5);
    QVERIFY(d.form().BinCountsButton->isChecked());
    QVERIFY(d.form().LeftEdgeButton->isChecked());
    QVERIFY(d.form().HistogramButton->isChecked());
    // The dialog is not shown here; focusWidget() still reports the child that was given the
    // focus.
    QCOMPARE(d->focusWidget(), d.form().MinValueEdit);
    QCOMPARE(d.form().MinValueEdit->selectedText(), d.form().MinValueEdit->text());

    // The tab order.
    QStringList order;
    // Follows the focus chain for 15 stops, passing over widgets that take no focus or have no
    // name, such as internal children. The chain is a ring, so the inner loop ends at the latest
    // when it is back at MinValueEdit.
    QWidget *at = d.form().MinValueEdit;
    for (int i = 0; i < 15; ++i) {
        order << at->objectName();
        at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus || at->objectName().isEmpty())
            at = at->nextInFocusChain();
    }
    QCOMPARE(order, (QStringList{"MinValueEdit", "MaxValueEdit", "BinCountEdit", "RecalculateButton",
                                 "BinCountsButton", "PercentButton", "LeftEdgeButton", "CenterEdgeButton",
                                 "RightEdgeButton", "HistogramButton", "StepButton", "SpikeButton",
                                 "ClipboardButton", "OKButton", "BinTable"}));
}

void BinDataTest::table()
{
    Window w;
    Dialog d(w);
    QTableWidget *t = d.table();
    QCOMPARE(t->rowCount(), 5);
    QCOMPARE(t->columnCount(), 5);
    // The lower edge belongs to a bin and the upper edge to the next: 1 is alone in 0 to 2, while
    // 2 and 3 share 2 to 4, and so on up to 8 and 9.
    QCOMPARE(d.column(0), (QStringList{"1", "2", "2", "2", "2"}));
    // A text column shows NA, whereas the empty column E is treated as numeric and shows zeros.
    QCOMPARE(d.column(1), repeated(QStringLiteral("NA"), 5));
    QCOMPARE(d.column(2), (QStringList{"0", "2", "0", "0", "0"}));
    QCOMPARE(d.column(3), (QStringList{"2", "0", "0", "0", "1"}));
    QCOMPARE(d.column(4), repeated(QStringLiteral("0"), 5));
    QStringList headers;
    for (int c = 0; c < t->columnCount(); ++c)
        headers << t->horizontalHeaderItem(c)->text();
    // The text column has an empty header instead of a count. The trailing space is part of the
    // expected text.
    QCOMPARE(headers, (QStringList{"Counts: 9 ", "", "Counts: 2 ", "Counts: 3 ", "Counts: 0 "}));
    QCOMPARE(d.rowLabels(), (QStringList{"0.0000", "2.0000", "4.0000", "6.0000", "8.0000"}));
    // The last column is left out because it stretches to fill the remaining width.
    for (int c = 0; c < t->columnCount() - 1; ++c)
        QCOMPARE(t->columnWidth(c), 130);
    for (int r = 0; r < t->rowCount(); ++r)
        QCOMPARE(t->rowHeight(r), 22);
    QCOMPARE(t->item(0, 0)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(t->horizontalHeader()->defaultAlignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(t->verticalHeader()->width(), 120);
    QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QVERIFY(t->horizontalHeader()->stretchLastSection());
    QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(t->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(t->currentRow(), 0);
    QCOMPARE(t->currentColumn(), 0);
}

void BinDataTest::cornerLabelAndScrollBars()
{
    Window w;
    Dialog d(w);
    auto *label = d.table()->findChild<QLabel *>(QStringLiteral("SampledAtLabel"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Sampled X At: "));
    // Mouse events pass through the label to the table beneath it.
    QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    for (QScrollBar *bar : {d.table()->horizontalScrollBar(), d.table()->verticalScrollBar()}) {
        QVERIFY(qobject_cast<BDProxyStyle *>(bar->style()));
        // No overlap and no transient bars: the scroll bars take up space of their own and do not
        // fade out, in line with the policy of always showing them.
        QCOMPARE(bar->style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, bar), 0);
        QCOMPARE(bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar), 0);
    }
    QCOMPARE(d.table()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(d.table()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void BinDataTest::scrolling()
{
    Window w;
    Dialog d(w);
    d->show();
    // The scroll bar gets its range from the laid out table, so the dialog has to be on screen
    // before the maximum is read.
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    QScrollBar *bar = d.table()->horizontalScrollBar();
    QVERIFY(bar->maximum() >= 1);
    const histogram *preview = d.form().histogramWidget;
    QCOMPARE(preview->counts(), d->binning().results().counts.at(0));
    QCOMPARE(d.form().ColumnNameLabel->text(), QStringLiteral("A"));

    // The bar counts in columns, not pixels: value 1 selects B and value 3 selects D.
    bar->setValue(1);
    QCOMPARE(d.form().ColumnNameLabel->text(), QStringLiteral("B"));
    // The preview of a text column gets five zero counts, though the table shows NA for it.
    QCOMPARE(preview->counts(), QVector<qint32>(5, 0));
    bar->setValue(3);
    QCOMPARE(d.form().ColumnNameLabel->text(), QStringLiteral("D"));
    QCOMPARE(preview->counts(), (QVector<qint32>{2, 0, 0, 0, 1}));
    // 8.5 lies within 0 to 10, and the uncounted m5 cell is not reported as outside either.
    QCOMPARE(preview->outsideCount(), 0);
    // Past the last column the last one stays.
    d->doChangeCurrentColumn(40);
    QCOMPARE(d.form().ColumnNameLabel->text(), QStringLiteral("E"));
    // Negative columns are clamped to the first one in the same way.
    d->doChangeCurrentColumn(-2);
    QCOMPARE(d.form().ColumnNameLabel->text(), QStringLiteral("A"));
    // The slider drags the preview along too.
    emit bar->sliderMoved(2);
    QCOMPARE(d.form().ColumnNameLabel->text(), QStringLiteral("C"));
}

void BinDataTest::percentChangesTheTableOnly()
{
    Window w;
    BinSettings settings;
    Dialog d(w, &settings);
    const QVector<qint32> preview = d.form().histogramWidget->counts();
    QTest::mouseClick(d.form().PercentButton, Qt::LeftButton);
    QVERIFY(d.form().PercentButton->isChecked());
    QVERIFY(!d.form().BinCountsButton->isChecked());
    // Percent of the column's own total: 1 of 9 is 11.1111% and 2 of 9 is 22.2222%.
    QCOMPARE(d.column(0), (QStringList{"11.1111%", "22.2222%", "22.2222%", "22.2222%", "22.2222%"}));
    QCOMPARE(d.column(1), repeated(QStringLiteral("NA"), 5));
    // Column E has a total of 0 and must still show a plain zero, not the result of a division by
    // zero.
    QCOMPARE(d.column(4), repeated(QStringLiteral("0.0000%"), 5));
    QCOMPARE(d.form().histogramWidget->counts(), preview);
    // Clicking alone leaves the caller's settings untouched; okKeepsTheCodes() covers the moment
    // they are written.
    QCOMPARE(settings, BinSettings());
    QTest::mouseClick(d.form().BinCountsButton, Qt::LeftButton);
    QCOMPARE(d.column(0), (QStringList{"1", "2", "2", "2", "2"}));
    QVERIFY(!d.form().PercentButton->isChecked());
}

void BinDataTest::samplePositionMovesLabelsAndSpikes()
{
    Window w;
    Dialog d(w);
    const BinResults before = d->binning().results();
    QTest::mouseClick(d.form().CenterEdgeButton, Qt::LeftButton);
    // Each label moves by half the bin width of 2, from 0 to 1, from 2 to 3 and so on; the right
    // edge moves it by the full 2.
    QCOMPARE(d.rowLabels(), (QStringList{"1.0000", "3.0000", "5.0000", "7.0000", "9.0000"}));
    QCOMPARE(d.form().histogramWidget->samplePosition(), 1);
    QVERIFY(d.form().CenterEdgeButton->isChecked());
    QVERIFY(!d.form().LeftEdgeButton->isChecked());
    QTest::mouseClick(d.form().RightEdgeButton, Qt::LeftButton);
    QCOMPARE(d.rowLabels(), (QStringList{"2.0000", "4.0000", "6.0000", "8.0000", "10.000"}));
    QCOMPARE(d.form().histogramWidget->samplePosition(), 2);
    // Sampling moves where a bin is labelled, not where it begins, so the counts have to stay as
    // they were.
    QCOMPARE(d->binning().results().counts, before.counts);
    QCOMPARE(d.column(0), (QStringList{"1", "2", "2", "2", "2"}));

    // A code given by program that is none of the three checks nothing.
    d->setSamplePosition(5);
    QVERIFY(!d.form().LeftEdgeButton->isChecked() && !d.form().CenterEdgeButton->isChecked()
            && !d.form().RightEdgeButton->isChecked());
    // With an unknown code the labels fall back to the left edge.
    QCOMPARE(d.rowLabels().first(), QStringLiteral("0.0000"));
    d->setExportFormat(9);
    QVERIFY(!d.form().HistogramButton->isChecked() && !d.form().StepButton->isChecked()
            && !d.form().SpikeButton->isChecked());
    // A click after an unknown code must bring the group back to a valid choice.
    QTest::mouseClick(d.form().StepButton, Qt::LeftButton);
    QVERIFY(d.form().StepButton->isChecked());
    QCOMPARE(d->binning().codes().exportFormat, 1);
}

void BinDataTest::recalculateWithTypedFields()
{
    Window w;
    Dialog d(w);
    // Four bins from 0 to 8 keep the width of 2: A gives 1, then 2 and 3, 4 and 5, 6 and 7, which
    // makes 1 2 2 2 and a total of 7.
    d.type(QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("8"));
    QCOMPARE(d.table()->rowCount(), 4);
    QCOMPARE(d.column(0), (QStringList{"1", "2", "2", "2"}));
    QCOMPARE(d.table()->horizontalHeaderItem(0)->text(), QStringLiteral("Counts: 7 "));
    QCOMPARE(d.form().BinCountEdit->text(), QStringLiteral("4"));
    QCOMPARE(d.form().MinValueEdit->text(), QStringLiteral("0.0000"));
    QCOMPARE(d.form().MaxValueEdit->text(), QStringLiteral("8.0000"));
    // 8 (on the maximum) and 9 of A are outside: the preview says so.
    QCOMPARE(d.form().histogramWidget->outsideCount(), 2);
    // Recalculate again without edits keeps the shown range and count.
    QTest::mouseClick(d.form().RecalculateButton, Qt::LeftButton);
    QCOMPARE(d->binning().binCount(), 4);
    QCOMPARE(d->binning().rangeMaximum(), 8.0);
    // Back to automatic.
    d.type(QStringLiteral("auto"), QString(), QString());
    QCOMPARE(d->binning().binCount(), 5);
    QCOMPARE(d.form().MaxValueEdit->text(), QStringLiteral("10.000"));
}

void BinDataTest::clipboardExport()
{
    Window w;
    Dialog d(w);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    QTest::mouseClick(d.form().SpikeButton, Qt::LeftButton);
    QTest::mouseClick(d.form().ClipboardButton, Qt::LeftButton);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The custom format carries a lone space; the table itself travels as plain text.
    QCOMPARE(data->data(QStringLiteral("corvalumetry/text-table")), QByteArray(" "));
    const QStringList l = data->text().split(QStringLiteral("\r\n"));
    // One header line and five bins. A line break after the last row would make this 7.
    QCOMPARE(l.size(), 6);
    // The text column B is left out, while the empty column E stays in with zeros. A Zero column
    // closes each row.
    QCOMPARE(l.at(0), QStringLiteral("Spike X\tA\tC\tD\tE\tZero"));
    QCOMPARE(l.at(1), QStringLiteral("0.0000\t1\t0\t2\t0\t0"));
    QCOMPARE(l.at(5), QStringLiteral("8.0000\t2\t0\t1\t0\t0"));
    QCOMPARE(d->focusWidget(), d.form().RecalculateButton);
}

void BinDataTest::previewSpikes_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QVector<int>>("xs");

    // A widget of 206 x 106: the inner area from (6, 6) to (199, 99), 190
    // pixels of spikes from x = 8 in steps of 47.5, heights of 94 for the
    // largest count.
    QTest::newRow("left edge") << 0 << QVector<int>{8, 55, 103, 150};
    // The half step of 23.75 is cut to 23 before the steps are added: 8 + 23 = 31, then 78.5
    // becomes 78. Adding the uncut half step would give 79 for the second spike.
    QTest::newRow("centre of bin") << 1 << QVector<int>{31, 78, 126, 173};
    // The shift is a full step cut to 47, so the first spike stands at 55 and the second at 102.5,
    // cut to 102.
    QTest::newRow("right edge") << 2 << QVector<int>{55, 102, 150, 197};
}

void BinDataTest::previewSpikes()
{
    QFETCH(int, position);
    QFETCH(QVector<int>, xs);
    histogram h;
    h.resize(206, 106);
    // The arguments are the outside count, the counts per bin and the sample position. An outside
    // count of 0 keeps the text away, so the spikes get the full height.
    h.setData(0, {1, 2, 4, 0}, position);
    const QImage image = painted(h);
    const int bottom = 99;
    // The base line: 3 pixels high across the area, ending 3 pixels short.
    for (int y : {bottom - 1, bottom, bottom + 1}) {
        QVERIFY(isRed(image.pixel(6, y)));
        QVERIFY(isRed(image.pixel(196, y)));
        QVERIFY(!isRed(image.pixel(198, y)));
    }
    QVERIFY(!isRed(image.pixel(100, bottom - 2)) || xs.contains(100));
    QVERIFY(!isRed(image.pixel(100, bottom + 2)));
    // The largest count, 4, gets all 94 pixels, so 1 gets 23.5, cut to 23, and 2 gets 47. The run
    // includes row 99 itself, hence the minus 1 below. An empty bin still shows the base line in
    // rows 99 and 98, a run of 2, hence the minimum of 1.
    const QVector<int> heights{23, 47, 94, 0};
    for (int i = 0; i < xs.size(); ++i) {
        // The spike covers the rows from the bottom up to its height.
        QCOMPARE(redRun(image, xs.at(i), bottom) - 1, qMax(heights.at(i), 1));
        // The pixel to the left of the spike is free, checked at a row above the base line.
        QVERIFY(!isRed(image.pixel(xs.at(i) - 1, bottom - 5)));
    }
    QCOMPARE(blackPixels(image), 0);
    QCOMPARE(h.contentsMargins(), QMargins(1, 1, 1, 1));
}

void BinDataTest::previewOutsideText()
{
    histogram h;
    h.resize(206, 106);
    h.setData(3, {1, 2, 4, 0}, 0);
    const QImage with = painted(h);
    QFont font = h.font();
    font.setPointSize(9);
    // Measured with the widget's font at 9 points, so the expected heights follow the fonts of the
    // machine running the test.
    const int lineSpacing = QFontMetrics(font).lineSpacing();
    QVERIFY(blackPixels(with) > 20);
    // The text sits in the top line; the tallest spike gives up its height.
    QCOMPARE(blackPixels(with.copy(0, lineSpacing + 6, 206, 106 - lineSpacing - 6)), 0);
    // x = 103 is the third spike, the one with the largest count. It loses exactly one text line
    // from its 94 pixels.
    QCOMPARE(redRun(with, 103, 99) - 1, 94 - lineSpacing);

    // Nothing outside: no text, no spikes without counts.
    h.setData(0, {0, 0, 0}, 0);
    const QImage empty = painted(h);
    QCOMPARE(blackPixels(empty), 0);
    // With all counts at zero there is no largest count to scale by. Row 97 lies just above the
    // base line, so a run of 0 means that no spike was drawn, while the base line remains.
    QCOMPARE(redRun(empty, 50, 97), 0);
    QVERIFY(isRed(empty.pixel(50, 99)));
}

void BinDataTest::okKeepsTheCodes()
{
    Window w;
    BinSettings settings;
    QRect placed(140, 90, 640, 420);
    {
        Dialog d(w, &settings);
        execWith<BinData>(*d.dialog, [&](BinData *dialog) {
            QTest::mouseClick(dialog->form().PercentButton, Qt::LeftButton);
            QTest::mouseClick(dialog->form().RightEdgeButton, Qt::LeftButton);
            QTest::mouseClick(dialog->form().SpikeButton, Qt::LeftButton);
            dialog->setGeometry(placed);
            // Reads the geometry back, since the window may not end up exactly where it was asked
            // to be; the second dialog is compared with the actual place.
            placed = dialog->geometry();
            QTest::mouseClick(dialog->form().OKButton, Qt::LeftButton);
        });
        QCOMPARE(d->result(), int(QDialog::Accepted));
    }
    QCOMPARE(settings.samplePosition, 2);
    QCOMPARE(settings.exportFormat, 2);
    QCOMPARE(settings.yUnits, 1);
    // The first dialog is already destroyed at the end of the block above, so whatever this one
    // shows comes from the settings and the saved geometry.
    Dialog next(w, &settings);
    QVERIFY(next.form().PercentButton->isChecked());
    QVERIFY(next.form().RightEdgeButton->isChecked());
    QVERIFY(next.form().SpikeButton->isChecked());
    QCOMPARE(next.column(0).first(), QStringLiteral("11.1111%"));
    QCOMPARE(next.rowLabels().first(), QStringLiteral("2.0000"));
    QVERIFY(!DialogGeometry::saved("BinData").isEmpty());
    execWith<BinData>(*next.dialog, [&](BinData *dialog) { QCOMPARE(dialog->geometry(), placed); });
}

void BinDataTest::escapeKeepsNothing()
{
    Window w;
    BinSettings settings;
    // A start value other than the default Histogram is needed: the click on HistogramButton below
    // would otherwise leave the same code and hide an unwanted write.
    settings.exportFormat = BinSettings::StepPlot;
    Dialog d(w, &settings);
    QVERIFY(d.form().StepButton->isChecked());
    const int result = execWith<BinData>(*d.dialog, [](BinData *dialog) {
        QTest::mouseClick(dialog->form().PercentButton, Qt::LeftButton);
        QTest::mouseClick(dialog->form().HistogramButton, Qt::LeftButton);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    BinSettings expected;
    expected.exportFormat = BinSettings::StepPlot;
    QCOMPARE(settings, expected);
    QVERIFY(DialogGeometry::saved("BinData").isEmpty());
}

void BinDataTest::commandRunsTheDialogOnTheWindow()
{
    Window w;
    // Rows 0 to 19 of columns 2 and 3, so the dialog should take C and D instead of the whole
    // window.
    w.window.grid.setSelectionRange(DataTableCellRange(0, 2, 19, 3), DataTableCell(0, 2), false);
    // The command works on the application's settings, which outlive this test, so they are set to
    // defaults before and again at the end.
    appSettings().binSettings = BinSettings();
    int runs = 0;
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        ++runs;
        auto *d = qobject_cast<BinData *>(&dialog);
        if (!d)
            return int(QDialog::Rejected);
        // A failing QCOMPARE executes a plain return, which does not fit a lambda that returns
        // int. The inner lambda returns nothing and takes that return; the failure is still
        // recorded.
        [&] {
            QCOMPARE(d->parentWidget(), static_cast<QWidget *>(w.window.window));
            QCOMPARE(d->binning().columnNames(), (QStringList{"C", "D"}));
        }();
        QTest::mouseClick(d->form().CenterEdgeButton, Qt::LeftButton);
        d->accept();
        return d->result();
    });
    binDataCommand(w.window.window);
    // Without a window the command must not run a dialog, so the count stays at 1.
    binDataCommand(nullptr);
    QCOMPARE(runs, 1);
    QCOMPARE(appSettings().binSettings.samplePosition, 1);
    appSettings().binSettings = BinSettings();
}

// The test class is declared in this source file, so its generated meta object code has to be
// included here, after the class.
ZP_CORE_TEST_MAIN(BinDataTest)
#include "tst_BinData.moc"
