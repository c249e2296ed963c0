/*
 * Turns the held group into a menu with a submenu of open data windows for each data set, and
 * reports a choice through groupChanged. The group itself is not changed here, so the check marks
 * follow a choice only after setGroup brings the new group.
 */
#include "plotscript/ScriptDataCombo.h"

#include "core/AppServices.h"
#include "core/AppShell.h"

#include <QMenu>

namespace {

// MiscStrings
constexpr int DataWindowsText = 851;   // "Data Windows"
constexpr int SetNameText = 666;       // "X"
constexpr int SetSuffixText = 861;     // " Set"

} // namespace

ScriptDataCombo::ScriptDataCombo(QWidget *parent) : ScriptMenuCombo(appText(DataWindowsText), parent)
{
}

QMenu *ScriptDataCombo::buildMenu()
{
    if (m_group.isEmpty()) {
        appBeep();
        return nullptr;
    }
    const AppShell *shell = appShell();
    const QVector<QPair<QString, int>> windows = shell ? shell->dataWindowList() : QVector<QPair<QString, int>>();
    auto *menu = new QMenu(this);
    for (int i = 0; i < m_group.count(); ++i) {
        QString title = appText(SetNameText);
        if (i > 0)
            title += QString::number(i + 1);
        QMenu *sets = menu->addMenu(title + appText(SetSuffixText));
        const int own = m_group.entries[i].dataWindowId;
        for (const QPair<QString, int> &w : windows) {
            QAction *a = sets->addAction(w.first);
            // The window id travels in the action and is read back in receiveGroupMenuTriggered.
            a->setData(w.second);
            a->setCheckable(true);
            a->setChecked(w.second == own);
        }
        // i is captured by value because the loop is over when the signal comes.
        connect(sets, &QMenu::triggered, this, [this, i](QAction *a) { receiveGroupMenuTriggered(i, a); });
    }
    return menu;
}

void ScriptDataCombo::receiveGroupMenuTriggered(int which, QAction *action)
{
    if (action && action->data().isValid())
        emit groupChanged(which, action->data().toInt());
}
