#include "olesrv/ServerItem.h"

#include "olebridge/BridgeTransport.h"
#include "olebridge/MessageWindow.h"
#include "olebridge/OleProtocol.h"
#include "olebridge/SharedBlock.h"
#include "olesrv/MainFrame.h"
#include "olesrv/ServerApp.h"
#include "olesrv/ServerDoc.h"

#include <QtEndian>

using namespace OleProtocol;

namespace {

constexpr int LengthBytes = 4;

} // namespace

ServerItem::ServerItem(ServerDoc &document, const QString &itemName) : itemName(itemName), m_document(document) {}

QSize ServerItem::waitForExtent()
{
    qint32 cx = 0, cy = 0;
    ServerApp &app = m_document.app();
    if (app.ended())
        return QSize();
    app.waitForMessage(ExtentWidth, nullptr, &cx);
    app.waitForMessage(ExtentHeight, nullptr, &cy);
    return QSize(cx, cy);
}

bool ServerItem::onDraw(DrawingContext &context, QSize &size)
{
    ServerApp &app = m_document.app();
    const int oleId = m_document.oleId;
    const MessageWindow::Hold talking(app.mainFrame()->window());
    if (app.findMainProgram())
        app.sendPipeMessage(GetExtent, oleId, 0);
    size = waitForExtent();
    context.anisotropic = true;
    context.windowOrigin = QPoint(0, 0);
    context.windowExtent = size;
    context.viewportExtent = size;

    const QString name = app.makeBlockName(oleId);
    const bool found = app.findMainProgram();
    if (found) {
        app.sendWithAtom(Draw, oleId, name);
        app.waitForMessage(DrawDone);
    }
    if (std::unique_ptr<SharedBlock> block = app.transport().openBlock(name)) {
        if (block->size() >= LengthBytes && block->map()) {
            const qint32 n = qFromLittleEndian<qint32>(block->view());
            if (n > 0 && n <= block->size() - LengthBytes)
                context.metafile = QByteArray(block->view() + LengthBytes, n);
        }
        (void)block->close();
    }
    if (found)
        app.sendWithAtom(DeleteMmFile, oleId, name);
    return true;
}

bool ServerItem::onGetExtent(Aspect aspect, QSize &size)
{
    if (aspect != Aspect::Content)
        return false;
    ServerApp &app = m_document.app();
    const MessageWindow::Hold talking(app.mainFrame()->window());
    if (app.findMainProgram())
        app.sendPipeMessage(GetExtent, m_document.oleId, 0);
    size = waitForExtent();
    return true;
}

int ServerItem::onDoVerb(int verb)
{
    // Opened, never activated in place: the plot shows in the main program.
    if (verb == VerbPrimary || verb == VerbShow)
        verb = VerbOpen;
    if (verb == VerbOpen)
        m_document.onShowDocument(true);
    else if (verb == VerbHide)
        m_document.onShowDocument(false);
    return verb;
}

QByteArray ServerItem::serialize()
{
    return m_document.serializeStore();
}
