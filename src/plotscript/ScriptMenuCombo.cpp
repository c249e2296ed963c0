/*
 * Opens the menu that buildMenu returns in place of the list, through the shared runner if one is
 * set.
 */
#include "plotscript/ScriptMenuCombo.h"

#include <QMenu>

#include <memory>

namespace {

ScriptMenuCombo::MenuRunner &menuRunner()
{
    static ScriptMenuCombo::MenuRunner runner;
    return runner;
}

} // namespace

ScriptMenuCombo::ScriptMenuCombo(const QString &text, QWidget *parent) : QComboBox(parent)
{
    addItem(text);
}

void ScriptMenuCombo::showPopup()
{
    // The menu is deleted when this method ends, so a runner must not keep the pointer for later.
    const std::unique_ptr<QMenu> menu(buildMenu());
    if (menu) {
        const QPoint at = mapToGlobal(rect().bottomLeft()) + QPoint(-1, 1);
        if (const MenuRunner &runner = menuRunner())
            runner(menu.get(), at);
        else
            menu->exec(at);
    }
    hidePopup();
}

void ScriptMenuCombo::setMenuRunner(MenuRunner runner)
{
    menuRunner() = std::move(runner);
}
