// The custom font size, marker size and marker number dialogs run modally
// on the offscreen platform: typed into as a user types, closed with their
// buttons.
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/CustomFontSize.h"
#include "core/CustomMarkerNumber.h"
#include "core/CustomMarkerSize.h"
#include "core/DialogGeometry.h"
#include "core/StyleMenus.h"
#include "support/CoreTestMain.h"
#include "support/ModalDialogDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

#include <memory>

namespace {

enum Kind { FontSize, MarkerSize, MarkerNumber };

// The dialog of a kind on the caller's int; the font size works on the
// application's custom font size, which takes the value first.
std::unique_ptr<SpinBoxPrompt> makeDialog(int kind, int *value)
{
    switch (kind) {
    case FontSize:
        appSettings().customFontSize = *value;
        return std::make_unique<CustomFontSize>();
    case MarkerSize:
        return std::make_unique<CustomMarkerSize>(value);
    default:
        return std::make_unique<CustomMarkerNumber>(value);
    }
}

int storedValue(int kind, const int &value)
{
    return kind == FontSize ? appSettings().customFontSize : value;
}

} // namespace

class CustomValueDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void valuesInAndOut_data();
    void valuesInAndOut();
    void acceptedFontSizeIsOfferedByTheMenus();
    void noGeometryIsKept();
};

void CustomValueDialogsTest::forms_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<QString>("spinBoxName");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("font size") << int(FontSize) << "CustomFontSize"
                               << "Set Font Size" << QSize(196, 87) << "sizeLabel"
                               << "Font Size:"
                               << "sizeSpinBox" << 1 << 997;
    QTest::newRow("marker size") << int(MarkerSize) << "CustomMarkerSize"
                                 << "Set Marker Size" << QSize(210, 105) << "sizeLabel"
                                 << "Marker Size:"
                                 << "sizeSpinBox" << 0 << 99;
    QTest::newRow("marker number") << int(MarkerNumber) << "CustomMarkerNumber"
                                   << "Number of Markers" << QSize(242, 90) << "fixedNumberLabel"
                                   << "Set Fixed #"
                                   << "fixedNumberSpinBox" << 1 << 32000;
}

void CustomValueDialogsTest::forms()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QString, labelName);
    QFETCH(QString, labelText);
    QFETCH(QString, spinBoxName);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    int value = 12;
    const std::unique_ptr<SpinBoxPrompt> d = makeDialog(kind, &value);
    QCOMPARE(d->objectName(), name);
    QCOMPARE(QString::fromLatin1(d->metaObject()->className()), name);
    QCOMPARE(d->windowTitle(), title);
    QCOMPARE(d->size(), size);
    QCOMPARE(d->findChild<QLabel *>(labelName)->text(), labelText);
    QSpinBox *box = d->findChild<QSpinBox *>(spinBoxName);
    QCOMPARE(box, d->spinBox());
    QCOMPARE(box->minimum(), minimum);
    QCOMPARE(box->maximum(), maximum);
}

void CustomValueDialogsTest::valuesInAndOut_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("typed");   // replaces the selected text when not empty
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("afterOk");
    QTest::newRow("font size 36") << int(FontSize) << 36 << "" << 36 << 36;
    QTest::newRow("font size 997 typed") << int(FontSize) << 36 << "997" << 997 << 997;
    QTest::newRow("font size 999 stored shows 997") << int(FontSize) << 999 << "" << 997 << 997;
    QTest::newRow("font size 0 stored shows 1") << int(FontSize) << 0 << "" << 1 << 1;
    QTest::newRow("marker size 150 shows 99") << int(MarkerSize) << 150 << "" << 99 << 99;
    QTest::newRow("marker size 0 typed stores 1") << int(MarkerSize) << 5 << "0" << 0 << 1;
    QTest::newRow("marker size 7") << int(MarkerSize) << 7 << "" << 7 << 7;
    QTest::newRow("marker number 25") << int(MarkerNumber) << 25 << "" << 25 << 25;
    QTest::newRow("marker number 32700 shows 32000") << int(MarkerNumber) << 32700 << "" << 32000 << 32000;
    QTest::newRow("marker number 0 shows 1") << int(MarkerNumber) << 0 << "" << 1 << 1;
    QTest::newRow("marker number 480 typed") << int(MarkerNumber) << 25 << "480" << 480 << 480;
}

void CustomValueDialogsTest::valuesInAndOut()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(QString, typed);
    QFETCH(int, shown);
    QFETCH(int, afterOk);
    for (const bool ok : {true, false}) {
        int caller = value;
        const std::unique_ptr<SpinBoxPrompt> d = makeDialog(kind, &caller);
        const int result = execWith<SpinBoxPrompt>(*d, [&](SpinBoxPrompt *dialog) {
            QSpinBox *box = dialog->spinBox();
            // Active, as for the user: the box has the focus and its text
            // is selected, so that typing replaces it.
            QApplication::setActiveWindow(dialog);
            QCOMPARE(QApplication::focusWidget(), box);
            QCOMPARE(box->findChild<QLineEdit *>()->selectedText(), box->text());
            if (!typed.isEmpty())
                QTest::keyClicks(box, typed);
            QCOMPARE(box->value(), shown);
            pressStandardButton(dialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        QCOMPARE(result, int(ok ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(storedValue(kind, caller), ok ? afterOk : value);
    }
}

void CustomValueDialogsTest::acceptedFontSizeIsOfferedByTheMenus()
{
    appSettings().customFontSize = 36;
    CustomFontSize d;
    execWith<SpinBoxPrompt>(d, [](SpinBoxPrompt *dialog) {
        dialog->spinBox()->selectAll();
        QTest::keyClicks(dialog->spinBox(), QStringLiteral("997"));
        pressStandardButton(dialog, QDialogButtonBox::Ok);
    });
    QMenu menu;
    fillFontSizeMenu(&menu, 12);
    QStringList offered;
    for (const QAction *a : menu.actions()) {
        if (a->data().toInt() == 997)
            offered.append(a->text());
    }
    QCOMPARE(offered.size(), 1);
}

void CustomValueDialogsTest::noGeometryIsKept()
{
    DialogGeometry::clear();
    for (const int kind : {FontSize, MarkerSize, MarkerNumber}) {
        int value = 10;
        const std::unique_ptr<SpinBoxPrompt> d = makeDialog(kind, &value);
        execWith<SpinBoxPrompt>(*d, [](SpinBoxPrompt *dialog) {
            dialog->setGeometry(QRect(130, 70, 440, 400));
            pressStandardButton(dialog, QDialogButtonBox::Ok);
        });
        QVERIFY(DialogGeometry::saved(d->metaObject()->className()).isEmpty());
        const std::unique_ptr<SpinBoxPrompt> again = makeDialog(kind, &value);
        execWith<SpinBoxPrompt>(*again, [](SpinBoxPrompt *dialog) {
            QVERIFY(dialog->geometry() != QRect(130, 70, 440, 400));
        });
    }
}

ZP_CORE_TEST_MAIN(CustomValueDialogsTest)
#include "tst_CustomValueDialogs.moc"
