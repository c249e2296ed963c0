#include "objects/LayoutObject.h"
#include "objects/PlotObject.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotHBarControls.h"
#include "plotwindow/PlotScrollArea.h"
#include "plotwindow/PlotVBarControls.h"
#include "plotwindow/PlotToolScrollArea.h"
#include "plotwindow/PlotWindow.h"
#include "plotwindow/PlotWindowPlacement.h"
#include "plotwindow/RulerWidget.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPrinter>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace {

// A shell that answers what plot windows ask and records what they do.
class PlotShell : public FakeAppShell
{
public:
    bool isOleWindow(int) const override { return oleItem; }
    bool isOleItemClosing(int) const override { return oleClosing; }
    void requestOleItemClose(int id) override { oleCloseRequests << id; }
    void hideWindow(WindowBase *w) override { hidden << w; }
    void unregisterPlotWindow(int id) override { unregistered << id; }
    PageSettings &plotPageSetup() override { return page; }
    void announcePlotUpdate() override { ++plotUpdates; }
    bool isAutoRefreshOn() const override { return autoRefresh; }
    bool isDataChangedSinceRefresh() const override { return dataChanged; }
    int plotWindowIdFromTop(int number) const override { return fromTop.value(number, -1); }

    bool oleItem = false;
    bool oleClosing = false;
    bool autoRefresh = false;
    bool dataChanged = false;
    QVector<int> oleCloseRequests;
    QVector<WindowBase *> hidden;
    QVector<int> unregistered;
    PageSettings page;
    int plotUpdates = 0;
    QVector<int> fromTop;
};

// A plot window whose save succeeds or fails as a test says.
class ScriptedPlotWindow : public PlotWindow
{
public:
    explicit ScriptedPlotWindow(QWidget *parent = nullptr)
        : PlotWindow(PlotSettings(1), GeneralFitTable(), 1, parent)
    {
    }
    bool doSave() override
    {
        ++saves;
        if (saveSucceeds)
            setModifiedFlag(false);
        return !saveSucceeds;
    }
    bool saveSucceeds = true;
    static inline int saves = 0;
};

// A frame that closes the window inside it first, as a sub-window of the
// document area does, and takes the window's frame sizes.
class Frame : public QWidget
{
public:
    template <class W>
    W *hold(W *w)
    {
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(w);
        QObject::connect(w, &WindowBase::resizeWindow, this, [this](QSize s) {
            resize(s);
            sizes << s;
        });
        window = w;
        return w;
    }
    QPointer<WindowBase> window;
    QVector<QSize> sizes;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (window && !window->close())
            event->ignore();
    }
};

// A plot window closed without a question at the end of the scope, so
// that it is counted off as every closed window is.
template <class W = PlotWindow>
class Open
{
public:
    template <class... Args>
    explicit Open(Args &&...args)
        : m_w(new W(std::forward<Args>(args)...))
    {
    }
    ~Open()
    {
        if (m_w) {
            m_w->setModifiedFlag(false);
            m_w->close();
        }
    }
    Open(const Open &) = delete;
    Open &operator=(const Open &) = delete;
    W *operator->() const { return m_w; }
    W &operator*() const { return *m_w; }
    W *get() const { return m_w; }

private:
    QPointer<W> m_w;
};

Open<> newPlotWindow(int type = 1)
{
    return Open<>(PlotSettings(1), GeneralFitTable(), type);
}

RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

QString runPdfInfo(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(30000))
        return QString();
    return QString::fromLocal8Bit(info.readAllStandardOutput());
}

} // namespace

// The plot window as a window: its number and name, the limit, its scale
// and size, where it is placed, its close rules, printing and refresh.
class PlotWindowShellTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void numbersAreNeverReused();
    void limitLeavesTheLayoutWindowOut();
    void scaleIsClamped_data();
    void scaleIsClamped();
    void presetMenuSetsTheScale();
    void copyTakesScaleToolsAndSize();
    void toolsAndRulersResizeToThePageAtFullScale();
    void placement_data();
    void placement();
    void firstPlacementsShareThePosition();
    void closeDecision_data();
    void closeDecision();
    void refusedCloseKeepsTheWindowAndItsOption();
    void embeddedItemHidesFirst();
    void arrowKeysScrollOnlyWithoutSelection();
    void printsToPdf();
    void pageSetupFollowsIntoPrinting();
    void refreshFollowsTheSettings();
    void extractButtonShowsTheSources();
    void resizeMarksOnlyAShownWindow();
    void layoutBackgroundInsetByItsLine();

private:
    std::unique_ptr<PlotShell> m_shell;
    LayoutWindow *m_layout = nullptr;
};

void PlotWindowShellTest::initTestCase()
{
    m_shell = std::make_unique<PlotShell>();
    // As at start-up, the layout window takes the first number.
    m_layout = new LayoutWindow;
}

void PlotWindowShellTest::init()
{
    prompts()->clear();
    PlotWindow::setModifierQuery(nullptr);
    PlotWindow::setPrintDialogRunner(nullptr);
    m_shell->quitting = false;
    m_shell->oleItem = m_shell->oleClosing = false;
}

void PlotWindowShellTest::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(PlotWindow::liveCount, 0);
}

void PlotWindowShellTest::cleanupTestCase()
{
    delete m_layout;
    m_shell.reset();
}

void PlotWindowShellTest::numbersAreNeverReused()
{
    QCOMPARE(m_layout->plotWindowId, 1);
    QCOMPARE(PlotWindow::liveCount, 0);   // the layout window is not counted
    {
        Frame frame;
        auto *first = frame.hold(new PlotWindow(PlotSettings(1), GeneralFitTable(), 1));
        QCOMPARE(first->name, QStringLiteral("Plot 1"));
        QCOMPARE(first->windowTitle(), QStringLiteral("Plot 1[*]"));
        QCOMPARE(PlotWindow::liveCount, 1);
        QVERIFY(first->closeWindow(WinSaveOption::CloseWithoutSaving));
        QCOMPARE(m_shell->unregistered, QVector<int>{2});
    }
    QCOMPARE(PlotWindow::liveCount, 0);
    Open<> second = newPlotWindow();
    QCOMPARE(second->name, QStringLiteral("Plot 2"));
    Open<> copy(*second, nullptr);
    QCOMPARE(copy->name, QStringLiteral("Plot 3"));
    QCOMPARE(copy->plotWindowId, 4);
}

void PlotWindowShellTest::limitLeavesTheLayoutWindowOut()
{
    std::vector<std::unique_ptr<Open<>>> windows;
    while (PlotWindow::canOpenAnother(0))
        windows.push_back(std::make_unique<Open<>>(PlotSettings(1), GeneralFitTable(), 1));
    QCOMPARE(int(windows.size()), 50);
    QVERIFY(!PlotWindow::canCreate(0));
    // The allowance of a copy made while one window closes.
    QVERIFY(PlotWindow::canOpenAnother(1));
    LayoutWindow secondLayout;
    QCOMPARE(PlotWindow::liveCount, 50);
    windows.clear();
}

void PlotWindowShellTest::scaleIsClamped_data()
{
    QTest::addColumn<bool>("throughSpinBox");   // else setPlotZoom
    QTest::addColumn<double>("input");          // percent, or dpi for the spin box
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("dpi");

    QTest::newRow("zoom 10") << false << 10.0 << 25 << 18.0;
    QTest::newRow("zoom 1500") << false << 1500.0 << 1000 << 720.0;
    QTest::newRow("zoom 150") << false << 150.0 << 150 << 108.0;
    QTest::newRow("108 dpi") << true << 108.0 << 150 << 108.0;
    QTest::newRow("17.9 dpi") << true << 17.9 << 25 << 18.0;
    QTest::newRow("1 dpi") << true << 1.0 << 25 << 18.0;
    QTest::newRow("900 dpi") << true << 900.0 << 1000 << 720.0;
    QTest::newRow("112.5 rounds up") << true << 81.0 << 113 << 81.36;
}

void PlotWindowShellTest::scaleIsClamped()
{
    QFETCH(bool, throughSpinBox);
    QFETCH(double, input);

    Open<> w = newPlotWindow();
    QVERIFY(!w->modified);
    if (throughSpinBox)
        w->setPlotScaleControlDPI(input);
    else
        w->setPlotZoom(int(input));
    QTEST(w->scaleBar()->scaleValue(), "percent");
    QTEST(w->plotScalePercent(), "percent");
    QTEST(w->plot()->resolution(), "dpi");
    QVERIFY(w->modified);
}

void PlotWindowShellTest::presetMenuSetsTheScale()
{
    Open<> open = newPlotWindow();
    PlotWindow &w = *open;
    std::unique_ptr<QMenu> menu(w.scaleBar()->makeScaleMenu());
    QStringList texts;
    QAction *checked = nullptr;
    QAction *p150 = nullptr;
    for (QAction *a : menu->actions()) {
        texts << a->text();
        if (a->isChecked())
            checked = a;
        if (a->data().toInt() == 150)
            p150 = a;
    }
    QCOMPARE(texts.join(' '), QStringLiteral("800% 600% 400% 300% 200% 150% 125% 100% 75% 50% 25%"));
    QVERIFY(checked && checked->data().toInt() == 100);

    // The checked entry is the current scale: choosing it changes nothing.
    checked->trigger();
    QVERIFY(!w.modified);
    QCOMPARE(w.plot()->resolution(), 72.0);

    QVERIFY(p150);
    p150->trigger();
    QCOMPARE(w.scaleBar()->scaleSpinBox()->value(), 150);
    QCOMPARE(w.plot()->resolution(), 108.0);
    QVERIFY(w.modified);
}

void PlotWindowShellTest::copyTakesScaleToolsAndSize()
{
    Open<> open = newPlotWindow();
    PlotWindow &source = *open;
    source.setPlotZoom(200);
    source.setPlotToolVisible(false, false);
    source.resize(432, 321);
    Open<> openCopy(source, nullptr);
    PlotWindow &copy = *openCopy;
    QCOMPARE(copy.plot()->resolution(), 144.0);
    QCOMPARE(copy.scaleBar()->scaleValue(), 200);
    QVERIFY(!copy.toolsShown());
    QCOMPARE(copy.size(), QSize(432, 321));
    QVERIFY(!copy.modified);
}

void PlotWindowShellTest::toolsAndRulersResizeToThePageAtFullScale()
{
    Frame frame;
    auto *w = frame.hold(new PlotWindow(PlotSettings(1), GeneralFitTable(), 1));
    const QSize page = w->plot()->settings.dimensions.pageRect.toRect().size();
    const int tools = w->toolArea()->sizeHint().width();
    w->setPlotZoom(150);
    // At 150 % the frame shows the page at that scale.
    QCOMPARE(frame.sizes.last(), (page * 1.5) + QSize(15, 15) + QSize(tools, 0) + QSize(16, 35));

    QSignalSpy menus(w, &WindowBase::resizeWindow);
    w->togglePlotTools();
    QVERIFY(!w->toolsShown());
    QCOMPARE(frame.sizes.last(), page + QSize(16, 35));
    w->togglePlotTools();
    QCOMPARE(frame.sizes.last(), page + QSize(tools, 0) + QSize(16, 35));

    w->plot()->showRulers = true;
    emit w->plot()->showRulersChanged(true);
    QVERIFY(!w->rulerTop()->isHidden() && !w->rulerLeft()->isHidden() && !w->rulerCorner()->isHidden());
    QCOMPARE(frame.sizes.last(), page + QSize(tools + 21, 21) + QSize(16, 35));
    QCOMPARE(w->rulerTop()->sizeHint(), QSize(21, 21));
    QVERIFY(w->closeWindow(WinSaveOption::CloseWithoutSaving));
}

void PlotWindowShellTest::placement_data()
{
    QTest::addColumn<QPoint>("last");
    QTest::addColumn<QPoint>("expected");

    // A 1000 x 800 area at (100, 50), a 300 x 200 frame.
    QTest::newRow("stays where the last one was") << QPoint(400, 300) << QPoint(400, 300);
    QTest::newRow("at the left edge: to the right edge") << QPoint(100, 300) << QPoint(1099 - 20 - 300, 300);
    QTest::newRow("left of the area: to the right edge") << QPoint(40, 300) << QPoint(779, 300);
    QTest::newRow("past the right edge: to the left") << QPoint(900, 300) << QPoint(120, 300);
    QTest::newRow("below the bottom: to the top") << QPoint(400, 700) << QPoint(400, 60);
    QTest::newRow("above the top: to the top") << QPoint(400, 20) << QPoint(400, 60);
}

void PlotWindowShellTest::placement()
{
    QFETCH(QPoint, last);
    const QRect area(100, 50, 1000, 800);
    QTEST(PlotWindowPlacement::nextPosition(last, QSize(300, 200), area), "expected");
    QCOMPARE(PlotWindowPlacement::firstPosition(area), QPoint(120, 60));
}

void PlotWindowShellTest::firstPlacementsShareThePosition()
{
    PlotWindow::resetPlacement();
    QWidget area;
    area.resize(1200, 900);
    area.show();
    auto *f1 = new Frame;
    f1->setParent(&area);
    auto *w1 = f1->hold(new PlotWindow(PlotSettings(1), GeneralFitTable(), 1));
    f1->resize(300, 200);
    f1->show();
    QCOMPARE(f1->pos(), QPoint(20, 10));   // the fake shell's area starts at (0, 0)

    auto *f2 = new Frame;
    f2->setParent(&area);
    auto *w2 = f2->hold(new PlotWindow(PlotSettings(1), GeneralFitTable(), 1));
    f2->resize(300, 200);
    f2->show();
    QCOMPARE(f2->pos(), QPoint(20, 10));   // no cascade

    // The user drags the second one to the left edge: the next one goes right.
    f2->move(0, 100);
    w2->receiveWindowPositionMove();
    auto *f3 = new Frame;
    f3->setParent(&area);
    auto *w3 = f3->hold(new PlotWindow(PlotSettings(1), GeneralFitTable(), 1));
    f3->resize(300, 200);
    f3->show();
    QCOMPARE(f3->pos(), QPoint(1919 - 20 - 300, 100));
    for (PlotWindow *w : {w1, w2, w3})
        QVERIFY(w->closeWindow(WinSaveOption::CloseWithoutSaving));
    PlotWindow::resetPlacement();
}

void PlotWindowShellTest::closeDecision_data()
{
    QTest::addColumn<bool>("isModified");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("quitting");
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("answer");   // the question's button, 0 for none asked
    QTest::addColumn<bool>("saveSucceeds");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("saves");

    const int save = QMessageBox::Save, discard = QMessageBox::Discard, cancel = QMessageBox::Cancel;
    QTest::newRow("unmodified") << false << false << false << 0 << 0 << true << true << 0 << 0;
    QTest::newRow("ask: save, saved") << true << false << false << 0 << save << true << true << 1 << 1;
    QTest::newRow("ask: save, not saved") << true << false << false << 0 << save << false << false << 1 << 1;
    QTest::newRow("ask: discard") << true << false << false << 0 << discard << true << true << 1 << 0;
    QTest::newRow("ask: cancel") << true << false << false << 0 << cancel << true << false << 1 << 0;
    QTest::newRow("shift: no question, no save") << true << true << false << 0 << 0 << true << true << 0 << 0;
    QTest::newRow("shift while quitting asks") << true << true << true << 0 << discard << true << true << 1 << 0;
    QTest::newRow("option 2: no save") << true << false << false << 2 << 0 << true << true << 0 << 0;
    QTest::newRow("option 1: saved") << true << false << false << 1 << 0 << true << true << 0 << 1;
    QTest::newRow("option 1: not saved") << true << false << false << 1 << 0 << false << false << 0 << 1;
    QTest::newRow("option 1 with shift") << true << true << false << 1 << 0 << false << true << 0 << 0;
}

void PlotWindowShellTest::closeDecision()
{
    QFETCH(bool, isModified);
    QFETCH(bool, shift);
    QFETCH(bool, quitting);
    QFETCH(int, option);
    QFETCH(int, answer);
    QFETCH(bool, saveSucceeds);
    QFETCH(bool, closes);

    m_shell->quitting = quitting;
    PlotWindow::setModifierQuery(
        [shift] { return shift ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::KeyboardModifiers(); });
    auto frame = std::make_unique<Frame>();
    QPointer<ScriptedPlotWindow> w = frame->hold(new ScriptedPlotWindow);
    w->setWindowName(QStringLiteral("My plot"));
    w->setModifiedFlag(isModified);
    w->saveSucceeds = saveSucceeds;
    w->plot()->settings.plotType = 2;   // a mark that the plot is left alone
    if (answer)
        prompts()->answerWith(QMessageBox::StandardButton(answer));

    ScriptedPlotWindow::saves = 0;
    const bool closed = w->closeWindow(option);
    QCOMPARE(closed, closes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(w.isNull(), closes);
    QTEST(ScriptedPlotWindow::saves, "saves");
    QTEST(prompts()->count(), "questions");
    if (prompts()->count()) {
        const RecordingPromptService::Prompt q = prompts()->last();
        QCOMPARE(q.number, 153);
        QCOMPARE(q.text, QStringLiteral("Save changes in \"My plot\" before closing?"));
        QCOMPARE(q.defaultButton, QMessageBox::Save);
        QCOMPARE(q.parent, static_cast<QWidget *>(frame.get()));
    }
    if (!closes) {
        // Kept as it was: still modified, its plot untouched, nothing
        // unregistered, the close option back.
        QVERIFY(w->modified);
        QCOMPARE(w->plotType(), 2);
        QCOMPARE(w->closeOption, 0);
        QCOMPARE(PlotWindow::liveCount, 1);
        w->setModifiedFlag(false);
        QVERIFY(w->closeWindow(WinSaveOption::CloseWithoutSaving));
    }
}

void PlotWindowShellTest::refusedCloseKeepsTheWindowAndItsOption()
{
    Frame frame;
    auto *w = frame.hold(new ScriptedPlotWindow);
    w->setModifiedFlag(true);
    w->saveSucceeds = false;
    w->closeOption = 1;
    prompts()->answerWith(QMessageBox::Cancel);
    m_shell->unregistered.clear();
    QVERIFY(!w->closeWindow(0));
    QCOMPARE(w->closeOption, 1);   // the option of the close that was going on
    QVERIFY(m_shell->unregistered.isEmpty());
    QVERIFY(w->closeWindow(2));
}

void PlotWindowShellTest::embeddedItemHidesFirst()
{
    Frame frame;
    QPointer<ScriptedPlotWindow> w = frame.hold(new ScriptedPlotWindow);
    w->setModifiedFlag(true);
    m_shell->oleItem = true;
    m_shell->oleCloseRequests.clear();
    m_shell->hidden.clear();
    QVERIFY(!w->closeWindow(0));
    QCOMPARE(m_shell->hidden, QVector<WindowBase *>{w.data()});
    QCOMPARE(m_shell->oleCloseRequests, QVector<int>{w->plotWindowId});
    QCOMPARE(prompts()->count(), 0);

    // The second request, while the item's close is under way, asks.
    m_shell->oleClosing = true;
    prompts()->answerWith(QMessageBox::Discard);
    QVERIFY(w->closeWindow(0));
    QCOMPARE(prompts()->numbers(), QVector<int>{153});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
}

void PlotWindowShellTest::arrowKeysScrollOnlyWithoutSelection()
{
    Open<> open = newPlotWindow();
    PlotWindow &w = *open;
    w.resize(200, 200);
    w.setPlotZoom(400);
    w.show();
    QScrollBar *bar = w.plotScrollArea()->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QWidget *area = w.plotScrollArea();

    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(area, &right);
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);

    // With an item selected the key is kept from the scroll area.
    PListObject entry;
    entry.flags = PListObject::Selected | PListObject::Visible;
    w.plot()->items.order.append(entry);
    QVERIFY(!w.plot()->items.order.last().isFree());
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(area, &again);
    QCOMPARE(bar->value(), scrolled);
}

void PlotWindowShellTest::printsToPdf()
{
    QTemporaryDir dir;
    Open<> open = newPlotWindow();
    PlotWindow &w = *open;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir.filePath(QStringLiteral("plot.pdf"));
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QVERIFY(w.printPlot(&printer));
    QVERIFY(!w.printPlot(nullptr));
    const QString info = runPdfInfo(path);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts \\(A4\\)"))),
             qPrintable(info));
}

void PlotWindowShellTest::pageSetupFollowsIntoPrinting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    Open<> open = newPlotWindow();
    PlotWindow &w = *open;
    m_shell->page = PageSettings();
    m_shell->plotUpdates = 0;

    QVector<QString> dialogs;
    bool accept = false;
    PlotWindow::setPrintDialogRunner([&](QPrinter &printer, QWidget *parent, bool pageSetup) {
        dialogs << (pageSetup ? QStringLiteral("setup") : QStringLiteral("print"));
        if (parent != &w)
            return false;
        if (pageSetup) {
            // The dialog opens on the stored page: Letter, portrait.
            if (printer.pageLayout().pageSize().id() != QPageSize::Letter
                || printer.pageLayout().orientation() != QPageLayout::Portrait)
                return false;
            printer.setPageOrientation(QPageLayout::Landscape);
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
        }
        return accept;
    });

    // Cancelled dialogs change nothing and print nothing.
    w.doPageSetup();
    w.doPrint();
    QCOMPARE(m_shell->page.orientation(), 0);
    QCOMPARE(m_shell->plotUpdates, 0);
    QVERIFY(!QFile::exists(path));

    accept = true;
    w.doPageSetup();
    QCOMPARE(m_shell->page.orientation(), 1);
    QCOMPARE(m_shell->plotUpdates, 1);
    w.doPrint();
    QCOMPARE(dialogs, (QVector<QString>{"setup", "print", "setup", "print"}));
    const QString info = runPdfInfo(path);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts"))), qPrintable(info));
}

void PlotWindowShellTest::refreshFollowsTheSettings()
{
    Open<> open = newPlotWindow(3);
    PlotWindow &w = *open;
    Plot *plot = w.plot();
    QSignalSpy rebuilds(plot, &Plot::rebuildThePlot);

    // No data: nothing, even when asked now.
    w.auto_refresh(-1, true, false);
    QCOMPARE(rebuilds.count(), 0);

    plot->dataSelection.appendEntry(7);
    plot->settings.generalOptions.optionWord = GeneralPlotOptions::BinsBySize;
    struct Row
    {
        bool autoOn, changed, now;
        int windowId;
        bool rebuilds;
    };
    const Row rows[] = {
        {false, true, false, -1, false}, // automatic refresh off
        {true, false, false, -1, false}, // nothing changed since
        {true, true, false, 9, false},   // another data window
        {true, true, false, 7, true},    // its own data window
        {false, false, true, -1, true},  // asked now
    };
    for (const Row &r : rows) {
        m_shell->autoRefresh = r.autoOn;
        m_shell->dataChanged = r.changed;
        rebuilds.clear();
        w.auto_refresh(r.windowId, r.now, false);
        QCOMPARE(rebuilds.count(), r.rebuilds ? 1 : 0);
    }
    // A histogram binned by size keeps its typed size, and the rebuild
    // recalculates its fits.
    QVERIFY(plot->settings.generalOptions.optionWord & GeneralPlotOptions::BinSizeEntered);
    QCOMPARE(rebuilds.last().at(0).toInt(), 0);
    QVERIFY(rebuilds.last().at(1).value<PlotRebuildFlags>().testFlag(PlotRebuildFlag::RecalcFits));

    plot->settings.plotType = 6;   // a pie rebuilds in mode 3
    w.doUpdatePlotNow();
    QCOMPARE(rebuilds.last().at(0).toInt(), 3);
}

void PlotWindowShellTest::extractButtonShowsTheSources()
{
    // A data window and a plot window of the register, each in a hidden frame.
    QWidget dataFrame, plotFrame;
    auto *data = new WindowBase(&dataFrame, WindowKind::Data);
    Open<> shown = newPlotWindow();
    shown->setParent(&plotFrame);
    m_shell->add(WindowKind::Data, 5, data);
    m_shell->add(WindowKind::Plot, shown->plotWindowId, shown.get());

    Open<> w = newPlotWindow();
    w->plot()->dataSelection.appendEntry(5);
    w->plot()->dataSelection.appendEntry(6);   // gone: skipped
    emit w->extractBar()->extractDataClicked();
    QVERIFY(!dataFrame.isHidden());
    QVERIFY(plotFrame.isHidden());

    // The layout's button shows the plot windows that its items name.
    LayoutWindow layout;
    for (const int id : {int(shown->plotWindowId), -1})
        layout.plot()->items.addObjectItem(
            PlotObject(new LayoutObject(QRectF(), id, LayoutGeometry(), ObjectAttributes())), PlotItemList::kRoot, -1,
            -1, false);
    emit layout.extractBar()->extractDataClicked();
    QVERIFY(!plotFrame.isHidden());
    m_shell->remove(WindowKind::Data, 5);
    m_shell->remove(WindowKind::Plot, shown->plotWindowId);
    shown->setParent(nullptr);
}

void PlotWindowShellTest::resizeMarksOnlyAShownWindow()
{
    PlotWindow::resetPlacement();
    QWidget area;
    area.resize(1200, 900);
    auto *frame = new Frame;
    frame->setParent(&area);
    auto *w = frame->hold(new PlotWindow(PlotSettings(1), GeneralFitTable(), 1));
    w->setFileName(QStringLiteral("/tmp/Some plot.ypc"));
    w->setWindowName(QStringLiteral("Other"));
    frame->resize(500, 400);
    QCoreApplication::processEvents();
    QVERIFY(!w->modified);

    area.show();
    // The first show takes the name from the file again.
    QCOMPARE(w->name, QStringLiteral("Some plot"));
    QVERIFY(!w->modified);
    frame->resize(520, 420);
    QCoreApplication::processEvents();
    QVERIFY(w->modified);
    w->setModifiedFlag(false);
    QVERIFY(w->closeWindow(WinSaveOption::CloseWithoutSaving));
    PlotWindow::resetPlacement();
}

void PlotWindowShellTest::layoutBackgroundInsetByItsLine()
{
    LayoutWindow layout;
    QCOMPARE(layout.layoutBackground.lineStyle, 8);   // no line by default
    QCOMPARE(layout.layoutBackground.foreColor, 1);
    // A black 5-point solid line, no fill.
    layout.layoutBackground.lineWidth = 9;
    layout.layoutBackground.lineStyle = 0;
    layout.layoutBackground.foreColor = 7;
    const QRectF page = layout.plot()->settings.dimensions.pageRect;
    const QRectF target(QPointF(0, 0), page.size());
    QImage image(target.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        layout.drawLayoutBackground(painter, page, target, 72, 0);
    }
    const int y = image.height() / 2;
    const int right = image.width() - 1;
    const auto isDark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // 1 point in at the left, 2 at the right, the line's width inside that.
    QVERIFY(!isDark(0, y));
    QVERIFY(isDark(2, y) && isDark(5, y));
    QVERIFY(!isDark(8, y));
    QVERIFY(!isDark(right, y) && !isDark(right - 1, y));
    QVERIFY(isDark(right - 4, y) && isDark(right - 6, y));
    QVERIFY(!isDark(right - 10, y));
    QVERIFY(!isDark(image.width() / 2, y));   // no fill
}

ZP_CORE_TEST_MAIN(PlotWindowShellTest)
#include "tst_PlotWindowShell.moc"
