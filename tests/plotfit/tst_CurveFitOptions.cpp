/*
 * Tests the curve fit options dialog on a bare PlotSettings, with no plot or main window. Each
 * test fills the settings, opens the dialog on a pointer to them, works the widgets, presses a
 * standard button and then inspects the same settings. They are declared before the dialog because
 * it writes into them on OK. Until then they must stay as they were, even where the dialog shows a
 * corrected value.
 */
#include "core/DialogGeometry.h"
#include "plot/PlotSettings.h"
#include "plotfit/CurveFitOptions.h"

#include "support/CoreTestMain.h"
#include "support/ModalDialogDriver.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

// Comparing the serialized bytes covers every field that write() stores, not just the ones this
// dialog edits.
QByteArray bytesOf(const PlotSettings &s)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    s.write(out);
    return bytes;
}

} // namespace

class CurveFitOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void pointCountKeptInRange_data();
    void pointCountKeptInRange();
    void boxesFollowTheirBits_data();
    void boxesFollowTheirBits();
    void otherBitsSurvive();
    void cancelChangesNothing();
    void geometryKeptOnOk();
};

void CurveFitOptionsTest::pointCountKeptInRange_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // The accepted range is 2 to 1000000. Values outside it are moved to the nearer limit, so -7
    // shows as 2.
    QTest::newRow("zero") << 0 << 2;
    QTest::newRow("negative") << -7 << 2;
    QTest::newRow("lowest") << 2 << 2;
    QTest::newRow("default") << 100 << 100;
    QTest::newRow("highest") << 1000000 << 1000000;
    QTest::newRow("two million") << 2000000 << 1000000;
}

void CurveFitOptionsTest::pointCountKeptInRange()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    PlotSettings s;
    s.fitPointCount = stored;
    CurveFitOptions dialog(&s);
    QCOMPARE(dialog.form().numPoints->value(), shown);
    // Opening the dialog only shows the corrected count; the stored one changes when OK is
    // pressed.
    QCOMPARE(s.fitPointCount, stored);
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    QCOMPARE(s.fitPointCount, shown);
}

void CurveFitOptionsTest::boxesFollowTheirBits_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("none") << 0;
    QTest::newRow("extrapolate") << 1;
    QTest::newRow("R squared") << 2;
    QTest::newRow("through zero") << 4;
    QTest::newRow("all") << 7;
}

// Each box shows its bit, and toggling every box gives the complement.
void CurveFitOptionsTest::boxesFollowTheirBits()
{
    QFETCH(int, bits);
    PlotSettings s;
    s.fitOptionBits = bits;
    CurveFitOptions dialog(&s);
    const CurveFitOptionsForm &ui = dialog.form();
    QCOMPARE(ui.extrapolateCheckBox->isChecked(), bool(bits & 1));
    QCOMPARE(ui.r2CheckBox->isChecked(), bool(bits & 2));
    QCOMPARE(ui.forceZeroCheckBox->isChecked(), bool(bits & 4));
    for (QCheckBox *box : {ui.extrapolateCheckBox, ui.r2CheckBox, ui.forceZeroCheckBox})
        QTest::mouseClick(box, Qt::LeftButton);
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    // With bits 5 the first and third boxes start checked. After the clicks only the second is,
    // and ~5 & 7 gives 2.
    QCOMPARE(s.fitOptionBits, ~bits & 7);
}

void CurveFitOptionsTest::otherBitsSurvive()
{
    PlotSettings s;
    // The bits 0x10 and 0x100 have no box here and must come through OK. Clearing 0x2 and setting
    // 0x4 turns 0x112 into 0x114.
    s.fitOptionBits = 0x10 | 0x100 | 0x2;
    s.smoothingFactor = 321;
    s.polynomialOrder = 5;
    CurveFitOptions dialog(&s);
    const CurveFitOptionsForm &ui = dialog.form();
    QTest::mouseClick(ui.r2CheckBox, Qt::LeftButton);
    QTest::mouseClick(ui.forceZeroCheckBox, Qt::LeftButton);
    ui.numPoints->setValue(250);
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    QCOMPARE(s.fitOptionBits, 0x10 | 0x100 | 0x4);
    QCOMPARE(s.fitPointCount, 250);
    QCOMPARE(s.smoothingFactor, 321);
    QCOMPARE(s.polynomialOrder, 5);
}

void CurveFitOptionsTest::cancelChangesNothing()
{
    PlotSettings s;
    // A count of 0 is shown as 2, so this also catches a correction that leaks into the settings
    // on Cancel.
    s.fitPointCount = 0;
    s.fitOptionBits = 0x105;
    const QByteArray before = bytesOf(s);
    DialogGeometry::clear();
    CurveFitOptions dialog(&s);
    const CurveFitOptionsForm &ui = dialog.form();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Curve Fit Options"));
    for (QCheckBox *box : {ui.extrapolateCheckBox, ui.r2CheckBox, ui.forceZeroCheckBox})
        QTest::mouseClick(box, Qt::LeftButton);
    ui.numPoints->setValue(7);
    pressStandardButton(&dialog, QDialogButtonBox::Cancel);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(bytesOf(s), before);
    QVERIFY(DialogGeometry::saved("CurveFitOptions").isEmpty());
}

void CurveFitOptionsTest::geometryKeptOnOk()
{
    PlotSettings s;
    // The helper gets a factory, since it needs new dialogs to see whether a geometry comes back,
    // and one action each for accepting and cancelling.
    checkGeometryKeptOnAccept<CurveFitOptions>(
        [&s] { return std::make_unique<CurveFitOptions>(&s); },
        [](CurveFitOptions *d) { pressStandardButton(d, QDialogButtonBox::Ok); },
        [](CurveFitOptions *d) { pressStandardButton(d, QDialogButtonBox::Cancel); });
}

ZP_CORE_TEST_MAIN(CurveFitOptionsTest)
#include "tst_CurveFitOptions.moc"
