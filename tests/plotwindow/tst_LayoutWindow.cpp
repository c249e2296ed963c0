#include "datawindow/SmallDialogRunner.h"
#include "objects/BoxObject.h"
#include "objects/LayoutObject.h"
#include "objects/LayoutPlotWindow.h"
#include "plot/PlotTypes.h"
#include "plotwindow/ArrangeLayout.h"
#include "plotwindow/LayoutBackground.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotToolScrollArea.h"
#include "plotwindow/pickers/TwoColorTool.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"
#include "support/Fixtures.h"

#include "core/ZPLabel.h"
#include "plot/PlotLabel.h"

#include <QCloseEvent>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QCheckBox>
#include <QUndoStack>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

class LayoutShell : public FakeAppShell
{
public:
    PageSettings &plotPageSetup() override { return page; }
    int plotWindowIdFromTop(int place) const override { return fromTop.value(place, -1); }
    PageSettings page;
    QVector<int> fromTop;
};

// A frame that asks the window inside it before closing, as a sub-window
// of the document area does.
class Frame : public QWidget
{
public:
    explicit Frame(LayoutWindow *w)
    {
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(w);
        window = w;
        QObject::connect(w, &WindowBase::resizeWindow, this, [this](QSize s) { resize(s); });
    }
    LayoutWindow *window;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (!window->close())
            event->ignore();
    }
};

// A plot that stands for a plot window: its page and plot type.
std::unique_ptr<Plot> shownPlot(double w, double h, int type)
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), type, nullptr);
    PlotDimensions &d = plot->settings.dimensions;
    d.pageRect = QRectF(0, 0, w, h);
    d.innerRect = QRectF(w / 8, h / 8, w * 3 / 4, h * 3 / 4);
    plot->settings.plotType = type;
    return plot;
}

QVector<int> layoutItemsOf(const Plot &plot)
{
    QVector<int> out;
    for (int c : plot.items.children(kRoot))
        if (plot.items.itemKind(c) == AbstractPObject::Layout)
            out.append(c);
    return out;
}

const LayoutObject *layoutAt(const Plot &plot, int item)
{
    return static_cast<const LayoutObject *>(plot.items.objects.at(plot.items.order.at(item).itemIndex).object());
}

QRectF pageOf(const Plot &plot, int item)
{
    QRectF frame, page;
    layoutAt(plot, item)->computeRects(frame, page);
    return page;
}

QVector<double> numbers(const QByteArray &text)
{
    QVector<double> out;
    for (const QByteArray &part : text.simplified().split(' '))
        if (!part.isEmpty())
            out.append(part.toDouble());
    return out;
}

} // namespace

class LayoutWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aNewLayoutIsAnUntitledPrinterPage();
    void landscapeSwapsThePageAndRefitsTheWindow();
    void theCloseBoxHidesAndKeepsTheLayout();
    void newLayoutAsksBeforeDiscarding();
    void arrangementPlacesTheGridAsComputedApart();
    void acceptedBackgroundIsOneUndoStepEvenUnchanged();
    void placementOfTheFrame_data();
    void placementOfTheFrame();
    void itemsNameWindowsById();
    void arrangedPlotsPrintInTheirCells();

private:
    std::unique_ptr<LayoutShell> m_shell;
};

void LayoutWindowTest::init()
{
    m_shell = std::make_unique<LayoutShell>();
    RecordingPromptService::installed()->clear();
}

void LayoutWindowTest::cleanup()
{
    SmallDialogRunner::setRunner(nullptr);
    LayoutPlotWindow::setLookup(nullptr);
    m_shell.reset();
}

void LayoutWindowTest::aNewLayoutIsAnUntitledPrinterPage()
{
    m_shell->page = PageSettings(QPageSize::A4, QPageLayout::Portrait, QMargins(30, 40, 50, 60));
    LayoutWindow w;
    QCOMPARE(w.name, QStringLiteral("Untitled Layout"));
    QVERIFY(!w.modified);
    QCOMPARE(w.arrangement(), PlotArrangment(2, 1, 25, 25, true));
    QVERIFY(w.maintainAspectRatio());
    const QRect printer = m_shell->page.pageRect();
    const QRectF page(0, 0, printer.width(), printer.height());
    const PlotDimensions &d = w.plot()->settings.dimensions;
    QCOMPARE(d.canvasRect, page);
    QCOMPARE(d.pageRect, page);
    QCOMPARE(d.innerRect, page);
    QVERIFY(w.toolsShown());
}

void LayoutWindowTest::landscapeSwapsThePageAndRefitsTheWindow()
{
    LayoutWindow w;
    const QRectF portrait = w.plot()->settings.dimensions.pageRect;
    QVERIFY(portrait.height() > portrait.width());
    QSize fitted;
    connect(&w, &WindowBase::resizeWindow, this, [&fitted](QSize s) { fitted = s; });
    m_shell->page.setOrientation(QPageLayout::Landscape);
    w.paperSizeChanged();
    const QRectF landscape(0, 0, portrait.height(), portrait.width());
    const PlotDimensions &d = w.plot()->settings.dimensions;
    QCOMPARE(d.canvasRect, landscape);
    QCOMPARE(d.pageRect, landscape);
    QCOMPARE(d.innerRect, landscape);
    QVERIFY(!fitted.isEmpty());
    QCOMPARE(fitted, w.preferredWindowSize(false));
}

void LayoutWindowTest::theCloseBoxHidesAndKeepsTheLayout()
{
    auto *w = new LayoutWindow;
    Frame frame(w);
    frame.show();
    w->addPlotToLayout(-1);
    w->addPlotToLayout(-1);
    const int steps = w->undoStack()->count();
    QCOMPARE(steps, 2);
    QVERIFY(!frame.close());
    QVERIFY(frame.isHidden());
    QVERIFY(w->doClose());
    frame.show();
    QCOMPARE(layoutItemsOf(*w->plot()).size(), 2);
    QCOMPARE(w->undoStack()->count(), steps);
    QVERIFY(!w->closeWindow(WinSaveOption::CloseWithoutSaving));
    QVERIFY(frame.isHidden());
    QCOMPARE(layoutItemsOf(*w->plot()).size(), 2);
}

// Cancel keeps everything; Discard lets the reset empty the page, bring
// back the default background and the tools, and clear the history.
void LayoutWindowTest::newLayoutAsksBeforeDiscarding()
{
    RecordingPromptService *prompts = RecordingPromptService::installed();
    LayoutWindow w;
    w.setWindowName(QStringLiteral("Figures"));
    w.addPlotToLayout(-1);
    ObjectAttributes grey;
    grey.fillPattern = 3;
    grey.foreColor = 9;
    w.pushSetLayoutBackground(w.layoutBackground, grey);
    w.setPlotToolVisible(false);
    w.setModifiedFlag(true);

    prompts->answerWith(QMessageBox::Cancel);
    QVERIFY(!w.confirmDiscardChanges());
    QCOMPARE(prompts->numbers(), QVector<int>{153});
    QVERIFY(prompts->prompts().last().text.contains(QStringLiteral("Figures")));
    QCOMPARE(layoutItemsOf(*w.plot()).size(), 1);
    QCOMPARE(w.layoutBackground, grey);
    QCOMPARE(w.undoStack()->count(), 2);

    prompts->answerWith(QMessageBox::Discard);
    QVERIFY(w.confirmDiscardChanges());
    w.resetLayout();
    QVERIFY(layoutItemsOf(*w.plot()).isEmpty());
    QCOMPARE(w.layoutBackground, (ObjectAttributes{0, 1, 1, 0, 0, 8}));
    QVERIFY(w.toolsShown());
    QCOMPARE(w.undoStack()->count(), 0);
    QVERIFY(!w.modified);
    QCOMPARE(w.name, QStringLiteral("Untitled Layout"));

    // Not modified: nothing is asked.
    QVERIFY(w.confirmDiscardChanges());
    QCOMPARE(prompts->numbers().size(), 2);
}

// Each case of the script, on five items showing plots whose pages have
// the script's ratios (the third a Polar plot), through the real dialog
// with its fields typed. The fifth item, beyond the grid, stays; one Undo
// puts every arranged item back.
void LayoutWindowTest::arrangementPlacesTheGridAsComputedApart()
{
    const QList<QByteArray> lines = fixtureBytes(QStringLiteral("plotwindow"), QStringLiteral("layout_arrangement.txt"))
                                        .trimmed()
                                        .split('\n');
    QVERIFY(lines.size() >= 4);
    std::map<int, std::unique_ptr<Plot>> windows;
    const double pages[5][2] = {{300, 200}, {200, 300}, {300, 240}, {400, 100}, {250, 250}};
    for (int i = 0; i < 5; ++i)
        windows[100 + i] = shownPlot(pages[i][0], pages[i][1], i == 2 ? PlotType::Polar : PlotType::Line);
    LayoutPlotWindow::setLookup([&windows](int id) -> LayoutPlotWindow * {
        const auto it = windows.find(id);
        return it == windows.end() ? nullptr : it->second.get();
    });

    for (const QByteArray &line : lines) {
        const QList<QByteArray> halves = line.split('>');
        const QVector<double> in = numbers(halves.at(0).left(halves.at(0).size() - 1));
        const QVector<double> expected = numbers(halves.at(1));
        QVERIFY(in.size() >= 7);
        m_shell->page = PageSettings();
        m_shell->page.setSizePoints(QSize(int(in[0]), int(in[1])));
        m_shell->page.setMargins(QMargins(20, 20, 20, 20));
        LayoutWindow w;
        // The page is the shown size exactly.
        PlotDimensions d = w.plot()->settings.dimensions;
        d.canvasRect = d.pageRect = d.innerRect = QRectF(0, 0, in[0], in[1]);
        w.plot()->settings.dimensions = d;
        for (int i = 0; i < 5; ++i)
            w.plot()->addLayoutObject(100 + i);
        const QVector<int> items = layoutItemsOf(*w.plot());
        QCOMPARE(items.size(), 5);
        const int arranged = expected.size() / 4;
        QVector<QRectF> before;
        for (int item : items)
            before.append(pageOf(*w.plot(), item));
        const int steps = w.undoStack()->count();

        SmallDialogRunner::setRunner([&](QDialog &dialog) {
            auto *arrange = qobject_cast<ArrangeLayout *>(&dialog);
            if (!arrange)
                return int(QDialog::Rejected);
            dialog.show();
            const auto type = [&dialog](const char *name, double value) {
                auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(name));
                edit->clear();
                QTest::keyClicks(edit, QString::number(value / 100, 'f', 2));
            };
            dialog.findChild<QLineEdit *>(QStringLiteral("numRowsEdit"))->setText(QString::number(int(in[2])));
            dialog.findChild<QLineEdit *>(QStringLiteral("numColumnsEdit"))->setText(QString::number(int(in[3])));
            type("hMarginEdit", in[4]);
            type("vMarginEdit", in[5]);
            dialog.findChild<QCheckBox *>(QStringLiteral("aspectRatioCheckBox"))->setChecked(in[6] != 0);
            arrange->accept();
            return arrange->result();
        });
        w.arrangePlots();
        QCOMPARE(w.arrangement(),
                 PlotArrangment(qint16(in[2]), qint16(in[3]), qint16(in[4]), qint16(in[5]), in[6] != 0));
        QCOMPARE(w.undoStack()->count(), steps + 1);
        for (int i = 0; i < items.size(); ++i) {
            const QRectF got = pageOf(*w.plot(), items[i]);
            const QRectF want = i < arranged ? QRectF(expected[4 * i], expected[4 * i + 1], expected[4 * i + 2],
                                                      expected[4 * i + 3])
                                             : before[i];
            const bool near = std::abs(got.left() - want.left()) < 1e-6 && std::abs(got.top() - want.top()) < 1e-6
                && std::abs(got.width() - want.width()) < 1e-6 && std::abs(got.height() - want.height()) < 1e-6;
            QVERIFY2(near, qPrintable(QStringLiteral("%1, item %2").arg(QString::fromLatin1(line)).arg(i + 1)));
        }
        w.undoStack()->undo();
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(pageOf(*w.plot(), items[i]), before[i]);

        // Cancelled: nothing changes, nothing is recorded.
        SmallDialogRunner::setRunner([](QDialog &) { return int(QDialog::Rejected); });
        const PlotArrangment kept = w.arrangement();
        const int count = w.undoStack()->count();
        w.arrangePlots();
        QCOMPARE(w.arrangement(), kept);
        QCOMPARE(w.undoStack()->count(), count);
    }

    // Without layout items nothing is recorded.
    LayoutWindow empty;
    SmallDialogRunner::setRunner([](QDialog &dialog) {
        dialog.accept();
        return dialog.result();
    });
    empty.arrangePlots();
    QCOMPARE(empty.undoStack()->count(), 0);
}

void LayoutWindowTest::acceptedBackgroundIsOneUndoStepEvenUnchanged()
{
    LayoutWindow w;
    w.plot()->colorPalette[9] = QColor(1, 2, 3);
    QVector<QColor> shown;
    SmallDialogRunner::setRunner([&shown](QDialog &dialog) {
        auto *background = qobject_cast<LayoutBackground *>(&dialog);
        if (!background)
            return int(QDialog::Rejected);
        const auto *tool = dialog.findChild<TwoColorTool *>(QStringLiteral("colorTool"));
        shown = tool->colors();
        background->accept();
        return background->result();
    });
    const ObjectAttributes before = w.layoutBackground;
    w.editLayoutBackground();
    QCOMPARE(w.undoStack()->count(), 1);
    QCOMPARE(w.layoutBackground, before);
    QCOMPARE(shown, w.plot()->colorPalette);

    SmallDialogRunner::setRunner([](QDialog &dialog) {
        auto *background = qobject_cast<LayoutBackground *>(&dialog);
        background->receiveAttribForeColor(12);
        background->receiveAttribLineStyle(2);
        background->accept();
        return background->result();
    });
    w.editLayoutBackground();
    QCOMPARE(w.undoStack()->count(), 2);
    QCOMPARE(w.layoutBackground.foreColor, qint16(12));
    QCOMPARE(w.layoutBackground.lineStyle, qint16(2));
    w.undoStack()->undo();
    QCOMPARE(w.layoutBackground, before);

    SmallDialogRunner::setRunner([](QDialog &dialog) {
        static_cast<LayoutBackground &>(dialog).receiveAttribForeColor(30);
        return int(QDialog::Rejected);
    });
    w.editLayoutBackground();
    QCOMPARE(w.layoutBackground, before);
    QCOMPARE(w.undoStack()->index(), 1);
}

void LayoutWindowTest::placementOfTheFrame_data()
{
    QTest::addColumn<QPoint>("remembered");
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<QPoint>("expected");
    // Area (100, 50) 1200 x 800, so right edge 1299 and bottom 849; frame
    // 500 x 400.
    QTest::newRow("none") << QPoint(-1, -1) << false << QPoint(120, 60);
    QTest::newRow("on screen") << QPoint(300, 200) << true << QPoint(300, 200);
    QTest::newRow("hangs over the right") << QPoint(900, 200) << false << QPoint(779, 200);
    QTest::newRow("below the bottom") << QPoint(300, 600) << false << QPoint(300, 60);
    QTest::newRow("above the top") << QPoint(300, 20) << false << QPoint(300, 60);
    QTest::newRow("left of the area") << QPoint(40, 200) << false << QPoint(779, 200);
}

void LayoutWindowTest::placementOfTheFrame()
{
    QFETCH(QPoint, remembered);
    QFETCH(bool, onScreen);
    QFETCH(QPoint, expected);
    const QRect area(100, 50, 1200, 800);
    QCOMPARE(LayoutWindow::framePosition(remembered, QSize(500, 400), area, area, onScreen), expected);
    // A frame wider than the area is pulled left, but never past its edge.
    QCOMPARE(LayoutWindow::framePosition(QPoint(900, 200), QSize(1500, 400), area, area, false), QPoint(100, 200));
}

// The Select Plot place becomes the window's id: the item keeps showing
// that window when others open and close.
void LayoutWindowTest::itemsNameWindowsById()
{
    const auto older = shownPlot(300, 200, PlotType::Line);
    const auto newer = shownPlot(200, 300, PlotType::Scatter);
    LayoutPlotWindow::setLookup([&](int id) -> LayoutPlotWindow * {
        return id == 41 ? older.get() : id == 42 ? newer.get() : nullptr;
    });
    LayoutWindow w;
    m_shell->fromTop = {42, 41};
    w.addPlotToLayout(1);
    w.addPlotToLayout(0);
    // A place that names no window adds nothing.
    w.addPlotToLayout(5);
    const QVector<int> items = layoutItemsOf(*w.plot());
    QCOMPARE(items.size(), 2);
    QCOMPARE(w.plot()->layoutPlotWindowIds(), (QVector<int>{41, 42}));
    m_shell->fromTop = {43, 42, 41};
    QCOMPARE(w.plot()->layoutPlotWindowIds(), (QVector<int>{41, 42}));
    QVERIFY(w.plot()->showsPlotWindow(41, false));
    QVERIFY(!w.plot()->showsPlotWindow(43, false));
    QCOMPARE(pageOf(*w.plot(), items[0]).size(), QSizeF(300, 200));

    // The documents' places and back.
    w.plot()->mapLayoutPlotWindows([](int id) { return id == 41 ? 2 : id == 42 ? 1 : -1; });
    QCOMPARE(w.plot()->layoutPlotWindowIds(), (QVector<int>{2, 1}));
    w.plot()->mapLayoutPlotWindows([this](int place) { return m_shell->fromTop.value(place, -1); });
    QCOMPARE(w.plot()->layoutPlotWindowIds(), (QVector<int>{41, 42}));
}

// Two plots with a word each, put on the layout and arranged in the
// default two rows of one, printed to PDF: poppler finds each word inside
// its plot's cell.
void LayoutWindowTest::arrangedPlotsPrintInTheirCells()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const auto alpha = shownPlot(300, 200, PlotType::Line);
    const auto beta = shownPlot(300, 200, PlotType::Line);
    for (const auto &[plot, word] : {std::pair<Plot *, const char *>{alpha.get(), "Alpha"}, {beta.get(), "Beta"}}) {
        PlotLabel label;
        label.reset();
        label.text = ZPLabel(QLatin1String(word), ZPStyleRun(QFont(QStringLiteral("DejaVu Sans"), 12), 7, 0));
        label.position = plot->mapPageToPlotPoint(QPointF(150, 100));
        QVERIFY(plot->items.addNewLabelItem(label, kRoot, -1, -1, false) > 0);
    }
    LayoutPlotWindow::setLookup([&](int id) -> LayoutPlotWindow * {
        return id == 7 ? alpha.get() : id == 8 ? beta.get() : nullptr;
    });
    m_shell->fromTop = {8, 7};
    LayoutWindow w;
    w.addPlotToLayout(1);
    w.addPlotToLayout(0);
    SmallDialogRunner::setRunner([](QDialog &dialog) {
        dialog.accept();
        return dialog.result();
    });
    w.arrangePlots();
    Plot &page = *w.plot();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("layout.pdf"));
    {
        // Ten points larger than the page: the print then starts at the
        // page's corner.
        QPdfWriter writer(pdf);
        writer.setResolution(72);
        const QSizeF size = page.settings.dimensions.pageRect.size() + QSizeF(10, 10);
        writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QVERIFY(page.printPlot(&writer));
    }
    QProcess words;
    words.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVERIFY(words.waitForFinished(60000));
    const QString html = QString::fromUtf8(words.readAllStandardOutput());
    const auto centreOf = [&html](const QString &text) {
        const QRegularExpression word(
            QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">%1</word>)re")
                .arg(text));
        const QRegularExpressionMatch m = word.match(html);
        return m.hasMatch() ? QPointF((m.captured(1).toDouble() + m.captured(3).toDouble()) / 2,
                                      (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2)
                            : QPointF(-1, -1);
    };
    const QRectF whole = page.settings.dimensions.pageRect;
    const QRectF top(0, 0, whole.width(), whole.height() / 2);
    const QRectF bottom(0, whole.height() / 2, whole.width(), whole.height() / 2);
    QVERIFY2(top.contains(centreOf(QStringLiteral("Alpha"))), qPrintable(html));
    QVERIFY2(bottom.contains(centreOf(QStringLiteral("Beta"))), qPrintable(html));
}

ZP_CORE_TEST_MAIN(LayoutWindowTest)
#include "tst_LayoutWindow.moc"
