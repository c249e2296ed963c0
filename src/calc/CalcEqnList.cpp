/*
 * Keeps the list of calculator macros and mirrors it in two menus, the application's macros menu
 * and a popup of its own, which share the same actions. setMacros() replaces the list, rebuilds
 * the actions and then signals the change, so listeners find both up to date. A chosen action goes
 * through the signal mapper, which emits runEqn with the macro's index.
 */
#include "calc/CalcEqnList.h"

#include "core/AppServices.h"
#include "core/MenuListPlaceholder.h"
#include "core/TextSyntaxChars.h"

#include <QAction>
#include <QMenu>
#include <QSignalMapper>

CalcEqnList::CalcEqnList(QObject *parent)
    : QObject(parent)
    , m_mapper(new QSignalMapper(this))
    , m_popupMenu(new QMenu)
{
    rebuildMenu();
}

CalcEqnList::~CalcEqnList()
{
    // The menu was created without a parent, so nothing else deletes it.
    delete m_popupMenu;
}

const CalculatorEqn &CalcEqnList::macroAt(int index) const
{
    static const CalculatorEqn none;
    if (m_macros.isEmpty())
        return none;
    // Out-of-range indices are clamped: with three macros, -1 gives the first and 7 the last. The
    // reference holds only until the list changes.
    return m_macros.at(qBound(0, index, m_macros.size() - 1));
}

void CalcEqnList::setMacros(const QVector<CalculatorEqn> &macros)
{
    m_macros = macros;
    rebuildMenu();
    emit macrosChanged();
}

int CalcEqnList::findMacro(const QString &name) const
{
    int found = -1;
    for (int i = 0; i < m_macros.size(); ++i) {
        const QString &candidate = m_macros.at(i).name;
        // The sizes are compared as well because a locale's collation can rate texts of different
        // length as equal. The loop runs on after a match, so the last of several equal names
        // wins.
        if (candidate.size() == name.size() && QString::localeAwareCompare(candidate, name) == 0)
            found = i;
    }
    if (found < 0)
        showErrorMessage(92);
    return found;
}

void CalcEqnList::setLibraryText(const QString &text)
{
    m_libraryText = text;
    emit macroLibraryChanged();
}

bool CalcEqnList::runMacro(int which)
{
    if (m_runner)
        return m_runner(which);
    // A signal brings back no result, so this path returns false even when a receiver runs the
    // macro.
    emit runEqn(which);
    return false;
}

namespace {

CalcEqnList::MenuRunner &menuRunner()
{
    // One runner serves all the lists; setting an empty one brings back the plain exec().
    static CalcEqnList::MenuRunner runner;
    return runner;
}

} // namespace

void CalcEqnList::setMenuRunner(MenuRunner runner)
{
    menuRunner() = std::move(runner);
}

void CalcEqnList::doPopMacroMenu(QPoint position)
{
    if (menuRunner())
        menuRunner()(m_popupMenu, position);
    else
        m_popupMenu->exec(position);
}

void CalcEqnList::rebuildMenu()
{
    for (QAction *action : qAsConst(m_actions)) {
        m_mapper->removeMappings(action);
        // Deleting an action also takes it out of both menus.
        delete action;
    }
    m_actions.clear();
    // A new mapper drops the old connection to runEqn; otherwise each rebuild would add another
    // and a macro would run several times.
    delete m_mapper;
    m_mapper = new QSignalMapper(this);

    const QString separator(textSyntaxChars()->minusSign);
    for (int i = 0; i < m_macros.size(); ++i) {
        auto *action = new QAction(m_macros.at(i).name, this);
        m_actions.append(action);
        if (m_macros.at(i).name == separator) {
            action->setSeparator(true);
        } else {
            // The index counts separators too: in A, separator, B the action of B maps to 2, its
            // place in m_macros.
            m_mapper->setMapping(action, i);
            connect(action, &QAction::triggered, m_mapper, qOverload<>(&QSignalMapper::map));
        }
    }
    connect(m_mapper, &QSignalMapper::mappedInt, this, &CalcEqnList::runEqn);
    if (m_macros.isEmpty()) {
        auto *action = new QAction(appText(9), this);
        markMenuPlaceholder(action);
        m_actions.append(action);
    }
    QMenu *macrosMenu = appMenu(MacrosMenuNumber);
    for (QAction *action : qAsConst(m_actions)) {
        if (macrosMenu)
            macrosMenu->addAction(action);
        m_popupMenu->addAction(action);
    }
}
