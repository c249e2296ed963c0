#pragma once

#include "olesrv/OleIdTable.h"
#include "olesrv/ServerCommandLine.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class BridgeTransport;
class DdeLink;
class MainFrame;
class QLockFile;
class QMimeData;
class ServerDoc;

// The embedding server's application: one instance per user session, the
// frame the main program finds it by, the documents of the objects that
// containers embed or link, the table of their OLE ids, and the ways to
// reach the main program: start it, find it, send it a request on the
// pipe, wait for the pipe or for an answer message. Every wait sleeps on
// this thread in steps and dispatches none of the frame's messages.
class ServerApp : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultWaitLimitMs = 600000;
    static constexpr int DefaultStartLimitMs = 30000;
    static constexpr int PollMs = 100;
    static constexpr int StartPollMs = 50;

    // What a container would hear of a document: "changed", "saved" with
    // its Contents, "closed".
    using ContainerNotice = std::function<void(ServerDoc &document, const QString &what, const QByteArray &bytes)>;

    explicit ServerApp(BridgeTransport &transport, QObject *parent = nullptr);
    // The application's end: after a requested shutdown, and while the
    // main program is there, SHUTDOWN_DONE; the documents close first.
    ~ServerApp() override;

    // Seams. Messages go to the prompt (a message box by default); the end
    // of the process goes to endProcess (std::exit by default); sleeping to
    // the sleeper (the thread sleeps by default).
    void setPrompt(std::function<void(const QString &)> prompt) { m_prompt = std::move(prompt); }
    void setEndProcess(std::function<void(int)> end) { m_endProcess = std::move(end); }
    void setSleeper(std::function<void(int)> sleep) { m_sleep = std::move(sleep); }
    void setWaitLimit(int ms) { m_waitMs = ms; }
    void setStartLimit(int ms) { m_startMs = ms; }
    void setOpenCommand(const QString &command) { m_openCommand = command; }
    // The file whose lock marks the running server.
    void setInstanceLockFile(const QString &path) { m_lockPath = path; }
    void setClipboard(std::function<void(QMimeData *)> clipboard) { m_clipboard = std::move(clipboard); }
    void setContainerNotice(ContainerNotice notice) { m_notice = std::move(notice); }
    // Whether the server ends by itself once the main program is gone and
    // no object is left (not while a container script drives it).
    void setEndsWhenIdle(bool ends) { m_endsWhenIdle = ends; }
    // What the DDE relays talk to; none answers on this desktop.
    void setDdeLink(DdeLink &link) { m_dde = &link; }
    DdeLink &ddeLink() const { return *m_dde; }

    // Start-up; false when this process is to end (another server runs, or
    // the frame cannot be made).
    bool initInstance(const ServerCommandLine &line);
    // The effective user is the administrator (root). The registration of
    // a desktop of this kind is not written in any case.
    static bool isAdministrator();

    // The main program: started (with "/OLE" when embedded, and the file)
    // unless its window is there; on failure string 61222 and the end of
    // the process with code 1.
    bool startMainProgram(const QString &file, bool embedded);
    // Its window there (started when missing) and a status answer.
    bool findMainProgram();
    bool queryMainProgramStatus();

    int sendPipeMessage(qint32 message, qint32 oleId, qint32 argument);
    bool waitForPipeStart(qint32 message, qint32 oleId, qint32 argument);
    // No process of the user listens under the main program's title.
    bool mainProgramGone();
    // A block the main program makes on request (a draw, a save): asked for
    // under a fresh name, awaited, read through its handle with its name
    // taken away at once, and let go.
    struct BlockAnswer
    {
        bool found = false;   // the main program was there
        bool asked = false;   // it took the request
        bool told = false;    // its done message came
        qint32 failed = 0;    // the done message's lParam: nonzero, none made
        QByteArray bytes;     // the length and the bytes; empty: none
        bool whole() const { return told && failed == 0 && !bytes.isEmpty(); }
    };
    BlockAnswer requestBlock(qint32 request, qint32 doneMessage, int oleId);
    // Takes the next message of that number for the frame; the others stay
    // queued.
    bool waitForMessage(qint32 number, qint32 *wParam = nullptr, qint32 *lParam = nullptr);
    // A request with an atom in its argument (bits above it as given): an
    // atom that the main program did not take is deleted again.
    int sendWithAtom(qint32 message, qint32 oleId, const QString &text, quint32 flags = 0);

    int allocateOleId(const QString &name, ServerDoc *document, bool alwaysNew);
    int findOleIdByName(const QString &name) const { return m_oleIds.findByName(name); }
    void releaseOleId(int oleId) { m_oleIds.release(oleId); }
    const OleIdTable &oleIds() const { return m_oleIds; }
    ServerDoc *documentByOleId(int oleId) const;

    // A new document of the plot document template.
    ServerDoc *newDocument();
    // Closes and destroys it (it reports its close as its destruction
    // does).
    void closeDocument(ServerDoc *document);
    void closeAllDocuments();
    const std::vector<std::unique_ptr<ServerDoc>> &documents() const { return m_documents; }
    bool hasDocument(const ServerDoc *document) const;

    MainFrame *mainFrame() const { return m_frame.get(); }
    BridgeTransport &transport() { return m_transport; }
    // A fresh block name of the object: "ZP", the tick count and the id.
    QString makeBlockName(int oleId);

    void prompt(const QString &text);
    void endProcess(int code);
    // Set once endProcess ran (a seam that returns lets the caller go on).
    bool ended() const { return m_ended; }
    void sleep(int ms);
    void notice(ServerDoc &document, const QString &what, const QByteArray &bytes = QByteArray());
    void putOnClipboard(QMimeData *data);

    bool shutdownRequested = false;

signals:
    // The frame closed: the application's loop ends.
    void finished();

private:
    void checkIdle();

    BridgeTransport &m_transport;
    std::unique_ptr<MainFrame> m_frame;
    std::unique_ptr<QLockFile> m_instanceLock;
    std::vector<std::unique_ptr<ServerDoc>> m_documents;
    OleIdTable m_oleIds;
    int m_nextTitle = 1;
    quint32 m_lastTick = 0;
    QString m_lockPath;
    QString m_openCommand;
    int m_waitMs = DefaultWaitLimitMs;
    int m_startMs = DefaultStartLimitMs;
    bool m_ended = false;
    bool m_endsWhenIdle = true;
    QTimer m_idle;
    std::function<void(const QString &)> m_prompt;
    std::function<void(int)> m_endProcess;
    std::function<void(int)> m_sleep;
    std::function<void(QMimeData *)> m_clipboard;
    ContainerNotice m_notice;
    DdeLink *m_dde;
};
