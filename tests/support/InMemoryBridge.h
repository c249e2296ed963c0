#pragma once

#include "olebridge/BridgeTransport.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class BridgeListener;

// The bridge's transport in memory, for tests: one hub stands for the
// user's session, and each InMemoryBridgeTransport on it for one process.
// Connections deliver their bytes from the event loop, as sockets do;
// blocks and atoms follow the rules of the local transport (exclusive
// names, a block's name lives while a handle holds it, counted atoms).
class InMemoryBridgeHub
{
public:
    struct Block
    {
        QByteArray bytes;
        int holders = 0;
    };
    struct Atom
    {
        QString text;
        quint32 count = 0;
    };
    struct Start
    {
        QString path;
        QStringList arguments;
    };

    QHash<QString, QPointer<BridgeListener>> listeners;
    QHash<QString, std::shared_ptr<Block>> blocks;
    QMap<quint16, Atom> atoms;
    QVector<Start> starts;
    bool startSucceeds = true;
    // Runs at each start that succeeds: the started "program" comes up.
    std::function<void(const Start &)> onStart;

    // Whether a block of that name exists.
    bool hasBlock(const QString &name) const { return blocks.contains(name); }
    // A block made outside the transport's rules (a squatter, or a peer's
    // block of chosen bytes); held until the hub goes or releaseBlock.
    void putBlock(const QString &name, const QByteArray &bytes);
    void releaseBlock(const QString &name);

private:
    QHash<QString, std::shared_ptr<Block>> m_kept;
};

class InMemoryBridgeTransport : public BridgeTransport
{
public:
    explicit InMemoryBridgeTransport(InMemoryBridgeHub &hub) : m_hub(hub) {}

    InMemoryBridgeHub &hub() { return m_hub; }

    BridgeListener *listen(const QString &name, QObject *parent) override;
    BridgeConnection *connectTo(const QString &name, QObject *parent) override;
    quint16 addAtom(const QString &text) override;
    std::optional<QString> atomText(quint16 atom) override;
    bool deleteAtom(quint16 atom) override;
    std::unique_ptr<SharedBlock> createBlock(const QString &name, qint64 size) override;
    std::unique_ptr<SharedBlock> openBlock(const QString &name) override;
    bool startProgram(const QString &path, const QStringList &arguments) override;

private:
    InMemoryBridgeHub &m_hub;
};
