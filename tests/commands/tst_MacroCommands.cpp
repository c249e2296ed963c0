// The Macros menu's dialogs as the application runs them, and the program
// dialogs a running macro opens through the services the application
// installs.

#include "app/ZPApplication.h"
#include "calc/CProgView.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/CalculatorEqn.h"
#include "calc/FormulaRun.h"
#include "calc/LibraryDialog.h"
#include "calc/MacroList.h"
#include "core/editor_area.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "support/MacroSource.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace {

// MenuStrings action numbers.
constexpr int ShowMacrosAction = 126;
constexpr int LibraryAction = 127;

// Runs the dialogs of a command through a function of the test.
class Runner
{
public:
    explicit Runner(std::function<int(QDialog &)> f) { SmallDialogRunner::setRunner(std::move(f)); }
    ~Runner() { SmallDialogRunner::setRunner(nullptr); }
};

} // namespace

class MacroCommandsTest : public QObject
{
    Q_OBJECT

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    std::unique_ptr<MainWindowFixture> m_fixture;

    QStringList macrosMenuTail(int count) const
    {
        QStringList names;
        const QList<QAction *> actions = app()->menu(CalcEqnList::MacrosMenuNumber)->actions();
        for (int i = std::max(0, int(actions.size()) - count); i < actions.size(); ++i)
            names.append(actions.at(i)->text());
        return names;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<MainWindowFixture>();
        app()->calcEqnList->setMacros({namedMacro(QStringLiteral("First"), QStringLiteral("1")),
                                       namedMacro(QStringLiteral("Second"), QStringLiteral("2"))});
        app()->setLibraryModified(false);
    }
    void cleanup()
    {
        app()->calcEqnList->setMacros({});
        app()->setLibraryModified(false);
        MainWindowFixture::clearRegister();
        m_fixture.reset();
    }

    // Show Macros: OK writes the rows back (the Macros menu follows) and
    // marks the library changed; Cancel does neither.
    void showMacrosWritesBackOnOk()
    {
        {
            Runner runner([](QDialog &d) {
                auto &list = dynamic_cast<MacroList &>(d);
                list.nameEdit()->setText(QStringLiteral("dropped"));
                list.nameEdit()->setModified(true);
                list.reject();
                return int(list.result());
            });
            app()->action(ShowMacrosAction)->trigger();
        }
        QCOMPARE(macrosMenuTail(2), QStringList({"First", "Second"}));
        QVERIFY(!app()->appFolders.macroLibraryModified);
        {
            Runner runner([](QDialog &d) {
                auto &list = dynamic_cast<MacroList &>(d);
                list.macroList()->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0);
                list.macroList()->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
                list.nameEdit()->setText(QStringLiteral("Renamed"));
                list.nameEdit()->setModified(true);
                list.accept();
                return int(list.result());
            });
            app()->action(ShowMacrosAction)->trigger();
        }
        QCOMPARE(macrosMenuTail(2), QStringList({"Second", "Renamed"}));
        QVERIFY(app()->appFolders.macroLibraryModified);
    }

    // Macros replaced from any side reach the menus at once: the Macros
    // menu lists them and the front window sets its menu states again.
    void replacedMacrosUpdateTheMenus()
    {
        auto *stub = new StubWindow(WindowKind::Data, QStringLiteral("S"));
        app()->addWindow(stub, true);
        const int before = stub->menuStateUpdates;
        app()->calcEqnList->setMacros({namedMacro(QStringLiteral("Third"), QStringLiteral("3"))});
        QCOMPARE(macrosMenuTail(1), QStringList({"Third"}));
        QCOMPARE(stub->menuStateUpdates, before + 1);
    }

    // Library...: the accepted text becomes the library, announced to the
    // formula window's menu, and marks the library changed.
    void libraryAnnouncesItsChange()
    {
        QSignalSpy changed(app()->calcEqnList, &CalcEqnList::macroLibraryChanged);
        Runner runner([](QDialog &d) {
            auto &library = dynamic_cast<LibraryDialog &>(d);
            library.editor()->setText(QStringLiteral("define c = 3\r\n"), false);
            library.accept();
            return int(library.result());
        });
        app()->action(LibraryAction)->trigger();
        QCOMPARE(app()->calcEqnList->libraryText(), QStringLiteral("define c = 3\n"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(app()->appFolders.macroLibraryModified);
    }

    // A macro's "view" opens the Macro Results box over the data window.
    void runningMacroShowsItsResults()
    {
        DataWindow *w = app()->createDataWindow(2, 5, NewWindowFlag::Shown);
        QVERIFY(w);
        app()->calcEqnList->setMacros({namedMacro(QStringLiteral("Show"), QStringLiteral("\"Out\"\n4\nsto 0\nview 1"))});
        QString title;
        QWidget *parent = nullptr;
        Runner runner([&](QDialog &d) {
            auto &view = dynamic_cast<CProgView &>(d);
            title = view.resultsView()->toPlainText().trimmed();
            parent = view.parentWidget();
            view.accept();
            return int(view.result());
        });
        QVERIFY(!app()->doRunAMacro(0));
        QVERIFY(title.startsWith(QStringLiteral("Out")));
        QVERIFY(title.contains(QStringLiteral("4")));
        QCOMPARE(parent, static_cast<QWidget *>(w));
    }

    // A formula that only computes a value shows it as "Result = " under
    // "Formula:".
    void formulaValueShownAsResult()
    {
        DataWindow *w = app()->createDataWindow(2, 5, NewWindowFlag::Shown);
        QVERIFY(w);
        QStringList cells;
        Runner runner([&](QDialog &d) {
            auto &view = dynamic_cast<CProgView &>(d);
            cells = view.resultsView()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            view.reject();
            return int(view.result());
        });
        QVERIFY(!runFormulaStatement(w, QStringLiteral("6*7"), FormulaRunFlag::ReportErrors));
        QCOMPARE(cells, QStringList({"Formula:", "Result = ", "42"}));
    }
};

ZP_TEST_MAIN(MacroCommandsTest)
#include "tst_MacroCommands.moc"
