#pragma once

#include <QString>

#include <optional>

// The atoms of the local transport: one small file per atom in a folder of
// the bridge, named by the atom in hexadecimal, holding a use count and the
// text. A lock file keeps the processes of the user from changing the
// folder at the same time. Texts are compared exactly: file paths differ
// in the case of their letters here.
class AtomFolder
{
public:
    explicit AtomFolder(const QString &folder);

    quint16 add(const QString &text);
    std::optional<QString> text(quint16 atom) const;
    bool remove(quint16 atom);

    static constexpr quint16 FirstAtom = 0xC000;
    static constexpr quint16 LastAtom = 0xFFFF;

private:
    QString pathOf(quint16 atom) const;
    // The count and text of an atom's file; none when it is missing or
    // damaged.
    bool readEntry(quint16 atom, quint32 *count, QString *text) const;
    bool writeEntry(quint16 atom, quint32 count, const QString &text) const;

    QString m_folder;
};
