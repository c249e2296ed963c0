#pragma once

#include "olebridge/SharedBlock.h"

#include <QByteArray>

#include <memory>

// A named block in POSIX shared memory, owner-only (mode 0600). Every
// handle holds a shared lock on the block; the handle that closes last
// (no other lock left) removes the name, so a block lives while any
// process holds it, and a dead process holds nothing.
class PosixSharedBlock : public SharedBlock
{
public:
    ~PosixSharedBlock() override;

    // Exclusive: fails when the system name exists already. Both set
    // BridgeError to errno on failure.
    static std::unique_ptr<PosixSharedBlock> create(const QString &name, const QByteArray &systemName,
                                                    qint64 size);
    // Fails for a block of another user or of any other mode than 0600.
    static std::unique_ptr<PosixSharedBlock> open(const QString &name, const QByteArray &systemName);
    // Removes the block of that system name when it is this user's, at
    // least that old (by its change time) and no process holds it.
    static bool removeIfStale(const QByteArray &systemName, qint64 minimumAgeSeconds);
    // The same for every block whose system name starts with the prefix;
    // how many went.
    static int removeStaleBlocks(const QByteArray &prefix, qint64 minimumAgeSeconds);

    QString name() const override { return m_name; }
    qint64 size() const override;
    char *map() override;
    char *view() const override { return m_view; }
    bool unmap() override;
    bool close() override;
    bool isOpen() const override { return m_fd >= 0; }
    bool heldElsewhere() const override;
    bool unlinkName() override;
    // Through the descriptor: a write into a new block's pages never zeroes
    // them first, and a block the peer has cut short gives a failure
    // instead of a fault on the view.
    bool write(qint64 offset, const char *bytes, qint64 count) override;
    bool read(qint64 offset, char *bytes, qint64 count) const override;

private:
    PosixSharedBlock(const QString &name, const QByteArray &systemName, int fd);

    QString m_name;
    QByteArray m_systemName;
    int m_fd = -1;
    char *m_view = nullptr;
    qint64 m_mappedSize = 0;
};
