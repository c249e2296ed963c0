#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPair>
#include <QVector>

// The shortcut tables: a pool of key sequences by key index and the
// assignment of key indices to action numbers.
class MenuCmdKeys : public QObject
{
    Q_OBJECT
public:
    // The key index that stands for no key.
    static constexpr int NoKey = 177;

    explicit MenuCmdKeys(QObject *parent = nullptr);
    ~MenuCmdKeys() override;

    // The key sequence of a key index; empty when absent.
    QKeySequence keySequence(int keyIndex) const;
    // The key index assigned to an action, NoKey when it has none.
    int shortcutKeyIndex(int action) const;
    // The key index of a sequence, NoKey when the pool does not hold it.
    int keyIndexOfSequence(const QKeySequence &sequence) const;
    // The assignments as (action, key index) pairs in action order.
    QVector<QPair<int, int>> assignments() const;
    void setAssignments(const QHash<int, int> &assignments);

private:
    QVector<QKeySequence> m_keyPool;
    QHash<int, int> m_assignments;
};
