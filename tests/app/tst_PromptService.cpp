#include "app/MessageBoxPromptService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDialog>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <memory>

// The program's message-box service against real QMessageBoxes. Each box
// is answered by a key press sent from a timer once it is up; a box the key
// does not close is rejected, so no test can hang on one.
class PromptServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void keysAnswerTheBox_data();
    void keysAnswerTheBox();
    void escapeButtonIsWhatQMessageBoxPicks_data();
    void escapeButtonIsWhatQMessageBoxPicks();
    void messageShowsItsText_data();
    void messageShowsItsText();
    void focusComesBackAfterTheBox_data();
    void focusComesBackAfterTheBox();

private:
    // Presses key on the next modal box and returns what it showed.
    void pressOnNextBox(int key);
    QString m_shownText;
    Qt::TextFormat m_shownFormat = Qt::AutoText;
};

void PromptServiceTest::pressOnNextBox(int key)
{
    m_shownText.clear();
    auto *poll = new QTimer(this);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    connect(poll, &QTimer::timeout, this, [this, poll, clock, key] {
        QPointer<QDialog> box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (box) {
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                m_shownText = label->text();
                m_shownFormat = label->textFormat();
            }
            QTest::keyClick(box, Qt::Key(key));
            // A box that the key did not close is rejected, so nothing hangs.
            QTimer::singleShot(300, this, [box] {
                if (box && box->isVisible())
                    box->reject();
            });
        }
        if (box || clock->elapsed() > 10000) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

void PromptServiceTest::keysAnswerTheBox_data()
{
    QTest::addColumn<int>("kind");   // 0 save question, 1 yes/no, 2 ok/cancel
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("save: Escape is Cancel") << 0 << int(Qt::Key_Escape) << int(QMessageBox::Cancel);
    QTest::newRow("save: Return is Save") << 0 << int(Qt::Key_Return) << int(QMessageBox::Save);
    QTest::newRow("yes/no: Escape is No") << 1 << int(Qt::Key_Escape) << 0;
    QTest::newRow("yes/no: Return is Yes") << 1 << int(Qt::Key_Return) << 1;
    QTest::newRow("ok/cancel: Escape is Cancel") << 2 << int(Qt::Key_Escape) << 0;
    QTest::newRow("ok/cancel: Return is OK") << 2 << int(Qt::Key_Return) << 1;
}

void PromptServiceTest::keysAnswerTheBox()
{
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(int, expected);
    MessageBoxPromptService service;
    pressOnNextBox(key);
    const QString text = QStringLiteral("Save changes in \"Data 1\" before closing?");
    int got = -1;
    if (kind == 0)
        got = int(service.askSaveDiscardCancel(153, text, nullptr));
    else if (kind == 1)
        got = service.askYesNo(text, nullptr) ? 1 : 0;
    else
        got = service.confirmOkCancel(text, nullptr) ? 1 : 0;
    QCOMPARE(got, expected);
    QCOMPARE(m_shownText, text);
}

void PromptServiceTest::escapeButtonIsWhatQMessageBoxPicks_data()
{
    QTest::addColumn<int>("buttons");
    QTest::newRow("OK") << int(QMessageBox::Ok);
    QTest::newRow("Save Discard Cancel") << int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QTest::newRow("Yes No") << int(QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("Retry Abort Ignore") << int(QMessageBox::Retry | QMessageBox::Abort | QMessageBox::Ignore);
    QTest::newRow("Yes No Close") << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Close);
    QTest::newRow("Save Discard") << int(QMessageBox::Save | QMessageBox::Discard);
}

void PromptServiceTest::escapeButtonIsWhatQMessageBoxPicks()
{
    QFETCH(int, buttons);
    const auto set = QMessageBox::StandardButtons(buttons);
    const QMessageBox::StandardButton expected = PromptService::escapeButton(set);
    MessageBoxPromptService service;
    pressOnNextBox(Qt::Key_Escape);
    // Without an escape button Escape leaves the box up; it is then
    // rejected, and QMessageBox reports no button.
    QCOMPARE(service.askQuestion(QStringLiteral("?"), set, QMessageBox::NoButton, nullptr), expected);
}

void PromptServiceTest::messageShowsItsText_data()
{
    QTest::addColumn<int>("kind");   // 0 message, 1 yes/no, 2 ok/cancel, 3 save question
    QTest::addColumn<QString>("text");
    // A quoted formula, title or file name is shown as typed: markup and
    // entities are characters, whichever box shows them.
    QTest::newRow("message") << 0 << QStringLiteral("Warning");
    QTest::newRow("message with markup") << 0 << QStringLiteral("Syntax error at: title \"<b>a</b>\" &lt; &quot;");
    QTest::newRow("question with markup") << 1 << QStringLiteral("Save \"<i>x</i>.txt\"?");
    QTest::newRow("confirmation with an entity") << 2 << QStringLiteral("The file \"a&amp;b\" already exists");
    QTest::newRow("save question with markup") << 3 << QStringLiteral("<h1>Plot</h1>");
}

void PromptServiceTest::messageShowsItsText()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    MessageBoxPromptService service;
    pressOnNextBox(Qt::Key_Escape);
    switch (kind) {
    case 0: service.showMessage(18, text, nullptr); break;
    case 1: service.askYesNo(text, nullptr); break;
    case 2: service.confirmOkCancel(text, nullptr); break;
    default: service.askSaveDiscardCancel(-1, text, nullptr); break;
    }
    QCOMPARE(m_shownText, text);
    QCOMPARE(m_shownFormat, Qt::PlainText);
}

void PromptServiceTest::focusComesBackAfterTheBox_data()
{
    QTest::addColumn<bool>("parented");
    QTest::newRow("no parent") << false;
    QTest::newRow("parent") << true;
}

void PromptServiceTest::focusComesBackAfterTheBox()
{
    QFETCH(bool, parented);
    // A window with a focused editor and a Ctrl shortcut, as the main window
    // with a data window's grid.
    QMainWindow window;
    auto *editor = new QLineEdit;
    window.setCentralWidget(editor);
    int fired = 0;
    auto *action = new QAction(QStringLiteral("Copy"), &window);
    window.addAction(action);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(action, &QAction::triggered, this, [&fired] { ++fired; });
    window.show();
    window.activateWindow();
    editor->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    MessageBoxPromptService service;
    pressOnNextBox(Qt::Key_Return);
    service.showMessage(18, QStringLiteral("Warning"), parented ? &window : nullptr);
    QCOMPARE(m_shownText, QStringLiteral("Warning"));

    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(fired, 1);
}

QTEST_MAIN(PromptServiceTest)
#include "tst_PromptService.moc"
