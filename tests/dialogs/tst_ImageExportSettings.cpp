// Export Settings driven through its object names as a user drives it:
// real widgets on the offscreen platform, beeps counted, the unit system
// of the layout dialogs read back.
#include "core/ImageExportOptions.h"
#include "dialogs/ImageExportSettings.h"
#include "plotwindow/LayoutUnits.h"
#include "support/BeepCounter.h"
#include "support/CoreTestMain.h"
#include "support/DialogField.h"
#include "support/ModalDialogDriver.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Every field of the record, as its stored form holds them.
QByteArray recordBytes(const ImageExportOptions &o)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeImageExportOptions(out, o, 2);
    return bytes;
}

QString text(QWidget *dialog, const char *name)
{
    return field<QLineEdit>(dialog, name)->text();
}

bool checked(QWidget *dialog, const char *name)
{
    return field<QAbstractButton>(dialog, name)->isChecked();
}

void click(QWidget *dialog, const char *name)
{
    field<QAbstractButton>(dialog, name)->click();
}

// Types into a field as the user does, so that its edit slot runs.
void type(QWidget *dialog, const char *name, const QString &value)
{
    QLineEdit *edit = field<QLineEdit>(dialog, name);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, value);
}

void choose(QWidget *dialog, const char *name, int index)
{
    field<QComboBox>(dialog, name)->setCurrentIndex(index);
}

void pressOk(QWidget *dialog)
{
    pressStandardButton(dialog, QDialogButtonBox::Ok);
}

// A dialog on its own record, shown, in inches.
struct Rig
{
    explicit Rig(const ImageExportOptions &start, int kind = ImageExportSettings::Bmp) : record(start)
    {
        LayoutUnits::setMetric(false);
        dialog.reset(new ImageExportSettings(&record, kind));
        dialog->show();
    }
    ImageExportOptions record;
    std::unique_ptr<ImageExportSettings> dialog;
};

ImageExportOptions applicationRecord()
{
    ImageExportOptions o;
    initImageExportOptions(o, 3);
    return o;
}

} // namespace

class ImageExportSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LayoutUnits::setMetric(false); }

    void scalePercentOnOk_data();
    void scalePercentOnOk();
    void unitSwitchGoesThroughHundredths();
    void chosenSizeNeedsAComponent_data();
    void chosenSizeNeedsAComponent();
    void typingChoosesItsSize();
    void radioRules();
    void controlsPerKind_data();
    void controlsPerKind();
    void oneLayoutForEveryKind();
    void otherDpiOnlyForItsChoice();
    void fillingRepairsSizesAndFocuses();
    void cancelKeepsRecordAndUnits();
    void runnerAnswersAccepted();
};

void ImageExportSettingsTest::scalePercentOnOk_data()
{
    QTest::addColumn<int>("screen");   // -1: leave the combo alone
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("percent");

    QTest::newRow("72 dpi") << 7 << 0 << 100;
    QTest::newRow("100 dpi") << 7 << 1 << 139;
    QTest::newRow("300 dpi") << 7 << 5 << 417;
    QTest::newRow("1400 dpi") << 7 << 13 << 1944;
    QTest::newRow("8X Screen") << 6 << 5 << 800;
    QTest::newRow("1X Screen") << 0 << 13 << 100;
    // Never accepted before: percent 100 although "4X Screen" is chosen.
    QTest::newRow("unchanged 4X Screen") << -1 << -1 << 400;
}

void ImageExportSettingsTest::scalePercentOnOk()
{
    QFETCH(int, screen);
    QFETCH(int, dpi);
    QFETCH(int, percent);
    Rig rig(applicationRecord());
    QCOMPARE(rig.record.scalePercent, 100);
    QCOMPARE(field<QComboBox>(rig.dialog.get(), "screenRatioCombo")->currentText(), QStringLiteral("4X Screen"));
    if (screen >= 0)
        choose(rig.dialog.get(), "screenRatioCombo", screen);
    if (dpi >= 0)
        choose(rig.dialog.get(), "exportDpiCombo", dpi);
    pressOk(rig.dialog.get());
    QCOMPARE(rig.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(rig.record.scalePercent, percent);
    QCOMPARE(rig.record.screenScalingChoice, screen >= 0 ? screen : 3);
    // An unchanged OK keeps the default sizes.
    QCOMPARE(rig.record.axisSize, QSizeF(400, 0));
    QCOMPARE(rig.record.frameSize, QSizeF(500, 0));
}

void ImageExportSettingsTest::unitSwitchGoesThroughHundredths()
{
    ImageExportOptions start = applicationRecord();
    start.frameSize = QSizeF(123.456, 0);
    Rig rig(start);
    QWidget *d = rig.dialog.get();
    QCOMPARE(text(d, "axisXEdit"), QStringLiteral("4"));
    QCOMPARE(text(d, "axisYEdit"), QStringLiteral("auto"));
    click(d, "useCMUnits");
    QCOMPARE(text(d, "axisXEdit"), QStringLiteral("10.16"));
    QCOMPARE(text(d, "axisYEdit"), QStringLiteral("auto"));
    QCOMPARE(text(d, "frameXEdit"), QStringLiteral("3.135782"));
    QCOMPARE(text(d, "frameYEdit"), QStringLiteral("auto"));
    // Clicking the unit already chosen changes nothing.
    click(d, "useCMUnits");
    QCOMPARE(text(d, "axisXEdit"), QStringLiteral("10.16"));
    click(d, "useInchUnits");
    QCOMPARE(text(d, "axisXEdit"), QStringLiteral("4"));
    QCOMPARE(text(d, "axisYEdit"), QStringLiteral("auto"));
    QCOMPARE(text(d, "frameXEdit"), QStringLiteral("1.23456"));
    // The switch is no edit: the size choice stays.
    QVERIFY(checked(d, "usePlotSize"));

    // Accepted in centimetres: the lengths read in that unit, the unit
    // system follows.
    click(d, "useCMUnits");
    type(d, "axisYEdit", QStringLiteral("2.54"));
    pressOk(d);
    QCOMPARE(rig.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(rig.record.axisSize, QSizeF(400, 100));
    QVERIFY(LayoutUnits::metric());
}

void ImageExportSettingsTest::chosenSizeNeedsAComponent_data()
{
    QTest::addColumn<bool>("sameAsPlot");
    QTest::addColumn<bool>("useFrame");
    QTest::addColumn<QStringList>("edits");   // axis x, y, frame x, y
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QSizeF>("axis");
    QTest::addColumn<QSizeF>("frame");

    const QSizeF none(0, 0);
    QTest::newRow("axis auto x auto") << false << false << QStringList{"auto", "AUTO", "5", "5"} << false << none << none;
    QTest::newRow("axis unreadable and negative")
        << false << false << QStringList{"abc", "-3", "5", "5"} << false << none << none;
    QTest::newRow("frame empty, axis given") << false << true << QStringList{"4", "3", "", "auto"} << false << none << none;
    QTest::newRow("frame height alone") << false << true << QStringList{"", "", "", "2"} << true << none
                                        << QSizeF(0, 200);
    QTest::newRow("other size empty is no matter")
        << false << false << QStringList{"4", "", "", ""} << true << QSizeF(400, 0) << none;
    QTest::newRow("same as plot takes empty fields as 0")
        << true << false << QStringList{"", "", "", "auto"} << true << none << none;
    // A typed 1e308 is held to 400 inches.
    QTest::newRow("huge length") << false << false << QStringList{"1e300", "", "", ""} << true << QSizeF(40000, 0)
                                 << none;
}

void ImageExportSettingsTest::chosenSizeNeedsAComponent()
{
    QFETCH(bool, sameAsPlot);
    QFETCH(bool, useFrame);
    QFETCH(QStringList, edits);
    QFETCH(bool, accepted);
    QFETCH(QSizeF, axis);
    QFETCH(QSizeF, frame);
    ImageExportOptions start = applicationRecord();
    start.sameSizeAsPlot = sameAsPlot;
    start.useFrameSize = useFrame;
    const QByteArray before = recordBytes(start);
    Rig rig(start);
    QWidget *d = rig.dialog.get();
    // Set without the edit slots, so that the choice stays as it came.
    const char *names[] = {"axisXEdit", "axisYEdit", "frameXEdit", "frameYEdit"};
    for (int i = 0; i < 4; ++i)
        field<QLineEdit>(d, names[i])->setText(edits.at(i));
    BeepCounter beeps;
    pressOk(d);
    QCOMPARE(beeps.count, accepted ? 0 : 1);
    QCOMPARE(d->isVisible(), !accepted);
    if (!accepted) {
        QCOMPARE(recordBytes(rig.record), before);
        return;
    }
    QCOMPARE(rig.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(rig.record.axisSize, axis);
    QCOMPARE(rig.record.frameSize, frame);
}

void ImageExportSettingsTest::typingChoosesItsSize()
{
    ImageExportOptions start = applicationRecord();
    start.sameSizeAsPlot = true;
    start.useFrameSize = true;
    Rig rig(start);
    QWidget *d = rig.dialog.get();
    type(d, "axisYEdit", QStringLiteral("3"));
    QVERIFY(checked(d, "useFixedSize"));
    QVERIFY(checked(d, "useAxisSize"));
    QVERIFY(!checked(d, "usePlotSize"));
    QVERIFY(!checked(d, "useFrameSize"));
    pressOk(d);
    QVERIFY(!rig.record.sameSizeAsPlot);
    QVERIFY(!rig.record.useFrameSize);
    QCOMPARE(rig.record.axisSize, QSizeF(400, 300));

    // And the frame's fields choose the frame.
    Rig again(start);
    d = again.dialog.get();
    click(d, "useAxisSize");
    type(d, "frameXEdit", QStringLiteral("6"));
    QVERIFY(checked(d, "useFrameSize"));
    QVERIFY(checked(d, "useFixedSize"));
    pressOk(d);
    QVERIFY(!again.record.sameSizeAsPlot);
    QVERIFY(again.record.useFrameSize);
    QCOMPARE(again.record.frameSize, QSizeF(600, 0));
}

void ImageExportSettingsTest::radioRules()
{
    Rig rig(applicationRecord());
    QWidget *d = rig.dialog.get();
    QVERIFY(checked(d, "usePlotSize"));
    // Choosing Frame alone also chooses Fix Size.
    click(d, "useFrameSize");
    QVERIFY(checked(d, "useFixedSize"));
    QVERIFY(!rig.dialog->workingOptions().sameSizeAsPlot);
    QVERIFY(rig.dialog->workingOptions().useFrameSize);
    // Back to the plot's size keeps the frame chosen for later.
    click(d, "usePlotSize");
    QVERIFY(rig.dialog->workingOptions().sameSizeAsPlot);
    QVERIFY(checked(d, "useFrameSize"));
    click(d, "useAxisSize");
    QVERIFY(checked(d, "useFixedSize"));
    QVERIFY(!rig.dialog->workingOptions().useFrameSize);
    // The check boxes write their fields.
    click(d, "minimizeWhiteSpace");
    click(d, "imageHasColor");
    pressOk(d);
    QVERIFY(rig.record.minimalWhiteSpace);
    QVERIFY(!rig.record.useColor);
    QVERIFY(!rig.record.transparent);
}

void ImageExportSettingsTest::controlsPerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");   // of color, transparent, quality, compression

    QTest::newRow("0 metafiles and copies") << 0 << "----";
    QTest::newRow("1 BMP") << 1 << "c---";
    QTest::newRow("2 JPEG") << 2 << "c-q-";
    QTest::newRow("3 TIFF") << 3 << "ct-z";
    QTest::newRow("4 PNG") << 4 << "ct--";
    QTest::newRow("5 behaves as BMP") << 5 << "c---";
    QTest::newRow("-1 behaves as BMP") << -1 << "c---";
}

void ImageExportSettingsTest::controlsPerKind()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    Rig rig(applicationRecord(), kind);
    QWidget *d = rig.dialog.get();
    const auto expect = [&](const char *name, bool on) {
        QWidget *w = field<QWidget>(d, name);
        QVERIFY2(w->isVisible() == on && w->isEnabled() == on, name);
    };
    expect("imageHasColor", shown.at(0) != QLatin1Char('-'));
    expect("isTransparent", shown.at(1) != QLatin1Char('-'));
    expect("qualityLabel", shown.at(2) != QLatin1Char('-'));
    expect("jpegQualityCombo", shown.at(2) != QLatin1Char('-'));
    expect("compressionLabel", shown.at(3) != QLatin1Char('-'));
    expect("compressionCombo", shown.at(3) != QLatin1Char('-'));
    for (const char *always : {"axisXEdit", "frameYEdit", "useCMUnits", "minimizeWhiteSpace", "screenRatioCombo"})
        QVERIFY2(field<QWidget>(d, always)->isVisible(), always);
    // A new record compresses TIFFs with LZW.
    QCOMPARE(field<QComboBox>(d, "compressionCombo")->currentText(), QStringLiteral("LZW"));
}

// The controls a kind does not use leave their room: the dialog has one
// size for every kind of picture, and OK and Cancel stay where they are.
void ImageExportSettingsTest::oneLayoutForEveryKind()
{
    QSize size;
    QRect ok, cancel;
    for (int kind = ImageExportSettings::Vector; kind <= ImageExportSettings::Png; ++kind) {
        Rig rig(applicationRecord(), kind);
        QWidget *d = rig.dialog.get();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        auto *buttons = field<QDialogButtonBox>(d, "buttonBox");
        const auto placeOf = [&](QDialogButtonBox::StandardButton b) {
            QWidget *w = buttons->button(b);
            return QRect(w->mapTo(d, QPoint(0, 0)), w->size());
        };
        if (kind == ImageExportSettings::Vector) {
            size = d->size();
            ok = placeOf(QDialogButtonBox::Ok);
            cancel = placeOf(QDialogButtonBox::Cancel);
            continue;
        }
        QCOMPARE(d->size(), size);
        QCOMPARE(placeOf(QDialogButtonBox::Ok), ok);
        QCOMPARE(placeOf(QDialogButtonBox::Cancel), cancel);
    }
}

void ImageExportSettingsTest::otherDpiOnlyForItsChoice()
{
    Rig rig(applicationRecord());
    QWidget *d = rig.dialog.get();
    auto *dpi = field<QComboBox>(d, "exportDpiCombo");
    QVERIFY(!dpi->isEnabled());
    for (int i : {7, 0, 6, 7, 3}) {
        choose(d, "screenRatioCombo", i);
        QCOMPARE(dpi->isEnabled(), i == 7);
    }
    ImageExportOptions other = applicationRecord();
    other.screenScalingChoice = 7;
    other.resolutionChoice = 5;
    Rig otherRig(other);
    QVERIFY(field<QComboBox>(otherRig.dialog.get(), "exportDpiCombo")->isEnabled());
    QCOMPARE(field<QComboBox>(otherRig.dialog.get(), "exportDpiCombo")->currentText(), QStringLiteral("300"));
}

void ImageExportSettingsTest::fillingRepairsSizesAndFocuses()
{
    ImageExportOptions start = applicationRecord();
    start.axisSize = QSizeF(0, 0);
    start.frameSize = QSizeF(300, -2);
    start.useFrameSize = true;
    start.screenScalingChoice = 42;
    Rig rig(start);
    QWidget *d = rig.dialog.get();
    QCOMPARE(text(d, "axisXEdit"), QStringLiteral("4"));
    QCOMPARE(text(d, "axisYEdit"), QStringLiteral("auto"));
    QCOMPARE(text(d, "frameXEdit"), QStringLiteral("5"));
    QCOMPARE(text(d, "frameYEdit"), QStringLiteral("auto"));
    QCOMPARE(field<QComboBox>(d, "screenRatioCombo")->currentIndex(), 7);
    QApplication::setActiveWindow(d);
    QCOMPARE(d->focusWidget(), field<QWidget>(d, "frameXEdit"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Export Settings"));

    Rig axis(applicationRecord());
    QApplication::setActiveWindow(axis.dialog.get());
    QCOMPARE(axis.dialog->focusWidget(), field<QWidget>(axis.dialog.get(), "axisXEdit"));
}

void ImageExportSettingsTest::cancelKeepsRecordAndUnits()
{
    const ImageExportOptions start = applicationRecord();
    Rig rig(start);
    QWidget *d = rig.dialog.get();
    click(d, "useCMUnits");
    type(d, "frameXEdit", QStringLiteral("20"));
    choose(d, "screenRatioCombo", 7);
    click(d, "minimizeWhiteSpace");
    pressStandardButton(d, QDialogButtonBox::Cancel);
    QCOMPARE(rig.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(recordBytes(rig.record), recordBytes(start));
    QVERIFY(!LayoutUnits::metric());
}

void ImageExportSettingsTest::runnerAnswersAccepted()
{
    ImageExportOptions record = applicationRecord();
    // Modal, as its callers run it.
    whenModalShown<ImageExportSettings>([](ImageExportSettings *d) {
        choose(d, "screenRatioCombo", 1);
        pressOk(d);
    });
    QVERIFY(runImageExportSettings(record, ImageExportSettings::Png));
    QCOMPARE(record.scalePercent, 200);
    whenModalShown<ImageExportSettings>([](ImageExportSettings *d) {
        choose(d, "screenRatioCombo", 5);
        pressStandardButton(d, QDialogButtonBox::Cancel);
    });
    QVERIFY(!runImageExportSettings(record, ImageExportSettings::Png));
    QCOMPARE(record.screenScalingChoice, 1);
}

ZP_CORE_TEST_MAIN(ImageExportSettingsTest)
#include "tst_ImageExportSettings.moc"
