#pragma once

#include "plotwindow/pickers/StylePopupMenu.h"
#include "plotwindow/pickers/StylePopupWidget.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QtTest>

#include <functional>

// Stands in for the menu of every style pop-up and every tool menu while it
// lives: shows the menu with popup(), notes what it offers, lets the test
// choose by mouse events, and returns (the menu is then closed and deleted
// by its owner). Without a choice the menu returns as if dismissed.
class StylePopupRecorder
{
public:
    struct Run
    {
        QPoint globalPos;
        // The pop-up widget's class; empty for a menu of plain entries.
        QString popupClass;
        QString title;
        int marked = -1;
        int cellCount = 0;
        // A plain menu's entries and their checks.
        QStringList entries;
        QVector<bool> checked;
        // Whatever the test read while the menu was open.
        QVariant seen;
    };

    // Called with the open menu and its pop-up (null for a plain menu).
    std::function<void(QMenu &menu, StylePopupWidget *popup)> choose;
    QVector<Run> runs;

    StylePopupRecorder()
    {
        StylePopupMenu::setRunner([this](QMenu &menu, const QPoint &pos) { record(menu, pos); });
    }
    ~StylePopupRecorder() { StylePopupMenu::setRunner({}); }
    StylePopupRecorder(const StylePopupRecorder &) = delete;
    StylePopupRecorder &operator=(const StylePopupRecorder &) = delete;

    // A release on the cell, after a move there: the pop-up sends the cell
    // and the menu triggers its entry.
    static void chooseCell(StylePopupWidget *popup, int cell)
    {
        const QPoint p = popup->cellRect(cell).center();
        send(popup, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        send(popup, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }

    // A click on the entry of the text.
    static void chooseEntry(QMenu &menu, const QString &text)
    {
        for (QAction *action : menu.actions())
            if (action->text() == text) {
                const QPoint p = menu.actionGeometry(action).center();
                send(&menu, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
                send(&menu, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
                send(&menu, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no entry ") + text));
    }

    static void send(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

private:
    void record(QMenu &menu, const QPoint &pos)
    {
        Run run;
        run.globalPos = pos;
        menu.popup(pos);
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        StylePopupWidget *popup = menu.findChild<StylePopupWidget *>();
        if (popup) {
            run.popupClass = QString::fromLatin1(popup->metaObject()->className());
            run.title = popup->title();
            run.marked = popup->currentValue();
            run.cellCount = popup->grid().cellCount;
        } else {
            for (QAction *action : menu.actions()) {
                run.entries.append(action->text());
                run.checked.append(action->isChecked());
            }
        }
        runs.append(run);
        if (choose)
            choose(menu, popup);
    }
};
