#pragma once

#include "core/WindowBase.h"
#include "files/DocumentKindHandlers.h"

#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// Document-kind handlers for tests: they record each request in order and
// answer from a table. Without an answer set, an open succeeds for a
// readable file and a save fails, so that nothing is taken as saved that a
// test did not mean to be.
class RecordingDocumentKinds : public DocumentKindHandlers
{
public:
    struct Request
    {
        QString operation;   // the handler's name, e.g. "openMacroFile"
        QString path;        // empty when the handler takes none
        bool flag = false;   // print, append, show, force: the main switch
        int version = 0;     // of a document saved
    };

    // The recorder in place, installed first when another one is.
    static RecordingDocumentKinds &instance()
    {
        if (auto *current = dynamic_cast<RecordingDocumentKinds *>(documentKindHandlers()))
            return *current;
        auto owned = std::make_unique<RecordingDocumentKinds>();
        RecordingDocumentKinds *raw = owned.get();
        setDocumentKindHandlers(std::move(owned));
        return *raw;
    }

    void setFailure(const QString &operation, bool failure) { m_answers.insert(operation, failure); }
    void clear()
    {
        m_requests.clear();
        m_answers.clear();
    }
    const QVector<Request> &requests() const { return m_requests; }
    QStringList paths(const QString &operation) const
    {
        QStringList result;
        for (const Request &r : m_requests) {
            if (r.operation == operation)
                result.append(r.path);
        }
        return result;
    }
    int count(const QString &operation) const { return paths(operation).size(); }

    bool openMacroFile(const QString &path, bool append, bool) override { return open("openMacroFile", path, append); }
    bool openStyleFile(const QString &path, bool apply, bool) override { return open("openStyleFile", path, apply); }
    bool openLayoutFile(const QString &path, bool &, int &result, bool show) override
    {
        const bool failed = open("openLayoutFile", path, show);
        result = failed ? 18 : 0;
        return failed;
    }
    bool openScriptFile(const QString &path, bool &, bool show) override { return open("openScriptFile", path, show); }
    bool openPlotFile(const QString &path, bool &, int &result, bool print) override
    {
        const bool failed = open("openPlotFile", path, print);
        result = failed ? 18 : 0;
        return failed;
    }
    // The flag is whether the text format dialog is to be shown.
    bool importTextFile(int, const QString &path, OpenFlags flags, bool &) override
    {
        return open(flags.testFlag(OpenFlag::Merge) ? "mergeTextFile" : "importTextFile", path,
                    flags.testFlag(OpenFlag::ShowImportDialog));
    }
    bool importWorkbook(int, const QString &path, bool merge, bool &) override
    {
        return open("importWorkbook", path, merge);
    }
    bool placePicture(int, const QString &path, WindowBase *, bool &) override
    {
        return open("placePicture", path, false);
    }
    bool savePlotFile(WindowBase *w, const QString &path, int version, bool includeData) override
    {
        return save("savePlotFile", w, path, includeData, version);
    }
    bool saveLayoutFile(WindowBase *w, const QString &path, int version, bool group) override
    {
        return save("saveLayoutFile", w, path, group, version);
    }
    bool exportPicture(WindowBase *, const QString &path, int) override
    {
        return record("exportPicture", path, false, true);
    }
    bool savePlotScript(WindowBase *w, const QString &path) override { return save("savePlotScript", w, path, false); }
    bool saveMacroFile(bool force) override { return record("saveMacroFile", QString(), force, true); }
    bool saveStyleFile(bool force) override { return record("saveStyleFile", QString(), force, true); }

private:
    bool record(const char *operation, const QString &path, bool flag, bool defaultFailure, int version = 0)
    {
        const QString op = QLatin1String(operation);
        m_requests.append(Request{op, path, flag, version});
        return m_answers.value(op, defaultFailure);
    }
    bool open(const char *operation, const QString &path, bool flag)
    {
        const QFileInfo info(path);
        return record(operation, path, flag, !(info.isFile() && info.isReadable()));
    }
    // A successful save leaves the window unmodified, as the writers do.
    bool save(const char *operation, WindowBase *w, const QString &path, bool flag, int version = 0)
    {
        const bool failed = record(operation, path, flag, true, version);
        if (!failed && w)
            w->setModifiedFlag(false);
        return failed;
    }

    QVector<Request> m_requests;
    QHash<QString, bool> m_answers;
};
