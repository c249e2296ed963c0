#pragma once

#include <QtGlobal>

#include <vector>

// The state and value stacks of the plot-script parser. They grow together
// as a table-driven parser's do: 200 entries the first time, then twice
// the size, never past 10,000; and they stay allocated from one parse to
// the next, so that a statement parsed again allocates nothing.
class ScriptParserStacks
{
public:
    static constexpr int InitialSize = 200;
    static constexpr int MaximumSize = 10000;

    // Empties the stacks; their storage stays.
    void clear() { m_depth = 0; }
    // False when the stacks are full at 10,000 entries or cannot grow.
    [[nodiscard]] bool push(qint16 state, double value)
    {
        if (m_depth >= int(m_states.size()) && !grow())
            return false;
        m_states[size_t(m_depth)] = state;
        m_values[size_t(m_depth)] = value;
        ++m_depth;
        return true;
    }
    // Drops entries down to a depth.
    void popTo(int depth) { m_depth = depth < m_depth ? depth : m_depth; }

    int depth() const { return m_depth; }
    int capacity() const { return int(m_states.size()); }
    // The value of the entry at that depth from the bottom.
    double valueAt(int depth) const { return m_values[size_t(depth)]; }

private:
    bool grow();

    std::vector<qint16> m_states;
    std::vector<double> m_values;
    int m_depth = 0;
};
