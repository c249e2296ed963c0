// The polynomial order and smoothing factor prompts run modally on the
// offscreen platform and closed with their buttons.
#include "dialogs/PolynomialOrder.h"
#include "dialogs/WgtSmoothValue.h"
#include "support/CoreTestMain.h"
#include "support/ModalDialogDriver.h"

#include <QLabel>
#include <QSpinBox>

#include <memory>

namespace {

std::unique_ptr<SpinBoxPrompt> makePrompt(bool polynomial, int *value)
{
    if (polynomial)
        return std::make_unique<PolynomialOrder>(value);
    return std::make_unique<WgtSmoothValue>(value);
}

} // namespace

class FitValuePromptsTest : public QObject
{
    Q_OBJECT

private slots:
    void forms();
    void valuesInAndOut_data();
    void valuesInAndOut();
    void geometryKeptPerClassOnlyWhenAccepted();
};

void FitValuePromptsTest::forms()
{
    int order = 3;
    PolynomialOrder p(&order);
    QCOMPARE(p.objectName(), QStringLiteral("PolynomialOrder"));
    QCOMPARE(p.windowTitle(), QStringLiteral("Polynomial Order"));
    QCOMPARE(p.size(), QSize(230, 89));
    QCOMPARE(p.findChild<QLabel *>(QStringLiteral("orderLabel"))->text(), QStringLiteral("Polynomial Order:"));
    auto *poly = p.findChild<QSpinBox *>(QStringLiteral("polyValue"));
    QVERIFY(poly);
    QCOMPARE(poly->minimum(), 2);
    QCOMPARE(poly->maximum(), 9);
    QVERIFY(poly->suffix().isEmpty());

    int percent = 30;
    WgtSmoothValue w(&percent);
    QCOMPARE(w.objectName(), QStringLiteral("WgtSmoothValue"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Smoothing Factor"));
    QCOMPARE(w.size(), QSize(230, 89));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("smoothingLabel"))->text(), QStringLiteral("Smoothing Factor:"));
    auto *smoothing = w.findChild<QSpinBox *>(QStringLiteral("smoothingValue"));
    QVERIFY(smoothing);
    QCOMPARE(smoothing->minimum(), 0);
    QCOMPARE(smoothing->maximum(), 100);
    QCOMPARE(smoothing->suffix(), QStringLiteral("%"));
    QCOMPARE(smoothing->text(), QStringLiteral("30%"));
}

void FitValuePromptsTest::valuesInAndOut_data()
{
    QTest::addColumn<bool>("polynomial");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("typed");   // replaces the shown value when not -1
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("afterOk");
    QTest::newRow("order 1 opens at 2") << true << 1 << -1 << 2 << 2;
    QTest::newRow("order 5") << true << 5 << -1 << 5 << 5;
    QTest::newRow("order 12 opens at 9") << true << 12 << -1 << 9 << 9;
    QTest::newRow("order 4, 7 typed") << true << 4 << 7 << 4 << 7;
    QTest::newRow("smoothing 150 opens at 100") << false << 150 << -1 << 100 << 100;
    QTest::newRow("smoothing -5 opens at 0") << false << -5 << -1 << 0 << 0;
    QTest::newRow("smoothing 40") << false << 40 << -1 << 40 << 40;
    QTest::newRow("smoothing 40, 0 typed") << false << 40 << 0 << 40 << 0;
}

void FitValuePromptsTest::valuesInAndOut()
{
    QFETCH(bool, polynomial);
    QFETCH(int, value);
    QFETCH(int, typed);
    QFETCH(int, shown);
    QFETCH(int, afterOk);
    for (const bool ok : {true, false}) {
        int caller = value;
        const std::unique_ptr<SpinBoxPrompt> prompt = makePrompt(polynomial, &caller);
        const int result = execWith<SpinBoxPrompt>(*prompt, [&](SpinBoxPrompt *d) {
            QCOMPARE(d->spinBox()->value(), shown);
            QApplication::setActiveWindow(d);
            QCOMPARE(QApplication::focusWidget(), d->spinBox());
            if (typed >= 0) {
                d->spinBox()->selectAll();
                QTest::keyClicks(d->spinBox(), QString::number(typed));
                QCOMPARE(d->spinBox()->value(), typed);
            }
            pressStandardButton(d, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        QCOMPARE(result, int(ok ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(caller, ok ? afterOk : value);
    }
}

void FitValuePromptsTest::geometryKeptPerClassOnlyWhenAccepted()
{
    int value = 3;
    const auto press = [](QDialogButtonBox::StandardButton which) {
        return [which](SpinBoxPrompt *d) { pressStandardButton(d, which); };
    };
    for (const bool polynomial : {true, false}) {
        checkGeometryKeptOnAccept<SpinBoxPrompt>([&] { return makePrompt(polynomial, &value); },
                                                 press(QDialogButtonBox::Ok), press(QDialogButtonBox::Cancel));
    }
    // Each class keeps its own: the order prompt accepted elsewhere leaves
    // the smoothing prompt's geometry as it was.
    const QByteArray smoothing = DialogGeometry::saved("WgtSmoothValue");
    QVERIFY(!smoothing.isEmpty());
    PolynomialOrder p(&value);
    execWith<SpinBoxPrompt>(p, [](SpinBoxPrompt *d) {
        d->setGeometry(QRect(10, 10, 300, 150));
        pressStandardButton(d, QDialogButtonBox::Ok);
    });
    QVERIFY(!DialogGeometry::saved("PolynomialOrder").isEmpty());
    QVERIFY(DialogGeometry::saved("PolynomialOrder") != smoothing);
    QCOMPARE(DialogGeometry::saved("WgtSmoothValue"), smoothing);
}

ZP_CORE_TEST_MAIN(FitValuePromptsTest)
#include "tst_FitValuePrompts.moc"
