#include "commands/MenuCmdKeys.h"

#include <algorithm>

MenuCmdKeys::MenuCmdKeys(QObject *parent)
    : QObject(parent)
{
}

MenuCmdKeys::~MenuCmdKeys() = default;

QKeySequence MenuCmdKeys::keySequence(int keyIndex) const
{
    return m_keyPool.value(keyIndex);
}

int MenuCmdKeys::shortcutKeyIndex(int action) const
{
    return m_assignments.value(action, NoKey);
}

int MenuCmdKeys::keyIndexOfSequence(const QKeySequence &sequence) const
{
    if (sequence.isEmpty())
        return NoKey;
    const int i = m_keyPool.indexOf(sequence);
    return i < 0 ? NoKey : i;
}

QVector<QPair<int, int>> MenuCmdKeys::assignments() const
{
    QVector<QPair<int, int>> out;
    out.reserve(m_assignments.size());
    for (auto it = m_assignments.cbegin(); it != m_assignments.cend(); ++it)
        out.append(qMakePair(it.key(), it.value()));
    std::sort(out.begin(), out.end());
    return out;
}

void MenuCmdKeys::setAssignments(const QHash<int, int> &assignments)
{
    m_assignments = assignments;
}
