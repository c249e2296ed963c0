// The editors a plot's items open through the program's dialogs: the label
// editor for one label and, titled "Edit Group Attributes", for a group;
// the table editor for the table tool; a line's own arrowhead; a layout
// item's size.
#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/EditArrowHead.h"
#include "dialogs/LabelEditor.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "objects/LineObject.h"
#include "objects/TableObject.h"
#include "plot/Plot.h"
#include "plot/PlotTools.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "plotwindow/tableeditor/TableEditor.h"
#include "support/PlotMouseEvents.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QUndoStack>

#include <memory>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

// The dialogs run, by class, with their titles; each answered by accept
// when the step says so.
struct DialogLog
{
    // The runner stands in for running a dialog modally: it notes the class and title, lets the
    // step work on the dialog, and hands back the result code. It holds this object's address, so
    // the log has to stay in place for as long as the runner is installed.
    DialogLog()
    {
        SmallDialogRunner::setRunner([this](QDialog &dialog) {
            classes << QString::fromLatin1(dialog.metaObject()->className());
            titles << dialog.windowTitle();
            // With no step set, a dialog is noted and then rejected. That is enough for tests that
            // only ask which editor opens.
            if (step && step(dialog))
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
    }
    // Takes the runner out again, since its lambda would otherwise point to a log that no longer
    // exists.
    ~DialogLog() { SmallDialogRunner::setRunner({}); }
    // A copy's destructor would remove the runner while the first log still relies on it, and the
    // runner would go on writing to the first log only.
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
        // Adding the label may have left steps of its own; the count of 1 below is to be the edit
        // alone.
        w->clearUndoStack();
        DialogLog log;
        // A dialog of another class gives false and is rejected, so the label would stay "Alpha"
        // and the text check would fail as well as the class check.
        log.step = [](QDialog &dialog) {
            auto *editor = qobject_cast<LabelEditor *>(&dialog);
            if (!editor)
                return false;
            editor->textEdit()->setPlainText(QStringLiteral("Beta"));
            return true;
        };
        plot.editLabel(item, true, false);
        QCOMPARE(log.classes, QStringList{QStringLiteral("LabelEditor")});
        // Text 468 is the title the editor carries for a group, which the legend test checks for;
        // a single label must not get it.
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
        // The index returned is passed on as the group of the two labels, which makes them members
        // of the legend instead of items at the root.
        const int legend = plot.items.addGroupItem(kRoot, -1, GroupObject::Legend, -1);
        addLabel(plot, QStringLiteral("one"), legend);
        addLabel(plot, QStringLiteral("two"), legend);
        // Runs after both labels are in, because the frame is worked out from the members.
        plot.items.recalcGroupFrame(legend);
        DialogLog log;
        // The log has no step, so the editor is cancelled; its class and title are noted before
        // that and can still be compared.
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
        // The editor is rejected here, and a rejected editor must leave no table behind, hence the
        // count of 0.
        plot.placeNewTable(QPointF(100, 100), kRoot, -1);
        QCOMPARE(log.classes, QStringList{QStringLiteral("TableEditor")});
        QCOMPARE(countOfKind(plot, AbstractPObject::Table), 0);

        // The list is emptied between the parts, so each comparison sees only the dialog its own
        // double-click opened.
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

    // The table tool's editor takes every entry typed into it, each in its
    // own cell: Tab goes on to the next row from the last column and opens
    // a row after the last cell; Return types a line feed into the cell.
    void tableToolKeepsEveryTypedEntry()
    {
        PlotWindow *w = makePlot();
        QVERIFY(w);
        Plot &plot = *w->plot();
        struct Case
        {
            const char *name;
            QVector<QString> keys;   // "\t" a Tab, "\r" a Return, else typed text
            int rows;
            QStringList cells;       // row by row
        };
        // In the first case three Tabs lead through four cells, the second of them from the last
        // column to the next row, and the Return ends up in the text as "4.67\n". In the second
        // case the Tab after "d" opens a third row; "e" fills its first cell and the other stays
        // empty, which gives six cells.
        const QVector<Case> cases{
            {"two by two", {"n", "\t", "3", "\t", "mean", "\t", "4.67", "\r"}, 2, {"n", "3", "mean", "4.67\n"}},
            {"past the last cell", {"a", "\t", "b", "\t", "c", "\t", "d", "\t", "e"}, 3, {"a", "b", "c", "d", "e", ""}},
        };
        for (const Case &c : cases) {
            DialogLog log;
            log.step = [&](QDialog &dialog) {
                auto *editor = qobject_cast<TableEditor *>(&dialog);
                if (!editor)
                    return false;
                dialog.show();
                dialog.activateWindow();
                // Key events go to the focus widget, and there is one only in an active window. If
                // the window does not become active the dialog is rejected, and the check for a
                // table then names the case.
                if (!QTest::qWaitForWindowActive(&dialog))
                    return false;
                editor->grid()->setFocus();
                for (const QString &k : c.keys) {
                    // The focus is looked up anew for each entry, because typing into a cell opens
                    // an editor widget that takes the focus from the grid, and Tab moves on to
                    // another one.
                    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : editor->grid();
                    if (k == QLatin1String("\t"))
                        QTest::keyClick(target, Qt::Key_Tab);
                    else if (k == QLatin1String("\r"))
                        QTest::keyClick(target, Qt::Key_Return);
                    else
                        for (const QChar ch : k)   // each key to where the focus is then
                            QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : target,
                                             QString(ch));
                    // Qt's item views dispose of a closed cell editor through deleteLater().
                    // Sending those events now removes the old editor before the next key, which
                    // no event loop run would otherwise do here.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
                return true;
            };
            // The tool is chosen again for each case. The click runs the editor through the log's
            // runner before it returns, so the log can be read straight after it.
            emit plot.changeCurrentTool(PlotTool::Table);
            click(plot, QPointF(120, 120));
            QVERIFY2(log.classes == QStringList{QStringLiteral("TableEditor")}, c.name);
            const TableObject *table = nullptr;
            // The kind is checked before the cast, which has no check of its own. The loop runs to
            // the end, so the last table in item order is the one compared.
            for (int i = 2; i < plot.items.order.size(); ++i)
                if (plot.items.isOrderSlotUsed(i) && plot.items.itemKind(i) == AbstractPObject::Table)
                    table = static_cast<const TableObject *>(plot.items.objectOf(i));
            QVERIFY2(table, c.name);
            QCOMPARE(table->table.rows, c.rows);
            QCOMPARE(table->table.columns, 2);
            QStringList cells;
            for (int r = 0; r < table->table.rows; ++r)
                for (int col = 0; col < 2; ++col)
                    cells << table->table.cellText(r, col);
            QCOMPARE(cells, c.cells);
            w->doClear();
        }
        w->setModifiedFlag(false);
    }

    // Plot > Edit Arrow Heads sets the sizes of the arrow styles for lines
    // still to be drawn, and says so; a selected line keeps its head, and
    // the next line drawn with the style takes the new size.
    void editArrowHeadsSetsTheStylesOfNewLines()
    {
        PlotWindow *w = makePlot();
        QVERIFY(w);
        Plot &plot = *w->plot();
        // The same number picks the line's head, the plot's current arrow style and the entry of
        // settings.arrowHeads, so all three checks speak of one style.
        const int style = ArrowHeadSpec::FilledTriangle;
        const int line = plot.items.addObjectItem(
            PlotObject(new LineObject(ArrowHeadSpec(qint16(style)),
                                      QLineF(plot.mapPageToPlotPoint(QPointF(10, 10)),
                                             plot.mapPageToPlotPoint(QPointF(60, 10))),
                                      ObjectAttributes())),
            kRoot, -1, -1, false);
        // The line is selected on purpose: the command must change the style and leave even a
        // selected line with its old head.
        plot.selectItem(line, false);
        plot.arrowStyle = style;
        // Copied by value, so that it can still be compared after the dialog has run.
        const ArrowHeadSpec before = static_cast<const LineObject *>(plot.items.objectOf(line))->arrow;
        QString note;
        DialogLog log;
        log.step = [&](QDialog &dialog) {
            // Both widgets are found by object name. If either is absent the dialog is rejected,
            // and the empty note makes the check below fail.
            auto *label = dialog.findChild<QLabel *>(QStringLiteral("scopeNote"));
            auto *height = dialog.findChild<QSpinBox *>(QStringLiteral("heightSpinBox"));
            if (!label || !height)
                return false;
            note = label->text();
            height->setValue(20);
            return true;
        };
        app()->Plot_EditArrowHeads();
        QCOMPARE(log.classes, QStringList{QStringLiteral("EditArrowHead")});
        QVERIFY2(note.contains(QLatin1String("drawn from now on")) && note.contains(QLatin1String("double-click")),
                 qPrintable(note));
        // The step enters 20 as the height and the width is expected to follow to 40, twice that
        // value.
        QCOMPARE(plot.settings.arrowHeads.at(style).width, qint16(40));
        QCOMPARE(static_cast<const LineObject *>(plot.items.objectOf(line))->arrow, before);

        // A line's own head, from a double-click: the note names that line.
        log.classes.clear();
        note.clear();
        // The step from above is still installed, so it enters 20 again; this time the line's own
        // head has to take the width of 40.
        plot.editItemOnDoubleClick(line, QPointF());
        QCOMPARE(log.classes, QStringList{QStringLiteral("EditArrowHead")});
        QVERIFY2(note.contains(QLatin1String("this line")), qPrintable(note));
        QCOMPARE(static_cast<const LineObject *>(plot.items.objectOf(line))->arrow.width, qint16(40));
        w->setModifiedFlag(false);
    }

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    // Makes a shown Line plot from the program's current defaults, with no data selected by the
    // test; the items under test are added by hand.
    PlotWindow *makePlot()
    {
        return app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Line,
                                       NewWindowFlag::Shown);
    }
    // Returns the item index that labelOf() and editLabel() take. The group is either kRoot or the
    // index of a group item, and every label goes to the same page point.
    static int addLabel(Plot &plot, const QString &text, int group)
    {
        PlotLabel l;
        l.reset();
        l.setText(text);
        l.position = plot.mapPageToPlotPoint(QPointF(100, 100));
        return plot.items.addNewLabelItem(l, group, -1, -1, false);
    }
    // Counts the items of one kind in used slots only, so an item that was taken away is not
    // counted even though its slot is still in the list.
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
