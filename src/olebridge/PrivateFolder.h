#pragma once

#include <QString>

// The folders where the program's sockets, lock files and atoms live. A
// folder is used only when it is a real folder (not a link) that belongs to
// this user and that only this user may enter (mode 0700); one that is
// missing is made so. Anything else is refused: another user could read or
// answer what passes through it.
class PrivateFolder
{
public:
    // Makes the folder when it is missing (mode 0700) and checks it as
    // above; false when it cannot be made or fails the check.
    [[nodiscard]] static bool ensure(const QString &path);

    // The user's runtime folder, or a folder of this user under the
    // temporary folder when there is none; empty when it fails the check.
    // The single-instance lock and socket live here.
    static QString instanceFolder();

    // The bridge's sockets and atoms: a folder of its own inside the
    // instance folder; empty when either fails the check.
    static QString bridgeFolder();
};
