#pragma once

#include <QByteArray>
#include <QString>

class CZPDDEWND;

// The DDE side of a relay: what a DDE client says to DDE servers, and what
// it hears back. A server is known by its handle (never 0). The initiate
// goes to every listener at once, and each one that takes the conversation
// acknowledges it during the call; everything else is posted. There is no
// DDE on this desktop: the program's own link reaches no server (every
// connection fails); the tests put DDE servers of their own behind it.
class DdeLink
{
public:
    static constexpr int TextFormat = 1;   // CF_TEXT

    struct AdviseOptions
    {
        bool ackRequested = true;
        bool deferUpdates = false;
        int format = TextFormat;
    };

    virtual ~DdeLink();

    // To all listeners for that application and topic; the ones that take
    // it call client.ddeAck before this returns.
    virtual void initiate(CZPDDEWND &client, const QString &application, const QString &topic) = 0;
    virtual bool postRequest(int server, CZPDDEWND &client, int format, const QString &item) = 0;
    virtual bool postAdvise(int server, CZPDDEWND &client, const AdviseOptions &options, const QString &item) = 0;
    // Format 0 and an empty item: every item, every format.
    virtual bool postUnadvise(int server, CZPDDEWND &client, int format, const QString &item) = 0;
    virtual bool postAck(int server, CZPDDEWND &client, int status, const QString &item) = 0;
    virtual bool postTerminate(int server, CZPDDEWND &client) = 0;
    // The client is going: nothing may reach it any more.
    virtual void forget(CZPDDEWND &client);

    // The link of this program: no DDE server answers on this desktop.
    static DdeLink &none();
};

// One WM_DDE_DATA as the relay gets it.
struct DdeData
{
    bool hasData = true;       // false: the message carried no data
    bool ackRequested = false;
    bool release = false;
    int format = DdeLink::TextFormat;
    QByteArray bytes;          // the data as sent (a text with its zero)
    QString item;
};
