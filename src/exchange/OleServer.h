#pragma once

#include <QObject>

// The main program's end of the bridge to the embedding server. There is
// no embedding server on this platform, so the bridge neither listens nor
// starts another program: it holds no embedded items, and its closing and
// shut-down passes return at once.
class OleServer : public QObject
{
    Q_OBJECT
public:
    explicit OleServer(QObject *parent = nullptr);
    ~OleServer() override;

    // Whether the bridge is listening for the embedding server.
    bool isListening() const { return false; }
    // Looks for the embedding server's window; finds none.
    void findOrStartOleServerWindow();
    // The closing pass over the registered embedded items before quitting.
    void closeOleItems();
    // Asks the embedding server to shut down and waits for it.
    void shutdownOleServer();
    bool isOleItemWindow(int plotWindowId) const;
};
