// The editors a plot's items open through the program's dialogs: the label
// editor for one label and, titled "Edit Group Attributes", for a group;
// the table editor for the table tool; a line's own arrowhead; a layout
// item's size.
#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/LabelEditor.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "objects/LineObject.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QTextEdit>
#include <QUndoStack>

#include <memory>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

// The dialogs run, by class, with their titles; each answered by accept
// when the step says so.
struct DialogLog
{
    DialogLog()
    {
        SmallDialogRunner::setRunner([this](QDialog &dialog) {
            classes << QString::fromLatin1(dialog.metaObject()->className());
            titles << dialog.windowTitle();
            if (step && step(dialog))
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
    }
    ~DialogLog() { SmallDialogRunner::setRunner({}); }
    DialogLog(const DialogLog &) = delete;
    DialogLog &operator=(const DialogLog &) = delete;

    std::function<bool(QDialog &)> step;
    QStringList classes;
    QStringList titles;
};

} // namespace

class PlotItemEditorsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<MainWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void labelEditorEditsOneLabel()
    {
        PlotWindow *w = makePlot();
        QVERIFY(w);
        Plot &plot = *w->plot();
        const int item = addLabel(plot, QStringLiteral("Alpha"), kRoot);
        w->clearUndoStack();
        DialogLog log;
        log.step = [](QDialog &dialog) {
            auto *editor = qobject_cast<LabelEditor *>(&dialog);
            if (!editor)
                return false;
            editor->textEdit()->setPlainText(QStringLiteral("Beta"));
            return true;
        };
        plot.editLabel(item, true, false);
        QCOMPARE(log.classes, QStringList{QStringLiteral("LabelEditor")});
        QVERIFY(log.titles.first() != appText(468));
        QCOMPARE(plot.items.labelOf(item)->text.text(), QStringLiteral("Beta"));
        QCOMPARE(w->undoStack()->count(), 1);
        w->undoStack()->undo();
        QCOMPARE(plot.items.labelOf(item)->text.text(), QStringLiteral("Alpha"));
        w->setModifiedFlag(false);
    }

    void legendWithoutAnEntryEditsTheGroup()
    {
        PlotWindow *w = makePlot();
        QVERIFY(w);
        Plot &plot = *w->plot();
        const int legend = plot.items.addGroupItem(kRoot, -1, GroupObject::Legend, -1);
        addLabel(plot, QStringLiteral("one"), legend);
        addLabel(plot, QStringLiteral("two"), legend);
        plot.items.recalcGroupFrame(legend);
        DialogLog log;
        plot.editItemOnDoubleClick(legend, QPointF());
        QCOMPARE(log.classes, QStringList{QStringLiteral("LabelEditor")});
        QCOMPARE(log.titles, QStringList{appText(468)});
        w->setModifiedFlag(false);
    }

    void toolEditorsOpen()
    {
        PlotWindow *w = makePlot();
        QVERIFY(w);
        Plot &plot = *w->plot();
        DialogLog log;
        plot.placeNewTable(QPointF(100, 100), kRoot, -1);
        QCOMPARE(log.classes, QStringList{QStringLiteral("TableEditor")});
        QCOMPARE(countOfKind(plot, AbstractPObject::Table), 0);

        log.classes.clear();
        const int line = plot.items.addObjectItem(
            PlotObject(new LineObject(ArrowHeadSpec(ArrowHeadSpec::FilledBarb),
                                      QLineF(plot.mapPageToPlotPoint(QPointF(10, 10)),
                                             plot.mapPageToPlotPoint(QPointF(60, 10))),
                                      ObjectAttributes())),
            kRoot, -1, -1, false);
        plot.editItemOnDoubleClick(line, QPointF());
        QCOMPARE(log.classes, QStringList{QStringLiteral("EditArrowHead")});

        log.classes.clear();
        const int layout = plot.items.addObjectItem(
            PlotObject(new LayoutObject(plot.mapPageToPlotRect(QRectF(50, 50, 100, 80)), 7, LayoutGeometry(),
                                        ObjectAttributes())),
            kRoot, -1, -1, false);
        plot.editItemOnDoubleClick(layout, QPointF());
        QCOMPARE(log.classes, QStringList{QStringLiteral("LayoutObjSize")});
        w->setModifiedFlag(false);
    }

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    PlotWindow *makePlot()
    {
        return app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Line,
                                       NewWindowFlag::Shown);
    }
    static int addLabel(Plot &plot, const QString &text, int group)
    {
        PlotLabel l;
        l.reset();
        l.setText(text);
        l.position = plot.mapPageToPlotPoint(QPointF(100, 100));
        return plot.items.addNewLabelItem(l, group, -1, -1, false);
    }
    static int countOfKind(const Plot &plot, int kind)
    {
        int n = 0;
        for (int i = 2; i < plot.items.order.size(); ++i)
            if (plot.items.isOrderSlotUsed(i) && plot.items.itemKind(i) == kind)
                ++n;
        return n;
    }

    std::unique_ptr<MainWindowFixture> m_fixture;
};

ZP_TEST_MAIN(PlotItemEditorsTest)
#include "tst_PlotItemEditors.moc"
