#pragma once

#include "core/ImageExportOptions.h"

#include <QObject>
#include <QString>
#include <QVector>

// The main program's end of the bridge to the embedding server. There is
// no embedding server on this platform, so the bridge neither listens nor
// starts another program: it holds no embedded items, and its closing and
// shut-down passes return at once. What the plot windows hand it is kept
// in a log, so that the commands that reach it can be followed.
class OleServer : public QObject
{
    Q_OBJECT
public:
    // One request of a plot window: a registration (Copy OLE Object) or new
    // picture settings for its item (OLE Options).
    struct Request
    {
        enum Kind { Register, Settings };
        Kind kind = Register;
        int plotWindowId = -1;
        QString name;
        ImageExportOptions settings;
        bool linked = false;
    };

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
    bool isOleItemEmbedded(int plotWindowId) const;

    // Without a server no item comes of these; each is logged.
    void registerOlePlot(int plotWindowId, const QString &name, const ImageExportOptions &settings, bool linked);
    void setOleItemExportOptions(int plotWindowId, const ImageExportOptions &settings);
    const QVector<Request> &requests() const { return m_requests; }

private:
    QVector<Request> m_requests;
};
