#pragma once

#include "olebridge/MessageWindow.h"

#include <QObject>
#include <QString>

#include <vector>

class CZPDDEWND;
class ServerApp;
class ServerDoc;

// The server's main window, never shown: the main program finds the
// server by its title, and posts and sends it the messages of its table.
// A message of another number is dropped; the answers to the server's own
// requests are taken out of the queue by the waits.
class MainFrame : public QObject
{
    Q_OBJECT
public:
    // The "Test Open" command of its menu.
    static constexpr int TestOpenCommand = 32771;

    MainFrame(ServerApp &app, BridgeTransport &transport);
    ~MainFrame() override;

    // Becomes findable under its title; false when another listens there.
    bool create();
    // Its title never follows the documents.
    QString title() const;
    MessageWindow &window() { return m_window; }

    // The handlers of the table.
    int registerPlotDocument(qint32 atom, qint32 ignoreName);
    void copyItemToClipboard(int oleId);
    void notifyDocumentChanged(int oleId);
    void closeItemDocument(int oleId);
    void shutDown();
    void command(int number);
    // Puts the item of a document on the clipboard: its picture and its
    // data, drawn and saved by the main program.
    void copyDocumentToClipboard(ServerDoc &document);

    // The clipboard formats of a copy.
    static QString metafileMimeType();
    static QString contentsMimeType();

    // Closes the frame: the documents close, then the application ends.
    void close();
    bool isClosed() const { return m_closed; }

    // The DDE relays: at most this many at once.
    static constexpr int MaxRelays = 256;
    const std::vector<CZPDDEWND *> &relays() const { return m_relays; }
    CZPDDEWND *relayById(qint32 relayId) const;
    // Every conversation ended (the DDE servers and the clients are told)
    // and every relay gone.
    void endAllRelays();

signals:
    void closed();

private:
    qint32 handle(const MessageWindow::Received &received);
    void openRelay(qint32 relayId, qint32 notifyWindow, quint32 link);
    void removeRelay(CZPDDEWND *relay);

    ServerApp &m_app;
    MessageWindow m_window;
    bool m_closed = false;
    std::vector<CZPDDEWND *> m_relays;
};
