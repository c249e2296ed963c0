// The rule by which menu commands find their window, over scripted window
// stacks, and the commands that follow it: which ones reach a plot behind a
// data window, which ones need a plot in front, the layout's object
// commands, the General fit entries, Template, Text plots and the note.
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "calc/CalcEqnList.h"
#include "calc/LibraryDialog.h"
#include "commands/CommandTargets.h"
#include "commands/GeneralFitChoice.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "plot/PlotDataSelection.h"
#include "core/editor_area.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/BeepCounter.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <climits>
#include <memory>

class CommandTargetsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void routingOverWindowStacks_data();
    void routingOverWindowStacks();
    void plotCommandsFindTheirWindow_data();
    void plotCommandsFindTheirWindow();
    void dialogCommandsFindTheirWindow_data();
    void dialogCommandsFindTheirWindow();
    void generalFitEntries_data();
    void generalFitEntries();
    void templateNeedsAPlotOfData_data();
    void templateNeedsAPlotOfData();
    void textPlotIsMadeAtOnce();
    void editNoteStoresOnlyWhenAccepted();
    void bothLibraryEntriesEditTheMacroLibrary();
    void macroOutOfRangeRunsNothing();
    void titledEditEntriesStayUntilTheQueuedHide();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    // Builds the windows of a script, back to front: D data, C a plot's
    // private data copy, P plot, F function plot, X text plot, L layout, T
    // formula entry, H undo history; a following "h" hides the window.
    void buildStack(const QString &script);
    QString tokenOf(const QWidget *w) const { return w ? m_tokens.value(w, QStringLiteral("?")) : QStringLiteral("-"); }

    std::unique_ptr<MainWindowFixture> m_fixture;
    QHash<const QWidget *, QString> m_tokens;
};

void CommandTargetsTest::init()
{
    prompts()->clear();
    m_tokens.clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void CommandTargetsTest::cleanup()
{
    m_fixture.reset();
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

void CommandTargetsTest::buildStack(const QString &script)
{
    for (const QString &token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar c = token.at(0);
        WindowBase *w = nullptr;
        if (c == QLatin1Char('D') || c == QLatin1Char('C')) {
            auto *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
            d->setPlotDataCopy(c == QLatin1Char('C'));
            w = d;
        } else if (c == QLatin1Char('P') || c == QLatin1Char('F') || c == QLatin1Char('X')) {
            const int type = c == QLatin1Char('P') ? 1 : c == QLatin1Char('F') ? 21 : 16;
            w = app()->createPlotWindow(app()->plotSettings, app()->generalFits, type, NewWindowFlag::Shown);
        } else if (c == QLatin1Char('L')) {
            w = app()->createNewLayoutWin(true);
        } else if (c == QLatin1Char('T') || c == QLatin1Char('H')) {
            w = new StubWindow(c == QLatin1Char('T') ? WindowKind::FormulaEntry : WindowKind::UndoHistory);
            app()->addWindow(w, true);
        }
        QVERIFY2(w, qPrintable(token));
        m_tokens.insert(w, QString(c));
        if (token.endsWith(QLatin1Char('h')))
            app()->hideWindow(w);
    }
}

void CommandTargetsTest::routingOverWindowStacks_data()
{
    QTest::addColumn<QString>("stack");
    // front, front data, front plot, plot in front, plot or layout, plot or
    // layout in front
    QTest::addColumn<QString>("targets");

    QTest::newRow("none") << "" << "- - - - - -";
    QTest::newRow("data in front") << "P D" << "D D P - P -";
    QTest::newRow("plot in front, its data behind") << "D P" << "P D P P P P";
    QTest::newRow("tool window in front") << "D P T" << "T D P - P -";
    QTest::newRow("undo history is passed over") << "P D H" << "D D P - P -";
    QTest::newRow("hidden windows are passed over") << "D P Dh Ph" << "P D P P P P";
    QTest::newRow("a plot's data copy is no data window") << "D P C" << "C D P - P -";
    QTest::newRow("only a data copy") << "C" << "C - - - - -";
    QTest::newRow("layout in front") << "D P L" << "L D P - L L";
    QTest::newRow("layout behind a plot") << "L P" << "P - P P P P";
    QTest::newRow("layout behind data") << "P L D" << "D D P - P -";
}

void CommandTargetsTest::routingOverWindowStacks()
{
    QFETCH(QString, stack);
    QFETCH(QString, targets);
    buildStack(stack);
    const ZPApplication &a = *app();
    const QStringList found = {
        tokenOf(CommandTargets::frontWindow(a)),           tokenOf(CommandTargets::frontDataWindow(a)),
        tokenOf(CommandTargets::frontPlotWindow(a)),       tokenOf(CommandTargets::frontPlotWindowInFront(a)),
        tokenOf(CommandTargets::plotOrLayout(a)),          tokenOf(CommandTargets::plotOrLayoutInFront(a)),
    };
    QCOMPARE(found.join(QLatin1Char(' ')), targets);
    // The kind test of the front window.
    WindowBase *front = CommandTargets::frontWindow(a);
    for (int kind = 0; kind <= 8; ++kind)
        QCOMPARE(CommandTargets::frontWindowOfKind(a, kind), front && front->kind == kind ? front : nullptr);
}

// The plot operations whose dialogs are not there yet answer with the one
// message, the fit commands on a plot without data with the beep; a
// command that finds no window says nothing at all. That tells whether a
// command found its window.
void CommandTargetsTest::plotCommandsFindTheirWindow_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<bool>("reached");

    QTest::newRow("Linear fit, plot behind data") << 148 << "P D" << true;
    QTest::newRow("Cubic Spline, plot behind a tool") << 155 << "P T" << true;
    QTest::newRow("Curve Fit Options, no plot") << 157 << "D" << false;
    QTest::newRow("Display Legend, plot behind data") << 85 << "P D" << false;
    QTest::newRow("Interpolate, plot in front") << 156 << "D P" << true;
    QTest::newRow("Add Values, plot behind data") << 92 << "P D" << false;
    // A plot without private copies has nothing to extract and says nothing.
    QTest::newRow("Extract Data, plot in front") << 93 << "P" << false;
    QTest::newRow("Bring To Front, nothing") << 137 << "D" << false;
    QTest::newRow("Duplicate, plot behind data") << 44 << "P D" << false;
    // Update Plot is carried out by the plot window: a plot without data
    // has nothing to refresh and says nothing.
    QTest::newRow("Update Plot, plot in front") << 84 << "P" << false;
    QTest::newRow("Update Plot, tool in front") << 84 << "P T" << false;
    QTest::newRow("New Position, layout behind data (the Layout menu is the front layout's)") << 159 << "L D" << false;
    QTest::newRow("New Position, no layout") << 159 << "P" << false;
    // Update needs an embedded item, which the plot is not.
    QTest::newRow("Update, plot in front") << 193 << "P" << false;
}

void CommandTargetsTest::plotCommandsFindTheirWindow()
{
    QFETCH(int, action);
    QFETCH(QString, stack);
    QFETCH(bool, reached);
    buildStack(stack);
    QAction *a = app()->action(action);
    QVERIFY(a);
    const bool checkedBefore = a->isChecked();
    BeepCounter beeps;
    a->trigger();
    // The fit commands beep at a plot without data.
    QCOMPARE(prompts()->count() + beeps.count, reached ? 1 : 0);
    if (prompts()->count() > 0)
        QCOMPARE(prompts()->last().text, QStringLiteral("This action is not yet implemented."));
    // A check mark that nothing acted on stays as it was.
    if (a->isCheckable() && !reached)
        QCOMPARE(a->isChecked(), checkedBefore);
}

// A command whose dialog exists found its window when it asks for that
// dialog, which the test's runner closes unseen; nothing is said.
void CommandTargetsTest::dialogCommandsFindTheirWindow_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<QString>("dialog");

    QTest::newRow("Edit Colors, layout in front, no plot") << 143 << "L" << "EditPlotColorPalette";
    QTest::newRow("Edit Colors, plot behind data") << 143 << "P D" << "EditPlotColorPalette";
    QTest::newRow("Edit Colors, data only") << 143 << "D" << "";
    QTest::newRow("Edit Arrow Heads, plot behind data") << 144 << "P D" << "EditArrowHead";
    QTest::newRow("Define Layout, plot behind data") << 94 << "P D" << "SaveLayoutDialog";
    QTest::newRow("Define Layout, data only") << 94 << "D" << "";
    // Copy OLE Object asks for the picture settings first.
    QTest::newRow("Copy OLE Object, plot in front") << 190 << "P" << "ImageExportSettings";
}

void CommandTargetsTest::dialogCommandsFindTheirWindow()
{
    QFETCH(int, action);
    QFETCH(QString, stack);
    QFETCH(QString, dialog);
    buildStack(stack);
    QAction *a = app()->action(action);
    QVERIFY(a);
    QStringList shown;
    SmallDialogRunner::setRunner([&shown](QDialog &d) {
        shown.append(QString::fromLatin1(d.metaObject()->className()));
        return int(QDialog::Rejected);
    });
    a->trigger();
    SmallDialogRunner::setRunner({});
    QCOMPARE(shown.join(QLatin1Char(' ')), dialog);
    QCOMPARE(prompts()->count(), 0);
}

void CommandTargetsTest::generalFitEntries_data()
{
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fitCode");

    QTest::newRow("Edit General...") << -1 << int(GeneralFitChoice::EditGeneralFits) << -1;
    QTest::newRow("Library...") << -2 << int(GeneralFitChoice::EditLibrary) << -1;
    QTest::newRow("first fit") << 0 << int(GeneralFitChoice::RunFit) << 10;
    QTest::newRow("fourth fit") << 3 << int(GeneralFitChoice::RunFit) << 13;
    QTest::newRow("other negative") << -3 << int(GeneralFitChoice::Nothing) << -1;
    QTest::newRow("beyond the codes") << INT_MAX << int(GeneralFitChoice::Nothing) << -1;
}

void CommandTargetsTest::generalFitEntries()
{
    QFETCH(int, data);
    QFETCH(int, kind);
    QFETCH(int, fitCode);
    const GeneralFitChoice choice = GeneralFitChoice::fromEntryData(data);
    QCOMPARE(int(choice.kind), kind);
    QCOMPARE(choice.fitCode, fitCode);

    // Through the submenu: a fit entry reaches the plot behind the data
    // window, which beeps as it has no data; without a plot nothing happens.
    if (choice.kind != GeneralFitChoice::RunFit)
        return;
    QAction entry;
    entry.setData(data);
    BeepCounter beeps;
    buildStack(QStringLiteral("D"));
    app()->Fit_GeneralMenu(&entry);
    QCOMPARE(prompts()->count() + beeps.count, 0);
    buildStack(QStringLiteral("P D"));
    app()->Fit_GeneralMenu(&entry);
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(beeps.count, 1);
}

void CommandTargetsTest::templateNeedsAPlotOfData_data()
{
    QTest::addColumn<QString>("stack");
    QTest::addColumn<int>("message");

    QTest::newRow("no plot") << "D" << 143;
    QTest::newRow("text plot") << "X" << 143;
    QTest::newRow("function plot behind data") << "F D" << 143;
    QTest::newRow("line plot behind data") << "P D" << -1;
    QTest::newRow("text plot in front of a line plot") << "P X" << 143;
    QTest::newRow("line plot behind a hidden text plot") << "P Xh" << -1;
}

void CommandTargetsTest::templateNeedsAPlotOfData()
{
    QFETCH(QString, stack);
    QFETCH(int, message);
    buildStack(stack);
    QVector<PlotSelectionRequest> requests;
    PlotSelectionPrompt::setPrompt([&requests](const PlotSelectionRequest &request, PlotDataSelection &, int &) {
        requests.append(request);
        return false;
    });
    app()->action(79)->trigger();
    PlotSelectionPrompt::setPrompt(nullptr);
    if (message >= 0) {
        QCOMPARE(prompts()->count(), 1);
        QCOMPARE(prompts()->last().number, message);
        QCOMPARE(prompts()->last().text,
                 QStringLiteral("Please create or load a Plot before selecting Template Plot."));
        QVERIFY(requests.isEmpty());
    } else {
        // The template plot goes on to the plot-creation command, which
        // asks for the variables when there is data to offer.
        QCOMPARE(prompts()->count(), 0);
        QCOMPARE(requests.size(), stack.contains(QLatin1Char('D')) ? 1 : 0);
        for (const PlotSelectionRequest &request : requests) {
            QCOMPARE(request.plotType, 1);
            QVERIFY(request.templateInUse);
        }
    }
}

void CommandTargetsTest::textPlotIsMadeAtOnce()
{
    // The plot windows of the tests before moved the repeat-gallery key as
    // they came to the front; it starts from Line here.
    app()->moveGalleryShortcut(1);
    QCOMPARE(app()->action(47), app()->action(49));
    app()->action(78)->trigger();
    QCOMPARE(PlotWindow::liveCount, 1);
    auto *w = qobject_cast<PlotWindow *>(CommandTargets::frontWindow(*app()));
    QVERIFY(w);
    QCOMPARE(w->plotType(), 16);
    QVERIFY(w->isVisible());
    // The repeat-gallery command is now the Text plot.
    QCOMPARE(app()->action(47), app()->action(78));

    qint32 id = -1;
    app()->buildGalleryTextPLot(id, false);
    PlotWindow *hidden = app()->plotWindowById(id);
    QVERIFY(hidden);
    QVERIFY(hidden != w);
    QVERIFY(!app()->isWindowFrameVisible(hidden));
    QCOMPARE(prompts()->count(), 0);
    app()->moveGalleryShortcut(1);
}

void CommandTargetsTest::editNoteStoresOnlyWhenAccepted()
{
    app()->noteText = QStringLiteral("kept");
    // The dialog runs modally: edit its text, then leave it.
    auto answer = [](bool accept) {
        QTimer::singleShot(0, [accept] {
            auto *dialog = qobject_cast<LibraryDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Text"));
            QCOMPARE(dialog->editor()->plainText(), QStringLiteral("kept"));
            dialog->editor()->setText(QStringLiteral("changed\nnote"), false);
            accept ? dialog->accept() : dialog->reject();
        });
    };
    answer(false);
    app()->action(46)->trigger();
    QCOMPARE(app()->noteText, QStringLiteral("kept"));
    answer(true);
    app()->action(46)->trigger();
    QCOMPARE(app()->noteText, QStringLiteral("changed\nnote"));
    app()->noteText.clear();
}

void CommandTargetsTest::bothLibraryEntriesEditTheMacroLibrary()
{
    app()->calcEqnList->setLibraryText(QStringLiteral("define a = 1"));
    app()->setLibraryModified(false);
    auto answer = [](const QString &text, bool accept) {
        QTimer::singleShot(0, [text, accept] {
            auto *dialog = qobject_cast<LibraryDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Library"));
            dialog->editor()->setText(text, false);
            accept ? dialog->accept() : dialog->reject();
        });
    };
    answer(QStringLiteral("dropped"), false);
    app()->action(127)->trigger();
    QCOMPARE(app()->calcEqnList->libraryText(), QStringLiteral("define a = 1"));
    QVERIFY(!app()->appFolders.macroLibraryModified);

    // The General submenu's Library... is the same text.
    answer(QStringLiteral("define b = 2"), true);
    QAction *library = app()->action(147);
    QVERIFY(library);
    app()->Fit_GeneralMenu(library);
    QCOMPARE(app()->calcEqnList->libraryText(), QStringLiteral("define b = 2"));
    QVERIFY(app()->appFolders.macroLibraryModified);
    app()->calcEqnList->setLibraryText(QString());
    app()->setLibraryModified(false);
}

void CommandTargetsTest::macroOutOfRangeRunsNothing()
{
    buildStack(QStringLiteral("D"));
    QCOMPARE(app()->calcEqnList->count(), 0);
    for (int which : {-1, 0, 1}) {
        QVERIFY(app()->doRunAMacro(which));
        QVERIFY(!app()->busy);
    }
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(CommandTargets::frontDataWindow(*app())->isEnabled());
}

void CommandTargetsTest::titledEditEntriesStayUntilTheQueuedHide()
{
    buildStack(QStringLiteral("D"));
    QMenu *edit = app()->menu(6);
    QVERIFY(edit);
    auto visible = [this] {
        QString out;
        for (int id : {32, 33, 34, 35})
            out += app()->action(id)->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    };
    app()->prepareEditMenu(true);
    QCOMPARE(visible(), QStringLiteral("0101"));
    // The menu closes before the chosen command runs: the reset waits for
    // the event loop, so the command still sees the titled entries.
    emit edit->aboutToHide();
    QCOMPARE(visible(), QStringLiteral("0101"));
    QCOMPARE(app()->editMenuWindowKind, WindowKind::Data);
    QCoreApplication::processEvents();
    QCOMPARE(app()->editMenuWindowKind, WindowKind::NoKind);
    QVERIFY(app()->action(32)->isVisible());
    QVERIFY(app()->action(34)->isVisible());
}

ZP_TEST_MAIN(CommandTargetsTest)
#include "tst_CommandTargets.moc"
