#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ServerApp;
class ServerItem;

// One object that a container embeds or links, in the server. It keeps no
// plot: it has an OLE id and hands loading, saving, showing, naming and
// closing to the main program. The operations are the ones a container's
// requests come to (the scripted container calls them in the tests).
class ServerDoc
{
public:
    ServerDoc(ServerApp &app, const QString &title);
    // Releases the OLE id and, unless made for a clipboard copy, tells the
    // main program that the object closed.
    ~ServerDoc();
    ServerDoc(const ServerDoc &) = delete;
    ServerDoc &operator=(const ServerDoc &) = delete;

    // The item of an embedded object; the first request announces a new
    // object (ASSIGN_OLEID with bit 31, then NEW_ITEM) unless it has an id.
    ServerItem *onGetEmbeddedItem();
    // The item of that name of a linked object, made when missing.
    ServerItem *onGetLinkedItem(const QString &itemName);
    // The object loaded from its "Contents" stream (none: an empty stream
    // is made); false when the load failed.
    bool loadFromStorage(const std::optional<QByteArray> &contents);
    // The document's data read from an archive: a linked document names
    // its file to the main program and reads nothing; an embedded one
    // hands the archive's length and bytes over in a load block. False on
    // failure (a short archive, a length the archive does not hold).
    bool serializeLoad(const QByteArray &archive);
    // The bytes an embedded document stores (the save block's length and
    // bytes as they stand); nothing for the others. None when the save
    // failed (the main program gone, its failure, no or a broken block):
    // the container then keeps the Contents it has.
    std::optional<QByteArray> serializeStore();
    // Opens a plot file as a linked object; false when the file is not
    // there (the main program still hears of it).
    bool onOpenDocument(const QString &path);
    void onSetHostNames(const QString &hostApplication, const QString &hostDocument);
    // Shows the object in the main program; the server's own windows stay
    // hidden.
    void onShowDocument(bool show);
    // Brings the container's copy up to date; never asks. False (and the
    // notice "savefailed") when the save failed.
    bool saveModified();
    // The main program's plot changed: the container is told, and the
    // document is modified.
    void notifyChanged();

    ServerItem *firstItem() const;
    ServerItem *addItem(const QString &itemName = QString());

    QString title;
    QString pathName;   // the linked plot file, or the registered name
    QString hostObjectName;
    bool embedded = false;
    int oleId = -1;
    bool registered = false;
    bool modified = false;
    // Made by a container (the scripted one), which keeps its copy.
    bool hasClientSite = false;

    ServerApp &app() const { return m_app; }

private:
    bool loadEmbedded(const QByteArray &archive);
    void announceLinked();

    ServerApp &m_app;
    std::vector<std::unique_ptr<ServerItem>> m_items;
};
