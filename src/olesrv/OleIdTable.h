#pragma once

#include <QString>

#include <array>
#include <optional>

// The server's OLE ids: 200 slots, each empty or holding a name; the slot's
// number is the id. A name keeps at most 199 UTF-16 units (a slot's room
// with its terminator); a longer one is cut to fit.
class OleIdTable
{
public:
    static constexpr int Slots = 200;
    static constexpr int MaxNameUnits = 199;

    // Unless alwaysNew, the slot that holds exactly this non-empty name;
    // otherwise the first empty slot, which takes the name. -1 when all
    // slots are taken.
    int allocate(const QString &name, bool alwaysNew);
    // The first slot holding the name without regard to case; -1 for an
    // empty name or none.
    int findByName(const QString &name) const;
    void release(int oleId);
    void clear();

    bool isUsed(int oleId) const;
    QString name(int oleId) const;
    int usedCount() const;

    // The name as a slot keeps it.
    static QString fitted(const QString &name);

private:
    std::array<std::optional<QString>, Slots> m_slots;
};
