#include "olesrv/ServerApp.h"

#include "olebridge/BridgeTransport.h"
#include "olebridge/OlePipeClient.h"
#include "olebridge/OleProtocol.h"
#include "olesrv/DdeLink.h"
#include "olesrv/MainFrame.h"
#include "olesrv/OpenCommand.h"
#include "olesrv/ServerDoc.h"
#include "olesrv/ServerStrings.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QMessageBox>
#include <QMimeData>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// How often an idle server looks whether the main program is still there.
constexpr int IdleCheckMs = 2000;

} // namespace

ServerApp::ServerApp(BridgeTransport &transport, QObject *parent)
    : QObject(parent), m_transport(transport), m_frame(std::make_unique<MainFrame>(*this, transport)),
      m_dde(&DdeLink::none())
{
    m_prompt = [](const QString &text) {
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            // Plain text, as every message of the program: a quoted name
            // is shown as it stands.
            QMessageBox box(QMessageBox::Warning, ServerStrings::text(ServerStrings::AppTitle), QString(),
                            QMessageBox::Ok);
            box.setTextFormat(Qt::PlainText);
            box.setText(text);
            box.exec();
        } else
            std::fprintf(stderr, "%s\n", qPrintable(text));
    };
    m_endProcess = [](int code) {
        std::fflush(nullptr);
        std::exit(code);
    };
    m_sleep = [](int ms) { QThread::msleep(ulong(ms)); };
    m_clipboard = [](QMimeData *data) {
        if (QGuiApplication::clipboard())
            QGuiApplication::clipboard()->setMimeData(data);
        else
            delete data;
    };
    m_openCommand = OpenCommand::read(OpenCommand::settingFile());
    connect(m_frame.get(), &MainFrame::closed, this, &ServerApp::finished);
    m_idle.setInterval(IdleCheckMs);
    connect(&m_idle, &QTimer::timeout, this, &ServerApp::checkIdle);
}

ServerApp::~ServerApp()
{
    m_idle.stop();
    closeAllDocuments();
    if (shutdownRequested && !m_ended && m_transport.isListening(OleProtocol::ProgramWindowTitle))
        sendPipeMessage(OleProtocol::ShutdownDone, 0, 0);
    m_oleIds.clear();
}

bool ServerApp::initInstance(const ServerCommandLine &line)
{
    // One server per session: a second one ends at once, quietly.
    if (!m_lockPath.isEmpty()) {
        m_instanceLock = std::make_unique<QLockFile>(m_lockPath);
        if (!m_instanceLock->tryLock(0)) {
            m_instanceLock.reset();
            return false;
        }
    }
    if (isAdministrator())
        std::fprintf(stderr, "ZPOleSrv: running as the administrator; no registration is written.\n");
    if (!m_frame->create())
        return false;
    // Started for an object (or a file), the server needs the main program
    // at once. Started plainly, by the main program itself, it does not: a
    // main program that went meanwhile is not brought back for nothing.
    const bool forObjects = line.embedding || line.automation || !line.file.isEmpty();
    if (forObjects && (!startMainProgram(line.file, line.embedding) || m_ended))
        return false;
    if (m_endsWhenIdle)
        m_idle.start();
    if (line.embedding || line.automation) {
        newDocument();
        return true;
    }
    ServerDoc *document = newDocument();
    if (!line.file.isEmpty())
        return document->onOpenDocument(QFileInfo(line.file).absoluteFilePath());
    return true;
}

bool ServerApp::isAdministrator()
{
    return ::geteuid() == 0;
}

bool ServerApp::startMainProgram(const QString &file, bool embedded)
{
    if (m_transport.isListening(OleProtocol::ProgramWindowTitle))
        return true;
    QStringList arguments;
    if (embedded)
        arguments << QStringLiteral("/OLE");
    if (!file.isEmpty())
        arguments << file;
    // Only the program the open command names, with the arguments as they
    // stand; the transport starts only an executable file by its absolute
    // path.
    const QString program = OpenCommand::programPath(m_openCommand);
    if (!program.isEmpty() && m_transport.startProgram(program, arguments)) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < m_startMs) {
            if (m_transport.isListening(OleProtocol::ProgramWindowTitle))
                return true;
            sleep(StartPollMs);
        }
    }
    prompt(ServerStrings::text(ServerStrings::LaunchFailed));
    endProcess(1);
    return false;
}

bool ServerApp::findMainProgram()
{
    if (m_ended)
        return false;
    if (m_transport.isListening(OleProtocol::ProgramWindowTitle))
        return queryMainProgramStatus();
    if (!startMainProgram(QString(), false))
        return false;
    return m_transport.isListening(OleProtocol::ProgramWindowTitle) && queryMainProgramStatus();
}

bool ServerApp::queryMainProgramStatus()
{
    if (!waitForPipeStart(OleProtocol::QueryStatus, 0, 0)) {
        endProcess(1);
        return false;
    }
    return waitForMessage(OleProtocol::StatusAnswer);
}

int ServerApp::sendPipeMessage(qint32 message, qint32 oleId, qint32 argument)
{
    return OlePipeClient(m_transport).send({message, oleId, argument});
}

bool ServerApp::waitForPipeStart(qint32 message, qint32 oleId, qint32 argument)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (sendPipeMessage(message, oleId, argument) != OlePipeClient::NoPipe)
            return true;
        if (clock.elapsed() >= m_waitMs)
            break;
        sleep(PollMs);
    }
    prompt(QString::fromLatin1(ServerStrings::PipeStartTimedOut));
    return false;
}

bool ServerApp::waitForMessage(qint32 number, qint32 *wParam, qint32 *lParam)
{
    MessageWindow::Received received;
    if (!m_frame->window().waitFor(number, &received, m_waitMs, PollMs)) {
        prompt(QString::fromLatin1(ServerStrings::MessageTimedOut));
        return false;
    }
    if (wParam)
        *wParam = received.message.wParam;
    if (lParam)
        *lParam = received.message.lParam;
    return true;
}

int ServerApp::sendWithAtom(qint32 message, qint32 oleId, const QString &text, quint32 flags)
{
    const quint16 atom = m_transport.addAtom(text);
    const int result = sendPipeMessage(message, oleId, qint32(quint32(atom) | flags));
    // The main program reads and deletes the atom of a request it took.
    if (result != OlePipeClient::Acknowledged && atom)
        m_transport.deleteAtom(atom);
    return result;
}

int ServerApp::allocateOleId(const QString &name, ServerDoc *document, bool alwaysNew)
{
    const int oleId = m_oleIds.allocate(name, alwaysNew);
    if (oleId != -1 && document)
        document->oleId = oleId;
    return oleId;
}

ServerDoc *ServerApp::documentByOleId(int oleId) const
{
    if (oleId < 0)
        return nullptr;
    for (const auto &document : m_documents) {
        if (document->oleId == oleId)
            return document.get();
    }
    return nullptr;
}

ServerDoc *ServerApp::newDocument()
{
    m_documents.push_back(std::make_unique<ServerDoc>(
        *this, QString::fromLatin1(ServerStrings::DocumentName) + QString::number(m_nextTitle++)));
    return m_documents.back().get();
}

bool ServerApp::hasDocument(const ServerDoc *document) const
{
    for (const auto &d : m_documents) {
        if (d.get() == document)
            return true;
    }
    return false;
}

void ServerApp::closeDocument(ServerDoc *document)
{
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
        if (it->get() != document)
            continue;
        // Out of the list first: its destruction talks to the main
        // program, and nothing may find it meanwhile.
        std::unique_ptr<ServerDoc> closing = std::move(*it);
        m_documents.erase(it);
        if (closing->hasClientSite)
            notice(*closing, QStringLiteral("closed"));
        closing.reset();
        return;
    }
}

void ServerApp::closeAllDocuments()
{
    while (!m_documents.empty())
        closeDocument(m_documents.front().get());
}

QString ServerApp::makeBlockName(int oleId)
{
    // Two blocks of one object never share a name, also within one tick.
    QElapsedTimer now;
    now.start();
    auto tick = quint32(now.msecsSinceReference());
    if (qint32(tick - m_lastTick) <= 0)
        tick = m_lastTick + 1;
    m_lastTick = tick;
    return OleProtocol::blockName(tick, oleId);
}

void ServerApp::prompt(const QString &text)
{
    if (m_prompt)
        m_prompt(text);
}

void ServerApp::endProcess(int code)
{
    m_ended = true;
    if (m_endProcess)
        m_endProcess(code);
}

void ServerApp::sleep(int ms)
{
    if (m_sleep)
        m_sleep(ms);
}

void ServerApp::notice(ServerDoc &document, const QString &what, const QByteArray &bytes)
{
    if (m_notice)
        m_notice(document, what, bytes);
}

void ServerApp::putOnClipboard(QMimeData *data)
{
    if (m_clipboard)
        m_clipboard(data);
    else
        delete data;
}

void ServerApp::checkIdle()
{
    // A server whose main program went, and that serves no object, would
    // only wait for a program that is not coming back.
    if (m_frame->isClosed() || m_transport.isListening(OleProtocol::ProgramWindowTitle))
        return;
    for (const auto &document : m_documents) {
        if (document->oleId != -1)
            return;
    }
    m_frame->close();
}
