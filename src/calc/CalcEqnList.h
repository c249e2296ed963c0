#pragma once

#include "calc/CalculatorEqn.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QVector>

#include <functional>

class QAction;
class QMenu;
class QSignalMapper;

// The list of named macros and the formula-macro library text. The
// application holds the one instance and runs a macro when the list asks
// for it; the list offers its macros in the Macros menu and in a pop-up
// menu of its own.
class CalcEqnList : public QObject
{
    Q_OBJECT
public:
    // The application's Macros menu; the macro items follow its fixed ones.
    static constexpr int MacrosMenuNumber = 14;

    explicit CalcEqnList(QObject *parent = nullptr);
    ~CalcEqnList() override;

    int count() const { return m_macros.size(); }
    int macroCount() const { return m_macros.size(); }
    // The macro at the index clamped into the list; the list must not be
    // empty.
    const CalculatorEqn &macroAt(int index) const;
    const QVector<CalculatorEqn> &macros() const { return m_macros; }
    void setMacros(const QVector<CalculatorEqn> &macros);
    // The index of the last macro named exactly so; -1 after message 92.
    int findMacro(const QString &name) const;

    // The library text: the formula macros the formulas may use.
    const QString &libraryText() const { return m_libraryText; }
    void setLibraryText(const QString &text);

    // One action per macro (or the single disabled "Empty Menu").
    const QVector<QAction *> &menuActions() const { return m_actions; }
    QMenu *popupMenu() const { return m_popupMenu; }

    // Runs macro which as the Macros menu does; true = error. The
    // application installs the runner; without one the list emits runEqn
    // and answers false.
    using MacroRunner = std::function<bool(int)>;
    void setMacroRunner(MacroRunner runner) { m_runner = std::move(runner); }
    bool runMacro(int which);

    // Refills the Macros menu and the pop-up menu from the macros.
    void rebuildMenu();

    // Shows a pop-up menu at a global position; the default runs it
    // modally. Tests put in a runner that does not block; an empty one
    // restores the default.
    using MenuRunner = std::function<void(QMenu *menu, const QPoint &globalPos)>;
    static void setMenuRunner(MenuRunner runner);

public slots:
    // Pops up the macro menu at a global position.
    void doPopMacroMenu(QPoint position);

signals:
    void runEqn(int which);
    void macroLibraryChanged();
    // The macros were replaced: the menus that show them are out of date.
    void macrosChanged();

private:
    QVector<CalculatorEqn> m_macros;
    QVector<QAction *> m_actions;
    QSignalMapper *m_mapper = nullptr;
    QString m_libraryText;
    QMenu *m_popupMenu = nullptr;
    MacroRunner m_runner;
};
