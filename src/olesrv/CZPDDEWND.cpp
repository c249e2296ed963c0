#include "olesrv/CZPDDEWND.h"

#include "olebridge/BridgeError.h"
#include "olebridge/BridgeTransport.h"
#include "olebridge/OleProtocol.h"
#include "olebridge/SharedBlock.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cerrno>
#include <cstring>

namespace {

// Tries of the next key when one is taken (texts within one millisecond).
constexpr int KeyTries = 1000;

} // namespace

CZPDDEWND::CZPDDEWND(MessageWindow &frame, BridgeTransport &transport, DdeLink &dde, qint32 relayId,
                     qint32 notifyWindow, quint32 link, QObject *parent)
    : QObject(parent), m_frame(frame), m_transport(transport), m_dde(dde), m_relayId(relayId),
      m_notify(notifyWindow), m_link(link)
{
    m_window = m_frame.addChildWindow([this](const MessageWindow::Received &r) { return handle(r); });
    m_clock = [] {
        QElapsedTimer now;
        now.start();
        return qint32(quint32(now.msecsSinceReference()));
    };
}

CZPDDEWND::~CZPDDEWND()
{
    m_dde.forget(*this);
    m_frame.removeChildWindow(m_window);
    for (DataBlock &held : m_blocks) {
        if (held.block)
            (void)held.block->close();
    }
}

QString CZPDDEWND::nameBlockName(qint32 relayId)
{
    return QString::asprintf("ZP%08ld", long(relayId & 0xFFFF));
}

QString CZPDDEWND::dataBlockName(qint32 key)
{
    return QString::asprintf("ZPDATA%08ld", long(key));
}

QVector<qint32> CZPDDEWND::keys() const
{
    QVector<qint32> out;
    for (const DataBlock &held : m_blocks)
        out << held.key;
    return out;
}

void CZPDDEWND::tellClient(qint32 number, qint32 lParam)
{
    m_frame.postBack(m_link, BridgeMessage{m_notify, number, m_relayId, lParam});
}

qint32 CZPDDEWND::handle(const MessageWindow::Received &received)
{
    const BridgeMessage &m = received.message;
    switch (m.message) {
    case Open:
        // Another client, or the same one anew, takes the relay over.
        m_relayId = m.wParam;
        m_notify = m.lParam;
        if (received.link)
            m_link = received.link;
        tellClient(Window, m_window);
        return 0;
    case Connect:
        connectConversation(m.lParam);
        return 0;
    case Request:
        request();
        return 1;
    case SetHotLink:
        setHotLinkFlag(quint32(m.lParam) & HotLinkBit);
        return 1;
    case DataReady:
    case ReleaseData:
        release(m.lParam);
        return 0;
    case Close:
        closeByClient();
        return 0;
    case Window:
        if (m_state == ClosedByServer)
            emit finished(this);
        return 0;
    case Process: {
        const auto pid = qint32(QCoreApplication::applicationPid());
        tellClient(Process, pid);
        return pid;
    }
    case Quit:
        // Only the relay's own messages go on to the frame: a client must
        // not reach the bridge's shutdown, close or copy this way.
        if (m.wParam >= FirstMessage && m.wParam <= LastMessage)
            m_frame.postToSelf(BridgeMessage{BridgeMessage::TopWindow, m.wParam, m.lParam, 0});
        return 1;
    default:
        return 0;
    }
}

bool CZPDDEWND::readNameBlock()
{
    std::unique_ptr<SharedBlock> block = m_transport.openBlock(nameBlockName(m_relayId));
    if (!block)
        return false;
    // Three zero-terminated texts, read within the block; the last may end
    // at the block's end. Fewer than that is no name block. Any process of
    // the user can make the block and cut it short meanwhile: it is read
    // through the handle, and no more of it than three names can take.
    const qint64 bytesToRead = qMin(block->size(), qint64(MaxNameBlockBytes)) & ~qint64(1);
    QByteArray bytes(int(bytesToRead), Qt::Uninitialized);
    const bool read = block->read(0, bytes.data(), bytes.size());
    (void)block->close();
    if (!read)
        return false;
    const qint64 units = bytes.size() / 2;
    QString texts[3];
    qint64 at = 0;
    for (int i = 0; i < 3; ++i) {
        if (at >= units && i < 2)
            return false;
        qint64 end = at;
        QString text;
        while (end < units) {
            quint16 unit = 0;
            std::memcpy(&unit, bytes.constData() + 2 * end, 2);
            if (unit == 0)
                break;
            text.append(QChar(unit));
            ++end;
        }
        if (end >= units && i < 2)
            return false;
        texts[i] = text;
        at = end + 1;
    }
    m_application = texts[0];
    m_topic = texts[1];
    m_item = texts[2];
    return true;
}

void CZPDDEWND::connectConversation(qint32 lParam)
{
    if (lParam == 0 || !readNameBlock()) {
        fail();
        return;
    }
    const bool excel = m_application == QLatin1String("Excel");
    if (excel) {
        const int bracket = m_topic.indexOf(QLatin1Char('['));
        if (bracket > 0)
            m_topic = m_topic.mid(bracket);
    }
    // What an atom could not carry fails as the atoms' add would.
    auto atomable = [](const QString &text) {
        return !text.isEmpty() && text.size() <= OleProtocol::AtomMaxUnits;
    };
    if (!atomable(m_application) || !atomable(m_topic)) {
        fail();
        return;
    }
    m_state = Initiating;
    m_dde.initiate(*this, m_application, m_topic);
    m_excel = excel;
    if (m_state != Connected && m_state != HotLinked)
        fail();
}

void CZPDDEWND::fail()
{
    tellClient(ConnectedNotice, 0);
    m_state = Failed;
    // A relay that will never hold a conversation goes at once: failed
    // ones must not fill the frame's relays for good.
    if (m_server)
        m_dde.postTerminate(m_server, *this);
    emit finished(this);
}

void CZPDDEWND::ddeAck(int server)
{
    // Only the first answer to the initiate; later ones (other servers,
    // answers to requests and advises) change nothing.
    if (m_state != Initiating)
        return;
    m_server = server;
    tellClient(ConnectedNotice, m_window);
    if (m_hotLink) {
        request();
        advise();
        m_state = HotLinked;
    } else {
        m_state = Connected;
    }
}

void CZPDDEWND::request()
{
    if (!m_server)
        return;
    m_dde.postRequest(m_server, *this, DdeLink::TextFormat, m_item);
}

void CZPDDEWND::advise()
{
    m_dde.postAdvise(m_server, *this, DdeLink::AdviseOptions(), m_item);
}

void CZPDDEWND::setHotLinkFlag(bool on)
{
    const bool changed = on != m_hotLink;
    m_hotLink = on;
    // Only a conversation that is open has a link to change: a failed or
    // ending one stays as it is.
    if ((m_state != Connected && m_state != HotLinked) || !changed)
        return;
    if (on) {
        m_state = HotLinked;
        advise();
        request();
    } else {
        m_state = Connected;
        m_dde.postUnadvise(m_server, *this, 0, QString());
    }
}

void CZPDDEWND::release(qint32 key)
{
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks[i].key != key)
            continue;
        if (m_blocks[i].block)
            (void)m_blocks[i].block->close();
        // The last entry takes its place.
        m_blocks[i] = std::move(m_blocks.back());
        m_blocks.pop_back();
        return;
    }
}

void CZPDDEWND::closeByClient()
{
    m_state = Closing;
    tellClient(ClosingNotice, m_window);
    // Without a server no terminate will come back to end the relay.
    if (!m_server) {
        emit finished(this);
        return;
    }
    m_dde.postTerminate(m_server, *this);
}

void CZPDDEWND::ddeData(int server, const DdeData &data)
{
    // Only the server of the conversation is heard.
    if (!m_server || server != m_server)
        return;
    if (!data.hasData) {
        request();
        return;
    }
    if (data.ackRequested)
        m_dde.postAck(m_server, *this, AckStatus, data.item);
    if (data.format == DdeLink::TextFormat)
        publish(data.bytes);
    if (m_hotLink && m_excel)
        advise();
}

void CZPDDEWND::publish(QByteArray text)
{
    // Held blocks stay releasable by their keys; a text beyond them is not
    // published, and nobody hears of a block that is not there.
    if (int(m_blocks.size()) >= MaxDataBlocks)
        return;
    if (!text.endsWith('\0'))
        text.append('\0');
    qint32 key = m_clock();
    std::unique_ptr<SharedBlock> block;
    for (int tries = 0; tries < KeyTries && !block; ++tries, ++key) {
        bool held = false;
        for (const DataBlock &b : m_blocks)
            held = held || b.key == key;
        if (held)
            continue;
        block = m_transport.createBlock(dataBlockName(key), text.size());
        // Two texts in one millisecond: the next key, not a lost text.
        if (!block && BridgeError::last() != quint32(EEXIST))
            return;
    }
    if (!block)
        return;
    --key;
    // Through the handle: the client may already have cut the block short.
    if (!block->write(0, text.constData(), text.size()))
        return;
    tellClient(DataReady, key);
    m_blocks.push_back(DataBlock{key, std::move(block)});
}

void CZPDDEWND::ddeTerminate(int server)
{
    if (!m_server || server != m_server)
        return;
    if (m_state == Closing) {
        emit finished(this);
        return;
    }
    m_state = ClosedByServer;
    tellClient(Close, 0);
    m_dde.postTerminate(m_server, *this);
}

void CZPDDEWND::endConversation()
{
    if (m_server)
        m_dde.postTerminate(m_server, *this);
    tellClient(Close, 0);
}
