#include "olesrv/ServerDoc.h"

#include "olebridge/BridgeTransport.h"
#include "olebridge/MessageWindow.h"
#include "olebridge/OlePipeClient.h"
#include "olebridge/OleProtocol.h"
#include "olebridge/SharedBlock.h"
#include "olesrv/MainFrame.h"
#include "olesrv/ServerApp.h"
#include "olesrv/ServerItem.h"
#include "olesrv/ServerStrings.h"

#include <QFileInfo>
#include <QtEndian>

using namespace OleProtocol;

namespace {

constexpr int LengthBytes = 4;

} // namespace

ServerDoc::ServerDoc(ServerApp &app, const QString &title) : title(title), m_app(app) {}

ServerDoc::~ServerDoc()
{
    m_items.clear();
    if (oleId == -1)
        return;
    const int closing = oleId;
    m_app.releaseOleId(closing);
    if (registered || m_app.ended())
        return;
    const MessageWindow::Hold talking(m_app.mainFrame()->window());
    if (m_app.findMainProgram())
        m_app.sendPipeMessage(CloseItemRequest, closing, 0);
}

ServerItem *ServerDoc::firstItem() const
{
    return m_items.empty() ? nullptr : m_items.front().get();
}

ServerItem *ServerDoc::addItem(const QString &itemName)
{
    m_items.push_back(std::make_unique<ServerItem>(*this, itemName));
    return m_items.back().get();
}

ServerItem *ServerDoc::onGetEmbeddedItem()
{
    embedded = true;
    if (oleId == -1 && m_app.allocateOleId(title, this, false) != -1) {
        const MessageWindow::Hold talking(m_app.mainFrame()->window());
        if (m_app.findMainProgram()) {
            m_app.sendWithAtom(AssignOleId, oleId, EmbeddedObjectName, AssignEmbedded);
            m_app.sendPipeMessage(NewItem, oleId, 0);
        }
    }
    // The framework keeps the one item of an embedded object.
    if (ServerItem *item = firstItem())
        return item;
    return addItem();
}

ServerItem *ServerDoc::onGetLinkedItem(const QString &itemName)
{
    embedded = false;
    for (const auto &item : m_items) {
        if (item->itemName == itemName)
            return item.get();
    }
    return addItem(itemName);
}

bool ServerDoc::loadFromStorage(const std::optional<QByteArray> &contents)
{
    // A storage without the stream gets an empty one, which holds no
    // length: the load fails as for any short stream.
    const QByteArray stream = contents.value_or(QByteArray());
    if (serializeLoad(stream))
        return true;
    m_items.clear();
    return false;
}

bool ServerDoc::serializeLoad(const QByteArray &archive)
{
    if (!pathName.isEmpty()) {
        announceLinked();
        return true;
    }
    return loadEmbedded(archive);
}

bool ServerDoc::loadEmbedded(const QByteArray &archive)
{
    if (archive.size() < LengthBytes)
        return false;
    const qint32 n = qFromLittleEndian<qint32>(archive.constData());
    // The length comes from the container: it must be what the stream
    // holds after it, or no block is made for it.
    if (n < 0 || n > archive.size() - LengthBytes) {
        m_app.prompt(ServerStrings::text(ServerStrings::NoMemory));
        return false;
    }
    if (oleId != -1)
        m_app.releaseOleId(oleId);
    oleId = -1;
    if (m_app.allocateOleId(pathName, this, true) == -1)
        return false;
    const QString name = m_app.makeBlockName(oleId);
    std::unique_ptr<SharedBlock> block = m_app.transport().createBlock(name, qint64(n) + LengthBytes);
    // Through the handle: the main program may hold the block already.
    if (!block || !block->write(0, archive.constData(), qint64(LengthBytes) + n)) {
        m_app.prompt(ServerStrings::text(ServerStrings::NoMemory));
        return false;
    }
    // Loaded only when the main program took the request and said so: a
    // main program that died meanwhile loaded nothing. A failed start or
    // wait has said why already; the other failures say it here.
    bool loaded = false;
    {
        const MessageWindow::Hold talking(m_app.mainFrame()->window());
        if (m_app.findMainProgram()) {
            const bool asked =
                m_app.sendWithAtom(AssignOleId, oleId, EmbeddedObjectName, AssignEmbedded) == OlePipeClient::Acknowledged
                && m_app.sendWithAtom(Load, oleId, name) == OlePipeClient::Acknowledged;
            qint32 failed = 0;
            const bool told = asked && m_app.waitForMessage(LoadDone, nullptr, &failed);
            loaded = told && failed == 0;
            if (!loaded && (!asked || told))
                m_app.prompt(ServerStrings::text(ServerStrings::LoadFailed));
        }
    }
    (void)block->close();
    return loaded;
}

void ServerDoc::announceLinked()
{
    if (m_app.allocateOleId(pathName, this, false) == -1)
        return;
    const MessageWindow::Hold talking(m_app.mainFrame()->window());
    if (m_app.findMainProgram()) {
        m_app.sendWithAtom(AssignOleId, oleId, pathName, AssignLinked);
        m_app.sendWithAtom(Load, oleId, pathName);
    }
}

std::optional<QByteArray> ServerDoc::serializeStore()
{
    if (!embedded || oleId == -1)
        return QByteArray();
    const ServerApp::BlockAnswer answer = m_app.requestBlock(Save, SaveDone, oleId);
    // Nothing, or a block that did not hold the whole document, is a
    // failed save: the container keeps the Contents it has. A failed start
    // or wait has said why already.
    if (!answer.whole()) {
        if (answer.found && (!answer.asked || answer.told))
            m_app.prompt(ServerStrings::text(ServerStrings::SaveFailed));
        return std::nullopt;
    }
    return answer.bytes;
}

bool ServerDoc::onOpenDocument(const QString &path)
{
    // What opening a file as a link source asks of it: a file there.
    const QFileInfo file(path);
    pathName = path;
    if (file.isFile() && file.isReadable())
        return serializeLoad(QByteArray());
    announceLinked();
    return false;
}

void ServerDoc::onSetHostNames(const QString &hostApplication, const QString &hostDocument)
{
    Q_UNUSED(hostApplication)
    hostObjectName = hostDocument;
    if (oleId == -1)
        return;
    const MessageWindow::Hold talking(m_app.mainFrame()->window());
    if (m_app.findMainProgram())
        m_app.sendWithAtom(DocName, oleId, hostDocument);
}

void ServerDoc::onShowDocument(bool show)
{
    if (!show || oleId == -1)
        return;
    const MessageWindow::Hold talking(m_app.mainFrame()->window());
    if (m_app.findMainProgram())
        m_app.sendPipeMessage(ShowItem, oleId, 0);
}

bool ServerDoc::saveModified()
{
    if (!hasClientSite)
        return true;
    const std::optional<QByteArray> stored = serializeStore();
    if (!stored) {
        // The container's copy stays as it was, and so does the change.
        m_app.notice(*this, QStringLiteral("savefailed"));
        return false;
    }
    m_app.notice(*this, QStringLiteral("saved"), *stored);
    modified = false;
    return true;
}

void ServerDoc::notifyChanged()
{
    modified = true;
    m_app.notice(*this, QStringLiteral("changed"));
}
