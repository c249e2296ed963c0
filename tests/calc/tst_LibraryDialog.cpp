/*
 * Sends key presses to LibraryDialog and checks its result code, the caller's string and the
 * remembered window position. initTestCase puts hooks in place of the file dialogs, the find
 * prompt, the print dialog and the beep; they count or record and return at once, so no test waits
 * on a modal window. keys() runs once per row of keys_data() and compares those counts after a
 * single key press. The settings behind appSettings() are shared by the tests and are not put
 * back, so a test that depends on one sets it first.
 */
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/DocumentDialogs.h"
#include "core/FindText.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "calc/LibraryDialog.h"
#include "support/CoreTestMain.h"
#include "support/ScriptedDocumentDialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class tst_LibraryDialog : public QObject
{
    Q_OBJECT

private:
    // Not owned: initTestCase hands the object over to setDocumentDialogs, so this pointer must
    // not be used once cleanupTestCase has passed nullptr there.
    ScriptedDocumentDialogs *dialogs = nullptr;
    QTemporaryDir folder;
    int finds = 0;
    int prints = 0;

    // Returns an empty string when the file cannot be opened, which the caller has to check. The
    // QFile closes as it leaves scope, so the bytes are on disk before the path is used.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(bytes);
        return path;
    }

    static QPlainTextEdit *textWidget(LibraryDialog &d) { return d.editor()->editor(); }

private slots:
    void initTestCase()
    {
        auto scripted = std::make_unique<ScriptedDocumentDialogs>();
        // Taken before the move below, which leaves scripted empty.
        dialogs = scripted.get();
        setDocumentDialogs(std::move(scripted));
        FindText::setPrompt([this](FindSettings &, QWidget *) {
            ++finds;
            return false;
        });
        editor_area::setPrintDialogHook([this](QPrinter &, QWidget *) {
            ++prints;
            return false;
        });
        setAppBeepHook([] {});
    }
    void cleanupTestCase()
    {
        // The find and print hooks capture this, so they are removed before the test object goes
        // away.
        setDocumentDialogs(nullptr);
        FindText::setPrompt(nullptr);
        editor_area::setPrintDialogHook(nullptr);
        setAppBeepHook(nullptr);
    }
    // Runs before each test and each data row; keys() relies on it when it compares the number of
    // file dialogs shown with its own row alone.
    void init() { dialogs->clear(); }

    void titleAndEditorSettings()
    {
        QString text = QStringLiteral("define a b");
        // Set before the dialog is built. The two dialogs of this test are built under opposite
        // row number settings, so a fixed default could not pass both checks.
        appSettings().editorFontSize = 14;
        appSettings().showEditorRowNumbers = false;
        LibraryDialog plain(&text, QString());
        QCOMPARE(plain.windowTitle(), QStringLiteral("Edit Library"));
        QCOMPARE(plain.objectName(), QStringLiteral("LibraryDialog"));
        QVERIFY(plain.editor()->isPrintButtonShown());
        QCOMPARE(textWidget(plain)->font().pointSize(), 14);
        QVERIFY(!plain.editor()->isShowRowNumbersChecked());
        QVERIFY(!plain.editor()->isModified());
        QCOMPARE(plain.editor()->plainText(), text);
        appSettings().editorFontSize = 10;
        appSettings().showEditorRowNumbers = true;
        LibraryDialog note(&text, QStringLiteral("Edit Text"));
        QCOMPARE(note.windowTitle(), QStringLiteral("Edit Text"));
        QVERIFY(note.editor()->isShowRowNumbersChecked());
    }

    // The keys, pressed in the text: what each does to the dialog.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("result");    // -1 still open
        QTest::addColumn<QString>("text");  // the caller's text afterwards
        QTest::addColumn<int>("finds");
        QTest::addColumn<int>("prints");
        QTest::addColumn<int>("fileDialogs");
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        // The caller's text stays "ab" because the dialog is still open; the line break is looked
        // for in the editor, at the end of keys().
        QTest::newRow("Return breaks the line") << int(Qt::Key_Return) << 0 << -1 << "ab" << 0 << 0 << 0;
        QTest::newRow("keypad Enter accepts") << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                              << int(QDialog::Accepted) << "ab" << 0 << 0 << 0;
        QTest::newRow("Escape rejects") << int(Qt::Key_Escape) << 0 << int(QDialog::Rejected) << "ab" << 0 << 0 << 0;
        QTest::newRow("Ctrl+Shift+F finds") << int(Qt::Key_F) << ctrlShift << -1 << "ab" << 1 << 0 << 0;
        QTest::newRow("Ctrl+F is not find") << int(Qt::Key_F) << ctrl << -1 << "ab" << 0 << 0 << 0;
        // keys() empties findText first, so there is nothing to repeat and the prompt is expected
        // once, as for a first find.
        QTest::newRow("Ctrl+Shift+G finds again") << int(Qt::Key_G) << ctrlShift << -1 << "ab" << 1 << 0 << 0;
        QTest::newRow("Ctrl+O opens") << int(Qt::Key_O) << ctrl << -1 << "ab" << 0 << 0 << 1;
        QTest::newRow("Ctrl+Shift+O does not") << int(Qt::Key_O) << ctrlShift << -1 << "ab" << 0 << 0 << 0;
        QTest::newRow("Ctrl+S saves") << int(Qt::Key_S) << ctrl << -1 << "ab" << 0 << 0 << 1;
        QTest::newRow("Ctrl+P prints") << int(Qt::Key_P) << ctrl << -1 << "ab" << 0 << 1 << 0;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, result);
        QFETCH(QString, text);
        QFETCH(int, finds);
        QFETCH(int, prints);
        QFETCH(int, fileDialogs);
        // The fetched columns shadow the counters of the same name, hence this-> here and in the
        // comparisons.
        this->finds = 0;
        this->prints = 0;
        appSettings().findText.clear();
        QString caller = QStringLiteral("ab");
        LibraryDialog d(&caller, QString());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // -1 is neither Rejected (0) nor Accepted (1), so it survives only if finished was not
        // emitted.
        int finished = -1;
        connect(&d, &QDialog::finished, this, [&](int code) { finished = code; });
        QTest::keyClick(textWidget(d), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(finished, result);
        QCOMPARE(caller, text);
        QCOMPARE(this->finds, finds);
        QCOMPARE(this->prints, prints);
        QCOMPARE(dialogs->shown.size(), fileDialogs);
        // The cursor of the newly opened text stands at its start, so the break lands before "ab".
        if (key == Qt::Key_Return)
            QCOMPARE(d.editor()->plainText(), QStringLiteral("\nab"));
        d.hide();
    }

    // A file with CR LF ends loaded by Ctrl+O: accepted, the caller's text
    // has LF alone; Escape after the load leaves the caller's text.
    void openedFileWrittenBackWithLineFeeds()
    {
        const QString path = writeFile(QStringLiteral("lib.txt"), "define one 1\r\ndefine two 2\r\n");
        QVERIFY(!path.isEmpty());
        for (bool accept : {true, false}) {
            QString caller = QStringLiteral("old");
            LibraryDialog d(&caller, QString());
            dialogs->answer(path);
            QTest::keyClick(textWidget(d), Qt::Key_O, Qt::ControlModifier);
            // Nothing pending means the scripted path was taken up, so the checks that follow do
            // concern a loaded file.
            QCOMPARE(dialogs->pending(), 0);
            // Loading changes the editor alone; the caller's string still reads "old" until the
            // dialog is accepted.
            QCOMPARE(caller, QStringLiteral("old"));
            QTest::keyClick(textWidget(d), accept ? Qt::Key_Enter : Qt::Key_Escape,
                            accept ? Qt::KeypadModifier : Qt::NoModifier);
            QCOMPARE(d.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
            QCOMPARE(caller, accept ? QStringLiteral("define one 1\ndefine two 2\n") : QStringLiteral("old"));
        }
    }

    // The place of the last accepted dialog, not of a cancelled one.
    void geometryOnAccept()
    {
        QString text;
        const QRect kept(30, 40, 500, 420);
        {
            LibraryDialog d(&text, QString());
            d.setGeometry(kept);
            d.accept();
        }
        {
            LibraryDialog d(&text, QString());
            QCOMPARE(d.geometry(), kept);
            // A different rectangle, given up by reject(): the third dialog must still open at 30,
            // 40 with 500 by 420.
            d.setGeometry(QRect(60, 70, 520, 430));
            d.reject();
        }
        LibraryDialog d(&text, QString());
        QCOMPARE(d.geometry(), kept);
    }
};

ZP_CORE_TEST_MAIN(tst_LibraryDialog)
#include "tst_LibraryDialog.moc"
