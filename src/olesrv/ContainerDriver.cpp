/*
 * Runs a text script against the server's documents, one step per turn of the event loop, and
 * prints a line for each result. The constructor reads the script and hooks the app's prompts and
 * container notices; start() then queues next(), which hands a line to runStep() and queues itself
 * again until the lines run out or the main frame is closed. Documents are kept by script name as
 * plain pointers while the app decides how long they live, so document() asks the app before it
 * hands one out.
 */
#include "olesrv/ContainerDriver.h"

#include "olesrv/MainFrame.h"
#include "olesrv/ServerApp.h"
#include "olesrv/ServerDoc.h"
#include "olesrv/ServerItem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>

namespace {

// QSaveFile collects the bytes aside and puts them in place at commit, so a failed open or a short
// write leaves an earlier file at the path as it was.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

ContainerDriver::ContainerDriver(ServerApp &app, const QString &scriptPath, FILE *out)
    : m_app(app), m_scriptPath(scriptPath), m_out(out)
{
    // A script that cannot be opened leaves no lines, so the first next() prints "end" and closes
    // the frame.
    QFile script(scriptPath);
    if (script.open(QIODevice::ReadOnly | QIODevice::Text))
        m_lines = QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'));
    // Both callbacks hold this, so the driver has to live as long as the app may call them.
    m_app.setPrompt([this](const QString &text) { print(QStringLiteral("message ") + text); });
    m_app.setContainerNotice([this](ServerDoc &document, const QString &what, const QByteArray &bytes) {
        // Looked up backwards, from pointer to name, and before the entry is removed, since the
        // printed line still needs it. A document without an entry gives an empty name.
        const QString name = m_documents.key(&document);
        if (what == QLatin1String("closed"))
            m_documents.remove(name);
        // With 12 bytes the line ends in " 12"; without bytes nothing follows the notice's word.
        // The texts go in with one arg call, so a percent sign in a name is not taken for a
        // marker.
        print(QStringLiteral("notice %1 %2%3")
                  .arg(name, what, bytes.isEmpty() ? QString() : QStringLiteral(" %1").arg(bytes.size())));
    });
}

void ContainerDriver::start()
{
    QTimer::singleShot(0, this, &ContainerDriver::next);
}

void ContainerDriver::next()
{
    // The loop only skips blank lines and # lines; a real step leaves it by a return. The next
    // turn is queued after runStep() has returned, so the nested event loops of the wait steps
    // cannot start a second step.
    while (m_next < m_lines.size()) {
        const QString line = m_lines.at(m_next++).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Double quotes keep spaces together: open A "my plot" is three words. A line that is no
        // step is reported and the script goes on.
        if (!runStep(QProcess::splitCommand(line)))
            print(QStringLiteral("error ") + line);
        // The step itself may have closed the frame; then nothing more runs and no "end" is
        // printed.
        if (m_app.mainFrame()->isClosed())
            return;
        // Between two steps the server is idle, as between a container's
        // requests: the main program's messages come through.
        QTimer::singleShot(0, this, &ContainerDriver::next);
        return;
    }
    print(QStringLiteral("end"));
    m_app.mainFrame()->close();
}

void ContainerDriver::print(const QString &line)
{
    m_out << line << '\n';
    // Flushed line by line, so a reader sees each result at once and an abrupt exit loses none
    // already printed.
    m_out.flush();
}

ServerDoc *ContainerDriver::document(const QString &name) const
{
    ServerDoc *document = m_documents.value(name);
    return document && m_app.hasDocument(document) ? document : nullptr;
}

ServerDoc *ContainerDriver::newDocument(const QString &name)
{
    ServerDoc *document = m_app.newDocument();
    // Set before the caller opens or loads anything, so that work already sees it.
    document->hasClientSite = true;
    m_documents.insert(name, document);
    return document;
}

void ContainerDriver::runFor(int ms, const std::function<bool()> &until)
{
    QElapsedTimer clock;
    clock.start();
    // The time is tested first, so 0 ms returns without asking the condition. Rounds last about 20
    // ms: a wait of 50 goes on at 0, 20 and 40 and ends near 60.
    while (clock.elapsed() < ms && !(until && until())) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

bool ContainerDriver::runStep(const QStringList &step)
{
    // at(0) below needs at least one word.
    if (step.isEmpty())
        return false;
    const QString &verb = step.at(0);
    const QString name = step.value(1);
    auto arg = [&step](int i) { return step.value(i); };

    if (verb == QLatin1String("wait") && step.size() == 2) {
        runFor(name.toInt(), {});
        print(QStringLiteral("waited"));
        return true;
    }
    if (verb == QLatin1String("waitfile") && step.size() == 3) {
        const QString path = name;
        runFor(arg(2).toInt(), [&path] { return QFileInfo::exists(path); });
        // Asked again because runFor() does not tell whether the condition or the time ended it.
        print(QStringLiteral("waitfile %1").arg(QFileInfo::exists(path) ? "found" : "missing"));
        return true;
    }
    if (verb == QLatin1String("waitshutdown") && step.size() == 2) {
        runFor(name.toInt(), [this] { return m_app.mainFrame()->isClosed(); });
        print(QStringLiteral("waitshutdown %1").arg(m_app.mainFrame()->isClosed() ? "closed" : "open"));
        return true;
    }
    if (verb == QLatin1String("command") && step.size() == 2) {
        m_app.mainFrame()->command(name.toInt());
        print(QStringLiteral("command ") + name);
        return true;
    }
    if (verb == QLatin1String("quit") && step.size() == 1) {
        print(QStringLiteral("quit"));
        m_app.mainFrame()->close();
        return true;
    }
    if (verb == QLatin1String("new") && step.size() == 2) {
        ServerDoc *d = newDocument(name);
        print(QStringLiteral("new %1 %2").arg(name, d->title));
        return true;
    }
    if (verb == QLatin1String("open") && step.size() == 3) {
        ServerDoc *d = newDocument(name);
        // A relative path counts from the process's current directory. The document keeps its name
        // even when the open fails.
        const bool ok = d->onOpenDocument(QFileInfo(arg(2)).absoluteFilePath());
        print(QStringLiteral("open %1 %2 %3").arg(name, ok ? "ok" : "failed").arg(d->oleId));
        return true;
    }
    if (verb == QLatin1String("load") && step.size() == 3) {
        QFile file(arg(2));
        // Stays unset when the file cannot be opened, which differs from an empty file: that gives
        // a stream of zero bytes.
        std::optional<QByteArray> contents;
        if (file.open(QIODevice::ReadOnly))
            contents = file.readAll();
        ServerDoc *d = newDocument(name);
        const bool ok = d->loadFromStorage(contents);
        print(QStringLiteral("load %1 %2 %3").arg(name, ok ? "ok" : "failed").arg(d->oleId));
        return true;
    }
    if (verb == QLatin1String("waitclosed") && step.size() == 3) {
        // Taken before the wait, because the "closed" notice drops the name while the loop runs.
        // The pointer may be stale afterwards, so it is only passed to hasDocument().
        ServerDoc *d = m_documents.value(name);
        runFor(arg(2).toInt(), [this, d] { return !m_app.hasDocument(d); });
        print(QStringLiteral("waitclosed %1 %2").arg(name, m_app.hasDocument(d) ? "open" : "closed"));
        return true;
    }

    ServerDoc *d = document(name);
    // Every verb from here on needs a live document; without one the step counts as done, not as
    // an error.
    if (!d) {
        print(QStringLiteral("%1 %2 nodocument").arg(verb, name));
        return true;
    }
    if (verb == QLatin1String("item") && step.size() == 2) {
        d->onGetEmbeddedItem();
        print(QStringLiteral("item %1 %2").arg(name).arg(d->oleId));
    } else if (verb == QLatin1String("link") && step.size() == 3) {
        d->onGetLinkedItem(arg(2));
        print(QStringLiteral("link %1 %2").arg(name, arg(2)));
    } else if (verb == QLatin1String("save") && step.size() == 3) {
        // A failed save leaves the Contents the container has as they are:
        // never an empty or partial one in their place.
        const std::optional<QByteArray> stored = d->serializeStore();
        if (!stored) {
            print(QStringLiteral("save %1 failed").arg(name));
            return true;
        }
        const bool written = writeFile(arg(2), *stored);
        // The size is that of the serialized bytes, also when the line ends in "unwritten".
        print(QStringLiteral("save %1 %2%3").arg(name).arg(stored->size()).arg(written ? "" : " unwritten"));
    } else if (verb == QLatin1String("draw") && step.size() == 3) {
        ServerItem *item = d->firstItem();
        if (!item) {
            print(QStringLiteral("draw %1 noitem").arg(name));
            return true;
        }
        DrawingContext drawing;
        QSize size;
        if (!item->onDraw(drawing, size)) {
            // The picture the container has stays.
            print(QStringLiteral("draw %1 failed").arg(name));
            return true;
        }
        writeFile(arg(2), drawing.metafile);
        print(QStringLiteral("draw %1 %2 %3 window=%4 viewport=%5 %6 bytes=%7")
                  .arg(name)
                  .arg(size.width())
                  .arg(size.height())
                  .arg(sizeText(drawing.windowExtent), sizeText(drawing.viewportExtent),
                       drawing.anisotropic ? "anisotropic" : "none")
                  .arg(drawing.metafile.size()));
    } else if (verb == QLatin1String("extent") && (step.size() == 2 || step.size() == 3)) {
        ServerItem *item = d->firstItem();
        static const QHash<QString, ServerItem::Aspect> aspects = {
            {QStringLiteral("content"), ServerItem::Aspect::Content},
            {QStringLiteral("thumbnail"), ServerItem::Aspect::Thumbnail},
            {QStringLiteral("icon"), ServerItem::Aspect::Icon},
            {QStringLiteral("docprint"), ServerItem::Aspect::DocPrint}};
        QSize size;
        // A missing or unknown aspect word falls back to Content, and a document without an item
        // prints "none".
        const bool given = item && item->onGetExtent(aspects.value(arg(2), ServerItem::Aspect::Content), size);
        print(given ? QStringLiteral("extent %1 %2 %3").arg(name).arg(size.width()).arg(size.height())
                    : QStringLiteral("extent %1 none").arg(name));
    } else if (verb == QLatin1String("names") && step.size() == 4) {
        d->onSetHostNames(arg(2), arg(3));
        print(QStringLiteral("names %1").arg(name));
    } else if ((verb == QLatin1String("show") || verb == QLatin1String("hide")) && step.size() == 2) {
        d->onShowDocument(verb == QLatin1String("show"));
        print(QStringLiteral("%1 %2").arg(verb, name));
    } else if (verb == QLatin1String("verb") && step.size() == 3) {
        ServerItem *item = d->firstItem();
        // Without an item the requested number is printed back unchanged.
        const int done = item ? item->onDoVerb(arg(2).toInt()) : arg(2).toInt();
        print(QStringLiteral("verb %1 %2").arg(name).arg(done));
    } else if (verb == QLatin1String("savemodified") && step.size() == 2) {
        d->saveModified();
        print(QStringLiteral("savemodified %1").arg(name));
    } else if (verb == QLatin1String("copy") && step.size() == 2) {
        m_app.mainFrame()->copyDocumentToClipboard(*d);
        print(QStringLiteral("copied %1").arg(name));
    } else if (verb == QLatin1String("release") && step.size() == 2) {
        // Closed before the name is removed, so a notice raised during the close still finds it.
        // The pointer must not be used after this.
        m_app.closeDocument(d);
        m_documents.remove(name);
        print(QStringLiteral("released %1").arg(name));
    } else {
        // A known verb with the wrong number of words ends here too.
        return false;
    }
    return true;
}
