#include "app/MiscStrings.h"

namespace {

struct Entry
{
    int number;
    const char *text;
};

// Every fixed text other than menu texts and messages, in number order.
const Entry kMiscStrings[] = {
    {0, "Plot %1"},
    {1, "Data %1"},
};

} // namespace

MiscStrings::MiscStrings(QObject *parent)
    : QObject(parent)
{
    m_texts.reserve(int(sizeof kMiscStrings / sizeof kMiscStrings[0]) + 2);
    for (const Entry &e : kMiscStrings)
        m_texts.insert(e.number, tr(e.text));
}
