/*
 * Grows both stacks to one shared size: 200, 400 and so on to 6400, then 10000 instead of 12800.
 */
#include "plotscript/ScriptParserStacks.h"

#include <new>

bool ScriptParserStacks::grow()
{
    const int size = capacity();
    if (size >= MaximumSize)
        return false;
    const int next = size == 0 ? InitialSize : (size * 2 > MaximumSize ? MaximumSize : size * 2);
    try {
        m_states.resize(size_t(next));
        m_values.resize(size_t(next));
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}
