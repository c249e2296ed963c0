/*
 * Fills a lookup from text number to translated text once, at construction, so later lookups need
 * no translation.
 */
#include "commands/MenuStrings.h"

namespace {

struct Entry
{
    int number;
    const char *text;
};

// Menu texts, in number order.
const Entry kMenuStrings[] = {
    {9, "New"},
};

} // namespace

MenuStrings::MenuStrings(QObject *parent)
    : QObject(parent)
{
    m_texts.reserve(522);
    for (const Entry &e : kMenuStrings)
        m_texts.insert(e.number, tr(e.text));
}
