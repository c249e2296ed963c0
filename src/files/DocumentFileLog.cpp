/*
 * Keeps a list of document operations in the order they were recorded and answers each one with
 * success or failure, touching no file itself. Answers set with setFailure hold for every later
 * record of that operation until changed or cleared; the shared instance therefore carries them,
 * and the list, from one use to the next.
 */
#include "files/DocumentFileLog.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(documentFiles, "corvalumetry.files", QtWarningMsg)

} // namespace

DocumentFileLog &DocumentFileLog::instance()
{
    static DocumentFileLog log;
    return log;
}

bool DocumentFileLog::record(const QString &operation, const QString &path, bool flag, bool defaultFailure)
{
    m_requests.append(Request{operation, path, flag});
    // Without an answer set for the operation, the caller's default decides.
    const bool failure = m_answers.value(operation, defaultFailure);
    qCInfo(documentFiles).noquote() << operation << (flag ? "1" : "0") << (failure ? "failed" : "done")
                                    << path;
    return failure;
}

void DocumentFileLog::setFailure(const QString &operation, bool failure)
{
    m_answers.insert(operation, failure);
}

void DocumentFileLog::clear()
{
    m_requests.clear();
    m_answers.clear();
}

QStringList DocumentFileLog::paths(const QString &operation) const
{
    QStringList result;
    for (const Request &r : m_requests) {
        if (r.operation == operation)
            result.append(r.path);
    }
    return result;
}

int DocumentFileLog::count(const QString &operation) const
{
    int n = 0;
    for (const Request &r : m_requests)
        n += r.operation == operation ? 1 : 0;
    return n;
}
