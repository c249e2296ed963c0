/*
 * Calls the global functions for texts, messages, icons and shared records in a process where
 * ZPApplication::instance() is null. Each must still give usable results, and the record functions
 * must return the same object on repeated calls.
 */
#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"
#include "core/TextSyntaxChars.h"
#include "app/ZPApplication.h"

#include <QIcon>
#include <QtTest>

// The service functions on a plain QApplication: no application object,
// so they fall back to tables and records of their own.
class AppServicesWithoutApplicationTest : public QObject
{
    Q_OBJECT
private slots:
    void thereIsNoApplicationObject();
    void texts();
    void messagesDoNotBlock();
    void icons();
    void records();
};

void AppServicesWithoutApplicationTest::thereIsNoApplicationObject()
{
    QVERIFY(QCoreApplication::instance());
    QVERIFY(!ZPApplication::instance());
}

void AppServicesWithoutApplicationTest::texts()
{
    QCOMPARE(appText(0), QStringLiteral("Plot %1"));
    QCOMPARE(appText(65), appText(57));
    QCOMPARE(appText(889), QStringLiteral("Corvalumetry5.0"));
    // A null string is the answer for a number without a text, whether it lies among the used
    // ones, like 675, or outside them, like -5 and 100000.
    QVERIFY(appText(675).isNull());
    QVERIFY(appText(-5).isNull());
    QVERIFY(appText(100000).isNull());
}

void AppServicesWithoutApplicationTest::messagesDoNotBlock()
{
    // Written to the debug output instead of a box; still answers 0.
    QTest::ignoreMessage(QtDebugMsg, "Sorry, too many rows in this data window.");
    // The expected message is registered before the call, and QtTest fails the test if it never
    // arrives.
    QCOMPARE(showMessage(1), 0);
    QTest::ignoreMessage(QtDebugMsg, "");
    QCOMPARE(showMessage(150), 0);
}

void AppServicesWithoutApplicationTest::icons()
{
    QVERIFY(!appIcon(193).isNull());
    QVERIFY(!appIcon(214).isNull());
    QVERIFY(appIcon(215).isNull());
    appBeep();
}

void AppServicesWithoutApplicationTest::records()
{
    DataWindowDefaults *d = dataWindowDefaults();
    QVERIFY(d);
    // Callers may keep the pointer, and changes made through it are seen by the others.
    QCOMPARE(d, dataWindowDefaults());   // one record for the process
    QCOMPARE(d->columnWidth, qint16(90));
    QCOMPARE(d->dataFont.family(), QStringLiteral("Lucida Sans Typewriter"));
    AppFolders *f = appFolders();
    QVERIFY(f);
    QCOMPARE(f, appFolders());
    QCOMPARE(f->preferencesFileName, QStringLiteral("ZP Prefs"));
    TextSyntaxChars *t = textSyntaxChars();
    QVERIFY(t);
    QCOMPARE(t, textSyntaxChars());
    QCOMPARE(t->unitNames[0], QStringLiteral("Jan"));
    QCOMPARE(t->decimalPoint, QLatin1Char('.'));
}

// QTEST_MAIN creates a plain QApplication. ZP_TEST_MAIN would supply a ZPApplication and defeat
// the test.
QTEST_MAIN(AppServicesWithoutApplicationTest)
#include "tst_AppServicesWithoutApplication.moc"
