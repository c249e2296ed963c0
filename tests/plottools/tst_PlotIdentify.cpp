/*
 * The identify tool is tested on a small plot whose page positions map to known axis values.
 * Pressing and moving the mouse drive a read-out widget, releasing with Shift copies the values to
 * the clipboard as a table, and releasing with Alt adds a leader line and a label as one undo
 * step. A rig ties together the plot, its read-out and a recorder that notes undo macros; most
 * tests call the tool directly, and one sends real mouse events. The clipboard and a program-wide
 * copy record are shared by all plots, so the result of a copy depends on the copies before it.
 */
#include "core/AppRecord.h"
#include "core/StreamFormatInfo.h"
#include "objects/AbstractPObject.h"
#include "plot/IdentifyCopyState.h"
#include "plot/Plot.h"
#include "plot/PlotEditRecorder.h"
#include "plotwindow/tools/PlotIdentWidget.h"
#include "support/CoreTestMain.h"
#include "support/DataValuePlot.h"
#include "support/Fixtures.h"

#include <QClipboard>
#include <QDataStream>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRoot = PlotItemList::kRoot;
using Field = PlotIdentifyReadout::Field;
using Keys = PlotDragGeometry::Keys;

// Undo macros as the plot window opens them; the pushes apply at once.
struct MacroRecorder : PlotEditRecorder
{
    using PlotEditRecorder::PlotEditRecorder;
    void beginUndoMacro(int textId) override
    {
        // Keeps the ids in the order the macros are opened. Together with the depth, which returns
        // to 0 only when every macro has been closed, this shows how many undo steps were made and
        // whether they were finished.
        macros.append(textId);
        ++depth;
    }
    void endUndoMacro() override { --depth; }
    QVector<int> macros;
    int depth = 0;
};

// The identify tests' plain plot, with the read-out a plot window gives
// it: axes 0..10 over (120..520) on the page, values with fixed notation
// and 3 digits.
struct IdentifyRig
{
    // Members are initialised in the order of their declaration, not of this list. The area has to
    // exist before the read-out that becomes its child, and the plot before the recorder that
    // takes a pointer to it.
    explicit IdentifyRig(int type = 2, int windowNumber = 1)
        : plotPtr(DataValuePlot::make(type)), readoutWidget(new PlotIdentWidget(&area)), recorder(plotPtr.get())
    {
        Plot &p = plot();
        for (Axis *axis : {&p.settings.axes.xAxis, &p.settings.axes.yAxis, &p.settings.axes.x2Axis,
                           &p.settings.axes.y2Axis}) {
            // The setup text gives scale type, minimum and maximum, so this is a linear axis from
            // 0 to 10. With 400 page units across the frame, one axis unit is 40 page units.
            DataValuePlot::setAxis(*axis, "0:0:10");
            axis->labelFormat.notation = 1;
            axis->labelFormat.digits = 3;
        }
        p.settings.setFrameValues(p.settings.axisFrameRect());
        // The window number is what a copy writes into the clipboard record and compares with it
        // later.
        p.ownerPlotWindowId = windowNumber;
        p.setIdentifyReadout(readoutWidget);
        p.setEditRecorder(&recorder);
    }
    // The recorder is declared after the plot and so is destroyed first. The plot has to let go of
    // it here, while both still exist.
    ~IdentifyRig() { plot().setEditRecorder(nullptr); }
    Plot &plot() const { return *plotPtr; }
    PlotIdentWidget &readout() const { return *readoutWidget; }
    QString value(Field f) const { return readout().valueLabel(f)->text(); }
    bool rowShown(Field f) const
    {
        // A row counts as shown only when its caption and its value both are. isHidden() is used
        // because the area is never shown: isVisible() would be false for every label.
        return !readout().captionLabel(f)->isHidden() && !readout().valueLabel(f)->isHidden();
    }
    int count(int kind) const { return plot().items.countItemsOfKind(kRoot, kind); }

    QWidget area;
    std::unique_ptr<Plot> plotPtr;
    // Not deleted here, because the area owns it as its parent. The area is declared first and
    // destroyed last, so the read-out outlives the plot that points to it.
    PlotIdentWidget *readoutWidget;
    MacroRecorder recorder;
};

Keys keys(bool shift, bool control, bool alt)
{
    Keys k;
    k.shift = shift;
    k.control = control;
    k.alt = alt;
    return k;
}

void release(Plot &plot, const QPointF &page, const Keys &k)
{
    // The last two arguments mark press and release. The tests that use this helper send a release
    // without a press before it, so copying and labelling do not depend on one.
    plot.identifyToolMouse(page, k, false, true);
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// The clipboard as another run of the program, or another window, left it.
void putIdentifyRecord(qint32 window, const QString &text)
{
    auto *data = new QMimeData;
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    // The record is a single 32-bit window number. The type has to stay qint32, as QDataStream
    // writes as many bytes as the type has and the tool reads the number back.
    out << window;
    data->setData(StreamFormatInfo().pointIdentifyMime, record);
    data->setText(text);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

const QPointF kFirst(220, 300);
// x is 80 / 40 = 2, and y is 10 - (400 / 3) / 40, about 6.667, a value that has to be rounded for
// display.
const QPointF kSecond(200, 400.0 / 3 + 120);
// x is 350 / 40 = 8.75 and y is 15 / 40 = 0.375, near the lower right corner of the frame.
const QPointF kThird(470, 505);

} // namespace

class PlotIdentifyTest : public QObject
{
    Q_OBJECT
private slots:
    void readoutAtStart();
    void readoutRows_data();
    void readoutRows();
    void readoutFollowsTheMouse();
    void copies();
    void labelText();
    void identifyPoint_data();
    void identifyPoint();
};

void PlotIdentifyTest::readoutAtStart()
{
    IdentifyRig r;
    PlotIdentWidget &w = r.readout();
    QCOMPARE(w.parentWidget(), &r.area);
    QVERIFY(w.isHidden());
    QCOMPARE(w.pos(), QPoint(0, 0));
    QCOMPARE(w.size(), QSize(128, 190));
    QCOMPARE(w.windowTitle(), QStringLiteral("Form"));
    // The labels are looked up by object name, so these names must match those in the widget. The
    // names ending in "Value" must also start with the placeholder text.
    const char *names[] = {"xLabel", "yLabel", "rLabel", "thetaLabel", "pctLabel", "pieLabel", "x2Label", "y2Label",
                           "xValue", "yValue", "rValue", "thetaValue", "pctValue", "pieValue", "x2Value", "y2Value"};
    for (const char *name : names) {
        auto *label = w.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(label, name);
        if (QByteArray(name).endsWith("Value"))
            QCOMPARE(label->text(), QStringLiteral("00.000000"));
    }
    QCOMPARE(w.findChild<QLabel *>("thetaLabel")->text(), QString::fromUtf8("\u03b8 ="));
}

void PlotIdentifyTest::readoutRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("option");   // polar display mode, pie show-values
    // The expected rows are a set of field bits. A field that is missing from the set has to be
    // hidden, not merely left blank.
    QTest::addColumn<int>("rows");
    using R = PlotIdentifyReadout;
    QTest::newRow("scatter") << 2 << 0 << int(R::XField | R::YField);
    QTest::newRow("double y") << 7 << 0 << int(R::XField | R::YField | R::Y2Field);
    QTest::newRow("double xy") << 19 << 0 << int(R::XField | R::YField | R::X2Field | R::Y2Field);
    QTest::newRow("column") << 10 << 0 << int(R::YField);
    QTest::newRow("polar xy") << 8 << 0 << int(R::XField | R::YField);
    QTest::newRow("polar radius and angle") << 8 << 1 << int(R::RField | R::ThetaField);
    QTest::newRow("pie percent") << 6 << 0 << int(R::PercentField);
    QTest::newRow("pie values") << 6 << 1 << int(R::ValueField);
}

void PlotIdentifyTest::readoutRows()
{
    QFETCH(int, type);
    QFETCH(int, option);
    QFETCH(int, rows);
    IdentifyRig r(type);
    // One test column feeds both settings, the polar display mode and the pie's choice between
    // values and percent. The rows for other plot types leave it at 0.
    r.plot().settings.generalOptions.polarDataType = qint16(option);
    r.plot().settings.generalOptions.showPieValues = option != 0;
    r.plot().identifyToolMouse(kFirst, Keys(), true, false);
    // All eight fields are checked for every plot type, so a row left over from another type is
    // noticed. A failure prints the field's bit in hexadecimal.
    for (Field f : {PlotIdentifyReadout::XField, PlotIdentifyReadout::YField, PlotIdentifyReadout::X2Field,
                    PlotIdentifyReadout::Y2Field, PlotIdentifyReadout::RField, PlotIdentifyReadout::ThetaField,
                    PlotIdentifyReadout::PercentField, PlotIdentifyReadout::ValueField})
        QVERIFY2(r.rowShown(f) == bool(rows & f), qPrintable(QString::number(int(f), 16)));
}

// Shown on press, refreshed by every move, hidden on release; blank
// outside the axes frame.
void PlotIdentifyTest::readoutFollowsTheMouse()
{
    IdentifyRig r;
    Plot &plot = r.plot();
    plot.resize(plot.sizeHint());
    // With tool 6 current, mouse events sent to the plot reach the identify tool.
    plot.currentTool = 6;
    auto send = [&](QEvent::Type type, const QPointF &page) {
        const QPointF at = plot.mapPageToWidgetPoint(page);
        // Follows Qt's rules for mouse events: a release no longer lists its button among those
        // held, and a move has no button of its own but still lists the left one as held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, plot.mapToGlobal(at.toPoint()), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
        QApplication::sendEvent(&plot, &e);
    };
    send(QEvent::MouseButtonPress, kFirst);
    QVERIFY(r.readout().isShown());
    QCOMPARE(r.value(PlotIdentifyReadout::XField), QStringLiteral("2.5"));
    QCOMPARE(r.value(PlotIdentifyReadout::YField), QStringLiteral("5.5"));
    send(QEvent::MouseMove, QPointF(470, 505));
    QCOMPARE(r.value(PlotIdentifyReadout::XField), QStringLiteral("8.75"));
    QCOMPARE(r.value(PlotIdentifyReadout::YField), QStringLiteral("0.375"));
    send(QEvent::MouseMove, QPointF(50, 50));
    // Outside the frame the labels hold a single space, not an empty string.
    QCOMPARE(r.value(PlotIdentifyReadout::XField), QStringLiteral(" "));
    QCOMPARE(r.value(PlotIdentifyReadout::YField), QStringLiteral(" "));
    send(QEvent::MouseButtonRelease, QPointF(50, 50));
    QVERIFY(!r.readout().isShown());
    QVERIFY(r.readout().isHidden());
    // Without Shift or Alt the whole drag only reads values, so no undo macro may be opened.
    QVERIFY(r.recorder.macros.isEmpty());
}

// The clipboard table: a header and a line, extended by copies in the same
// window or with Control, new otherwise, and always new after start-up.
void PlotIdentifyTest::copies()
{
    const QString twoCopies = QString::fromLatin1(fixtureBytes("plottools", "identify_two_copies.txt"));
    const QString newTable = QString::fromLatin1(fixtureBytes("plottools", "identify_new_table.txt"));
    IdentifyRig a(2, 1);
    IdentifyRig b(2, 2);
    const Keys shift = keys(true, false, false);
    const Keys shiftControl = keys(true, true, false);
    // Puts the program back in its state after start-up. While this is set, a copy begins a new
    // table even if the clipboard record carries the number of the same window, as the one below
    // does.
    AppRecord<IdentifyCopyState>::get().identifyAppendBlocked = true;

    // An earlier run left identify data of this window's number.
    putIdentifyRecord(a.plot().ownerPlotWindowId, QStringLiteral("X\tY\r\n1\t1"));
    release(a.plot(), kFirst, shift);
    // The first copy clears the block. The next one finds its own window number in the record and
    // adds a line below the first.
    QVERIFY(!AppRecord<IdentifyCopyState>::get().identifyAppendBlocked);
    release(a.plot(), kSecond, shift);
    QCOMPARE(clipboardText(), twoCopies);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QByteArray record = data->data(StreamFormatInfo().pointIdentifyMime);
    QDataStream in(&record, QIODevice::ReadOnly);
    qint32 number = -1;
    in >> number;
    QCOMPARE(number, a.plot().ownerPlotWindowId);

    // Another window starts a table of its own...
    release(b.plot(), kThird, shift);
    QCOMPARE(clipboardText(), newTable);
    // ... unless Control is held.
    release(a.plot(), kFirst, shift);
    release(b.plot(), kThird, shiftControl);
    // section() counts from 0: fields 0 to 1 of the first text are the header and its first line,
    // and field 1 of the second is the line for kThird. The header must not appear twice.
    QCOMPARE(clipboardText(), twoCopies.section(QStringLiteral("\r\n"), 0, 1) + QStringLiteral("\r\n")
                                  + newTable.section(QStringLiteral("\r\n"), 1, 1));
    // Unreadable identify data counts as no window.
    auto *broken = new QMimeData;
    // One byte cannot hold the 32-bit window number, so reading it fails and the copy starts a new
    // table.
    broken->setData(StreamFormatInfo().pointIdentifyMime, QByteArray("\x01", 1));
    broken->setText(QStringLiteral("old"));
    QGuiApplication::clipboard()->setMimeData(broken);
    release(a.plot(), kThird, shift);
    QCOMPARE(clipboardText(), newTable);

    // Outside the frame, and where nothing maps, nothing is copied.
    putIdentifyRecord(-1, QStringLiteral("kept"));
    release(a.plot(), QPointF(50, 50), shift);
    QCOMPARE(clipboardText(), QStringLiteral("kept"));
    // The x axis becomes logarithmic from 0. Zero has no logarithm, so a point inside the frame
    // has no value either.
    DataValuePlot::setAxis(a.plot().settings.axes.xAxis, "1:0:10");
    release(a.plot(), kFirst, shift);
    QCOMPARE(clipboardText(), QStringLiteral("kept"));
}

void PlotIdentifyTest::labelText()
{
    IdentifyRig r;
    QCOMPARE(r.plot().identifyText(kSecond, true), QString::fromLatin1(fixtureBytes("plottools", "identify_label.txt")));
    // The caller decides about the frame; an axis that maps nothing gives
    // no text.
    DataValuePlot::setAxis(r.plot().settings.axes.yAxis, "3:-1:10");
    QCOMPARE(r.plot().identifyText(kSecond, false), QString());
}

void PlotIdentifyTest::identifyPoint_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPointF>("page");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("labels");
    QTest::newRow("scatter: a line and a label") << 2 << kFirst << 1 << 1 << 1;
    QTest::newRow("pie: only the label") << 6 << QPointF(400, 200) << 1 << 0 << 1;
    QTest::newRow("outside the frame: nothing") << 2 << QPointF(50, 50) << 0 << 0 << 0;
    // A negative type stands for the same plot with a log x axis from 0; the test takes the
    // absolute value for the plot and uses the sign to change the axis.
    QTest::newRow("log x from 0: nothing") << -2 << kFirst << 0 << 0 << 0;
}

// Alt-release adds one undo step ("Add Identify Point") of a leader line
// and a label, only the label on a pie, nothing where no values are.
void PlotIdentifyTest::identifyPoint()
{
    QFETCH(int, type);
    QFETCH(QPointF, page);
    QFETCH(int, steps);
    QFETCH(int, lines);
    QFETCH(int, labels);
    IdentifyRig r(std::abs(type));
    Plot &plot = r.plot();
    if (type < 0)
        DataValuePlot::setAxis(plot.settings.axes.xAxis, "1:0:10");
    if (type == 6) {
        // The pie gets its slices from a second plot built from this text: 5 and 15 are a quarter
        // and three quarters of 20, and so span 90 and 270 degrees.
        QHash<QString, QString> setup{{"type", "6"}, {"pie", "5,15:0.25,0.75:0,90:90,270"}};
        plot.settings.pie = DataValuePlot::fromSetup(setup)->settings.pie;
    }
    // The plot may already have labels of its own, so only the increase is checked.
    const int labelsBefore = r.count(PObjectHost::LabelItemKind);
    release(plot, page, keys(false, false, true));
    // Line and label must share one macro, so that a single undo removes both. Where nothing is
    // added, no macro may be opened, as it would leave an empty undo step.
    QCOMPARE(r.recorder.macros, steps ? QVector<int>{555} : QVector<int>());
    QCOMPARE(r.recorder.depth, 0);
    QCOMPARE(r.count(AbstractPObject::Line), lines);
    QCOMPARE(r.count(PObjectHost::LabelItemKind) - labelsBefore, labels);
    if (labels) {
        const int size = plot.settings.labelKindAttributes.first().pointSize;
        // The label sits 25 page units to the right of the point and a third of its point size
        // below it. Both operands are whole numbers, so the division drops the rest: a size of 14
        // gives 4.
        const QPointF anchor = plot.mapPageToPlotPoint(page + QPointF(25, size / 3));
        bool found = false;
        // The label list can contain free slots, whose position means nothing, so those are passed
        // over.
        for (const PlotLabel &l : plot.items.labels)
            found = found || (l.position == anchor && !(l.flags & PlotLabel::FreeSlot));
        QVERIFY(found);
    }
}

ZP_CORE_TEST_MAIN(PlotIdentifyTest)
#include "tst_PlotIdentify.moc"
