#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

class ServerApp;
class ServerDoc;

// A scripted container: it stands where a program that embeds and links
// plots would be, and is no such program. It reads a script of container
// steps, one per line, runs them one after another on the server's
// documents and items as a container's requests would reach them, and
// writes what each gave, one line each. It is how the tests drive the
// server.
//
//   new D                 a document for a new embedded object
//   item D                the embedded object's item
//   link D NAME           the linked object's item of that name
//   open D PATH           a document that links the plot file
//   load D FILE           a document loaded from a "Contents" stream (FILE
//                         missing: no stream)
//   save D FILE           the stored "Contents" of the document, to FILE
//                         (a failed save leaves FILE as it was)
//   draw D FILE           the item drawn; its metafile to FILE (the same)
//   extent D [ASPECT]     the content's extent (or content, icon, ...)
//   names D APP DOC       the container's names
//   show D | hide D       the object shown or hidden
//   verb D N              a verb carried out
//   savemodified D        the container's copy brought up to date
//   copy D                the item put on the clipboard
//   release D             the container lets the object go
//   command N             a command of the server's frame
//   wait MS               the server runs MS milliseconds
//   waitfile PATH MS      ... until the file is there
//   waitclosed D MS       ... until the main program closed the object
//   waitshutdown MS       ... until the frame closed
//   quit                  the frame closes (also at the script's end)
class ContainerDriver : public QObject
{
    Q_OBJECT
public:
    ContainerDriver(ServerApp &app, const QString &scriptPath, FILE *out);

    // Starts the steps once the event loop runs.
    void start();
    // One step; false for a line that is no step.
    bool runStep(const QStringList &step);

private:
    void next();
    ServerDoc *document(const QString &name) const;
    ServerDoc *newDocument(const QString &name);
    void print(const QString &line);
    void runFor(int ms, const std::function<bool()> &until);

    ServerApp &m_app;
    QString m_scriptPath;
    QStringList m_lines;
    int m_next = 0;
    QTextStream m_out;
    QHash<QString, ServerDoc *> m_documents;
};
