// Plot > Edit Arrowheads and Edit Color Palette of a plot window through
// the real dialogs, run by a runner in place of exec().
#include "app/ZPApplication.h"
#include "core/ColorPalette.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/EditArrowHead.h"
#include "dialogs/EditPlotColorPalette.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "plotwindow/pickers/ColorPaletteWidget.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <memory>

namespace {

// Runs each dialog of class Dialog with the steps; OK when they return true.
template <class Dialog>
void runWith(QStringList &seen, const std::function<bool(Dialog &)> &steps)
{
    // The runner is called later, when the command opens its dialog. By then the steps argument
    // may be gone, so it is copied, while seen stays a reference and the caller's list must
    // outlive the runner.
    SmallDialogRunner::setRunner([&seen, steps](QDialog &dialog) {
        seen.append(QString::fromLatin1(dialog.metaObject()->className()));
        // The cast gives null for a dialog of another class. That dialog is rejected, and its name
        // is already in seen, so the test can show what was opened instead.
        auto *d = qobject_cast<Dialog *>(&dialog);
        if (!d || !steps(*d)) {
            dialog.reject();
            return int(QDialog::Rejected);
        }
        dialog.accept();
        // Read back from the dialog and not assumed, so that an accept() which does not finish the
        // dialog is not reported as OK.
        return dialog.result();
    });
}

} // namespace

// Each test runs in a main window of its own, but the palette, the plot defaults and the style
// flag belong to the application and outlive it.
class StyleTableCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<MainWindowFixture>(); }
    void cleanup()
    {
        // The installed runner still refers to the finished test's local variables, so it must go
        // before another dialog can open.
        SmallDialogRunner::setRunner({});
        m_fixture.reset();
    }
    void arrowHeadsStoreAndBecomeDefaults();
    void paletteGoesToThePlotAndTheApplication();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    PlotWindow *makePlot()
    {
        return app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Line,
                                       NewWindowFlag::Shown);
    }
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void StyleTableCommandsTest::arrowHeadsStoreAndBecomeDefaults()
{
    PlotWindow *w = makePlot();
    QVERIFY(w);
    Plot &plot = *w->plot();
    // A style other than the first, so that a dialog opened on the plot's style differs from one
    // opened on entry 0.
    plot.arrowStyle = 4;
    const QVector<ArrowHeadSpec> before = plot.settings.arrowHeads;
    QCOMPARE(before.size(), ArrowHeadSpec::TableSize);
    QStringList seen;

    // Cancelled: nothing stored, the window stays unmodified.
    w->setModifiedFlag(false);
    runWith<EditArrowHead>(seen, [](EditArrowHead &d) {
        d.findChild<QSpinBox *>(QStringLiteral("heightSpinBox"))->setValue(30);
        return false;
    });
    w->doEditArrowHeads();
    QCOMPARE(seen, QStringList{QStringLiteral("EditArrowHead")});
    QCOMPARE(plot.settings.arrowHeads, before);
    QVERIFY(!w->modified);

    // Opened on the plot's style; the edit is stored, marks the window and
    // becomes the default of new plots.
    int openedAt = -1;
    runWith<EditArrowHead>(seen, [&openedAt](EditArrowHead &d) {
        openedAt = d.currentIndex();
        d.findChild<QSpinBox *>(QStringLiteral("heightSpinBox"))->setValue(30);
        return true;
    });
    w->doEditArrowHeads();
    QCOMPARE(openedAt, 4);
    // The 30 entered as height arrives as 60 in width: the stored number is twice the one in the
    // box. Entry 3 shows that the neighbouring style is left alone.
    QCOMPARE(plot.settings.arrowHeads.at(4).width, qint16(60));
    QCOMPARE(plot.settings.arrowHeads.at(3), before.at(3));
    QVERIFY(w->modified);
    QCOMPARE(app()->plotSettings.arrowHeads.at(4).width, qint16(60));
}

void StyleTableCommandsTest::paletteGoesToThePlotAndTheApplication()
{
    PlotWindow *w = makePlot();
    QVERIFY(w);
    Plot &plot = *w->plot();
    const QVector<QColor> before = plot.colorPalette;
    QCOMPARE(before.size(), ColorPaletteSize);
    QVector<QColor> mine = before;
    // Two changed colors make this palette differ from the defaults, so that taking the defaults
    // has a visible effect.
    mine[0] = QColor(10, 20, 30);
    mine[40] = QColor(200, 100, 50);
    QStringList seen;

    // Use Default Colors, then Cancel: nothing changes anywhere.
    plot.colorPalette = mine;
    w->setModifiedFlag(false);
    app()->setStyleModified(false);
    const QVector<QColor> original = app()->colorPalette;
    // The application gets the same palette as the plot, so defaults that slipped through on
    // Cancel would show in either place. The style flag, cleared just before, is expected to be
    // still clear afterwards, so this call must not set it.
    app()->setColorPalette(mine);
    const QVector<QColor> appBefore = app()->colorPalette;
    QCOMPARE(appBefore, mine);
    runWith<EditPlotColorPalette>(seen, [](EditPlotColorPalette &d) {
        d.findChild<QPushButton *>(QStringLiteral("UseDefaultsButton"))->click();
        return false;
    });
    w->doEditColorPalette();
    QCOMPARE(plot.colorPalette, mine);
    QVERIFY(!w->modified);
    QCOMPARE(app()->colorPalette, appBefore);
    QVERIFY(!app()->appFolders.styleModified);

    // Use Default Colors, then OK: the plot, the window, the application
    // and its style all take it.
    runWith<EditPlotColorPalette>(seen, [](EditPlotColorPalette &d) {
        d.findChild<QPushButton *>(QStringLiteral("UseDefaultsButton"))->click();
        return true;
    });
    w->doEditColorPalette();
    QVector<QColor> defaults;
    // Built afresh as the reference, independent of what the dialog produced.
    initColorPalette(defaults);
    QCOMPARE(plot.colorPalette, defaults);
    QVERIFY(w->modified);
    QCOMPARE(app()->colorPalette, defaults);
    QVERIFY(app()->appFolders.styleModified);
    // The palette and the flag survive the fixture, so they are put back for whatever runs next.
    app()->setColorPalette(original);
    app()->setStyleModified(false);
    // The list is shared by both runs: two entries mean that each command opened exactly one
    // dialog.
    QCOMPARE(seen, (QStringList{QStringLiteral("EditPlotColorPalette"), QStringLiteral("EditPlotColorPalette")}));
}

ZP_TEST_MAIN(StyleTableCommandsTest)
#include "tst_StyleTableCommands.moc"
