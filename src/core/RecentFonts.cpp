#include "core/RecentFonts.h"

namespace {
constexpr int MaxOwnFamilies = 15;
} // namespace

RecentFonts *RecentFonts::instance()
{
    static RecentFonts *hub = new RecentFonts;
    return hub;
}

QStringList RecentFonts::families() const
{
    return source ? source() : m_own;
}

void RecentFonts::addFamily(const QString &family)
{
    if (family.isEmpty())
        return;
    if (adder) {
        adder(family);
        return;
    }
    m_own.removeAll(family);
    m_own.prepend(family);
    while (m_own.size() > MaxOwnFamilies)
        m_own.removeLast();
    emit modified();
}

void RecentFonts::addFamilies(const QStringList &families)
{
    if (families.isEmpty())
        return;
    if (listAdder) {
        listAdder(families);
        return;
    }
    if (adder) {
        for (const QString &family : families)
            adder(family);
        return;
    }
    for (const QString &family : families) {
        m_own.removeAll(family);
        m_own.prepend(family);
    }
    while (m_own.size() > MaxOwnFamilies)
        m_own.removeLast();
    emit modified();
}
