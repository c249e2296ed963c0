// The "Duplicate Category Names" dialog run modally on the offscreen
// platform, answered with clicks on its radio buttons and its button box.
#include "axes/CatOptionsDialog.h"
#include "support/CoreTestMain.h"
#include "support/ModalDialogDriver.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

namespace {

// The code of the checked button; -1 when none is.
int checkedCode(const CatOptionsDialog &d)
{
    for (int c = 0; c < CatOptionsDialog::ChoiceCount; ++c) {
        if (d.button(c)->isChecked())
            return c;
    }
    return -1;
}

} // namespace

class CatOptionsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void codesInAndOut_data();
    void codesInAndOut();
    void geometryKeptOnlyWhenAccepted();
};

void CatOptionsDialogTest::form()
{
    int code = 0;
    CatOptionsDialog d(&code);
    QCOMPARE(d.objectName(), QStringLiteral("CatOptionsDialog"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Duplicate Category Names"));
    QCOMPARE(d.size(), QSize(316, 255));
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("label1"))->text(),
             QStringLiteral("This data contains duplicate category names."));
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("label2"))->text(),
             QStringLiteral("Handle duplicate category names by:"));
    const char *const names[] = {"eachUniqueButton",   "onlyFirstButton",    "sumValuesButton",  "averageValueButton",
                                 "largestValueButton", "lowestValueButton", "countValuesButton"};
    const char *const texts[] = {"treating each occurrence as a new category",
                                 "ignoring all except the first occurrence",
                                 "summing the values of the occurrences",
                                 "averaging the values of the occurrences",
                                 "using the largest value of the occurrences",
                                 "using the lowest value of the occurrences",
                                 "counting the number of occurrences"};
    auto *group = d.findChild<QButtonGroup *>(QStringLiteral("categoryGroup"));
    QVERIFY(group);
    QVERIFY(group->exclusive());
    QCOMPARE(group->buttons().size(), 7);
    for (int c = 0; c < 7; ++c) {
        auto *b = d.findChild<QRadioButton *>(QLatin1String(names[c]));
        QVERIFY2(b, names[c]);
        QCOMPARE(b, d.button(c));
        QCOMPARE(b->text(), QLatin1String(texts[c]));
        QCOMPARE(b->group(), group);
    }
    QVERIFY(!d.button(-1));
    QVERIFY(!d.button(7));
}

void CatOptionsDialogTest::codesInAndOut_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("click");      // the code of the button clicked; -1 none
    QTest::addColumn<int>("checked");    // checked on opening; -1 none
    QTest::addColumn<int>("afterOk");
    QTest::addColumn<int>("afterCancel");
    QTest::newRow("no choice yet") << -1 << -1 << 0 << 0 << 0;
    QTest::newRow("0") << 0 << -1 << 0 << 0 << 0;
    QTest::newRow("3") << 3 << -1 << 3 << 3 << 3;
    QTest::newRow("6") << 6 << -1 << 6 << 6 << 6;
    QTest::newRow("7: none checked") << 7 << -1 << -1 << 6 << 7;
    QTest::newRow("99: none checked") << 99 << -1 << -1 << 6 << 99;
    QTest::newRow("-1, clicked 4") << -1 << 4 << 0 << 4 << 0;
    QTest::newRow("0, clicked 6") << 0 << 6 << 0 << 6 << 0;
    QTest::newRow("7, clicked 2") << 7 << 2 << -1 << 2 << 7;
    QTest::newRow("6, clicked 1") << 6 << 1 << 6 << 1 << 6;
}

void CatOptionsDialogTest::codesInAndOut()
{
    QFETCH(int, code);
    QFETCH(int, click);
    QFETCH(int, checked);
    QFETCH(int, afterOk);
    QFETCH(int, afterCancel);
    for (const bool ok : {true, false}) {
        int caller = code;
        CatOptionsDialog d(&caller);
        // A code below 0 is made 0 at once, before the dialog runs.
        QCOMPARE(caller, code < 0 ? 0 : code);
        const int result = execWith<CatOptionsDialog>(d, [&](CatOptionsDialog *dialog) {
            QCOMPARE(checkedCode(*dialog), checked);
            if (click >= 0) {
                QTest::mouseClick(dialog->button(click), Qt::LeftButton);
                QCOMPARE(checkedCode(*dialog), click);
            }
            pressStandardButton(dialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        QCOMPARE(result, int(ok ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(caller, ok ? afterOk : afterCancel);
    }
}

void CatOptionsDialogTest::geometryKeptOnlyWhenAccepted()
{
    int code = 2;
    checkGeometryKeptOnAccept<CatOptionsDialog>(
        [&] { return std::make_unique<CatOptionsDialog>(&code); },
        [](CatOptionsDialog *d) { pressStandardButton(d, QDialogButtonBox::Ok); },
        [](CatOptionsDialog *d) { pressStandardButton(d, QDialogButtonBox::Cancel); });
}

ZP_CORE_TEST_MAIN(CatOptionsDialogTest)
#include "tst_CatOptionsDialog.moc"
