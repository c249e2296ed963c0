/*
 * Loads the numbered user messages, passed through tr, into the lookup table that the object keeps
 * for its lifetime.
 */
#include "app/ErrorStrings.h"

namespace {

struct Entry
{
    int number;
    const char *text;
};

// The user messages, in number order.
const Entry kErrorStrings[] = {
    {0, "Sorry, the maximum number of columns has been reached."},
};

} // namespace

ErrorStrings::ErrorStrings(QObject *parent)
    : QObject(parent)
{
    m_texts.reserve(int(sizeof kErrorStrings / sizeof kErrorStrings[0]));
    for (const Entry &e : kErrorStrings)
        m_texts.insert(e.number, tr(e.text));
}
