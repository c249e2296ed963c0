#include "core/DialogGeometry.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/ArrangeLayout.h"
#include "plotwindow/LayoutBackground.h"
#include "plotwindow/LayoutObjSize.h"
#include "plotwindow/LayoutUnits.h"
#include "plotwindow/RulerAndGridDialog.h"
#include "plotwindow/SaveLayoutDialog.h"
#include "plotwindow/pickers/PlotLineStyleTool.h"
#include "plotwindow/pickers/PlotPatternTool.h"
#include "plotwindow/pickers/TwoColorTool.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"
#include "support/ModalDialogDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

class PageShell : public FakeAppShell
{
public:
    PageSettings &plotPageSetup() override { return page; }
    PageSettings page;
};

template <class T = QLineEdit>
T *field(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no %s", name);
    return w;
}

QString text(QWidget *dialog, const char *name)
{
    return field(dialog, name)->text();
}

// Types into a field as the user does, so that its edit slot runs.
void type(QWidget *dialog, const char *name, const QString &value)
{
    if (!dialog->isVisible())
        dialog->show();
    QLineEdit *edit = field(dialog, name);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, value);
}

void click(QWidget *dialog, const char *name)
{
    field<QAbstractButton>(dialog, name)->click();
}

LayoutGeometry fixedGeometry()
{
    LayoutGeometry g;
    g.naturalSize = false;
    g.anchorIsPage = false;
    g.offset = QSizeF(100, 50);
    g.frameSize = QSizeF(0, 0);
    g.pageSize = QSizeF(400, 300);
    return g;
}

} // namespace

class LayoutDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void arrangeLayoutShowsAndStoresMarginsInTheUnit();
    void arrangeLayoutCounts_data();
    void arrangeLayoutCounts();
    void arrangeLayoutCancelKeepsRecordAndUnit();
    void plotSizeLengths();
    void plotSizeLandscapeSwapsThePaperUntilCancel();
    void plotSizeOkWritesBlockUnitAndOrientation();
    void backgroundWorksOnACopy();
    void rulerAndGridsWritesBackOnOk();
    void saveLayoutCapturesOrResets();
    void eachDialogReopensWhereItWasAccepted();

private:
    std::unique_ptr<PageShell> m_shell;
};

void LayoutDialogsTest::init()
{
    m_shell = std::make_unique<PageShell>();
    LayoutUnits::setMetric(false);
    DialogGeometry::clear();
}

void LayoutDialogsTest::cleanup()
{
    LayoutUnits::setMetric(false);
    m_shell.reset();
}

// 0.25 in shows as 0.64 cm; 1 cm stores 39 hundredths (39.37 rounded),
// and the unit is the application's from then on.
void LayoutDialogsTest::arrangeLayoutShowsAndStoresMarginsInTheUnit()
{
    PlotArrangment record;
    ArrangeLayout dialog(&record);
    QCOMPARE(text(&dialog, "numRowsEdit"), QStringLiteral("2"));
    QCOMPARE(text(&dialog, "numColumnsEdit"), QStringLiteral("1"));
    QCOMPARE(text(&dialog, "hMarginEdit"), QStringLiteral("0.25"));
    QCOMPARE(text(&dialog, "vMarginEdit"), QStringLiteral("0.25"));
    QVERIFY(field<QRadioButton>(&dialog, "inchButton")->isChecked());
    QVERIFY(field<QCheckBox>(&dialog, "aspectRatioCheckBox")->isChecked());
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("hMarginEdit"))->minimumWidth(), 80);

    field<QRadioButton>(&dialog, "cmButton")->setChecked(true);
    QCOMPARE(text(&dialog, "hMarginEdit"), QStringLiteral("0.64"));
    QCOMPARE(text(&dialog, "vMarginEdit"), QStringLiteral("0.64"));
    type(&dialog, "hMarginEdit", QStringLiteral("1"));
    // Back in inches the stored hundredths show again.
    field<QRadioButton>(&dialog, "inchButton")->setChecked(true);
    QCOMPARE(text(&dialog, "hMarginEdit"), QStringLiteral("0.39"));
    field<QRadioButton>(&dialog, "cmButton")->setChecked(true);
    type(&dialog, "hMarginEdit", QStringLiteral("1"));
    dialog.accept();
    QCOMPARE(record.horizontalMargin, qint16(39));
    QCOMPARE(record.verticalMargin, qint16(25));
    QVERIFY(LayoutUnits::metric());

    ArrangeLayout next(&record);
    QVERIFY(field<QRadioButton>(&next, "cmButton")->isChecked());
    QCOMPARE(text(&next, "hMarginEdit"), QStringLiteral("0.99"));

    // Held to 16 bits, negative margins kept.
    QCOMPARE(ArrangeLayout::marginFromText(QStringLiteral("-0.5"), false), qint16(-50));
    QCOMPARE(ArrangeLayout::marginFromText(QStringLiteral("1000"), false), qint16(32767));
    QCOMPARE(ArrangeLayout::marginFromText(QStringLiteral("-1000"), false), qint16(-32768));
    QCOMPARE(ArrangeLayout::marginFromText(QStringLiteral("1e999"), false), qint16(0));
    QCOMPARE(ArrangeLayout::marginFromText(QStringLiteral("abc"), false), qint16(0));
}

void LayoutDialogsTest::arrangeLayoutCounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("3") << QStringLiteral("3") << 3;
    QTest::newRow("0") << QStringLiteral("0") << 1;
    QTest::newRow("negative") << QStringLiteral("-4") << 1;
    QTest::newRow("text") << QStringLiteral("abc") << 1;
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("70000 is held") << QStringLiteral("70000") << 32767;
    QTest::newRow("beyond 32 bits") << QStringLiteral("99999999999") << 32767;
}

void LayoutDialogsTest::arrangeLayoutCounts()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    PlotArrangment record;
    ArrangeLayout dialog(&record);
    type(&dialog, "numRowsEdit", typed);
    type(&dialog, "numColumnsEdit", typed);
    dialog.accept();
    QCOMPARE(int(record.rows), stored);
    QCOMPARE(int(record.columns), stored);
}

void LayoutDialogsTest::arrangeLayoutCancelKeepsRecordAndUnit()
{
    PlotArrangment record(3, 4, 10, 20, false);
    const PlotArrangment before = record;
    ArrangeLayout dialog(&record);
    QCOMPARE(execWith<ArrangeLayout>(dialog, [](ArrangeLayout *d) {
                 type(d, "numRowsEdit", QStringLiteral("7"));
                 field<QRadioButton>(d, "cmButton")->setChecked(true);
                 type(d, "hMarginEdit", QStringLiteral("3"));
                 pressStandardButton(d, QDialogButtonBox::Cancel);
             }),
             int(QDialog::Rejected));
    QCOMPARE(record, before);
    QVERIFY(!LayoutUnits::metric());
}

void LayoutDialogsTest::plotSizeLengths()
{
    LayoutGeometry record = fixedGeometry();
    LayoutObjSize dialog(&record);
    QVERIFY(field<QRadioButton>(&dialog, "fixSizeButton")->isChecked());
    QVERIFY(field<QRadioButton>(&dialog, "useAxisRadioButton")->isChecked());
    QCOMPARE(text(&dialog, "xOriginEdit"), QStringLiteral("1.000"));
    QCOMPARE(text(&dialog, "yOriginEdit"), QStringLiteral("0.500"));
    QCOMPARE(text(&dialog, "xAxisSizeEdit"), QStringLiteral("auto"));
    QCOMPARE(text(&dialog, "yAxisSizeEdit"), QStringLiteral("auto"));
    QCOMPARE(text(&dialog, "xFrameSizeEdit"), QStringLiteral("4.000"));

    // "auto" in capitals in a frame field: 0, and the frame is the size.
    type(&dialog, "xFrameSizeEdit", QStringLiteral("AUTO"));
    QCOMPARE(dialog.workingGeometry().pageSize.width(), 0.0);
    QVERIFY(field<QRadioButton>(&dialog, "useFrameRadioButton")->isChecked());
    // A negative size is 0, a negative origin is kept; unreadable or
    // infinite lengths are 0.
    type(&dialog, "yFrameSizeEdit", QStringLiteral("-2"));
    QCOMPARE(dialog.workingGeometry().pageSize.height(), 0.0);
    type(&dialog, "xOriginEdit", QStringLiteral("-1.5"));
    QCOMPARE(dialog.workingGeometry().offset.width(), -150.0);
    type(&dialog, "yOriginEdit", QStringLiteral("1e999"));
    QCOMPARE(dialog.workingGeometry().offset.height(), 0.0);
    type(&dialog, "xAxisSizeEdit", QStringLiteral("2.5"));
    QCOMPARE(dialog.workingGeometry().frameSize.width(), 250.0);
    QVERIFY(field<QRadioButton>(&dialog, "useAxisRadioButton")->isChecked());

    field<QRadioButton>(&dialog, "cmButton")->setChecked(true);
    QCOMPARE(text(&dialog, "xOriginEdit"), QStringLiteral("-3.810"));
    QCOMPARE(text(&dialog, "xAxisSizeEdit"), QStringLiteral("6.350"));
    type(&dialog, "yAxisSizeEdit", QStringLiteral("2.54"));
    QCOMPARE(dialog.workingGeometry().frameSize.height(), 100.0);
    QCOMPARE(record, fixedGeometry());
}

void LayoutDialogsTest::plotSizeLandscapeSwapsThePaperUntilCancel()
{
    m_shell->page = PageSettings(QPageSize::Letter, QPageLayout::Portrait, QMargins(36, 36, 36, 36));
    LayoutGeometry record = fixedGeometry();
    LayoutObjSize dialog(&record);
    QVERIFY(field<QRadioButton>(&dialog, "portraitButton")->isChecked());
    // The sheet's own size, its margins aside.
    QCOMPARE(field<QLabel>(&dialog, "xSizeLbl")->text(), QStringLiteral("8.5"));
    QCOMPARE(field<QLabel>(&dialog, "ySizeLbl")->text(), QStringLiteral("11"));
    QCOMPARE(execWith<LayoutObjSize>(dialog, [](LayoutObjSize *d) {
                 click(d, "landscapeButton");
                 QCOMPARE(field<QLabel>(d, "xSizeLbl")->text(), QStringLiteral("11"));
                 QCOMPARE(field<QLabel>(d, "ySizeLbl")->text(), QStringLiteral("8.5"));
                 click(d, "cmButton");
                 QCOMPARE(field<QLabel>(d, "xSizeLbl")->text(), QStringLiteral("27.94"));
                 pressStandardButton(d, QDialogButtonBox::Cancel);
             }),
             int(QDialog::Rejected));
    QCOMPARE(m_shell->page.orientation(), qint32(QPageLayout::Portrait));
    QVERIFY(!LayoutUnits::metric());
    QCOMPARE(record, fixedGeometry());
}

// Sizes left both 0 take back what the block had; the unit and the
// orientation become the application's.
void LayoutDialogsTest::plotSizeOkWritesBlockUnitAndOrientation()
{
    LayoutGeometry record = fixedGeometry();
    record.frameSize = QSizeF(300, 200);
    LayoutObjSize dialog(&record);
    type(&dialog, "xAxisSizeEdit", QStringLiteral("auto"));
    type(&dialog, "yAxisSizeEdit", QStringLiteral("0"));
    type(&dialog, "xFrameSizeEdit", QStringLiteral("5"));
    click(&dialog, "sameAsPlotButton");
    click(&dialog, "landscapeButton");
    click(&dialog, "cmButton");
    dialog.accept();
    QVERIFY(record.naturalSize);
    QVERIFY(record.anchorIsPage);
    QCOMPARE(record.frameSize, QSizeF(300, 200));
    QCOMPARE(record.pageSize, QSizeF(500, 300));
    QCOMPARE(record.offset, QSizeF(100, 50));
    QVERIFY(dialog.orientationChanged());
    QCOMPARE(m_shell->page.orientation(), qint32(QPageLayout::Landscape));
    QVERIFY(LayoutUnits::metric());
}

void LayoutDialogsTest::backgroundWorksOnACopy()
{
    QVector<QColor> palette(72, Qt::white);
    palette[3] = QColor(10, 20, 30);
    ObjectAttributes record;
    initLayoutObjectAttributes(record);
    const ObjectAttributes before = record;
    {
        LayoutBackground dialog(palette, &record);
        auto *colors = field<TwoColorTool>(&dialog, "colorTool");
        QCOMPARE(colors->colors(), palette);
        QCOMPARE(colors->color1(), int(record.foreColor));
        QCOMPARE(colors->color2(), int(record.backColor));
        QCOMPARE(colors->title1(), QStringLiteral("Foreground Color"));
        auto *patterns = field<PlotPatternTool>(&dialog, "patternTool");
        QCOMPARE(patterns->penPattern(), int(record.penPattern));
        QCOMPARE(patterns->fillPattern(), int(record.fillPattern));
        QCOMPARE(patterns->fillTitle(), QStringLiteral("Fill Pattern"));
        auto *line = field<PlotLineStyleTool>(&dialog, "lineStyleTool");
        QCOMPARE(line->lineStyle(), int(record.lineStyle));
        QCOMPARE(line->lineWidth(), int(record.lineWidth));
        colors->receiveColor1Changed(3);
        colors->receiveColor2Changed(4);
        patterns->receivePattern1(5);
        patterns->receivePattern2(6);
        line->receiveLineStyle(2);
        line->receiveLineWidth(7);
        QCOMPARE(record, before);
        QCOMPARE(dialog.workingAttributes(), (ObjectAttributes{6, 5, 3, 4, 7, 2}));
        dialog.reject();
    }
    QCOMPARE(record, before);
    LayoutBackground dialog(palette, &record);
    field<PlotPatternTool>(&dialog, "patternTool")->receivePattern2(9);
    dialog.accept();
    ObjectAttributes expected = before;
    expected.fillPattern = 9;
    QCOMPARE(record, expected);
}

void LayoutDialogsTest::rulerAndGridsWritesBackOnOk()
{
    RulerAndGridSettings record{true, false, true};
    {
        RulerAndGridDialog dialog(&record);
        QVERIFY(field<QCheckBox>(&dialog, "showRuler")->isChecked());
        QVERIFY(!field<QCheckBox>(&dialog, "showGrids")->isChecked());
        QVERIFY(field<QRadioButton>(&dialog, "metriRadioButton")->isChecked());
        field<QCheckBox>(&dialog, "showGrids")->setChecked(true);
        dialog.reject();
    }
    QVERIFY(!record.displayGrids);
    RulerAndGridDialog dialog(&record);
    field<QCheckBox>(&dialog, "showRuler")->setChecked(false);
    field<QCheckBox>(&dialog, "showGrids")->setChecked(true);
    field<QRadioButton>(&dialog, "engishRadioButton")->setChecked(true);
    dialog.accept();
    QVERIFY(!record.displayRulers);
    QVERIFY(record.displayGrids);
    QVERIFY(!record.metric);
}

void LayoutDialogsTest::saveLayoutCapturesOrResets()
{
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Scatter, nullptr);
    PlotFrameGeometry geometry;
    int reset = -1;
    int captures = 0;
    const auto capture = [&captures](PlotFrameGeometry &g) {
        ++captures;
        g.titlePosition = QPointF(12, 34);
    };
    {
        SaveLayoutDialog dialog(&plot, 1, &geometry, &reset, capture);
        QCOMPARE(execWith<SaveLayoutDialog>(dialog, [](SaveLayoutDialog *d) {
                     QTest::mouseClick(field<QPushButton>(d, "resetDefaults"), Qt::LeftButton);
                 }),
                 int(QDialog::Accepted));
    }
    QCOMPARE(reset, 1);
    QCOMPARE(captures, 0);
    PlotFrameGeometry defaults;
    defaults.defaultsForType(2, availableScreenGeometry(&plot).size());
    QCOMPARE(geometry, defaults);

    SaveLayoutDialog dialog(&plot, 1, &geometry, &reset, capture);
    QCOMPARE(execWith<SaveLayoutDialog>(dialog,
                                        [](SaveLayoutDialog *d) { pressStandardButton(d, QDialogButtonBox::Ok); }),
             int(QDialog::Accepted));
    QCOMPARE(reset, 0);
    QCOMPARE(captures, 1);
    QCOMPARE(geometry.titlePosition, QPointF(12, 34));
}

void LayoutDialogsTest::eachDialogReopensWhereItWasAccepted()
{
    PlotArrangment arrangement;
    checkGeometryKeptOnAccept<ArrangeLayout>(
        [&] { return std::make_unique<ArrangeLayout>(&arrangement); }, [](ArrangeLayout *d) { d->accept(); },
        [](ArrangeLayout *d) { d->reject(); });
    ObjectAttributes attributes;
    checkGeometryKeptOnAccept<LayoutBackground>(
        [&] { return std::make_unique<LayoutBackground>(QVector<QColor>(), &attributes); },
        [](LayoutBackground *d) { d->accept(); }, [](LayoutBackground *d) { d->reject(); });
    LayoutGeometry geometry;
    checkGeometryKeptOnAccept<LayoutObjSize>([&] { return std::make_unique<LayoutObjSize>(&geometry); },
                                             [](LayoutObjSize *d) { d->accept(); },
                                             [](LayoutObjSize *d) { d->reject(); });
    RulerAndGridSettings rulers;
    checkGeometryKeptOnAccept<RulerAndGridDialog>(
        [&] { return std::make_unique<RulerAndGridDialog>(&rulers); }, [](RulerAndGridDialog *d) { d->accept(); },
        [](RulerAndGridDialog *d) { d->reject(); });
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    PlotFrameGeometry frame;
    int reset = 0;
    checkGeometryKeptOnAccept<SaveLayoutDialog>(
        [&] { return std::make_unique<SaveLayoutDialog>(&plot, 0, &frame, &reset, nullptr); },
        [](SaveLayoutDialog *d) { d->resetDefaults(); }, [](SaveLayoutDialog *d) { d->reject(); });
}

ZP_CORE_TEST_MAIN(LayoutDialogsTest)
#include "tst_LayoutDialogs.moc"
