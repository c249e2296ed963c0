/*
 * Answers a container's drawing, sizing and verb calls through the main program. Drawing and
 * sizing both send GetExtent and collect the two replies in waitForExtent; drawing then fetches
 * the picture as a block. Verbs and stored bytes go through the owning document, whose OLE id
 * names the object in the requests.
 */
#include "olesrv/ServerItem.h"

#include "olebridge/MessageWindow.h"
#include "olebridge/OleProtocol.h"
#include "olesrv/MainFrame.h"
#include "olesrv/ServerApp.h"
#include "olesrv/ServerDoc.h"


using namespace OleProtocol;

namespace {

constexpr int LengthBytes = 4;

} // namespace

ServerItem::ServerItem(ServerDoc &document, const QString &itemName) : itemName(itemName), m_document(document) {}

QSize ServerItem::waitForExtent()
{
    qint32 cx = 0, cy = 0;
    ServerApp &app = m_document.app();
    // Once the application has ended there is no wait: the result is the invalid size (-1, -1),
    // not 0 by 0.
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
    // The size and the mapping are set before the picture is asked for, so they have changed even
    // when the draw then returns false.
    size = waitForExtent();
    context.anisotropic = true;
    context.windowOrigin = QPoint(0, 0);
    context.windowExtent = size;
    context.viewportExtent = size;

    const ServerApp::BlockAnswer answer = app.requestBlock(Draw, DrawDone, oleId);
    // No picture is a failed draw, never an empty one: the container keeps
    // the one it has.
    if (!answer.whole() || answer.bytes.size() <= LengthBytes)
        return false;
    // The block opens with its 4-byte length, which is not part of the picture: 104 bytes give a
    // metafile of 100.
    context.metafile = answer.bytes.mid(LengthBytes);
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
    // Verbs 0 and -1 come back as 1. Hiding sends nothing, since onShowDocument(false) returns at
    // once, and an unlisted verb comes back unchanged with nothing done.
    return verb;
}

std::optional<QByteArray> ServerItem::serialize()
{
    return m_document.serializeStore();
}
