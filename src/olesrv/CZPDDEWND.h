#pragma once

#include "olebridge/MessageWindow.h"
#include "olesrv/DdeLink.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class BridgeTransport;
class SharedBlock;

// One relayed DDE conversation: a client program (its relay id and notify
// window, reached along the link its messages came on) has the server hold
// a DDE conversation about one application, topic and item, and gets every
// text the DDE server sends in a data block of its own. Lives as a child
// window of the server's frame.
class CZPDDEWND : public QObject
{
    Q_OBJECT
public:
    enum State {
        Created = 0,
        Initiating = 2,
        Connected = 4,
        HotLinked = 5,
        Closing = 7,
        ClosedByServer = 8,
        Failed = 9,
    };
    // The client's messages, and what the relay sends it.
    enum Message : qint32 {
        Open = 2024,
        Window = 2025,
        Connect = 2026,
        DataReady = 2027,
        Close = 2028,
        Unused = 2029,
        Process = 2030,
        ConnectedNotice = 2031,
        ReleaseData = 2032,
        ClosingNotice = 2033,
        Quit = 2034,
        Request = 2035,
        SetHotLink = 2036,
    };
    static constexpr qint32 FirstMessage = Open;
    static constexpr qint32 LastMessage = SetHotLink;
    static constexpr quint32 HotLinkBit = 0x4000000;
    static constexpr int MaxDataBlocks = 999;
    static constexpr int AckStatus = 0x8000;
    // More than three names of an atom's length each never need.
    static constexpr int MaxNameBlockBytes = 8192;

    CZPDDEWND(MessageWindow &frame, BridgeTransport &transport, DdeLink &dde, qint32 relayId, qint32 notifyWindow,
              quint32 link, QObject *parent = nullptr);
    // Closes every data block it still holds.
    ~CZPDDEWND() override;

    // The name blocks and data blocks by their numbers.
    static QString nameBlockName(qint32 relayId);
    static QString dataBlockName(qint32 key);

    qint32 window() const { return m_window; }
    qint32 relayId() const { return m_relayId; }
    qint32 notifyWindow() const { return m_notify; }
    int state() const { return m_state; }
    bool hotLink() const { return m_hotLink; }
    bool excel() const { return m_excel; }
    int server() const { return m_server; }
    QString application() const { return m_application; }
    QString topic() const { return m_topic; }
    QString item() const { return m_item; }
    // The keys of the data blocks held.
    QVector<qint32> keys() const;

    // The DDE side.
    void ddeAck(int server);
    void ddeData(int server, const DdeData &data);
    void ddeTerminate(int server);

    // The end of the program: the DDE server and the client are told.
    void endConversation();

    // The clock the keys come from (the tick count in milliseconds).
    void setClock(std::function<qint32()> clock) { m_clock = std::move(clock); }

signals:
    // The relay is to go (the frame removes and destroys it): closed, or
    // its connect failed.
    void finished(CZPDDEWND *relay);

private:
    qint32 handle(const MessageWindow::Received &received);
    void connectConversation(qint32 lParam);
    void request();
    void advise();
    void setHotLinkFlag(bool on);
    void release(qint32 key);
    void closeByClient();
    void publish(QByteArray text);
    void tellClient(qint32 number, qint32 lParam);
    bool readNameBlock();
    // The connect failed: the client is told and the relay goes.
    void fail();

    struct DataBlock
    {
        qint32 key = 0;
        std::unique_ptr<SharedBlock> block;
    };

    MessageWindow &m_frame;
    BridgeTransport &m_transport;
    DdeLink &m_dde;
    qint32 m_window = 0;
    qint32 m_relayId = 0;
    qint32 m_notify = 0;
    quint32 m_link = 0;
    int m_server = 0;
    QString m_application;
    QString m_topic;
    QString m_item;
    bool m_hotLink = true;
    bool m_excel = false;
    int m_state = Created;
    std::vector<DataBlock> m_blocks;
    std::function<qint32()> m_clock;
};
