#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPair>
#include <QVector>

// The shortcut tables of the menu commands. Command keys are not free key
// sequences: each is one of 176 fixed Ctrl, Ctrl+Shift, Ctrl+Alt and
// Ctrl+Alt+Shift combinations of a numbered key pool, and the assignments
// give a pool index to an action number.
class MenuCmdKeys : public QObject
{
    Q_OBJECT
public:
    // The index that stands for no key; never in the pool.
    static constexpr int NoKey = 177;
    // A second index the pool leaves out.
    static constexpr int UnusedKey = 122;

    // Fills the pool; the assignments start empty.
    explicit MenuCmdKeys(QObject *parent = nullptr);
    ~MenuCmdKeys() override;

    // The pool's sequence of an index; empty for an index not in the pool.
    QKeySequence sequenceForIndex(int index) const;
    // The index assigned to an action, NoKey when it has none.
    int indexForAction(int action) const;
    // The index of the pool entry equal to the sequence, NoKey when none is.
    int indexForSequence(const QKeySequence &sequence) const;
    // The assignments as (action, index) pairs in action order.
    QVector<QPair<int, int>> assignmentList() const;
    void setAssignment(int action, int index);
    void setAssignments(const QHash<int, int> &assignments);
    const QHash<int, int> &assignments() const { return m_assignments; }
    // The built-in keys of the menu commands.
    void resetToDefaults();

    // The pool's size (176).
    int poolSize() const { return m_keyPool.size(); }

private:
    QHash<int, QKeySequence> m_keyPool;
    QHash<int, int> m_assignments;
};
